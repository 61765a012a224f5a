/*
 * dashboard-runtime.js: managed by the vanilla-js-auth plugin of Mivora Dedadiza.
 * Source: the plugin's assets (plugins/vanilla-js-auth/assets/js/).
 * Jangan mengubah berkas ini di folder output: ubah di aset plugin, lalu jalankan generate lagi.
 *
 * Dashboard.init(DASHBOARD_CONFIG) turns the dashboard config that a dashboard page's script
 * holds (rows of columns of widgets, and named data sources) into cards and charts inside
 * #dashboard_widgets: it requests every data source once, hands each widget its part of the
 * reply, lays the cards out, then starts the charts (ApexCharts from the theme's global
 * bundle, or amCharts 5 when its files are present). A failing source, missing data or a
 * chart library that is absent stays inside the widget concerned and is logged as a warning.
 *
 * Needs DashboardGrid (dashboard-grid-runtime.js) and, from js/common.js, formatNumber and
 * NUMBER_DP_DEFAULT (the application's number locale and decimal places).
 */
(function (global) {
  'use strict';

  var CONTAINER_ID = 'dashboard_widgets';
  var INIT_ERROR =
    'Dashboard.init() requires a config object. ' +
    'Example: Dashboard.init(DASHBOARD_CONFIG) where DASHBOARD_CONFIG ' +
    'is the inline constant rendered in js/<pageId>.js. ' +
    'String/URL arguments are no longer supported.';

  var LABEL_COLOR = '#A1A5B7';
  var GRID_COLOR = '#E4E6EF';
  var DATA_LABEL_COLOR = '#181C32';

  // ---------------------------------------------------------------- small helpers

  function isObject(value) {
    return value !== null && typeof value === 'object' && !Array.isArray(value);
  }

  function own(obj, key) {
    return isObject(obj) && Object.prototype.hasOwnProperty.call(obj, key) ? obj[key] : undefined;
  }

  // Back-end values and payload texts reach the markup only through this: it is safe in
  // element text and in quoted attribute values alike.
  function esc(value) {
    if (value === null || value === undefined) return '';
    return String(value)
      .replace(/&/g, '&amp;')
      .replace(/</g, '&lt;')
      .replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;')
      .replace(/'/g, '&#39;');
  }

  // A link target from the config: script and data addresses never become a link.
  function safeHref(href) {
    if (typeof href !== 'string' || href === '') return '#';
    var scheme = /^\s*([a-zA-Z][a-zA-Z0-9+.-]*):/.exec(href.replace(/[\u0000-\u001F]/g, ''));
    if (scheme && !/^(https?|mailto|tel)$/i.test(scheme[1])) return '#';
    return href;
  }

  function warn() {
    if (global.console && console.warn) console.warn.apply(console, arguments);
  }

  function error() {
    if (global.console && console.error) console.error.apply(console, arguments);
  }

  function quoted(text) {
    return '"' + text + '"';
  }

  // Decimal places as Intl accepts them: a whole number from 0 to 20.
  function clampDecimals(dp) {
    var n = Math.floor(Number(dp));
    if (!isFinite(n) || n < 0) return 0;
    return n > 20 ? 20 : n;
  }

  function defaultDecimals() {
    return typeof NUMBER_DP_DEFAULT === 'number' ? NUMBER_DP_DEFAULT : 0;
  }

  // formatNumber of the common script (the application's locale); a plain fallback keeps
  // the dashboard readable on a page without it.
  function formatNum(value, dp) {
    var places = clampDecimals(dp);
    if (typeof formatNumber === 'function') return formatNumber(value, places);
    if (!value && value !== 0) return '';
    var n = Number(value);
    if (isNaN(n)) return '';
    return n.toLocaleString(undefined, { minimumFractionDigits: places, maximumFractionDigits: places });
  }

  // The number format of one place of a chart ("yAxis", "xAxis", "tooltip", "dataLabel").
  function numberFormat(chart, location) {
    var spec = own(own(chart, 'format'), location);
    var dp = typeof own(spec, 'decimalPlaces') === 'number' ? spec.decimalPlaces : defaultDecimals();
    var prefix = typeof own(spec, 'prefix') === 'string' ? spec.prefix : '';
    var suffix = typeof own(spec, 'suffix') === 'string' ? spec.suffix : '';
    return {
      decimals: clampDecimals(dp),
      prefix: prefix,
      suffix: suffix,
      format: function (value) {
        return prefix + formatNum(value, dp) + suffix;
      },
    };
  }

  // A header's value: displayValue as it is, else value in the application's number format.
  function displayValue(data) {
    var shown = own(data, 'displayValue');
    if (shown !== null && shown !== undefined) return String(shown);
    return formatNum(own(data, 'value'), defaultDecimals());
  }

  function chartOptions(widget) {
    return isObject(widget.chart) ? widget.chart : {};
  }

  function displayOptions(widget) {
    return isObject(widget.display) ? widget.display : {};
  }

  function textOr(value, fallback) {
    return typeof value === 'string' && value !== '' ? value : fallback;
  }

  function chartHeight(widget, fallback) {
    var h = Number(chartOptions(widget).height);
    return isFinite(h) && h > 0 ? h : fallback;
  }

  // ---------------------------------------------------------------- the config's layout

  // Rows of columns of widgets, with non-objects left out, and the widgets in page order.
  function layoutModel(page) {
    var rows = [];
    var widgets = [];
    var pageRows = Array.isArray(page.rows) ? page.rows : [];
    pageRows.forEach(function (row) {
      if (!isObject(row)) return;
      var columns = [];
      (Array.isArray(row.columns) ? row.columns : []).forEach(function (column) {
        if (!isObject(column)) return;
        var entries = [];
        (Array.isArray(column.widgets) ? column.widgets : []).forEach(function (widget) {
          if (!isObject(widget)) return;
          var entry = { widget: widget, result: null };
          entries.push(entry);
          widgets.push(entry);
        });
        columns.push({ colSpan: column.colSpan, entries: entries });
      });
      rows.push({ gap: textOr(row.gap, 'g-5 g-xl-8'), columns: columns });
    });
    return { rows: rows, widgets: widgets };
  }

  // ---------------------------------------------------------------- data fetching

  // One request for a data source; settles with {data} or {error}, never rejects.
  function fetchSource(source) {
    var method = textOr(source.method, 'GET').toUpperCase();
    var options = { method: method };
    if (method === 'POST') {
      options.headers = { 'Content-Type': 'application/json' };
      options.body = JSON.stringify(isObject(source.body) ? source.body : {});
    }
    var url = String(source.url);
    return Promise.resolve()
      .then(function () {
        return fetch(url, options);
      })
      .then(function (response) {
        if (response.status < 200 || response.status > 299) {
          throw new Error('HTTP ' + response.status + ' for ' + url);
        }
        return response.json();
      })
      .then(
        function (reply) {
          var unwrapped = isObject(reply) && reply.success === true && isObject(reply.data);
          return { data: unwrapped ? reply.data : reply };
        },
        function (err) {
          return { error: (err && err.message) || 'DataSource fetch failed' };
        },
      );
  }

  // Gives every widget entry its `result`: {data} or {error}. A data source is requested once
  // however many widgets read it; all requests run side by side.
  function resolveAndFetchAll(page, entries) {
    var sources = isObject(page.dataSources) ? page.dataSources : {};
    var requests = {};
    var keys = [];
    function request(key, source) {
      if (!Object.prototype.hasOwnProperty.call(requests, key)) {
        requests[key] = fetchSource(source);
        keys.push(key);
      }
    }
    var plans = entries.map(function (entry) {
      var ref = entry.widget.dataSource;
      if (typeof ref === 'string') {
        var source = own(sources, ref);
        if (!isObject(source) || !source.url) return { error: 'Unknown dataSource reference: ' + quoted(ref) };
        request('ref:' + ref, source);
        return { key: 'ref:' + ref, pick: true };
      }
      if (isObject(ref) && ref.url) {
        request('inline:' + ref.url, ref);
        return { key: 'inline:' + ref.url, pick: false };
      }
      return { error: 'No dataSource defined' };
    });
    return Promise.all(
      keys.map(function (key) {
        return requests[key];
      }),
    ).then(function (replies) {
      var byKey = {};
      keys.forEach(function (key, i) {
        byKey[key] = replies[i];
      });
      entries.forEach(function (entry, i) {
        var plan = plans[i];
        if (plan.error) {
          entry.result = { error: plan.error };
          return;
        }
        var reply = byKey[plan.key];
        if (reply.error) {
          entry.result = { error: reply.error };
          return;
        }
        var data = plan.pick ? own(reply.data, entry.widget.widgetId) : reply.data;
        entry.result =
          data === null || data === undefined
            ? { error: 'No data for widgetId ' + quoted(entry.widget.widgetId) + ' in dataSource' }
            : { data: data };
      });
    });
  }

  // ---------------------------------------------------------------- cards

  function trendBadge(trend, color, icon) {
    if (!isObject(trend)) return '';
    return (
      '<span class="badge badge-light-' + esc(color) + ' fs-base">' +
      '<i class="ki-outline ki-' + esc(icon) + ' fs-5 text-' + esc(color) + ' me-1"></i>' +
      esc(trend.pct) + '%</span>'
    );
  }

  // Prefix, value in large type, optional trend badge, and the title as the label.
  function valueHeader(widget, data, withTrend) {
    var display = displayOptions(widget);
    var prefix = textOr(display.valuePrefix, '');
    var badge = withTrend
      ? trendBadge(own(data, 'trend'), textOr(display.badgeColor, 'success'), textOr(display.trendIcon, 'arrow-up'))
      : '';
    // The badge goes below a value too wide to leave it room; prefix and value stay together.
    return (
      '<div class="card-header pt-5"><div class="card-title d-flex flex-column align-items-start">' +
      '<div class="d-flex align-items-center flex-wrap gap-2"><span class="d-flex">' +
      (prefix ? '<span class="fs-4 fw-semibold text-gray-500 me-1 align-self-start">' + esc(prefix) + '</span>' : '') +
      '<span class="fs-2hx fw-bold text-gray-900 lh-1">' + esc(displayValue(data)) + '</span></span>' +
      badge +
      '</div>' +
      '<span class="text-gray-500 pt-1 fw-semibold fs-6">' + esc(widget.title) + '</span>' +
      '</div></div>'
    );
  }

  function menuButton(widget) {
    if (!displayOptions(widget).showKebab) return '';
    return (
      '<div class="card-toolbar"><button type="button" class="btn btn-sm btn-icon btn-light btn-active-color-primary" aria-label="Menu">' +
      '<i class="ki-outline ki-dots-vertical fs-2"></i></button></div>'
    );
  }

  function titleBlock(widget) {
    return (
      '<h3 class="card-title align-items-start flex-column">' +
      '<span class="card-label fw-bold text-gray-900">' + esc(widget.title) + '</span>' +
      (widget.subtitle ? '<span class="text-gray-500 mt-1 fw-semibold fs-6">' + esc(widget.subtitle) + '</span>' : '') +
      '</h3>'
    );
  }

  function titleHeader(widget, toolbar) {
    return '<div class="card-header pt-5">' + titleBlock(widget) + (toolbar || '') + '</div>';
  }

  function chartElement(widget, height, classes) {
    return (
      '<div id="' + esc(widget.widgetId) + '_chart" class="w-100' + (classes ? ' ' + classes : '') +
      '" style="height: ' + height + 'px;"></div>'
    );
  }

  function columnCard(widget, data) {
    var display = displayOptions(widget);
    var parts = [];
    if (display.showDateRange && own(data, 'dateRange')) {
      parts.push('<span class="badge badge-light fs-7 me-3">' + esc(data.dateRange) + '</span>');
    }
    var action = display.actionButton;
    if (isObject(action) && action.label) {
      parts.push('<a href="' + esc(safeHref(action.href)) + '" class="btn btn-sm btn-light">' + esc(action.label) + '</a>');
    }
    var toolbar = parts.length ? '<div class="card-toolbar">' + parts.join('') + '</div>' : '';
    return (
      titleHeader(widget, toolbar) +
      '<div class="card-body d-flex align-items-end px-0 pt-3 pb-5">' +
      chartElement(widget, chartHeight(widget, 325), 'px-5') +
      '</div>'
    );
  }

  function miniBarCard(widget, data) {
    return (
      valueHeader(widget, data, true) +
      '<div class="card-body d-flex align-items-end pt-0">' + chartElement(widget, chartHeight(widget, 80)) + '</div>'
    );
  }

  function progressCard(widget, data) {
    var display = displayOptions(widget);
    var goal = own(data, 'goal');
    var body = '';
    if (isObject(goal)) {
      var color = textOr(display.progressColor, 'success');
      var pct = Number(goal.percentage);
      var width = isFinite(pct) ? Math.max(0, Math.min(100, pct)) : 0;
      var remaining = typeof goal.remaining === 'number' ? formatNum(goal.remaining, defaultDecimals()) : goal.remaining;
      body =
        '<div class="card-body pt-2 pb-4 d-flex align-items-end"><div class="d-flex flex-column w-100">' +
        '<div class="d-flex justify-content-between fw-bold fs-6 text-gray-500 w-100 mb-2">' +
        '<span>' + esc(remaining) + ' ' + esc(textOr(display.goalLabel, 'to Goal')) + '</span>' +
        '<span>' + esc(goal.percentage) + '%</span></div>' +
        '<div class="h-10px w-100 bg-light-' + esc(color) + ' rounded">' +
        '<div class="bg-' + esc(color) + ' rounded h-10px" role="progressbar" style="width: ' + width + '%;" aria-valuenow="' +
        width + '" aria-valuemin="0" aria-valuemax="100"></div></div>' +
        '</div></div>';
    }
    return valueHeader(widget, data, true) + body;
  }

  function areaCard(widget, data) {
    var display = displayOptions(widget);
    var prefix = textOr(display.valuePrefix, '');
    var goalLine = '';
    if (display.goalAmount !== undefined && display.goalAmount !== null && display.goalAmount !== '') {
      var diff = Number(display.goalAmount) - Number(own(data, 'value'));
      goalLine =
        '<span class="fs-6 fw-semibold text-gray-500">Another ' + esc(prefix) +
        esc(formatNum(isFinite(diff) ? diff : 0, defaultDecimals())) + ' to Goal</span>';
    }
    return (
      titleHeader(widget, menuButton(widget)) +
      '<div class="card-body d-flex flex-column justify-content-between pb-1 px-0">' +
      '<div class="px-7 mb-5"><div class="d-flex align-items-center mb-2">' +
      (prefix ? '<span class="fs-4 fw-semibold text-gray-500 align-self-start me-1">' + esc(prefix) + '</span>' : '') +
      '<span class="fs-2hx fw-bold text-gray-900 me-2 lh-1">' + esc(displayValue(data)) + '</span>' +
      '</div>' + goalLine + '</div>' +
      chartElement(widget, chartHeight(widget, 300), 'ps-4 pe-6') +
      '</div>'
    );
  }

  function simpleListCard(widget, data) {
    var display = displayOptions(widget);
    var bullet = textOr(display.bulletColor, 'primary');
    var items = Array.isArray(own(data, 'items')) ? data.items : [];
    var lines = items
      .map(function (item) {
        return (
          '<div class="d-flex align-items-center mb-2"><span class="bullet bullet-dot bg-' + esc(bullet) + ' me-3"></span>' +
          '<span class="fw-semibold text-gray-700 fs-6">' + esc(own(item, 'name')) + '</span></div>'
        );
      })
      .join('');
    var more = own(data, 'moreCount');
    return (
      valueHeader(widget, data, false) +
      '<div class="card-body pt-5 pb-4 d-flex flex-column">' +
      (display.listTitle ? '<span class="fs-6 fw-bold text-gray-800 d-block mb-2">' + esc(display.listTitle) + '</span>' : '') +
      lines +
      (more ? '<span class="text-gray-500 fw-semibold fs-7">+' + esc(more) + ' more</span>' : '') +
      '</div>'
    );
  }

  function detailListCard(widget, data) {
    var display = displayOptions(widget);
    var items = Array.isArray(own(data, 'items')) ? data.items : [];
    var rows = items
      .map(function (item) {
        var value = own(item, 'value');
        var shown = typeof value === 'number' ? formatNum(value, defaultDecimals()) : value;
        var trend = own(item, 'trend');
        var down = isObject(trend) && trend.direction === 'down';
        var badge = trendBadge(trend, down ? 'danger' : 'success', down ? 'arrow-down' : 'arrow-up');
        var description = own(item, 'description');
        return (
          '<div class="d-flex flex-stack">' +
          '<div class="d-flex align-items-center me-3">' +
          '<div class="symbol symbol-40px me-4"><span class="symbol-label bg-light">' +
          '<i class="ki-outline ki-' + esc(textOr(own(item, 'icon'), 'questionnaire-tablet')) + ' fs-2 text-gray-700"></i></span></div>' +
          '<div class="flex-grow-1"><span class="text-gray-800 fw-bold fs-6 d-block">' + esc(own(item, 'title')) + '</span>' +
          (description ? '<span class="text-gray-500 fw-semibold d-block fs-7">' + esc(description) + '</span>' : '') +
          '</div></div>' +
          '<div class="d-flex align-items-center"><span class="text-gray-800 fw-bold fs-6 me-3">' + esc(shown) + '</span>' +
          badge + '</div></div>'
        );
      })
      .join('<div class="separator separator-dashed my-3"></div>');
    var link = display.footerLink;
    var footer = '';
    if (isObject(link) && link.label) {
      footer =
        '<div class="card-footer text-end py-4"><a href="' + esc(safeHref(link.href)) + '" class="btn btn-sm btn-light-primary">' +
        (link.icon ? '<i class="ki-outline ki-' + esc(link.icon) + ' fs-5 me-1"></i>' : '') +
        esc(link.label) + '</a></div>';
    }
    return titleHeader(widget, menuButton(widget)) + '<div class="card-body pt-5">' + rows + '</div>' + footer;
  }

  function listCard(widget, data) {
    return displayOptions(widget).layout === 'detail' ? detailListCard(widget, data) : simpleListCard(widget, data);
  }

  function pieCard(widget) {
    return (
      titleHeader(widget, menuButton(widget)) +
      '<div class="card-body d-flex align-items-center pt-2">' + chartElement(widget, chartHeight(widget, 400)) + '</div>'
    );
  }

  var CARD_RENDERERS = {
    column: columnCard,
    bar: columnCard,
    'mini-bar': miniBarCard,
    progress: progressCard,
    area: areaCard,
    list: listCard,
    pie: pieCard,
  };

  function errorCardBody(widget) {
    return (
      '<div class="card-header pt-5"><h3 class="card-title"><span class="card-label fw-bold text-gray-900">' +
      esc(widget.title) + '</span></h3></div>' +
      '<div class="card-body d-flex align-items-center justify-content-center py-10">' +
      '<span class="text-gray-500 fw-semibold fs-6">Data tidak tersedia</span></div>'
    );
  }

  function cardHtml(entry, sizeClasses) {
    var widget = entry.widget;
    var body;
    if (entry.result.error) {
      warn('[dashboard] widget ' + quoted(widget.widgetId) + ' failed:', entry.result.error);
      body = errorCardBody(widget);
    } else {
      var render = Object.prototype.hasOwnProperty.call(CARD_RENDERERS, widget.widgetType) ? CARD_RENDERERS[widget.widgetType] : null;
      body = render
        ? render(widget, entry.result.data)
        : '<div class="card-body"><div class="alert alert-danger mb-0">Unknown widget type: ' + esc(widget.widgetType) + '</div></div>';
    }
    return '<div class="card card-flush ' + sizeClasses + '" data-widget-id="' + esc(widget.widgetId) + '">' + body + '</div>';
  }

  function buildLayoutHtml(model) {
    return model.rows
      .map(function (row) {
        var columns = row.columns
          .map(function (column) {
            var count = column.entries.length;
            var cards = column.entries
              .map(function (entry, i) {
                var size = count === 1 ? 'h-md-100' : 'h-md-50' + (i < count - 1 ? ' mb-5 mb-xl-10' : '');
                return cardHtml(entry, size);
              })
              .join('');
            var classes = DashboardGrid.colSpanToClass(column.colSpan) + (count > 1 ? ' d-flex flex-column' : '');
            return '<div class="' + esc(classes) + '">' + cards + '</div>';
          })
          .join('');
        return '<div class="row ' + esc(row.gap) + ' mb-5 mb-xl-10">' + columns + '</div>';
      })
      .join('');
  }

  // ---------------------------------------------------------------- chart data

  function fieldError(kind, widget, text) {
    return new Error(kind + ' widget ' + quoted(widget.widgetId) + ': ' + text);
  }

  // The chart's xField and yField, or an error naming the first that is missing.
  function requireFields(kind, widget) {
    var chart = chartOptions(widget);
    if (!chart.xField) throw fieldError(kind, widget, 'chart.xField is required in payload');
    if (!chart.yField) throw fieldError(kind, widget, 'chart.yField is required in payload');
    return { x: chart.xField, y: chart.yField };
  }

  // Each row's x and y values; a row without one of them fails the chart.
  function readPoints(kind, widget, rows, word) {
    var fields = requireFields(kind, widget);
    return rows.map(function (row, i) {
      var x = own(row, fields.x);
      var y = own(row, fields.y);
      if (x === undefined) throw fieldError(kind, widget, word + '[' + i + '] missing xField ' + quoted(fields.x));
      if (y === undefined) throw fieldError(kind, widget, word + '[' + i + '] missing yField ' + quoted(fields.y));
      return { x: x, y: Number(y), row: row };
    });
  }

  var KIND_WORDS = { column: 'Column', bar: 'Bar', 'mini-bar': 'Mini-bar' };

  // Column and bar on ApexCharts, and mini-bar on either engine, draw {series, categories}:
  // a reply that holds items is turned into that shape.
  function normalizeChartData(widget, data) {
    var type = widget.widgetType;
    var engine = widget.chartEngine;
    var needed = type === 'mini-bar' || ((type === 'column' || type === 'bar') && engine === 'apexcharts');
    if (!needed || !isObject(data)) return data;
    if (data.series !== undefined && data.categories !== undefined) return data;
    if (!Array.isArray(data.items)) return data;
    var chart = chartOptions(widget);
    if (!chart.xField || !chart.yField) {
      warn(
        '[dashboard] normalizeChartData: chart.xField and chart.yField required for ' + type + ' widget ' + quoted(widget.widgetId),
      );
      return data;
    }
    var points = readPoints(KIND_WORDS[type], widget, data.items, 'item');
    var normalized = {};
    Object.keys(data).forEach(function (key) {
      normalized[key] = data[key];
    });
    normalized.series = [
      {
        name: textOr(chart.seriesName, textOr(widget.title, 'Series')),
        data: points.map(function (p) {
          return p.y;
        }),
      },
    ];
    normalized.categories = points.map(function (p) {
      return p.x;
    });
    return normalized;
  }

  function requireSeries(kind, widget, data) {
    if (!isObject(data) || !Array.isArray(data.series)) {
      requireFields(kind, widget);
      throw fieldError(kind, widget, 'no items or series in the data');
    }
    return data;
  }

  // ---------------------------------------------------------------- ApexCharts

  function axisLabelStyle() {
    return { colors: LABEL_COLOR, fontSize: '12px' };
  }

  function apexBase(type, height) {
    return {
      chart: { type: type, height: height, fontFamily: 'inherit', toolbar: { show: false }, zoom: { enabled: false } },
      grid: { borderColor: GRID_COLOR, strokeDashArray: 4 },
      legend: { show: false },
    };
  }

  // ApexCharts finds a series by its name (a pie's labels are its series names) through a CSS
  // selector, in which a line break is not allowed: a back-end label holding one made every
  // hover on the chart throw. Line breaks become spaces, as the chart's SVG and HTML texts
  // show them anyway.
  function chartLabel(text) {
    return typeof text === 'string' ? text.replace(/\r\n|[\r\n\f]/g, ' ') : text;
  }

  function chartLabels(texts) {
    return Array.isArray(texts) ? texts.map(chartLabel) : [];
  }

  function chartSeries(series) {
    return series.map(function (entry) {
      if (!isObject(entry) || typeof entry.name !== 'string') return entry;
      var copy = {};
      Object.keys(entry).forEach(function (key) {
        copy[key] = entry[key];
      });
      copy.name = chartLabel(entry.name);
      return copy;
    });
  }

  // ApexCharts puts tooltip titles, series names and legend texts into the page as markup:
  // back-end labels and payload titles reach those places only escaped. `xTitle` is the
  // chart's own text of a category (its axis labels are SVG text and need no escaping).
  function escapeApexTexts(options, xTitle) {
    options.legend = options.legend || {};
    options.legend.formatter = function (name) {
      return esc(name);
    };
    options.tooltip.x = {
      formatter: function (value, opts) {
        return esc(xTitle ? xTitle(value, opts) : value);
      },
    };
    var valueText = options.tooltip.y.formatter;
    options.tooltip.y.formatter = function (value, opts) {
      return esc(valueText(value, opts));
    };
    options.tooltip.y.title = {
      formatter: function (name) {
        return name ? esc(name) + ': ' : '';
      },
    };
  }

  function renderApex(el, options, widget, xTitle) {
    escapeApexTexts(options, xTitle);
    if (typeof ApexCharts === 'undefined') {
      warn('[dashboard] ApexCharts not loaded for', widget.widgetId);
      return;
    }
    var chart = new ApexCharts(el, options);
    var rendered = chart.render();
    if (rendered && typeof rendered.catch === 'function') {
      rendered.catch(function (err) {
        warn('[dashboard] chart init failed for', widget.widgetId, err);
      });
    }
  }

  function apexBars(horizontal) {
    return function (el, widget, data) {
      var kind = horizontal ? 'Bar' : 'Column';
      requireSeries(kind, widget, data);
      var chart = chartOptions(widget);
      var axisFormat = numberFormat(chart, horizontal ? 'xAxis' : 'yAxis');
      var tooltip = numberFormat(chart, 'tooltip');
      var dataLabel = numberFormat(chart, 'dataLabel');
      var options = apexBase('bar', chartHeight(widget, 325));
      options.series = chartSeries(data.series);
      options.colors = [textOr(chart.color, '#3E97FF')];
      var radius = typeof chart.borderRadius === 'number' ? chart.borderRadius : 5;
      options.plotOptions = {
        bar: horizontal
          ? { horizontal: true, barHeight: chart.barHeight || '60%', borderRadius: radius, dataLabels: { position: 'center' } }
          : { horizontal: false, columnWidth: chart.columnWidth || '28%', borderRadius: radius, dataLabels: { position: 'top' } },
      };
      options.dataLabels = {
        enabled: chart.showDataLabels !== false,
        offsetY: horizontal ? 0 : -28,
        style: { fontSize: '13px', colors: [DATA_LABEL_COLOR] },
        formatter: function (value) {
          return dataLabel.format(value);
        },
      };
      var valueLabels = { style: axisLabelStyle(), formatter: function (value) { return axisFormat.format(value); } };
      var categoryLabels = { style: axisLabelStyle() };
      options.xaxis = {
        categories: chartLabels(data.categories),
        axisBorder: { show: false },
        axisTicks: { show: false },
        labels: horizontal ? valueLabels : categoryLabels,
      };
      options.yaxis = { labels: horizontal ? categoryLabels : valueLabels };
      options.tooltip = { y: { formatter: function (value) { return tooltip.format(value); } } };
      renderApex(el, options, widget);
    };
  }

  var PIE_SHAPES = { pie: 'pie', 'semi-pie': 'pie', donut: 'donut', 'semi-donut': 'donut' };

  function piePalette(chart, rows) {
    if (Array.isArray(chart.colors) && chart.colors.length > 0) return chart.colors;
    var itemColors = rows.map(function (row) {
      var color = own(row, 'color');
      return typeof color === 'string' && color ? color : null;
    });
    if (!itemColors.some(Boolean)) return undefined;
    return itemColors.map(function (c, i) {
      return c || DEFAULT_PALETTE[i % DEFAULT_PALETTE.length];
    });
  }

  var DEFAULT_PALETTE = ['#3E97FF', '#50CD89', '#FFC700', '#F1416C', '#7239EA', '#43CED7', '#A1A5B7'];

  function apexPie(el, widget, data) {
    var chart = chartOptions(widget);
    var shape = chart.shape === undefined || chart.shape === null ? 'pie' : chart.shape;
    var type = Object.prototype.hasOwnProperty.call(PIE_SHAPES, shape) ? PIE_SHAPES[shape] : null;
    if (type === null) {
      error('[dashboard] Pie widget ' + quoted(widget.widgetId) + ': unknown shape ' + quoted(shape) + ', drawing "pie"');
      type = 'pie';
    } else if (shape.indexOf('semi-') === 0) {
      warn('[dashboard] Pie widget ' + quoted(widget.widgetId) + ': shape ' + quoted(shape) + ' is drawn as a full ' + type + ' on ApexCharts');
    }
    var rows = Array.isArray(own(data, 'items')) ? data.items : [];
    var points = readPoints('Pie', widget, rows, 'item');
    var dataLabel = numberFormat(chart, 'dataLabel');
    var tooltip = numberFormat(chart, 'tooltip');
    var options = apexBase(type, chartHeight(widget, 400));
    options.series = points.map(function (p) {
      return p.y;
    });
    options.labels = points.map(function (p) {
      return chartLabel(String(p.x));
    });
    var palette = piePalette(chart, rows);
    if (palette) options.colors = palette;
    options.legend = { show: chart.showLegend !== false, position: textOr(chart.legendPosition, 'bottom') };
    options.dataLabels = {
      enabled: chart.showDataLabels !== false,
      style: { fontSize: (typeof chart.labelFontSize === 'number' ? chart.labelFontSize : 13) + 'px' },
      formatter: function (percent) {
        return dataLabel.format(percent) + '%';
      },
    };
    options.stroke = { width: typeof chart.strokeWidth === 'number' ? chart.strokeWidth : 2, colors: ['#ffffff'] };
    options.tooltip = { y: { formatter: function (value) { return tooltip.format(value); } } };
    if (chart.innerRadius !== undefined && chart.innerRadius !== null) {
      var size = typeof chart.innerRadius === 'number' ? chart.innerRadius + '%' : String(chart.innerRadius);
      options.plotOptions = { pie: { donut: { size: size } } };
    }
    renderApex(el, options, widget);
  }

  // "2026-03-01" reads "Mar 01"; a label that is no date stays as it is.
  function shortDate(label) {
    if (typeof label !== 'string' || !/\d{4}/.test(label)) return label;
    var time = Date.parse(label);
    if (isNaN(time)) return label;
    var dateOnly = /^\d{4}-\d{2}-\d{2}$/.test(label);
    return new Date(time).toLocaleDateString('en-US', dateOnly ? { month: 'short', day: '2-digit', timeZone: 'UTC' } : { month: 'short', day: '2-digit' });
  }

  function apexArea(el, widget, data) {
    var chart = chartOptions(widget);
    var rows = Array.isArray(own(data, 'points')) ? data.points : [];
    var points = readPoints('Area', widget, rows, 'point');
    var yAxis = numberFormat(chart, 'yAxis');
    var tooltip = numberFormat(chart, 'tooltip');
    var options = apexBase('area', chartHeight(widget, 300));
    options.series = [
      {
        name: chartLabel(textOr(chart.seriesName, textOr(widget.title, 'Series'))),
        data: points.map(function (p) {
          return p.y;
        }),
      },
    ];
    options.colors = [textOr(chart.color, '#50CD89')];
    options.stroke = { curve: chart.smooth ? 'smooth' : 'straight', width: 3 };
    options.fill = { type: textOr(chart.fillType, 'gradient'), gradient: { shadeIntensity: 1, opacityFrom: 0.4, opacityTo: 0, stops: [0, 80, 100] } };
    options.dataLabels = { enabled: false };
    options.xaxis = {
      categories: points.map(function (p) {
        return chartLabel(p.x);
      }),
      axisBorder: { show: false },
      axisTicks: { show: false },
      labels: { style: axisLabelStyle(), formatter: shortDate },
    };
    options.yaxis = { labels: { style: axisLabelStyle(), formatter: function (value) { return yAxis.format(value); } } };
    options.tooltip = { y: { formatter: function (value) { return tooltip.format(value); } } };
    // An area chart's tooltip is handed the point's position, not its label.
    renderApex(el, options, widget, function (value, opts) {
      var point = points[opts.dataPointIndex];
      return point ? shortDate(point.x) : value;
    });
  }

  function apexMiniBar(el, widget, data) {
    requireSeries('Mini-bar', widget, data);
    var chart = chartOptions(widget);
    var tooltip = numberFormat(chart, 'tooltip');
    var options = apexBase('bar', chartHeight(widget, 80));
    options.chart.sparkline = { enabled: true };
    options.series = chartSeries(data.series);
    options.xaxis = { categories: chartLabels(data.categories) };
    options.colors = [textOr(chart.color, '#3E97FF')];
    options.plotOptions = { bar: { columnWidth: chart.columnWidth || '55%', borderRadius: 4 } };
    options.dataLabels = { enabled: false };
    options.tooltip = { y: { formatter: function (value) { return tooltip.format(value); } } };
    renderApex(el, options, widget);
  }

  // ---------------------------------------------------------------- amCharts 5

  function amNumberFormat(decimals) {
    return decimals === 0 ? '#,##0' : '#,##0.' + new Array(decimals + 1).join('0');
  }

  // Texts that amCharts reads as markup ("[bold]", "{field}") keep their brackets.
  function amText(text) {
    return String(text).replace(/\[/g, '[[').replace(/\]/g, ']]').replace(/\{/g, '{{').replace(/\}/g, '}}');
  }

  function xyLoaded() {
    return typeof am5 !== 'undefined' && typeof am5xy !== 'undefined' && typeof am5themes_Animated !== 'undefined';
  }

  function percentLoaded() {
    return typeof am5 !== 'undefined' && typeof am5percent !== 'undefined' && typeof am5themes_Animated !== 'undefined';
  }

  // A root with the animated theme and the number format of one place of the chart.
  function amRoot(el, decimals) {
    var root = am5.Root.new(el);
    root.setThemes([am5themes_Animated.new(root)]);
    root.numberFormatter.set('numberFormat', amNumberFormat(decimals));
    return root;
  }

  function amXYChart(root) {
    return root.container.children.push(
      am5xy.XYChart.new(root, { panX: false, panY: false, wheelX: 'none', wheelY: 'none', paddingLeft: 0 }),
    );
  }

  function styleAxis(renderer, showGrid) {
    renderer.labels.template.setAll({ fill: am5.color(LABEL_COLOR), fontSize: 12 });
    renderer.grid.template.setAll(
      showGrid ? { stroke: am5.color(GRID_COLOR), strokeOpacity: 1, strokeDasharray: [4, 4] } : { visible: false },
    );
  }

  // Value-axis labels in the chart's format for that axis.
  function formatValueLabels(renderer, format) {
    renderer.labels.template.adapters.add('text', function (text, target) {
      var item = target.dataItem;
      var value = item && item.get ? item.get('value') : undefined;
      return typeof value === 'number' ? amText(format.format(value)) : text;
    });
  }

  // True (after saying so) when the xy module is missing: the card then stays without chart.
  function xyMissing(widget) {
    if (xyLoaded()) return false;
    warn('[dashboard] amCharts 5 (xy module) not loaded for', widget.widgetId);
    return true;
  }

  function amBars(horizontal) {
    return function (el, widget, data) {
      var kind = horizontal ? 'Bar' : 'Column';
      if (xyMissing(widget)) return;
      var chartOpts = chartOptions(widget);
      var rows = Array.isArray(own(data, 'items')) ? data.items : null;
      if (!rows) {
        requireFields(kind, widget);
        throw fieldError(kind, widget, 'no items in the data');
      }
      var points = readPoints(kind, widget, rows, 'item');
      var valueFormat = numberFormat(chartOpts, horizontal ? 'xAxis' : 'yAxis');
      var tooltip = numberFormat(chartOpts, 'tooltip');
      var color = textOr(chartOpts.color, '#3E97FF');
      var radius = typeof chartOpts.cornerRadius === 'number' ? chartOpts.cornerRadius : 6;
      var rowsData = points.map(function (p) {
        return { category: String(p.x), value: p.y, tip: amText(String(p.x) + ': ' + tooltip.format(p.y)) };
      });
      am5.ready(function () {
        var root = amRoot(el, valueFormat.decimals);
        var chart = amXYChart(root);
        var categoryRenderer = horizontal ? am5xy.AxisRendererY.new(root, { inversed: true, minGridDistance: 20 }) : am5xy.AxisRendererX.new(root, { minGridDistance: 30 });
        var valueRenderer = horizontal ? am5xy.AxisRendererX.new(root, {}) : am5xy.AxisRendererY.new(root, {});
        styleAxis(categoryRenderer, false);
        styleAxis(valueRenderer, true);
        formatValueLabels(valueRenderer, valueFormat);
        var categoryAxis = am5xy.CategoryAxis.new(root, { categoryField: 'category', renderer: categoryRenderer });
        var valueAxis = am5xy.ValueAxis.new(root, { renderer: valueRenderer });
        var series;
        if (horizontal) {
          chart.yAxes.push(categoryAxis);
          chart.xAxes.push(valueAxis);
          series = am5xy.ColumnSeries.new(root, { xAxis: valueAxis, yAxis: categoryAxis, valueXField: 'value', categoryYField: 'category' });
          series.columns.template.setAll({ cornerRadiusTR: radius, cornerRadiusBR: radius });
        } else {
          chart.xAxes.push(categoryAxis);
          chart.yAxes.push(valueAxis);
          series = am5xy.ColumnSeries.new(root, { xAxis: categoryAxis, yAxis: valueAxis, valueYField: 'value', categoryXField: 'category' });
          series.columns.template.setAll({ cornerRadiusTL: radius, cornerRadiusTR: radius });
        }
        chart.series.push(series);
        series.columns.template.setAll({ fill: am5.color(color), stroke: am5.color(color), tooltipText: '{tip}' });
        series.set('tooltip', am5.Tooltip.new(root, {}));
        categoryAxis.data.setAll(rowsData);
        series.data.setAll(rowsData);
        series.appear(1000);
        chart.appear(1000, 100);
      });
    };
  }

  function amPie(el, widget, data) {
    if (!percentLoaded()) {
      warn('[dashboard] amCharts 5 percent module not loaded for', widget.widgetId);
      return;
    }
    var chartOpts = chartOptions(widget);
    var breakdown = own(data, 'breakdown');
    var rows;
    if (Array.isArray(breakdown)) {
      rows = breakdown.map(function (b) {
        return { category: String(own(b, 'label')), value: Number(own(b, 'value')), color: own(b, 'color') };
      });
    } else {
      var items = Array.isArray(own(data, 'items')) ? data.items : [];
      rows = readPoints('Pie/donut', widget, items, 'item').map(function (p) {
        return { category: String(p.x), value: p.y, color: own(p.row, 'color') };
      });
    }
    var shape = chartOpts.shape === undefined || chartOpts.shape === null ? 'pie' : chartOpts.shape;
    if (!Object.prototype.hasOwnProperty.call(PIE_SHAPES, shape)) {
      error('[dashboard] Pie/donut widget ' + quoted(widget.widgetId) + ': unknown shape ' + quoted(shape) + ', drawing "pie"');
      shape = 'pie';
    }
    var donut = shape === 'donut' || shape === 'semi-donut';
    var semi = shape.indexOf('semi-') === 0;
    var dataLabel = numberFormat(chartOpts, 'dataLabel');
    var tooltip = numberFormat(chartOpts, 'tooltip');
    var total = rows.reduce(function (sum, r) {
      return sum + (isFinite(r.value) ? r.value : 0);
    }, 0);
    var palette = Array.isArray(chartOpts.colors) ? chartOpts.colors : [];
    var radius = typeof chartOpts.cornerRadius === 'number' ? chartOpts.cornerRadius : 5;
    var inner = typeof chartOpts.innerRadius === 'number' ? chartOpts.innerRadius : 50;
    am5.ready(function () {
      var root = amRoot(el, dataLabel.decimals);
      var angles = semi ? { startAngle: 180, endAngle: 360 } : {};
      var chartSettings = { layout: root.verticalLayout, innerRadius: donut ? am5.percent(inner) : 0 };
      Object.keys(angles).forEach(function (k) {
        chartSettings[k] = angles[k];
      });
      var chart = root.container.children.push(am5percent.PieChart.new(root, chartSettings));
      var seriesSettings = { valueField: 'value', categoryField: 'category', alignLabels: false };
      Object.keys(angles).forEach(function (k) {
        seriesSettings[k] = angles[k];
      });
      var series = chart.series.push(am5percent.PieSeries.new(root, seriesSettings));
      series.slices.template.setAll({ cornerRadius: radius, templateField: 'sliceSettings', tooltipText: '{tip}' });
      series.labels.template.setAll({ text: '{label}' });
      series.ticks.template.set('visible', false);
      series.data.setAll(
        rows.map(function (r, i) {
          var color = typeof r.color === 'string' && r.color ? r.color : palette[i];
          var percent = total ? (r.value / total) * 100 : 0;
          var row = {
            category: r.category,
            value: r.value,
            label: amText(r.category + ': ' + dataLabel.format(percent) + '%'),
            tip: amText(r.category + ': ' + tooltip.format(r.value)),
          };
          if (typeof color === 'string' && color) row.sliceSettings = { fill: am5.color(color), stroke: am5.color(color) };
          return row;
        }),
      );
      series.appear(1000, 100);
    });
  }

  function amArea(el, widget, data) {
    var chartOpts = chartOptions(widget);
    if (xyMissing(widget)) return;
    var rows = Array.isArray(own(data, 'points')) ? data.points : [];
    var points = readPoints('Area', widget, rows, 'point');
    var yAxisFormat = numberFormat(chartOpts, 'yAxis');
    var tooltip = numberFormat(chartOpts, 'tooltip');
    var color = textOr(chartOpts.color, '#50CD89');
    var rowsData = points.map(function (p) {
      return { category: String(p.x), value: p.y, tip: amText(String(p.x) + ': ' + tooltip.format(p.y)) };
    });
    am5.ready(function () {
      var root = amRoot(el, yAxisFormat.decimals);
      var chart = amXYChart(root);
      var xRenderer = am5xy.AxisRendererX.new(root, { minGridDistance: 40 });
      var yRenderer = am5xy.AxisRendererY.new(root, {});
      styleAxis(xRenderer, false);
      styleAxis(yRenderer, true);
      formatValueLabels(yRenderer, yAxisFormat);
      var xAxis = chart.xAxes.push(am5xy.CategoryAxis.new(root, { categoryField: 'category', renderer: xRenderer }));
      var yAxis = chart.yAxes.push(am5xy.ValueAxis.new(root, { renderer: yRenderer }));
      var series = chart.series.push(
        am5xy.LineSeries.new(root, {
          name: textOr(chartOpts.seriesName, textOr(widget.title, 'Series')),
          xAxis: xAxis,
          yAxis: yAxis,
          valueYField: 'value',
          categoryXField: 'category',
          stroke: am5.color(color),
          fill: am5.color(color),
          tooltip: am5.Tooltip.new(root, { labelText: '{tip}' }),
        }),
      );
      series.strokes.template.setAll({ strokeWidth: 3 });
      series.fills.template.setAll({
        visible: true,
        fillOpacity: 1,
        fillGradient: am5.LinearGradient.new(root, {
          rotation: 90,
          stops: [
            { color: am5.color(color), opacity: 0.4 },
            { color: am5.color(color), opacity: 0 },
          ],
        }),
      });
      chart.set('cursor', am5xy.XYCursor.new(root, { behavior: 'none' }));
      xAxis.data.setAll(rowsData);
      series.data.setAll(rowsData);
      series.appear(1000);
      chart.appear(1000, 100);
    });
  }

  function amMiniBar(el, widget, data) {
    if (xyMissing(widget)) return;
    requireSeries('Mini-bar', widget, data);
    var chartOpts = chartOptions(widget);
    var first = data.series[0];
    var values = isObject(first) && Array.isArray(first.data) ? first.data : data.series;
    var categories = Array.isArray(data.categories) ? data.categories : null;
    var tooltip = numberFormat(chartOpts, 'tooltip');
    var color = textOr(chartOpts.color, '#3E97FF');
    var radius = typeof chartOpts.cornerRadius === 'number' ? chartOpts.cornerRadius : 4;
    var rowsData = values.map(function (v, i) {
      var category = categories && categories[i] !== undefined ? String(categories[i]) : String(i);
      return { category: category, value: Number(v), tip: amText(category + ': ' + tooltip.format(Number(v))) };
    });
    am5.ready(function () {
      var root = amRoot(el, tooltip.decimals);
      var chart = amXYChart(root);
      chart.setAll({ paddingTop: 0, paddingBottom: 0, paddingRight: 0 });
      var xRenderer = am5xy.AxisRendererX.new(root, {});
      var yRenderer = am5xy.AxisRendererY.new(root, {});
      [xRenderer, yRenderer].forEach(function (r) {
        r.labels.template.set('visible', false);
        r.grid.template.set('visible', false);
      });
      var xAxis = chart.xAxes.push(am5xy.CategoryAxis.new(root, { categoryField: 'category', renderer: xRenderer }));
      var yAxis = chart.yAxes.push(am5xy.ValueAxis.new(root, { renderer: yRenderer }));
      var series = chart.series.push(
        am5xy.ColumnSeries.new(root, { xAxis: xAxis, yAxis: yAxis, valueYField: 'value', categoryXField: 'category', tooltip: am5.Tooltip.new(root, {}) }),
      );
      series.columns.template.setAll({
        fill: am5.color(color),
        stroke: am5.color(color),
        cornerRadiusTL: radius,
        cornerRadiusTR: radius,
        width: am5.percent(55),
        tooltipText: '{tip}',
      });
      xAxis.data.setAll(rowsData);
      series.data.setAll(rowsData);
      series.appear(1000);
      chart.appear(1000, 100);
    });
  }

  var CHART_INITIALIZERS = {
    column_apexcharts: apexBars(false),
    bar_apexcharts: apexBars(true),
    pie_apexcharts: apexPie,
    area_apexcharts: apexArea,
    'mini-bar_apexcharts': apexMiniBar,
    column_amcharts: amBars(false),
    bar_amcharts: amBars(true),
    pie_amcharts: amPie,
    area_amcharts: amArea,
    'mini-bar_amcharts': amMiniBar,
  };

  function initChart(entry) {
    var widget = entry.widget;
    var key = widget.widgetType + '_' + widget.chartEngine;
    var initializer = Object.prototype.hasOwnProperty.call(CHART_INITIALIZERS, key) ? CHART_INITIALIZERS[key] : null;
    if (!initializer) {
      warn('[dashboard] No initializer for', key);
      return;
    }
    var el = document.getElementById(String(widget.widgetId) + '_chart');
    if (!el) {
      warn('[dashboard] chart element not found for', widget.widgetId);
      return;
    }
    initializer(el, widget, normalizeChartData(widget, entry.result.data));
  }

  function initAllCharts(entries) {
    entries.forEach(function (entry) {
      if (entry.result.error || !entry.widget.chartEngine) return;
      try {
        initChart(entry);
      } catch (err) {
        warn('[dashboard] chart init failed for', entry.widget.widgetId, (err && err.message) || err);
      }
    });
  }

  // ---------------------------------------------------------------- Dashboard.init

  var SPINNER =
    '<div class="d-flex justify-content-center py-10"><div class="spinner-border text-primary" role="status">' +
    '<span class="visually-hidden">Loading...</span></div></div>';

  // Renders the dashboard; the returned promise settles once the cards are in place and the
  // charts have been started.
  function init(config) {
    if (!isObject(config)) throw new Error(INIT_ERROR);
    var container = document.getElementById(CONTAINER_ID);
    if (!container) {
      warn('[dashboard] container #' + CONTAINER_ID + ' not found');
      return Promise.resolve();
    }
    var page = config.page ? config.page : config;
    if (!isObject(page)) page = {};
    var model = layoutModel(page);
    if (model.widgets.length === 0) {
      container.innerHTML = '<div class="alert alert-warning">Tidak ada widget yang terdefinisi pada config.</div>';
      return Promise.resolve();
    }
    container.innerHTML = SPINNER;
    return resolveAndFetchAll(page, model.widgets)
      .then(function () {
        container.innerHTML = buildLayoutHtml(model);
        initAllCharts(model.widgets);
      })
      .catch(function (err) {
        var message = (err && err.message) || String(err);
        if (global.console) console.error('[dashboard] init failed', err);
        container.innerHTML = '<div class="alert alert-danger">Gagal memuat dashboard: ' + esc(message) + '</div>';
      });
  }

  global.Dashboard = { init: init };
})(typeof window !== 'undefined' ? window : globalThis);
