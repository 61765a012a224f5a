/*!
 * scripts.bundle.js: the component script of the vanilla-js-auth stand-in theme (our own, MIT).
 * Plain script, no modules; loaded after plugins/global/plugins.bundle.js, whose jQuery and
 * Select2 it uses when present. Markup conventions are those of css/style.bundle.css.
 *
 * The names below are the whole API; templates and page scripts use nothing else.
 *
 * KTComponents.init()
 *   Starts KTMenu, KTDrawer, KTScroll and Select2 on the page. Runs by itself on
 *   DOMContentLoaded; calling it again later only picks up new markup.
 *
 * KTMenu.createInstances()
 *   Menus work through event handlers bound once on the document, so markup that arrives
 *   later (a sidebar fetched into the page, row menus of every table draw) works at once and
 *   calling this again is cheap. It also opens the accordions marked "here" in menus whose
 *   data-kt-menu-expand is not "false".
 *   - Dropdown: a toggle with data-kt-menu-trigger="click" (or "hover") followed, as its next
 *     sibling, by the menu: an element with data-kt-menu="true" and the class
 *     menu-sub-dropdown. A .menu-item with the trigger attribute opens its own child
 *     .menu-sub-dropdown instead (a sub-menu). data-kt-menu-placement on the toggle:
 *     "bottom-end" (below, right edges aligned), "bottom-start", "top-end", "top-start",
 *     "right-start" (beside, tops aligned; the default of sub-menus), "left-start". The menu
 *     is kept inside the viewport and follows its toggle on scroll and resize.
 *     It closes on a click outside it (Select2 and flatpickr pop-ups count as inside), on
 *     Escape, and on a click on one of its .menu-link elements or on an element with
 *     data-kt-menu-dismiss="true".
 *   - Accordion: a .menu-item.menu-accordion with data-kt-menu-trigger="click" holding a
 *     .menu-link and a .menu-sub.menu-sub-accordion. A click on the link toggles the class
 *     "show" on the item and on the sub-menu (collapsing also drops an inline display).
 * KTMenu.hideDropdowns()   closes every open dropdown.
 *
 * KTDrawer
 *   A panel sliding in from a side, configured by attributes on the element:
 *     data-kt-drawer="true"            makes it a drawer (KTDrawer.createInstances finds it)
 *     data-kt-drawer-name="x"          its name (default: the element id)
 *     data-kt-drawer-activate="..."    when it is a drawer: "true", or per breakpoint, e.g.
 *                                      "{default: true, lg: false}" (a plain element from lg)
 *     data-kt-drawer-overlay="true"    dims the page while open (default true)
 *     data-kt-drawer-width="..."       "225px", or per breakpoint "{default:'300px', lg:'500px'}"
 *     data-kt-drawer-direction="end"   the side it comes from: "start" or "end" (default)
 *     data-kt-drawer-toggle="#sel"     elements whose click opens or closes it
 *     data-kt-drawer-close="#sel"      elements whose click closes it
 *     data-kt-drawer-permanent="true"  a click on the overlay does not close it
 *   Breakpoints are Bootstrap's: sm 576, md 768, lg 992, xl 1200, xxl 1400 pixels.
 *   KTDrawer.getInstance(el)           the drawer of an element, or null
 *   KTDrawer.getOrCreateInstance(el)   the same, created when missing
 *   KTDrawer.createInstances()         a drawer for every [data-kt-drawer="true"]
 *   drawer.show(), hide(), toggle(), isShown()
 *   drawer.on(name, handler), off(name, handler)   with name "kt.drawer.show",
 *     "kt.drawer.shown", "kt.drawer.hide" or "kt.drawer.after.hidden" (once it is out of
 *     sight); the handler gets the drawer. The same names are dispatched as DOM events on the
 *     element.
 *   While open: the element has the class "drawer-on", the body the attributes
 *   data-kt-drawer="on" and data-kt-drawer-{name}="on", and a .drawer-overlay element
 *   covers the page.
 *
 * KTScroll.createInstances()
 *   Elements with data-kt-scroll="true" scroll vertically (CSS does the work); returns them.
 *
 * Select2 (when jQuery and Select2 are loaded) starts on every select with
 * data-control="select2" that is not started yet; data-hide-search="true" hides the search
 * box, data-placeholder sets the placeholder, data-allow-clear="true" adds a clear button.
 */
(function (window, document) {
  'use strict';

  var BREAKPOINTS = { sm: 576, md: 768, lg: 992, xl: 1200, xxl: 1400 };

  // "225px", "true", or "{default: true, lg: false}" / "{default:'300px', 'lg': '500px'}":
  // the value for the current viewport width (the widest breakpoint that applies).
  function responsiveValue(text, fallback) {
    if (text === null || text === undefined || text === '') return fallback;
    var raw = String(text).trim();
    var values = {};
    if (raw.charAt(0) === '{') {
      raw.slice(1, -1).split(',').forEach(function (pair) {
        var at = pair.indexOf(':');
        if (at < 0) return;
        var key = unquote(pair.slice(0, at));
        if (key) values[key] = unquote(pair.slice(at + 1));
      });
    } else {
      values['default'] = unquote(raw);
    }
    var width = window.innerWidth;
    var chosen = 'default' in values ? values['default'] : fallback;
    var best = -1;
    Object.keys(values).forEach(function (key) {
      var min = BREAKPOINTS[key];
      if (min !== undefined && width >= min && min > best) {
        best = min;
        chosen = values[key];
      }
    });
    return chosen;
  }

  function unquote(text) {
    return String(text).trim().replace(/^(['"])(.*)\1$/, '$2');
  }

  function isTrue(value) {
    return value === true || value === 'true';
  }

  function fire(element, name, detail) {
    element.dispatchEvent(new CustomEvent(name, { bubbles: true, detail: detail }));
  }

  // Pop-ups that libraries append to the body on behalf of a control inside a menu: a click
  // in them is not a click outside the menu.
  var POPUPS = '.select2-container, .select2-dropdown, .flatpickr-calendar';

  /* ---------------------------------------------------------------- menus ---- */

  var KTMenu = (function () {
    var bound = false;
    var open = []; // { toggle, menu }, innermost last
    var hoverTimers = new WeakMap(); // toggle -> pending close

    function childSub(item) {
      for (var i = 0; i < item.children.length; i++) {
        if (item.children[i].classList.contains('menu-sub')) return item.children[i];
      }
      return null;
    }

    function isAccordion(trigger) {
      var sub = childSub(trigger);
      return trigger.classList.contains('menu-accordion') || (sub !== null && sub.classList.contains('menu-sub-accordion'));
    }

    function dropdownOf(trigger) {
      if (trigger.classList.contains('menu-item')) return childSub(trigger);
      var next = trigger.nextElementSibling;
      if (next && (next.getAttribute('data-kt-menu') === 'true' || next.classList.contains('menu-sub-dropdown'))) return next;
      return null;
    }

    function entryOf(toggle) {
      for (var i = 0; i < open.length; i++) if (open[i].toggle === toggle) return open[i];
      return null;
    }

    var GAP = 4; // between a toggle and its menu
    var MARGIN = 8; // kept free at the viewport's edges

    // Where a menu of `size` goes along one axis, next to the toggle spanning lo..hi: after
    // it (below, or to the right) or before it, on the other side when only that one has
    // room up to `limit`.
    function besideToggle(lo, hi, size, limit, after) {
      var afterAt = hi + GAP;
      var beforeAt = lo - size - GAP;
      var fitsAfter = afterAt + size <= limit - MARGIN;
      var fitsBefore = beforeAt >= MARGIN;
      if (after) return !fitsAfter && fitsBefore ? beforeAt : afterAt;
      return !fitsBefore && fitsAfter ? afterAt : beforeAt;
    }

    function place(toggle, menu) {
      var fallback = toggle.classList.contains('menu-item') ? 'right-start' : 'bottom-start';
      var parts = (toggle.getAttribute('data-kt-menu-placement') || fallback).split('-');
      var side = parts[0];
      var alignEnd = parts[1] === 'end';
      var r = toggle.getBoundingClientRect();
      var w = menu.offsetWidth;
      var h = menu.offsetHeight;
      var vw = document.documentElement.clientWidth;
      var vh = window.innerHeight;
      var top;
      var left;
      if (side === 'top' || side === 'bottom') {
        top = besideToggle(r.top, r.bottom, h, vh, side === 'bottom');
        left = alignEnd ? r.right - w : r.left;
      } else {
        left = besideToggle(r.left, r.right, w, vw, side === 'right');
        top = alignEnd ? r.bottom - h : r.top;
      }
      left = Math.max(MARGIN, Math.min(left, vw - w - MARGIN));
      top = Math.max(MARGIN, Math.min(top, vh - h - MARGIN));
      menu.style.top = Math.round(top) + 'px';
      menu.style.left = Math.round(left) + 'px';
    }

    function show(toggle) {
      var menu = dropdownOf(toggle);
      if (!menu || entryOf(toggle)) return;
      // Open menus that do not hold this toggle close: one branch open at a time.
      open.slice().forEach(function (entry) {
        if (!entry.menu.contains(toggle)) hide(entry.toggle);
      });
      menu.classList.add('show');
      toggle.classList.add('show');
      open.push({ toggle: toggle, menu: menu });
      place(toggle, menu);
      fire(toggle, 'kt.menu.dropdown.shown');
    }

    function hide(toggle) {
      var entry = entryOf(toggle);
      if (!entry) return;
      // Sub-menus opened from inside this menu go first.
      open.slice().forEach(function (other) {
        if (other !== entry && entry.menu.contains(other.toggle)) hide(other.toggle);
      });
      open.splice(open.indexOf(entry), 1);
      entry.menu.classList.remove('show');
      entry.toggle.classList.remove('show');
      entry.menu.style.top = '';
      entry.menu.style.left = '';
      fire(toggle, 'kt.menu.dropdown.hidden');
    }

    function hideDropdowns() {
      open.slice().reverse().forEach(function (entry) {
        hide(entry.toggle);
      });
    }

    function toggleAccordion(item) {
      var sub = childSub(item);
      if (item.classList.contains('show')) {
        item.classList.remove('show');
        if (sub) {
          sub.classList.remove('show');
          sub.style.display = '';
        }
      } else {
        item.classList.add('show');
        if (sub) sub.classList.add('show');
      }
    }

    function insideOpenMenu(node) {
      return open.some(function (entry) {
        return entry.menu.contains(node) || entry.toggle.contains(node);
      });
    }

    function onClick(event) {
      var target = event.target;
      if (!(target instanceof Element)) return;
      var trigger = target.closest('[data-kt-menu-trigger]');
      if (trigger) {
        var link = target.closest('.menu-link');
        var ownLink = link !== null && link.parentElement === trigger;
        if (isAccordion(trigger)) {
          if (ownLink) {
            event.preventDefault();
            toggleAccordion(trigger);
            return;
          }
        } else if ((ownLink || !trigger.classList.contains('menu-item')) && dropdownOf(trigger)) {
          event.preventDefault();
          if (entryOf(trigger)) hide(trigger);
          else show(trigger);
          return;
        }
      }
      var inMenu = target.closest('.menu-sub-dropdown');
      if (inMenu && (target.closest('[data-kt-menu-dismiss="true"]') || target.closest('.menu-link'))) {
        hideDropdowns();
        return;
      }
      if (!insideOpenMenu(target) && !target.closest(POPUPS)) hideDropdowns();
    }

    function hoverToggle(node) {
      var trigger = node instanceof Element ? node.closest('[data-kt-menu-trigger="hover"]') : null;
      if (trigger) return trigger;
      for (var i = 0; i < open.length; i++) {
        if (open[i].toggle.getAttribute('data-kt-menu-trigger') === 'hover' && open[i].menu.contains(node)) return open[i].toggle;
      }
      return null;
    }

    function onMouseOver(event) {
      var trigger = hoverToggle(event.target);
      if (!trigger || isAccordion(trigger)) return;
      clearTimeout(hoverTimers.get(trigger));
      show(trigger);
    }

    function onMouseOut(event) {
      var trigger = hoverToggle(event.target);
      if (!trigger || !entryOf(trigger)) return;
      var to = event.relatedTarget;
      var entry = entryOf(trigger);
      if (to instanceof Node && (trigger.contains(to) || entry.menu.contains(to))) return;
      clearTimeout(hoverTimers.get(trigger));
      hoverTimers.set(trigger, setTimeout(function () {
        hide(trigger);
      }, 250));
    }

    function reposition() {
      open.slice().forEach(function (entry) {
        if (!entry.toggle.isConnected) hide(entry.toggle);
        else place(entry.toggle, entry.menu);
      });
    }

    function bind() {
      if (bound) return;
      bound = true;
      document.addEventListener('click', onClick);
      document.addEventListener('mouseover', onMouseOver);
      document.addEventListener('mouseout', onMouseOut);
      document.addEventListener('keydown', function (event) {
        if (event.key === 'Escape' && open.length > 0) hideDropdowns();
      });
      window.addEventListener('resize', reposition);
      window.addEventListener('scroll', reposition, true);
    }

    function createInstances() {
      bind();
      // Menus replaced since the last call (a table redraw) leave no stale open entries.
      open.slice().forEach(function (entry) {
        if (!entry.toggle.isConnected || !entry.menu.isConnected) hide(entry.toggle);
      });
      var menus = document.querySelectorAll('[data-kt-menu="true"]');
      Array.prototype.forEach.call(menus, function (menu) {
        if (menu.getAttribute('data-kt-menu-expand') === 'false') return;
        Array.prototype.forEach.call(menu.querySelectorAll('.menu-item.menu-accordion.here'), function (item) {
          var sub = childSub(item);
          item.classList.add('show');
          if (sub) sub.classList.add('show');
        });
      });
      return Array.prototype.slice.call(menus);
    }

    return {
      createInstances: createInstances,
      hideDropdowns: hideDropdowns,
    };
  })();

  /* -------------------------------------------------------------- drawers ---- */

  var drawers = new Map();
  var drawerHandlersBound = false;

  function KTDrawer(element) {
    if (!(this instanceof KTDrawer)) return new KTDrawer(element);
    if (drawers.has(element)) return drawers.get(element);
    this.element = element;
    this.name = element.getAttribute('data-kt-drawer-name') || element.id || 'drawer';
    this.handlers = {};
    this.shown = false;
    this.active = false;
    this.overlay = null;
    this.hideTimer = null;
    drawers.set(element, this);
    bindDrawerHandlers();
    this.update();
  }

  KTDrawer.prototype.option = function (name, fallback) {
    return responsiveValue(this.element.getAttribute('data-kt-drawer-' + name), fallback);
  };

  // Applies the options for the current viewport width: active or not, side and width.
  KTDrawer.prototype.update = function () {
    var el = this.element;
    var active = isTrue(this.option('activate', true));
    var direction = this.option('direction', 'end') === 'start' ? 'start' : 'end';
    if (!active) {
      if (this.shown) this.hide();
      el.classList.remove('drawer', 'drawer-start', 'drawer-end');
      el.style.width = '';
      this.active = false;
      return;
    }
    // Becoming a drawer moves the element out of sight at once, not with a slide.
    var becoming = !el.classList.contains('drawer');
    if (becoming) el.style.transition = 'none';
    this.active = true;
    el.classList.add('drawer');
    el.classList.toggle('drawer-start', direction === 'start');
    el.classList.toggle('drawer-end', direction === 'end');
    var width = this.option('width', null);
    el.style.width = width ? String(width) : '';
    if (becoming) {
      void el.offsetWidth; // apply the new position before transitions come back
      el.style.transition = '';
    }
  };

  KTDrawer.prototype.isShown = function () {
    return this.shown;
  };

  KTDrawer.prototype.show = function () {
    if (this.shown) return;
    this.update();
    if (!this.active) return;
    var self = this;
    clearTimeout(this.hideTimer);
    this.trigger('kt.drawer.show');
    this.shown = true;
    this.element.classList.add('drawer-on');
    document.body.setAttribute('data-kt-drawer', 'on');
    document.body.setAttribute('data-kt-drawer-' + this.name, 'on');
    if (isTrue(this.option('overlay', true))) {
      this.overlay = document.createElement('div');
      this.overlay.className = 'drawer-overlay';
      this.overlay.addEventListener('click', function () {
        if (!isTrue(self.option('permanent', false))) self.hide();
      });
      document.body.appendChild(this.overlay);
    }
    this.trigger('kt.drawer.shown');
  };

  KTDrawer.prototype.hide = function () {
    if (!this.shown) return;
    var self = this;
    this.trigger('kt.drawer.hide');
    this.shown = false;
    this.element.classList.remove('drawer-on');
    document.body.removeAttribute('data-kt-drawer-' + this.name);
    var othersOpen = Array.from(drawers.values()).some(function (d) {
      return d.shown;
    });
    if (!othersOpen) document.body.removeAttribute('data-kt-drawer');
    if (this.overlay) {
      this.overlay.remove();
      this.overlay = null;
    }
    // "after hidden" once the slide-out transition has ended (or should have).
    var el = this.element;
    var duration = parseFloat(window.getComputedStyle(el).transitionDuration) || 0;
    var done = function () {
      clearTimeout(self.hideTimer);
      el.removeEventListener('transitionend', onEnd);
      if (!self.shown) self.trigger('kt.drawer.after.hidden');
    };
    var onEnd = function (event) {
      if (event.target === el) done();
    };
    el.addEventListener('transitionend', onEnd);
    this.hideTimer = setTimeout(done, duration * 1000 + 50);
  };

  KTDrawer.prototype.toggle = function () {
    if (this.shown) this.hide();
    else this.show();
  };

  KTDrawer.prototype.on = function (name, handler) {
    (this.handlers[name] = this.handlers[name] || []).push(handler);
    return this;
  };

  KTDrawer.prototype.off = function (name, handler) {
    var list = this.handlers[name] || [];
    this.handlers[name] = handler ? list.filter(function (h) { return h !== handler; }) : [];
    return this;
  };

  KTDrawer.prototype.trigger = function (name) {
    var self = this;
    (this.handlers[name] || []).slice().forEach(function (handler) {
      handler.call(self, self);
    });
    fire(this.element, name, { drawer: this });
  };

  KTDrawer.getInstance = function (element) {
    return (element && drawers.get(element)) || null;
  };

  KTDrawer.getOrCreateInstance = function (element) {
    return KTDrawer.getInstance(element) || new KTDrawer(element);
  };

  KTDrawer.createInstances = function (selector) {
    var elements = document.querySelectorAll(selector || '[data-kt-drawer="true"]');
    return Array.prototype.map.call(elements, function (el) {
      return KTDrawer.getOrCreateInstance(el);
    });
  };

  function bindDrawerHandlers() {
    if (drawerHandlersBound) return;
    drawerHandlersBound = true;
    // Delegated, so toggles that arrive later (a fetched sidebar) work too.
    document.addEventListener('click', function (event) {
      var target = event.target;
      if (!(target instanceof Element)) return;
      drawers.forEach(function (drawer) {
        if (!drawer.element.isConnected) return;
        var toggle = drawer.element.getAttribute('data-kt-drawer-toggle');
        var close = drawer.element.getAttribute('data-kt-drawer-close');
        if (close && target.closest(close)) {
          event.preventDefault();
          drawer.hide();
        } else if (toggle && target.closest(toggle)) {
          event.preventDefault();
          drawer.toggle();
        }
      });
    });
    var resizeTimer = null;
    window.addEventListener('resize', function () {
      clearTimeout(resizeTimer);
      resizeTimer = setTimeout(function () {
        drawers.forEach(function (drawer) {
          drawer.update();
        });
      }, 100);
    });
  }

  /* -------------------------------------------------------------- scrolls ---- */

  var KTScroll = {
    createInstances: function () {
      return Array.prototype.slice.call(document.querySelectorAll('[data-kt-scroll="true"]'));
    },
  };

  /* -------------------------------------------------------------- select2 ---- */

  function initSelect2() {
    var $ = window.jQuery;
    if (!$ || !$.fn || !$.fn.select2) return;
    $('select[data-control="select2"]').each(function () {
      var el = this;
      if (el.classList.contains('select2-hidden-accessible')) return;
      var options = { width: el.style.width ? 'style' : '100%' };
      if (el.getAttribute('data-hide-search') === 'true') options.minimumResultsForSearch = Infinity;
      if (el.getAttribute('data-placeholder')) options.placeholder = el.getAttribute('data-placeholder');
      if (el.getAttribute('data-allow-clear') === 'true') options.allowClear = true;
      // Inside a dialog the list must live in the dialog, or the dialog keeps the focus.
      var modal = el.closest('.modal');
      if (modal) options.dropdownParent = $(modal);
      $(el).select2(options);
    });
  }

  /* ----------------------------------------------------------- components ---- */

  var KTComponents = {
    init: function () {
      KTMenu.createInstances();
      KTDrawer.createInstances();
      KTScroll.createInstances();
      initSelect2();
    },
  };

  window.KTMenu = KTMenu;
  window.KTDrawer = KTDrawer;
  window.KTScroll = KTScroll;
  window.KTComponents = KTComponents;

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', KTComponents.init);
  } else {
    KTComponents.init();
  }
})(window, document);
