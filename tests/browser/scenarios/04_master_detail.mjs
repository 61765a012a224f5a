// The order lines inside the order form: typing into the cells, the calculated line total,
// the summary and grand total, and the rows in the saved body.

import assert from 'node:assert/strict';
import { chooseSelect2, openList, panelIsOpen, typeDate } from '../lib/app_helpers.mjs';

// The inputs of line `index` (0-based): product, quantity, unit price.
function lineInputs(page, index) {
  const row = page.locator('#order-items-body tr').nth(index);
  return {
    row,
    product: row.locator('input').nth(0),
    quantity: row.locator('input').nth(1),
    price: row.locator('input').nth(2),
    total: row.locator('.cell-line-total'),
  };
}

async function text(locator) {
  return (await locator.textContent()).trim();
}

export const tests = [
  {
    name: 'two lines: typed numbers keep their value, line totals and grand total follow, the rows are saved',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');
      await page.click('#btn-new');
      await panelIsOpen(page, 'orders');
      assert.ok(await page.locator('#order-items-empty').isVisible());

      await page.click('#btn-add-order-items');
      await page.click('#btn-add-order-items');
      assert.equal(await page.locator('#order-items-body tr').count(), 2);
      assert.ok(await page.locator('#order-items-empty').isHidden());

      const a = lineInputs(page, 0);
      await a.product.fill('Widget');
      await a.product.press('Tab');
      await a.quantity.pressSequentially('3');
      // A two-decimal cell: 5 then 0 is fifty, not five with a decimal tail.
      await a.price.click();
      await a.price.press('5');
      assert.equal(await a.price.inputValue(), '5');
      await a.price.press('0');
      assert.equal(await a.price.inputValue(), '50');
      assert.equal(await text(a.total), '150,00');

      const b = lineInputs(page, 1);
      await b.product.fill(`Gadget "XL"`);
      await b.product.press('Tab');
      await b.quantity.pressSequentially('1200');
      assert.equal(await b.quantity.inputValue(), '1.200');
      await b.price.click();
      await b.price.pressSequentially('12,5');
      assert.equal(await b.price.inputValue(), '12,5');
      assert.equal(await text(b.total), '15.000,00');
      // Leaving a price cell shows it in full, and the value stays the same.
      await b.product.click();
      assert.equal(await b.price.inputValue(), '12,50');
      await a.product.click();
      assert.equal(await a.price.inputValue(), '50,00');
      assert.equal(await text(a.total), '150,00');

      assert.equal(await text(page.locator('#order-items-summary-total-items')), '2');
      assert.equal(await text(page.locator('#order-items-summary-total-qty')), '1.203');
      assert.equal(await text(page.locator('#order-items-summary-grand-total')), 'Rp 15.150,00');
      assert.equal(await text(page.locator('#footer-grand-total')), 'Rp 15.150,00');

      await chooseSelect2(page, 'customer-id', 'Acme Ltd');
      await typeDate(page, 'order-date', '07/03/2026');
      await chooseSelect2(page, 'status', 'Draft');
      const before = mock.requests.length;
      await page.click('#btn-save');
      const created = await mock.waitForRequest('/orders/create', { fromIndex: before });
      assert.deepEqual(created.body.order_items, [
        { product_name: 'Widget', quantity: 3, unit_price: 50, line_total: 150, line_number: 1 },
        { product_name: 'Gadget "XL"', quantity: 1200, unit_price: 12.5, line_total: 15000, line_number: 2 },
      ]);
    },
  },
  {
    name: 'removing a line renumbers the rest and lowers the totals',
    needs: 'generated',
    async run(t) {
      const { page } = t;
      await openList(t, 'orders');
      await page.click('#btn-new');
      await panelIsOpen(page, 'orders');
      for (let i = 0; i < 3; i++) await page.click('#btn-add-order-items');
      const prices = ['1', '2', '3'];
      for (let i = 0; i < 3; i++) {
        const line = lineInputs(page, i);
        await line.quantity.pressSequentially('1');
        await line.price.click();
        await line.price.pressSequentially(prices[i]);
      }
      assert.equal(await text(page.locator('#footer-grand-total')), 'Rp 6,00');
      await lineInputs(page, 0).row.locator('button', { hasText: 'X' }).click();
      assert.equal(await page.locator('#order-items-body tr').count(), 2);
      const numbers = await page
        .locator('#order-items-body tr td:first-child')
        .evaluateAll((tds) => tds.map((td) => td.textContent.trim()));
      assert.deepEqual(numbers, ['1', '2']);
      assert.equal(await text(page.locator('#footer-grand-total')), 'Rp 5,00');
      assert.equal(await text(page.locator('#order-items-summary-total-items')), '2');
    },
  },
  {
    name: 'an order without lines is not saved and the user is told why',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'orders');
      await page.click('#btn-new');
      await panelIsOpen(page, 'orders');
      await chooseSelect2(page, 'customer-id', 'Acme Ltd');
      await typeDate(page, 'order-date', '07/03/2026');
      await chooseSelect2(page, 'status', 'Draft');
      await page.click('#btn-save');
      await page
        .locator('#notification-container .notification', { hasText: 'At least 1 order items must be added.' })
        .waitFor();
      await page.waitForTimeout(200);
      assert.equal(mock.requestsTo('/orders/create').length, 0);
      assert.ok(await page.locator('#orders-modal.visible').isVisible());
    },
  },
];
