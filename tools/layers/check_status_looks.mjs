#!/usr/bin/env node
// Status check: every look at what stands at a path goes through core/path_kind, which tells a
// missing entry from a status that cannot be read. A place that asks the file system itself
// (std::filesystem::is_directory with its error dropped, a bare ::stat) tends to take a
// failing disk or a missing permission for "nothing there", and a run then acts on a project
// it has not seen: it replaced the user's own index.html and wrote a new manifest over the
// record of the pages. So code under src/ outside the places allowed below may not ask:
//
//   - the status functions of std::filesystem (exists, status, symlink_status, is_directory,
//     is_regular_file, is_symlink, file_size, equivalent, canonical, create_directories, ...),
//     called as fs:: or std::filesystem::, or on a directory_entry (entry.is_directory(),
//     it->status(), ...);
//   - the system calls stat, lstat, fstat, fstatat and statx.
//
//   node tools/layers/check_status_looks.mjs [<source root>]     (default: the repository's src/)
//
// Comments and string literals are not looked at. Exit code 0 when no place asks, 1 when some
// do (each one listed), 2 on a usage error.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { sourceFiles } from './check_layers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// The places that may ask the file system for a status, relative to the source root, each with
// why. Keep it short: a new entry needs a reason that the one look function cannot serve.
export const ALLOWED = new Map([
  ['core/path_kind.cpp', 'the one look function: kind or error, for paths, names in open folders and open files'],
  // The written file's canonical path, which write_output_file returns for callers to show:
  // when it cannot be had the joined path stands in, and nothing is decided by it.
  ['output/output_writer.cpp', 'fs::canonical of a file just written, for display only'],
]);

const STATUS_FUNCTIONS = [
  'exists', 'status', 'symlink_status', 'is_directory', 'is_regular_file', 'is_symlink', 'is_other',
  'is_block_file', 'is_character_file', 'is_fifo', 'is_socket', 'is_empty', 'file_size', 'hard_link_count',
  'last_write_time', 'equivalent', 'canonical', 'weakly_canonical', 'create_directories', 'remove_all', 'copy',
  'copy_file', 'space',
];
const ENTRY_STATUS_CALLS = [
  'exists', 'status', 'symlink_status', 'is_directory', 'is_regular_file', 'is_symlink', 'is_other',
  'is_block_file', 'is_character_file', 'is_fifo', 'is_socket', 'file_size', 'hard_link_count', 'last_write_time',
  'refresh',
];
const SYSTEM_CALLS = ['stat', 'lstat', 'fstat', 'fstatat', 'statx', 'stat64', 'lstat64', 'fstat64', 'fstatat64'];

const RULES = [
  {
    pattern: new RegExp(`\\b(?:std::filesystem|fs)::(${STATUS_FUNCTIONS.join('|')})\\s*\\(`, 'g'),
    what: (name) => `std::filesystem::${name}`,
  },
  {
    pattern: new RegExp(`(?:\\.|->)\\s*(${ENTRY_STATUS_CALLS.join('|')})\\s*\\(`, 'g'),
    what: (name) => `the directory_entry call ${name}()`,
  },
  {
    pattern: new RegExp(`(?<![\\w.>])(?:::\\s*)?(${SYSTEM_CALLS.join('|')})\\s*\\(`, 'g'),
    what: (name) => `the system call ${name}()`,
  },
];

// The text with comments and the contents of string and character literals blanked out
// (line breaks kept, so that line numbers stay right).
export function withoutCommentsAndStrings(text) {
  let out = '';
  let i = 0;
  const blank = (s) => s.replace(/[^\n]/g, ' ');
  while (i < text.length) {
    const rest = text.slice(i);
    let m;
    if (rest.startsWith('//')) {
      const end = text.indexOf('\n', i);
      const stop = end < 0 ? text.length : end;
      out += blank(text.slice(i, stop));
      i = stop;
    } else if (rest.startsWith('/*')) {
      const end = text.indexOf('*/', i + 2);
      const stop = end < 0 ? text.length : end + 2;
      out += blank(text.slice(i, stop));
      i = stop;
    } else if ((m = rest.match(/^R"([^(\s]*)\(/))) {
      const close = `)${m[1]}"`;
      const end = text.indexOf(close, i + m[0].length);
      const stop = end < 0 ? text.length : end + close.length;
      out += blank(text.slice(i, stop));
      i = stop;
    } else if (text[i] === '"' || (text[i] === "'" && !/[0-9A-Fa-f]/.test(text[i - 1] ?? ''))) {
      const quote = text[i];
      let j = i + 1;
      while (j < text.length && text[j] !== quote && text[j] !== '\n') j += text[j] === '\\' ? 2 : 1;
      out += blank(text.slice(i, j + 1));
      i = j + 1;
    } else {
      out += text[i];
      i += 1;
    }
  }
  return out;
}

// Every place outside ALLOWED that asks the file system for a status, as
// "src/file:line: ..." lines (findings).
export function checkStatusLooks(root, allowed = ALLOWED) {
  const findings = [];
  for (const file of sourceFiles(root)) {
    if (allowed.has(file)) continue;
    const lines = withoutCommentsAndStrings(fs.readFileSync(path.join(root, file), 'utf8')).split('\n');
    lines.forEach((line, i) => {
      for (const rule of RULES) {
        for (const match of line.matchAll(rule.pattern)) {
          findings.push(`src/${file}:${i + 1}: asks ${rule.what(match[1])}; look through core/path_kind.h instead`);
        }
      }
    });
  }
  return { findings };
}

function main() {
  const args = process.argv.slice(2);
  if (args.length > 1 || args.some((a) => a.startsWith('-'))) {
    console.error('usage: check_status_looks.mjs [<source root>]');
    process.exit(2);
  }
  const root = args[0] ?? path.resolve(here, '../../src');
  const { findings } = checkStatusLooks(root);
  if (findings.length > 0) {
    for (const finding of findings) console.log(finding);
    console.log(`${findings.length} place(s) ask the file system for a status themselves`);
    process.exit(1);
  }
  console.log('every look at a status goes through core/path_kind');
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
