#!/usr/bin/env node
// Browser tests of the generated front end.
//
//   node tests/browser/run.mjs --binary build/mivora-dedadiza [--theme-tree DIR] [--filter REGEX] [--keep]
//                              [--budget-seconds N]
//
// Starts the mock back end, generates the applications the selected scenarios need (fixture
// applications, the bundled example) with the real program (their apiBaseUrl pointed at the
// mock), serves each on 127.0.0.1, and drives headless Chromium through the scenarios. With
// --theme-tree (the auth plugin's assembled theme, e.g. build/assembled/vanilla_js_auth_assets),
// the theme's own fixture pages are served with that tree under assets/ for the theme
// scenarios. Exit code 0 when all ran and passed, 1 on a failure,
// 77 when the run cannot happen on this machine (no Chromium or no playwright-core).
// With --budget-seconds (ctest passes a little less than the TIMEOUT it kills a run at, which
// would end it without a word) the run stops itself after that long and says which test was
// under way and how far the run had come.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { findChromium, launchBrowser } from './lib/browser.mjs';
import { MockBackend } from './lib/mock_backend.mjs';
import { runTests, selectTests } from './lib/runner.mjs';
import { StaticServer } from './lib/static_server.mjs';
import { backendData } from './fixture/backend_data.mjs';
import { fixtureKey, fixtureSpec, generateFixture } from './lib/fixture_app.mjs';

const SKIP = 77;

const here = path.dirname(fileURLToPath(import.meta.url));
const repoRoot = path.resolve(here, '..', '..');
const nodeModules = path.join(repoRoot, 'node_modules');

function parseArgs(argv) {
  const out = { binary: null, themeTree: null, filter: null, keep: false, budgetSeconds: null };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--binary') out.binary = argv[++i];
    else if (a === '--theme-tree') out.themeTree = argv[++i];
    else if (a === '--filter') out.filter = argv[++i];
    else if (a === '--keep') out.keep = true;
    else if (a === '--budget-seconds') out.budgetSeconds = Number(argv[++i]);
    else {
      console.error(`unknown argument: ${a}`);
      process.exit(2);
    }
  }
  return out;
}

function skip(reason) {
  console.log(`browser tests skipped: ${reason}`);
  process.exit(SKIP);
}

async function loadTests() {
  const dir = path.join(here, 'scenarios');
  const files = fs.readdirSync(dir).filter((f) => f.endsWith('.mjs')).sort();
  const tests = [];
  for (const f of files) {
    const mod = await import(path.join(dir, f));
    for (const t of mod.tests) tests.push({ ...t, name: `${path.basename(f, '.mjs')}: ${t.name}` });
  }
  return tests;
}

// The theme's fixture pages with the theme tree under assets/, as a generated front end has it.
function stageThemeFixture(themeTree, workDir) {
  if (!fs.existsSync(path.join(themeTree, 'css', 'style.bundle.css'))) {
    console.error(`--theme-tree must name an assembled theme tree (got ${themeTree})`);
    process.exit(2);
  }
  const root = path.join(workDir, 'theme');
  fs.cpSync(path.join(here, 'fixture', 'theme'), root, { recursive: true });
  fs.cpSync(themeTree, path.join(root, 'assets'), { recursive: true });
  return root;
}

// How far the run has come: the runner keeps the test under way and the counts up to date;
// `step` names what the run does outside the tests.
const progress = { step: 'starting', running: null, passed: 0, failed: 0 };

function whereTheRunIs() {
  const done = `${progress.passed} passed and ${progress.failed} failed before`;
  if (progress.running) return `while "${progress.running}" was running (${done} it)`;
  return `while ${progress.step} (${done})`;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const chromiumPath = findChromium();
  if (!chromiumPath) skip('no Chromium found (install the Debian package chromium)');
  let playwright;
  try {
    playwright = await import('playwright-core');
  } catch {
    skip('playwright-core is not installed (run scripts/setup.sh)');
  }
  if (!args.binary || !fs.existsSync(args.binary)) {
    console.error(`--binary must name the built program (got ${args.binary})`);
    process.exit(2);
  }
  const binary = path.resolve(args.binary);

  if (args.budgetSeconds !== null && !(args.budgetSeconds > 0)) {
    console.error(`--budget-seconds must be a positive number of seconds (got ${args.budgetSeconds})`);
    process.exit(2);
  }
  const watchdog =
    args.budgetSeconds &&
    setTimeout(() => {
      console.log(`browser tests: stopped after ${args.budgetSeconds} s, ${whereTheRunIs()}`);
      // What was under way did not finish: it counts as failed.
      console.log(`${progress.passed} passed, ${progress.failed + 1} failed`);
      process.exit(1);
    }, args.budgetSeconds * 1000);

  const workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'md-browser-'));
  const mock = new MockBackend(backendData());
  const servers = [];
  let browser = null;
  let result;
  try {
    progress.step = 'generating the applications';
    await mock.start();
    const tests = selectTests(await loadTests(), args.filter);
    // Only the fixtures the selected scenarios need are generated. A failed generation fails
    // every scenario that needs its output, loudly.
    const fixtures = new Map();
    for (const test of tests) {
      const spec = fixtureSpec(test);
      if (!spec || fixtures.has(fixtureKey(spec))) continue;
      const gen = generateFixture(binary, mock.baseUrl, workDir, spec);
      let origin = null;
      if (gen.outDir) {
        const appServer = await new StaticServer(gen.outDir).start();
        servers.push(appServer);
        origin = appServer.origin;
      } else {
        console.log(gen.error);
      }
      fixtures.set(fixtureKey(spec), origin);
    }
    const harnessServer = await new StaticServer(path.join(here, 'fixture', 'harness')).start();
    servers.push(harnessServer);
    let theme = null;
    if (args.themeTree) {
      const themeServer = await new StaticServer(stageThemeFixture(args.themeTree, workDir)).start();
      servers.push(themeServer);
      theme = themeServer.origin;
    }
    progress.step = 'starting the browser';
    browser = await launchBrowser(playwright, chromiumPath);
    result = await runTests(
      tests,
      {
        browser,
        mock,
        nodeModules,
        fixtures,
        harness: harnessServer.origin,
        theme,
        shotsDir: process.env.BROWSER_TEST_SHOTS || null,
      },
      progress,
    );
  } finally {
    progress.step = 'closing the browser and the servers';
    if (browser) await browser.close().catch(() => {});
    for (const s of servers) await s.stop();
    await mock.stop();
    if (args.keep) console.log(`kept ${workDir}`);
    else fs.rmSync(workDir, { recursive: true, force: true });
    clearTimeout(watchdog);
  }
  const { passed, failed } = result.counts;
  if (passed + failed === 0) console.log(`no test matches --filter ${args.filter}`);
  console.log(`${passed} passed, ${failed} failed`);
  if (passed + failed === 0) process.exit(1);
  process.exit(failed > 0 ? 1 : 0);
}

main().catch((err) => {
  console.log(err.stack || String(err));
  console.log(`browser tests: the run failed ${whereTheRunIs()}`);
  console.log(`${progress.passed} passed, ${progress.failed + 1} failed`);
  process.exit(1);
});
