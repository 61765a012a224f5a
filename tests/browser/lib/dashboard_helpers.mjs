// What the dashboard scenarios share: the same runtime draws the theme's hand-written page
// (fixture/theme/dashboard.js) and the generated one (fixture/dashboard.json) from the same
// mock data sources, so the cards they have in common must come out the same.

import assert from 'node:assert/strict';

// The card of widget `id`.
export function dashboardCard(t, id) {
  return t.page.locator(`#dashboard_widgets .card[data-widget-id="${id}"]`);
}

// The texts of the page's console warnings, collected from now on.
export function collectWarnings(t) {
  const warnings = [];
  t.page.on('console', (msg) => {
    if (msg.type() === 'warning') warnings.push(msg.text());
  });
  return warnings;
}

// Waits until every ApexCharts widget of `ids` has drawn its chart.
export async function waitForApexCharts(t, ids) {
  for (const id of ids) await t.page.locator(`#${id}_chart svg.apexcharts-svg`).waitFor();
}

// The cards both dashboards have: the enveloped reply unwrapped (six months of columns), the
// list's values in the application's locale (id-ID, no decimals) and its texts as the back end
// sent them, the two widgets `halfCards` sharing a column at half height each, the amCharts
// card (a stub in this theme) standing without a chart and saying why in the console, and
// the `failing` source's card saying so.
export async function assertCommonCards(t, warnings, { failing, halfCards }) {
  assert.equal(await t.page.locator('#orders_by_month_chart .apexcharts-bar-area').count(), 6);
  const topValues = await dashboardCard(t, 'top_products').locator('.fw-bold.fs-6.me-3').allTextContents();
  assert.deepEqual(topValues, ['1.520.001', '980.000', '410.000']);
  assert.match(await dashboardCard(t, 'team').textContent(), /O'Brien <i>.*\+42 more/);

  const [upper, lower] = halfCards;
  assert.match(await dashboardCard(t, upper).getAttribute('class'), /\bh-md-50 mb-5 mb-xl-10\b/);
  assert.match(await dashboardCard(t, lower).getAttribute('class'), /\bh-md-50$/);

  assert.equal(await dashboardCard(t, 'region_orders').locator('.card-label').textContent(), 'Orders by region');
  assert.equal(await t.page.locator('#region_orders_chart').evaluate((el) => el.childElementCount), 0);
  assert.ok(warnings.includes('[dashboard] amCharts 5 (xy module) not loaded for region_orders'), warnings.join('\n'));

  assert.equal((await dashboardCard(t, failing).locator('.card-body').textContent()).trim(), 'Data tidak tersedia');
}
