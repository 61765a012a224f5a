#!/usr/bin/env node
// Assembles an asset tree from npm packages and our own files, as a manifest describes it.
//
//   node tools/assemble_assets/assemble.mjs --manifest <manifest.json> --out <folder>
//        [--node-modules <folder>] [--inputs-file <file>]
//
// The build embeds the assembled folder into the program (cmake/assemble.cmake runs this when
// CMake configures). Third-party files are never committed: they come from node_modules,
// installed by `npm ci` from the pinned root package-lock.json, and the manifest says which
// file of which package goes where, in which order, under which licence banner.
//
// Manifest (JSON; "own" paths are relative to the manifest's folder, or to a named root):
//   {
//     "packages": { "<folder under node_modules>": "<exact version>", ... },
//     "roots": { "<name>": "<folder relative to the manifest's folder>", ... },
//     "files": [
//       { "path": "<dest>", "parts": [<part>, ...],     text parts joined in order, each
//         "separator": "<text>" },                      without its trailing white space, by
//                                                       the separator ("\n" when not given)
//       { "path": "<dest>", "copy": <source> },         bytes copied as they are
//       { "path": "<dest>", "notices": { "intro": "<own text file>",
//                                         "libraries": [<notice>, ...] } }
//     ],
//     "folders": [ { "path": "<dest folder>", "own": "<own folder>" } ]   copied file by file
//   }
//   <source>: { "package": "<name>", "file": "<path in the package>" }
//           | { "own": "<path>" }
//           | { "own": "<path>", "root": "<name>" }   an own file under a named root: the
//                                                     same files shared by several manifests
//           | { "script": "<own .mjs>" }   its default export (ctx) returns a string or Buffer
//   <part>:   a <source>; a package part of a .js or .css file is preceded by a licence
//             banner, and url()s in CSS parts are rewritten to where the manifest puts the
//             files they name.
//   <notice>: { "package": "<name>", "license": "<file in the package>" | { "own": "<path>" },
//               "note": "<optional text, e.g. where the library is bundled>" }
//
// Every package a file is taken from must be pinned under "packages" (the installed version
// must match) and must have a notice. The output folder ends up holding exactly the
// manifest's files; files whose bytes did not change are not rewritten, so the build does
// not re-embed them. With --inputs-file, the absolute paths of everything read are written
// there, one per line, for CMake to re-run the assembly when one of them changes.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

class AssemblyError extends Error {}

function fail(message) {
  throw new AssemblyError(message);
}

function parseArgs(argv) {
  const args = { manifest: null, out: null, nodeModules: null, inputsFile: null };
  const names = { '--manifest': 'manifest', '--out': 'out', '--node-modules': 'nodeModules', '--inputs-file': 'inputsFile' };
  for (let i = 0; i < argv.length; i++) {
    const key = names[argv[i]];
    if (!key || i + 1 >= argv.length) fail(`unknown or incomplete argument: ${argv[i]}`);
    args[key] = path.resolve(argv[++i]);
  }
  if (!args.manifest || !args.out) fail('--manifest and --out are required');
  return args;
}

// A relative path that stays inside its base: no absolute path, no "..", no empty segment.
function checkRelative(rel, what) {
  if (typeof rel !== 'string' || rel === '') fail(`${what}: a relative path is required`);
  const parts = rel.split('/');
  if (path.isAbsolute(rel) || rel.includes('\\') || parts.some((p) => p === '' || p === '.' || p === '..')) {
    fail(`${what}: '${rel}' must be a relative path without '.', '..' or empty segments`);
  }
  return rel;
}

class Assembly {
  constructor({ manifestPath, nodeModules }) {
    this.manifestPath = manifestPath;
    this.ownRoot = path.dirname(manifestPath);
    this.nodeModules = nodeModules;
    this.inputs = new Set([manifestPath, fileURLToPath(import.meta.url)]);
    this.manifest = this.readJson(manifestPath, 'manifest');
    this.roots = this.namedRoots(this.manifest.roots ?? {});
    this.pinned = this.manifest.packages ?? {};
    this.packageInfo = new Map();
    this.usedPackages = new Set();
    this.outputs = new Map(); // dest path -> Buffer
    this.placedSources = new Map(); // absolute source file -> dest path (for url() rewriting)
  }

  readJson(file, what) {
    try {
      return JSON.parse(fs.readFileSync(file, 'utf8'));
    } catch (err) {
      fail(`cannot read the ${what} ${file}: ${err.message}`);
    }
  }

  // name, version and licence of an installed package, checked against the pinned version.
  pkg(name) {
    if (this.packageInfo.has(name)) return this.packageInfo.get(name);
    checkRelative(name.replace(/^@[^/]+\//, ''), `package name '${name}'`);
    const dir = path.join(this.nodeModules, name);
    const file = path.join(dir, 'package.json');
    if (!fs.existsSync(file)) fail(`package '${name}' is not installed under ${this.nodeModules} (run scripts/setup.sh)`);
    this.inputs.add(file);
    const json = this.readJson(file, `package.json of '${name}'`);
    const pinned = this.pinned[name];
    if (pinned !== undefined && json.version !== pinned) {
      fail(`package '${name}' is ${json.version} under node_modules, the manifest pins ${pinned} (run scripts/setup.sh)`);
    }
    const license = json.license ?? json.licenses?.[0]?.type ?? 'unknown licence';
    const info = { name, dir, realName: json.name, version: json.version, license, pinned: pinned !== undefined };
    this.packageInfo.set(name, info);
    return info;
  }

  packageFile(name, rel) {
    const info = this.pkg(name);
    if (!info.pinned) fail(`package '${name}' supplies a file but is not pinned under "packages"`);
    this.usedPackages.add(name);
    const file = path.join(info.dir, checkRelative(rel, `file of package '${name}'`));
    if (!fs.existsSync(file) || !fs.statSync(file).isFile()) fail(`package '${name}' ${info.version} has no file ${rel}`);
    this.inputs.add(file);
    return file;
  }

  // A root may lie outside the manifest's folder (a folder of files several manifests
  // share), so it may climb with "..", but it is always relative and must exist.
  namedRoots(roots) {
    const named = new Map();
    for (const [name, rel] of Object.entries(roots)) {
      if (typeof rel !== 'string' || rel === '' || path.isAbsolute(rel) || rel.includes('\\')) {
        fail(`root '${name}': a relative folder is required`);
      }
      const dir = path.resolve(this.ownRoot, rel);
      if (!fs.existsSync(dir) || !fs.statSync(dir).isDirectory()) fail(`root '${name}': folder ${rel} does not exist`);
      named.set(name, dir);
    }
    return named;
  }

  // `root` names one of the manifest's roots; without it the file lies next to the manifest.
  ownFile(rel, root) {
    let base = this.ownRoot;
    if (root !== undefined) {
      base = this.roots.get(root);
      if (!base) fail(`own file ${rel}: no root named '${root}' under "roots"`);
    }
    const file = path.join(base, checkRelative(rel, 'own file'));
    const where = root === undefined ? 'next to the manifest' : `under the root '${root}'`;
    if (!fs.existsSync(file) || !fs.statSync(file).isFile()) fail(`own file ${rel} does not exist ${where}`);
    this.inputs.add(file);
    return file;
  }

  // { file, bytes, pkg } of a source; `file` is null for a script's output.
  async read(source, what) {
    if (source?.package !== undefined) {
      const file = this.packageFile(source.package, source.file);
      return { file, bytes: fs.readFileSync(file), pkg: this.pkg(source.package) };
    }
    if (source?.own !== undefined) {
      const file = this.ownFile(source.own, source.root);
      return { file, bytes: fs.readFileSync(file), pkg: null };
    }
    if (source?.script !== undefined) {
      const file = this.ownFile(source.script);
      const mod = await import(pathToFileURL(file).href);
      if (typeof mod.default !== 'function') fail(`${source.script} must export a default function`);
      const result = await mod.default({
        packageFile: (name, rel) => this.packageFile(name, rel),
        ownFile: (rel) => this.ownFile(rel),
      });
      if (typeof result !== 'string' && !Buffer.isBuffer(result)) fail(`${source.script} returned neither text nor bytes`);
      return { file: null, bytes: Buffer.from(result), pkg: null };
    }
    fail(`${what}: a source needs "package" and "file", "own" or "script"`);
  }

  place(dest, bytes) {
    if (this.outputs.has(dest)) fail(`two entries write ${dest}`);
    this.outputs.set(dest, bytes);
  }

  async run() {
    const files = this.manifest.files ?? [];
    const folders = this.manifest.folders ?? [];
    // Copies first, so that every CSS part knows where the files its url()s name end up.
    for (const entry of files) {
      if (entry.copy === undefined) continue;
      const dest = checkRelative(entry.path, 'file path');
      const { file, bytes } = await this.read(entry.copy, dest);
      if (file) this.placedSources.set(file, dest);
      this.place(dest, bytes);
    }
    for (const folder of folders) this.copyOwnFolder(folder);
    for (const entry of files) {
      if (entry.copy !== undefined) continue;
      const dest = checkRelative(entry.path, 'file path');
      if (Array.isArray(entry.parts)) this.place(dest, await this.join(dest, entry.parts, entry.separator));
      else if (entry.notices) this.place(dest, this.notices(entry.notices));
      else fail(`${dest}: an entry needs "parts", "copy" or "notices"`);
    }
    this.checkNotices(files);
  }

  copyOwnFolder({ path: destFolder = '', own }) {
    const root = path.join(this.ownRoot, checkRelative(own, 'own folder'));
    if (!fs.existsSync(root) || !fs.statSync(root).isDirectory()) fail(`own folder ${own} does not exist`);
    if (destFolder !== '') checkRelative(destFolder, 'folder path');
    const walk = (dir, rel) => {
      for (const name of fs.readdirSync(dir).sort()) {
        const abs = path.join(dir, name);
        const relPath = rel ? `${rel}/${name}` : name;
        if (fs.statSync(abs).isDirectory()) {
          // A file added to a folder changes the folder: the assembly must run again.
          this.inputs.add(abs);
          walk(abs, relPath);
        } else {
          const dest = destFolder ? `${destFolder}/${relPath}` : relPath;
          this.inputs.add(abs);
          this.placedSources.set(abs, dest);
          this.place(dest, fs.readFileSync(abs));
        }
      }
    };
    this.inputs.add(root);
    walk(root, '');
  }

  async join(dest, parts, separator = '\n') {
    if (typeof separator !== 'string') fail(`${dest}: "separator" must be a text`);
    const ext = path.extname(dest);
    const texts = [];
    for (const [i, part] of parts.entries()) {
      const { file, bytes, pkg } = await this.read(part, `${dest} part ${i + 1}`);
      let text = stripSourceMap(bytes.toString('utf8'));
      if (ext === '.css' && file) text = this.rebaseUrls(text, file, dest);
      if (pkg && (ext === '.js' || ext === '.css')) {
        const shown = pkg.realName === pkg.name ? pkg.name : `${pkg.realName} (as ${pkg.name})`;
        texts.push(`/*! ${shown} ${pkg.version} | ${pkg.license} licence | see THIRD-PARTY-NOTICES.txt */`);
      }
      texts.push(text.replace(/\s+$/, ''));
      // Scripts written for a file of their own may end without a semicolon; the next part
      // must not continue their last statement.
      if (ext === '.js' && !texts[texts.length - 1].endsWith(';')) texts.push(';');
    }
    return Buffer.from(texts.join(separator) + '\n');
  }

  // url(...) in a stylesheet names a file relative to the stylesheet's own place. Moved into
  // `dest`, it must name where the manifest put that file; a file the manifest does not place
  // would be missing from the tree, which is an error.
  rebaseUrls(css, sourceFile, dest) {
    return css.replace(/url\(\s*(['"]?)([^'")]+)\1\s*\)/g, (whole, quote, url) => {
      if (/^(data:|[a-z][a-z0-9+.-]*:|\/|#)/i.test(url)) return whole;
      const [bare, suffix = ''] = url.split(/(?=[?#])/, 2);
      const target = path.resolve(path.dirname(sourceFile), bare);
      const placed = this.placedSources.get(target);
      if (!placed) fail(`${dest}: url(${url}) in ${sourceFile} names a file the manifest does not place`);
      const rel = path.posix.relative(path.posix.dirname(dest), placed);
      return `url(${quote}${rel}${suffix}${quote})`;
    });
  }

  notices({ intro, libraries }) {
    const sections = [];
    if (intro) sections.push(fs.readFileSync(this.ownFile(intro), 'utf8').replace(/\s+$/, ''));
    for (const lib of libraries ?? []) {
      const info = this.pkg(lib.package);
      const licenseFile =
        typeof lib.license === 'string'
          ? path.join(info.dir, checkRelative(lib.license, `licence of '${lib.package}'`))
          : lib.license?.own !== undefined
            ? this.ownFile(lib.license.own)
            : fail(`notice of '${lib.package}': "license" must name a file`);
      if (!fs.existsSync(licenseFile)) fail(`notice of '${lib.package}': ${licenseFile} does not exist`);
      this.inputs.add(licenseFile);
      const name = info.realName === info.name ? info.name : `${info.realName} (installed as ${info.name})`;
      const heading = `${name}${info.pinned ? ` ${info.version}` : ''} - ${info.license} licence${lib.note ? ` - ${lib.note}` : ''}`;
      const text = fs.readFileSync(licenseFile, 'utf8').replace(/\r\n/g, '\n').replace(/\s+$/, '');
      sections.push(`${'='.repeat(78)}\n${heading}\n${'='.repeat(78)}\n\n${text}`);
    }
    return Buffer.from(sections.join('\n\n\n') + '\n');
  }

  // Every package that supplies a file must have its licence text in the notices.
  checkNotices(files) {
    const noticed = new Set();
    for (const entry of files) for (const lib of entry.notices?.libraries ?? []) noticed.add(lib.package);
    const missing = [...this.usedPackages].filter((name) => !noticed.has(name));
    if (missing.length > 0) fail(`no licence notice for: ${missing.join(', ')}`);
  }
}

// Source-map references point at files the tree does not carry.
function stripSourceMap(text) {
  return text.replace(/\n?[ \t]*(\/\/# sourceMappingURL=[^\n]*|\/\*# sourceMappingURL=[^*]*\*\/)[ \t]*(?=\n|$)/g, '');
}

// Makes `outDir` hold exactly `outputs`, touching only what changed.
function sync(outDir, outputs) {
  fs.mkdirSync(outDir, { recursive: true });
  const prune = (dir, rel) => {
    for (const name of fs.readdirSync(dir)) {
      const abs = path.join(dir, name);
      const relPath = rel ? `${rel}/${name}` : name;
      if (fs.statSync(abs).isDirectory()) {
        prune(abs, relPath);
        if (fs.readdirSync(abs).length === 0) fs.rmdirSync(abs);
      } else if (!outputs.has(relPath)) fs.rmSync(abs);
    }
  };
  prune(outDir, '');
  let written = 0;
  for (const [rel, bytes] of outputs) {
    const file = path.join(outDir, rel);
    if (fs.existsSync(file) && fs.readFileSync(file).equals(bytes)) continue;
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, bytes);
    written += 1;
  }
  return written;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const here = path.dirname(fileURLToPath(import.meta.url));
  const nodeModules = args.nodeModules ?? path.resolve(here, '..', '..', 'node_modules');
  const assembly = new Assembly({ manifestPath: args.manifest, nodeModules });
  await assembly.run();
  const written = sync(args.out, assembly.outputs);
  if (args.inputsFile) {
    fs.mkdirSync(path.dirname(args.inputsFile), { recursive: true });
    fs.writeFileSync(args.inputsFile, [...assembly.inputs].sort().join('\n') + '\n');
  }
  console.log(`assembled ${assembly.outputs.size} files into ${args.out} (${written} written)`);
}

main().catch((err) => {
  console.error(`assemble: ${err instanceof AssemblyError ? err.message : err.stack || err}`);
  process.exit(1);
});
