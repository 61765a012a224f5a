// tools/layers/check_status_looks: which places ask the file system for a status themselves,
// on small source trees.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { checkStatusLooks, withoutCommentsAndStrings } from '../../tools/layers/check_status_looks.mjs';
import { withTree } from './source_tree.mjs';

const ALLOWED = new Map([['core/look.cpp', 'the one look function']]);

test('every way of asking for a status outside the allowed places is named with its place', () => {
  const cases = [
    ['if (fs::is_directory(p, ec)) return;', 'std::filesystem::is_directory'],
    ['auto s = std::filesystem::symlink_status(p, ec);', 'std::filesystem::symlink_status'],
    ['if (fs::equivalent(a, b, ec)) {}', 'std::filesystem::equivalent'],
    ['fs::create_directories(p, ec);', 'std::filesystem::create_directories'],
    ['bool link = it->is_symlink(ec);', 'the directory_entry call is_symlink()'],
    ['if (entry.status(ec).type() == t) {}', 'the directory_entry call status()'],
    ['if (::stat(p.c_str(), &info) != 0) {}', 'the system call stat()'],
    ['if (lstat(p.c_str(), &info) != 0) {}', 'the system call lstat()'],
    ['::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW);', 'the system call fstatat()'],
    ['::fstat (fd, &info);', 'the system call fstat()'],
  ];
  for (const [line, what] of cases) {
    withTree({ 'core/look.cpp': line, 'cli/run.cpp': `void f() {\n  ${line}\n}\n` }, (root) => {
      assert.deepEqual(checkStatusLooks(root, ALLOWED).findings, [
        `src/cli/run.cpp:2: asks ${what}; look through core/path_kind.h instead`,
      ]);
    });
  }
});

test('names that only look alike, comments and strings pass', () => {
  const text = [
    'struct stat info {};',
    'auto kind = path_kind(p);',
    'auto s = path_status(p, Links::NotFollowed);',
    'auto e = entry_status(dir, name);',
    'auto o = open_file_status(fd);',
    'if (file_status(x)) {}',
    '// fs::is_directory(p) would drop the error',
    '/* ::stat(p) */ int a = 1;',
    'const char* m = "fs::exists(p) and ::stat(p)";',
    'const char* r = R"(it->status())";',
    "char q = '\"'; bool b = fs::is_absolute(p);",
  ].join('\n');
  withTree({ 'output/writer.cpp': text }, (root) => assert.deepEqual(checkStatusLooks(root, ALLOWED).findings, []));
});

test('blanking keeps every line where it was', () => {
  const text = 'a /* one\ntwo */ b\n"x\\"y" c // d\ne';
  const blanked = withoutCommentsAndStrings(text);
  assert.equal(blanked.split('\n').length, text.split('\n').length);
  assert.equal(blanked.replace(/\s+/g, ' ').trim(), 'a b c e');
});
