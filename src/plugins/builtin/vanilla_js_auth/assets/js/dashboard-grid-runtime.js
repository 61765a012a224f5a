/*
 * dashboard-grid-runtime.js: managed by the vanilla-js-auth plugin of Mivora Dedadiza.
 * Source: the plugin's assets (plugins/vanilla-js-auth/assets/js/).
 * Jangan mengubah berkas ini di folder output: ubah di aset plugin, lalu jalankan generate lagi.
 *
 * DashboardGrid.colSpanToClass(colSpan) turns a dashboard column's colSpan, an object from
 * breakpoint ("base", "sm", "md", "lg", "xl", "xxl") to a column count, into Bootstrap column
 * classes: {base: 12, md: 6} gives "col-12 col-md-6"; no breakpoint at all gives "col-12".
 */
(function (global) {
  'use strict';

  var BREAKPOINTS = ['base', 'sm', 'md', 'lg', 'xl', 'xxl'];

  function colSpanToClass(colSpan) {
    if (!colSpan || typeof colSpan !== 'object') return 'col-12';
    var classes = [];
    for (var i = 0; i < BREAKPOINTS.length; i++) {
      var bp = BREAKPOINTS[i];
      var n = colSpan[bp];
      if (n === null || n === undefined) continue;
      classes.push(bp === 'base' ? 'col-' + n : 'col-' + bp + '-' + n);
    }
    return classes.length > 0 ? classes.join(' ') : 'col-12';
  }

  global.DashboardGrid = { colSpanToClass: colSpanToClass };
})(typeof window !== 'undefined' ? window : globalThis);
