// An identifier reserved when the add panel opens: closing without saving gives it back,
// saving confirms it, and each reservation is settled exactly once.

import assert from 'node:assert/strict';
import { assertJsonRequest, openList, panelIsClosed, panelIsOpen, waitForNotification } from '../lib/app_helpers.mjs';

export const tests = [
  {
    name: 'a reserved number is cancelled when the panel closes and confirmed when the record is saved',
    needs: 'generated',
    async run(t) {
      const { page, mock } = t;
      await openList(t, 'notes');

      await page.click('#btn-new');
      await panelIsOpen(page, 'notes');
      const reserve = await mock.waitForRequest('/idgen/reserve');
      assertJsonRequest(reserve);
      assert.equal(reserve.body.resource, 'notes');
      assert.equal(reserve.body.prefix, 'NT');
      assert.equal(reserve.body.reuseDelete, true);
      assert.equal(reserve.body.ttl, 60);
      await page.waitForFunction(() => document.getElementById('note-no').value === 'NT-000001');

      await page.click('#btn-cancel');
      await panelIsClosed(page, 'notes');
      const cancel = await mock.waitForRequest('/idgen/reserve/cancel');
      assert.deepEqual(cancel.body, { token: 'rsv-1' });

      const before = mock.requests.length;
      await page.click('#btn-new');
      await panelIsOpen(page, 'notes');
      await mock.waitForRequest('/idgen/reserve', { fromIndex: before });
      await page.waitForFunction(() => document.getElementById('note-no').value === 'NT-000002');
      await page.locator('#title').fill('A note');
      await page.click('#btn-save');
      const created = await mock.waitForRequest('/notes/create', { fromIndex: before });
      assert.equal(created.body.note_no, 'NT-000002');
      assert.equal(created.body.title, 'A note');
      const confirm = await mock.waitForRequest('/idgen/reserve/confirm', { fromIndex: before });
      assert.deepEqual(confirm.body, { token: 'rsv-2' });
      await panelIsClosed(page, 'notes');
      await waitForNotification(page, 'successfully added.');
      // The confirmed reservation is not cancelled by the panel closing after the save.
      await page.waitForTimeout(200);
      assert.equal(mock.requestsTo('/idgen/reserve/cancel').length, 1);
      assert.equal(mock.requestsTo('/idgen/reserve/confirm').length, 1);
    },
  },
];
