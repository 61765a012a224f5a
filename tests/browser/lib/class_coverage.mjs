// The theme's class-coverage check (tools/class_coverage) on markup a page built at run time,
// against the stylesheets that the page's own site serves: every class the rendered markup
// uses must be drawn by the theme or be a known script hook.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const CHECK = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../tools/class_coverage/check_classes.mjs');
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
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'md-classes-'));
  try {
    const args = [CHECK];
    for (const rel of THEME_CSS) {
      const res = await fetch(`${origin}/${rel}`);
      if (!res.ok) throw new Error(`${origin}/${rel}: HTTP ${res.status}`);
      const file = path.join(dir, path.basename(rel));
      fs.writeFileSync(file, await res.text());
      args.push('--css', file);
    }
    const markup = path.join(dir, `${name}.html`);
    fs.writeFileSync(markup, html);
    args.push(markup);
    try {
      execFileSync(process.execPath, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (err) {
      throw new Error(`class coverage of ${name} failed:\n${err.stdout ?? ''}${err.stderr ?? ''}`);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
