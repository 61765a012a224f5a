// When a form, drawer, dialog, menu or panel has finished opening. Pages open these in steps:
// the element is shown at once, it slides or fades in, and a moment later the page moves the
// focus (a record form focuses its first field 300 ms after it opens; Bootstrap focuses a dialog
// once it has faded in, and ignores Escape and hide() until then). A click or a key that comes
// between the first step and the last loses against the rest: a date picker opened in a form
// that is about to focus its first field closes again when the focus moves, keys typed into a
// field go to the first one, a Cancel clicked on a dialog still fading in is ignored. So after
// opening something, a scenario waits until the opening has run its course, as a user waits
// until the form stands still with the cursor in it, before it does anything else there.
//
// The course is observed, never guessed with a sleep: on a busy machine a 300 ms step can take
// a second. The page is at rest when no CSS transition or animation is running (endless ones,
// spinners, aside) and no short timer the page has set is still pending. The page's deferred
// steps are counted by watchDeferredSteps, which openPage gives every page before its own
// scripts run; only timers of up to DEFERRED_STEP_MS count, so a notification that hides itself
// after seconds, an idle timeout or a lock's expiry hold nothing up. A deferred step that
// finds nothing to do (a field that cannot take the focus) still ends the wait: what is waited
// for is that it has run, whatever it did. A scenario that installs Playwright's clock hands
// the page's timers to that clock: then the clock's pending short timers are the page's
// deferred steps, and the clock's own timer, which drives it, is none. While the test holds
// the clock still, the page's steps wait for it, and so does a wait for rest.

const DEFERRED_STEP_MS = 1000;

// Runs in the page, before its scripts: counts the pending timers of up to `limitMs`.
// window.__deferredSteps() gives their delays. The timers behave as before; timeouts and
// intervals share their ids, so either clear function forgets one.
function watchDeferredSteps(limitMs) {
  const pending = new Map();
  const nativeSet = window.setTimeout;
  const nativeClearTimeout = window.clearTimeout;
  const nativeClearInterval = window.clearInterval;
  // Playwright's clock (pinned with playwright-core), once installed, has replaced Date and the
  // timer functions: the page's timers are its own, and what still comes here is the clock.
  const playwrightClock = () => (window.Date.isFake ? globalThis.__pwClock?.controller : null);
  window.setTimeout = function setTimeout(handler, delay, ...args) {
    const ms = Number(delay) || 0;
    if (typeof handler !== 'function' || ms > limitMs || window.Date.isFake) return nativeSet.call(window, handler, delay, ...args);
    const id = nativeSet.call(
      window,
      function () {
        pending.delete(id);
        return handler.apply(this, arguments);
      },
      delay,
      ...args,
    );
    pending.set(id, ms);
    return id;
  };
  window.clearTimeout = function clearTimeout(id) {
    pending.delete(id);
    return nativeClearTimeout.call(window, id);
  };
  window.clearInterval = function clearInterval(id) {
    pending.delete(id);
    return nativeClearInterval.call(window, id);
  };
  const clockSteps = (clock) => [...clock._timers.values()].filter((t) => t.type === 'Timeout' && t.delay <= limitMs).map((t) => t.delay);
  Object.defineProperty(window, '__deferredSteps', {
    value: () => {
      const clock = playwrightClock();
      return [...pending.values(), ...(clock ? clockSteps(clock) : [])];
    },
  });
}

// Gives every page of `context` its count of deferred steps.
export async function watchDeferredStepsIn(context) {
  await context.addInitScript(watchDeferredSteps, DEFERRED_STEP_MS);
}

// What still keeps the page from rest, as short texts (empty when it is at rest). Runs in the
// page.
function unrest() {
  if (typeof window.__deferredSteps !== 'function') return ['the page has no count of its timers (not opened through openPage)'];
  const out = window.__deferredSteps().map((ms) => `a ${ms} ms timer`);
  for (const a of document.getAnimations()) {
    if (a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity) continue;
    const el = a.effect?.target;
    const name = el ? `${el.tagName.toLowerCase()}${el.id ? `#${el.id}` : ''}${[...el.classList].map((c) => `.${c}`).join('')}` : '?';
    out.push(`${a.transitionProperty ?? a.animationName ?? 'an animation'} on ${name}`);
  }
  return out;
}

// Waits until `shown` (a selector or a locator of what opens) is visible and the page has come
// to rest after opening it.
export async function finishedOpening(page, shown) {
  const target = typeof shown === 'string' ? page.locator(shown) : shown;
  await target.waitFor({ state: 'visible' });
  try {
    await page.waitForFunction(`(${unrest})().length === 0`);
  } catch (err) {
    const left = await page.evaluate(`(${unrest})()`).catch(() => null);
    throw new Error(`${shown} did not finish opening: ${left ? `still ${left.join(', ') || 'nothing (at rest now)'}` : err.message}`);
  }
}
