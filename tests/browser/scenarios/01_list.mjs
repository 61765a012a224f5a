// The generated list page against the back end: what it draws from an answer and what it
// sends when the user searches, filters and pages.

import assert from 'node:assert/strict';
import { manyOrders } from '../fixture/backend_data.mjs';
import {
  assertJsonRequest,
  bodyRows,
  chooseSelect2,
  header,
  nextListRequest,
  openList,
  waitForDraw,
} from '../lib/app_helpers.mjs';
import { pauseClockAhead } from '../lib/page_clock.mjs';

export const tests = [
  {
    name: 'the list draws the two rows of the answer, numbered 1 and 2',
    needs: 'generated',
    async run(t) {
      await openList(t, 'orders');
      const [list] = t.mock.requestsTo('/orders/datatables');
      assertJsonRequest(list);
      assert.deepEqual(list.body, {
        draw: 1,
        start: 0,
        length: 10,
        search: { value: '' },
        searchBy: 'all',
        sort_columns: [{ column: 'order_no', direction: 'ASC' }],
      });
      const rows = await bodyRows(t.page, 'orders');
      assert.equal(rows.length, 2);
      assert.deepEqual(
        rows.map((r) => r.slice(0, 6)),
        [
          ['1', 'ORD-202603-0001', 'C1', '05/03/2026', 'Paid', '1234.5'],
          ['2', 'ORD-202603-0002', 'C2', '06/03/2026', 'Draft', '25'],
        ],
      );
      assert.equal(
        (await t.page.locator('#orders-table_info').textContent()).trim(),
        'Showing 1 - 2 of 2 records',
      );
      // The api-fed filter asked for its options once, in static mode.
      const lookups = t.mock.requestsTo('/customers/lookup');
      assert.ok(lookups.length >= 1);
      for (const l of lookups) {
        assertJsonRequest(l);
        assert.equal(header(l, 'x-request-mode'), 'static');
        assert.deepEqual(l.body, { select: ['customer_id', 'customer_name'] });
      }
    },
  },
  {
    name: 'searching sends the typed text from the first page',
    needs: 'generated',
    async run(t) {
      const { clock } = t.page;
      await clock.install();
      await openList(t, 'orders');
      // The page's time stands still while the word is typed: however slowly a busy machine
      // delivers the keys, they come within the pause the page waits for after a key, as a
      // user's do.
      await pauseClockAhead(t.page, 1000);
      const before = t.mock.requests.length;
      await t.page.locator('#search-input').pressSequentially('ORD-7');
      await clock.runFor(1000);
      const req = await nextListRequest(t, 'orders', before);
      assert.deepEqual(req.body.search, { value: 'ORD-7' });
      assert.equal(req.body.start, 0);
      // Typing is debounced: one request for the whole word, not one per key.
      assert.equal(t.mock.requestsTo('/orders/datatables').slice(1).length, 1);
      assert.ok(await t.page.locator('.search-box.has-value').isVisible());
      await clock.resume();

      const beforeClear = t.mock.requests.length;
      await t.page.click('#btn-search-clear');
      const cleared = await nextListRequest(t, 'orders', beforeClear);
      assert.deepEqual(cleared.body.search, { value: '' });
    },
  },
  {
    name: 'the static and the api filter send their values and survive a reload',
    needs: 'generated',
    async run(t) {
      await openList(t, 'orders');
      let before = t.mock.requests.length;
      await chooseSelect2(t.page, 'filter-status', 'Paid');
      let req = await nextListRequest(t, 'orders', before);
      assert.deepEqual(req.body.where, [{ key: 'status', value: 'paid' }]);
      assert.equal(req.body.start, 0);

      before = t.mock.requests.length;
      await chooseSelect2(t.page, 'filter-customer-id', 'Acme Ltd');
      req = await nextListRequest(t, 'orders', before);
      assert.deepEqual(req.body.where, [
        { key: 'status', value: 'paid' },
        { key: 'customer_id', value: 'C1' },
      ]);

      // The choices are kept in the browser: the next visit starts filtered.
      before = t.mock.requests.length;
      await t.page.reload();
      req = await nextListRequest(t, 'orders', before);
      assert.deepEqual(req.body.where, [
        { key: 'status', value: 'paid' },
        { key: 'customer_id', value: 'C1' },
      ]);
      assert.equal(await t.page.locator('#filter-status').inputValue(), 'paid');
    },
  },
  {
    name: 'paging asks the back end for the next page and numbers its rows on',
    needs: 'generated',
    async run(t) {
      t.mock.setRecords('orders', manyOrders(12));
      await openList(t, 'orders');
      assert.equal((await bodyRows(t.page, 'orders')).length, 10);
      const before = t.mock.requests.length;
      await t.page.locator('#orders-table_paginate .paginate_button.next').click();
      const req = await nextListRequest(t, 'orders', before);
      assert.equal(req.body.start, 10);
      assert.equal(req.body.length, 10);
      const rows = await bodyRows(t.page, 'orders');
      assert.deepEqual(
        rows.map((r) => r.slice(0, 2)),
        [
          ['11', 'ORD-202603-0011'],
          ['12', 'ORD-202603-0012'],
        ],
      );
      assert.equal(
        (await t.page.locator('#orders-table_info').textContent()).trim(),
        'Showing 11 - 12 of 12 records',
      );
    },
  },
  {
    name: 'the landing page lists every page and its cards open them',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await page.goto(`${t.app}/index.html`);
      const titles = await page.locator('.page-card-title').allTextContents();
      assert.deepEqual(titles.map((s) => s.trim()), ['Orders', `Tom's "Notes" <b>bold</b>`, 'R&D Budget']);
      await page.locator('.page-card-link', { hasText: 'Orders' }).click();
      await page.waitForURL(/\/orders\.html$/);
      await mock.waitForRequest('/orders/datatables');
      await waitForDraw(page, 'orders');
      // And back through the breadcrumb.
      await page.locator('.breadcrumb a', { hasText: 'Home' }).click();
      await page.waitForURL(/\/index\.html$/);
    },
  },
];
