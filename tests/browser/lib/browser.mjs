// Headless Chromium (the system's own build, never a downloaded one) driven by playwright-core,
// with the network closed: CDN libraries come from the pinned copies under node_modules, web
// fonts get an empty stylesheet, Google's sign-in client an empty script, 127.0.0.1 passes,
// and every other address is refused and counted as a fault. Uncaught page errors and console errors are faults too; a test fails
// when its page collected any. Every page counts its pending short timers (opening.mjs).

import fs from 'node:fs';
import path from 'node:path';
import { watchDeferredStepsIn } from './opening.mjs';
import { contentTypeOf } from './static_server.mjs';

export const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  // Preconnect hints (the font service's) open sockets without a request that routing could
  // catch: no name but the loopback ones resolves, so nothing leaves the machine.
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost',
];

// CHROMIUM_PATH, when set, is the only browser tried (so another build can be tested, and a
// wrong path reports the run skipped rather than quietly using the system's).
export function findChromium() {
  const chosen = process.env.CHROMIUM_PATH;
  if (chosen) return fs.existsSync(chosen) ? chosen : null;
  return ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p)) ?? null;
}

// Launches the browser. playwright-core starts Chromium with a fresh temporary --user-data-dir
// of its own (it refuses one passed in args) and deletes it on close, so no profile state
// survives between runs; each test also gets a new, empty browser context.
export async function launchBrowser(playwright, executablePath) {
  return playwright.chromium.launch({
    executablePath,
    headless: true,
    args: CHROMIUM_ARGS,
    timeout: 30000,
  });
}

// https://cdn.jsdelivr.net/npm/<name>@<version>/<path> (name may be scoped) -> file under
// node_modules, or an error text saying why it cannot be served.
export function resolveCdnFile(nodeModules, url) {
  const u = new URL(url);
  const m = /^\/npm\/((?:@[^/]+\/)?[^/@]+)@([^/]+)(\/.*)?$/.exec(u.pathname);
  if (!m) return { error: `unrecognised CDN address ${url}` };
  const [, name, version, rest] = m;
  const pkgDir = path.join(nodeModules, name);
  const pkgFile = path.join(pkgDir, 'package.json');
  if (!fs.existsSync(pkgFile)) return { error: `${name} is not installed under node_modules (asked by ${url})` };
  const pkg = JSON.parse(fs.readFileSync(pkgFile, 'utf8'));
  // A page may pin a full version or only a major ("sweetalert2@11"): the local copy must match.
  const installed = pkg.version;
  if (!(installed === version || installed.startsWith(version + '.'))) {
    return { error: `${url} asks ${name}@${version} but node_modules holds ${installed}` };
  }
  let rel = rest && rest !== '/' ? rest.slice(1) : pkg.jsdelivr || pkg.main || 'index.js';
  const file = path.resolve(pkgDir, rel);
  if (!file.startsWith(pkgDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    return { error: `${url}: no file ${rel} in ${name}@${installed}` };
  }
  return { file };
}

const FONT_HOSTS = new Set(['fonts.googleapis.com', 'fonts.gstatic.com', 'fonts.bunny.net', 'rsms.me']);
const LOCAL_HOSTS = new Set(['127.0.0.1', 'localhost', '[::1]']);

// A new page in a new context with the routing and the fault collection of this harness.
// Returns { context, page, faults, allowConsoleError(regex) }.
export async function openPage(browser, { nodeModules }) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, locale: 'en-US' });
  const faults = [];
  const allowed = [];
  const isAllowed = (text) => allowed.some((re) => re.test(text));

  await context.route(
    () => true,
    async (route) => {
      const url = route.request().url();
      let u;
      try {
        u = new URL(url);
      } catch {
        return route.continue();
      }
      if (u.protocol === 'data:' || u.protocol === 'blob:') return route.continue();
      if (LOCAL_HOSTS.has(u.hostname)) return route.continue();
      if (u.hostname === 'cdn.jsdelivr.net') {
        const hit = resolveCdnFile(nodeModules, url);
        if (hit.error) {
          faults.push(`CDN: ${hit.error}`);
          return route.fulfill({ status: 404, body: '' });
        }
        return route.fulfill({
          status: 200,
          headers: { 'Access-Control-Allow-Origin': '*', 'Content-Type': contentTypeOf(hit.file) },
          body: fs.readFileSync(hit.file),
        });
      }
      // Google's sign-in client on the login overlay's page: an empty script, so the page
      // loads as it would with a client id and no Google account at hand.
      if (u.hostname === 'accounts.google.com' && u.pathname === '/gsi/client') {
        return route.fulfill({ status: 200, headers: { 'Content-Type': 'text/javascript' }, body: '' });
      }
      if (FONT_HOSTS.has(u.hostname)) {
        const css = u.hostname === 'fonts.googleapis.com' || u.pathname.endsWith('.css');
        return route.fulfill({
          status: css ? 200 : 404,
          headers: { 'Content-Type': css ? 'text/css' : 'text/plain', 'Access-Control-Allow-Origin': '*' },
          body: '',
        });
      }
      faults.push(`external request refused: ${url}`);
      return route.abort('blockedbyclient');
    },
  );

  // Lets a scenario wait until something it opened has finished opening (opening.mjs).
  await watchDeferredStepsIn(context);
  const page = await context.newPage();
  // Generous: these only bound how long a failing step waits, and a loaded machine is slow
  // to start pages.
  page.setDefaultTimeout(15000);
  page.setDefaultNavigationTimeout(30000);
  page.on('pageerror', (err) => faults.push(`page error: ${err.message}`));
  page.on('console', (msg) => {
    if (msg.type() !== 'error') return;
    const loc = msg.location();
    const text = `console error: ${msg.text()}${loc?.url ? ` (${loc.url}:${loc.lineNumber})` : ''}`;
    if (!isAllowed(text)) faults.push(text);
  });
  // A dialog from window.alert/confirm would block the page forever; record and dismiss it.
  page.on('dialog', (dialog) => {
    faults.push(`unexpected ${dialog.type()} dialog: ${dialog.message()}`);
    dialog.dismiss().catch(() => {});
  });

  return {
    context,
    page,
    faults,
    allowConsoleError(re) {
      allowed.push(re);
    },
  };
}
