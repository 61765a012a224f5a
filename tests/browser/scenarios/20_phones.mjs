// The bundled examples on a phone (390px): a list row's actions are reached by scrolling the
// table sideways inside its card, as a finger does, and its Edit opens the form; the fields
// of a form row (`fieldRows`) take a line each; opening every date picker of the filters and
// of the form leaves no page error. The page clicks here go to screen coordinates, never
// through a scroll into view that a user could not make.

import assert from 'node:assert/strict';
import { openList, panelIsOpen } from '../lib/app_helpers.mjs';
import { editorIsOpen, openAdminList, openFilterMenu, rowMenuAction } from '../lib/admin_page_helpers.mjs';
import { finishedOpening } from '../lib/opening.mjs';
import { SALES_ORDER_1 } from '../fixture/backend_data.mjs';

const PHONE = { width: 390, height: 844 };
const DESKTOP = { width: 1440, height: 900 };

// The two plugins whose list pages share the design system's table and slide panel.
// `actions` are the row menu's items for a draft order.
const LIST_PLUGINS = [
  { plugin: 'vanilla-js-custom', fixture: 'examples/custom-app.json', actions: ['View', 'Edit', 'Delete', 'Duplicate', 'Change Status'] },
  { plugin: 'vanilla-js-basic', fixture: 'examples/basic/app.json', actions: ['View', 'Edit', 'Delete'] },
];

function insideViewport(box, what) {
  assert.ok(box, `${what} is shown`);
  assert.ok(box.x >= -0.5 && box.x + box.width <= PHONE.width + 0.5, `${what} lies in the viewport: [${box.x}, ${box.x + box.width}]`);
}

// Clicks the middle of `locator` where it is on screen; the element itself must be what is
// there (not covered, not clipped away).
async function clickOnScreen(page, locator, what) {
  const box = await locator.boundingBox();
  insideViewport(box, what);
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  const hit = await locator.evaluate((el, [px, py]) => el.contains(document.elementFromPoint(px, py)), [x, y]);
  assert.ok(hit, `${what} is not covered at its place`);
  await page.mouse.click(x, y);
}

// Clicks a point of `locator` where the element itself is on top (an open calendar may
// cover part of it) and no control of it is hit.
async function clickUncovered(page, locator, what) {
  const point = await locator.evaluate((el) => {
    const r = el.getBoundingClientRect();
    const right = Math.min(r.right, document.documentElement.clientWidth);
    const bottom = Math.min(r.bottom, window.innerHeight);
    for (let y = r.top + 2; y < bottom; y += 6)
      for (let x = r.left + 2; x < right; x += 6) {
        const hit = document.elementFromPoint(x, y);
        if (el.contains(hit) && !hit.closest('input, select, textarea, button, a, label, .select2')) return [x, y];
      }
    return null;
  });
  assert.ok(point, `${what}: no uncovered point to click`);
  await page.mouse.click(...point);
}

// Scrolls sideways with the wheel over `over` (a locator) until `target` lies wholly in the
// viewport; fails when the wheel moves nothing any more.
async function wheelUntilShown(page, over, target, what) {
  const area = await over.boundingBox();
  await page.mouse.move(Math.min(area.x + area.width / 2, PHONE.width / 2), area.y + Math.min(area.height / 2, 40));
  // The wheel scrolls smoothly and, on a busy machine, a step now and then comes to nothing:
  // only several steps in a row that move nothing mean the table cannot be scrolled.
  let stalled = 0;
  for (let step = 0; step < 60; step++) {
    const box = await target.boundingBox();
    if (box && box.x >= 0 && box.x + box.width <= PHONE.width) return;
    const before = box?.x;
    await page.mouse.wheel(80, 0);
    let after = before;
    for (let wait = 0; wait < 10 && after === before; wait++) {
      await page.waitForTimeout(50);
      after = (await target.boundingBox())?.x;
    }
    stalled = after === before ? stalled + 1 : 0;
    assert.ok(stalled < 4, `${what}: a sideways wheel over the table does not move it into view`);
  }
  assert.fail(`${what}: not in view after 60 sideways wheel steps`);
}

async function documentScrollWidth(page) {
  return page.evaluate(() => document.documentElement.scrollWidth);
}

// Width of the form and of each field cell of its fieldRows, with the widest visible control
// of each cell (an input, a textarea or the Select2 box that stands in for a select).
async function fieldRowCells(page, pageId) {
  return page.evaluate((id) => {
    const form = document.getElementById(`${id}-form`);
    const cells = [...form.querySelectorAll(':scope .form-grid > .form-group, :scope > .row > .col')];
    const controls = 'input:not([type=hidden]), textarea, .select2-container, select:not(.select2-hidden-accessible)';
    const style = getComputedStyle(form);
    return {
      // The width its fields may take: without its own padding.
      form: form.getBoundingClientRect().width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
      cells: cells
        .filter((c) => c.getBoundingClientRect().width > 0)
        .map((c) => {
          const r = c.getBoundingClientRect();
          const widths = [...c.querySelectorAll(controls)].map((el) => el.getBoundingClientRect().width);
          return { name: c.querySelector('[id]')?.id ?? '?', top: Math.round(r.top), bottom: Math.round(r.bottom), width: r.width, control: Math.max(0, ...widths) };
        }),
    };
  }, pageId);
}

// The date inputs flatpickr drives inside `scope` that open a calendar: the visible input of
// each (its alternative input, where it has one), marked so that a locator finds them.
async function markDatePickers(page, scope) {
  return page.evaluate((sel) => {
    let n = 0;
    for (const root of document.querySelectorAll(sel)) {
      for (const input of root.querySelectorAll('input')) {
        const fp = input._flatpickr;
        if (!fp) continue;
        const shown = fp.altInput || input;
        if (shown.getBoundingClientRect().width === 0) continue;
        // A read-only date keeps its calendar shut (22_editors checks that it does).
        if (fp.config.clickOpens === false) continue;
        shown.setAttribute('data-phone-picker', String(n++));
      }
    }
    return n;
  }, scope);
}

// Opens each marked picker in turn and waits for its calendar; a page error on the way fails
// the test through the harness. `closeAt` is clicked to put each calendar away again, beside
// the calendar where it has come to rest (it slides in).
async function openEachPicker(page, count, closeAt) {
  for (let i = 0; i < count; i++) {
    const input = page.locator(`[data-phone-picker="${i}"]`);
    await input.click();
    await finishedOpening(page, '.flatpickr-calendar.open');
    await clickUncovered(page, page.locator(closeAt).first(), closeAt);
    await page.locator('.flatpickr-calendar.open').waitFor({ state: 'detached' }).catch(() => {});
    await page.waitForFunction(() => !document.querySelector('.flatpickr-calendar.open'));
  }
}

// Scrolls the list's first row to its Actions button, as a finger does, and opens its menu.
async function openFirstRowMenuOnPhone(page) {
  const row = page.locator('#sales-orders-table tbody tr').first();
  const toggle = row.locator('.actions-toggle');
  await wheelUntilShown(page, page.locator('#sales-orders-table'), toggle, 'the row actions');
  await clickOnScreen(page, toggle, 'the Actions button');
  const menu = row.locator('.actions-menu.open');
  await finishedOpening(page, menu);
  return menu;
}

export const tests = [
  ...LIST_PLUGINS.map(({ plugin, fixture, actions }) => ({
    name: `${plugin} at 390px: a row's actions are scrolled into reach inside the card, every item lies on screen and Edit opens the form`,
    needs: 'generated',
    fixture,
    async run(t) {
      const { page } = t;
      await page.setViewportSize(PHONE);
      await openList(t, 'sales-orders');
      // The page itself does not scroll sideways; the table does, inside its card.
      assert.equal(await documentScrollWidth(page), PHONE.width, 'the page scrolls sideways');
      const menu = await openFirstRowMenuOnPhone(page);
      const labels = (await menu.locator('.actions-menu-item').allTextContents()).map((s) => s.trim());
      assert.deepEqual(labels, actions);
      for (const label of labels) insideViewport(await menu.locator('.actions-menu-item', { hasText: label }).boundingBox(), label);
      await t.shot(`20-${plugin}-list-390`);
      await clickOnScreen(page, menu.locator('.actions-menu-item', { hasText: 'Edit' }), 'Edit');
      await panelIsOpen(page, 'sales-orders');
      assert.match(await page.locator('#panel-title').textContent(), /Edit/);
    },
  })),
  // vanilla-js-basic draws no workflow; the other two examples' "Back to Draft" posts the id
  // like their other actions.
  ...['vanilla-js-custom', 'vanilla-js-auth'].map((plugin) => ({
    name: `${plugin} at 390px: a rejected order goes back to draft through its row's Change Status, posting the order's id`,
    needs: 'generated',
    fixture: plugin === 'vanilla-js-auth' ? 'examples/auth-crud.json' : 'examples/custom-app.json',
    async run(t) {
      const { page, mock } = t;
      mock.setRecords('sales-orders', [{ ...SALES_ORDER_1, status: 'rejected' }]);
      mock.override('/sales-orders/reopen', () => ({ body: { success: true, message: 'Reopened' } }));
      await page.setViewportSize(PHONE);
      if (plugin === 'vanilla-js-auth') {
        await openAdminList(t, 'sales-orders');
        await rowMenuAction(page, 'sales-orders', 0, 'Change Status');
      } else {
        await openList(t, 'sales-orders');
        const menu = await openFirstRowMenuOnPhone(page);
        await clickOnScreen(page, menu.locator('.actions-menu-item', { hasText: 'Change Status' }), 'Change Status');
      }
      const back = page.locator('#workflow-buttons-container button', { hasText: 'Back to Draft' });
      // The dialog slides in; its buttons take clicks where it comes to rest.
      await finishedOpening(page, back);
      const before = mock.requests.length;
      await clickOnScreen(page, back, 'Back to Draft');
      const req = await mock.waitForRequest('/sales-orders/reopen', { fromIndex: before });
      assert.deepEqual(req.body, { order_id: SALES_ORDER_1.order_id });
    },
  })),
  ...[...LIST_PLUGINS, { plugin: 'vanilla-js-auth', fixture: 'examples/auth-crud.json' }].map(({ plugin, fixture }) => ({
    name: `${plugin}: the fields of a form row share a line on a desktop and take a line each at 390px`,
    needs: 'generated',
    fixture,
    async run(t) {
      const { page } = t;
      const open = async () => {
        if (plugin === 'vanilla-js-auth') {
          await openAdminList(t, 'products');
          await page.click('#btn-new');
          await editorIsOpen(page, 'products', 'modal');
        } else {
          await openList(t, 'products');
          await page.click('#btn-new');
          await panelIsOpen(page, 'products');
        }
      };
      // The example's second row holds category, price and stock.
      const ROW = ['category', 'price', 'stock'];
      const rowCells = (cells) => cells.filter((c) => ROW.some((w) => c.name.includes(w)));

      await page.setViewportSize(DESKTOP);
      await open();
      const wide = await fieldRowCells(page, 'products');
      const wideRow = rowCells(wide.cells);
      assert.equal(wideRow.length, 3, JSON.stringify(wide.cells));
      assert.equal(new Set(wideRow.map((c) => c.top)).size, 1, `one line on a desktop: ${JSON.stringify(wideRow)}`);
      await t.shot(`20-${plugin}-form-1440`);

      await page.setViewportSize(PHONE);
      await open();
      const narrow = await fieldRowCells(page, 'products');
      assert.ok(narrow.cells.length >= 5, JSON.stringify(narrow.cells));
      const tops = narrow.cells.map((c) => c.top);
      assert.equal(new Set(tops).size, tops.length, `a line each: ${JSON.stringify(narrow.cells)}`);
      // Stacked, the fields stand evenly apart, within a row as from one row to the next.
      const gaps = narrow.cells.slice(1).map((c, i) => c.top - narrow.cells[i].bottom);
      assert.ok(Math.max(...gaps) - Math.min(...gaps) <= 4, `gaps between the stacked fields: ${gaps}`);
      for (const cell of narrow.cells) {
        assert.ok(cell.width >= 0.9 * narrow.form, `${cell.name}: its cell is ${cell.width}px of the form's ${narrow.form}px`);
        assert.ok(cell.control >= 0.75 * narrow.form, `${cell.name}: its control is ${cell.control}px of the form's ${narrow.form}px`);
      }
      await t.shot(`20-${plugin}-form-390`);
    },
  })),
  {
    name: 'vanilla-js-auth at 390px: every date picker of the filter menu and of the editor opens without a page error',
    needs: 'generated',
    fixture: 'examples/auth-crud.json',
    async run(t) {
      const { page } = t;
      await page.setViewportSize(PHONE);
      await openAdminList(t, 'sales-orders');
      await openFilterMenu(page);
      const inMenu = await markDatePickers(page, '.menu-sub-dropdown.show');
      assert.ok(inMenu >= 2, `the filter menu holds the order period's pickers (${inMenu})`);
      // A click on the menu beside its controls puts a calendar away and keeps the menu open.
      await openEachPicker(page, inMenu, '.menu-sub-dropdown.show');
      await page.locator('[data-phone-picker="1"]').click();
      await finishedOpening(page, '.flatpickr-calendar.open');
      await t.shot('20-vanilla-js-auth-filter-picker-390');
      await page.keyboard.press('Escape');

      await openAdminList(t, 'sales-orders');
      await page.click('#btn-new');
      await editorIsOpen(page, 'sales-orders', 'drawer');
      const inForm = await markDatePickers(page, '#kt_sales-orders_drawer');
      assert.ok(inForm >= 1, `the editor holds the order date's picker (${inForm})`);
      await openEachPicker(page, inForm, '#kt_sales-orders_drawer .card-header');
    },
  },
  ...LIST_PLUGINS.map(({ plugin, fixture }) => ({
    name: `${plugin} at 390px: every date picker of the filters and of the form opens without a page error`,
    needs: 'generated',
    fixture,
    async run(t) {
      const { page } = t;
      await page.setViewportSize(PHONE);
      await openList(t, 'sales-orders');
      // Filters beyond the toolbar's budget wait behind "More Filters"; a click beside the
      // controls of their panel keeps it open.
      const more = page.locator('#btn-filter-toggle');
      const inPanel = await more.isVisible();
      if (inPanel) {
        await more.click();
        await finishedOpening(page, '#filter-dropdown-panel');
      }
      const inFilters = await markDatePickers(page, '.toolbar');
      await openEachPicker(page, inFilters, inPanel ? '#filter-dropdown-panel' : '.page-header');
      await page.click('#btn-new');
      await panelIsOpen(page, 'sales-orders');
      await page.evaluate(() => document.querySelectorAll('[data-phone-picker]').forEach((el) => el.removeAttribute('data-phone-picker')));
      const inForm = await markDatePickers(page, '#sales-orders-form');
      assert.ok(inForm >= 1, `the form holds the order date's picker (${inForm})`);
      await openEachPicker(page, inForm, '#panel-title');
    },
  })),
];
