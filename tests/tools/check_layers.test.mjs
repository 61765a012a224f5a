// tools/layers: which includes run against the modules' DEPS, on small source trees.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { checkLayers, moduleOf, readModules } from '../../tools/layers/check_layers.mjs';
import { withTree } from './source_tree.mjs';

const LAYERS = {
  'core/CMakeLists.txt': 'md_module(core LIBS fmt::fmt)\n',
  'core/text.h': '#pragma once\n#include <string>\n',
  'json/CMakeLists.txt': '# the JSON reader\nmd_module(json DEPS core\n  LIBS fmt::fmt)\n',
  'json/value.h': '#pragma once\n#include "core/text.h"\n',
  'app/CMakeLists.txt': 'md_module(app FOLDERS parts DEPS json)\n',
  'app/run.cpp': '#include "app/run.h"\n#include "json/value.h"\n#include "core/text.h"\n#include "embedded/tree.h"\n',
  'app/run.h': '#pragma once\n',
  'app/parts/piece.h': '#pragma once\n#include "../run.h"\n',
  'app/sub/CMakeLists.txt': 'md_module(app_sub DEPS app)\n',
  'app/sub/more.h': '#pragma once\n#include "app/parts/piece.h"\n',
  'main.cpp': '#include "app/sub/more.h"\n',
};

test('modules, their folders and DEPS are read from md_module calls; a file belongs to the closest', () => {
  withTree(LAYERS, (root) => {
    const modules = readModules(root);
    assert.deepEqual(modules.get('json').deps, ['core']);
    assert.deepEqual(modules.get('app').folders, ['app', 'app/parts']);
    assert.equal(moduleOf('app/parts/piece.h', modules), 'app');
    assert.equal(moduleOf('app/sub/more.h', modules), 'app_sub');
    assert.equal(moduleOf('main.cpp', modules), null);
  });
});

test('includes of the own module and of everything below it pass', () => {
  withTree(LAYERS, (root) => assert.deepEqual(checkLayers(root).findings, []));
});

test('an include of a module above, or of one the DEPS do not lead to, is named with its place', () => {
  withTree(
    { ...LAYERS, 'core/text.h': '#pragma once\n\n#include "json/value.h"\n', 'json/value.h': '#include "app/run.h"\n' },
    (root) => {
      assert.deepEqual(checkLayers(root).findings, [
        'src/core/text.h:3: core includes json/value.h of json, which it does not build on',
        'src/json/value.h:1: json includes app/run.h of app, which it does not build on',
      ]);
    },
  );
});

test('DEPS that run in a circle or name no module are problems of their own', () => {
  withTree({ ...LAYERS, 'core/CMakeLists.txt': 'md_module(core DEPS app missing)\n' }, (root) => {
    const { findings } = checkLayers(root);
    assert.ok(findings.includes('module core builds on missing, which is no module'), findings.join('\n'));
    assert.ok(findings.some((f) => f.startsWith('modules build on each other in a circle: ')), findings.join('\n'));
  });
});
