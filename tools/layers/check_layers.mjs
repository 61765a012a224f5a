#!/usr/bin/env node
// Layer check: the modules under src/ build on each other in one direction only. Every module
// declares what it builds on with md_module(<name> ... DEPS <module>...) in its
// CMakeLists.txt; an #include may reach its own module and the modules its DEPS lead to,
// directly or through theirs, and nothing else. So a lower layer that includes a higher one
// (core reaching for json, the project services reaching for the commands) fails, and so
// does a DEPS list that runs in a circle.
//
//   node tools/layers/check_layers.mjs [<source root>]     (default: the repository's src/)
//
// A file belongs to the module whose folder (or one of its FOLDERS) holds it most closely;
// src/main.cpp is the program and may include every module. Includes that name no file under
// the source root (system headers, the generated embedded/ headers) are not looked at.
//
// Exit code 0 when every include runs downward, 1 when some do not (each one listed), 2 on a
// usage error.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// Every md_module() call under `root`: name, folders (relative to root, "/" separated) and DEPS.
export function readModules(root) {
  const modules = new Map();
  const visit = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) visit(full);
      else if (entry.name === 'CMakeLists.txt') {
        const text = fs.readFileSync(full, 'utf8').replace(/#[^\n]*/g, '');
        for (const call of text.matchAll(/md_module\(([^)]*)\)/g)) {
          const words = call[1].split(/\s+/).filter(Boolean);
          const folder = path.relative(root, dir).split(path.sep).join('/');
          const module = { name: words[0], folders: [folder], deps: [] };
          let section = null;
          for (const word of words.slice(1)) {
            if (['FOLDERS', 'DEPS', 'LIBS'].includes(word)) section = word;
            else if (section === 'FOLDERS') module.folders.push(`${folder}/${word}`);
            else if (section === 'DEPS') module.deps.push(word);
          }
          modules.set(module.name, module);
        }
      }
    }
  };
  visit(root);
  return modules;
}

// The module a file (relative to root, "/" separated) belongs to: the one with the longest
// folder that holds it; null for a file outside every module.
export function moduleOf(file, modules) {
  let best = null;
  let bestLength = -1;
  for (const module of modules.values()) {
    for (const folder of module.folders) {
      if ((folder === '' || file.startsWith(`${folder}/`)) && folder.length > bestLength) {
        best = module.name;
        bestLength = folder.length;
      }
    }
  }
  return best;
}

// The modules `name` builds on, directly or not, and the DEPS problems met on the way
// (unknown modules, circles).
function reachable(name, modules, problems) {
  const seen = new Set();
  const walk = (current, trail) => {
    for (const dep of modules.get(current).deps) {
      if (!modules.has(dep)) {
        problems.add(`module ${current} builds on ${dep}, which is no module`);
        continue;
      }
      if (trail.includes(dep)) {
        problems.add(`modules build on each other in a circle: ${[...trail, dep].join(' -> ')}`);
        continue;
      }
      if (seen.has(dep)) continue;
      seen.add(dep);
      walk(dep, [...trail, dep]);
    }
  };
  walk(name, [name]);
  return seen;
}

// The C++ sources under `root`, relative to it ("/" separated), in byte order.
export function sourceFiles(root) {
  const files = [];
  const visit = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) visit(full);
      else if (/\.(h|hpp|cpp|cc)$/.test(entry.name)) files.push(path.relative(root, full).split(path.sep).join('/'));
    }
  };
  visit(root);
  return files.sort();
}

// Every include that runs against the layers, as "file:line: ..." lines, and the DEPS problems
// (findings), and how many modules there are (moduleCount).
export function checkLayers(root) {
  const modules = readModules(root);
  const problems = new Set();
  const below = new Map();
  for (const name of modules.keys()) below.set(name, reachable(name, modules, problems));

  const findings = [...problems];
  for (const file of sourceFiles(root)) {
    const owner = moduleOf(file, modules);
    if (owner === null) continue; // the program's entry: it may include everything
    const lines = fs.readFileSync(path.join(root, file), 'utf8').split('\n');
    lines.forEach((line, i) => {
      const include = line.match(/^\s*#\s*include\s*"([^"]+)"/);
      if (!include) return;
      const besideFile = path.posix.normalize(path.posix.join(path.posix.dirname(file), include[1]));
      const target = fs.existsSync(path.join(root, include[1]))
        ? include[1]
        : fs.existsSync(path.join(root, besideFile)) ? besideFile : null;
      if (target === null) return;
      const targetModule = moduleOf(target, modules);
      if (targetModule === null || targetModule === owner || below.get(owner).has(targetModule)) return;
      findings.push(`src/${file}:${i + 1}: ${owner} includes ${include[1]} of ${targetModule}, which it does not build on`);
    });
  }
  return { findings, moduleCount: modules.size };
}

function main() {
  const args = process.argv.slice(2);
  if (args.length > 1 || args.some((a) => a.startsWith('-'))) {
    console.error('usage: check_layers.mjs [<source root>]');
    process.exit(2);
  }
  const root = args[0] ?? path.resolve(here, '../../src');
  const { findings, moduleCount } = checkLayers(root);
  if (findings.length > 0) {
    for (const finding of findings) console.log(finding);
    console.log(`${findings.length} place(s) run against the layers`);
    process.exit(1);
  }
  console.log(`${moduleCount} modules: every include runs to a module below`);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
