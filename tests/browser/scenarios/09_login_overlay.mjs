// The login overlay (`auth --create`) on a vanilla-js-basic application: the guard sends
// visitors without a session to the login page, and signing in, resetting a password, signing
// up and logging out talk to the back end's /kvq_auth/ routes.

import assert from 'node:assert/strict';
import { header, openList, panelIsClosed, panelIsOpen } from '../lib/app_helpers.mjs';
import { finishedOpening } from '../lib/opening.mjs';

const OVERLAY = { payload: 'app.json', overlay: true };
const GOOGLE_CLIENT_ID = '123.apps.googleusercontent.com';
const ANN = { username: 'ann@example.com', password: 'secret1' };

// The session keys of the fixture's project ("shop") in the page's storage.
async function storedSession(page) {
  return page.evaluate(() => ({
    token: localStorage.getItem('shop_auth_token'),
    refresh: localStorage.getItem('shop_auth_refresh'),
    user: JSON.parse(localStorage.getItem('shop_auth_user') || 'null'),
  }));
}

async function signIn(t, { username, password }) {
  await t.page.goto(`${t.app}/login.html`);
  await t.page.fill('#username', username);
  await t.page.fill('#password', password);
  await t.page.click('#login-btn');
}

export const tests = [
  {
    name: 'a guarded page without a session lands on login.html before its body shows',
    needs: 'generated',
    fixture: OVERLAY,
    async run(t) {
      const { page } = t;
      // Before every frame the orders page would draw, note whether its body could be seen.
      await page.addInitScript(() => {
        if (!/\/orders\.html$/.test(location.pathname)) return;
        const look = () => {
          if (document.body && document.body.children.length > 0) sessionStorage.setItem('ordersBodyShown', 'yes');
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      });
      // A slow answer for the login page: the protected page must stay unseen while it waits.
      await page.route(/\/login\.html$/, async (route) => {
        await new Promise((resolve) => setTimeout(resolve, 1000));
        await route.continue();
      });
      await page.goto(`${t.app}/orders.html`);
      await page.waitForURL(/\/login\.html$/);
      await page.locator('#login-form').waitFor();
      assert.equal(await page.evaluate(() => sessionStorage.getItem('ordersBodyShown')), null);
      // The page's own scripts never ran: nothing reached the back end.
      assert.deepEqual(t.mock.requests, []);
      // The overlay's pages are public, and no Google parts appear without a client id.
      assert.equal(await page.locator('#g_id_onload').count(), 0);
      await page.click('a[href="signup.html"]');
      await page.waitForURL(/\/signup\.html$/);
      await page.locator('#signup-form').waitFor();

      // Any stored token opens the page (it is not checked for expiry); the user bar then
      // names the user, "User" when none is stored.
      await page.evaluate(() => localStorage.setItem('shop_auth_token', 'expired-long-ago'));
      await openList(t, 'orders');
      assert.equal(await page.evaluate(() => sessionStorage.getItem('ordersBodyShown')), 'yes');
      assert.equal((await page.textContent('#auth-userbar span')).trim(), 'User');
    },
  },
  {
    name: '"Forgot password?" checks the new password before it posts, then fills the login form',
    needs: 'generated',
    fixture: OVERLAY,
    async run(t) {
      const { page, mock } = t;
      await page.goto(`${t.app}/login.html`);
      await page.click('#forgot-link');
      await finishedOpening(page, '#forgot-modal.visible');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'forgot-email');
      await page.fill('#forgot-email', 'ann@example.com');
      await page.fill('#forgot-password', '12345');
      await page.fill('#forgot-confirm', '12345');
      await page.click('#forgot-btn');
      await page.locator('#forgot-alert.visible', { hasText: 'Password must be at least 6 characters.' }).waitFor();
      assert.equal(mock.requestsTo('/kvq_auth/reset-password').length, 0);

      await page.fill('#forgot-password', 'newpass1');
      await page.fill('#forgot-confirm', 'newpass2');
      await page.click('#forgot-btn');
      await page.locator('#forgot-alert', { hasText: 'Password confirmation does not match.' }).waitFor();

      await page.fill('#forgot-confirm', 'newpass1');
      await page.click('#forgot-btn');
      const reset = await mock.waitForRequest('/kvq_auth/reset-password');
      assert.deepEqual(reset.body, { email: 'ann@example.com', new_password: 'newpass1', confirm_password: 'newpass1' });
      await page.locator('#forgot-alert.success', { hasText: 'Password updated successfully. Please sign in.' }).waitFor();
      assert.equal(await page.inputValue('#username'), 'ann@example.com');
      await page.locator('#forgot-modal:not(.visible)').waitFor({ state: 'attached' });
      assert.equal(await page.textContent('#forgot-btn'), 'Save new password');

      // Escape closes the dialog too.
      await page.click('#forgot-link');
      await finishedOpening(page, '#forgot-modal.visible');
      await page.keyboard.press('Escape');
      await page.locator('#forgot-modal:not(.visible)').waitFor({ state: 'attached' });
    },
  },
  {
    name: 'signing in reaches the list with a bearer token; Logout posts its refresh token and leaves',
    needs: 'generated',
    fixture: OVERLAY,
    async run(t) {
      const { page, mock } = t;
      // A wrong password: the back end answers 401 and its message is shown.
      t.allowConsoleError(/status of 401/);
      await signIn(t, { ...ANN, password: 'wrong' });
      await page.locator('#login-error.visible', { hasText: 'Invalid username or password.' }).waitFor();
      assert.equal(await page.textContent('#login-btn'), 'Sign in');
      assert.equal(await page.isDisabled('#login-btn'), false);

      await page.fill('#password', ANN.password);
      await page.click('#login-btn');
      await page.waitForURL(/\/index\.html$/);
      const logins = mock.requestsTo('/kvq_auth/login');
      assert.equal(logins.length, 2);
      assert.deepEqual(logins[1].body, ANN);
      assert.match(header(logins[1], 'content-type'), /^application\/json/);
      assert.equal(header(logins[1], 'authorization'), undefined);
      const session = await storedSession(page);
      assert.equal(session.token, 'access-1');
      assert.equal(session.user.full_name, 'Ann Example');

      // The user bar on the landing page, and the list's requests carrying the token.
      assert.equal((await page.textContent('#auth-userbar span')).trim(), 'Ann Example');
      await openList(t, 'orders');
      const [list] = mock.requestsTo('/orders/datatables');
      assert.equal(header(list, 'authorization'), 'Bearer access-1');
      for (const lookup of mock.requestsTo('/customers/lookup')) {
        assert.equal(header(lookup, 'authorization'), 'Bearer access-1');
      }
      assert.equal(await page.locator('#auth-userbar').count(), 1);

      // Signed in, the login page sends the visitor on to the application.
      await page.goto(`${t.app}/login.html`);
      await page.waitForURL(/\/index\.html$/);

      await page.locator('#auth-userbar button', { hasText: 'Logout' }).click();
      const logout = await mock.waitForRequest('/kvq_auth/logout');
      assert.deepEqual(logout.body, { refresh_token: 'refresh-1' });
      await page.waitForURL(/\/login\.html$/);
      assert.deepEqual(await storedSession(page), { token: null, refresh: null, user: null });
    },
  },
  {
    name: 'signing up refuses a registered e-mail and signs a new account straight in',
    needs: 'generated',
    fixture: OVERLAY,
    async run(t) {
      const { page, mock } = t;
      t.allowConsoleError(/status of 409/);
      await page.goto(`${t.app}/signup.html`);
      await page.fill('#email', 'ann@example.com');
      await page.fill('#password', 'secret2');
      await page.fill('#confirm', 'secret2');
      await page.click('#signup-btn');
      await page.locator('#signup-alert.error', { hasText: 'Email is already registered.' }).waitFor();
      assert.equal(await page.textContent('#signup-btn'), 'Sign up');
      const [refused] = mock.requestsTo('/kvq_auth/register');
      assert.deepEqual(refused.body, { username: 'ann@example.com', email: 'ann@example.com', password: 'secret2' });

      await page.fill('#email', '  bob@example.com ');
      await page.click('#signup-btn');
      await page.waitForURL(/\/index\.html$/);
      const login = mock.requestsTo('/kvq_auth/login');
      assert.deepEqual(login.map((r) => r.body), [{ username: 'bob@example.com', password: 'secret2' }]);
      assert.equal((await storedSession(page)).user.email, 'bob@example.com');
      // No full name: the user bar falls back to the user name.
      assert.equal((await page.textContent('#auth-userbar span')).trim(), 'bob@example.com');
    },
  },
  {
    name: 'generated again after the install, the pages still ask for a session and then work',
    needs: 'generated',
    fixture: { ...OVERLAY, regenerated: true },
    async run(t) {
      const { page, mock } = t;
      await page.goto(`${t.app}/orders.html`);
      await page.waitForURL(/\/login\.html$/);
      assert.deepEqual(mock.requests, []);
      await signIn(t, ANN);
      await page.waitForURL(/\/index\.html$/);
      await openList(t, 'orders');
      const [list] = mock.requestsTo('/orders/datatables');
      assert.equal(header(list, 'authorization'), 'Bearer access-1');
    },
  },
  {
    name: 'with a Google client id the login page offers Google sign-in, whose answer signs in',
    needs: 'generated',
    fixture: { ...OVERLAY, googleClientId: GOOGLE_CLIENT_ID },
    async run(t) {
      const { page, mock } = t;
      await page.goto(`${t.app}/login.html`);
      assert.equal(await page.getAttribute('#g_id_onload', 'data-client_id'), GOOGLE_CLIENT_ID);
      assert.equal(await page.getAttribute('#g_id_onload', 'data-callback'), 'onGoogleCredential');
      assert.equal(await page.locator('script[src="https://accounts.google.com/gsi/client"][async]').count(), 1);
      // What Google's client does once the visitor has chosen an account.
      await page.evaluate(() => window.onGoogleCredential({ credential: 'google-id-token' }));
      const google = await mock.waitForRequest('/kvq_auth/google');
      assert.deepEqual(google.body, { credential: 'google-id-token' });
      await page.waitForURL(/\/index\.html$/);
      assert.equal((await page.textContent('#auth-userbar span')).trim(), 'Google User');
    },
  },
];

// The user bar floats over the page but stays under what the page opens over itself: with a
// panel open, a click at the panel's × reaches the ×, on a desktop and on a phone, on the
// plain pages of vanilla-js-basic and of vanilla-js-custom.
for (const payload of ['app.json', 'custom.json']) {
  tests.push({
    name: `an open panel covers the user bar, so its × closes it at 1440px and 390px (${payload})`,
    needs: 'generated',
    fixture: { payload, overlay: true },
    async run(t) {
      const { page } = t;
      await page.goto(`${t.app}/login.html`);
      await page.evaluate(() => {
        localStorage.setItem('shop_auth_token', 'access-1');
        localStorage.setItem('shop_auth_user', JSON.stringify({ full_name: 'Ann Example' }));
      });
      for (const width of [1440, 390]) {
        await page.setViewportSize({ width, height: 844 });
        await openList(t, 'orders');
        await page.locator('#auth-userbar').waitFor();
        await page.click('#btn-new');
        // The panel slides in; panelIsOpen waits until it has come to rest.
        await panelIsOpen(page, 'orders');
        await t.shot(`overlay-panel-${payload.replace('.json', '')}-${width}`);
        const close = page.locator('#btn-close-panel');
        const onTop = await close.evaluate((button) => {
          const box = button.getBoundingClientRect();
          return button.contains(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2));
        });
        assert.equal(onTop, true, `the × is covered at ${width}px`);
        await close.click();
        await panelIsClosed(page, 'orders');
        // Closed again, the bar is there to be used.
        assert.equal(await page.locator('#auth-userbar button').isVisible(), true);
      }
    },
  });
}
