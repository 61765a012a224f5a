// flatpickr's minified build for plugins.bundle.js, with one guard mended. When a calendar
// fits neither left- nor right-aligned under its input (a narrow filter menu on a phone), it
// looks for a stylesheet to add a rule to, and reads `cssRules` of each sheet before its
// try: a cross-origin sheet (the web-font stylesheet in every page's head) throws a
// SecurityError out of the open picker. Here the first read moves inside the try, so such a
// sheet is skipped like any other it cannot read.
//
// The text replaced is that of the pinned release; a different build fails the assembly
// rather than shipping unmended.

const FAULTY = 'if(t.cssRules){try{t.cssRules}catch(e){continue}e=t;break}';
const MENDED = 'try{if(!t.cssRules)continue}catch(e){continue}e=t;break';

export default async function flatpickr({ packageFile }) {
  const fs = await import('node:fs');
  const pkg = JSON.parse(fs.readFileSync(packageFile('flatpickr', 'package.json'), 'utf8'));
  const source = fs.readFileSync(packageFile('flatpickr', 'dist/flatpickr.min.js'), 'utf8');
  const at = source.indexOf(FAULTY);
  if (at < 0 || source.indexOf(FAULTY, at + 1) >= 0) {
    throw new Error(`flatpickr ${pkg.version}: the stylesheet lookup to mend was not found exactly once`);
  }
  // The banner the assembly gives every package part (it gives none to a script's text).
  const banner = `/*! flatpickr ${pkg.version} | ${pkg.license} licence | see THIRD-PARTY-NOTICES.txt */`;
  return `${banner}\n${source.replace(FAULTY, MENDED)}`;
}
