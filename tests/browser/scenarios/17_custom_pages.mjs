// A vanilla-js-custom list page against the back end: the list with its search, status and
// data filters (one behind "More Filters"), the row menus, the slide panel in every mode with
// the record lock and its countdown, the composite endpoints of a record with detail rows,
// deletion, the header menu and live updates.

import assert from 'node:assert/strict';
import {
  assertJsonRequest,
  bodyRows,
  chooseSelect2,
  header,
  nextListRequest,
  openList,
  panelIsClosed,
  panelIsOpen,
  rowAction,
  select2Text,
  typeDate,
  waitForNotification,
} from '../lib/app_helpers.mjs';
import { pickDate } from '../lib/admin_page_helpers.mjs';
import { finishedOpening } from '../lib/opening.mjs';

const FIXTURE = 'custom.json';
const ORDER_LOCK = { resource: 'orders', lock_keys: [{ key: 'order_id', value: '1' }] };

async function text(locator) {
  return (await locator.textContent()).replace(/\s+/g, ' ').trim();
}

// The where conditions of the next list request after `fromIndex`.
async function nextWhere(t, fromIndex) {
  const req = await nextListRequest(t, 'orders', fromIndex);
  assertJsonRequest(req);
  return req.body.where;
}

// From now on notes every text the lock's countdown shows, with the page's own time of it
// (window.__countdown): the countdown runs on whether or not the test looks, and on a busy
// machine a look comes late, so what it showed is read afterwards instead.
async function recordCountdown(page) {
  await page.evaluate(() => {
    const countdown = document.getElementById('lock-indicator-countdown');
    window.__countdown = [];
    new MutationObserver(() => window.__countdown.push({ text: countdown.textContent, at: performance.now() })).observe(countdown, {
      childList: true,
      characterData: true,
      subtree: true,
    });
  });
}

async function boxOf(locator) {
  const box = await locator.boundingBox();
  assert.ok(box, 'the element is shown');
  return box;
}

export const tests = [
  {
    name: 'the list loads its rows; search and filters send a flat where and come back after a reload',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');
      const [list] = mock.requestsTo('/orders/datatables');
      assertJsonRequest(list);
      assert.deepEqual(list.body, {
        draw: 1,
        start: 0,
        length: 10,
        search: { value: '' },
        searchBy: 'all',
        sort_columns: [{ column: 'order_no', direction: 'ASC' }],
      });
      const rows = await bodyRows(page, 'orders');
      assert.deepEqual(
        rows.map((r) => r.slice(0, 3)),
        [
          ['1', 'ORD-202603-0001', 'C1'],
          ['2', 'ORD-202603-0002', 'C2'],
        ],
      );
      // The api-fed filter asked for its options in static mode.
      const lookup = await mock.waitForRequest('/customers/lookup');
      assert.equal(header(lookup, 'x-request-mode'), 'static');
      assert.deepEqual(lookup.body, { select: ['customer_id', 'customer_name'] });

      let before = mock.requests.length;
      // One key ends the word: keys typed one by one could come slower on a busy machine than
      // the pause after which the page sends what is typed so far.
      await page.fill('#search-input', 'OR');
      await page.locator('#search-input').press('D');
      let req = await nextListRequest(t, 'orders', before);
      assert.deepEqual(req.body.search, { value: 'ORD' });
      assert.equal(req.body.start, 0);
      assert.equal(req.body.where, undefined);
      assert.ok(await page.locator('.search-box.has-value').isVisible());

      before = mock.requests.length;
      await chooseSelect2(page, 'filter-status', 'Paid');
      assert.deepEqual(await nextWhere(t, before), [{ key: 'status', value: 'paid' }]);

      // The first data filter stands in the toolbar, under its field's name.
      before = mock.requests.length;
      await chooseSelect2(page, 'filter-priority', 'High');
      assert.deepEqual(await nextWhere(t, before), [
        { key: 'status', value: 'paid' },
        { key: 'is_priority', value: '1' },
      ]);

      // The second is over the toolbar's budget: it waits behind "More Filters".
      assert.ok(await page.locator('#filter-dropdown-panel').isHidden());
      await page.click('#btn-filter-toggle');
      assert.ok(await page.locator('#filter-dropdown-panel').isVisible());
      await finishedOpening(page, '#filter-dropdown-panel');
      before = mock.requests.length;
      await chooseSelect2(page, 'filter-customer', 'Acme Ltd');
      assert.deepEqual(await nextWhere(t, before), [
        { key: 'status', value: 'paid' },
        { key: 'is_priority', value: '1' },
        { key: 'customer_id', value: 'C1' },
      ]);

      // "All" statuses send no status condition.
      before = mock.requests.length;
      await chooseSelect2(page, 'filter-status', 'All');
      assert.deepEqual(await nextWhere(t, before), [
        { key: 'is_priority', value: '1' },
        { key: 'customer_id', value: 'C1' },
      ]);

      // After a reload the page starts with what the user chose.
      before = mock.requests.length;
      await page.reload();
      assert.deepEqual(await nextWhere(t, before), [
        { key: 'is_priority', value: '1' },
        { key: 'customer_id', value: 'C1' },
      ]);
      assert.equal(await page.locator('#search-input').inputValue(), 'ORD');
      assert.equal(await select2Text(page, 'filter-priority'), 'High');
      assert.equal(await select2Text(page, 'filter-customer'), 'Acme Ltd');
      assert.equal(await select2Text(page, 'filter-status'), 'All');
    },
  },
  {
    name: 'date filters start empty; a range, a day and a month filter the list, come back after a reload, and a deleted day stops filtering',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');
      assert.equal(mock.requestsTo('/orders/datatables')[0].body.where, undefined, 'the list opens unfiltered');
      for (const id of ['filter-period-from', 'filter-period-to', 'filter-ordered-on', 'filter-month-month', 'filter-month-year']) {
        assert.equal(await page.inputValue(`#${id}`), '', `#${id} starts empty`);
      }

      // The range stands in the toolbar; one end alone already filters.
      let before = mock.requests.length;
      await pickDate(page, 'filter-period-from', '2026-03-01');
      assert.deepEqual(await nextWhere(t, before), [{ key: 'order_date', operator: '>=', value: '2026-03-01' }]);
      before = mock.requests.length;
      await pickDate(page, 'filter-period-to', '2026-03-31');
      const range = { key: 'order_date', operator: 'BETWEEN', value: ['2026-03-01', '2026-03-31'] };
      assert.deepEqual(await nextWhere(t, before), [range]);
      assert.equal(await page.inputValue('#filter-period-from + input'), '01/03/2026', 'shown in the day-first format');

      // The day and the month wait behind "More Filters"; picking in the calendar keeps it open.
      await page.click('#btn-filter-toggle');
      await finishedOpening(page, '#filter-dropdown-panel');
      before = mock.requests.length;
      await pickDate(page, 'filter-ordered-on', '2026-03-05');
      const day = { key: 'order_date', value: '2026-03-05' };
      assert.deepEqual(await nextWhere(t, before), [range, day]);
      assert.ok(await page.locator('#filter-dropdown-panel').isVisible(), 'the panel stays open');
      assert.equal(await page.inputValue('#filter-ordered-on + input'), '2026-03-05');
      before = mock.requests.length;
      await page.selectOption('#filter-month-month', '2');
      assert.deepEqual(await nextWhere(t, before), [range, day], 'a month without its year adds nothing');
      before = mock.requests.length;
      await page.selectOption('#filter-month-year', '2024');
      const month = { key: 'order_date', operator: 'BETWEEN', value: ['2024-02-01', '2024-02-29'] };
      assert.deepEqual(await nextWhere(t, before), [range, day, month]);
      await t.shot('custom-date-filters');

      // A reload asks for the same list and shows what was chosen.
      before = mock.requests.length;
      await page.reload();
      assert.deepEqual(await nextWhere(t, before), [range, day, month]);
      assert.equal(await page.inputValue('#filter-period-to + input'), '31/03/2026');
      assert.equal(await page.inputValue('#filter-month-year'), '2024');

      // Deleting the day's text clears that filter.
      await page.click('#btn-filter-toggle');
      await finishedOpening(page, '#filter-dropdown-panel');
      before = mock.requests.length;
      const shownDay = page.locator('#filter-ordered-on + input');
      await shownDay.fill('');
      await shownDay.press('Enter');
      assert.deepEqual(await nextWhere(t, before), [range, month]);
      assert.equal(await page.inputValue('#filter-ordered-on'), '');
    },
  },
  {
    name: 'a row menu opens below its button and closes on a second click, Escape and scroll; near the bottom it opens above',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page } = t;
      await openList(t, 'orders');
      const toggle = page.locator('#orders-table tbody tr').first().locator('.actions-toggle');
      const menu = page.locator('#orders-table tbody tr').first().locator('.actions-menu');

      await toggle.click();
      await menu.and(page.locator('.open')).waitFor();
      const button = await boxOf(toggle);
      const below = await boxOf(menu);
      assert.ok(below.y >= button.y + button.height, `menu top ${below.y} is under the button (${button.y + button.height})`);
      assert.deepEqual(await menu.locator('.actions-menu-item').allTextContents().then((l) => l.map((s) => s.trim())), [
        'View',
        'Edit',
        'Delete',
      ]);

      await toggle.click();
      assert.ok(await menu.isHidden(), 'a second click closes the menu');

      await toggle.click();
      await page.keyboard.press('Escape');
      assert.ok(await menu.isHidden(), 'Escape closes the menu');

      await toggle.click();
      await page.evaluate(() => window.dispatchEvent(new Event('scroll')));
      assert.ok(await menu.isHidden(), 'scrolling closes the menu');

      // A window just tall enough for the list: the last row's menu has no room below.
      const lastToggle = page.locator('#orders-table tbody tr').last().locator('.actions-toggle');
      const lastBox = await boxOf(lastToggle);
      await page.setViewportSize({ width: 1280, height: Math.ceil(lastBox.y + lastBox.height + 20) });
      await lastToggle.click();
      const lastMenu = page.locator('#orders-table tbody tr').last().locator('.actions-menu.open');
      await lastMenu.waitFor();
      const above = await boxOf(lastMenu);
      const lastButton = await boxOf(lastToggle);
      assert.ok(above.y + above.height <= lastButton.y, `menu bottom ${above.y + above.height} is over the button (${lastButton.y})`);
    },
  },
  {
    name: 'add: the panel "Add New Order", required fields block saving, the record and its rows go to create-composite',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');
      await page.click('#btn-new');
      await panelIsOpen(page, 'orders');
      assert.equal(await text(page.locator('#panel-title')), 'Add New Order');
      await page.waitForFunction(() => document.getElementById('order-no').value === 'ORD-000001');

      await page.click('#btn-save');
      assert.equal(await text(page.locator('#customer-id-error')), 'Customer is required');
      assert.ok(await page.locator('#customer-id-error').isVisible());
      assert.equal(mock.requestsTo(/^\/orders\/create/).length, 0);

      await chooseSelect2(page, 'customer-id', 'Acme Ltd');
      await typeDate(page, 'order-date', '05/03/2026');
      await chooseSelect2(page, 'status', 'Paid');
      await page.locator('#notes').fill('deliver before noon');
      await page.click('#btn-add-order-items');
      await page.locator('#order-items-body tr').first().locator('input').first().fill('Widget');

      const before = mock.requests.length;
      await page.click('#btn-save');
      const created = await mock.waitForRequest('/orders/create-composite', { fromIndex: before });
      assertJsonRequest(created);
      assert.deepEqual(Object.keys(created.body), ['orders']);
      const { order_items: items, ...fields } = created.body.orders;
      assert.deepEqual(fields, {
        order_no: 'ORD-000001',
        customer_id: 'C1',
        order_date: '2026-03-05',
        status: 'paid',
        is_priority: true,
        // Left empty, the discount is no number at all: not a 0 nobody typed.
        discount: null,
        notes: 'deliver before noon',
      });
      assert.equal(items[0].product_name, 'Widget');
      await panelIsClosed(page, 'orders');
      await nextListRequest(t, 'orders', before);
      await waitForNotification(page, 'Orders successfully added.');
      assert.equal((await bodyRows(page, 'orders')).length, 3);
    },
  },
  {
    name: 'edit takes the lock, shows its owner and countdown, loads through first-composite and saves through update-composite',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');
      await recordCountdown(page);
      await rowAction(page, 'orders', 0, 'Edit');
      const lock = await mock.waitForRequest('/lock/acquire');
      assert.deepEqual(lock.body, { ...ORDER_LOCK, ttl: 300, owner: 'orders-page' });
      const first = await mock.waitForRequest('/orders/first-composite');
      assertJsonRequest(first);
      assert.deepEqual(first.body, { where: [{ key: 'order_id', value: '1' }] });

      await panelIsOpen(page, 'orders');
      assert.equal(await text(page.locator('#panel-title')), 'Edit Order');
      assert.equal(await page.locator('#order-no').inputValue(), 'ORD-202603-0001');
      assert.equal(await page.locator('#order-items-body tr').count(), 1);
      const indicator = page.locator('#lock-indicator');
      assert.ok(await indicator.isVisible());
      assert.match((await indicator.getAttribute('class')) ?? '', /lock-indicator--self/);
      assert.equal(await text(page.locator('#lock-indicator-owner')), 'Locked by orders-page');
      // The count starts at the lock's time to live, as asked for, and loses a second per second of
      // the page's clock: a timer may come late on a busy machine, but never early (the
      // allowance is for the clock's grain).
      await page.waitForFunction(() => window.__countdown.length >= 3);
      const counted = await page.evaluate(() => window.__countdown.slice(0, 3));
      assert.deepEqual(
        counted.map((c) => c.text),
        [`(${lock.body.ttl}s)`, `(${lock.body.ttl - 1}s)`, `(${lock.body.ttl - 2}s)`],
      );
      counted.forEach((c, i) => assert.ok(c.at - counted[0].at >= i * 1000 - 50, `${c.text} shown ${c.at - counted[0].at} ms after the first`));
      await t.shot('custom-edit-locked');

      await page.locator('#notes').fill('changed note');
      const before = mock.requests.length;
      await page.click('#btn-save');
      const update = await mock.waitForRequest('/orders/update-composite', { fromIndex: before });
      assertJsonRequest(update);
      assert.deepEqual(Object.keys(update.body), ['orders']);
      assert.equal(update.body.orders.order_id, '1');
      assert.equal(update.body.orders.notes, 'changed note');
      assert.deepEqual(Object.keys(update.body.orders.order_items).sort(), ['delete', 'insert', 'update']);
      await panelIsClosed(page, 'orders');
      const release = await mock.waitForRequest('/lock/release', { fromIndex: before });
      assert.deepEqual(release.body, { ...ORDER_LOCK, lock_token: 'lock-1' });
      assert.ok(await indicator.isHidden());
      await waitForNotification(page, 'Orders successfully updated.');
    },
  },
  {
    name: 'view shows the record read-only with a Close button; Escape closes the panel',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');
      await rowAction(page, 'orders', 1, 'View');
      await panelIsOpen(page, 'orders');
      assert.equal(await text(page.locator('#panel-title')), 'View Order');
      assert.equal(await page.locator('#order-no').inputValue(), 'ORD-202603-0002');
      for (const id of ['order-no', 'customer-id', 'status', 'notes']) {
        assert.ok(await page.locator(`#${id}`).isDisabled(), `#${id} is disabled`);
      }
      assert.ok(await page.locator('#btn-save').isHidden());
      assert.equal(await text(page.locator('#btn-cancel')), 'Close');
      assert.equal(mock.requestsTo('/lock/acquire').length, 0);
      assert.ok(await page.locator('#lock-indicator').isHidden());

      await page.keyboard.press('Escape');
      await panelIsClosed(page, 'orders');
    },
  },
  {
    name: 'delete asks "Delete Orders?" and posts the delete under the lock',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');
      const before = mock.requests.length;
      await rowAction(page, 'orders', 0, 'Delete');
      const dialog = page.locator('.swal2-popup');
      await dialog.waitFor();
      assert.equal(await text(dialog.locator('.swal2-title')), 'Delete Orders?');
      const body = await text(dialog.locator('.swal2-html-container'));
      assert.match(body, /^ORD-202603-0001/);
      assert.match(body, /Deleted data cannot be recovered\.$/);
      await dialog.locator('.swal2-confirm', { hasText: 'Yes, Delete' }).click();
      const del = await mock.waitForRequest('/orders/delete', { fromIndex: before });
      assertJsonRequest(del);
      assert.deepEqual(del.body, { where: [{ key: 'order_id', value: '1' }] });
      await page.locator('.swal2-popup .swal2-title', { hasText: 'Deleted' }).waitFor();
      await nextListRequest(t, 'orders', before);
      assert.deepEqual((await bodyRows(page, 'orders')).map((r) => r[1]), ['ORD-202603-0002']);
      const release = await mock.waitForRequest('/lock/release', { fromIndex: before });
      assert.equal(release.body.lock_token, 'lock-1');
    },
  },
  {
    name: 'the header menu runs its item and the page looks right',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page } = t;
      await openList(t, 'orders');
      await page.locator('.header-menu-toggle').click();
      const menu = page.locator('.actions-menu--header.open');
      await menu.waitFor();
      assert.equal(await text(menu.locator('.actions-menu-heading')), 'Reports');
      await menu.locator('.actions-menu-item', { hasText: 'Print list' }).click();
      assert.equal(await page.evaluate(() => window.__printed), 1);
      assert.equal(new URL(page.url()).pathname, '/orders.html');
      await t.shot('custom-list');

      await page.click('#btn-new');
      await panelIsOpen(page, 'orders');
      await t.shot('custom-panel');
    },
  },
  {
    name: 'the bundled custom example: the sales orders load and an order opens with its lines',
    needs: 'generated',
    fixture: 'examples/custom-app.json',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'sales-orders');
      assert.deepEqual((await bodyRows(page, 'sales-orders')).map((r) => r[1]), ['SO/20260305/00001']);
      await rowAction(page, 'sales-orders', 0, 'View');
      const first = await mock.waitForRequest('/sales-orders/first-composite');
      assert.deepEqual(first.body, { where: [{ key: 'order_id', value: 'so1' }] });
      await panelIsOpen(page, 'sales-orders');
      assert.equal(await text(page.locator('#panel-title')), 'View Sales Order');
      assert.equal(await page.locator('#order-items-body tr').count(), 1);
      // The line total is a read-only cell and the order's grand total is the lines' sum.
      const total = page.locator('#order-items-body tr').first().locator('.cell-line-total');
      assert.equal(await total.evaluate((el) => el.tagName), 'TD');
      assert.equal((await total.textContent()).trim(), await page.evaluate(() => formatNumber(36000, 2)));
      const grand = await page.evaluate(() => formatCurrency(36000, 2));
      assert.equal((await page.locator('#footer-grand-total').textContent()).trim(), grand);
    },
  },
  {
    name: 'live sync: others\' changes reload the list, the page\'s own write does not, a ping gets a pong',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      const { page, mock } = t;
      // A stand-in for the live-sync server, inside the page: it records what the page sends
      // and lets the test deliver messages.
      await page.addInitScript(() => {
        window.__sockets = [];
        window.WebSocket = class {
          constructor(url) {
            this.url = url;
            this.sent = [];
            window.__sockets.push(this);
            setTimeout(() => this.onopen && this.onopen(), 0);
          }
          send(text) {
            this.sent.push(JSON.parse(text));
          }
          close() {}
          deliver(message) {
            this.onmessage({ data: JSON.stringify(message) });
          }
        };
      });
      await openList(t, 'notes');
      await page.waitForFunction(() => window.__sockets.length === 1 && window.__sockets[0].sent.length === 1);
      const socket = await page.evaluate(() => ({ url: window.__sockets[0].url, sent: window.__sockets[0].sent }));
      assert.equal(socket.url, 'ws://127.0.0.1:9/live?x-api-key=fixture-key');
      assert.deepEqual(socket.sent, [{ type: 'subscribe', channels: ['custom-fixture:notes'] }]);

      let before = mock.requests.length;
      await page.evaluate(() => window.__sockets[0].deliver({ type: 'data_change', requestId: 'someone-else' }));
      await nextListRequest(t, 'notes', before);
      await waitForNotification(page, 'Notes data has been changed by another user.');

      // The page's own save comes back as a change notice with its request id.
      await page.click('#btn-new');
      await panelIsOpen(page, 'notes');
      await page.locator('#title').fill('from this page');
      before = mock.requests.length;
      await page.click('#btn-save');
      const created = await mock.waitForRequest('/notes/create', { fromIndex: before });
      const requestId = header(created, 'x-request-id');
      assert.match(requestId ?? '', /^[0-9a-f-]{36}$/);
      await nextListRequest(t, 'notes', before);
      const afterSave = mock.requests.length;
      await page.evaluate((id) => window.__sockets[0].deliver({ type: 'data_change', requestId: id }), requestId);
      await page.evaluate(() => window.__sockets[0].deliver({ type: 'ping' }));
      // Another user's change after them: the list reloads for it, and for nothing before it.
      await page.evaluate(() => window.__sockets[0].deliver({ type: 'data_change', requestId: 'someone-else' }));
      await nextListRequest(t, 'notes', afterSave);
      assert.equal(mock.requestsTo('/notes/datatables').filter((r) => mock.requests.indexOf(r) >= afterSave).length, 1);
      assert.deepEqual(await page.evaluate(() => window.__sockets[0].sent.slice(1)), [{ type: 'pong' }]);
    },
  },
];
