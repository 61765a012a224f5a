// tools/class_coverage: what counts as a defined class and as a used one, and the verdict.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { definedClasses, usedClasses } from '../../tools/class_coverage/check_classes.mjs';

const SCRIPT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tools/class_coverage/check_classes.mjs');

test('stylesheets define the classes of their selectors only', () => {
  const css = `/* .in-comment {} */
    .a, .b:hover > .c::before { background: url(x.svg) .5rem; content: ".not-a-class"; }
    @media (min-width: 992px) { .d.e { margin: .25rem } }
    [data-x=".quoted"] .f\\:g { }`;
  assert.deepEqual([...definedClasses(css)].sort(), ['a', 'b', 'c', 'd', 'e', 'f:g']);
});

test('classes are read from markup and scripts; run-time pieces are set apart', () => {
  const names = (uses, partial) => uses.filter((u) => u.partial === partial).map((u) => u.name);
  const html = usedClasses('<div class="row g-5">\n<i class="ki-outline ki-{{ icon }} fs-2"></i>\n<b class=\'x\'>', 'html');
  assert.deepEqual(names(html, false), ['row', 'g-5', 'ki-outline', 'fs-2', 'x']);
  assert.deepEqual(names(html, true), ['ki-']);
  assert.equal(html.find((u) => u.name === 'fs-2').line, 2);

  const js = usedClasses(
    `var a = '<i class="ki-outline ki-' + action.icon + ' fs-4 me-2"></i>';
     var b = \`<span class="badge \${cls} ms-2">\`;
     var c = "<td class=\\"cell-x text-end\\">";
     $(el).addClass('is-invalid').toggleClass("show active");
     el.classList.add('d-none', 'open');
     box.classList.add(kind === 'success' ? 'alert-success' : 'alert-danger');
     columns.push({ className: 'text-end actions-cell' });`,
    'script',
  );
  assert.deepEqual(names(js, false), ['ki-outline', 'fs-4', 'me-2', 'badge', 'ms-2', 'cell-x', 'text-end', 'text-end',
    'actions-cell', 'is-invalid', 'show', 'active', 'd-none', 'open', 'alert-success', 'alert-danger']);
  assert.deepEqual(names(js, true), ['ki-']);
});

test('the verdict names each undefined class once, with its first place; allowed hooks pass', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'md-classes-'));
  try {
    const file = (name, text) => {
      fs.writeFileSync(path.join(dir, name), text);
      return path.join(dir, name);
    };
    const css = file('site.css', '.card{} .btn{}');
    const allow = file('allow.txt', '# hooks\nhook-a   # one\nselect-*\n');
    const page = file('page.html', '<div class="card hook-a select-city">\n<a class="btn missing"></a>\n<p class="missing"></p>');
    const run = (...files) => {
      try {
        return { code: 0, out: execFileSync('node', [SCRIPT, '--css', css, '--allow', allow, ...files]).toString() };
      } catch (err) {
        return { code: err.status, out: err.stdout.toString() };
      }
    };
    const bad = run(page);
    assert.equal(bad.code, 1);
    assert.deepEqual(bad.out.trim().split('\n'), [
      `undefined class: missing  (first at ${page}:2)`,
      '1 of the classes used are defined by no stylesheet and are no script hook',
    ]);
    const good = run(file('ok.html', '<div class="card hook-a select-city btn"></div>'));
    assert.equal(good.code, 0, good.out);
    assert.match(good.out, /4 class uses in 1 files/);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
