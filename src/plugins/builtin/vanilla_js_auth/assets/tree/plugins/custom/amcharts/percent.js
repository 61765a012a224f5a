/*
 * Stand-in for amCharts 5 (percent.js). amCharts is not freely licensed, so this theme does not
 * bundle it: this file defines nothing. Dashboard widgets configured for the amCharts engine
 * find no library, log that it is not loaded and show their card without the chart; widgets
 * on ApexCharts (bundled in plugins/global/plugins.bundle.js) draw as usual. Replace the files
 * of this folder with amCharts 5's own builds to use it.
 */
