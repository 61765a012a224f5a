// The record editors as a user meets them, on each built-in plugin's bundled example: a
// Select2 list inside a modal dialog takes what is typed and the arrow keys (the dialog keeps
// the focus inside itself), a read-only date and time keeps its value however it is clicked
// or typed at, and the form's first field holds the cursor once the form has opened, also
// when it is an identifier field waiting for its number.

import assert from 'node:assert/strict';

import { openList, panelIsClosed, panelIsOpen, rowAction } from '../lib/app_helpers.mjs';
import { editorIsClosed, editorIsOpen, openAdminList, rowMenuAction } from '../lib/admin_page_helpers.mjs';
import { finishedOpening } from '../lib/opening.mjs';

// On the admin theme these pages edit in a modal dialog, the sales orders in a drawer.
const MODAL_PAGES = new Set(['customers', 'products']);
const adminEditor = (pageId) => (MODAL_PAGES.has(pageId) ? 'modal' : 'drawer');

// Each plugin's bundled example and how its pages are driven.
const BASIC = {
  plugin: 'vanilla-js-basic',
  fixture: 'examples/basic/app.json',
  open: openList,
  action: rowAction,
  opened: panelIsOpen,
  closed: panelIsClosed,
};
const CUSTOM = { ...BASIC, plugin: 'vanilla-js-custom', fixture: 'examples/custom-app.json' };
const AUTH = {
  plugin: 'vanilla-js-auth',
  fixture: 'examples/auth-crud.json',
  open: openAdminList,
  action: rowMenuAction,
  opened: (page, pageId) => editorIsOpen(page, pageId, adminEditor(pageId)),
  closed: (page, pageId) => editorIsClosed(page, pageId, adminEditor(pageId)),
};
const EXAMPLES = [BASIC, CUSTOM, AUTH];

const CATEGORIES = [
  { id: 'K1', text: 'Minuman' },
  { id: 'K2', text: 'Makanan' },
  { id: 'K3', text: 'Makanan Ringan' },
];

// The open Select2 list: its search box and the options it shows.
const openList2 = '.select2-container--open';
async function shownOptions(page) {
  return (await page.locator(`${openList2} .select2-results__option`).allTextContents()).map((s) => s.trim());
}

// The values of every text field of `scope` (inputs and text areas, Select2's search boxes
// aside), by id.
async function fieldValues(page, scope) {
  return page.locator(scope).evaluate((root) =>
    Object.fromEntries(
      [...root.querySelectorAll('input[id], textarea[id]')]
        .filter((el) => el.type !== 'hidden' && el.type !== 'checkbox')
        .map((el) => [el.id, el.value]),
    ),
  );
}

async function activeId(page) {
  return page.evaluate(() => document.activeElement?.id ?? '');
}

// The Select2 lists inside the admin theme's modal dialogs: the record form's and the export
// dialog's filter loaded from the back end.
const DIALOG_LISTS = [
  {
    what: 'the Category list of "Add Product"',
    pageId: 'products',
    opener: '#btn-new',
    dialog: '#kt_products_modal',
    selectId: 'category-id',
    typed: 'Mak',
    shown: ['Makanan', 'Makanan Ringan'],
    choose: 'Makanan Ringan',
    value: 'K3',
  },
  {
    what: 'the Customer filter of the sales orders\' export',
    pageId: 'sales-orders',
    opener: '#btn-export',
    dialog: '#kt_sales-orders_export_modal',
    selectId: 'export-filter-customer-id',
    typed: 'acm',
    shown: ['Acme Ltd'],
    choose: 'Acme Ltd',
    value: 'C1',
  },
];

const tests = [];

for (const c of DIALOG_LISTS) {
  tests.push({
    name: `vanilla-js-auth: ${c.what} in its modal dialog filters on what is typed and changes no other field`,
    needs: 'generated',
    fixture: AUTH.fixture,
    async run(t) {
      const { page, mock } = t;
      mock.lookups.categories = CATEGORIES;
      await openAdminList(t, c.pageId);
      await page.click(c.opener);
      await finishedOpening(page, `${c.dialog}.show .modal-dialog`);
      const before = await fieldValues(page, c.dialog);

      await page.locator(`#${c.selectId} + .select2 .select2-selection`).click();
      await finishedOpening(page, `${openList2} .select2-results`);
      await page.keyboard.type(c.typed);
      const search = page.locator(`${openList2} .select2-search__field`);
      assert.equal(await search.inputValue(), c.typed);
      assert.equal(await search.evaluate((el) => el === document.activeElement), true, 'the list\'s search box keeps the focus');
      assert.deepEqual(await shownOptions(page), c.shown);
      assert.deepEqual(await fieldValues(page, c.dialog), before, 'no field of the dialog took the typing');
      await t.shot(`editors-dialog-list-${c.pageId}`);

      await page.locator(`${openList2} .select2-results__option`, { hasText: c.choose }).last().click();
      await page.locator(`${openList2} .select2-results`).waitFor({ state: 'detached' });
      assert.equal(await page.inputValue(`#${c.selectId}`), c.value);
      assert.deepEqual(await fieldValues(page, c.dialog), before);
    },
  });
}

tests.push({
  name: 'vanilla-js-auth: by keyboard alone, Tab reaches a Select2 list in the modal dialog, Enter opens it, the arrows and typing move in it, Enter chooses',
  needs: 'generated',
  fixture: AUTH.fixture,
  async run(t) {
    const { page } = t;
    await openAdminList(t, 'customers');
    await page.click('#btn-new');
    await editorIsOpen(page, 'customers', 'modal');
    await page.waitForFunction(() => document.getElementById('customer-code').value !== '');
    const before = await fieldValues(page, '#customers-form');

    // Tab from the first field to Segment's box, as few presses as the fields before it.
    const segment = page.locator('#segment + .select2 .select2-selection');
    for (let i = 0; i < 5 && !(await segment.evaluate((el) => el === document.activeElement)); i++) {
      await page.keyboard.press('Tab');
    }
    assert.equal(await segment.evaluate((el) => el === document.activeElement), true, 'Tab reaches the Segment box');

    await page.keyboard.press('Enter');
    await finishedOpening(page, `${openList2} .select2-results`);
    assert.deepEqual(await shownOptions(page), ['Retail', 'Wholesale', 'Online']);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await page.locator(`${openList2} .select2-results`).waitFor({ state: 'detached' });
    assert.equal(await page.inputValue('#segment'), 'wholesale');

    // Again: typing narrows the list, Enter takes what is left.
    await page.keyboard.press('Enter');
    await finishedOpening(page, `${openList2} .select2-results`);
    await page.keyboard.type('onl');
    assert.deepEqual(await shownOptions(page), ['Online']);
    await page.keyboard.press('Enter');
    await page.locator(`${openList2} .select2-results`).waitFor({ state: 'detached' });
    assert.equal(await page.inputValue('#segment'), 'online');
    assert.deepEqual(await fieldValues(page, '#customers-form'), before, 'no other field took the keys');
  },
});

// A read-only timestamp ("Last Updated" of the sales orders, `editorMode` "readonly") shows
// its value in the date picker's visible input; clicking it, typing into it and Enter leave it
// as it was. Enter in a field submits the form, as in any field: the saved record holds the
// value it came with.
for (const ex of EXAMPLES) {
  tests.push({
    name: `${ex.plugin}: a read-only timestamp opens no calendar, takes no typing and is saved as it came`,
    needs: 'generated',
    fixture: ex.fixture,
    async run(t) {
      const { page, mock } = t;
      mock.resources['sales-orders'].records[0].updated_at = '2026-03-05 10:00';
      await ex.open(t, 'sales-orders');
      await ex.action(page, 'sales-orders', 0, 'Edit');
      await ex.opened(page, 'sales-orders');
      await page.waitForFunction(() => document.getElementById('updated-at').value !== '');
      const shown = page.locator('#updated-at + input');
      assert.equal(await shown.evaluate((el) => el.readOnly), true, 'the visible input is read-only');
      assert.equal(await shown.inputValue(), '05/03/2026 10:00');

      // flatpickr opens its calendar within the click, the focus or the key that asks for it.
      const calendarsOpen = () => page.locator('.flatpickr-calendar.open').count();
      await shown.click();
      assert.equal(await calendarsOpen(), 0, 'a click opens no calendar');
      await page.keyboard.type('01/01/2020 08:00');
      assert.equal(await shown.inputValue(), '05/03/2026 10:00');
      assert.equal(await page.inputValue('#updated-at'), '2026-03-05 10:00');

      const before = mock.requests.length;
      await page.keyboard.press('Enter');
      assert.equal(await calendarsOpen(), 0, 'Enter opens no calendar');
      const saved = await mock.waitForRequest(/^\/sales-orders\/update(-composite)?$/, { fromIndex: before });
      assert.equal((saved.body.sales_orders ?? saved.body).updated_at, '2026-03-05 10:00');
      await ex.closed(page, 'sales-orders');
    },
  });
}

tests.push({
  name: 'vanilla-js-auth: the first field has the cursor once the modal dialog has opened, for a new record and for an edit',
  needs: 'generated',
  fixture: AUTH.fixture,
  async run(t) {
    const { page } = t;
    await openAdminList(t, 'products');
    await page.click('#btn-new');
    await editorIsOpen(page, 'products', 'modal');
    assert.equal(await activeId(page), 'sku');
    await page.keyboard.type('kopi-500');
    assert.equal(await page.inputValue('#sku'), 'KOPI-500');
    await page.click('#btn-cancel');
    await editorIsClosed(page, 'products', 'modal');

    await rowMenuAction(page, 'products', 0, 'Edit');
    await editorIsOpen(page, 'products', 'modal');
    assert.equal(await page.inputValue('#sku'), 'KOPI-250');
    assert.equal(await activeId(page), 'sku');
  },
});

// An identifier field first in the form is disabled while its number is fetched: it takes the
// cursor when it is enabled again, unless the user has put the cursor elsewhere meanwhile. The
// identifier service is held, so the form has opened long before the number comes.
const IDGEN_FIRST = [
  { ex: BASIC, pageId: 'customers', service: '/idgen/number', field: 'customer-code', elsewhere: 'customer-name' },
  { ex: CUSTOM, pageId: 'customers', service: '/idgen/number', field: 'customer-code', elsewhere: 'customer-name' },
  { ex: AUTH, pageId: 'sales-orders', service: '/idgen/reserve', field: 'order-number', elsewhere: 'total-amount' },
  { ex: AUTH, pageId: 'customers', service: '/idgen/number', field: 'customer-code', elsewhere: 'customer-name' },
];

for (const c of IDGEN_FIRST) {
  const where = c.ex === AUTH ? ` (${adminEditor(c.pageId)})` : '';
  tests.push({
    name: `${c.ex.plugin}: ${c.pageId}${where}: the identifier field first in the form takes the cursor once its number has come, unless the user has moved on`,
    needs: 'generated',
    fixture: c.ex.fixture,
    async run(t) {
      const { page, mock } = t;
      const field = page.locator(`#${c.field}`);
      await c.ex.open(t, c.pageId);

      // Open the form with the number held back.
      const addNew = async () => {
        const release = mock.hold(c.service);
        await page.click('#btn-new');
        await c.ex.opened(page, c.pageId);
        assert.equal(await field.isDisabled(), true, 'the field waits for its number');
        assert.notEqual(await activeId(page), c.field);
        return release;
      };
      const numberCame = async (release) => {
        release();
        await page.waitForFunction((id) => !document.getElementById(id).disabled, c.field);
        assert.notEqual(await field.inputValue(), '');
      };

      await numberCame(await addNew());
      assert.equal(await activeId(page), c.field);
      await page.click('#btn-cancel');
      await c.ex.closed(page, c.pageId);

      const release = await addNew();
      await page.click(`#${c.elsewhere}`);
      await numberCame(release);
      assert.equal(await activeId(page), c.elsewhere);
    },
  });
}

export { tests };
