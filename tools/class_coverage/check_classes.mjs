#!/usr/bin/env node
// Class coverage: every class that generated markup or scripts use must be defined by one of
// the given stylesheets or stand on the allow-list of script hooks (classes that only
// scripts look for, which no stylesheet needs to draw). A class nothing defines draws
// nothing, which is how a page quietly loses its look.
//
//   node tools/class_coverage/check_classes.mjs --css <file.css>... [--allow <list>]
//        [--verbose] <file.html|file.js|file.j2>...
//
// Classes are read from class="..." attributes (in HTML, and inside the string literals of
// scripts), from DataTables' className options and from jQuery's and the DOM's class calls
// (addClass, removeClass, toggleClass, hasClass, classList.add/remove/toggle/contains).
// A class built at run time (a name glued to a script expression or a template placeholder)
// cannot be checked and is skipped; --verbose lists those pieces. The allow-list holds one
// class per line, or a prefix ending in "*"; "#" starts a comment. Without --allow the list
// beside this script is used.
//
// Exit code 0 when every class is covered, 1 when some are not (each listed with the first
// place it was seen), 2 on a usage error.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const DEFAULT_ALLOW_LIST = path.join(here, 'script_hooks.txt');

function usage(message) {
  console.error(`check_classes: ${message}`);
  process.exit(2);
}

function parseArgs(argv) {
  const args = { css: [], allow: DEFAULT_ALLOW_LIST, verbose: false, files: [] };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--css') args.css.push(argv[++i]);
    else if (a === '--allow') args.allow = argv[++i];
    else if (a === '--verbose') args.verbose = true;
    else if (a.startsWith('--')) usage(`unknown option ${a}`);
    else args.files.push(a);
  }
  if (args.css.length === 0) usage('at least one --css stylesheet is needed');
  if (args.files.length === 0) usage('no file to check');
  for (const f of [...args.css, args.allow, ...args.files]) {
    if (f === undefined || !fs.existsSync(f)) usage(`no such file: ${f}`);
  }
  return args;
}

// Class names a stylesheet's selectors name. Only rule preludes are read (the text before a
// "{"), never declarations, so "url(x.svg)" or ".5rem" in a value cannot pose as a class.
export function definedClasses(css) {
  const text = css.replace(/\/\*[\s\S]*?\*\//g, '');
  const classes = new Set();
  let prelude = '';
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '"' || c === "'") {
      // A quoted attribute value in a selector, or a string in a value: never a class.
      const end = text.indexOf(c, i + 1);
      i = end < 0 ? text.length : end;
    } else if (c === '{') {
      if (!prelude.trim().startsWith('@')) {
        for (const m of prelude.matchAll(/\.(-?[_a-zA-Z\u00a0-\uffff](?:[_a-zA-Z0-9\u00a0-\uffff-]|\\.)*)/g)) {
          classes.add(m[1].replace(/\\(.)/g, '$1'));
        }
      }
      prelude = '';
    } else if (c === '}' || c === ';') {
      prelude = '';
    } else {
      prelude += c;
    }
  }
  return classes;
}

// Splits a class list into whole names and pieces glued to a run-time value. `breaks` finds
// where literal text meets code: a script's string quotes and ${...}, or a template's {{ }}
// and {% %}. Text between an opening and a closing break is code and holds no class.
function splitClassList(value, breaks) {
  const whole = [];
  const partial = [];
  const pieces = value.split(breaks);
  let literal = true;
  pieces.forEach((piece, index) => {
    if (index % 2 === 1) {
      literal = OPENERS.has(piece) ? false : CLOSERS.has(piece) ? true : !literal;
      return;
    }
    if (!literal) return;
    const tokens = piece.split(/\s+/);
    tokens.forEach((token, t) => {
      if (!token) return;
      const gluedBefore = t === 0 && index > 0;
      const gluedAfter = t === tokens.length - 1 && index < pieces.length - 1;
      (gluedBefore || gluedAfter ? partial : whole).push(token);
    });
  });
  return { whole, partial };
}

const OPENERS = new Set(['${', '{{', '{%']);
const CLOSERS = new Set(['}', '}}', '%}']);
const SCRIPT_BREAKS = /(\\'|'|`|\$\{|\}|")/;
const TEMPLATE_BREAKS = /(\{\{|\}\}|\{%|%\})/;

// [{ name, line, partial }] of the classes a file uses.
export function usedClasses(text, kind) {
  const found = [];
  const lineAt = (index) => text.slice(0, index).split('\n').length;
  const add = (value, index, breaks) => {
    const { whole, partial } = splitClassList(value, breaks);
    for (const name of whole) found.push({ name, line: lineAt(index), partial: false });
    for (const name of partial) found.push({ name, line: lineAt(index), partial: true });
  };
  if (kind === 'html') {
    for (const m of text.matchAll(/\bclass\s*=\s*("([^"]*)"|'([^']*)')/g)) add(m[2] ?? m[3], m.index, TEMPLATE_BREAKS);
    return found;
  }
  // Scripts: class attributes inside string literals, written class="..." or class=\"...\".
  for (const m of text.matchAll(/\bclass=(\\?)"((?:(?!\1").)*?)\1"/g)) add(m[2], m.index, SCRIPT_BREAKS);
  for (const m of text.matchAll(/\bclassName\s*[:=]\s*(['"`])([^'"`]*)\1/g)) add(m[2], m.index, TEMPLATE_BREAKS);
  const calls = /\b(?:addClass|removeClass|toggleClass|hasClass|classList\.(?:add|remove|toggle|contains))\(([^)]*)\)/g;
  for (const m of text.matchAll(calls)) {
    for (const arg of m[1].matchAll(/(['"`])([^'"`]*)\1/g)) {
      // A text compared with something (kind === 'success' ? ...) is not a class argument.
      const before = m[1].slice(0, arg.index).trimEnd();
      const after = m[1].slice(arg.index + arg[0].length).trimStart();
      if (/[=!]=$/.test(before) || /^[=!]=/.test(after)) continue;
      add(arg[2], m.index, TEMPLATE_BREAKS);
    }
  }
  return found;
}

// The allow-list of `file` (by default the one beside this script) as a test: name -> allowed.
export function readAllowList(file = DEFAULT_ALLOW_LIST) {
  const exact = new Set();
  const prefixes = [];
  for (const raw of fs.readFileSync(file, 'utf8').split('\n')) {
    const entry = raw.replace(/#.*/, '').trim();
    if (!entry) continue;
    if (entry.endsWith('*')) prefixes.push(entry.slice(0, -1));
    else exact.add(entry);
  }
  return (name) => exact.has(name) || prefixes.some((p) => name.startsWith(p));
}

function kindOf(file) {
  const name = file.replace(/\.j2$/, '');
  return /\.(m?js)$/.test(name) ? 'script' : 'html';
}

// The verdict on `sources` ([{ text, kind, where }], kind 'html' or 'script', where naming the
// source in the report) against the stylesheets' texts and the `allowed` test:
// { missing, partial, checked }, where missing and partial map a class to the first place it
// was seen ("where:line") and checked counts the class uses that could be checked.
export function uncoveredClasses(cssTexts, sources, allowed) {
  const defined = new Set();
  for (const css of cssTexts) for (const name of definedClasses(css)) defined.add(name);

  const missing = new Map(); // class -> first place
  const partial = new Map();
  let checked = 0;
  for (const source of sources) {
    for (const use of usedClasses(source.text, source.kind)) {
      const where = `${source.where}:${use.line}`;
      if (use.partial) {
        if (!partial.has(use.name)) partial.set(use.name, where);
        continue;
      }
      checked += 1;
      if (!defined.has(use.name) && !allowed(use.name) && !missing.has(use.name)) missing.set(use.name, where);
    }
  }
  return { missing, partial, checked };
}

// The report lines on the classes `missing` (as uncoveredClasses gives them), sorted.
export function missingReport(missing) {
  return [
    ...[...missing].sort().map(([name, where]) => `undefined class: ${name}  (first at ${where})`),
    `${missing.size} of the classes used are defined by no stylesheet and are no script hook`,
  ];
}

function main() {
  const args = parseArgs(process.argv.slice(2));
  const read = (file) => fs.readFileSync(file, 'utf8');
  const { missing, partial, checked } = uncoveredClasses(
    args.css.map(read),
    args.files.map((file) => ({ text: read(file), kind: kindOf(file), where: file })),
    readAllowList(args.allow),
  );
  if (args.verbose) {
    for (const [name, where] of partial) console.log(`run-time piece (not checked): ${name}  (${where})`);
  }
  if (missing.size > 0) {
    for (const line of missingReport(missing)) console.log(line);
    process.exit(1);
  }
  console.log(`${checked} class uses in ${args.files.length} files: every class is defined or a script hook`);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
