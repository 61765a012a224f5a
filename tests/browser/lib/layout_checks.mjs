// Measurements of how a page looks rather than what it does, shared by the scenarios: what
// reaches out of the viewport on a narrow screen, and the colour a user sees behind an element.

import assert from 'node:assert/strict';

// A layout position or size measured in the browser equals `expected` up to sub-pixel rounding:
// a box that is exactly the viewport's width can measure 389.99997 one run and 390.00003 the next.
export function assertAbout(actual, expected, what) {
  assert.ok(Math.abs(actual - expected) < 0.5, `${what}: ${actual}, expected ${expected}`);
}

// Waits until every CSS transition and animation on the page has come to rest (a sliding
// sidebar or drawer), so what is measured next is where things stop, however slow the machine.
// Endless animations (a loading spinner) never come to rest and are not waited for.
export async function transitionsSettled(page) {
  await page.waitForFunction(() =>
    document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity),
  );
}

// Visible elements inside `scope` (a selector) whose box reaches beyond the viewport's left or
// right edge, as short descriptions. An element that a scrolling or clipping ancestor holds
// (a table scrolling sideways in its wrapper) does not count while that ancestor stays inside
// the viewport, nor does anything of a drawer or dialog that is closed. `pageWidth` is the
// document's scroll width, which a page that fits keeps at the viewport's width.
export async function beyondViewport(page, scope) {
  return page.evaluate((sel) => {
    const vw = document.documentElement.clientWidth;
    const inside = (r) => r.left >= -1 && r.right <= vw + 1;
    const heldBy = (el) => {
      for (let a = el.parentElement; a && a !== document.body; a = a.parentElement) {
        if (getComputedStyle(a).overflowX !== 'visible' && inside(a.getBoundingClientRect())) return true;
      }
      return false;
    };
    const out = [];
    for (const root of document.querySelectorAll(sel)) {
      for (const el of [root, ...root.querySelectorAll('*')]) {
        const r = el.getBoundingClientRect();
        if (r.width === 0 || r.height === 0 || inside(r)) continue;
        if (getComputedStyle(el).visibility === 'hidden') continue;
        if (el.closest('.drawer:not(.drawer-on), .modal:not(.show)') || heldBy(el)) continue;
        const name = `${el.tagName.toLowerCase()}${el.id ? `#${el.id}` : ''}${[...el.classList].map((c) => `.${c}`).join('')}`;
        out.push(`${name} [${Math.round(r.left)}, ${Math.round(r.right)}]`);
      }
    }
    return { elements: out, pageWidth: document.documentElement.scrollWidth, viewport: vw };
  }, scope);
}

// The colour (r, g, b) shown behind the first element `selector` matches: its own background
// laid over those of its ancestors, down to the first opaque one (or white).
export async function shownBackground(page, selector) {
  return page.locator(selector).first().evaluate((el) => {
    const layers = [];
    for (let e = el; e; e = e.parentElement) {
      const [r, g, b, a = 1] = getComputedStyle(e).backgroundColor.match(/[\d.]+/g).map(Number);
      if (a > 0) layers.unshift([r, g, b, a]);
      if (a >= 1) break;
    }
    return layers.reduce((under, [r, g, b, a]) => [r, g, b].map((c, i) => under[i] * (1 - a) + c * a), [255, 255, 255]);
  });
}

// How far apart two colours are: the sum of their channels' differences (0 to 765).
export function colourDistance(a, b) {
  return a.reduce((sum, c, i) => sum + Math.abs(c - b[i]), 0);
}
