// Generates the fixture application with the real program, its apiBaseUrl pointed at the
// mock back end.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const FIXTURE_PAYLOAD = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'fixture', 'app.json');

// Runs `generate` on the fixture payload with the back end's address in it, into
// workDir/out. Returns { outDir } on success, or { error } with the program's output.
export function generateFixtureApp(binary, apiBaseUrl, workDir) {
  const payload = JSON.parse(fs.readFileSync(FIXTURE_PAYLOAD, 'utf8'));
  payload.appConfig.apiBaseUrl = apiBaseUrl;
  const payloadFile = path.join(workDir, 'app.json');
  fs.writeFileSync(payloadFile, JSON.stringify(payload, null, 2));
  const outDir = path.join(workDir, 'out');
  try {
    execFileSync(binary, ['generate', '-p', payloadFile, '-o', outDir], {
      cwd: workDir,
      timeout: 60000,
      stdio: ['ignore', 'pipe', 'pipe'],
      env: { ...process.env, NO_COLOR: '1', CLICOLOR: '0' },
    });
  } catch (err) {
    const text = `${err.stdout ?? ''}${err.stderr ?? ''}`;
    return { error: `generate failed (exit ${err.status}):\n${text}` };
  }
  return { outDir };
}

