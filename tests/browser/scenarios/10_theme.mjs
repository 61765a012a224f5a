// The auth plugin's stand-in theme on a page of our own shaped like its generated pages
// (fixture/theme): the bundled libraries, the shell's regions, menus, drawers, dialogs,
// icons and dark mode, as a user meets them. Named screenshots (light, dark, narrow) are
// saved when BROWSER_TEST_SHOTS is set.

import assert from 'node:assert/strict';

import { chooseSelect2 } from '../lib/app_helpers.mjs';
import { transitionsSettled } from '../lib/layout_checks.mjs';
import { finishedOpening } from '../lib/opening.mjs';

async function openOrders(t, { width = 1280, height = 900 } = {}) {
  await t.page.setViewportSize({ width, height });
  const before = t.mock.requests.length;
  await t.page.goto(`${t.theme}/orders.html?api=${encodeURIComponent(t.mock.baseUrl)}`);
  await t.mock.waitForRequest('/orders/datatables', { fromIndex: before });
  await t.page.locator('#orders-table tbody tr a[data-kt-menu-trigger]').first().waitFor();
  await t.page.locator('#kt_app_sidebar_menu').waitFor();
}

const box = (locator) => locator.evaluate((el) => el.getBoundingClientRect().toJSON());
const isShown = (locator) => locator.evaluate((el) => getComputedStyle(el).display !== 'none' && el.getBoundingClientRect().height > 0);

export const tests = [
  {
    name: 'the bundles define every library the pages use, in the versions the theme pins',
    needs: 'theme',
    async run(t) {
      await openOrders(t);
      const globals = await t.page.evaluate(() => ({
        jquery: window.jQuery.fn.jquery,
        datatables: window.jQuery.fn.dataTable.version,
        functions: {
          select2: typeof window.jQuery.fn.select2,
          DataTable: typeof window.jQuery.fn.DataTable,
          flatpickr: typeof window.flatpickr,
          swal: typeof window.Swal.fire,
          toastr: typeof window.toastr.success,
          modal: typeof window.bootstrap.Modal,
          apex: typeof window.ApexCharts,
          menu: typeof window.KTMenu.createInstances,
          drawer: typeof window.KTDrawer.getInstance,
          scroll: typeof window.KTScroll.createInstances,
          components: typeof window.KTComponents.init,
        },
      }));
      assert.equal(globals.jquery, '3.7.1');
      assert.equal(globals.datatables, '2.3.7');
      for (const [name, type] of Object.entries(globals.functions)) assert.equal(type, 'function', name);
      // The chart drew, and the list shows the back end's rows.
      await t.page.locator('#orders_chart svg.apexcharts-svg').waitFor();
      const orderNos = await t.page.locator('#orders-table tbody tr td:nth-child(2)').allTextContents();
      assert.deepEqual(orderNos, ['ORD-202603-0001', 'ORD-202603-0002']);
      await t.shot('theme-light');
    },
  },
  {
    name: 'shell: sidebar fixed at the left, header sticky, icons drawn from Bootstrap Icons',
    needs: 'theme',
    async run(t) {
      await openOrders(t);
      const sidebar = await box(t.page.locator('#kt_app_sidebar'));
      assert.equal(sidebar.left, 0);
      assert.equal(sidebar.width, 225);
      const content = await box(t.page.locator('#kt_app_content'));
      assert.ok(content.left >= 225, `content starts at ${content.left}`);
      assert.equal(await t.page.locator('#kt_app_sidebar_mobile_toggle').isVisible(), false);

      await t.page.evaluate(() => window.scrollTo(0, 600));
      const header = await box(t.page.locator('#kt_app_header'));
      assert.equal(header.top, 0, 'the header stays at the top when the page scrolls');
      await t.page.evaluate(() => window.scrollTo(0, 0));

      await t.page.evaluate(() => document.fonts.ready);
      const glyphs = await t.page.evaluate(() =>
        ['#icon-home', '#icon-unknown'].map((sel) => {
          const style = getComputedStyle(document.querySelector(sel), '::before');
          return { family: style.fontFamily, content: style.content };
        }),
      );
      for (const g of glyphs) assert.match(g.family, /bootstrap-icons/);
      assert.equal(glyphs[0].content, '"\uf425"', 'ki-home shows Bootstrap Icons "house"');
      assert.equal(glyphs[1].content, '"\uf10b"', 'an unknown name shows the neutral fallback ("app")');
      assert.ok(await t.page.evaluate(() => document.fonts.check('16px bootstrap-icons')), 'the icon font loaded');
    },
  },
  {
    name: 'dropdowns open under their toggle, close outside, on Escape and on a choice, and survive a redraw',
    needs: 'theme',
    async run(t) {
      // Tall enough that the first row's menu has room below its toggle.
      await openOrders(t, { height: 1200 });
      const toggle = t.page.locator('#orders-table tbody tr:first-child a[data-kt-menu-trigger]');
      const menu = t.page.locator('#orders-table tbody tr:first-child .menu-sub-dropdown');
      await toggle.click();
      assert.ok(await isShown(menu));
      const [tb, mb] = [await box(toggle), await box(menu)];
      assert.ok(Math.abs(mb.right - tb.right) <= 1, `menu right ${mb.right}, toggle right ${tb.right}`);
      assert.ok(mb.top >= tb.bottom && mb.top - tb.bottom < 12, `menu top ${mb.top}, toggle bottom ${tb.bottom}`);

      await t.page.mouse.click(700, 40);
      assert.equal(await isShown(menu), false, 'an outside click closes it');

      // A toggle at the bottom of the window opens its menu above, right edges still aligned;
      // a second click on the toggle closes it.
      await t.page.evaluate(() => {
        const copy = document.querySelector('#orders-table tbody tr:first-child td:last-child').cloneNode(true);
        copy.id = 'low-menu';
        copy.style.cssText = 'position: fixed; right: 20px; bottom: 10px;';
        document.body.appendChild(copy);
      });
      const low = t.page.locator('#low-menu a[data-kt-menu-trigger]');
      const lowMenu = t.page.locator('#low-menu .menu-sub-dropdown');
      await low.click();
      const [lb, lm] = [await box(low), await box(lowMenu)];
      assert.ok(lm.bottom <= lb.top + 1 && Math.abs(lm.right - lb.right) <= 1, `menu ${JSON.stringify(lm)}, toggle ${JSON.stringify(lb)}`);
      await low.click();
      assert.equal(await isShown(lowMenu), false);
      await t.page.evaluate(() => document.getElementById('low-menu').remove());

      await toggle.click();
      await t.page.keyboard.press('Escape');
      assert.equal(await isShown(menu), false, 'Escape closes it');

      await toggle.click();
      await menu.locator('.menu-link', { hasText: 'View' }).click();
      assert.equal(await t.page.evaluate(() => window.viewed), '1');
      assert.equal(await isShown(menu), false, 'choosing an entry closes it');

      // A header menu near the right edge stays inside the viewport; its sub-menu opens on hover.
      await t.page.click('#btn-more');
      const more = await box(t.page.locator('#menu-more'));
      assert.ok(more.right <= 1280 && more.left >= 0);
      await t.page.hover('#menu-more-sub > .menu-link');
      await t.page.locator('#menu-more-archive').waitFor({ state: 'visible' });
      const archive = await box(t.page.locator('#menu-more-archive'));
      assert.ok(archive.right <= 1280, 'the sub-menu is kept inside the viewport');
      await t.shot('theme-menus');

      // Hovered the moment its menu opens, before any opening effect is over, the sub-menu
      // still lands inside the viewport beside its item.
      await t.page.keyboard.press('Escape');
      const early = await t.page.evaluate(() => {
        document.getElementById('btn-more').click();
        document.querySelector('#menu-more-sub > .menu-link').dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
        const item = document.getElementById('menu-more-sub').getBoundingClientRect();
        const sub = document.getElementById('menu-more-archive').getBoundingClientRect();
        return { itemLeft: item.left, subLeft: sub.left, subRight: sub.right, width: document.documentElement.clientWidth };
      });
      assert.ok(early.subRight <= early.width && early.subRight <= early.itemLeft + 1, `opened at once: ${JSON.stringify(early)}`);
      await t.page.keyboard.press('Escape');

      // After a redraw the new rows' menus work as well.
      const before = t.mock.requests.length;
      await t.page.click('#btn-refresh');
      await t.mock.waitForRequest('/orders/datatables', { fromIndex: before });
      await t.page.locator('#toast-container.toastr-top-right .toast-success').waitFor();
      const redrawn = t.page.locator('#orders-table tbody tr:nth-child(2) a[data-kt-menu-trigger]');
      await redrawn.click();
      assert.ok(await isShown(t.page.locator('#orders-table tbody tr:nth-child(2) .menu-sub-dropdown')));
    },
  },
  {
    name: 'filter menu: Select2 and flatpickr work inside and beside it, Apply closes it',
    needs: 'theme',
    async run(t) {
      await openOrders(t);
      // Select2 started by the theme on data-control="select2": data-hide-search hides the
      // search box, data-allow-clear adds a clear button, data-placeholder shows when empty.
      await t.page.locator('#filter-status + .select2 .select2-selection').click();
      assert.equal(await t.page.locator('.select2-container--open .select2-search--hide').count(), 1);
      await t.page.keyboard.press('Escape');
      const before = t.mock.requests.length;
      await chooseSelect2(t.page, 'filter-status', 'Paid');
      const filtered = await t.mock.waitForRequest('/orders/datatables', { fromIndex: before });
      assert.deepEqual(filtered.body.where, [{ key: 'status', value: 'paid' }]);

      await t.page.click('#btn-filter');
      const menu = t.page.locator('#menu-filter');
      assert.ok(await isShown(menu));
      await finishedOpening(t.page, menu);
      await chooseSelect2(t.page, 'filter-customer', 'Globex');
      assert.ok(await isShown(menu), 'picking in the Select2 list does not close the menu');
      assert.equal(await t.page.inputValue('#filter-customer'), 'C2');
      const clear = t.page.locator('#filter-customer + .select2 .select2-selection__clear');
      assert.equal(await clear.count(), 1);
      await clear.click();
      assert.equal(await t.page.inputValue('#filter-customer'), '');
      assert.equal(await t.page.locator('#filter-customer + .select2 .select2-selection__placeholder').textContent(), 'All');
      assert.ok(await isShown(menu), 'clearing the select does not close the menu');
      await t.page.click('#btn-filter-apply');
      assert.equal(await isShown(menu), false);

      await t.page.click('#filter-date + input');
      const calendar = t.page.locator('.flatpickr-calendar.open');
      await calendar.waitFor();
      await calendar.locator('.flatpickr-day:not(.prevMonthDay):not(.nextMonthDay)', { hasText: /^15$/ }).click();
      assert.match(await t.page.inputValue('#filter-date'), /^\d{4}-\d{2}-15$/);
    },
  },
  {
    name: 'sidebar accordion opens and closes; the current page keeps its group open',
    needs: 'theme',
    async run(t) {
      await openOrders(t);
      const sales = t.page.locator('#nav-sales');
      const salesSub = sales.locator('> .menu-sub');
      assert.match(await sales.getAttribute('class'), /\bhere\b.*\bshow\b|\bshow\b.*\bhere\b/);
      assert.ok(await isShown(salesSub));
      await sales.locator('> .menu-link').click();
      assert.equal(await isShown(salesSub), false, 'a click collapses the open group');
      await sales.locator('> .menu-link').click();
      assert.ok(await isShown(salesSub), 'and opens it again');

      const reports = t.page.locator('#nav-reports');
      assert.equal(await isShown(reports.locator('> .menu-sub')), false);
      await reports.locator('> .menu-link').click();
      assert.ok(await isShown(reports.locator('> .menu-sub')));
      assert.match(await reports.getAttribute('class'), /\bshow\b/);
    },
  },
  {
    name: 'page drawer: opens from the end with overlay and body marks, ignores the overlay, reports after hiding',
    needs: 'theme',
    async run(t) {
      await openOrders(t);
      const drawer = t.page.locator('#kt_orders_drawer');
      await t.page.click('#btn-new');
      await t.page.waitForFunction(() => document.getElementById('kt_orders_drawer').getBoundingClientRect().right <= window.innerWidth + 0.5
        && document.getElementById('kt_orders_drawer').getBoundingClientRect().left < window.innerWidth - 400);
      const b = await box(drawer);
      assert.equal(Math.round(b.width), 500, 'large screens get the large width');
      assert.equal(Math.round(b.right), 1280);
      assert.match(await drawer.getAttribute('class'), /\bdrawer-on\b/);
      const body = await t.page.evaluate(() => [document.body.getAttribute('data-kt-drawer'), document.body.getAttribute('data-kt-drawer-orders')]);
      assert.deepEqual(body, ['on', 'on']);
      assert.equal(await t.page.locator('.drawer-overlay').count(), 1);
      await finishedOpening(t.page, drawer);
      await t.shot('theme-drawer');

      // Select2 inside the drawer opens above it.
      await chooseSelect2(t.page, 'customer_id', 'Acme Ltd');
      assert.equal(await t.page.inputValue('#customer_id'), 'C1');

      await t.page.mouse.click(100, 450); // the overlay: a permanent drawer stays open
      assert.match(await drawer.getAttribute('class'), /\bdrawer-on\b/);

      await t.page.click('#kt_orders_drawer_close');
      assert.doesNotMatch(await drawer.getAttribute('class'), /\bdrawer-on\b/);
      await t.page.waitForFunction(() => window.drawerAfterHidden === 1);
      const after = await t.page.evaluate(() => ({
        body: [document.body.hasAttribute('data-kt-drawer'), document.body.hasAttribute('data-kt-drawer-orders')],
        overlays: document.querySelectorAll('.drawer-overlay').length,
        left: document.getElementById('kt_orders_drawer').getBoundingClientRect().left,
      }));
      assert.deepEqual(after, { body: [false, false], overlays: 0, left: 1280 });
    },
  },
  {
    name: 'at 800px the sidebar is a drawer: the mobile toggle opens it with overlay, the overlay closes it',
    needs: 'theme',
    async run(t) {
      await openOrders(t, { width: 800 });
      const sidebar = t.page.locator('#kt_app_sidebar');
      const toggle = t.page.locator('#kt_app_sidebar_mobile_toggle');
      assert.ok(await toggle.isVisible());
      assert.ok((await box(sidebar)).right <= 0, 'the closed drawer is out of sight');
      const content = await box(t.page.locator('#kt_app_content'));
      assert.equal(content.left, 0);

      await toggle.click();
      await t.page.waitForFunction(() => document.getElementById('kt_app_sidebar').getBoundingClientRect().left === 0);
      assert.equal((await box(sidebar)).width, 225);
      const body = await t.page.evaluate(() => [document.body.getAttribute('data-kt-drawer'), document.body.getAttribute('data-kt-drawer-app-sidebar')]);
      assert.deepEqual(body, ['on', 'on']);
      assert.equal(await t.page.locator('.drawer-overlay').count(), 1);
      await finishedOpening(t.page, sidebar);
      await t.shot('theme-narrow-sidebar');

      await t.page.mouse.click(700, 450);
      assert.equal(await t.page.locator('.drawer-overlay').count(), 0);
      assert.equal(await t.page.evaluate(() => document.body.hasAttribute('data-kt-drawer-app-sidebar')), false);
      await t.page.waitForFunction(() => document.getElementById('kt_app_sidebar').getBoundingClientRect().right <= 0);

      // Wide again: a plain fixed sidebar.
      await t.page.setViewportSize({ width: 1280, height: 900 });
      await t.page.waitForFunction(() => !document.getElementById('kt_app_sidebar').classList.contains('drawer'));
      assert.equal((await box(sidebar)).left, 0);
    },
  },
  {
    name: 'a Bootstrap dialog and SweetAlert2 open over the page',
    needs: 'theme',
    async run(t) {
      await openOrders(t);
      await t.page.evaluate(() => bootstrap.Modal.getOrCreateInstance(document.getElementById('kt_orders_workflow_modal')).show());
      const dialog = t.page.locator('#kt_orders_workflow_modal .modal-dialog');
      // Until it has faded in, Bootstrap ignores its dismiss button.
      await finishedOpening(t.page, dialog);
      assert.ok((await box(dialog)).width <= 500);
      await t.page.click('#kt_orders_workflow_modal [data-bs-dismiss="modal"]');
      await dialog.waitFor({ state: 'hidden' });

      await t.page.evaluate(() => {
        Swal.fire({ title: 'Logout', text: 'Are you sure you want to logout?', icon: 'question', showCancelButton: true,
          confirmButtonText: 'Yes, Logout', buttonsStyling: false,
          customClass: { confirmButton: 'btn fw-bold btn-primary', cancelButton: 'btn fw-bold btn-active-light-primary' } });
      });
      await t.page.locator('.swal2-popup .swal2-confirm.btn-primary').waitFor();
      await t.page.click('.swal2-cancel');
      await t.page.locator('.swal2-popup').waitFor({ state: 'detached' });
    },
  },
  {
    name: 'data-bs-theme="dark" darkens the page and its cards',
    needs: 'theme',
    async run(t) {
      await openOrders(t);
      const tones = () =>
        t.page.evaluate(() => {
          const lum = (el) => {
            const [r, g, b] = getComputedStyle(el).backgroundColor.match(/\d+/g).map(Number);
            return 0.2126 * r + 0.7152 * g + 0.0722 * b;
          };
          return { card: lum(document.getElementById('orders-card')), body: lum(document.body) };
        });
      const light = await tones();
      await t.page.evaluate(() => document.documentElement.setAttribute('data-bs-theme', 'dark'));
      const dark = await tones();
      assert.ok(light.card > 200 && dark.card < 60, `card luminance ${light.card} -> ${dark.card}`);
      assert.ok(dark.body < 60, `page luminance ${dark.body}`);
      await transitionsSettled(t.page); // colour transitions of the controls
      await t.shot('theme-dark');

      // The stored choice applies from the first paint of a blank page as well.
      await t.page.evaluate(() => localStorage.setItem('data-bs-theme', 'dark'));
      await t.page.goto(`${t.theme}/login.html`);
      assert.equal(await t.page.getAttribute('html', 'data-bs-theme'), 'dark');
      await t.shot('theme-login-dark');
    },
  },
];
