// Edit, view and delete of an existing record: what the panel shows of a loaded record, what
// an update sends, and the confirmation and lock around a delete.

import assert from 'node:assert/strict';
import {
  assertJsonRequest,
  bodyRows,
  nextListRequest,
  openList,
  panelIsClosed,
  panelIsOpen,
  rowAction,
  select2Text,
  waitForNotification,
} from '../lib/app_helpers.mjs';

const ORDER_LOCK = { resource: 'orders', lock_keys: [{ key: 'order_id', value: '1' }] };

export const tests = [
  {
    name: 'edit takes the lock, loads the record into the form in the page locale and updates it',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');
      await rowAction(page, 'orders', 0, 'Edit');

      const lock = await mock.waitForRequest('/lock/acquire');
      assertJsonRequest(lock);
      assert.deepEqual(lock.body, { ...ORDER_LOCK, ttl: 300, owner: 'orders-page' });
      const first = await mock.waitForRequest('/orders/first');
      assertJsonRequest(first);
      assert.deepEqual(first.body, { where: [{ key: 'order_id', value: '1' }] });

      await panelIsOpen(page, 'orders');
      assert.equal((await page.locator('#panel-title').textContent()).trim(), 'Edit Orders');
      assert.equal(await page.locator('#order-id').inputValue(), '1');
      assert.equal(await page.locator('#order-no').inputValue(), 'ORD-202603-0001');
      assert.equal(await page.locator('#customer-id').inputValue(), 'C1');
      assert.equal(await select2Text(page, 'customer-id'), 'Acme Ltd');
      // The date is kept as the back end writes it and shown as the user reads it.
      assert.equal(await page.locator('#order-date').inputValue(), '2026-03-05');
      assert.equal(await page.locator('#order-date + input').inputValue(), '05/03/2026');
      assert.equal(await page.locator('#status').inputValue(), 'paid');
      assert.equal(await select2Text(page, 'status'), 'Paid');
      assert.equal(await page.locator('#is-priority').isChecked(), false);
      assert.equal(await page.locator('#discount').inputValue(), '1.234,50');
      assert.equal(await page.locator('#notes').inputValue(), 'first order');
      // The stored detail row, its numbers in the page locale.
      const row = page.locator('#order-items-body tr').first();
      const cells = await row.locator('input').evaluateAll((els) => els.map((e) => e.value));
      assert.deepEqual(cells, ['Widget', '2', '1.500,25']);
      assert.equal((await row.locator('.cell-line-total').textContent()).trim(), '3.000,50');
      assert.equal((await page.locator('#footer-grand-total').textContent()).trim(), 'Rp 3.000,50');

      await page.locator('#notes').fill('changed note');
      const before = mock.requests.length;
      await page.click('#btn-save');
      const update = await mock.waitForRequest('/orders/update', { fromIndex: before });
      assertJsonRequest(update);
      const { order_items: items, ...fields } = update.body;
      // An update sends the stored rows apart from new and removed ones.
      assert.deepEqual(items, {
        update: [{ product_name: 'Widget', quantity: 2, unit_price: 1500.25, line_total: 3000.5, line_number: 1, item_id: 11 }],
        insert: [],
        delete: [],
      });
      assert.deepEqual(fields, {
        order_id: '1',
        order_no: 'ORD-202603-0001',
        customer_id: 'C1',
        order_date: '2026-03-05',
        status: 'paid',
        is_priority: false,
        discount: 1234.5,
        notes: 'changed note',
      });
      await panelIsClosed(page, 'orders');
      // Closing the panel gives the lock back with the token it got.
      const release = await mock.waitForRequest('/lock/release', { fromIndex: before });
      assert.deepEqual(release.body, { ...ORDER_LOCK, lock_token: 'lock-1' });
      await nextListRequest(t, 'orders', before);
      await waitForNotification(page, 'Orders successfully updated.');
    },
  },
  {
    name: 'view shows the record read-only and takes no lock',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');
      await page.locator('#orders-table tbody tr').nth(1).locator('a.row-link').click();
      const first = await mock.waitForRequest('/orders/first');
      assert.deepEqual(first.body, { where: [{ key: 'order_id', value: '2' }] });
      await panelIsOpen(page, 'orders');
      assert.equal((await page.locator('#panel-title').textContent()).trim(), 'View Orders');
      assert.equal(await page.locator('#order-no').inputValue(), 'ORD-202603-0002');
      assert.equal(await page.locator('#is-priority').isChecked(), true);
      assert.equal(await page.locator('#discount').inputValue(), '25,00');
      for (const id of ['order-no', 'customer-id', 'status', 'is-priority', 'discount', 'notes']) {
        assert.ok(await page.locator(`#${id}`).isDisabled(), `#${id} is disabled in view mode`);
      }
      assert.ok(await page.locator('#btn-save').isHidden());
      assert.ok(await page.locator('#btn-add-order-items').isHidden());
      assert.match(await page.locator('#btn-cancel').textContent(), /Close/);
      assert.equal(mock.requestsTo('/lock/acquire').length, 0);

      await page.click('#btn-cancel');
      await panelIsClosed(page, 'orders');
      // The next add starts editable again.
      await page.click('#btn-new');
      await panelIsOpen(page, 'orders');
      assert.ok(await page.locator('#notes').isEnabled());
      assert.ok(await page.locator('#btn-save').isVisible());
    },
  },
  {
    name: 'delete asks first: Cancel sends nothing, Yes deletes and the list reloads',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');

      await rowAction(page, 'orders', 0, 'Delete');
      const dialog = page.locator('.swal2-popup');
      await dialog.waitFor();
      assert.equal((await dialog.locator('.swal2-title').textContent()).trim(), 'Delete Orders?');
      assert.match(await dialog.locator('.swal2-html-container').textContent(), /ORD-202603-0001/);
      assert.match(await dialog.locator('.swal2-html-container').textContent(), /Deleted data cannot be recovered\./);
      await dialog.locator('.swal2-cancel').click();
      const released = await mock.waitForRequest('/lock/release');
      assert.deepEqual(released.body, { ...ORDER_LOCK, lock_token: 'lock-1' });
      assert.equal(mock.requestsTo('/orders/delete').length, 0);
      await dialog.waitFor({ state: 'detached' });

      const before = mock.requests.length;
      await rowAction(page, 'orders', 0, 'Delete');
      await page.locator('.swal2-popup .swal2-confirm', { hasText: 'Yes, Delete' }).click();
      const del = await mock.waitForRequest('/orders/delete', { fromIndex: before });
      assertJsonRequest(del);
      assert.deepEqual(del.body, { where: [{ key: 'order_id', value: '1' }] });
      await page.locator('.swal2-popup .swal2-title', { hasText: 'Deleted' }).waitFor();
      await nextListRequest(t, 'orders', before);
      const rows = await bodyRows(page, 'orders');
      assert.deepEqual(
        rows.map((r) => r.slice(0, 2)),
        [['1', 'ORD-202603-0002']],
      );
      const releaseAfterDelete = await mock.waitForRequest('/lock/release', { fromIndex: before });
      assert.equal(releaseAfterDelete.body.lock_token, 'lock-2');
    },
  },
  {
    name: 'a record locked by someone else is not opened for editing',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      // The refused request is logged by the browser; that one console error is expected.
      t.allowConsoleError(/status of 409/);
      mock.override('/lock/acquire', () => ({
        status: 409,
        body: { success: false, message: 'locked', data: { locked_by: 'Budi' } },
      }));
      await openList(t, 'orders');
      await rowAction(page, 'orders', 0, 'Edit');
      const dialog = page.locator('.swal2-popup');
      await dialog.waitFor();
      assert.equal((await dialog.locator('.swal2-title').textContent()).trim(), 'Lock Conflict');
      assert.equal(
        (await dialog.locator('.swal2-html-container').textContent()).trim(),
        'Record is being processed by Budi',
      );
      assert.equal(mock.requestsTo('/orders/first').length, 0);
      assert.equal(await page.locator('#orders-modal.visible').count(), 0);
    },
  },
  {
    name: 'a record that fails to load for editing gives its lock back at once',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      t.allowConsoleError(/status of 500|Load Orders Error/);
      mock.override('/orders/first', () => ({ status: 500, body: { success: false, message: 'boom' } }));
      await openList(t, 'orders');
      await rowAction(page, 'orders', 0, 'Edit');
      const release = await mock.waitForRequest('/lock/release');
      assert.deepEqual(release.body, { ...ORDER_LOCK, lock_token: 'lock-1' });
      await waitForNotification(page, 'boom');
      assert.equal(await page.locator('#orders-modal.visible').count(), 0);
    },
  },
  {
    name: 'a list request that fails tells the user and leaves an empty table',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      t.allowConsoleError(/status of 500|DataTables AJAX Error/);
      mock.override('/orders/datatables', () => ({ status: 500, body: { success: false, message: 'boom' } }));
      await page.goto(`${t.app}/orders.html`);
      await waitForNotification(page, 'Failed to load data. Ensure the server is running.');
      assert.equal(
        (await page.locator('#orders-table tbody td').first().textContent()).trim(),
        'No orders data available',
      );
    },
  },
];
