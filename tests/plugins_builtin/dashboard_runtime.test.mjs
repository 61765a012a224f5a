// The dashboard runtime scripts of vanilla-js-auth (assets/js/dashboard-*.js), run in a
// sandbox with a stubbed fetch, a stub container and a recording ApexCharts: the grid
// classes, the init contract, one request per fetch key, request bodies, envelopes, the
// layout and cards, escaping, and what each chart initialiser is given.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const JS_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../src/plugins/builtin/vanilla_js_auth/assets/js');
const GRID = fs.readFileSync(path.join(JS_DIR, 'dashboard-grid-runtime.js'), 'utf8');
const RUNTIME = fs.readFileSync(path.join(JS_DIR, 'dashboard-runtime.js'), 'utf8');

// replies: url -> { status, body } (or a function of the request giving one).
// Returns the sandbox, with the requests made, the console lines and the charts drawn.
function loadRuntime({ replies = {}, withGrid = true, container = true, extra = {} } = {}) {
  const requests = [];
  const logs = { warn: [], error: [] };
  const charts = [];
  const elements = new Map();
  const box = { innerHTML: '' };
  const sandbox = {
    console: {
      warn: (...args) => logs.warn.push(args.map(String).join(' ')),
      error: (...args) => logs.error.push(args.map(String).join(' ')),
      log: () => {},
    },
    document: {
      getElementById(id) {
        if (id === 'dashboard_widgets') return container ? box : null;
        // Chart elements exist once the layout holds them.
        if (box.innerHTML.includes(`id="${id}"`)) {
          if (!elements.has(id)) elements.set(id, { id });
          return elements.get(id);
        }
        return null;
      },
    },
    fetch(url, options = {}) {
      // Copied out of the sandbox's realm, so deepEqual compares plain objects.
      requests.push({ url, method: options.method, headers: options.headers && { ...options.headers }, body: options.body });
      let reply = replies[url];
      if (typeof reply === 'function') reply = reply(options);
      if (!reply) return Promise.reject(new TypeError('Failed to fetch'));
      return Promise.resolve({ status: reply.status ?? 200, json: () => Promise.resolve(structuredClone(reply.body)) });
    },
    ApexCharts: class {
      constructor(el, options) {
        this.el = el;
        this.options = options;
        charts.push(this);
      }
      render() {
        return Promise.resolve();
      }
    },
    NUMBER_DP_DEFAULT: 0,
    // The common script's formatter in the en-US locale.
    formatNumber(n, dp) {
      if (!n && n !== 0) return '';
      return Number(n).toLocaleString('en-US', { minimumFractionDigits: dp, maximumFractionDigits: dp });
    },
    ...extra,
  };
  vm.createContext(sandbox);
  if (withGrid) vm.runInContext(GRID, sandbox);
  vm.runInContext(RUNTIME, sandbox);
  return { sandbox, requests, logs, charts, box, Dashboard: sandbox.Dashboard };
}

// A config of one row holding, per column, the widgets given.
function config(columns, dataSources = {}) {
  return {
    pageId: 'dash',
    dataSources,
    rows: [{ columns: columns.map((widgets) => ({ colSpan: { base: 12, md: 6 }, widgets })) }],
  };
}

const MAIN = { main: { url: 'http://api/dash' } };

test('colSpanToClass: breakpoints in order, col-12 when none, a 0 still counts', () => {
  const { sandbox } = loadRuntime();
  const cases = [
    [{ base: 12, md: 6, xxl: 3 }, 'col-12 col-md-6 col-xxl-3'],
    [{ xxl: 3, sm: 6, base: 12 }, 'col-12 col-sm-6 col-xxl-3'],
    [{}, 'col-12'],
    [null, 'col-12'],
    [undefined, 'col-12'],
    ['6', 'col-12'],
    [{ md: 0 }, 'col-md-0'],
    [{ md: null, lg: 4 }, 'col-lg-4'],
  ];
  for (const [colSpan, expected] of cases) assert.equal(sandbox.DashboardGrid.colSpanToClass(colSpan), expected, JSON.stringify(colSpan));
});

test('init refuses anything but a config object with the exact message', () => {
  const { Dashboard } = loadRuntime();
  const message =
    'Dashboard.init() requires a config object. Example: Dashboard.init(DASHBOARD_CONFIG) where DASHBOARD_CONFIG is the inline constant rendered in js/<pageId>.js. String/URL arguments are no longer supported.';
  for (const arg of ['x', null, undefined, 42, ['rows']]) {
    assert.throws(() => Dashboard.init(arg), { message }, JSON.stringify(arg));
  }
});

test('no container: logged, nothing fetched; no widget: the warning alert', async () => {
  const missing = loadRuntime({ container: false });
  await missing.Dashboard.init(config([[{ widgetId: 'w1', widgetType: 'progress', dataSource: 'main' }]], MAIN));
  assert.deepEqual(missing.logs.warn, ['[dashboard] container #dashboard_widgets not found']);
  assert.equal(missing.requests.length, 0);

  const empty = loadRuntime();
  await empty.Dashboard.init({ rows: [{ columns: [{ widgets: [] }] }] });
  assert.equal(empty.box.innerHTML, '<div class="alert alert-warning">Tidak ada widget yang terdefinisi pada config.</div>');
  assert.equal(empty.requests.length, 0);
});

test('one request per fetch key: a named source once for all its widgets, an inline URL once whatever the method', async () => {
  const rt = loadRuntime({
    replies: {
      'http://api/dash': { body: { success: true, data: { a: { value: 1 }, b: { value: 2 }, c: { value: 3 } } } },
      'http://api/inline': { body: { value: 7 } },
    },
  });
  const widgets = ['a', 'b', 'c'].map((id) => ({ widgetId: id, widgetType: 'progress', title: id.toUpperCase(), dataSource: 'main' }));
  widgets.push({ widgetId: 'i1', widgetType: 'progress', dataSource: { url: 'http://api/inline', method: 'get' } });
  widgets.push({ widgetId: 'i2', widgetType: 'progress', dataSource: { url: 'http://api/inline', method: 'POST' } });
  await rt.Dashboard.init(config([widgets], MAIN));
  assert.deepEqual(
    rt.requests.map((r) => `${r.method} ${r.url}`),
    ['GET http://api/dash', 'GET http://api/inline'],
  );
  // Each widget shows its own member of the reply; an inline source's reply is the data.
  const values = [...rt.box.innerHTML.matchAll(/fs-2hx fw-bold text-gray-900 lh-1">([^<]*)</g)].map((m) => m[1]);
  assert.deepEqual(values, ['1', '2', '3', '7', '7']);
  assert.deepEqual(rt.logs.warn, []);
});

test('request shape: GET bare; POST with JSON content type and its body object, else "{}"', async () => {
  const ok = () => ({ body: { w: { value: 1 } } });
  const rt = loadRuntime({ replies: { 'http://api/get': ok, 'http://api/post': ok, 'http://api/post-text': ok, 'http://api/inline-post': ok } });
  const sources = {
    g: { url: 'http://api/get', method: 'GET', body: { ignored: true } },
    p: { url: 'http://api/post', method: 'post', body: { period: '2026-03', region: ['north'] } },
    t: { url: 'http://api/post-text', method: 'POST', body: 'not an object' },
  };
  const widgets = ['g', 'p', 't'].map((ref) => ({ widgetId: 'w', widgetType: 'progress', dataSource: ref }));
  widgets.push({ widgetId: 'x', widgetType: 'progress', dataSource: { url: 'http://api/inline-post', method: 'POST', body: { top: 5 } } });
  await rt.Dashboard.init(config([widgets], sources));
  const byUrl = Object.fromEntries(rt.requests.map((r) => [r.url, r]));
  assert.deepEqual(byUrl['http://api/get'], { url: 'http://api/get', method: 'GET', headers: undefined, body: undefined });
  assert.deepEqual(byUrl['http://api/post'].headers, { 'Content-Type': 'application/json' });
  assert.deepEqual(JSON.parse(byUrl['http://api/post'].body), { period: '2026-03', region: ['north'] });
  assert.equal(byUrl['http://api/post-text'].body, '{}');
  assert.deepEqual(JSON.parse(byUrl['http://api/inline-post'].body), { top: 5 });
});

test('replies: the envelope is unwrapped only for success true with an object data; failures stay in their widgets', async () => {
  const rt = loadRuntime({
    replies: {
      'http://api/env': { body: { success: true, data: { w1: { value: 11 } } } },
      'http://api/not-env': { body: { success: false, data: { w2: { value: 99 } }, w2: { value: 22 } } },
      'http://api/array-data': { body: { success: true, data: [1], w3: { value: 33 } } },
      'http://api/500': { status: 500, body: { message: 'boom' } },
      'http://api/missing': { body: {} },
    },
  });
  const sources = {
    env: { url: 'http://api/env' },
    notEnv: { url: 'http://api/not-env' },
    arrayData: { url: 'http://api/array-data' },
    broken: { url: 'http://api/500' },
    missing: { url: 'http://api/missing' },
    down: { url: 'http://api/unreachable' },
    noUrl: { method: 'GET' },
  };
  const w = (id, ds, title = id) => ({ widgetId: id, widgetType: 'progress', title, dataSource: ds });
  await rt.Dashboard.init(
    config([
      [w('w1', 'env'), w('w2', 'notEnv'), w('w3', 'arrayData')],
      [w('w4', 'broken', 'Broken'), w('w5', 'missing'), w('w6', 'down'), w('w7', 'noUrl'), w('w8', 'nowhere'), w('w9', 42)],
    ], sources),
  );
  const html = rt.box.innerHTML;
  const values = [...html.matchAll(/fs-2hx fw-bold text-gray-900 lh-1">([^<]*)</g)].map((m) => m[1]);
  assert.deepEqual(values, ['11', '22', '33']);
  assert.equal(html.match(/Data tidak tersedia/g).length, 6);
  assert.match(html, /data-widget-id="w4"><div class="card-header pt-5"><h3 class="card-title"><span class="card-label fw-bold text-gray-900">Broken</);
  assert.deepEqual(rt.logs.warn, [
    '[dashboard] widget "w4" failed: HTTP 500 for http://api/500',
    '[dashboard] widget "w5" failed: No data for widgetId "w5" in dataSource',
    '[dashboard] widget "w6" failed: Failed to fetch',
    '[dashboard] widget "w7" failed: Unknown dataSource reference: "noUrl"',
    '[dashboard] widget "w8" failed: Unknown dataSource reference: "nowhere"',
    '[dashboard] widget "w9" failed: No dataSource defined',
  ]);
  assert.deepEqual(rt.logs.error, [], 'contained failures are warnings only');
});

test('layout: row gap, column classes, half-height cards in a shared column, unknown types', async () => {
  const rt = loadRuntime({ replies: { 'http://api/dash': { body: { a: { value: 1 }, b: { value: 2 }, c: { value: 3 }, d: { value: 4 } } } } });
  const w = (id, type = 'progress') => ({ widgetId: id, widgetType: type, dataSource: 'main' });
  await rt.Dashboard.init({
    dataSources: MAIN,
    rows: [
      { gap: 'g-3', columns: [{ colSpan: { base: 12, xl: 4 }, widgets: [w('a'), w('b'), w('c')] }] },
      { columns: [{ widgets: [w('d', 'gauge')] }] },
    ],
  });
  const html = rt.box.innerHTML;
  assert.match(html, /^<div class="row g-3 mb-5 mb-xl-10"><div class="col-12 col-xl-4 d-flex flex-column">/);
  const cards = [...html.matchAll(/<div class="card card-flush ([^"]*)" data-widget-id="(\w)"/g)].map((m) => `${m[2]}: ${m[1]}`);
  assert.deepEqual(cards, ['a: h-md-50 mb-5 mb-xl-10', 'b: h-md-50 mb-5 mb-xl-10', 'c: h-md-50', 'd: h-md-100']);
  assert.match(html, /<div class="row g-5 g-xl-8 mb-5 mb-xl-10"><div class="col-12"><div class="card/);
  assert.match(html, /<div class="alert alert-danger mb-0">Unknown widget type: gauge<\/div>/);
});

test('cards: payload texts and back-end values are escaped, numbers in the application format', async () => {
  const evil = `<img src=x onerror="alert(1)">`;
  const rt = loadRuntime({
    replies: {
      'http://api/dash': {
        body: {
          p: { value: 1234567, trend: { pct: evil }, goal: { remaining: 1500, percentage: `62" onmouseover="x` } },
          l: { displayValue: evil, items: [{ name: evil }, { name: 'Plain' }], moreCount: 3 },
          d: { items: [{ icon: `x" onclick="y`, title: evil, description: 'Desc', value: 2500.5, trend: { direction: 'down', pct: 4 } }] },
          a: { value: 700, points: [] },
        },
      },
    },
  });
  await rt.Dashboard.init(
    config(
      [
        [{ widgetId: 'p', widgetType: 'progress', title: evil, dataSource: 'main', display: { valuePrefix: '<b>Rp</b>', goalLabel: 'left' } }],
        [{ widgetId: 'l', widgetType: 'list', title: 'List', dataSource: 'main', display: { listTitle: evil } }],
        [
          {
            widgetId: 'd',
            widgetType: 'list',
            title: 'Detail',
            dataSource: 'main',
            display: { layout: 'detail', footerLink: { label: 'All', href: 'javascript:alert(1)', icon: 'arrow-right' } },
          },
        ],
        [{ widgetId: 'a', widgetType: 'area', title: 'Area', dataSource: 'main', display: { valuePrefix: '$', goalAmount: 1000 } }],
      ],
      MAIN,
    ),
  );
  const html = rt.box.innerHTML;
  assert.ok(!html.includes('<img'), 'no markup from texts');
  assert.ok(!html.includes('" onmouseover') && !html.includes('" onclick'), 'no attribute breaks out');
  assert.ok(!html.includes('javascript:'), 'script links are dropped');
  assert.match(html, /&lt;b&gt;Rp&lt;\/b&gt;<\/span><span class="fs-2hx fw-bold text-gray-900 lh-1">1,234,567</);
  assert.match(html, /<span>1,500 left<\/span><span>62&quot; onmouseover=&quot;x%<\/span>/);
  assert.match(html, /role="progressbar" style="width: 0%;"/, 'a percentage that is no number draws an empty bar');
  assert.match(html, /\+3 more/);
  assert.match(html, /<span class="text-gray-800 fw-bold fs-6 me-3">2,501<\/span><span class="badge badge-light-danger fs-base"><i class="ki-outline ki-arrow-down/);
  assert.match(html, /Another \$300 to Goal/);
});

test('charts: items become series for ApexCharts columns; formats, defaults and per-widget failures', async () => {
  const rt = loadRuntime({
    replies: {
      'http://api/dash': {
        body: {
          col: { items: [{ month: 'Jan', total: '10' }, { month: 'Feb', total: 20.5 }] },
          pie: { items: [{ k: 'A', v: 1, color: '#111111' }, { k: 'B', v: 3 }] },
          noField: { items: [{ month: 'Jan', total: 1 }] },
          badItem: { points: [{ day: '2026-03-01', amount: 1 }, { day: '2026-03-02' }] },
          prog: { value: 1 },
          am: { items: [] },
        },
      },
    },
  });
  const money = { tooltip: { decimalPlaces: 2, prefix: 'Rp ' }, yAxis: { suffix: ' k' } };
  await rt.Dashboard.init(
    config(
      [
        [{ widgetId: 'col', widgetType: 'column', chartEngine: 'apexcharts', title: 'Sales', dataSource: 'main', chart: { xField: 'month', yField: 'total', format: money } }],
        [{ widgetId: 'pie', widgetType: 'pie', chartEngine: 'apexcharts', dataSource: 'main', chart: { xField: 'k', yField: 'v', shape: 'semi-donut', showLegend: false } }],
        [{ widgetId: 'noField', widgetType: 'column', chartEngine: 'apexcharts', dataSource: 'main', chart: { yField: 'total' } }],
        [{ widgetId: 'badItem', widgetType: 'area', chartEngine: 'apexcharts', dataSource: 'main', chart: { xField: 'day', yField: 'amount' } }],
        [{ widgetId: 'prog', widgetType: 'progress', chartEngine: 'apexcharts', dataSource: 'main' }],
        [{ widgetId: 'am', widgetType: 'pie', chartEngine: 'amcharts', dataSource: 'main', chart: { xField: 'k', yField: 'v' } }],
      ],
      MAIN,
    ),
  );
  const [col, pie] = rt.charts;
  assert.equal(rt.charts.length, 2, 'only the two drawable ApexCharts widgets got a chart');
  assert.equal(col.el.id, 'col_chart');
  assert.deepEqual(JSON.parse(JSON.stringify(col.options.series)), [{ name: 'Sales', data: [10, 20.5] }]);
  assert.deepEqual(JSON.parse(JSON.stringify(col.options.xaxis.categories)), ['Jan', 'Feb']);
  assert.equal(col.options.plotOptions.bar.columnWidth, '28%');
  assert.equal(col.options.colors[0], '#3E97FF');
  assert.equal(col.options.tooltip.y.formatter(1234.5), 'Rp 1,234.50');
  assert.equal(col.options.yaxis.labels.formatter(1500), '1,500 k');
  assert.equal(col.options.chart.height, 325);

  assert.equal(pie.options.chart.type, 'donut');
  assert.deepEqual(JSON.parse(JSON.stringify(pie.options.labels)), ['A', 'B']);
  assert.deepEqual(JSON.parse(JSON.stringify(pie.options.series)), [1, 3]);
  assert.deepEqual(JSON.parse(JSON.stringify(pie.options.colors)), ['#111111', '#50CD89']);
  assert.equal(pie.options.legend.show, false);
  assert.equal(pie.options.dataLabels.formatter(25), '25%');

  assert.deepEqual(rt.logs.warn, [
    '[dashboard] Pie widget "pie": shape "semi-donut" is drawn as a full donut on ApexCharts',
    '[dashboard] normalizeChartData: chart.xField and chart.yField required for column widget "noField"',
    '[dashboard] chart init failed for noField Column widget "noField": chart.xField is required in payload',
    '[dashboard] chart init failed for badItem Area widget "badItem": point[1] missing yField "amount"',
    '[dashboard] No initializer for progress_apexcharts',
    '[dashboard] amCharts 5 percent module not loaded for am',
  ]);
  assert.deepEqual(rt.logs.error, []);
});

test('chart texts that ApexCharts puts into markup (tooltips, legend) are escaped', async () => {
  const hostile = '<img src=x onerror=alert(1)>';
  const rt = loadRuntime({
    replies: {
      'http://api/dash': {
        body: {
          col: { items: [{ month: hostile, total: 1 }] },
          pie: { items: [{ k: hostile, v: 1 }] },
          area: { points: [{ day: '2026-03-01', amount: 1 }] },
        },
      },
    },
  });
  const tip = { tooltip: { prefix: '<b>' } };
  await rt.Dashboard.init(
    config(
      [
        [{ widgetId: 'col', widgetType: 'column', chartEngine: 'apexcharts', title: hostile, dataSource: 'main', chart: { xField: 'month', yField: 'total', format: tip } }],
        [{ widgetId: 'pie', widgetType: 'pie', chartEngine: 'apexcharts', dataSource: 'main', chart: { xField: 'k', yField: 'v' } }],
        [{ widgetId: 'area', widgetType: 'area', chartEngine: 'apexcharts', dataSource: 'main', chart: { xField: 'day', yField: 'amount' } }],
      ],
      MAIN,
    ),
  );
  const [col, pie, area] = rt.charts;
  const safe = '&lt;img src=x onerror=alert(1)&gt;';
  assert.equal(col.options.tooltip.x.formatter(hostile), safe);
  assert.equal(col.options.tooltip.y.title.formatter(hostile), safe + ': ');
  assert.equal(col.options.tooltip.y.formatter(1), '&lt;b&gt;1');
  assert.equal(pie.options.legend.formatter(hostile), safe);
  // An area chart's tooltip names the point's day, not its position.
  assert.equal(area.options.tooltip.x.formatter(1772323200000, { dataPointIndex: 0 }), 'Mar 01');
});

test('an unexpected failure of the whole chain shows the danger alert and is the one console error', async () => {
  const rt = loadRuntime({ withGrid: false, replies: { 'http://api/dash': { body: { w: { value: 1 } } } } });
  await rt.Dashboard.init(config([[{ widgetId: 'w', widgetType: 'progress', dataSource: 'main' }]], MAIN));
  assert.match(rt.box.innerHTML, /^<div class="alert alert-danger">Gagal memuat dashboard: DashboardGrid is not defined<\/div>$/);
  assert.equal(rt.logs.error.length, 1);
  assert.match(rt.logs.error[0], /^\[dashboard\] init failed/);
});

test('a config wrapped under "page" is read the same way', async () => {
  const rt = loadRuntime({ replies: { 'http://api/dash': { body: { w: { value: 5 } } } } });
  await rt.Dashboard.init({ page: config([[{ widgetId: 'w', widgetType: 'progress', dataSource: 'main' }]], MAIN) });
  assert.equal(rt.requests.length, 1);
  assert.match(rt.box.innerHTML, /lh-1">5</);
});
