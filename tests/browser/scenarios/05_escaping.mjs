// Payload and back-end texts holding an apostrophe, double quotes, "&" and <b>: they reach the
// screen as text, create no markup, and break no script (any script error fails the test).

import assert from 'node:assert/strict';
import { NOTE_1 } from '../fixture/backend_data.mjs';
import {
  chooseSelect2,
  nextListRequest,
  openList,
  panelIsClosed,
  panelIsOpen,
  rowAction,
} from '../lib/app_helpers.mjs';

const TITLE = `Tom's "Notes" <b>bold</b>`;

async function text(locator) {
  return (await locator.textContent()).replace(/\s+/g, ' ').trim();
}

async function noMarkupFromData(page) {
  // The generated pages never write <b> themselves (Select2 draws its arrow with a
  // presentational one): any other <b> element came from data.
  const where = await page
    .locator('b:not([role="presentation"])')
    .evaluateAll((els) => els.map((el) => el.parentElement.outerHTML.slice(0, 200)));
  assert.deepEqual(where, [], 'no <b> element may come from data');
}

export const tests = [
  {
    name: 'page texts with quotes and <b> show as text on the page, in the list and in the panel',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'notes');
      assert.equal(await page.title(), `${TITLE} — Browser Fixture`);
      assert.equal(await text(page.locator('.breadcrumb-current')), TITLE);
      assert.equal(await text(page.locator('h1.page-title')), TITLE);
      assert.equal(await text(page.locator('.page-subtitle')), `It's "quoted" & <b>not bold</b>`);
      assert.equal(await text(page.locator('#btn-new')), `Add ${TITLE}`);
      assert.equal(await text(page.locator('label[for="filter-status"]')), `Kind's "label" <b>x</b>:`);
      assert.equal(await text(page.locator('#notes-table thead th').nth(1)), `Title's "label" <b>b</b>`);
      const option = page.locator('#filter-status option').nth(1);
      assert.equal(await option.getAttribute('value'), "o'k");
      assert.equal(await text(option), `O'Neil "said" <b>hi</b>`);

      // A record from the back end with the same kind of text.
      const row = page.locator('#notes-table tbody tr').first();
      assert.equal(await text(row.locator('td').nth(1)), NOTE_1.title);
      await noMarkupFromData(page);

      // The quoted status value goes back to the server unchanged.
      const before = mock.requests.length;
      await chooseSelect2(page, 'filter-status', 'said');
      const req = await nextListRequest(t, 'notes', before);
      assert.deepEqual(req.body.where, [{ key: 'kind', value: "o'k" }]);

      // Opening the record through its link: the value lands in the inputs untouched.
      await row.locator('a.row-link').click();
      const first = await mock.waitForRequest('/notes/first');
      assert.deepEqual(first.body, { where: [{ key: 'note_id', value: 'n1' }] });
      await panelIsOpen(page, 'notes');
      assert.equal(await page.locator('#title').inputValue(), NOTE_1.title);
      assert.equal(await page.locator('#kind').inputValue(), "o'k");
      assert.equal(await text(page.locator('label[for="title"]')), `Title's "label" <b>b</b> *`);
      await page.click('#btn-cancel');
      await panelIsClosed(page, 'notes');

      // The add panel: the heading is set by the script from its HTML-escaped copy of the
      // title and shown as plain text, so the entities are what the user reads there.
      await page.click('#btn-new');
      await panelIsOpen(page, 'notes');
      assert.equal(
        await text(page.locator('#panel-title')),
        `Add New Tom's "Notes" &lt;b&gt;bold&lt;/b&gt;`,
      );
      assert.equal(await page.locator('#title').getAttribute('placeholder'), `It's "here" <b>`);
      await noMarkupFromData(page);
    },
  },
  {
    name: 'the delete dialog shows a quoted display name as text',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'notes');
      await rowAction(page, 'notes', 0, 'Delete');
      const dialog = page.locator('.swal2-popup');
      await dialog.waitFor();
      assert.equal(await text(dialog.locator('.swal2-html-container strong')), NOTE_1.title);
      await noMarkupFromData(page);
      await dialog.locator('.swal2-confirm').click();
      const del = await mock.waitForRequest('/notes/delete');
      assert.deepEqual(del.body, { where: [{ key: 'note_id', value: 'n1' }] });
    },
  },
  {
    name: 'lookup texts from the back end show as text in the filter and the form',
    needs: 'generated',
    async run(t) {
      const { page } = t;
      await openList(t, 'orders');
      const tricky = `O'Brien "Bros" <b>`;
      assert.equal(await text(page.locator('#filter-customer-id option[value="C2"]')), tricky);
      await page.click('#btn-new');
      await panelIsOpen(page, 'orders');
      await page.waitForFunction(() => document.querySelectorAll('#customer-id option').length >= 2);
      await chooseSelect2(page, 'customer-id', 'Bros');
      assert.equal(await page.locator('#customer-id').inputValue(), 'C2');
      assert.equal(
        await text(page.locator('#customer-id + .select2 .select2-selection__rendered')),
        tricky,
      );
      await noMarkupFromData(page);
    },
  },
];
