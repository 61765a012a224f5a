// Small source trees for the tests of tools/layers.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// A source tree of the given files (relative path -> text), removed after `body` ran on it.
export function withTree(files, body) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'md-tree-'));
  try {
    for (const [relative, text] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(root, relative)), { recursive: true });
      fs.writeFileSync(path.join(root, relative), text);
    }
    return body(root);
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
}
