// tools/assemble_assets: a manifest and fake packages in a temporary folder, the real script.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const SCRIPT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tools/assemble_assets/assemble.mjs');

// A workspace with node_modules/{lib,icons} and own files; returns helpers to run the script.
function workspace() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'md-assemble-'));
  const write = (rel, text) => {
    const file = path.join(root, rel);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, text);
    return file;
  };
  write('node_modules/lib/package.json', JSON.stringify({ name: 'lib', version: '1.2.3', license: 'MIT' }));
  write('node_modules/lib/dist/lib.js', '/*! lib */\nwindow.lib = 1\n//# sourceMappingURL=lib.js.map\n');
  write('node_modules/lib/dist/lib.css', '.lib{color:red}\n/*# sourceMappingURL=lib.css.map */');
  write('node_modules/lib/LICENSE', 'MIT License\nCopyright lib authors');
  write('node_modules/icons/package.json', JSON.stringify({ name: 'icons', version: '2.0.0', licenses: [{ type: 'MIT' }] }));
  write('node_modules/icons/font/icons.css', '@font-face{src:url("fonts/i.woff2?v=1") format("woff2"),url(data:font/woff;base64,AA==)}');
  write('node_modules/icons/font/fonts/i.woff2', Buffer.from([0, 1, 2, 255]));
  write('node_modules/icons/LICENSE.txt', 'icons licence');
  write('own/extra.css', '.own{}');
  write('own/tree/js/app.js', 'app();');
  write('own/gen.mjs', "export default () => Buffer.from([7, 8]);\n");
  write('own/notices.txt', 'Intro of the notices.');
  const manifest = (m) => write('own/manifest.json', JSON.stringify(m));
  const run = () => {
    try {
      const stdout = execFileSync('node', [SCRIPT, '--manifest', path.join(root, 'own/manifest.json'), '--out', path.join(root, 'out'),
        '--node-modules', path.join(root, 'node_modules'), '--inputs-file', path.join(root, 'inputs.txt')], { stdio: 'pipe' });
      return { code: 0, out: stdout.toString() };
    } catch (err) {
      return { code: err.status, out: `${err.stdout}${err.stderr}` };
    }
  };
  const read = (rel) => fs.readFileSync(path.join(root, 'out', rel));
  return { root, write, manifest, run, read, cleanup: () => fs.rmSync(root, { recursive: true, force: true }) };
}

const NOTICES = {
  path: 'NOTICES.txt',
  notices: { intro: 'notices.txt', libraries: [{ package: 'lib', license: 'LICENSE' }, { package: 'icons', license: 'LICENSE.txt', note: 'inside the bundle' }] },
};

function fullManifest() {
  return {
    packages: { lib: '1.2.3', icons: '2.0.0' },
    files: [
      { path: 'js/bundle.js', parts: [{ package: 'lib', file: 'dist/lib.js' }, { own: 'tree/js/app.js' }] },
      { path: 'css/bundle.css', parts: [{ package: 'lib', file: 'dist/lib.css' }, { package: 'icons', file: 'font/icons.css' }, { own: 'extra.css' }] },
      { path: 'css/fonts/icons/i.woff2', copy: { package: 'icons', file: 'font/fonts/i.woff2' } },
      { path: 'bin/gen.dat', copy: { script: 'gen.mjs' } },
      NOTICES,
    ],
    folders: [{ path: 'own', own: 'tree' }],
  };
}

test('joins parts in order with licence banners, rebases url()s and copies bytes', () => {
  const ws = workspace();
  try {
    ws.manifest(fullManifest());
    const { code, out } = ws.run();
    assert.equal(code, 0, out);
    assert.equal(ws.read('js/bundle.js').toString(),
      '/*! lib 1.2.3 | MIT licence | see THIRD-PARTY-NOTICES.txt */\n/*! lib */\nwindow.lib = 1\n;\napp();\n');
    const css = ws.read('css/bundle.css').toString();
    assert.ok(!css.includes('sourceMappingURL'));
    assert.ok(css.includes('/*! icons 2.0.0 | MIT licence'));
    // The font moved from fonts/ beside the stylesheet to css/fonts/icons/; data: URIs stay.
    assert.ok(css.includes('url("fonts/icons/i.woff2?v=1")'), css);
    assert.ok(css.includes('url(data:font/woff;base64,AA==)'));
    assert.ok(css.endsWith('.own{}\n'));
    assert.deepEqual([...ws.read('css/fonts/icons/i.woff2')], [0, 1, 2, 255]);
    assert.deepEqual([...ws.read('bin/gen.dat')], [7, 8]);
    assert.equal(ws.read('own/js/app.js').toString(), 'app();');
    const notices = ws.read('NOTICES.txt').toString();
    assert.match(notices, /^Intro of the notices\./);
    assert.match(notices, /lib 1\.2\.3 - MIT licence\n=+\n\nMIT License\nCopyright lib authors/);
    assert.match(notices, /icons 2\.0\.0 - MIT licence - inside the bundle/);
    const inputs = fs.readFileSync(path.join(ws.root, 'inputs.txt'), 'utf8').split('\n');
    for (const rel of ['own/manifest.json', 'node_modules/lib/dist/lib.js', 'node_modules/icons/package.json', 'own/tree/js', 'own/extra.css']) {
      assert.ok(inputs.includes(path.join(ws.root, rel)), `inputs list ${rel}`);
    }
  } finally {
    ws.cleanup();
  }
});

test('own parts from a named root, joined by the entry\'s separator', () => {
  const ws = workspace();
  try {
    // Files that several manifests share live outside each manifest's folder.
    ws.write('shared/styles/base.css', '.base{}\n\n');
    ws.write('shared/styles/deep/more.css', '.more{}\n');
    ws.manifest({
      roots: { styles: '../shared/styles' },
      files: [
        { path: 'css/app.css', separator: '\n\n', parts: [{ own: 'base.css', root: 'styles' }, { own: 'deep/more.css', root: 'styles' }, { own: 'extra.css' }] },
        { path: 'css/tight.css', parts: [{ own: 'base.css', root: 'styles' }, { own: 'extra.css' }] },
      ],
    });
    const { code, out } = ws.run();
    assert.equal(code, 0, out);
    // Each part loses its trailing blank lines; the separator alone sets the spacing.
    assert.equal(ws.read('css/app.css').toString(), '.base{}\n\n.more{}\n\n.own{}\n');
    assert.equal(ws.read('css/tight.css').toString(), '.base{}\n.own{}\n');
    const inputs = fs.readFileSync(path.join(ws.root, 'inputs.txt'), 'utf8').split('\n');
    assert.ok(inputs.includes(path.join(ws.root, 'shared/styles/deep/more.css')), 'a root\'s file is an input');
  } finally {
    ws.cleanup();
  }
});

test('a second run rewrites only what changed and removes what the manifest dropped', () => {
  const ws = workspace();
  try {
    ws.manifest(fullManifest());
    assert.equal(ws.run().code, 0);
    const js = path.join(ws.root, 'out/js/bundle.js');
    const old = new Date(2000, 0, 1);
    fs.utimesSync(js, old, old);
    ws.write('out/stale/left.txt', 'from an older manifest');
    ws.write('own/extra.css', '.own{color:blue}');
    const { code, out } = ws.run();
    assert.equal(code, 0, out);
    assert.equal(fs.statSync(js).mtime.getTime(), old.getTime(), 'unchanged bytes are not rewritten');
    assert.ok(ws.read('css/bundle.css').toString().endsWith('.own{color:blue}\n'));
    assert.equal(fs.existsSync(path.join(ws.root, 'out/stale')), false);
  } finally {
    ws.cleanup();
  }
});

test('refuses manifests that would build a wrong or incomplete tree', () => {
  const cases = [
    ['a version other than the pinned one', (m) => { m.packages.lib = '1.2.4'; }, /'lib' is 1\.2\.3 under node_modules, the manifest pins 1\.2\.4 \(run scripts\/setup\.sh\)/],
    ['a package that is not pinned', (m) => { delete m.packages.icons; }, /'icons' supplies a file but is not pinned/],
    ['a package without its licence notice', (m) => { m.files[4].notices.libraries.pop(); }, /no licence notice for: icons/],
    ['a url() to a file the manifest does not place', (m) => { m.files.splice(2, 1); }, /url\(fonts\/i\.woff2\?v=1\) .* names a file the manifest does not place/],
    ['a destination outside the tree', (m) => { m.files[0].path = '../escape.js'; }, /'\.\.\/escape\.js' must be a relative path/],
    ['a source outside its package', (m) => { m.files[0].parts[0].file = '../icons/LICENSE.txt'; }, /must be a relative path/],
    ['two entries writing one path', (m) => { m.files[1].path = 'js/bundle.js'; }, /two entries write js\/bundle\.js/],
    ['a missing own file', (m) => { m.files[1].parts[2].own = 'nope.css'; }, /own file nope\.css does not exist/],
    ['an unknown root', (m) => { m.files[1].parts[2].root = 'nowhere'; }, /own file extra\.css: no root named 'nowhere' under "roots"/],
    ['a root that is not a folder', (m) => { m.roots = { gone: '../gone' }; }, /root 'gone': folder \.\.\/gone does not exist/],
    ['an absolute root', (m) => { m.roots = { abs: '/tmp' }; }, /root 'abs': a relative folder is required/],
    ['a file climbing out of its root', (m) => { m.roots = { own: '.' }; m.files[1].parts[2] = { own: '../own/extra.css', root: 'own' }; }, /must be a relative path/],
    ['a separator that is not text', (m) => { m.files[1].separator = 2; }, /css\/bundle\.css: "separator" must be a text/],
    ['a package that is not installed', (m) => { m.packages.gone = '1.0.0'; m.files[0].parts.push({ package: 'gone', file: 'x.js' }); }, /'gone' is not installed/],
  ];
  for (const [what, change, message] of cases) {
    const ws = workspace();
    try {
      const m = fullManifest();
      change(m);
      ws.manifest(m);
      const { code, out } = ws.run();
      assert.equal(code, 1, `${what}: ${out}`);
      assert.match(out, message, what);
      assert.match(out, /^assemble: /m, what);
    } finally {
      ws.cleanup();
    }
  }
});
