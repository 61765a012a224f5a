// A page titled "R&D Budget": the page script holds its title HTML-escaped, so every place
// that shows it as plain text (panel headings, notifications, dialog texts) must decode it,
// and the places that read it as HTML (the table's texts, the dialog title) show it as typed.

import assert from 'node:assert/strict';
import {
  openList,
  panelIsClosed,
  panelIsOpen,
  rowAction,
  waitForNotification,
} from '../lib/app_helpers.mjs';

const TITLE = 'R&D Budget';

async function text(locator) {
  return (await locator.textContent()).replace(/\s+/g, ' ').trim();
}

async function panelTitle(page) {
  return text(page.locator('#panel-title'));
}

// The message lines of the notifications on screen, oldest first.
async function notificationMessages(page) {
  return page.locator('#notification-container .notification-message').allTextContents();
}

async function closePanel(page) {
  await page.click('#btn-cancel');
  await panelIsClosed(page, 'budgets');
}

export const tests = [
  {
    name: 'the panel headings read "R&D Budget" in every mode',
    needs: 'generated',
    async run(t) {
      const { page } = t;
      await openList(t, 'budgets');
      await page.click('#btn-new');
      await panelIsOpen(page, 'budgets');
      assert.equal(await panelTitle(page), `Add New ${TITLE}`);
      await closePanel(page);

      for (const [action, heading] of [
        ['View', `View ${TITLE}`],
        ['Edit', `Edit ${TITLE}`],
        ['Duplicate', `Duplicate ${TITLE}`],
      ]) {
        await rowAction(page, 'budgets', 0, action);
        await panelIsOpen(page, 'budgets');
        assert.equal(await panelTitle(page), heading, action);
        assert.equal(await page.locator('#budget-name').inputValue(), 'Prototype lab');
        await closePanel(page);
      }
    },
  },
  {
    name: 'notifications and dialogs name the page as "R&D Budget"',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'budgets');

      await page.click('#btn-refresh');
      await waitForNotification(page, 'Data Refreshed');
      assert.deepEqual(await notificationMessages(page), [`${TITLE} data has been reloaded.`]);

      // Adding a record with one line.
      await page.click('#btn-new');
      await panelIsOpen(page, 'budgets');
      await page.locator('#budget-name').fill('Pilot plant');
      await page.click('#btn-add-budget-lines');
      const line = page.locator('#budget-lines-body tr').first();
      await line.locator('select').selectOption('CC1');
      const before = mock.requests.length;
      await page.click('#btn-save');
      const created = await mock.waitForRequest('/budgets/create', { fromIndex: before });
      assert.equal(created.body.budget_name, 'Pilot plant');
      await waitForNotification(page, 'Success');
      assert.ok((await notificationMessages(page)).includes(`${TITLE} successfully added.`));

      // Deleting: the dialog title is read as HTML by SweetAlert2, its text as plain text.
      await rowAction(page, 'budgets', 0, 'Delete');
      const dialog = page.locator('.swal2-popup');
      await dialog.waitFor();
      assert.equal(await text(dialog.locator('.swal2-title')), `Delete ${TITLE}?`);
      await dialog.locator('.swal2-confirm').click();
      await page.locator('.swal2-popup .swal2-title', { hasText: 'Deleted' }).waitFor();
      assert.equal(await text(page.locator('.swal2-popup .swal2-html-container')), `${TITLE} successfully deleted.`);
    },
  },
  {
    name: 'a failed load and an empty list name the page as "R&D Budget"',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      const logged = [];
      page.on('console', (msg) => {
        if (msg.type() === 'error') logged.push(msg.text());
      });
      t.allowConsoleError(/status of 500|Load R&D Budget Error:/);
      mock.override('/budgets/first', () => ({ status: 500, body: {} }));
      await openList(t, 'budgets');
      await rowAction(page, 'budgets', 0, 'Edit');
      await waitForNotification(page, 'Failed to load');
      assert.deepEqual(await notificationMessages(page), [
        `Failed to load ${TITLE} data. Ensure the server is running.`,
      ]);
      assert.ok(logged.some((s) => s.startsWith(`Load ${TITLE} Error:`)), JSON.stringify(logged));

      mock.setRecords('budgets', []);
      await openList(t, 'budgets');
      assert.equal(await text(page.locator('#budgets-table tbody td').first()), 'No r&d budget data available');
    },
  },
];
