// What a user does on a generated vanilla-js-auth CRUD page (the admin theme's markup): the
// list with its row action menus (KTMenu), the "Filter Options" menu with Select2 and
// flatpickr inside, and the record editor as a drawer (KTDrawer) or a modal dialog. Like
// app_helpers.mjs (written for vanilla-js-basic's slide panel), every step goes through the
// page's own controls.

import { nextListRequest, openList, waitForDraw } from './app_helpers.mjs';
import { finishedOpening } from './opening.mjs';

export { nextListRequest, waitForDraw };

// Opens "{pageId}.html" and waits until the list has drawn the back end's first answer and
// its rows are in the table.
export async function openAdminList(t, pageId) {
  await openList(t, pageId);
  await waitForRows(t.page, pageId);
}

// The rows a draw left in the table (an empty list draws one "no data" row, which has no menu).
export async function waitForRows(page, pageId) {
  await waitForDraw(page, pageId);
  await page.locator(`#${pageId}-table tbody tr`).first().waitFor();
}

// The cells' texts of every body row.
export async function tableRows(page, pageId) {
  return page.locator(`#${pageId}-table tbody tr`).evaluateAll((rows) =>
    rows.map((tr) => Array.from(tr.querySelectorAll('td')).map((td) => td.textContent.replace(/\s+/g, ' ').trim())),
  );
}

// Opens the "Actions" menu of row `rowIndex` (0-based); resolves with the open menu.
export async function openRowMenu(page, pageId, rowIndex) {
  const row = page.locator(`#${pageId}-table tbody tr`).nth(rowIndex);
  await row.locator('[data-kt-menu-trigger]').click();
  const menu = row.locator('.menu-sub-dropdown.show');
  // It only fades in: its items take clicks at once.
  await menu.waitFor({ state: 'visible' });
  return menu;
}

// Chooses `label` ("View", "Edit", "Delete", ...) in the Actions menu of row `rowIndex`.
export async function rowMenuAction(page, pageId, rowIndex, label) {
  const menu = await openRowMenu(page, pageId, rowIndex);
  await menu.locator('.menu-link', { hasText: label }).click();
}

// The "Filter Options" menu: opened by the toolbar's Filter button.
export async function openFilterMenu(page) {
  await page.click('#btn-filter');
  const menu = page.locator('.menu-sub-dropdown.show', { hasText: 'Filter Options' });
  await finishedOpening(page, menu);
  return menu;
}

// Picks a day ("2024-02-10") in the flatpickr calendar of a date input, as a user does: opens
// it from the visible input, chooses the month and types the year in the calendar's header,
// clicks the day. Works in the filter menu, which stays open meanwhile.
export async function pickDate(page, inputId, isoDate) {
  const [year, month, day] = isoDate.split('-').map(Number);
  await page.locator(`#${inputId} + input`).click();
  const calendar = page.locator('.flatpickr-calendar.open');
  await finishedOpening(page, calendar);
  await calendar.locator('.flatpickr-monthDropdown-months').selectOption(String(month - 1));
  const yearInput = calendar.locator('input.cur-year');
  await yearInput.fill(String(year));
  await yearInput.press('Enter');
  await calendar
    .locator('.flatpickr-day:not(.prevMonthDay):not(.nextMonthDay)', { hasText: new RegExp(`^${day}$`) })
    .click();
  await calendar.waitFor({ state: 'hidden' });
}

// The editor of a page is a drawer or, with kind 'modal', a modal dialog. Open, slid or faded
// in, and with the focus where the page puts it: what a scenario does next in the editor is
// not undone by the rest of its opening.
export async function editorIsOpen(page, pageId, kind) {
  if (kind === 'modal') {
    await finishedOpening(page, `#kt_${pageId}_modal.show .modal-dialog`);
    // Bootstrap takes the focus into the dialog once it has faded in; until then it ignores
    // Escape and hide().
    await page.waitForFunction((id) => document.getElementById(id).contains(document.activeElement), `kt_${pageId}_modal`);
  } else {
    await finishedOpening(page, `#kt_${pageId}_drawer.drawer-on`);
  }
}

// Closed and out of sight (a modal has faded out, a drawer has slid away and left no overlay).
export async function editorIsClosed(page, pageId, kind) {
  if (kind === 'modal') {
    await page.locator(`#kt_${pageId}_modal`).waitFor({ state: 'hidden' });
  } else {
    await page.locator(`#kt_${pageId}_drawer:not(.drawer-on)`).waitFor({ state: 'attached' });
    await page.locator('.drawer-overlay').waitFor({ state: 'detached' });
  }
}

export async function panelTitle(page) {
  return (await page.locator('#panel-title').textContent()).trim();
}

// A toastr notification holding `text`.
export async function waitForToast(page, text) {
  await page.locator('#toast-container .toast', { hasText: text }).first().waitFor();
}

// The SweetAlert2 dialog on screen: its title and its text.
export async function dialogShown(page) {
  const popup = page.locator('.swal2-popup.swal2-show');
  await popup.waitFor();
  return {
    title: (await popup.locator('.swal2-title').textContent()).trim(),
    text: (await popup.locator('.swal2-html-container').innerText()).replace(/\s+/g, ' ').trim(),
  };
}

export async function confirmDialog(page) {
  await page.locator('.swal2-popup .swal2-confirm').click();
}

export async function dialogGone(page) {
  await page.locator('.swal2-container').waitFor({ state: 'detached' });
}
