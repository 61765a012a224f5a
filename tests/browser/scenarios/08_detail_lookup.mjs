// A lookup column inside the lines of a master-detail form: the page asks the back end for
// its options once at start-up, every new line offers them, and a loaded line shows its
// stored choice. The same holds for the order lines of the bundled vanilla-js-basic example,
// which ask the product lookup and never the bare API base.

import assert from 'node:assert/strict';
import { COST_CENTERS, PRODUCTS } from '../fixture/backend_data.mjs';
import {
  assertJsonRequest,
  header,
  openList,
  panelIsClosed,
  panelIsOpen,
  rowAction,
} from '../lib/app_helpers.mjs';

// The cost-centre select of line `index` (0-based).
function costCenterSelect(page, index) {
  return page.locator('#budget-lines-body tr').nth(index).locator('select');
}

// The product select of line `index` (0-based) of the example's sales-order form.
function productSelect(page, index) {
  return page.locator('#order-items-body tr').nth(index).locator('select');
}

async function optionsOf(select) {
  return select.locator('option').evaluateAll((opts) => opts.map((o) => [o.value, o.textContent]));
}

// Opens the list page `pageId` and waits until its start-up request to `lookupPath` (below
// /api) has been answered.
async function openAfterLookup(t, pageId, lookupPath) {
  const answered = t.page.waitForResponse((r) => r.url().endsWith(`/api${lookupPath}`));
  await openList(t, pageId);
  await (await answered).finished();
}

const openBudgets = (t) => openAfterLookup(t, 'budgets', '/cost-centers/lookup');
const openSalesOrders = (t) => openAfterLookup(t, 'sales-orders', '/products/lookup');

// The page asked `lookupPath` exactly once, as a static lookup of the `select` keys.
function assertOneStaticLookup(mock, lookupPath, select) {
  const lookups = mock.requestsTo(lookupPath);
  assert.equal(lookups.length, 1);
  assertJsonRequest(lookups[0]);
  assert.equal(header(lookups[0], 'x-request-mode'), 'static');
  assert.deepEqual(lookups[0].body, { select });
}

// Requests to the API base itself: what a lookup without its own address would send.
function bareBaseRequests(mock) {
  return mock.requestsTo(/^\/?$/);
}

export const tests = [
  {
    name: 'a new line offers the cost centres that the page loaded at start-up',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await openBudgets(t);
      assertOneStaticLookup(mock, '/cost-centers/lookup', ['cost_center_id', 'cost_center_name']);

      await page.click('#btn-new');
      await panelIsOpen(page, 'budgets');
      await page.locator('#budget-name').fill('Pilot plant');
      await page.click('#btn-add-budget-lines');
      await page.click('#btn-add-budget-lines');
      const expected = [['', '-- Select --'], ...COST_CENTERS.map((c) => [c.id, c.text])];
      assert.deepEqual(await optionsOf(costCenterSelect(page, 0)), expected);
      assert.deepEqual(await optionsOf(costCenterSelect(page, 1)), expected);
      // Option texts are text: "<b>" from the back end makes no element.
      assert.equal(await page.locator('#budget-lines-body b').count(), 0);

      await costCenterSelect(page, 0).selectOption('CC2');
      await costCenterSelect(page, 1).selectOption('CC1');
      // Choosing a value re-draws no line: the choice stays on screen.
      assert.equal(await costCenterSelect(page, 0).inputValue(), 'CC2');
      const before = mock.requests.length;
      await page.click('#btn-save');
      const created = await mock.waitForRequest('/budgets/create', { fromIndex: before });
      assert.deepEqual(
        created.body.budget_lines.map((l) => l.cost_center),
        ['CC2', 'CC1'],
      );
      await panelIsClosed(page, 'budgets');
      // Opening the panel again asks for nothing more: the options were loaded once.
      assert.equal(mock.requestsTo('/cost-centers/lookup').length, 1);
    },
  },
  {
    name: 'a stored line shows its cost centre when the record is opened',
    needs: 'generated',
    async run(t) {
      const { page } = t;
      await openBudgets(t);
      await rowAction(page, 'budgets', 0, 'Edit');
      await panelIsOpen(page, 'budgets');
      await page.locator('#budget-lines-body tr').first().waitFor();
      const select = costCenterSelect(page, 0);
      assert.equal(await select.inputValue(), 'CC2');
      assert.equal(await select.locator('option:checked').textContent(), 'Lab <b>2</b>');
    },
  },
  {
    name: 'the bundled basic example: a new order line offers the products loaded from the lookup',
    needs: 'generated',
    fixture: 'examples/basic/app.json',
    async run(t) {
      const { page, mock } = t;
      await openSalesOrders(t);
      assertOneStaticLookup(mock, '/products/lookup', ['product_id', 'product_name']);
      assert.deepEqual(bareBaseRequests(mock), []);

      await page.click('#btn-new');
      await panelIsOpen(page, 'sales-orders');
      await page.click('#btn-add-order-items');
      const expected = [['', '-- Select --'], ...PRODUCTS.map((p) => [p.id, p.text])];
      assert.deepEqual(await optionsOf(productSelect(page, 0)), expected);
      await productSelect(page, 0).selectOption('P1');
      assert.equal(await productSelect(page, 0).inputValue(), 'P1');
      const before = mock.requests.length;
      await page.click('#btn-save');
      const created = await mock.waitForRequest('/sales-orders/create', { fromIndex: before });
      assert.deepEqual(created.body.order_items.map((l) => l.product_id), ['P1']);
      assert.deepEqual(bareBaseRequests(mock), []);
    },
  },
  {
    name: 'the bundled basic example: a stored order line shows its product when the order is opened',
    needs: 'generated',
    fixture: 'examples/basic/app.json',
    async run(t) {
      const { page, mock } = t;
      await openSalesOrders(t);
      await rowAction(page, 'sales-orders', 0, 'Edit');
      await panelIsOpen(page, 'sales-orders');
      await page.locator('#order-items-body tr').first().waitFor();
      const select = productSelect(page, 0);
      assert.equal(await select.inputValue(), 'P2');
      assert.equal(await select.locator('option:checked').textContent(), 'Teh Melati & Jahe');
      assert.deepEqual(bareBaseRequests(mock), []);
      // The line total is a read-only cell and the order's grand total is the lines' sum.
      const total = page.locator('#order-items-body tr').first().locator('.cell-line-total');
      assert.equal(await total.evaluate((el) => el.tagName), 'TD');
      assert.equal((await total.textContent()).trim(), await page.evaluate(() => formatNumber(36000, 2)));
      const grand = await page.evaluate(() => formatCurrency(36000, 2));
      assert.equal((await page.locator('#footer-grand-total').textContent()).trim(), grand);
    },
  },
];
