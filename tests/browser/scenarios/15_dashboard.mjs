// A generated vanilla-js-auth dashboard page (fixture/dashboard.json) against the mock back end
// and its authentication service: asked for a session first, then drawn once the sidebar is in place, every source requested
// once, the envelope unwrapped, values in the application's locale (id-ID), a chart in every
// ApexCharts card, the amCharts card without one, the failing source's card saying so, and
// the theme drawing every class of the page and its cards. A screenshot "dashboard.png" is
// saved when BROWSER_TEST_SHOTS is set.

import assert from 'node:assert/strict';

import { assertClassesCovered, renderedMarkup } from '../lib/class_coverage.mjs';
import { assertCommonCards, collectWarnings, dashboardCard as card, waitForApexCharts } from '../lib/dashboard_helpers.mjs';
import { colourDistance, shownBackground } from '../lib/layout_checks.mjs';
import { signIn, waitForSidebarLoaded } from '../lib/shell_helpers.mjs';

const FIXTURE = 'dashboard.json';
const APEX_WIDGETS = ['orders_by_month', 'channel_share', 'daily_sales', 'weekly_visits'];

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
      assert.equal(t.mock.requestsTo(/^\/dash\//).length, 0);
    },
  },
  {
    name: 'signed in: sources once, cards after the sidebar, charts, locale, failures in their cards',
    needs: 'generated',
    fixture: FIXTURE,
    async run(t) {
      t.allowConsoleError(/status of 500/);
      const warnings = collectWarnings(t);
      await signIn(t);
      await watchRendering(t);
      await t.page.goto(`${t.app}/sales.html`);
      await card(t, 'revenue').waitFor();
      await waitForApexCharts(t, APEX_WIDGETS);

      assert.deepEqual(await t.page.evaluate(() => window.__filled), ['kt_app_sidebar', 'dashboard_widgets']);
      assert.equal(t.mock.requestsTo('/dash/sales').length, 1, 'one request for the seven widgets of "main"');
      const [summary] = t.mock.requestsTo('/dash/summary');
      assert.equal(summary.method, 'POST');
      assert.deepEqual(summary.body, { period: '2026-03' });
      assert.equal(t.mock.requestsTo('/dash/broken').length, 1);

      // Unwrapped from the envelope, in the application's locale (id-ID, no decimals).
      assert.match(await card(t, 'revenue').textContent(), /Rp\s*1\.250\.457.*4\.2%.*749\.543 to target.*62\.5%/s);
      assert.match(await card(t, 'team').textContent(), /357.*Top sellers.*Ann.*O'Brien <i>.*\+42 more/s);
      await assertCommonCards(t, warnings, { failing: 'returns', halfCards: ['revenue', 'team'] });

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
      await waitForApexCharts(t, APEX_WIDGETS);
      assert.equal(t.mock.requestsTo('/dash/sales').length, 1);
      assert.equal(t.mock.requestsTo('/dash/summary').length, 1);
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
  {
    name: 'the bundled example: the sidebar shows the whole name and a badge beside its title; the dashboard\'s tiles and icons in dark mode',
    needs: 'example',
    async run(t) {
      const { page } = t;
      await signIn(t);
      await card(t, 'top_products').locator('.symbol-label').first().waitFor();
      const sidebar = page.locator('#kt_app_sidebar');

      // "Toko Sejahtera" wraps onto a second line rather than being cut short.
      const brand = await sidebar.locator('.app-sidebar-brand-name').evaluate((el) => ({
        text: el.textContent.trim(),
        cut: el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1,
      }));
      assert.deepEqual(brand, { text: 'Toko Sejahtera', cut: false });

      // "Sales Orders" with its badge "New": the title on one line (shortened if need be) and
      // the badge beside it, inside the link.
      await sidebar.locator('.menu-accordion > .menu-link', { hasText: 'Sales' }).click();
      const item = await sidebar.locator('.menu-link[href="sales-orders.html"]').evaluate((link) => {
        const title = link.querySelector('.menu-title');
        const range = document.createRange();
        range.selectNodeContents(title);
        const [t, b, l] = [title, link.querySelector('.badge'), link].map((el) => el.getBoundingClientRect());
        return {
          titleLines: new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size,
          badgeBesideTitle: b.top + b.height / 2 > t.top && b.top + b.height / 2 < t.bottom && b.left >= t.right,
          badgeInsideLink: b.right <= l.right,
        };
      });
      assert.deepEqual(item, { titleLines: 1, badgeBesideTitle: true, badgeInsideLink: true });

      // In dark mode the top products' icon tiles take the dark surface instead of glaring
      // white, and every item's icon, "cup" of the mock's list included, draws its own glyph.
      await page.evaluate(() => document.documentElement.setAttribute('data-bs-theme', 'dark'));
      const white = [255, 255, 255];
      const surface = await shownBackground(page, '#dashboard_widgets .card[data-widget-id="top_products"]');
      const tile = await shownBackground(page, '#dashboard_widgets .symbol-label.bg-light');
      assert.ok(colourDistance(tile, surface) < colourDistance(tile, white), `tile ${tile} on card ${surface}`);
      const fallback = await page.evaluate(() => {
        const probe = document.createElement('i');
        probe.className = 'ki-outline ki-nosuchicon';
        document.body.append(probe);
        const content = getComputedStyle(probe, '::before').content;
        probe.remove();
        return content;
      });
      const glyphs = await page
        .locator('#dashboard_widgets .symbol-label i')
        .evaluateAll((icons) => icons.map((i) => getComputedStyle(i, '::before').content));
      assert.equal(glyphs.length, 3);
      for (const glyph of glyphs) assert.notEqual(glyph, fallback);
    },
  },
];
