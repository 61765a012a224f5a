// The dashboard runtime on the theme's hand-written dashboard page (fixture/theme), which calls
// Dashboard.init itself: one request per data source and address, POST bodies, the envelope,
// cards and layout, ApexCharts drawings, amCharts absent, a failing source, the locale, and
// the theme drawing every class of the rendered cards. A screenshot "dashboard-runtime.png"
// is saved when BROWSER_TEST_SHOTS is set.

import assert from 'node:assert/strict';

import { assertClassesCovered, renderedMarkup } from '../lib/class_coverage.mjs';

const APEX_WIDGETS = ['orders_by_month', 'channel_share', 'orders_by_channel', 'weekly_visits', 'daily_sales'];

const card = (t, id) => t.page.locator(`#dashboard_widgets .card[data-widget-id="${id}"]`);

export const tests = [
  {
    name: 'a dashboard on the theme: sources fetched once, cards laid out, charts drawn, failures kept in their cards',
    needs: 'theme',
    async run(t) {
      // The browser reports the failing source's answer itself.
      t.allowConsoleError(/status of 500/);
      const warnings = [];
      t.page.on('console', (msg) => {
        if (msg.type() === 'warning') warnings.push(msg.text());
      });
      await t.page.goto(`${t.theme}/dashboard.html?api=${encodeURIComponent(t.mock.baseUrl)}`);
      await t.page.waitForFunction(() => window.dashboardRendered === true);

      // One request per source: the named one for all its widgets, an address named by two
      // widgets (GET and POST) once, with the method of the first.
      assert.equal(t.mock.countRequests('/dash/sales'), 1);
      assert.deepEqual(t.mock.requestsTo('/dash/kpi').map((r) => r.method), ['GET']);
      const [team] = t.mock.requestsTo('/dash/team');
      assert.equal(team.method, 'POST');
      assert.match(team.headers['content-type'], /^application\/json/);
      assert.deepEqual(team.body, { period: '2026-03', top: 3 });
      assert.equal(t.mock.requestsTo('/dash/sales')[0].headers.authorization, undefined, 'no credentials of its own');

      for (const id of APEX_WIDGETS) {
        await t.page.locator(`#${id}_chart svg.apexcharts-svg`).waitFor();
      }
      // The enveloped reply was unwrapped: the column chart drew the six months.
      const bars = await t.page.locator('#orders_by_month_chart .apexcharts-bar-area').count();
      assert.equal(bars, 6);
      assert.equal((await card(t, 'orders_by_month').locator('.card-toolbar .badge').textContent()).trim(), 'Jan - Jun 2026');

      // Two widgets in one column share it, half height each.
      assert.match(await card(t, 'kpi').getAttribute('class'), /\bh-md-50 mb-5 mb-xl-10\b/);
      assert.match(await card(t, 'team').getAttribute('class'), /\bh-md-50$/);
      assert.match(await card(t, 'daily_sales').getAttribute('class'), /\bh-md-100\b/);
      const kpiBoxes = await Promise.all(['kpi', 'team'].map((id) => card(t, id).evaluate((el) => el.getBoundingClientRect().height)));
      const columnHeight = await card(t, 'orders_by_month').evaluate((el) => el.getBoundingClientRect().height);
      assert.ok(kpiBoxes[0] < columnHeight && kpiBoxes[1] < columnHeight, `half cards ${kpiBoxes}, full ${columnHeight}`);

      // Numbers in the application's locale (id-ID, no decimals), texts as the back end sent them.
      const topValues = await card(t, 'top_products').locator('.fw-bold.fs-6.me-3').allTextContents();
      assert.deepEqual(topValues, ['1.520.001', '980.000', '410.000']);
      const topTitles = await card(t, 'top_products').locator('.symbol + div > span:first-child').allTextContents();
      assert.deepEqual(topTitles, ['Kopi Arabika 250 g', 'Teh Melati & Jahe', 'Gula <b>Aren</b>']);
      assert.match(await card(t, 'team').textContent(), /O'Brien <i>.*\+42 more/);
      assert.match(await card(t, 'daily_sales').textContent(), /Rp\s*48\.251.*Another Rp11\.750 to Goal/);

      // amCharts is a stub in this theme: the card stands, without a chart, and says why.
      assert.equal(await card(t, 'region_orders').locator('.card-label').textContent(), 'Orders by region');
      assert.equal(await t.page.locator('#region_orders_chart').evaluate((el) => el.childElementCount), 0);
      assert.ok(warnings.includes('[dashboard] amCharts 5 (xy module) not loaded for region_orders'), warnings.join('\n'));

      assert.equal((await card(t, 'broken').locator('.card-body').textContent()).trim(), 'Data tidak tersedia');
      assert.ok(warnings.some((w) => w.startsWith('[dashboard] widget "broken" failed: HTTP 500 for ')), warnings.join('\n'));

      await assertClassesCovered(t.theme, await renderedMarkup(t.page, '#dashboard_widgets'), 'dashboard-runtime-cards');
      await t.page.waitForTimeout(1200); // chart animations
      await t.shot('dashboard-runtime');
    },
  },
];
