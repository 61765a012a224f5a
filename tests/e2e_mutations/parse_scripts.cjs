// Parses many scripts in one node process, as `node --check` would parse each (a CommonJS
// module body): node starts once instead of once per file. Argument: a file listing one
// script path a line. Prints "{path}\t{complaint}" for each script that does not parse.
'use strict';
const fs = require('fs');
const vm = require('vm');

const list = fs.readFileSync(process.argv[2], 'utf8').split('\n').filter(Boolean);
for (const file of list) {
  try {
    vm.compileFunction(fs.readFileSync(file, 'utf8'), ['exports', 'require', 'module', '__filename', '__dirname'], {
      filename: file,
    });
  } catch (error) {
    process.stdout.write(`${file}\t${String(error && error.message).split('\n')[0]}\n`);
  }
}
