// Escape closes only the innermost thing open in front of a record form (a date picker, a
// Select2 list, a dialog) before it closes the form, and what was typed into the form stays
// and is saved: on the payments page (with lines) and the refunds page (without; a modal
// editor on the admin theme) of fixture/typed_values.json, as each built-in plugin draws them.

import assert from 'node:assert/strict';

import { chooseSelect2 } from '../lib/app_helpers.mjs';
import { dialogGone, dialogShown } from '../lib/admin_page_helpers.mjs';
import { finishedOpening } from '../lib/opening.mjs';
import { PLUGINS, SAVE_CREATE, addNew, editFirst, fixture, partInput, savedPayment } from '../lib/typed_values_pages.mjs';

async function calendarOpen(page) {
  return page.locator('.flatpickr-calendar.open').count();
}

// Opens the date picker of a date input from its visible input. Taking a screenshot may move
// the focus and so close the picker: `shot` is taken first, then the picker is made sure of.
async function openPicker(t, inputId, shot) {
  const shown = t.page.locator(`#${inputId} + input`);
  await shown.click();
  await finishedOpening(t.page, '.flatpickr-calendar.open');
  if (!shot) return;
  await t.shot(shot);
  await shown.click();
  await finishedOpening(t.page, '.flatpickr-calendar.open');
}

// Escape in the open date picker closes it and leaves the form open.
async function escapeClosesPicker(t, p, pageId) {
  await t.page.keyboard.press('Escape');
  await t.page.locator('.flatpickr-calendar.open').waitFor({ state: 'detached' });
  await p.opened(t, pageId);
}

// Escape in the Select2 list of `selectId` closes the list and leaves the form open.
async function escapeClosesSelect2(t, p, pageId, selectId) {
  const results = t.page.locator('.select2-container--open .select2-results');
  await t.page.locator(`#${selectId} + .select2 .select2-selection`).click();
  await results.waitFor();
  await t.page.keyboard.press('Escape');
  await results.waitFor({ state: 'detached' });
  await p.opened(t, pageId);
}

const tests = [];
for (const p of PLUGINS) {
  tests.push({
    name: `${p.plugin}: Escape closes only the open date picker, Select2 list or dialog; the form keeps its text and saves it; then Escape closes the form`,
    needs: 'generated',
    fixture: fixture(p),
    async run(t) {
      const { page, mock } = t;
      await addNew(t, p, 'payments');
      await page.fill('#payment-no', 'PAY-200');
      await page.fill('#notes', 'typed by hand');

      // A date picker, with a date typed into it.
      const shownDate = page.locator('#paid-on + input');
      await openPicker(t, 'paid-on', `typed-values-picker-${p.plugin}`);
      await shownDate.fill('07/03/2026');
      assert.equal(await calendarOpen(page), 1);
      await escapeClosesPicker(t, p, 'payments');
      assert.equal(await shownDate.inputValue(), '07/03/2026');
      assert.equal(await page.inputValue('#notes'), 'typed by hand');

      // A Select2 list.
      await escapeClosesSelect2(t, p, 'payments', 'method');
      await chooseSelect2(page, 'method', 'Cash');

      // A dialog in front of the form: the line cannot be locked for saving.
      await page.click('#btn-add-payment-parts');
      await partInput(page, 0, 'part_name').fill('Held');
      mock.override('/lock/acquire', () => ({ body: { success: false, error: 'Held by Budi' } }));
      await page.click('#btn-save');
      assert.equal((await dialogShown(page)).title, 'Lock Conflict');
      await page.keyboard.press('Escape');
      await dialogGone(page);
      await p.opened(t, 'payments');
      assert.equal(await page.inputValue('#notes'), 'typed by hand');
      assert.equal(mock.requestsTo(SAVE_CREATE).length, 0);

      // Nothing was lost on the way: the typed date, the choice and the text are saved.
      mock.overrides.delete('/lock/acquire');
      const saved = await savedPayment(t, SAVE_CREATE);
      assert.equal(saved.payment_no, 'PAY-200');
      assert.equal(saved.paid_on, '2026-03-07');
      assert.equal(saved.method, 'cash');
      assert.equal(saved.notes, 'typed by hand');
      await p.closed(t, 'payments');

      // With nothing open in front of it, Escape closes the form.
      await page.click('#btn-new');
      await p.opened(t, 'payments');
      await page.fill('#notes', 'dropped');
      await page.keyboard.press('Escape');
      await p.closed(t, 'payments');
    },
  });

  tests.push({
    name: `${p.plugin}: on a page without lines${p.plugin === 'vanilla-js-auth' ? ' (a modal editor)' : ''}, Escape in the date picker and the Select2 list keeps the form; then it closes it`,
    needs: 'generated',
    fixture: fixture(p),
    async run(t) {
      const { page, mock } = t;
      await editFirst(t, p, 'refunds', 'refund-amount');
      assert.equal(await page.inputValue('#refund-amount'), '99,5');
      await page.fill('#reason', 'Damaged in transit');

      await openPicker(t, 'refunded-on', `typed-values-modal-picker-${p.plugin}`);
      await escapeClosesPicker(t, p, 'refunds');
      assert.equal(await page.inputValue('#refunded-on + input'), '01/04/2026');

      await escapeClosesSelect2(t, p, 'refunds', 'channel');
      assert.equal(await page.inputValue('#reason'), 'Damaged in transit');

      const before = mock.requests.length;
      await page.click('#btn-save');
      const update = await mock.waitForRequest('/refunds/update', { fromIndex: before });
      assert.deepEqual(update.body, {
        refund_id: 'r1',
        reason: 'Damaged in transit',
        refunded_on: '2026-04-01',
        refund_amount: 99.5,
        channel: 'card',
      });
      await p.closed(t, 'refunds');

      await p.action(t, 'refunds', 0, 'View');
      await p.opened(t, 'refunds');
      await page.keyboard.press('Escape');
      await p.closed(t, 'refunds');
    },
  });
}

export { tests };
