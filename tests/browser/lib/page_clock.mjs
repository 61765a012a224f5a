// The page's own clock, for scenarios that check what a page does after some time. Playwright's
// clock (page.clock.install()) hands the page's timers and Date to a clock the test can stop
// and run forward, so a check does not depend on how fast a busy machine gets to it.

// Stops the page's clock `aheadMs` after the page's own now, and leaves it stopped until the
// test runs it on (clock.runFor) or lets it go (clock.resume). Timers due before then run
// first, as they would have. page.clock.pauseAt takes a time computed in the test, and on a
// busy machine the page's clock can pass that time between the reading and the pausing; here
// the page reads its time and stops in one step, so nothing can overtake it.
export async function pauseClockAhead(page, aheadMs = 0) {
  await page.evaluate(async (ms) => {
    const clock = globalThis.__pwClock?.controller;
    if (!clock) throw new Error('the page has no installed clock: call page.clock.install() first');
    await clock.pauseAt(Date.now() + ms);
  }, aheadMs);
}
