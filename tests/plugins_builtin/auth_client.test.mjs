// The client session script js/auth.js (written byte for byte from its template) under node,
// in a stand-in browser: storage, a clock and timers the test moves by hand, a document that
// records its listeners, and a fetch answered by the test.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = path.dirname(fileURLToPath(import.meta.url));
const SOURCE = fs.readFileSync(path.resolve(here, '../../src/plugins/builtin/shared/templates/auth.js.j2'), 'utf8');
const NOW = 1_700_000_000_000;

// A JWT-shaped token whose payload is `claims` (base64url, as services send it).
function jwt(claims) {
  const part = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
  return `${part({ alg: 'HS256' })}.${part(claims)}.signature`;
}

function jsonResponse(status, body) {
  return { status, ok: status >= 200 && status < 300, json: async () => body };
}

// Loads the script with APP_CONFIG `appConfig`; `answer(request)` answers every fetch
// (request: { url, method, headers, body }) with jsonResponse(...) or a promise of one.
function loadAuth({ appConfig = { appCode: 'SHOP', authBaseUrl: 'http://auth.test' }, answer } = {}) {
  const store = new Map();
  const timers = [];
  const listeners = new Map();
  const requests = [];
  let now = NOW;
  let nextTimer = 1;
  const sandbox = {
    APP_CONFIG: appConfig,
    JSON,
    Math,
    Promise,
    Error,
    Array,
    String,
    atob,
    Date: { now: () => now },
    localStorage: {
      getItem: (k) => (store.has(k) ? store.get(k) : null),
      setItem: (k, v) => store.set(k, String(v)),
      removeItem: (k) => store.delete(k),
    },
    document: {
      addEventListener: (name, fn) => listeners.set(name, fn),
      removeEventListener: (name, fn) => listeners.get(name) === fn && listeners.delete(name),
    },
    location: { href: 'index.html' },
    setTimeout: (fn, ms) => {
      timers.push({ id: nextTimer, at: now + ms, fn });
      return nextTimer++;
    },
    clearTimeout: (id) => {
      const i = timers.findIndex((t) => t.id === id);
      if (i >= 0) timers.splice(i, 1);
    },
    fetch: async (url, options = {}) => {
      const request = {
        url,
        method: options.method ?? 'GET',
        headers: { ...(options.headers ?? {}) },
        body: options.body ? JSON.parse(options.body) : undefined,
      };
      requests.push(request);
      return answer ? answer(request) : jsonResponse(404, { message: 'no answer' });
    },
  };
  sandbox.window = sandbox;
  vm.createContext(sandbox);
  vm.runInContext(SOURCE, sandbox, { filename: 'auth.js' });
  return {
    window: sandbox,
    auth: sandbox.auth,
    store,
    requests,
    listeners,
    // Moves the clock by `ms`, running every timer that falls due, in order.
    advance(ms) {
      const end = now + ms;
      for (;;) {
        timers.sort((a, b) => a.at - b.at || a.id - b.id);
        if (timers.length === 0 || timers[0].at > end) break;
        const t = timers.shift();
        now = t.at;
        t.fn();
      }
      now = end;
    },
    activity(name = 'mousemove') {
      const fn = listeners.get(name);
      if (fn) fn();
    },
  };
}

test('the application code is required, in the words of the client', () => {
  const env = loadAuth();
  assert.throws(
    () => new env.window.AuthClient({}),
    (err) => err.message === 'AuthClient: appCode wajib diisi. Contoh: new AuthClient({ appCode: "INVENTORY" })',
  );
  assert.equal(env.auth.appCode, 'SHOP');
  assert.equal(env.auth.baseUrl, 'http://auth.test');
  assert.equal(new env.window.AuthClient({ appCode: 'X', baseUrl: 'http://other' }).baseUrl, 'http://other');
  // An empty application code stops the script: no window.auth.
  assert.throws(() => loadAuth({ appConfig: { appCode: '', authBaseUrl: 'http://auth.test' } }), /appCode wajib diisi/);
});

test('a token counts as signed in until 30 seconds before its expiry', () => {
  const cases = [
    ['expires in 20 s', jwt({ exp: NOW / 1000 + 20 }), false],
    ['expires in 31 s', jwt({ exp: NOW / 1000 + 31 }), true],
    ['expired', jwt({ exp: NOW / 1000 - 5 }), false],
    ['no exp', jwt({ sub: 'ann' }), true],
    ['exp 0', jwt({ exp: 0 }), true],
    ['two parts', 'abc.def', false],
    ['payload not JSON', 'a.bm90IGpzb24.c', false],
    ['payload not base64', 'a.%%%.c', false],
    ['no token', null, false],
  ];
  for (const [name, token, expected] of cases) {
    const env = loadAuth();
    if (token !== null) env.store.set('auth_access_token', token);
    assert.equal(env.auth.isAuthenticated, expected, name);
  }
});

test('login stores the session with or without a data envelope; errors carry the service message', async () => {
  const session = { access_token: 'A1', refresh_token: 'R1', user: { full_name: 'Ann' } };
  for (const body of [{ success: true, data: session }, session]) {
    const env = loadAuth({ answer: () => jsonResponse(200, body) });
    const user = await env.auth.login('ann', 'secret');
    assert.deepEqual(user, { full_name: 'Ann' });
    assert.deepEqual(env.requests[0], {
      url: 'http://auth.test/session/login',
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: { app_code: 'SHOP', username: 'ann', password: 'secret' },
    });
    assert.equal(env.store.get('auth_access_token'), 'A1');
    assert.equal(env.store.get('auth_refresh_token'), 'R1');
  }
  const refused = loadAuth({ answer: () => jsonResponse(401, { message: 'Wrong password' }) });
  await assert.rejects(refused.auth.login('ann', 'x'), { message: 'Wrong password' });
  assert.equal(refused.store.size, 0);
  const silent = loadAuth({ answer: () => jsonResponse(500, {}) });
  await assert.rejects(silent.auth.login('ann', 'x'), { message: 'Login failed' });
});

test('register signs nobody in; a stored user that is not JSON counts as absent', async () => {
  const env = loadAuth({ answer: () => jsonResponse(201, { data: { access_token: 'A', id: 7 } }) });
  const data = await env.auth.register({ username: 'bo', email: 'bo@x', password: 'p', full_name: 'Bo' });
  assert.equal(data.id, 7);
  assert.equal(env.requests[0].body.phone, '');
  assert.equal(env.store.size, 0);
  env.store.set('auth_user', '{broken');
  assert.equal(env.auth.currentUser, null);
  assert.equal(env.auth.hasRole('admin'), false);
});

test('roles and permissions match texts, names and codes', () => {
  const cases = [
    [{ roles: ['admin'] }, 'hasRole', 'admin', true],
    [{ roles: [{ name: 'Admin', code: 'ADM' }] }, 'hasRole', 'ADM', true],
    [{ roles: [], role: 'admin' }, 'hasRole', 'admin', false],
    [{ role: { name: 'Admin', code: 'ADM' } }, 'hasRole', 'Admin', true],
    [{ role: 'editor' }, 'hasRole', 'admin', false],
    [{ permissions: ['orders.read'] }, 'hasPermission', 'orders.read', true],
    [{ permissions: [{ code: 'orders.read' }] }, 'hasPermission', 'orders.read', true],
    [{ permissions: 'orders.read' }, 'hasPermission', 'orders.read', false],
    [{}, 'hasPermission', 'orders.read', false],
  ];
  for (const [user, method, name, expected] of cases) {
    const env = loadAuth();
    env.store.set('auth_user', JSON.stringify(user));
    assert.equal(env.auth[method](name), expected, `${JSON.stringify(user)} ${method}(${name})`);
  }
});

test('two 401 answers at once share one refresh, and each request is sent again once', async () => {
  let refreshes = 0;
  const env = loadAuth({
    answer: async (req) => {
      if (req.url.endsWith('/session/refresh')) {
        refreshes += 1;
        await new Promise((r) => setImmediate(r));
        return jsonResponse(200, { data: { access_token: 'A2' } });
      }
      return req.headers.Authorization === 'Bearer A2' ? jsonResponse(200, { ok: req.url }) : jsonResponse(401, {});
    },
  });
  env.store.set('auth_access_token', 'A1');
  env.store.set('auth_refresh_token', 'R1');
  const [a, b] = await Promise.all([env.auth.fetch('http://api/a'), env.auth.fetch('http://api/b', { method: 'POST' })]);
  assert.equal(refreshes, 1);
  assert.deepEqual([a.status, b.status], [200, 200]);
  assert.equal(env.requests.filter((r) => r.url === 'http://api/a').length, 2);
  assert.equal(env.requests.find((r) => r.url.endsWith('/session/refresh')).body.refresh_token, 'R1');
  // The refresh answer had no refresh token: the old one stays.
  assert.equal(env.store.get('auth_refresh_token'), 'R1');
  assert.equal(env.requests[0].headers['Content-Type'], 'application/json');
});

test('a retried request answered 401 again comes back as it is', async () => {
  const env = loadAuth({
    answer: (req) =>
      req.url.endsWith('/session/refresh') ? jsonResponse(200, { access_token: 'A2' }) : jsonResponse(401, { again: true }),
  });
  env.store.set('auth_access_token', 'A1');
  env.store.set('auth_refresh_token', 'R1');
  const response = await env.auth.fetch('http://api/x');
  assert.equal(response.status, 401);
  assert.deepEqual(await response.json(), { again: true });
  assert.equal(env.requests.length, 3);
  assert.equal(env.window.location.href, 'index.html');
});

test('a 401 that cannot be refreshed ends the session on the login page', async () => {
  const cases = [
    ['refresh refused', { R: 'R1' }, 'Token refresh failed'],
    ['no refresh token', {}, 'Refresh token tidak tersedia'],
  ];
  for (const [name, stored] of cases) {
    const env = loadAuth({
      answer: (req) => (req.url.endsWith('/session/refresh') ? jsonResponse(401, {}) : jsonResponse(401, {})),
    });
    env.store.set('auth_access_token', 'A1');
    if (stored.R) env.store.set('auth_refresh_token', stored.R);
    await assert.rejects(env.auth.fetch('http://api/x'), { message: 'Session has expired. Please log in again.' }, name);
    assert.equal(env.window.location.href, 'login.html', name);
    assert.equal(env.store.size, 0, name);
  }
  const direct = loadAuth({ answer: () => jsonResponse(403, {}) });
  direct.store.set('auth_refresh_token', 'R1');
  await assert.rejects(direct.auth.refresh(), { message: 'Token refresh failed' });
  assert.equal(direct.store.size, 0);
});

test('logout clears the session at once and tells the service only when there is a refresh token', () => {
  const env = loadAuth({ answer: () => jsonResponse(200, {}) });
  env.auth.logout();
  assert.equal(env.requests.length, 0);

  env.store.set('auth_access_token', 'A1');
  env.store.set('auth_refresh_token', 'R1');
  env.store.set('auth_user', '{}');
  env.auth.logout();
  assert.equal(env.store.size, 0);
  assert.equal(env.requests.length, 1);
  assert.equal(env.requests[0].url, 'http://auth.test/session/logout');
  assert.equal(env.requests[0].headers.Authorization, 'Bearer A1');
  assert.deepEqual(env.requests[0].body, { refresh_token: 'R1' });
  // A failing service changes nothing: the promise's rejection is swallowed.
  const failing = loadAuth({ answer: () => Promise.reject(new Error('offline')) });
  failing.store.set('auth_refresh_token', 'R1');
  failing.auth.logout();
});

test('activity moves the idle limit at most once every 30 seconds', () => {
  const env = loadAuth();
  env.store.set('auth_access_token', 'A1');
  env.auth.startIdleTimer(1);
  assert.deepEqual([...env.listeners.keys()].sort(), ['click', 'keydown', 'mousemove', 'scroll', 'touchstart']);
  env.advance(5000);
  env.activity(); // accepted: the limit is now 65 s
  env.advance(10000);
  env.activity('keydown'); // 10 s after an accepted one: ignored
  env.advance(49000); // 64 s
  assert.equal(env.window.location.href, 'index.html');
  assert.equal(env.store.get('auth_access_token'), 'A1');
  env.advance(1000); // 65 s
  assert.equal(env.window.location.href, 'login.html?reason=idle_timeout');
  assert.equal(env.store.size, 0);
  assert.equal(env.listeners.size, 0);
  return assert.rejects(env.auth.refresh(), { message: 'Session idle — refresh token dibatalkan' });
});

test('the idle timer starts only for a positive limit and holds a limit beyond the timer range', () => {
  for (const minutes of [0, -1, null, undefined, 'x']) {
    const env = loadAuth();
    env.auth.startIdleTimer(minutes);
    assert.equal(env.listeners.size, 0, String(minutes));
  }
  const env = loadAuth();
  env.auth.startIdleTimer(1_000_000);
  env.advance(1000);
  assert.equal(env.window.location.href, 'index.html');
  env.auth.stopIdleTimer();
  assert.equal(env.listeners.size, 0);
});
