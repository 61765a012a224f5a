// A very small test runner: tests run one after another, each bounded in time, each in a
// fresh browser context, each failed by any page fault its page collected. It prints one line
// per test and leaves the closing line "N passed, N failed" to the caller.

import fs from 'node:fs';
import path from 'node:path';

import { openPage } from './browser.mjs';
import { fixtureKey, fixtureSpec } from './fixture_app.mjs';

const TEST_TIMEOUT_MS = 90000;

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not finish within ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// The tests a --filter selects (all without one).
export function selectTests(tests, filter) {
  return filter ? tests.filter((t) => new RegExp(filter).test(t.name)) : tests;
}

// env: { browser, mock, nodeModules, fixtures (Map from fixtureKey to the origin serving that
//        fixture, or null when its generation failed), harness (origin),
//        theme (origin of the theme fixture, or null without a theme tree),
//        shotsDir (where screenshots go, or null) }
// A test gets { context, page, faults, allowConsoleError, mock, app, harness, theme, shot };
// shot(name) saves a screenshot of the window as <shotsDir>/<name>.png when shotsDir is set,
// for a person to look at.
// `counts` ({ running: the name of the test under way or null, passed, failed }) is kept up to
// date as the tests run, so that whoever has to stop the run can say where it was.
export async function runTests(tests, env, counts = { running: null, passed: 0, failed: 0 }) {
  for (const test of tests) {
    counts.running = test.name;
    const spec = fixtureSpec(test);
    // Either way the application is served at t.app.
    const app = spec ? env.fixtures.get(fixtureKey(spec)) : null;
    if (spec && !app) {
      counts.failed += 1;
      console.log(`FAIL  ${test.name} (the fixture application ${fixtureKey(spec)} was not generated)`);
      continue;
    }
    if (test.needs === 'theme' && !env.theme) {
      counts.failed += 1;
      console.log(`FAIL  ${test.name} (no theme tree: pass --theme-tree)`);
      continue;
    }
    env.mock.reset();
    const started = Date.now();
    let session;
    let error = null;
    let shot = null;
    let faultsSeen = [];
    try {
      session = await openPage(env.browser, { nodeModules: env.nodeModules });
      const t = {
        ...session,
        mock: env.mock,
        app,
        harness: env.harness,
        theme: env.theme,
        shot: async (name) => {
          if (!env.shotsDir) return;
          fs.mkdirSync(env.shotsDir, { recursive: true });
          await session.page.screenshot({ path: path.join(env.shotsDir, `${name}.png`) });
        },
      };
      await withTimeout(Promise.resolve().then(() => test.run(t)), test.timeoutMs ?? TEST_TIMEOUT_MS, test.name);
      // Scripts may still be finishing an answer; give late errors a moment to surface.
      await session.page.waitForTimeout(100);
      if (test.expectFaults) {
        // Self-tests of the harness: each of these faults must have been caught.
        for (const expected of test.expectFaults) {
          if (!session.faults.some((f) => expected.test(f))) {
            throw new Error(`expected a fault matching ${expected}, got: ${JSON.stringify(session.faults)}`);
          }
        }
      } else if (session.faults.length > 0) {
        throw new Error(`page faults:\n    ${session.faults.join('\n    ')}`);
      }
    } catch (err) {
      error = err;
      // A failed step is often the consequence of a page fault: show those too.
      if (session && session.faults.length > 0 && !String(err.message).includes('page faults')) {
        faultsSeen = session.faults;
      }
      if (session && env.shotsDir) {
        fs.mkdirSync(env.shotsDir, { recursive: true });
        // A picture of the page as the failure left it, for whoever reads the log.
        const file = path.join(env.shotsDir, `${test.name.replace(/[^A-Za-z0-9]+/g, '_').slice(0, 80)}.png`);
        await session.page
          .screenshot({ path: file, fullPage: true, timeout: 5000 })
          .then(() => (shot = file))
          .catch(() => {});
      }
    } finally {
      if (session) await session.context.close().catch(() => {});
    }
    const ms = Date.now() - started;
    if (error) {
      counts.failed += 1;
      console.log(`FAIL  ${test.name} (${ms} ms)`);
      console.log(indent(error.stack || String(error)));
      if (faultsSeen.length > 0) console.log(indent(`page faults:\n    ${faultsSeen.join('\n    ')}`));
      if (shot) console.log(`    screenshot: ${shot}`);
    } else {
      counts.passed += 1;
      console.log(`ok    ${test.name} (${ms} ms)`);
    }
  }
  counts.running = null;
  return { counts };
}

function indent(text) {
  return String(text)
    .split('\n')
    .map((l) => `    ${l}`)
    .join('\n');
}
