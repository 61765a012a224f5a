// A generated vanilla-js-auth dashboard page (fixture/dashboard.json) against the mock back end
// and its authentication service: asked for a session first, then drawn once the sidebar is in place, every source requested
// once, the envelope unwrapped, values in the application's locale (id-ID), a chart in every
// ApexCharts card, the amCharts card without one, the failing source's card saying so, and
// the theme drawing every class of the page and its cards. A screenshot "dashboard.png" is
// saved when BROWSER_TEST_SHOTS is set.

import assert from 'node:assert/strict';

import { assertClassesCovered, renderedMarkup } from '../lib/class_coverage.mjs';
import { signIn, waitForSidebarLoaded } from '../lib/shell_helpers.mjs';

const FIXTURE = 'dashboard.json';
const APEX_WIDGETS = ['orders_by_month', 'channel_share', 'daily_sales', 'weekly_visits'];

const card = (t, id) => t.page.locator(`#dashboard_widgets .card[data-widget-id="${id}"]`);

// Notes, in the page, when the sidebar and the dashboard's container first get content.
function watchRendering(t) {
  return t.page.addInitScript(() => {
    window.__filled = [];
    new MutationObserver(() => {
      for (const id of ['kt_app_sidebar', 'dashboard_widgets']) {
        const el = document.getElementById(id);
        if (el && el.childElementCount > 0 && !window.__filled.includes(id)) window.__filled.push(id);
      }
    }).observe(document, { childList: true, subtree: true });
  });
}

export const tests = [
  {
    name: 'without a session the dashboard sends the visitor to sign in and asks the back end nothing',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      await t.page.goto(`${t.app}/sales.html`);
      await t.page.waitForURL(/\/login\.html$/);
      assert.equal(t.mock.countRequests(/^\/dash\//), 0);
    },
  },
  {
    name: 'signed in: sources once, cards after the sidebar, charts, locale, failures in their cards',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      t.allowConsoleError(/status of 500/);
      const warnings = [];
      t.page.on('console', (msg) => {
        if (msg.type() === 'warning') warnings.push(msg.text());
      });
      await signIn(t);
      await watchRendering(t);
      await t.page.goto(`${t.app}/sales.html`);
      await card(t, 'revenue').waitFor();
      for (const id of APEX_WIDGETS) await t.page.locator(`#${id}_chart svg.apexcharts-svg`).waitFor();

      assert.deepEqual(await t.page.evaluate(() => window.__filled), ['kt_app_sidebar', 'dashboard_widgets']);
      assert.equal(t.mock.countRequests('/dash/sales'), 1, 'one request for the seven widgets of "main"');
      const [summary] = t.mock.requestsTo('/dash/summary');
      assert.equal(summary.method, 'POST');
      assert.deepEqual(summary.body, { period: '2026-03' });
      assert.equal(t.mock.countRequests('/dash/broken'), 1);

      // Unwrapped from the envelope, in the application's locale (id-ID, no decimals).
      assert.match(await card(t, 'revenue').textContent(), /Rp\s*1\.250\.457.*4\.2%.*749\.543 to target.*62\.5%/s);
      const topValues = await card(t, 'top_products').locator('.fw-bold.fs-6.me-3').allTextContents();
      assert.deepEqual(topValues, ['1.520.001', '980.000', '410.000']);
      assert.match(await card(t, 'team').textContent(), /357.*Top sellers.*Ann.*O'Brien <i>.*\+42 more/s);
      assert.equal(await t.page.locator('#orders_by_month_chart .apexcharts-bar-area').count(), 6);

      assert.match(await card(t, 'revenue').getAttribute('class'), /\bh-md-50 mb-5 mb-xl-10\b/);
      assert.match(await card(t, 'team').getAttribute('class'), /\bh-md-50$/);

      assert.equal(await t.page.locator('#region_orders_chart').evaluate((el) => el.childElementCount), 0);
      assert.equal(await card(t, 'region_orders').locator('.card-label').textContent(), 'Orders by region');
      assert.ok(warnings.includes('[dashboard] amCharts 5 (xy module) not loaded for region_orders'), warnings.join('\n'));
      assert.equal((await card(t, 'returns').locator('.card-body').textContent()).trim(), 'Data tidak tersedia');

      // The sidebar marks the page, the header names it.
      await t.page.locator('#kt_app_sidebar .menu-link.active[href="sales.html"]').waitFor();
      assert.equal((await t.page.locator('h1.page-heading').textContent()).trim(), 'Sales');

      await assertClassesCovered(t.app, await renderedMarkup(t.page, 'body'), 'dashboard-page');
      await t.page.setViewportSize({ width: 1280, height: 1700 }); // the whole dashboard
      await t.page.waitForTimeout(1200); // chart animations
      await t.shot('dashboard');
    },
  },
  {
    name: 'the bundled example opens on its dashboard, under a sidebar with a group, a separator and a badge',
    needs: 'example',
    async run(t) {
      await signIn(t);
      // The homepage's copy is index.html: the sign-in lands on the dashboard.
      await card(t, 'revenue').waitFor();
      for (const id of ['orders_by_month', 'channel_share', 'daily_sales', 'weekly_visits']) {
        await t.page.locator(`#${id}_chart svg.apexcharts-svg`).waitFor();
      }
      assert.equal(t.mock.countRequests('/dash/sales'), 1);
      assert.equal(t.mock.countRequests('/dash/summary'), 1);
      assert.equal(await t.page.locator('#dashboard_widgets .card:has-text("Data tidak tersedia")').count(), 0);
      const sidebar = t.page.locator('#kt_app_sidebar');
      assert.equal(await sidebar.locator('.menu-accordion').count(), 2);
      assert.equal(await sidebar.locator('.separator').count(), 1);
      assert.equal((await sidebar.locator('.menu-link[href="sales-orders.html"] .badge').textContent()).trim(), 'New');

      // The sidebar leads on to the shop's lists, filled from the mock's records.
      const groups = { customers: 'Master Data', products: 'Master Data', 'sales-orders': 'Sales' };
      for (const [pageId, shown] of [['customers', 'Acme Ltd'], ['products', 'Kopi Arabika 250 g'], ['sales-orders', 'SO/20260305/00001']]) {
        const link = sidebar.locator(`.menu-link[href="${pageId}.html"]`);
        await waitForSidebarLoaded(t.page);
        if (!(await link.isVisible())) await sidebar.locator('.menu-accordion > .menu-link', { hasText: groups[pageId] }).click();
        await link.click();
        await t.page.locator(`#${pageId}-table tbody td`, { hasText: shown }).first().waitFor();
      }
    },
  },
];
