// The payments and refunds pages of fixture/typed_values.json (locale id-ID, a decimal comma) as
// each built-in plugin draws them, and the steps the scenarios on them share: the back end's
// records, how each plugin's list and form are driven, and saving.

import { openList, panelIsClosed, panelIsOpen, rowAction } from './app_helpers.mjs';
import { editorIsClosed, editorIsOpen, openAdminList, rowMenuAction } from './admin_page_helpers.mjs';

const PAYMENT_1 = {
  payment_id: 'p1',
  payment_no: 'PAY-001',
  paid_on: '2026-03-05',
  amount: 12345.67,
  fee: 1500.5,
  method: 'transfer',
  is_verified: true,
  notes: 'first payment',
  payment_parts: [{ part_id: 71, line_number: 1, part_name: 'Deposit', part_amount: 12345.67 }],
};

const REFUND_1 = { refund_id: 'r1', reason: 'Damaged', refunded_on: '2026-04-01', refund_amount: 99.5, channel: 'card' };

// How each plugin's page is driven. On the admin theme the refunds page edits in a modal
// dialog, the payments page in a drawer; the other plugins slide a panel in for both.
export const PLUGINS = [
  {
    plugin: 'vanilla-js-basic',
    open: (t, page) => openList(t, page),
    action: (t, page, row, label) => rowAction(t.page, page, row, label),
    opened: (t, page) => panelIsOpen(t.page, page),
    closed: (t, page) => panelIsClosed(t.page, page),
  },
  {
    plugin: 'vanilla-js-custom',
    open: (t, page) => openList(t, page),
    action: (t, page, row, label) => rowAction(t.page, page, row, label),
    opened: (t, page) => panelIsOpen(t.page, page),
    closed: (t, page) => panelIsClosed(t.page, page),
  },
  {
    plugin: 'vanilla-js-auth',
    open: (t, page) => openAdminList(t, page),
    action: (t, page, row, label) => rowMenuAction(t.page, page, row, label),
    opened: (t, page) => editorIsOpen(t.page, page, page === 'refunds' ? 'modal' : 'drawer'),
    closed: (t, page) => editorIsClosed(t.page, page, page === 'refunds' ? 'modal' : 'drawer'),
  },
];

export function fixture(p) {
  return { payload: 'typed_values.json', plugin: p.plugin };
}

// The fixture's records, put in the mock back end for each test.
export function seed(mock) {
  mock.resources.payments = { primaryKey: 'payment_id', records: [structuredClone(PAYMENT_1)] };
  mock.resources.refunds = { primaryKey: 'refund_id', records: [structuredClone(REFUND_1)] };
}

// A record with lines travels under its resource's name on the custom and admin pages, as it
// is on the basic page; each plugin names its endpoints its own way.
export const SAVE_UPDATE = /^\/payments\/update(-composite)?$/;
export const SAVE_CREATE = /^\/payments\/create(-composite)?$/;

export async function savedPayment(t, path) {
  const before = t.mock.requests.length;
  await t.page.click('#btn-save');
  const req = await t.mock.waitForRequest(path, { fromIndex: before });
  return req.body.payments ?? req.body;
}

export function partInput(page, row, column) {
  return page.locator('#payment-parts-body tr').nth(row).locator('input').nth(column === 'part_name' ? 0 : 1);
}

// Opens the first record of `pageId` for editing and waits until `filledId` holds its value.
export async function editFirst(t, p, pageId, filledId) {
  seed(t.mock);
  await p.open(t, pageId);
  await p.action(t, pageId, 0, 'Edit');
  await p.opened(t, pageId);
  await t.page.waitForFunction((id) => document.getElementById(id).value !== '', filledId);
}

// Opens the form of `pageId` for a new record.
export async function addNew(t, p, pageId) {
  seed(t.mock);
  await p.open(t, pageId);
  await t.page.click('#btn-new');
  await p.opened(t, pageId);
}
