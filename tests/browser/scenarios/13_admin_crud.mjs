// The CRUD pages of a vanilla-js-auth application on the stand-in admin theme
// (fixture/auth_crud.json): the list with its toolbar and "Filter Options" menu, the row
// action menus, the drawer editor of a page with detail rows and a record lock, and the modal
// editor of a page whose title holds "&".

import assert from 'node:assert/strict';

import { assertJsonRequest, chooseSelect2, header, select2Text, typeDate } from '../lib/app_helpers.mjs';
import {
  confirmDialog,
  dialogGone,
  dialogShown,
  editorIsClosed,
  editorIsOpen,
  nextListRequest,
  openAdminList,
  openFilterMenu,
  openRowMenu,
  panelTitle,
  pickDate,
  rowMenuAction,
  tableRows,
  waitForRows,
  waitForToast,
} from '../lib/admin_page_helpers.mjs';
import { assertAbout, beyondViewport, colourDistance, shownBackground } from '../lib/layout_checks.mjs';

const FIXTURE = 'auth_crud.json';
const ORDER_LOCK = { resource: 'orders', lock_keys: [{ key: 'order_id', value: '1' }] };

// The `where` of a list request, or null when it sent none.
const whereOf = (req) => req.body.where ?? null;


export const tests = [
  {
    name: 'list: rows numbered from 1, search and filters send where conditions, filters come back after a reload',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page, mock } = t;
      await openAdminList(t, 'orders');
      const rows = await tableRows(page, 'orders');
      assert.deepEqual(rows.map((r) => r.slice(0, 2)), [['1', 'ORD-202603-0001'], ['2', 'ORD-202603-0002']]);
      const headers = await page.locator('#orders-table thead th').allTextContents();
      assert.deepEqual(headers.map((h) => h.trim()), ['#', 'Order No', 'Customer', 'Order Date', 'Status', 'Discount', 'Actions']);
      await t.shot('admin-crud-list');

      // The list opens unfiltered: the period and month of the menu start empty ("All").
      const first = mock.requestsTo('/orders/datatables')[0];
      assert.equal(whereOf(first), null);
      for (const id of ['filter-period-from', 'filter-period-to', 'filter-month-month', 'filter-month-year']) {
        assert.equal(await page.inputValue(`#${id}`), '', `#${id} starts empty`);
      }

      let before = mock.requests.length;
      await page.fill('#search-input', 'ORD-2026');
      await page.locator('#search-input').press('3');
      let req = await nextListRequest(t, 'orders', before);
      assert.equal(req.body.search.value, 'ORD-20263');
      assert.equal(await page.locator('#btn-search-clear').isVisible(), true);

      before = mock.requests.length;
      await chooseSelect2(page, 'filter-customer', 'Globex');
      req = await nextListRequest(t, 'orders', before);
      assert.deepEqual(whereOf(req).conditions[0], { key: 'customer_id', operator: '=', value: 'C2' });

      before = mock.requests.length;
      await chooseSelect2(page, 'filter-status', 'Paid');
      req = await nextListRequest(t, 'orders', before);
      assert.deepEqual(whereOf(req).conditions.slice(0, 2), [
        { key: 'status', operator: '=', value: 'paid' },
        { key: 'customer_id', operator: '=', value: 'C2' },
      ]);

      // Inside the menu nothing is sent until "Apply".
      const menu = await openFilterMenu(page);
      await pickDate(page, 'filter-period-from', '2024-01-10');
      await pickDate(page, 'filter-period-to', '2024-03-20');
      await page.selectOption('#filter-month-month', '2');
      await page.selectOption('#filter-month-year', '2024');
      assert.ok(await menu.isVisible(), 'picking in the calendars leaves the menu open');
      await t.shot('admin-crud-filter-menu');
      assert.equal(mock.requestsTo('/orders/datatables').length, 4);
      before = mock.requests.length;
      await page.click('#btn-filter-apply');
      req = await nextListRequest(t, 'orders', before);
      assert.equal(await page.locator('#kt_orders_filter_menu').isVisible(), false, 'Apply closes the menu');
      assert.deepEqual(whereOf(req), {
        logic: 'AND',
        conditions: [
          { key: 'status', operator: '=', value: 'paid' },
          { key: 'customer_id', operator: '=', value: 'C2' },
          { key: 'order_date', operator: 'BETWEEN', value: ['2024-01-10', '2024-03-20'] },
          { key: 'order_date', operator: 'BETWEEN', value: ['2024-02-01', '2024-02-29'] },
        ],
      });

      // A reload puts every filter back and asks for the same list.
      const applied = whereOf(req);
      before = mock.requests.length;
      await page.reload();
      req = await nextListRequest(t, 'orders', before);
      assert.deepEqual(whereOf(req), applied);
      assert.equal(req.body.search.value, 'ORD-20263');
      assert.equal(await page.inputValue('#search-input'), 'ORD-20263');
      assert.equal(await page.inputValue('#filter-status'), 'paid');
      assert.equal(await page.inputValue('#filter-customer'), 'C2');
      assert.equal(await page.inputValue('#filter-period-from'), '2024-01-10');
      assert.equal(await page.inputValue('#filter-month-month'), '2');
      assert.equal(await page.inputValue('#filter-month-year'), '2024');

      // "Reset" empties the menu's filters again, and leaves the toolbar's alone.
      await openFilterMenu(page);
      before = mock.requests.length;
      await page.click('#btn-filter-reset');
      req = await nextListRequest(t, 'orders', before);
      assert.deepEqual(whereOf(req).conditions, [
        { key: 'status', operator: '=', value: 'paid' },
        { key: 'customer_id', operator: '=', value: 'C2' },
      ]);
      for (const id of ['filter-period-from', 'filter-period-to', 'filter-month-month', 'filter-month-year']) {
        assert.equal(await page.inputValue(`#${id}`), '', `#${id} is empty after Reset`);
      }
      assert.equal(await page.inputValue('#filter-period-from + input'), '');

      // The row menus work after every redraw.
      for (let round = 0; round < 2; round++) {
        const menu = await openRowMenu(page, 'orders', 1);
        assert.deepEqual((await menu.locator('.menu-link').allTextContents()).map((s) => s.trim()), ['View', 'Edit', 'Delete']);
        await page.keyboard.press('Escape');
        before = mock.requests.length;
        await page.click('#btn-refresh');
        await nextListRequest(t, 'orders', before);
        await waitForToast(page, 'Orders data has been reloaded.');
      }
    },
  },
  {
    name: 'drawer: required fields block saving, a valid order with its line is created through create-composite',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page, mock } = t;
      await openAdminList(t, 'orders');
      await page.click('#btn-new');
      await editorIsOpen(page, 'orders', 'drawer');
      assert.equal(await panelTitle(page), 'Add New Orders');
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'order-no');

      await page.click('#btn-save');
      const messages = {};
      for (const id of ['order-no', 'customer-id', 'order-date']) {
        const error = page.locator(`#${id}-error`);
        assert.ok(await error.isVisible(), `${id} shows an error`);
        messages[id] = (await error.textContent()).trim();
      }
      assert.deepEqual(messages, {
        'order-no': 'Order No is required',
        'customer-id': 'Customer is required',
        'order-date': 'Order Date is required',
      });
      assert.equal(mock.requestsTo(/create/).length, 0);

      await page.fill('#order-no', 'ORD-NEW-1');
      await chooseSelect2(page, 'customer-id', 'Globex');
      await typeDate(page, 'order-date', '07/03/2026');
      await chooseSelect2(page, 'status', 'Draft');
      await page.fill('#notes', 'by noon');
      await page.click('#btn-add-order-items');
      const line = page.locator('#order-items-body tr').first();
      await line.locator('input').first().fill('Gadget');
      await t.shot('admin-crud-drawer');

      const before = mock.requests.length;
      await page.click('#btn-save');
      const created = await mock.waitForRequest('/orders/create-composite', { fromIndex: before });
      assertJsonRequest(created);
      assert.deepEqual(Object.keys(created.body), ['orders'], 'the record travels under its resource name');
      const { order_items: items, ...fields } = created.body.orders;
      assert.deepEqual(fields, {
        order_no: 'ORD-NEW-1',
        customer_id: 'C2',
        order_date: '2026-03-07',
        status: 'draft',
        // Left empty, the discount is no number at all: not a 0 nobody typed.
        discount: null,
        notes: 'by noon',
      });
      assert.equal(items.length, 1);
      assert.equal(items[0].product_name, 'Gadget');

      await editorIsClosed(page, 'orders', 'drawer');
      await nextListRequest(t, 'orders', before);
      await waitForToast(page, 'New Orders successfully added.');
      assert.equal((await tableRows(page, 'orders')).length, 3);
    },
  },
  {
    name: 'drawer: edit takes the lock, reads through read-composite and saves with the key; delete asks and reports',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page, mock } = t;
      await openAdminList(t, 'orders');
      await rowMenuAction(page, 'orders', 0, 'Edit');
      const lock = await mock.waitForRequest('/lock/acquire');
      assert.deepEqual(lock.body, { ...ORDER_LOCK, ttl: 300, owner: 'orders-page' });
      const read = await mock.waitForRequest('/orders/read-composite');
      assert.deepEqual(read.body, { where: [{ key: 'order_id', value: '1' }] });
      await editorIsOpen(page, 'orders', 'drawer');
      assert.equal(await panelTitle(page), 'Edit Orders');
      assert.equal(await page.inputValue('#order-id'), '1');
      assert.equal(await page.inputValue('#order-no'), 'ORD-202603-0001');
      assert.equal(await select2Text(page, 'customer-id'), 'Acme Ltd');
      assert.equal(await page.locator('#order-items-body tr').count(), 1);

      await page.fill('#notes', 'changed');
      let before = mock.requests.length;
      await page.click('#btn-save');
      const update = await mock.waitForRequest('/orders/update-composite', { fromIndex: before });
      assert.equal(update.body.orders.order_id, '1');
      assert.equal(update.body.orders.notes, 'changed');
      assert.equal(update.body.orders.order_items.update.length, 1);
      await editorIsClosed(page, 'orders', 'drawer');
      const release = await mock.waitForRequest('/lock/release', { fromIndex: before });
      assert.deepEqual(release.body, { ...ORDER_LOCK, lock_token: 'lock-1' });
      await waitForToast(page, 'Orders data successfully updated.');
      await waitForRows(page, 'orders');

      // Closing an edit with the drawer's own close icon gives the lock back too.
      await rowMenuAction(page, 'orders', 1, 'Edit');
      await editorIsOpen(page, 'orders', 'drawer');
      before = mock.requests.length;
      await page.click('#kt_orders_drawer_close');
      await editorIsClosed(page, 'orders', 'drawer');
      const released = await mock.waitForRequest('/lock/release', { fromIndex: before });
      assert.deepEqual(released.body.lock_keys, [{ key: 'order_id', value: '2' }]);

      // Viewing takes no lock; Escape closes the drawer.
      before = mock.requests.length;
      await rowMenuAction(page, 'orders', 1, 'View');
      await editorIsOpen(page, 'orders', 'drawer');
      assert.equal(await panelTitle(page), 'View Orders');
      assert.equal(await page.locator('#btn-save').isVisible(), false);
      assert.equal(await page.locator('#order-no').isDisabled(), true);
      await page.keyboard.press('Escape');
      await editorIsClosed(page, 'orders', 'drawer');
      assert.equal(mock.requestsTo('/lock/acquire').length, 2);

      before = mock.requests.length;
      await rowMenuAction(page, 'orders', 1, 'Delete');
      const asked = await dialogShown(page);
      assert.equal(asked.title, 'Delete Orders?');
      assert.equal(asked.text, 'ORD-202603-0002 Deleted data cannot be recovered.');
      await confirmDialog(page);
      const deleted = await mock.waitForRequest('/orders/delete', { fromIndex: before });
      assert.deepEqual(deleted.body, { where: [{ key: 'order_id', value: '2' }] });
      const done = await dialogShown(page);
      assert.deepEqual(done, { title: 'Success', text: 'Orders data successfully deleted.' });
      await dialogGone(page);
      await waitForRows(page, 'orders');
      assert.equal((await tableRows(page, 'orders')).length, 1);
    },
  },
  {
    name: 'modal: add, edit and delete work in the dialog; a title with "&" reads as typed',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page, mock } = t;
      await openAdminList(t, 'notes');
      assert.equal(await page.locator('#kt_notes_drawer').count(), 0);
      assert.equal((await page.locator('h1').textContent()).trim(), 'Notes & Ideas');
      // Fragments hand notifications texts escaped for HTML, back ends raw ones: both read
      // as typed, and neither becomes markup.
      await page.evaluate(() => showNotification('info', 'R&amp;D', '<b>bold</b> &lt;i&gt;'));
      await waitForToast(page, 'R&D');
      const toast = page.locator('#toast-container .toast', { hasText: 'R&D' }).first();
      assert.equal((await toast.locator('.toast-message').textContent()).trim(), '<b>bold</b> <i>');
      assert.equal(await toast.locator('b, i').count(), 0);

      await page.click('#btn-new');
      await editorIsOpen(page, 'notes', 'modal');
      assert.equal(await panelTitle(page), 'Add New Notes & Ideas');
      await page.click('#btn-save');
      assert.equal((await page.locator('#title-error').textContent()).trim(), 'Title is required');
      await page.fill('#title', 'Fresh idea');
      await page.fill('#kind', 'plan');
      await t.shot('admin-crud-modal');
      let before = mock.requests.length;
      await page.click('#btn-save');
      const created = await mock.waitForRequest('/notes/create', { fromIndex: before });
      assert.deepEqual(created.body, { title: 'Fresh idea', kind: 'plan' });
      await editorIsClosed(page, 'notes', 'modal');
      await nextListRequest(t, 'notes', before);
      await waitForToast(page, 'New Notes & Ideas successfully added.');

      await rowMenuAction(page, 'notes', 0, 'Edit');
      await editorIsOpen(page, 'notes', 'modal');
      assert.equal(await panelTitle(page), 'Edit Notes & Ideas');
      assert.equal(await page.inputValue('#note-id'), 'n1');
      await page.fill('#kind', 'changed');
      before = mock.requests.length;
      await page.click('#btn-save');
      const update = await mock.waitForRequest('/notes/update', { fromIndex: before });
      assert.equal(update.body.note_id, 'n1');
      assert.equal(update.body.kind, 'changed');
      await editorIsClosed(page, 'notes', 'modal');

      // Escape closes the dialog as well.
      await rowMenuAction(page, 'notes', 0, 'View');
      await editorIsOpen(page, 'notes', 'modal');
      assert.equal(await panelTitle(page), 'View Notes & Ideas');
      assert.equal(await page.locator('#btn-save').isVisible(), false);
      await page.keyboard.press('Escape');
      await editorIsClosed(page, 'notes', 'modal');

      before = mock.requests.length;
      await rowMenuAction(page, 'notes', 0, 'Delete');
      assert.equal((await dialogShown(page)).title, 'Delete Notes & Ideas?');
      await confirmDialog(page);
      await mock.waitForRequest('/notes/delete', { fromIndex: before });
      assert.deepEqual(await dialogShown(page), { title: 'Success', text: 'Notes & Ideas data successfully deleted.' });
    },
  },
  {
    name: 'the bundled vanilla-js-auth example: every page lists its records and opens and closes its editor',
    needs: 'generated',
    fixture: 'examples/auth-crud.json',
    async run(t) {
      const { page, mock } = t;
      for (const [pageId, kind] of [['sales-orders', 'drawer'], ['customers', 'modal'], ['products', 'modal']]) {
        await openAdminList(t, pageId);
        assert.equal((await tableRows(page, pageId)).length, 1, pageId);
        await page.click('#btn-new');
        await editorIsOpen(page, pageId, kind);
        await page.click('#btn-cancel');
        await editorIsClosed(page, pageId, kind);
      }
      // The order number reserved for the new order was given back when the drawer closed.
      const reserved = mock.requestsTo('/idgen/reserve');
      assert.equal(reserved.length, 1);
      const cancelled = await mock.waitForRequest('/idgen/reserve/cancel');
      assert.deepEqual(cancelled.body, { token: 'rsv-1' });

      // A stored order opens with its line.
      await openAdminList(t, 'sales-orders');
      await rowMenuAction(page, 'sales-orders', 0, 'View');
      await editorIsOpen(page, 'sales-orders', 'drawer');
      await page.locator('#order-items-body tr').first().waitFor();
      // The line total is a read-only cell and the order's grand total is the lines' sum.
      const total = page.locator('#order-items-body tr').first().locator('.cell-line-total');
      assert.equal(await total.evaluate((el) => el.tagName), 'TD');
      assert.equal((await total.textContent()).trim(), await page.evaluate(() => formatNumber(36000, 2)));
      const grand = await page.evaluate(() => formatCurrency(36000, 2));
      assert.equal((await page.locator('#footer-grand-total').textContent()).trim(), grand);
    },
  },
  {
    name: 'the bundled example: status and segment badges stand out from their card, in light and in dark mode',
    needs: 'generated',
    fixture: 'examples/auth-crud.json',
    async run(t) {
      const { page } = t;
      for (const [pageId, text] of [['sales-orders', 'Draft'], ['customers', 'Wholesale']]) {
        await openAdminList(t, pageId);
        const badge = `#${pageId}-table tbody .badge:text-is("${text}")`;
        for (const mode of ['light', 'dark']) {
          await page.evaluate((m) => document.documentElement.setAttribute('data-bs-theme', m), mode);
          const card = await shownBackground(page, `#${pageId}-table`);
          const behind = await shownBackground(page, badge);
          const ink = await page.locator(badge).evaluate((el) => getComputedStyle(el).color.match(/[\d.]+/g).slice(0, 3).map(Number));
          assert.ok(colourDistance(behind, card) >= 30, `${pageId}, ${mode}: badge ${behind} on card ${card}`);
          assert.ok(colourDistance(ink, behind) >= 150, `${pageId}, ${mode}: text ${ink} on badge ${behind}`);
        }
      }
    },
  },
  {
    name: 'the bundled example at 390px: nothing of a list page or an open editor leaves the viewport, an order line keeps a usable product box',
    needs: 'generated',
    fixture: 'examples/auth-crud.json',
    async run(t) {
      const { page } = t;
      await page.setViewportSize({ width: 390, height: 844 });
      for (const [pageId, kind] of [['sales-orders', 'drawer'], ['customers', 'modal'], ['products', 'modal']]) {
        await openAdminList(t, pageId);
        const list = await beyondViewport(page, '#kt_app_root');
        assert.deepEqual(list.elements, [], `${pageId}: list page`);
        assert.equal(list.pageWidth, list.viewport, `${pageId}: the page scrolls sideways`);

        await page.click('#btn-new');
        await editorIsOpen(page, pageId, kind);
        const editor = kind === 'drawer' ? `#kt_${pageId}_drawer` : `#kt_${pageId}_modal`;
        if (kind === 'drawer') {
          // The drawer takes the whole width, and a line's lookup keeps room for a product name.
          assertAbout((await page.locator(editor).boundingBox()).width, 390, 'the drawer\'s width');
          await page.click('#btn-add-order-items');
          const product = page.locator('#order-items-body tr').first().locator('select, .select2-container').first();
          assert.ok((await product.boundingBox()).width >= 150, 'the product box of an order line');
        }
        assert.deepEqual((await beyondViewport(page, editor)).elements, [], `${pageId}: open ${kind}`);
        await page.click('#btn-cancel');
        await editorIsClosed(page, pageId, kind);
      }
    },
  },
];
