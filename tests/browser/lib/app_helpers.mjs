// What a user does on a generated list page, as small steps the scenarios share. Every step
// goes through the page's own controls (clicks, typing, the Select2 and flatpickr widgets);
// none calls the page's functions behind its back.

import assert from 'node:assert/strict';
import { finishedOpening } from './opening.mjs';

// Opens "{pageId}.html" and waits until the list has drawn the back end's first answer.
export async function openList(t, pageId) {
  const before = t.mock.requests.length;
  await t.page.goto(`${t.app}/${pageId}.html`);
  await t.mock.waitForRequest(`/${pageId}/datatables`, { fromIndex: before });
  await waitForDraw(t.page, pageId);
}

// The table has finished a draw once DataTables hides its processing indicator.
export async function waitForDraw(page, pageId) {
  await page.locator(`#${pageId}-table_processing`).waitFor({ state: 'hidden' });
}

// The next list request after `fromIndex`, once the table has drawn its answer.
export async function nextListRequest(t, pageId, fromIndex) {
  const req = await t.mock.waitForRequest(`/${pageId}/datatables`, { fromIndex });
  await waitForDraw(t.page, pageId);
  return req;
}

export async function bodyRows(page, pageId) {
  return page.locator(`#${pageId}-table tbody tr`).evaluateAll((rows) =>
    rows.map((tr) => Array.from(tr.querySelectorAll('td')).map((td) => td.textContent.trim())),
  );
}

// Chooses the option showing `text` in the Select2 widget that replaced <select id=selectId>.
export async function chooseSelect2(page, selectId, text) {
  await page.locator(`#${selectId} + .select2 .select2-selection`).click();
  const option = page.locator('.select2-container--open .select2-results__option', { hasText: text });
  await option.first().click();
  await page.locator('.select2-container--open .select2-results').waitFor({ state: 'detached' });
}

export async function select2Text(page, selectId) {
  return (await page.locator(`#${selectId} + .select2 .select2-selection__rendered`).textContent()).trim();
}

// Types a date the way the user sees it (flatpickr's visible input) and confirms with Enter.
export async function typeDate(page, inputId, shown) {
  const visible = page.locator(`#${inputId} + input`);
  await visible.click();
  await visible.fill(shown);
  await visible.press('Enter');
  // A click on the panel heading closes the calendar, as a user moving on does.
  await page.locator('#panel-title').click();
}

// Open, slid in, and with the focus where the page puts it: what a scenario does next in the
// panel is not undone by the rest of its opening.
export async function panelIsOpen(page, pageId) {
  await finishedOpening(page, `#${pageId}-modal.visible`);
}

export async function panelIsClosed(page, pageId) {
  await page.locator(`#${pageId}-modal:not(.visible)`).waitFor({ state: 'attached' });
}

// Opens the actions menu of the row `rowIndex` (0-based) and clicks its item `label`.
export async function rowAction(page, pageId, rowIndex, label) {
  const row = page.locator(`#${pageId}-table tbody tr`).nth(rowIndex);
  // The menu opens at once, without a deferred step or a slide: its item can be clicked at once.
  await row.locator('.actions-toggle').click();
  await row.locator('.actions-menu.open .actions-menu-item', { hasText: label }).click();
}

export async function notificationTexts(page) {
  return page.locator('#notification-container .notification').evaluateAll((els) =>
    els.map((el) => el.textContent.replace(/\s+/g, ' ').trim()),
  );
}

export async function waitForNotification(page, text) {
  await page.locator('#notification-container .notification', { hasText: text }).first().waitFor();
}

// The value of a request header as the mock received it (lower-cased names).
export function header(req, name) {
  return req.headers[name.toLowerCase()];
}

export function assertJsonRequest(req) {
  assert.equal(req.method, 'POST');
  assert.match(header(req, 'content-type') ?? '', /^application\/json/);
}
