// Steps on the application shell of the front ends with a login page (vanilla-js-auth,
// vanilla-js-custom: login page, sidebar, user block), shared by the scenarios. Like
// app_helpers.mjs, every step goes through the page's own controls.

import assert from 'node:assert/strict';
import { header } from './app_helpers.mjs';

// The account of the mock's authentication service (DEFAULT_SESSION_USERS).
export const ANN = { username: 'ann', password: 'secret1' };

// Notes in the page when js/common.js fires "sidebar:loaded"; call before the page loads.
export async function watchSidebarLoaded(page) {
  await page.addInitScript(() => {
    document.addEventListener('sidebar:loaded', () => {
      window.__sidebarLoadedCount = (window.__sidebarLoadedCount || 0) + 1;
    });
  });
}

export async function waitForSidebarLoaded(page) {
  await page.waitForFunction(() => window.__sidebarLoadedCount > 0);
}

// Opens login.html and submits the form with `username` and `password` (either may be empty).
export async function submitLogin(t, { username, password }) {
  if (!/\/login\.html/.test(t.page.url())) await t.page.goto(`${t.app}/login.html`);
  await t.page.locator('#login-form').waitFor();
  await t.page.fill('#login-username', username);
  await t.page.fill('#login-password', password);
  await t.page.click('#login-submit');
}

// The login page turns away what it must: empty fields before anything is sent, a wrong
// password with the service's answer, and after that answer the button is usable again.
// `visibleError` selects the page's error box while it is shown.
export async function loginIsRefused(t, visibleError) {
  const { page } = t;
  const error = page.locator(visibleError);
  await submitLogin(t, { username: '  ', password: 'x' });
  assert.equal(await error.isVisible(), true);
  assert.equal((await error.textContent()).trim(), 'Username and password are required.');
  assert.equal(t.mock.requestsTo('/auth/session/login').length, 0);

  await submitLogin(t, { username: ANN.username, password: 'wrong' });
  await page.locator(visibleError, { hasText: 'Invalid username or password' }).waitFor();
  assert.equal(await page.locator('#login-submit').isDisabled(), false);
  assert.equal(await page.locator('#login-btn-loading').isVisible(), false);
}

// Signs in as `account` and waits for the landing page with its sidebar drawn.
export async function signIn(t, account = ANN) {
  await watchSidebarLoaded(t.page);
  await submitLogin(t, account);
  await t.page.waitForURL(/\/index\.html$/);
  await waitForSidebarLoaded(t.page);
}

// A visitor without a session who opens any of the pages `pageIds` lands on login.html, and
// nothing reaches the back end but the authentication service on the way.
export async function signedOutVisitsEndOnLogin(t, pageIds) {
  const dataRequests = () => t.mock.requests.filter((r) => !r.path.startsWith('/auth/')).map((r) => r.path);
  const before = dataRequests().length;
  for (const id of pageIds) {
    await t.page.goto(`${t.app}/${id}.html`);
    await t.page.waitForURL(/\/login\.html$/);
    await t.page.locator('#login-form').waitFor();
  }
  assert.deepEqual(dataRequests().slice(before), []);
}

// The same in a fresh browser and again after signing in and out through Logout.
export async function signedOutVisitsEndOnLoginAlsoAfterLogout(t, pageIds) {
  await signedOutVisitsEndOnLogin(t, pageIds);
  await signIn(t);
  await logoutAsksFirst(t);
  await signedOutVisitsEndOnLogin(t, pageIds);
}

// The alert of the login page: { shown, text, classes }.
export async function loginAlert(page) {
  return page.locator('#login-error').evaluate((el) => ({
    shown: !el.classList.contains('d-none'),
    text: el.textContent.trim(),
    classes: Array.from(el.classList),
  }));
}

// The user block of the sidebar footer: { initials, name, role }.
export async function sidebarUser(page) {
  return page.locator('#sidebar-user-info').evaluate((el) => {
    const texts = Array.from(el.querySelectorAll(':scope .flex-column span')).map((s) => s.textContent.trim());
    return {
      initials: el.querySelector('.symbol-label')?.textContent.trim() ?? '',
      name: texts[0] ?? '',
      role: texts[1] ?? '',
    };
  });
}

// The hrefs of the sidebar's links that are marked active.
export async function activeLinks(page) {
  return page.locator('#kt_app_sidebar .menu-link.active').evaluateAll((links) => links.map((a) => a.getAttribute('href')));
}

// The session the client keeps in the page's storage.
export async function storedSession(page) {
  return page.evaluate(() => ({
    access: localStorage.getItem('auth_access_token'),
    refresh: localStorage.getItem('auth_refresh_token'),
    user: JSON.parse(localStorage.getItem('auth_user') || 'null'),
  }));
}

// Signed in, the sidebar's "Logout" asks first: "Cancel" keeps the session; "Yes, Logout"
// tells the service (with the stored refresh token, under the bearer token) and ends on
// login.html with the storage cleared. `buttons` are the dialog buttons' selectors.
export async function logoutAsksFirst(t, buttons = { cancel: '.swal2-cancel', confirm: '.swal2-confirm' }) {
  const { page } = t;
  const { refresh } = await storedSession(page);
  await page.click('#btn-logout');
  const dialog = page.locator('.swal2-popup');
  await dialog.waitFor();
  assert.equal((await dialog.locator('.swal2-title').textContent()).trim(), 'Logout');
  assert.equal((await dialog.locator('.swal2-html-container').textContent()).trim(), 'Are you sure you want to logout?');
  await dialog.locator(buttons.cancel, { hasText: 'Cancel' }).click();
  await dialog.waitFor({ state: 'detached' });
  assert.equal((await storedSession(page)).refresh, refresh);

  await page.click('#btn-logout');
  await page.locator(buttons.confirm, { hasText: 'Yes, Logout' }).click();
  await page.waitForURL(/\/login\.html$/);
  const logout = await t.mock.waitForRequest('/auth/session/logout');
  assert.deepEqual(logout.body, { refresh_token: refresh });
  assert.match(header(logout, 'authorization'), /^Bearer /);
  assert.deepEqual(await storedSession(page), { access: null, refresh: null, user: null });
}
