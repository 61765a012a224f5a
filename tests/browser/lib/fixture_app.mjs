// Generates the applications under test with the real program, their apiBaseUrl (and, for a
// payload with `auth`, the authentication service's authApiUrl) pointed at the mock back end.
//
// A scenario names the application it runs on:
//   needs: 'generated'                                  the default payload, fixture/app.json
//   needs: 'example'                                    the bundled example that `make run` shows
//   needs: 'generated', fixture: 'other.json'           another payload under fixture/
//   needs: 'generated', fixture: 'examples/auth-crud.json'
//                                                       another bundled example (examples/basic/app.json
//                                                       is the vanilla-js-basic one)
//   needs: 'generated', fixture: { payload: 'app.json', overlay: true }
//                                                       the same, then `auth --create` on it
//   fixture: { payload: 'app.json', overlay: true, googleClientId: 'id' }
//                                                       with Google sign-in configured
//   fixture: { payload: 'app.json', overlay: true, regenerated: true }
//                                                       then generated again over the overlay
//   fixture: { payload: 'record_data.json', plugin: 'vanilla-js-custom' }
//                                                       the payload generated with another plugin
// Each fixture a run needs is generated once, into a folder of its own, and served from an
// origin of its own (so browser storage never leaks from one fixture to another).

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { authServiceUrl } from './mock_backend.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const FIXTURE_DIR = path.join(here, '..', 'fixture');
export const DEFAULT_PAYLOAD = 'app.json';
// The payload name of the bundled example, which lives outside the fixture folder.
export const EXAMPLE_PAYLOAD = 'example';
const REPO_ROOT = path.join(here, '..', '..', '..');
const EXAMPLE_FILE = path.join(REPO_ROOT, 'examples', 'app.json');
// The project name of every fixture: the overlay keeps its session keys under it.
const PROJECT = 'shop';

// The fixture a test runs on, { payload, overlay }, or null for a test that needs none.
export function fixtureSpec(test) {
  const plain = { overlay: false, googleClientId: '', regenerated: false, plugin: '' };
  if (test.needs === 'example') return { payload: EXAMPLE_PAYLOAD, ...plain };
  if (test.needs !== 'generated') return null;
  const f = test.fixture ?? DEFAULT_PAYLOAD;
  if (typeof f === 'string') return { payload: f, ...plain };
  return {
    payload: f.payload ?? DEFAULT_PAYLOAD,
    overlay: !!f.overlay,
    googleClientId: f.googleClientId ?? '',
    regenerated: !!f.overlay && !!f.regenerated,
    plugin: f.plugin ?? '',
  };
}

// A short name of a fixture, for folders and messages: "app.json", "app.json+auth",
// "app.json+auth+google", "app.json+auth+regenerated", "record_data.json@vanilla-js-custom".
export function fixtureKey(spec) {
  const payload = spec.plugin ? `${spec.payload}@${spec.plugin}` : spec.payload;
  if (!spec.overlay) return payload;
  return `${payload}+auth${spec.googleClientId ? '+google' : ''}${spec.regenerated ? '+regenerated' : ''}`;
}

function run(binary, args, cwd) {
  execFileSync(binary, args, {
    cwd,
    timeout: 60000,
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, NO_COLOR: '1', CLICOLOR: '0' },
  });
}

// The payload with its back end moved to the mock: appConfig.apiBaseUrl becomes `apiBaseUrl`,
// every dashboard data source that begins with the payload's own apiBaseUrl is rebased the
// same way, and the sign-in service is the mock's.
function pointedAt(payload, apiBaseUrl) {
  const original = payload.appConfig.apiBaseUrl;
  const rebase = (url) => (typeof url === 'string' && original && url.startsWith(original) ? apiBaseUrl + url.slice(original.length) : url);
  payload.appConfig.apiBaseUrl = apiBaseUrl;
  if (payload.auth && typeof payload.auth === 'object') payload.auth.authApiUrl = authServiceUrl(apiBaseUrl);
  for (const page of Array.isArray(payload.pages) ? payload.pages : []) {
    for (const source of Object.values(page?.dataSources ?? {})) {
      if (source && typeof source === 'object') source.url = rebase(source.url);
    }
  }
  return payload;
}

// Lays the fixture out as a user's project does: workDir/<key>/payload/app-config.json (the
// payload, with the back end's address in it) generated into workDir/<key>/fe/shop, then, for
// an overlay fixture, `auth --create`, which reads its API base URL from that same
// app-config.json (and, with a Google client id, finds it in config/db-connection.env beside
// it). A regenerated fixture is then generated again from that app-config.json, which now
// carries the overlay's marker. Returns { outDir } on success, or { error } with the
// program's output.
export function generateFixture(binary, apiBaseUrl, workDir, spec) {
  const file =
    spec.payload === EXAMPLE_PAYLOAD
      ? EXAMPLE_FILE
      : spec.payload.startsWith('examples/')
        ? path.join(REPO_ROOT, spec.payload)
        : path.join(FIXTURE_DIR, spec.payload);
  const payload = pointedAt(JSON.parse(fs.readFileSync(file, 'utf8')), apiBaseUrl);
  if (spec.plugin) payload.appConfig.plugin = spec.plugin;
  const root = path.join(workDir, fixtureKey(spec).replace(/[^A-Za-z0-9._-]/g, '_'));
  fs.mkdirSync(path.join(root, 'payload'), { recursive: true });
  fs.writeFileSync(path.join(root, 'payload', 'app-config.json'), JSON.stringify(payload, null, 2));
  if (spec.googleClientId) {
    fs.mkdirSync(path.join(root, 'config'), { recursive: true });
    fs.writeFileSync(path.join(root, 'config', 'db-connection.env'), `GOOGLE_CLIENT_ID=${spec.googleClientId}\n`);
  }
  const outDir = path.join(root, 'fe', PROJECT);
  const steps = [['generate', '-p', 'payload/app-config.json', '-o', path.join('fe', PROJECT)]];
  if (spec.overlay) steps.push(['auth', '--create', '--project', PROJECT, '--frontend-path', 'fe']);
  if (spec.regenerated) steps.push([...steps[0], '--overwrite']);
  for (const args of steps) {
    try {
      run(binary, args, root);
    } catch (err) {
      const text = `${err.stdout ?? ''}${err.stderr ?? ''}`;
      return { error: `${args[0]} of fixture ${fixtureKey(spec)} failed (exit ${err.status}):\n${text}` };
    }
  }
  return { outDir };
}
