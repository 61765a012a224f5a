// The dashboard runtime on the theme's hand-written dashboard page (fixture/theme), which calls
// Dashboard.init itself: one request per data source and address, POST bodies, the envelope,
// cards and layout, ApexCharts drawings, amCharts absent, a failing source, the locale, and
// the theme drawing every class of the rendered cards. A screenshot "dashboard-runtime.png"
// is saved when BROWSER_TEST_SHOTS is set.

import assert from 'node:assert/strict';

import { DASHBOARD_SALES } from '../fixture/backend_data.mjs';
import { assertClassesCovered, renderedMarkup } from '../lib/class_coverage.mjs';
import { assertCommonCards, collectWarnings, dashboardCard as card, waitForApexCharts } from '../lib/dashboard_helpers.mjs';

const APEX_WIDGETS = ['orders_by_month', 'channel_share', 'orders_by_channel', 'weekly_visits', 'daily_sales'];

export const tests = [
  {
    name: 'a dashboard on the theme: sources fetched once, cards laid out, charts drawn, failures kept in their cards',
    needs: 'theme',
    async run(t) {
      // The browser reports the failing source's answer itself.
      t.allowConsoleError(/status of 500/);
      const warnings = collectWarnings(t);
      await t.page.goto(`${t.theme}/dashboard.html?api=${encodeURIComponent(t.mock.baseUrl)}`);
      await t.page.waitForFunction(() => window.dashboardRendered === true);

      // One request per source: the named one for all its widgets, an address named by two
      // widgets (GET and POST) once, with the method of the first.
      assert.equal(t.mock.requestsTo('/dash/sales').length, 1);
      assert.deepEqual(t.mock.requestsTo('/dash/kpi').map((r) => r.method), ['GET']);
      const [team] = t.mock.requestsTo('/dash/team');
      assert.equal(team.method, 'POST');
      assert.match(team.headers['content-type'], /^application\/json/);
      assert.deepEqual(team.body, { period: '2026-03', top: 3 });
      assert.equal(t.mock.requestsTo('/dash/sales')[0].headers.authorization, undefined, 'no credentials of its own');

      await waitForApexCharts(t, APEX_WIDGETS);
      await assertCommonCards(t, warnings, { failing: 'broken', halfCards: ['kpi', 'team'] });
      assert.equal((await card(t, 'orders_by_month').locator('.card-toolbar .badge').textContent()).trim(), 'Jan - Jun 2026');

      // A widget alone in its column has it all; the two half cards are lower than a full one.
      assert.match(await card(t, 'daily_sales').getAttribute('class'), /\bh-md-100\b/);
      const kpiBoxes = await Promise.all(['kpi', 'team'].map((id) => card(t, id).evaluate((el) => el.getBoundingClientRect().height)));
      const columnHeight = await card(t, 'orders_by_month').evaluate((el) => el.getBoundingClientRect().height);
      assert.ok(kpiBoxes[0] < columnHeight && kpiBoxes[1] < columnHeight, `half cards ${kpiBoxes}, full ${columnHeight}`);

      // Texts as the back end sent them, amounts in the application's locale.
      const topTitles = await card(t, 'top_products').locator('.symbol + div > span:first-child').allTextContents();
      assert.deepEqual(topTitles, ['Kopi Arabika 250 g', 'Teh Melati & Jahe', 'Gula <b>Aren</b>']);
      assert.match(await card(t, 'daily_sales').textContent(), /Rp\s*48\.251.*Another Rp11\.750 to Goal/);

      // The failing card's console warning names it and the answer.
      assert.ok(warnings.some((w) => w.startsWith('[dashboard] widget "broken" failed: HTTP 500 for ')), warnings.join('\n'));

      await assertClassesCovered(t.theme, await renderedMarkup(t.page, '#dashboard_widgets'), 'dashboard-runtime-cards');
      await t.page.waitForTimeout(1200); // chart animations
      await t.shot('dashboard-runtime');
    },
  },
  {
    name: 'chart labels with line breaks: hovering the charts and their legends raises no page error',
    needs: 'theme',
    async run(t) {
      t.allowConsoleError(/status of 500/);
      // A long category as a back end may send it, broken over two lines.
      const sales = structuredClone(DASHBOARD_SALES);
      sales.channel_share.items[2].channel = 'Partner\nnetwork';
      sales.orders_by_channel.items[2].channel = 'Partner\r\nnetwork';
      t.mock.override('/dash/sales', () => ({ body: { success: true, data: sales } }));
      await t.page.goto(`${t.theme}/dashboard.html?api=${encodeURIComponent(t.mock.baseUrl)}`);
      await t.page.waitForFunction(() => window.dashboardRendered === true);
      await waitForApexCharts(t, ['channel_share', 'orders_by_channel']);
      await t.page.waitForTimeout(1200); // chart animations

      const pie = '#channel_share_chart';
      for (const selector of [`${pie} .apexcharts-pie-area`, `${pie} .apexcharts-legend-series`, '#orders_by_channel_chart .apexcharts-bar-area']) {
        const parts = await t.page.locator(selector).all();
        assert.equal(parts.length, 3, selector);
        for (const part of parts) await part.hover({ force: true });
      }
      // The slice's tooltip and legend read the label as the page shows a line break.
      await t.page.locator(`${pie} .apexcharts-pie-area`).nth(2).hover({ force: true });
      assert.match((await t.page.locator(`${pie} .apexcharts-tooltip`).textContent()).trim(), /^Partner network/);
      assert.deepEqual(await t.page.locator(`${pie} .apexcharts-legend-text`).allTextContents(), ['Online', 'Store', 'Partner network']);
      // Give a hover's deferred work the time to fail.
      await t.page.waitForTimeout(300);
    },
  },
];
