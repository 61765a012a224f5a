// Adding a record through the slide panel: required fields stop the save with their
// messages, a complete form posts exactly what the user entered, and the list reloads.

import assert from 'node:assert/strict';
import {
  assertJsonRequest,
  chooseSelect2,
  nextListRequest,
  openList,
  panelIsClosed,
  panelIsOpen,
  typeDate,
  waitForNotification,
} from '../lib/app_helpers.mjs';

export const tests = [
  {
    name: 'the add panel opens, required fields block saving, a valid form is created',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');
      await page.click('#btn-new');
      await panelIsOpen(page, 'orders');
      assert.equal((await page.locator('#panel-title').textContent()).trim(), 'Add New Orders');

      // The order number comes from the identifier generator.
      const idgen = await mock.waitForRequest(/^\/idgen\//);
      assertJsonRequest(idgen);
      assert.equal(idgen.body.resource, 'orders');
      assert.equal(idgen.body.prefix, 'ORD');
      await page.waitForFunction(() => document.getElementById('order-no').value === 'ORD-000001');

      // Saving the empty form: every required field shows its message, nothing is sent.
      await page.click('#btn-save');
      const messages = {};
      for (const id of ['customer-id', 'order-date', 'status']) {
        const error = page.locator(`#${id}-error`);
        assert.ok(await error.isVisible(), `${id} shows an error`);
        messages[id] = (await error.textContent()).trim();
      }
      assert.deepEqual(messages, {
        'customer-id': 'Customer is required',
        'order-date': 'Order Date is required',
        status: 'Status is required',
      });
      assert.equal(mock.requestsTo('/orders/create').length, 0);

      await chooseSelect2(page, 'customer-id', 'Acme Ltd');
      await typeDate(page, 'order-date', '05/03/2026');
      await chooseSelect2(page, 'status', 'Paid');
      await page.locator('#discount').pressSequentially('1234,5');
      await page.locator('#notes').fill('deliver before noon');
      // The discount reads back in the page's locale once the field is left.
      await page.locator('#notes').click();
      assert.equal(await page.locator('#discount').inputValue(), '1.234,50');
      // A master-detail page wants its rows; one is enough here.
      await page.click('#btn-add-order-items');
      await page.locator('#order-items-body tr').first().locator('input').first().fill('Widget');

      const before = mock.requests.length;
      await page.click('#btn-save');
      const created = await mock.waitForRequest('/orders/create', { fromIndex: before });
      assertJsonRequest(created);
      const { order_items: items, ...fields } = created.body;
      assert.deepEqual(fields, {
        order_no: 'ORD-000001',
        customer_id: 'C1',
        order_date: '2026-03-05',
        status: 'paid',
        is_priority: true,
        discount: 1234.5,
        notes: 'deliver before noon',
      });
      void items; // the rows are the master-detail scenario's business

      // Done: the panel closes, the list reloads, the user is told.
      await panelIsClosed(page, 'orders');
      await nextListRequest(t, 'orders', before);
      await waitForNotification(page, 'Orders successfully added.');
    },
  },
];
