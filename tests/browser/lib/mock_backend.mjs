// A stand-in for the REST back end that generated pages talk to. It listens on 127.0.0.1 on a
// port the system picks, answers every endpoint family the pages call (list, first, create,
// update, delete and their composite forms for records with detail rows, lookups, record
// locks, identifier generation, export jobs (start, status, download), dashboard data sources,
// and the login overlay's routes
// under /kvq_auth/) from in-memory data, and records each request so a test can assert exactly
// what the page sent (and count how often it asked).
// Beside the API, under /auth, it is also the authentication service that the
// vanilla-js-auth front ends sign in against (js/auth.js).
//
// Pages are served from another origin, so the back end answers CORS like a real one must.

import http from 'node:http';

const API_PREFIX = '/api';
const AUTH_SERVICE_PREFIX = '/auth';

// The address of the authentication service of a mock whose API is at `apiBaseUrl`.
export function authServiceUrl(apiBaseUrl) {
  return new URL(apiBaseUrl).origin + AUTH_SERVICE_PREFIX;
}

// A JWT-shaped token (base64url header and claims, and a signature nobody checks).
export function jwtToken(claims) {
  const part = (o) => Buffer.from(JSON.stringify(o)).toString('base64url');
  return `${part({ alg: 'HS256', typ: 'JWT' })}.${part(claims)}.mock-signature`;
}

// An account as the services show it: everything but its password.
function withoutPassword(user) {
  const { password: _password, ...shown } = user;
  return shown;
}

// The token of a request's "Authorization: Bearer <token>" header, or undefined.
function bearerToken(record) {
  return /^Bearer (.+)$/.exec(record.headers.authorization ?? '')?.[1];
}

function json(res, status, body) {
  const text = JSON.stringify(body);
  res.writeHead(status, {
    'Content-Type': 'application/json; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
    ...corsHeaders(),
  });
  res.end(text);
}

// A file the browser saves rather than shows.
function attachment(res, status, { type, name, text }) {
  res.writeHead(status, {
    'Content-Type': type,
    'Content-Length': Buffer.byteLength(text),
    'Content-Disposition': `attachment; filename="${name}"`,
    ...corsHeaders(),
  });
  res.end(text);
}

function corsHeaders() {
  return {
    'Access-Control-Allow-Origin': '*',
    'Access-Control-Allow-Methods': 'GET, POST, OPTIONS',
    'Access-Control-Allow-Headers': 'Content-Type, Authorization, x-request-mode, X-Request-ID, x-api-key',
    'Access-Control-Max-Age': '600',
  };
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (c) => {
      size += c.length;
      // Pages send small JSON bodies; anything this large is a fault worth stopping on.
      if (size > 1 << 20) reject(new Error('request body over 1 MiB'));
      else chunks.push(c);
    });
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

// The conditions of a request's `where`: pages send a flat list of {key, value} (first,
// delete) or {"logic": "AND", "conditions": [...]} (lists).
function whereConditions(body) {
  const where = body?.where;
  if (Array.isArray(where)) return where;
  if (where && Array.isArray(where.conditions)) return where.conditions;
  return [];
}

// The value of the first `where` condition on `key`, as the page sends it for first/delete.
function whereValue(body, key) {
  const where = whereConditions(body);
  const hit = where.find((w) => w && w.key === key) ?? where[0];
  return hit ? hit.value : undefined;
}

// A composite write carries the record under the resource's name with "-" as "_"
// ({"sales_orders": {...}}); a plain one is the record itself.
function unwrapRecord(body, resource) {
  const wrapper = resource.replace(/-/g, '_');
  const inner = body?.[wrapper];
  return inner && typeof inner === 'object' && !Array.isArray(inner) ? inner : body ?? {};
}

// An update sends each detail table as {update, insert, delete}: the rows kept are the updated
// and the inserted ones (the deleted ones are the stored rows that are in neither).
function storedDetails(record) {
  const out = { ...record };
  for (const [name, value] of Object.entries(record)) {
    if (value && typeof value === 'object' && Array.isArray(value.update) && Array.isArray(value.insert)) {
      out[name] = [...value.update, ...value.insert];
    }
  }
  return out;
}

// The record endpoints under /<resource>/: a record with detail rows is read and written
// through the composite ones (read-composite, and first-composite of the custom pages).
const ENDPOINTS = {
  datatables: { action: 'datatables', composite: false },
  first: { action: 'first', composite: false },
  create: { action: 'create', composite: false },
  update: { action: 'update', composite: false },
  delete: { action: 'delete', composite: false },
  lookup: { action: 'lookup', composite: false },
  'read-composite': { action: 'first', composite: true },
  'first-composite': { action: 'first', composite: true },
  'create-composite': { action: 'create', composite: true },
  'update-composite': { action: 'update', composite: true },
  export: { action: 'export', composite: false },
  'export-status': { action: 'export-status', composite: false },
  'export-download': { action: 'export-download', composite: false },
};

// The accounts of the login overlay's routes, unless the constructor is given others.
export const DEFAULT_USERS = [
  { id: 1, username: 'ann@example.com', email: 'ann@example.com', password: 'secret1', full_name: 'Ann Example' },
];

// The accounts of the authentication service, unless the constructor is given others.
export const DEFAULT_SESSION_USERS = [
  {
    id: 1,
    username: 'ann',
    password: 'secret1',
    full_name: 'Ann Marie Example',
    roles: [{ name: 'Administrator', code: 'ADMIN' }],
    permissions: ['orders.read'],
  },
];

export class MockBackend {
  // resources: { name: { primaryKey, records: [...] } }; lookups: { resource: [{id, text}] };
  // users: the overlay's accounts [{ id, username, email, password, full_name }];
  // sessionUsers: the authentication service's accounts [{ id, username, password, full_name,
  //   roles, permissions }];
  // dashboards: { path below /api: { method, envelope, data } or { status } } (answerDashboard)
  constructor({
    resources = {},
    lookups = {},
    users = DEFAULT_USERS,
    sessionUsers = DEFAULT_SESSION_USERS,
    dashboards = {},
  } = {}) {
    this.initial = { resources, lookups, users, sessionUsers };
    this.dashboards = dashboards;
    this.requests = [];
    this.overrides = new Map();
    this.holds = new Map();
    this.server = null;
    this.port = 0;
    this.reset();
  }

  // Back to the initial data, no recorded requests and no overrides: every test starts here.
  reset() {
    this.resources = structuredClone(this.initial.resources);
    this.lookups = structuredClone(this.initial.lookups);
    this.users = structuredClone(this.initial.users);
    this.sessionUsers = structuredClone(this.initial.sessionUsers);
    // The authentication service's live tokens: access token -> user, refresh token -> user.
    this.accessTokens = new Map();
    this.refreshTokens = new Map();
    // How long an access token it hands out lives, in seconds.
    this.accessTokenSeconds = 3600;
    this.tokenSeq = 0;
    this.requests = [];
    this.overrides.clear();
    // A request still held from the test before is answered now, not left hanging.
    for (const { release } of this.holds.values()) release();
    this.holds.clear();
    this.nextId = 1000;
    this.lockSeq = 0;
    this.reserveSeq = 0;
    // Export jobs by id: { resource, body, rows, polls }.
    this.exportJobs = new Map();
  }

  get baseUrl() {
    return `http://127.0.0.1:${this.port}${API_PREFIX}`;
  }

  setRecords(resource, records) {
    this.resources[resource].records = structuredClone(records);
  }

  // Replaces the answer of one path (below /api, e.g. "/orders/create"): handler(body, request)
  // returns { status, body }.
  override(path, handler) {
    this.overrides.set(path, handler);
  }

  // Holds the answers to one path (below /api) until the returned release() is called, as a
  // busy back end does: what a page shows meanwhile can be looked at for as long as the test
  // takes, however slow the machine.
  hold(path) {
    const hold = {};
    hold.gate = new Promise((resolve) => {
      hold.release = resolve;
    });
    this.holds.set(path, hold);
    return () => {
      if (this.holds.get(path) === hold) this.holds.delete(path);
      hold.release();
    };
  }

  // Recorded requests whose path (below /api) equals `path` or matches it when it is a RegExp.
  requestsTo(path) {
    return this.requests.filter((r) => (path instanceof RegExp ? path.test(r.path) : r.path === path));
  }

  // Resolves with the first request to `path` recorded after `fromIndex`, or rejects after
  // `timeoutMs`: pages send asynchronously, so tests wait for the request itself.
  async waitForRequest(path, { fromIndex = 0, timeoutMs = 15000 } = {}) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const hit = this.requests
        .slice(fromIndex)
        .find((r) => (path instanceof RegExp ? path.test(r.path) : r.path === path));
      if (hit) return hit;
      if (Date.now() > deadline) {
        const seen = this.requests.slice(fromIndex).map((r) => r.path).join(', ') || 'none';
        throw new Error(`no request to ${path} within ${timeoutMs} ms (seen: ${seen})`);
      }
      await new Promise((r) => setTimeout(r, 25));
    }
  }

  start() {
    this.server = http.createServer((req, res) => {
      this.handle(req, res).catch((err) => json(res, 500, { success: false, message: String(err) }));
    });
    // Keep-alive sockets would hold the process open after the run; close idle ones quickly.
    this.server.keepAliveTimeout = 1000;
    return new Promise((resolve, reject) => {
      this.server.once('error', reject);
      this.server.listen(0, '127.0.0.1', () => {
        this.port = this.server.address().port;
        resolve(this);
      });
    });
  }

  stop() {
    if (!this.server) return Promise.resolve();
    const server = this.server;
    this.server = null;
    return new Promise((resolve) => {
      server.close(() => resolve());
      server.closeAllConnections?.();
    });
  }

  async handle(req, res) {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (req.method === 'OPTIONS') {
      res.writeHead(204, corsHeaders());
      res.end();
      return;
    }
    const text = await readBody(req);
    let body = null;
    if (text) {
      try {
        body = JSON.parse(text);
      } catch {
        body = { unparsed: text };
      }
    }
    const path = url.pathname.startsWith(API_PREFIX) ? url.pathname.slice(API_PREFIX.length) : url.pathname;
    const record = {
      method: req.method,
      path,
      query: Object.fromEntries(url.searchParams),
      headers: req.headers,
      body,
    };
    this.requests.push(record);
    const hold = this.holds.get(path);
    if (hold) await hold.gate;

    const override = this.overrides.get(path);
    const answer = override ? override(body, record) : this.answer(req.method, path, url, body, record);
    if (answer.file) attachment(res, answer.status ?? 200, answer.file);
    else json(res, answer.status ?? 200, answer.body);
  }

  answer(method, path, url, body, record) {
    if (path.startsWith(`${AUTH_SERVICE_PREFIX}/`)) {
      return this.answerSessionService(method, path.slice(AUTH_SERVICE_PREFIX.length), body, record);
    }
    if (path.startsWith('/kvq_auth/')) return this.answerAuth(path.slice('/kvq_auth/'.length), body);
    if (Object.hasOwn(this.dashboards, path)) return this.answerDashboard(method, path);
    if (path === '/lock/acquire') {
      this.lockSeq += 1;
      return { body: { success: true, data: { lock_token: `lock-${this.lockSeq}`, owner: body?.owner ?? '' } } };
    }
    if (path === '/lock/release') return { body: { success: true } };
    if (path.startsWith('/idgen/')) {
      // A reservation hands out a value with a token that the page later confirms or cancels.
      if (path === '/idgen/reserve') {
        this.reserveSeq += 1;
        const value = `${body?.prefix ?? 'ID'}-${String(this.reserveSeq).padStart(6, '0')}`;
        return { body: { success: true, data: { value, token: `rsv-${this.reserveSeq}` } } };
      }
      if (path.startsWith('/idgen/reserve/')) return { body: { success: true } };
      return { body: { success: true, data: { value: `${body?.prefix ?? 'ID'}-000001` } } };
    }
    const m = /^\/([^/]+)\/([a-z-]+)$/.exec(path);
    const endpoint = m && Object.hasOwn(ENDPOINTS, m[2]) ? ENDPOINTS[m[2]] : null;
    if (!endpoint) return { status: 404, body: { success: false, message: `no such endpoint: ${method} ${path}` } };
    const resource = m[1];
    const { action, composite } = endpoint;
    if (action === 'lookup') {
      const items = this.lookups[resource];
      if (!items) return { status: 404, body: { success: false, message: `no lookup for ${resource}` } };
      return { body: { success: true, data: items } };
    }
    const table = this.resources[resource];
    if (!table) return { status: 404, body: { success: false, message: `no resource ${resource}` } };
    if (action.startsWith('export')) return this.answerExport(action, resource, url, body, table);
    const key = table.primaryKey;
    const sent = composite ? unwrapRecord(body, resource) : body ?? {};
    switch (action) {
      case 'datatables': {
        const start = Number(body?.start) || 0;
        const length = Number(body?.length) || 10;
        const rows = table.records;
        return {
          body: {
            draw: body?.draw ?? 1,
            recordsTotal: rows.length,
            recordsFiltered: rows.length,
            data: rows.slice(start, start + length),
          },
        };
      }
      case 'first': {
        const id = whereValue(body, key);
        const hit = table.records.find((r) => String(r[key]) === String(id));
        return { body: { success: true, data: hit ? [hit] : [] } };
      }
      case 'create': {
        const created = { ...sent, [key]: String(this.nextId++) };
        table.records.push(created);
        return { body: { success: true, message: 'created', data: created } };
      }
      case 'update': {
        const i = table.records.findIndex((r) => String(r[key]) === String(sent[key]));
        if (i < 0) return { status: 404, body: { success: false, message: 'not found' } };
        table.records[i] = { ...table.records[i], ...storedDetails(sent) };
        return { body: { success: true, message: 'updated' } };
      }
      case 'delete': {
        const id = whereValue(body, key);
        table.records = table.records.filter((r) => String(r[key]) !== String(id));
        return { body: { success: true, message: 'deleted' } };
      }
    }
    return { status: 404, body: { success: false, message: 'unreachable' } };
  }

  // An export job as a back end runs one: the start hands out a job id, the first status
  // request finds it still running and the next one completed (with the rows it wrote), and
  // the download is a CSV file of the resource's records.
  answerExport(action, resource, url, body, table) {
    if (action === 'export') {
      const jobId = `job-${this.exportJobs.size + 1}`;
      this.exportJobs.set(jobId, { resource, body, rows: table.records.length, polls: 0 });
      return { body: { success: true, data: { job_id: jobId } } };
    }
    const jobId = url.searchParams.get('job_id');
    const job = this.exportJobs.get(jobId);
    if (!job || job.resource !== resource) return { status: 404, body: { success: false, message: `no export job ${jobId}` } };
    if (action === 'export-status') {
      job.polls += 1;
      const data = job.polls === 1 ? { job_id: jobId, status: 'processing' } : { job_id: jobId, status: 'completed', total_rows: job.rows };
      return { body: { success: true, data } };
    }
    const columns = Object.keys(table.records[0] ?? {}).filter((k) => !Array.isArray(table.records[0][k]));
    const lines = [columns.join(','), ...table.records.map((r) => columns.map((c) => JSON.stringify(r[c] ?? '')).join(','))];
    return { file: { type: 'text/csv; charset=utf-8', name: `${resource}.csv`, text: `${lines.join('\n')}\n` } };
  }

  // A dashboard data source: its data, inside the {"success": true, "data": ...} envelope when
  // the source says so, else bare; a source with a `status` fails with it; a source answers
  // only its own method.
  answerDashboard(method, path) {
    const source = this.dashboards[path];
    if (source.status) return { status: source.status, body: { success: false, message: `${path} is failing` } };
    if (source.method && source.method !== method) {
      return { status: 405, body: { success: false, message: `${path} answers ${source.method} only` } };
    }
    return { body: source.envelope ? { success: true, data: source.data } : source.data };
  }

  // A signed-in session as the overlay's login route hands it out.
  session(user) {
    this.tokenSeq += 1;
    return { access_token: `access-${this.tokenSeq}`, refresh_token: `refresh-${this.tokenSeq}`, user: withoutPassword(user) };
  }

  // The login overlay's routes, with the status codes a real back end answers.
  answerAuth(route, body) {
    const fail = (status, message) => ({ status, body: { success: false, statusCode: status, message } });
    switch (route) {
      case 'login': {
        const user = this.users.find((u) => u.username === body?.username || u.email === body?.username);
        if (!user || user.password !== body?.password) return fail(401, 'Invalid username or password.');
        return { body: { success: true, data: this.session(user) } };
      }
      case 'google': {
        if (!body?.credential) return fail(400, 'credential is required');
        const user = { id: 99, username: 'google-user', email: 'g@example.com', full_name: 'Google User' };
        return { body: { success: true, data: this.session(user) } };
      }
      case 'register': {
        if (this.users.some((u) => u.email === body?.email || u.username === body?.username)) {
          return fail(409, 'Email already exists');
        }
        const user = {
          id: this.users.length + 1,
          username: body?.username,
          email: body?.email,
          password: body?.password,
          full_name: '',
        };
        this.users.push(user);
        return { status: 201, body: { success: true, data: { id: user.id, email: user.email } } };
      }
      case 'reset-password': {
        const user = this.users.find((u) => u.email === body?.email);
        if (!user) return fail(404, 'No account with that email.');
        user.password = body?.new_password;
        return { body: { success: true, message: 'Password updated' } };
      }
      case 'logout':
        return { body: { success: true } };
    }
    return fail(404, `no such route: /kvq_auth/${route}`);
  }
  // Tokens for `user` as the authentication service hands them out: a JWT-shaped access token
  // that expires after accessTokenSeconds, and an opaque refresh token.
  sessionTokens(user) {
    this.tokenSeq += 1;
    const exp = Math.floor(Date.now() / 1000) + this.accessTokenSeconds;
    const accessToken = jwtToken({ sub: String(user.id), exp, jti: this.tokenSeq });
    const refreshToken = `session-refresh-${this.tokenSeq}`;
    this.accessTokens.set(accessToken, user);
    this.refreshTokens.set(refreshToken, user);
    return { access_token: accessToken, refresh_token: refreshToken, user: withoutPassword(user) };
  }

  // The user of a request's bearer token, or undefined.
  bearerUser(record) {
    const token = bearerToken(record);
    return token === undefined ? undefined : this.accessTokens.get(token);
  }

  // The authentication service: /session/login, /session/refresh, /session/logout and /me.
  answerSessionService(method, route, body, record) {
    const fail = (status, message) => ({ status, body: { success: false, message } });
    if (method === 'POST' && route === '/session/login') {
      if (!body?.app_code) return fail(400, 'app_code is required');
      const user = this.sessionUsers.find((u) => u.username === body?.username);
      if (!user || user.password !== body?.password) return fail(401, 'Invalid username or password');
      return { body: { success: true, data: this.sessionTokens(user) } };
    }
    if (method === 'POST' && route === '/session/refresh') {
      const user = this.refreshTokens.get(body?.refresh_token);
      if (!user) return fail(401, 'Refresh token is invalid or expired');
      this.refreshTokens.delete(body.refresh_token);
      return { body: { success: true, data: this.sessionTokens(user) } };
    }
    if (method === 'POST' && route === '/session/logout') {
      this.refreshTokens.delete(body?.refresh_token);
      const token = bearerToken(record);
      if (token !== undefined) this.accessTokens.delete(token);
      return { body: { success: true } };
    }
    if (method === 'GET' && route === '/me') {
      const user = this.bearerUser(record);
      if (!user) return fail(401, 'Unauthorized');
      return { body: { success: true, data: withoutPassword(user) } };
    }
    return fail(404, `no such route: ${method} ${AUTH_SERVICE_PREFIX}${route}`);
  }
}
