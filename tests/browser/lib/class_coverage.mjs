// The theme's class-coverage check (tools/class_coverage) on markup a page built at run time,
// against the stylesheets that the page's own site serves: every class the rendered markup
// uses must be drawn by the theme or be a known script hook.

import { missingReport, readAllowList, uncoveredClasses } from '../../../tools/class_coverage/check_classes.mjs';

const THEME_CSS = ['assets/css/style.bundle.css', 'assets/plugins/global/plugins.bundle.css'];

// The markup of `selector` with the libraries' drawings (chart elements' contents) left out:
// those classes belong to the libraries' own stylesheets and are not ours to check.
export function renderedMarkup(page, selector) {
  return page.evaluate((sel) => {
    const copy = document.querySelector(sel).cloneNode(true);
    copy.querySelectorAll('[id$="_chart"]').forEach((el) => el.replaceChildren());
    return copy.outerHTML;
  }, selector);
}

// Throws with the checker's report when some class of `html` is not covered.
export async function assertClassesCovered(origin, html, name) {
  const cssTexts = [];
  for (const rel of THEME_CSS) {
    const res = await fetch(`${origin}/${rel}`);
    if (!res.ok) throw new Error(`${origin}/${rel}: HTTP ${res.status}`);
    cssTexts.push(await res.text());
  }
  const { missing } = uncoveredClasses(cssTexts, [{ text: html, kind: 'html', where: `${name}.html` }], readAllowList());
  if (missing.size > 0) throw new Error(`class coverage of ${name} failed:\n${missingReport(missing).join('\n')}\n`);
}
