// The application shell of a vanilla-js-auth front end against the mock authentication
// service: the guard, the login page, the sidebar with the signed-in user, logout, the end of
// a session on a 401 answer, and a sidebar that cannot be fetched.

import assert from 'node:assert/strict';
import { header } from '../lib/app_helpers.mjs';
import {
  ANN,
  activeLinks,
  loginAlert,
  loginIsRefused,
  logoutAsksFirst,
  sidebarUser,
  signedOutVisitsEndOnLoginAlsoAfterLogout,
  signIn,
  storedSession,
  submitLogin,
  waitForSidebarLoaded,
  watchSidebarLoaded,
} from '../lib/shell_helpers.mjs';

// A scenario on the generated shell of fixture/auth_shell.json.
function onShell(name, run) {
  return { name, needs: 'generated', fixture: 'auth_shell.json', run };
}

export const tests = [
  onShell('the landing page without a session lands on login.html', async (t) => {
    await t.page.goto(`${t.app}/index.html`);
    await t.page.waitForURL(/\/login\.html$/);
    await t.page.locator('#login-form').waitFor();
    assert.equal(await t.page.title(), 'Login - Shell Shop');
    assert.equal((await loginAlert(t.page)).shown, false);
  }),
  // The pages with a read permission and the one without alike, in a fresh browser and after
  // Logout.
  onShell('a signed-out visitor opening any page lands on login.html before any data request', async (t) => {
    await signedOutVisitsEndOnLoginAlsoAfterLogout(t, ['index', 'orders', 'customers', 'category']);
  }),
  onShell('a session ended by inactivity is explained before any input, in the primary style', async (t) => {
    await t.page.goto(`${t.app}/login.html?reason=idle_timeout`);
    await t.page.locator('#login-form').waitFor();
    const alert = await loginAlert(t.page);
    assert.equal(alert.shown, true);
    assert.equal(alert.text, 'Session expired due to inactivity. Please sign in again.');
    assert.ok(alert.classes.includes('alert-primary'), alert.classes.join(' '));
    assert.ok(!alert.classes.includes('alert-danger'), alert.classes.join(' '));
    await t.shot('shell-login-idle');
  }),
  onShell('signing in: empty fields, a wrong password, then the right one lands on the landing page', async (t) => {
    const { page } = t;
    // The refused password is an HTTP 401, which the browser logs.
    t.allowConsoleError(/status of 401/);
    await watchSidebarLoaded(page);
    await loginIsRefused(t, '#login-error:not(.d-none)');
    // The refusal in the danger style.
    assert.ok((await loginAlert(page)).classes.includes('alert-danger'));

    await submitLogin(t, { username: ` ${ANN.username} `, password: ANN.password });
    await page.waitForURL(/\/index\.html$/);
    await waitForSidebarLoaded(page);
    const login = t.mock.requestsTo('/auth/session/login').at(-1);
    assert.deepEqual(login.body, { app_code: 'SHOP', username: 'ann', password: 'secret1' });
    const session = await storedSession(page);
    assert.match(session.access, /^[\w-]+\.[\w-]+\.[\w-]+$/);
    assert.equal(session.user.full_name, 'Ann Marie Example');

    // The sidebar: the user, the current page, and only the pages the user may read.
    assert.deepEqual(await sidebarUser(page), { initials: 'AM', name: 'Ann Marie Example', role: 'Administrator' });
    assert.deepEqual(await activeLinks(page), ['index.html']);
    assert.equal(await page.locator('#kt_app_sidebar a[href="orders.html"]').isVisible(), true);
    assert.equal(await page.locator('#kt_app_sidebar .menu-item[data-permission="customers.read"]').isVisible(), false);
    assert.equal(await page.locator('#kt_app_sidebar .menu-item[data-permission="customers.read"]').count(), 1);
    // The landing page's quick links, groups opened into their pages.
    const quick = await page
      .locator('#kt_app_content .btn-light-primary')
      .evaluateAll((links) => links.map((a) => `${a.getAttribute('href')} ${a.textContent.trim()}`));
    assert.deepEqual(quick, ['orders.html Orders', 'customers.html Customers', 'category.html Categories']);
    await t.shot('shell-index');
  }),
  onShell('logout asks first, tells the service and lands on login.html', async (t) => {
    const { page } = t;
    await signIn(t);
    await logoutAsksFirst(t);
    // Signed out for good: the landing page sends the visitor back.
    await page.goto(`${t.app}/index.html`);
    await page.waitForURL(/\/login\.html$/);
  }),
  onShell('API requests carry the session and the key; a 401 answer ends on login.html', async (t) => {
    const { page } = t;
    t.allowConsoleError(/status of 401/);
    await signIn(t);
    const { access } = await storedSession(page);
    t.mock.override('/orders/datatables', () => ({ status: 401, body: { success: false, message: 'expired' } }));
    // What a page script does: a jQuery request to the back end.
    await page.evaluate(() => {
      $.ajax({ url: APP_CONFIG.apiBaseUrl + '/orders/datatables', type: 'POST', contentType: 'application/json', data: '{}' });
    });
    await page.waitForURL(/\/login\.html$/);
    const sent = t.mock.requestsTo('/orders/datatables')[0];
    assert.equal(header(sent, 'authorization'), `Bearer ${access}`);
    assert.equal(header(sent, 'x-api-key'), 'key-123');
    assert.deepEqual(await storedSession(page), { access: null, refresh: null, user: null });
  }),
  onShell('the current page is found without its extension, and its group opens', async (t) => {
    const { page } = t;
    await signIn(t);
    const group = page.locator('#kt_app_sidebar .menu-item.menu-accordion');
    assert.equal(await page.locator('#kt_app_sidebar a[href="category.html"]').isVisible(), false);
    // A server that answers "category" for category.html: the link to category.html is it.
    await page.evaluate(() => setSidebarActiveState(document.getElementById('kt_app_sidebar'), 'category'));
    assert.deepEqual(await activeLinks(page), ['index.html', 'category.html']);
    assert.equal(await page.locator('#kt_app_sidebar a[href="category.html"]').isVisible(), true);
    assert.match(await group.getAttribute('class'), /\bhere\b.*\bshow\b/);
    // The theme's accordion still works on the opened group: a click folds it.
    await group.locator('> .menu-link').click();
    await page.locator('#kt_app_sidebar a[href="category.html"]').waitFor({ state: 'hidden' });
    // An unknown page marks nothing.
    const warnings = [];
    page.on('console', (msg) => msg.type() === 'warning' && warnings.push(msg.text()));
    // The page's console reaches the test a moment after the page wrote it: a marker written
    // after the call arrives after whatever the call wrote.
    const marker = page.waitForEvent('console', (msg) => msg.text() === 'marker: the call has returned');
    await page.evaluate(() => {
      setSidebarActiveState(document.getElementById('kt_app_sidebar'), 'nowhere.html');
      console.info('marker: the call has returned');
    });
    await marker;
    assert.deepEqual(warnings, ['[sidebar] Active link not found for page: nowhere.html']);
  }),
  onShell('a sidebar that cannot be fetched still fires sidebar:loaded', async (t) => {
    const { page } = t;
    t.allowConsoleError(/status of 500/);
    await signIn(t);
    await page.route(/\/sidebar\.html$/, (route) => route.fulfill({ status: 500, body: 'down' }));
    await page.reload();
    await waitForSidebarLoaded(page);
    assert.equal(await page.locator('#kt_app_sidebar').innerHTML(), '');
    assert.equal(await page.evaluate(() => window.__sidebarLoadedCount), 1);
  }),
];
