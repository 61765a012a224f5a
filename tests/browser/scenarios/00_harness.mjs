// The harness itself, on hand-written pages: libraries come from the local npm copies, the
// mock back end answers and records, and every kind of page fault is caught.

import assert from 'node:assert/strict';
import { finishedOpening } from '../lib/opening.mjs';

export const tests = [
  {
    name: 'CDN libraries load from node_modules and the list asks the mock back end',
    needs: 'harness',
    async run({ page, mock, harness }) {
      await page.goto(`${harness}/index.html?api=${encodeURIComponent(mock.baseUrl)}`);
      await page.locator('#list tbody tr').nth(1).waitFor();
      const versions = await page.evaluate(() => ({
        jquery: window.jQuery.fn.jquery,
        datatables: window.jQuery.fn.dataTable.version,
        swal: typeof window.Swal.fire,
        select2: typeof window.jQuery.fn.select2,
        flatpickr: typeof window.flatpickr,
      }));
      assert.deepEqual(versions, {
        jquery: '3.7.1',
        datatables: '1.13.7',
        swal: 'function',
        select2: 'function',
        flatpickr: 'function',
      });
      assert.deepEqual(await page.locator('#list tbody tr td:first-child').allTextContents(), ['1', '2']);
      const list = mock.requestsTo('/orders/datatables');
      assert.equal(list.length, 1);
      assert.equal(list[0].body.start, 0);

      const before = mock.requests.length;
      await page.selectOption('#filter-status', 'paid');
      const filtered = await mock.waitForRequest('/orders/datatables', { fromIndex: before });
      assert.deepEqual(filtered.body.where, [{ key: 'status', value: 'paid' }]);

      await page.click('#btn-save');
      const created = await mock.waitForRequest('/orders/create');
      assert.deepEqual(created.body, { order_no: 'X-1' });
      await page.locator('.swal2-title', { hasText: 'Saved' }).waitFor();
    },
  },
  {
    name: 'what a page opens has finished opening once it has slid in and its deferred focus has run, and not later',
    needs: 'harness',
    async run({ page, harness }) {
      // With the browser's timers, and with Playwright's clock running them in their place.
      for (const clock of ['native', 'Playwright']) {
        if (clock === 'Playwright') await page.clock.install();
        await page.goto(`${harness}/opening.html`);
        await page.click('#open');
        await finishedOpening(page, '#panel.open');
        const state = await page.evaluate(() => ({
          focused: document.activeElement.id,
          sliding: document.getAnimations().filter((a) => a.playState === 'running' && a.effect.getTiming().iterations !== Infinity).length,
          cleared: window.clearedStepRan ?? false,
          late: window.lateStepRan ?? false,
        }));
        assert.deepEqual(state, { focused: 'first', sliding: 0, cleared: false, late: false }, `${clock} timers`);
      }
    },
  },
  {
    name: 'uncaught errors, console errors and foreign addresses are caught as faults',
    needs: 'harness',
    expectFaults: [
      /page error: .*undefinedFunctionCall/,
      /console error: deliberate console error/,
      /external request refused: https:\/\/example\.invalid\//,
    ],
    async run({ page, harness }) {
      // The page raises them as it loads, some a moment later (a timer's error, the refused
      // request's end): the test waits for each, as the harness's own listeners see them first.
      const raised = Promise.all([
        page.waitForEvent('pageerror'),
        page.waitForEvent('console', (msg) => msg.type() === 'error'),
        page.waitForEvent('requestfailed', (req) => req.url().startsWith('https://example.invalid/')),
      ]);
      await page.goto(`${harness}/broken.html`);
      await raised;
    },
  },
];
