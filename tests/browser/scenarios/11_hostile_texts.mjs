// A page whose payload texts all try to run script (fixture/hostile.json: markup in the
// application name, labels and options, quotes in widths and captions, "*/" in the title,
// U+2028 in a label, "</script>" in titles, hostile attribute values, export and workflow
// settings): the list, its filters, the record form, its lines and the dialogs show them as
// text, nothing they hold runs (window.__pwned stays unset) and no page script fails (any
// script error fails the test). Record members whose column names hold a "-" are read and
// sent under those names.

import assert from 'node:assert/strict';
import { HOSTILE_1 } from '../fixture/backend_data.mjs';
import { chooseSelect2, nextListRequest, openList, panelIsClosed, panelIsOpen, rowAction } from '../lib/app_helpers.mjs';

const MARKUP = `"'><img src=x onerror=window.__pwned=1>`;
const SINGLE_QUOTES = `'-(window.__pwned=1)-'`;
const DOUBLE_QUOTES = `"-(window.__pwned=1)-"`;
const COMMENT_END = '*/window.__pwned=1;/*';
const LINE_SEPARATOR = 'Title\u2028window.__pwned=1;//';
const SCRIPT_END = '</script><script>window.__pwned=1</script>';
const TITLE = 'Odd */window.__pwned=1;/* <img src=x onerror=window.__pwned=1>';
const APP_NAME = 'Shop <img src=x onerror=window.__pwned=1>';
const CHECKED = `Yes ${SINGLE_QUOTES} <img src=x onerror=window.__pwned=1>`;

async function rawText(locator) {
  return (await locator.textContent()).trim();
}

// Closed, and done fading out: until then the overlay still takes the clicks.
async function panelIsGone(page) {
  await panelIsClosed(page, 'hostile');
  await page.locator('#hostile-modal').waitFor({ state: 'hidden' });
}

async function nothingRan(page) {
  assert.equal(await page.evaluate(() => window.__pwned), undefined, 'a payload text ran as script');
  // The generated pages draw no image (SweetAlert2 keeps a hidden one of its own): any
  // other <img> came from a text.
  assert.equal(await page.locator('img:not(.swal2-image)').count(), 0, 'a payload text became markup');
}

export const tests = [
  {
    name: 'the list and its filters show hostile payload texts as text and run none of them',
    needs: 'generated',
    fixture: 'hostile.json',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'hostile');
      assert.equal(await page.title(), `${TITLE} — ${APP_NAME}`);
      assert.equal(await rawText(page.locator('.app-footer')), `${APP_NAME} • v1.0`);
      assert.equal(await rawText(page.locator('h1.page-title')), TITLE);
      assert.equal(await rawText(page.locator('.page-subtitle')), SCRIPT_END);
      const headers = page.locator('#hostile-table thead th');
      assert.equal(await rawText(headers.nth(1)), LINE_SEPARATOR);
      assert.equal(await rawText(headers.nth(2)), COMMENT_END);
      assert.equal(await rawText(page.locator('label[for="filter-status"]')), `${MARKUP}:`);
      assert.equal(await rawText(page.locator('label[for="filter-grade"]')), `${DOUBLE_QUOTES}:`);

      const row = page.locator('#hostile-table tbody tr').first();
      assert.equal(await rawText(row.locator('td').nth(1)), HOSTILE_1.title);
      assert.equal(await rawText(row.locator('td').nth(3)), CHECKED);
      await nothingRan(page);

      // The filters send the option values as the payload holds them.
      let before = mock.requests.length;
      await chooseSelect2(page, 'filter-status', 'window');
      let req = await nextListRequest(t, 'hostile', before);
      assert.deepEqual(req.body.where, [{ key: 'state', value: "a'b" }]);
      before = mock.requests.length;
      await chooseSelect2(page, 'filter-grade', 'onerror');
      req = await nextListRequest(t, 'hostile', before);
      assert.deepEqual(req.body.where, [
        { key: 'state', value: "a'b" },
        { key: 'grade', value: SINGLE_QUOTES },
      ]);
      await nothingRan(page);
    },
  },
  {
    name: 'the record form, its lines and the dialogs show hostile texts as text; "-" keys round-trip',
    needs: 'generated',
    fixture: 'hostile.json',
    async run(t) {
      const { page, mock } = t;
      // Wide enough for the long captions: a table that scrolls sideways closes a row's
      // actions menu when the click scrolls it into view.
      await page.setViewportSize({ width: 1680, height: 900 });
      await openList(t, 'hostile');

      // View: the record's values, and the lookup captions read from "supplier-name".
      await page.locator('#hostile-table tbody tr').first().locator('a.row-link').click();
      await mock.waitForRequest('/hostile/first');
      await panelIsOpen(page, 'hostile');
      assert.equal(await page.locator('#title').inputValue(), HOSTILE_1.title);
      assert.equal(await rawText(page.locator('label[for="title"]')), `${LINE_SEPARATOR} *`);
      assert.equal(await rawText(page.locator('#form-group-title .form-help')), MARKUP);
      assert.equal(await rawText(page.locator('#is-done-label')), CHECKED);
      assert.equal(await rawText(page.locator('#supplier-id option:checked')), 'Acme-Supplies');
      assert.equal(await page.locator('#parts-body tr').count(), 1);
      assert.equal(await rawText(page.locator('#parts-body tr select.select-supplier option:checked')), 'Acme-Supplies');
      assert.equal(await rawText(page.locator('#parts-table thead th').nth(1)), MARKUP);
      await nothingRan(page);
      await page.click('#btn-cancel');
      await panelIsGone(page);

      // Edit and save: the lines go back under their key "part-id".
      await rowAction(page, 'hostile', 0, 'Edit');
      await panelIsOpen(page, 'hostile');
      await page.locator('#parts-body tr').first().waitFor();
      const before = mock.requests.length;
      await page.click('#btn-save');
      const updated = await mock.waitForRequest('/hostile/update', { fromIndex: before });
      assert.equal(updated.body.rec_id, 'h1');
      assert.equal(updated.body.title, HOSTILE_1.title);
      assert.equal(updated.body.parts.update.length, 1);
      assert.equal(updated.body.parts.update[0]['part-id'], 'P1');
      assert.equal(updated.body.parts.update[0].part_name, 'Bolt');
      await panelIsGone(page);

      // Add: the panel heading, placeholders of the form and of a new line, and the
      // required-field messages that carry the labels.
      await page.click('#btn-new');
      await panelIsOpen(page, 'hostile');
      assert.equal(await rawText(page.locator('#panel-title')), `Add New ${TITLE}`);
      assert.equal(await page.locator('#title').getAttribute('placeholder'), DOUBLE_QUOTES);
      await page.click('#btn-add-parts');
      assert.equal(await page.locator('#parts-body tr input').first().getAttribute('placeholder'), SINGLE_QUOTES);
      await page.click('#btn-save');
      assert.equal(await rawText(page.locator('#title-error')), `${LINE_SEPARATOR} is required`);
      await nothingRan(page);
      await page.click('#btn-cancel');
      await panelIsGone(page);

      // Delete: the dialog title holds the page title, the body the record's display name.
      await rowAction(page, 'hostile', 0, 'Delete');
      const dialog = page.locator('.swal2-popup');
      await dialog.waitFor();
      assert.equal(await rawText(dialog.locator('.swal2-title')), `Delete ${TITLE}?`);
      assert.equal(await rawText(dialog.locator('.swal2-html-container strong')), HOSTILE_1.title);
      await nothingRan(page);
      await dialog.locator('.swal2-cancel').click();
      await dialog.waitFor({ state: 'detached' });
      assert.equal(mock.requestsTo('/hostile/delete').length, 0);
    },
  },
];
