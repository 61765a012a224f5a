// Generates the applications under test with the real program, their apiBaseUrl pointed at
// the mock back end: the fixture application, and the bundled example that `make run` shows.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const FIXTURE_PAYLOAD = path.join(here, '..', 'fixture', 'app.json');
const EXAMPLE_PAYLOAD = path.join(here, '..', '..', '..', 'examples', 'app.json');

// Runs `generate` on `payloadFile` with the back end's address in it, into workDir/<name>.
// Returns { outDir } on success, or { error } with the program's output.
function generateApp(binary, payloadFile, apiBaseUrl, workDir, name) {
  const payload = JSON.parse(fs.readFileSync(payloadFile, 'utf8'));
  payload.appConfig.apiBaseUrl = apiBaseUrl;
  const dir = path.join(workDir, name);
  fs.mkdirSync(dir, { recursive: true });
  const copy = path.join(dir, 'app.json');
  fs.writeFileSync(copy, JSON.stringify(payload, null, 2));
  const outDir = path.join(dir, 'out');
  try {
    execFileSync(binary, ['generate', '-p', copy, '-o', outDir], {
      cwd: dir,
      timeout: 60000,
      stdio: ['ignore', 'pipe', 'pipe'],
      env: { ...process.env, NO_COLOR: '1', CLICOLOR: '0' },
    });
  } catch (err) {
    const text = `${err.stdout ?? ''}${err.stderr ?? ''}`;
    return { error: `generate of ${name} failed (exit ${err.status}):\n${text}` };
  }
  return { outDir };
}

export function generateFixtureApp(binary, apiBaseUrl, workDir) {
  return generateApp(binary, FIXTURE_PAYLOAD, apiBaseUrl, workDir, 'fixture');
}

export function generateExampleApp(binary, apiBaseUrl, workDir) {
  return generateApp(binary, EXAMPLE_PAYLOAD, apiBaseUrl, workDir, 'example');
}
