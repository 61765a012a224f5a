#!/usr/bin/env node
// Generates a fixture application and serves it with the mock back end, for a person to
// click through in a browser:
//
//   node tests/browser/serve.mjs --binary build/mivora-dedadiza [--port 8080]
//                                [--fixture app.json] [--auth]
//
// --fixture names the payload under tests/browser/fixture (app.json by default), "example" for
// the bundled example, or examples/<file> for another bundled example (examples/auth-crud.json,
// examples/basic/app.json); --auth installs the login overlay on it (`auth --create`), as the
// overlay scenarios do. The mock back end knows the account ann@example.com with the password
// "secret1"; its authentication service, which a vanilla-js-auth payload with `auth` (such as
// auth_shell.json) signs in against, knows "ann" with the same password.
//
// Both servers listen on 127.0.0.1 only. The pages load their libraries from the public CDN,
// so the browser needs the internet; the back end is the in-memory mock of the tests (its
// data starts over at every start). Ctrl+C stops everything.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { backendData } from './fixture/backend_data.mjs';
import { DEFAULT_PAYLOAD, generateFixture } from './lib/fixture_app.mjs';
import { MockBackend } from './lib/mock_backend.mjs';
import { StaticServer } from './lib/static_server.mjs';

const args = process.argv.slice(2);
const binary = args[args.indexOf('--binary') + 1];
const port = args.includes('--port') ? Number(args[args.indexOf('--port') + 1]) : 0;
const payload = args.includes('--fixture') ? args[args.indexOf('--fixture') + 1] : DEFAULT_PAYLOAD;
if (!args.includes('--binary') || !binary || !fs.existsSync(binary) || !payload) {
  console.error(
    'usage: node tests/browser/serve.mjs --binary build/mivora-dedadiza [--port 8080] [--fixture app.json] [--auth]',
  );
  process.exit(2);
}

const workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'md-fixture-app-'));
const mock = await new MockBackend(backendData()).start();
const gen = generateFixture(path.resolve(binary), mock.baseUrl, workDir, {
  payload,
  overlay: args.includes('--auth'),
});
if (!gen.outDir) {
  console.error(gen.error);
  await mock.stop();
  process.exit(1);
}
const site = await new StaticServer(gen.outDir, port).start();
console.log(`generated into ${gen.outDir}`);
console.log(`back end     ${mock.baseUrl}`);
console.log(`open         ${site.origin}/index.html`);

async function stop() {
  await site.stop();
  await mock.stop();
  fs.rmSync(workDir, { recursive: true, force: true });
  process.exit(0);
}
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
