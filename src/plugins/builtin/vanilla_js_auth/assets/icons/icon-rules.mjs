// Writes the CSS that lets `ki-outline ki-{name}` draw a Bootstrap Icons glyph: one rule per
// name of icon-map.json, with the codepoint Bootstrap Icons gives that glyph; then one rule
// for every other name that Bootstrap Icons itself has, drawing that glyph (payloads and back
// ends name icons freely, "cup" or "x-circle", and such a name should not come out as the
// fallback); and a neutral fallback glyph for every name neither knows. The rules use the
// font that Bootstrap Icons' own stylesheet declares (it comes first in the same bundle).

import fs from 'node:fs';

export default function iconRules({ packageFile, ownFile }) {
  const map = JSON.parse(fs.readFileSync(ownFile('icons/icon-map.json'), 'utf8'));
  const codepoints = JSON.parse(fs.readFileSync(packageFile('bootstrap-icons', 'font/bootstrap-icons.json'), 'utf8'));
  const glyph = (biName, what) => {
    const code = codepoints[biName];
    if (code === undefined) throw new Error(`icon-map.json: ${what} names '${biName}', which Bootstrap Icons does not have`);
    return `"\\${code.toString(16)}"`;
  };
  const lines = [
    '/* Theme icons: ki-outline ki-{name} drawn with Bootstrap Icons (generated from icons/icon-map.json) */',
    // Bootstrap Icons glyphs fill their em box; drawn at .8em they sit in the space the
    // markup's size classes (fs-1 ... fs-7) give a theme icon.
    '.ki-outline { display: inline-flex; align-items: center; justify-content: center; font-style: normal;',
    '  line-height: 1; vertical-align: middle; }',
    '.ki-outline::before { display: inline-block; font-family: bootstrap-icons !important; font-style: normal;',
    '  font-size: .8em; font-weight: 400 !important; font-variant: normal; text-transform: none; line-height: 1;',
    '  -webkit-font-smoothing: antialiased; -moz-osx-font-smoothing: grayscale;',
    `  content: ${glyph(map.fallback, 'the fallback')}; }`,
  ];
  for (const name of Object.keys(map.icons).sort()) {
    if (!/^[a-z0-9]+(-[a-z0-9]+)*$/.test(name)) throw new Error(`icon-map.json: '${name}' is not a plain icon name`);
    lines.push(`.ki-outline.ki-${name}::before { content: ${glyph(map.icons[name], `'${name}'`)}; }`);
  }
  lines.push('/* Names Bootstrap Icons has and the table does not: the glyph of the same name */');
  for (const name of Object.keys(codepoints).sort()) {
    if (Object.hasOwn(map.icons, name)) continue;
    lines.push(`.ki-outline.ki-${name}::before{content:${glyph(name, `'${name}'`)}}`);
  }
  return lines.join('\n') + '\n';
}
