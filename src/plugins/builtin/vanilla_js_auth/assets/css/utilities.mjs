// Generates the utility families of the admin layer that repeat per colour, tone, size or
// breakpoint, so the hand-written CSS stays small and no size or breakpoint is forgotten:
//   colours   .badge-{c} .badge-light-{c} .btn-light-{c} .btn-active-light-{c}
//             .btn-active-color-{c} .text-hover-{c} .text-inverse-{c} .bg-light-{c}
//             .menu-state-bg-light-{c}
//   tones     .text-gray-{n} .bg-gray-{n} .border-gray-{n} .menu-gray-{n}   (n = 100 ... 900)
//   spacing   m*/p*/gap-{n}, n x .25rem, at every breakpoint
//   gutters   g-/gx-/gy-{n}, n x .25rem, at every breakpoint
// Spacing follows one quarter-rem scale throughout (mb-5 is 1.25rem, mb-10 2.5rem), the scale
// the generated markup is written for; so 1-5 replace Bootstrap's own, whose 4 and 5 jump to
// 1.5rem and 3rem.
//   tables    .table.gy-{n} (cell padding top and bottom), .gs-{n} (row start and end)
//   sizes     w-/h-/mw-/mh-/min-w-/min-h-{N}px, responsive w/mw/min-w/h, {w,h,mw,mh}-{bp}-{%}
//   symbols   .symbol-{N}px
// Colours refer to Bootstrap's CSS variables (which have dark-mode values), tints to the
// --app-tint-{c} set here from those, tones to the layer's --app-gray-{n}; nothing here holds
// a colour of its own.

const COLOURS = ['primary', 'secondary', 'success', 'info', 'warning', 'danger', 'light', 'dark'];
// Each colour as { on: solid background, inverse: text on it, tint: light background, deep:
// text on the tint }. Light and dark are the ends of the neutral scale, so they turn over
// with the theme mode like everything neutral. The tint is a variable of its own
// (--app-tint-{c}, tintRules below) because it needs a dark-mode value that Bootstrap does
// not give.
function tones(c) {
  const tint = `var(--app-tint-${c})`;
  if (c === 'light') return { on: 'var(--app-gray-200)', inverse: 'var(--app-gray-800)', tint, deep: 'var(--app-gray-700)' };
  if (c === 'dark') return { on: 'var(--app-gray-900)', inverse: 'var(--app-gray-100)', tint, deep: 'var(--app-gray-900)' };
  return { on: `var(--bs-${c})`, inverse: '#ffffff', tint, deep: `var(--bs-${c}-text-emphasis)` };
}

// The tints behind light badges, light buttons and bg-light-{c} tiles. In light mode
// Bootstrap's subtle backgrounds; in dark mode its subtle backgrounds are nearly the card's
// own colour (a "Draft" badge on secondary would vanish), so the colour itself shows through
// at a low opacity instead, and the neutral ones step up the scale.
function tintRules() {
  const light = [];
  const dark = [];
  for (const c of COLOURS) {
    if (c === 'light') {
      light.push(`  --app-tint-${c}: var(--app-gray-100);`);
      dark.push(`  --app-tint-${c}: var(--app-gray-300);`);
    } else if (c === 'dark') {
      light.push(`  --app-tint-${c}: var(--app-gray-200);`);
      dark.push(`  --app-tint-${c}: var(--app-gray-300);`);
    } else {
      light.push(`  --app-tint-${c}: var(--bs-${c}-bg-subtle);`);
      dark.push(`  --app-tint-${c}: rgba(var(--bs-${c}-rgb), .18);`);
    }
  }
  return [':root,', '[data-bs-theme=light] {', ...light, '}', '[data-bs-theme=dark] {', ...dark, '}'];
}
const TONES = [100, 200, 300, 400, 500, 600, 700, 800, 900];
const BREAKPOINTS = [['', 0], ['sm', 576], ['md', 768], ['lg', 992], ['xl', 1200], ['xxl', 1400]];
const SPACING = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 15, 20];
const GUTTERS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10];
const TABLE_PADDING = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10];
const PIXEL_SIZES = [5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 90, 100, 125, 150, 175, 200, 225,
  250, 275, 300, 325, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 900, 1000];
const SYMBOL_SIZES = [20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 90, 100, 125, 150];
const PERCENTS = [25, 50, 75, 100];

const rem = (steps) => (steps === 0 ? '0' : `${steps * 0.25}rem`);

function colourRules(c) {
  const { on, inverse, tint, deep } = tones(c);
  const lit = (sel) => `${sel}:hover, ${sel}:focus-visible, ${sel}.active, ${sel}.show, ${sel}:active`;
  return [
    `.badge-${c} { color: ${inverse}; background-color: ${on}; }`,
    `.badge-light-${c} { color: ${deep}; background-color: ${tint}; }`,
    `.btn.btn-light-${c} { --bs-btn-color: ${deep}; --bs-btn-bg: ${tint}; --bs-btn-border-color: ${tint};` +
      ` --bs-btn-hover-color: ${inverse}; --bs-btn-hover-bg: ${on}; --bs-btn-hover-border-color: ${on};` +
      ` --bs-btn-active-color: ${inverse}; --bs-btn-active-bg: ${on}; --bs-btn-active-border-color: ${on}; }`,
    `${lit(`.btn.btn-active-light-${c}`)} { color: ${on}; background-color: ${tint}; border-color: ${tint}; }`,
    `${lit(`.btn.btn-active-color-${c}`)} { color: ${on}; }`,
    `.text-hover-${c}:hover { color: ${on} !important; }`,
    `.text-inverse-${c} { color: ${inverse} !important; }`,
    `.bg-light-${c} { background-color: ${tint} !important; }`,
    `.menu-state-bg-light-${c} .menu-link:hover, .menu-state-bg-light-${c} .menu-link.active,` +
      ` .menu-state-bg-light-${c} .menu-item.show > .menu-link { color: ${on}; background-color: ${tint}; }`,
  ];
}

function toneRules(n) {
  return [
    `.text-gray-${n} { color: var(--app-gray-${n}) !important; }`,
    `.bg-gray-${n} { background-color: var(--app-gray-${n}) !important; }`,
    `.border-gray-${n} { border-color: var(--app-gray-${n}) !important; }`,
    // :where() keeps the tone below the hover and active colours of menu.css.
    `:where(.menu-gray-${n}) .menu-link { color: var(--app-gray-${n}); }`,
  ];
}

function spacingRules(infix) {
  const sides = {
    '': ['top', 'right', 'bottom', 'left'], t: ['top'], b: ['bottom'], s: ['left'], e: ['right'],
    x: ['left', 'right'], y: ['top', 'bottom'],
  };
  const rules = [];
  for (const n of SPACING) {
    for (const [prop, name] of [['m', 'margin'], ['p', 'padding']]) {
      for (const [side, edges] of Object.entries(sides)) {
        const body = edges.map((e) => `${name}-${e}: ${rem(n)} !important;`).join(' ');
        rules.push(`.${prop}${side}${infix}-${n} { ${body} }`);
      }
    }
  }
  for (const n of SPACING) {
    rules.push(`.gap${infix}-${n} { gap: ${rem(n)} !important; }`);
    rules.push(`.row-gap${infix}-${n} { row-gap: ${rem(n)} !important; }`);
    rules.push(`.column-gap${infix}-${n} { column-gap: ${rem(n)} !important; }`);
  }
  for (const n of GUTTERS) {
    rules.push(`.g${infix}-${n}, .gx${infix}-${n} { --bs-gutter-x: ${rem(n)}; }`);
    rules.push(`.g${infix}-${n}, .gy${infix}-${n} { --bs-gutter-y: ${rem(n)}; }`);
  }
  return rules;
}

function sizeRules(infix) {
  const rules = [];
  const props = infix
    ? [['w', 'width'], ['mw', 'max-width'], ['min-w', 'min-width'], ['h', 'height']]
    : [['w', 'width'], ['h', 'height'], ['mw', 'max-width'], ['mh', 'max-height'], ['min-w', 'min-width'], ['min-h', 'min-height']];
  for (const size of PIXEL_SIZES) {
    for (const [prop, css] of props) rules.push(`.${prop}${infix}-${size}px { ${css}: ${size}px !important; }`);
  }
  if (infix) {
    for (const pct of PERCENTS) {
      for (const [prop, css] of [['w', 'width'], ['h', 'height'], ['mw', 'max-width'], ['mh', 'max-height']]) {
        rules.push(`.${prop}${infix}-${pct} { ${css}: ${pct}% !important; }`);
      }
    }
    rules.push(`.w${infix}-auto { width: auto !important; }`, `.h${infix}-auto { height: auto !important; }`);
  }
  return rules;
}

function tableRules() {
  const rules = [];
  for (const n of TABLE_PADDING) {
    const v = rem(n);
    rules.push(`.table.gy-${n} > :not(caption) > * > * { padding-top: ${v}; padding-bottom: ${v}; }`);
    rules.push(`.table.gs-${n} > :not(caption) > * > :first-child { padding-left: ${v}; }`);
    rules.push(`.table.gs-${n} > :not(caption) > * > :last-child { padding-right: ${v}; }`);
  }
  // A row may set its own start and end (a header row flush with the card, for example).
  for (const n of TABLE_PADDING) {
    rules.push(`.table tr.gs-${n} > :first-child { padding-left: ${rem(n)}; }`);
    rules.push(`.table tr.gs-${n} > :last-child { padding-right: ${rem(n)}; }`);
  }
  return rules;
}

export default function utilities() {
  const out = ['/* Generated utilities of the admin layer (css/utilities.mjs) */', ...tintRules()];
  for (const c of COLOURS) out.push(...colourRules(c));
  for (const n of TONES) out.push(...toneRules(n));
  out.push(...tableRules());
  for (const size of SYMBOL_SIZES) {
    out.push(`.symbol.symbol-${size}px > img, .symbol.symbol-${size}px > .symbol-label { width: ${size}px; height: ${size}px; }`);
  }
  for (const [bp, minWidth] of BREAKPOINTS) {
    const infix = bp ? `-${bp}` : '';
    const rules = [...spacingRules(infix), ...sizeRules(infix)];
    if (minWidth === 0) out.push(...rules);
    else out.push(`@media (min-width: ${minWidth}px) {`, ...rules.map((r) => `  ${r}`), '}');
  }
  return out.join('\n') + '\n';
}
