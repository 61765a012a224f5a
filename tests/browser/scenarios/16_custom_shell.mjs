// The application shell of a vanilla-js-custom front end against the mock authentication
// service: the guard and the login page, the sidebar with its accordions, the signed-in user
// and logout, the shell's toast, and the sidebar on a narrow screen.

import assert from 'node:assert/strict';
import { openList } from '../lib/app_helpers.mjs';
import {
  ANN,
  loginIsRefused,
  logoutAsksFirst,
  signedOutVisitsEndOnLoginAlsoAfterLogout,
  signIn,
  storedSession,
  submitLogin,
  waitForSidebarLoaded,
  watchSidebarLoaded,
} from '../lib/shell_helpers.mjs';
import { assertAbout, transitionsSettled } from '../lib/layout_checks.mjs';
import { finishedOpening } from '../lib/opening.mjs';
import { pauseClockAhead } from '../lib/page_clock.mjs';

// A scenario on the generated shell of fixture/custom_shell.json.
function onShell(name, run) {
  return { name, needs: 'generated', fixture: 'custom_shell.json', run };
}

// The error box of the login page: { shown, text }.
async function loginError(page) {
  return page.locator('#login-error').evaluate((el) => ({
    shown: el.classList.contains('visible') && getComputedStyle(el).display !== 'none',
    text: el.textContent.trim(),
  }));
}

// The hrefs of the sidebar's active links, and the labels of its open groups.
async function sidebarState(page) {
  return page.evaluate(() => ({
    active: Array.from(document.querySelectorAll('#sidebar-container .sidebar-nav-item.active')).map((a) =>
      a.getAttribute('href'),
    ),
    expanded: Array.from(document.querySelectorAll('#sidebar-container .sidebar-nav-accordion.expanded')).map((g) =>
      g.querySelector(':scope > .sidebar-nav-accordion-toggle .sidebar-nav-item-label').textContent.trim(),
    ),
  }));
}

// Serves the generated landing page's markup at other addresses of the application, so that
// the shell runs there as it runs on every page: its scripts and the sidebar see that address.
async function serveShellAt(t, pattern) {
  const html = await (await fetch(`${t.app}/index.html`)).text();
  await t.page.route(pattern, (route) => route.fulfill({ status: 200, contentType: 'text/html', body: html }));
}

// Whether the sidebar lies wholly left of the window.
async function sidebarOffScreen(page) {
  const box = await page.locator('#app-sidebar').boundingBox();
  return box.x + box.width <= 0;
}

// The sidebar slides; wait for it to come to rest before measuring.
const sidebarSettled = (page) => transitionsSettled(page);

export const tests = [
  onShell('the landing page needs a session; the login page explains, refuses and signs in', async (t) => {
    const { page } = t;
    // The refused password is an HTTP 401, which the browser logs.
    t.allowConsoleError(/status of 401/);
    await page.goto(`${t.app}/index.html`);
    await page.waitForURL(/\/login\.html$/);
    await page.locator('#login-form').waitFor();
    assert.equal(await page.title(), 'Login - Custom Shop');
    assert.equal((await loginError(page)).shown, false);
    await t.shot('custom-login');

    // An idle logout is explained before any input, in the box's own style.
    await page.goto(`${t.app}/login.html?reason=idle_timeout`);
    await page.locator('#login-error.visible').waitFor();
    assert.deepEqual(await loginError(page), {
      shown: true,
      text: 'Session expired due to inactivity. Please sign in again.',
    });

    await watchSidebarLoaded(page);
    await loginIsRefused(t, '#login-error.visible');
    assert.equal(await page.locator('#login-btn-text').isVisible(), true);

    await submitLogin(t, ANN);
    await page.waitForURL(/\/index\.html$/);
    await waitForSidebarLoaded(page);
    assert.equal((await storedSession(page)).user.full_name, 'Ann Marie Example');

    // The sidebar in its place, with the user, the current page and what the user may read.
    assert.equal(await page.locator('#sidebar-container > aside#app-sidebar.sidebar-custom').count(), 1);
    const user = await page.locator('#sidebar-user-info .sidebar-user').evaluate((el) => ({
      initials: el.querySelector('.sidebar-user-avatar').textContent,
      name: el.querySelector('.sidebar-user-name').textContent,
      role: el.querySelector('.sidebar-user-role').textContent,
    }));
    assert.deepEqual(user, { initials: 'AM', name: 'Ann Marie Example', role: 'Administrator' });
    assert.deepEqual(await sidebarState(page), { active: ['index.html'], expanded: [] });
    assert.equal(await page.locator('#app-sidebar a[href="orders.html"]').isVisible(), true);
    assert.equal(await page.locator('#app-sidebar a[href="customers.html"]').count(), 1);
    assert.equal(await page.locator('#app-sidebar a[data-permission="customers.read"]').evaluate((a) => a.style.display), 'none');
    // One card per page, in the payload's order.
    const cards = await page.locator('.page-card-link').evaluateAll((links) =>
      links.map((a) => `${a.getAttribute('href')} ${a.querySelector('.page-card-title').textContent}`),
    );
    assert.deepEqual(cards, ['orders.html Orders', 'customers.html Customers', 'category.html Categories']);
    await t.shot('custom-index');
  }),
  onShell('the current page is marked by its exact address, its groups open, and toggles fold them', async (t) => {
    const { page } = t;
    await signIn(t);
    await serveShellAt(t, /\/category(\.html)?$/);

    await page.goto(`${t.app}/category.html`);
    await waitForSidebarLoaded(page);
    assert.deepEqual(await sidebarState(page), { active: ['category.html'], expanded: ['Master Data', 'Catalog'] });
    assert.equal(await page.locator('#app-sidebar a[href="category.html"]').isVisible(), true);
    await t.shot('custom-sidebar-groups');

    // A click on a group's toggle folds it, a second one opens it again.
    const master = page.locator('#app-sidebar .sidebar-nav-accordion[data-depth="1"]');
    await master.locator(':scope > .sidebar-nav-accordion-toggle').click();
    assert.equal(await master.evaluate((g) => g.classList.contains('expanded')), false);
    await page.locator('#app-sidebar a[href="category.html"]').waitFor({ state: 'hidden' });
    await master.locator(':scope > .sidebar-nav-accordion-toggle').click();
    assert.equal(await master.evaluate((g) => g.classList.contains('expanded')), true);

    // An address without the extension is no page of the sidebar: nothing is marked or opened.
    await page.goto(`${t.app}/category`);
    await waitForSidebarLoaded(page);
    assert.deepEqual(await sidebarState(page), { active: [], expanded: [] });
  }),
  onShell('a toast of an unknown type shows the info icon and fades out after five seconds', async (t) => {
    const { page } = t;
    await signIn(t);
    // Counted by the page's own clock, stopped while the test looks: on a busy machine the
    // test's steps come late, and a look taken by the wall clock could fall anywhere.
    await page.clock.install();
    await pauseClockAhead(page);
    // The landing page has no toasts of its own; list pages bring this container.
    await page.evaluate(() => {
      document.body.insertAdjacentHTML('beforeend', '<div id="notification-container" class="notification-container"></div>');
      showNotification('odd', '<b>Saved</b>', '');
      showNotification('success', 'Done', 'All good');
    });
    const toasts = await page.locator('#notification-container .notification').evaluateAll((els) =>
      els.map((el) => ({
        classes: el.className,
        icon: el.querySelector('.notification-icon i').className,
        title: el.querySelector('.notification-title').textContent,
        message: el.querySelector('.notification-message')?.textContent ?? null,
      })),
    );
    assert.deepEqual(toasts, [
      { classes: 'notification notification-odd', icon: 'bi bi-info-circle', title: '<b>Saved</b>', message: null },
      { classes: 'notification notification-success', icon: 'bi bi-check-circle', title: 'Done', message: 'All good' },
    ]);
    const fadingOut = () =>
      page.locator('#notification-container .notification').evaluateAll((els) => els.map((el) => el.classList.contains('fade-out')));
    await page.clock.runFor(4999);
    assert.deepEqual(await fadingOut(), [false, false], 'both toasts stand until the five seconds are up');
    await page.clock.runFor(1);
    assert.deepEqual(await fadingOut(), [true, true], 'both fade out at five seconds');
    await page.clock.runFor(299);
    assert.deepEqual(await fadingOut(), [true, true], 'while they fade');
    await page.clock.runFor(1);
    assert.deepEqual(await fadingOut(), [], 'gone once faded');
    await page.clock.resume();
  }),
  onShell('at 1024px the sidebar stays hidden until it is "visible"; the menu button shows it with its backdrop', async (t) => {
    const { page } = t;
    await page.setViewportSize({ width: 1024, height: 768 });
    await signIn(t);
    const sidebar = page.locator('#app-sidebar');
    const backdrop = page.locator('#sidebar-backdrop');
    const offScreen = () => sidebarOffScreen(page);
    const settled = () => sidebarSettled(page);
    assert.equal(await offScreen(), true);
    assert.equal(await backdrop.isVisible(), false);
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).paddingLeft), '0px');
    await sidebar.evaluate((el) => el.classList.add('visible'));
    await settled();
    assertAbout((await sidebar.boundingBox()).x, 0, 'the sidebar\'s left edge');

    // The page's menu button shows the sidebar over the page, the backdrop closes it.
    await page.reload();
    await waitForSidebarLoaded(page);
    assert.equal(await offScreen(), true);
    await page.click('#sidebar-toggle');
    await settled();
    assertAbout((await sidebar.boundingBox()).x, 0, 'the sidebar\'s left edge');
    assert.equal(await backdrop.isVisible(), true);
    await t.shot('custom-narrow-sidebar');
    await backdrop.click({ position: { x: 900, y: 400 } });
    await settled();
    assert.equal(await offScreen(), true);
    assert.equal(await backdrop.isVisible(), false);

    // On a wide screen the sidebar stands beside the page again, and the toggle is not shown.
    await page.setViewportSize({ width: 1280, height: 800 });
    await settled();
    assertAbout((await sidebar.boundingBox()).x, 0, 'the sidebar\'s left edge');
    assert.equal(await page.locator('#sidebar-toggle').isVisible(), false);
  }),
  onShell('logout asks first, tells the service and lands on login.html', async (t) => {
    const { page } = t;
    await signIn(t);
    await page.click('#btn-logout');
    await finishedOpening(page, '.swal2-popup');
    await t.shot('custom-logout');
    await page.locator('.swal2-popup .btn.btn-secondary').click();
    await page.locator('.swal2-popup').waitFor({ state: 'detached' });
    // The dialog's buttons are the shell's own.
    await logoutAsksFirst(t, { cancel: '.swal2-cancel.btn.btn-secondary', confirm: '.swal2-confirm.btn.btn-primary' });
  }),
  // The pages with a read permission and the one without alike, in a fresh browser and after
  // Logout.
  onShell('a signed-out visitor opening any page lands on login.html before any data request', async (t) => {
    await signedOutVisitsEndOnLoginAlsoAfterLogout(t, ['index', 'orders', 'customers', 'category']);
  }),
  onShell('on a phone the menu button opens the sidebar, which leads to another page and to Logout', async (t) => {
    const { page } = t;
    await page.setViewportSize({ width: 390, height: 844 });
    await signIn(t);
    await openList(t, 'orders');
    await waitForSidebarLoaded(page);
    const toggle = page.locator('#sidebar-toggle');
    const backdrop = page.locator('#sidebar-backdrop');
    assert.equal(await sidebarOffScreen(page), true);
    // The button has a strip of its own: it covers nothing of the page.
    const button = await toggle.boundingBox();
    const breadcrumb = await page.locator('.breadcrumb').boundingBox();
    assert.ok(button.y + button.height <= breadcrumb.y, `${JSON.stringify(button)} ${JSON.stringify(breadcrumb)}`);

    await toggle.click();
    await sidebarSettled(page);
    assertAbout((await page.locator('#app-sidebar').boundingBox()).x, 0, 'the sidebar\'s left edge');
    assert.equal(await backdrop.isVisible(), true);
    await t.shot('custom-phone-sidebar');
    // Beside the open sidebar, the same button closes it again.
    assert.ok((await toggle.boundingBox()).x >= 260);
    await toggle.click();
    await sidebarSettled(page);
    assert.equal(await sidebarOffScreen(page), true);
    assert.equal(await backdrop.isVisible(), false);

    // Through a nested group to another page, whose list loads.
    await toggle.click();
    await sidebarSettled(page);
    await page.locator('#app-sidebar .sidebar-nav-accordion-toggle', { hasText: 'Master Data' }).click();
    await page.locator('#app-sidebar .sidebar-nav-accordion-toggle', { hasText: 'Catalog' }).click();
    const before = t.mock.requests.length;
    await page.locator('#app-sidebar a[href="category.html"]').click();
    await page.waitForURL(/\/category\.html$/);
    await t.mock.waitForRequest('/categories/datatables', { fromIndex: before });
    await waitForSidebarLoaded(page);

    // And out: Logout from the sidebar on this page too.
    await toggle.click();
    await sidebarSettled(page);
    await page.click('#btn-logout');
    await page.locator('.swal2-confirm', { hasText: 'Yes, Logout' }).click();
    await page.waitForURL(/\/login\.html$/);
    assert.deepEqual(await storedSession(page), { access: null, refresh: null, user: null });
  }),
  onShell('Logout works for a session whose user profile is not stored', async (t) => {
    const { page } = t;
    await signIn(t);
    await page.evaluate(() => localStorage.removeItem('auth_user'));
    await page.reload();
    await waitForSidebarLoaded(page);
    // No user to show, but the way out is there.
    assert.equal(await page.locator('#sidebar-user-info').innerHTML(), '');
    await page.click('#btn-logout');
    await page.locator('.swal2-confirm', { hasText: 'Yes, Logout' }).click();
    await page.waitForURL(/\/login\.html$/);
    await t.mock.waitForRequest('/auth/session/logout');
    assert.deepEqual(await storedSession(page), { access: null, refresh: null, user: null });
  }),
];
