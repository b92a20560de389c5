// Sharing a setup from the designer: the picker over the current design and the saved ones, the
// one-line summary, the card a shared setup shows as, and saving a received one on this device.
import * as v from 'valibot';
import { accentText, el } from '../lib/dom';
import { modal } from '../lib/feedback';
import { pageTextStore, readRecord, type TextStore } from '../lib/storage';
import { normaliseLayout } from '../sim/design/normalise';
import { findSavedName, readSaved, saveOnDevice } from '../sim/design/saved';
import {
  AUTOSAVE_RECORD,
  STORED_LAYOUT,
  type DesignLayout,
  type ViewSave,
} from '../sim/design/types';
import { bannerSummary } from '../views/simulator';
import type { SharedSetup } from './records';
import { button, LONG_TOAST_MS, type ConnectEnv } from './ui';

/** A design travels with its setup only while its JSON is shorter than this. */
export const PLAN_CHARS_MAX = 60000;
const NAME_MAX = 60;
const KINDS_MAX = 4;
/** The time of day a received design opens at when it carries none. */
const NOON = 12;
export const NOTHING_TO_SHARE =
  'Build something in the Simulator first, then you can share it here.';

type Row = Record<string, unknown>;

/** "Solar", "Cabin": up to four distinct kinds of the placed things, from their ids. */
export function setupKinds(items: readonly unknown[]): string[] {
  const kinds: string[] = [];
  for (const item of items) {
    const id = item && typeof item === 'object' ? (item as Row).id : undefined;
    if (typeof id !== 'string' || id === '') continue;
    const head = id.split(/[-_:]/)[0];
    const kind = head
      .replace(/[_-]+/g, ' ')
      .trim()
      .split(/\s+/)
      .filter((w) => w !== '')
      .map((w) => w[0].toUpperCase() + w.slice(1))
      .join(' ');
    if (kind !== '' && !kinds.includes(kind)) kinds.push(kind);
    if (kinds.length === KINDS_MAX) break;
  }
  return kinds;
}

/** "1 acre · 4 people · 3 things placed · Solar, Cabin". */
export function setupSummary(layout: Row): string {
  const kinds = setupKinds(Array.isArray(layout.items) ? (layout.items as unknown[]) : []);
  const head = bannerSummary(layout);
  return kinds.length ? head + ' · ' + kinds.join(', ') : head;
}

export interface SetupChoice {
  title: string;
  summary: string;
  plan?: unknown;
}

/** A choice of a design, its plan kept only while it is small enough to send. */
export function choiceOf(title: string, layout: Row): SetupChoice {
  const choice: SetupChoice = { title, summary: setupSummary(layout) };
  if (JSON.stringify(layout).length < PLAN_CHARS_MAX) choice.plan = layout;
  return choice;
}

/** The designs that may be shared: the current one when it holds something, then the saved ones. */
export function setupOptions(store: TextStore): SetupChoice[] {
  const out: SetupChoice[] = [];
  try {
    const current = readRecord(store, AUTOSAVE_RECORD);
    if (current && (current.items?.length ?? 0) > 0)
      out.push(choiceOf('My current setup', current));
  } catch {
    // unreadable storage: no current design
  }
  try {
    for (const [name, saved] of Object.entries(readSaved(store))) out.push(choiceOf(name, saved));
  } catch {
    // unreadable storage: no saved designs
  }
  return out;
}

/** Opens the picker; `onPick` gets the chosen design. */
export function pickSetup(env: ConnectEnv, onPick: (choice: SetupChoice) => void): void {
  const options = setupOptions(pageTextStore(env.storage));
  if (options.length === 0) {
    env.toast(NOTHING_TO_SHARE, 'info', LONG_TOAST_MS);
    return;
  }
  let close = () => undefined as void;
  const rows = options.map((o) =>
    button(
      [el('strong', null, o.title), el('span', { class: 'muted' }, o.summary)],
      () => {
        close();
        onPick(o);
      },
      'cx-setup-option',
    ),
  );
  close = modal(
    el(
      'div',
      { class: 'cx-dialog' },
      el('h2', { class: 'cx-dialog-title' }, accentText('Share your *dream setup.*')),
      el('p', { class: 'muted' }, 'They can open it in their own Simulator and look around.'),
      el('div', { class: 'cx-setup-options' }, rows),
    ),
    { label: 'Share your dream setup' },
  );
}

/** A setup's card: its title (else "My setup") and its summary. */
export function setupCard(setup: { title: string | null; summary: string | null }): HTMLElement {
  return el(
    'div',
    { class: 'cx-setup' },
    el('span', { class: 'cx-setup-icon', 'aria-hidden': 'true' }, '🏡'),
    el(
      'span',
      null,
      el('strong', null, setup.title || 'My setup'),
      setup.summary ? el('span', { class: 'muted cx-setup-summary' }, setup.summary) : null,
    ),
  );
}

/** The name a received setup is saved under: "From <author>: <title>", at most 60 characters. */
export function receivedName(author: string, title: string | null): string {
  return Array.from('From ' + author + ': ' + (title || 'setup'))
    .slice(0, NAME_MAX)
    .join('');
}

/**
 * A received plan in the shape the designer keeps, or null when it can't be read. Things are
 * kept back with the lot until the designer, which knows its catalog, loads them.
 */
export function receivedLayout(plan: unknown): (DesignLayout & ViewSave) | null {
  if (!v.safeParse(STORED_LAYOUT, plan).success) return null;
  const { layout, time, doy } = normaliseLayout(plan, {
    known: () => false,
    knownBiome: () => false,
    registerConfig: () => undefined,
    current: { level: 'typical' },
    newUid: () => Math.random().toString(36).slice(2, 10),
    log: () => undefined,
  });
  return { ...layout, time: time ?? NOON, ...(doy === undefined ? {} : { doy }) };
}

/** The page's storage as a store whose writes fail aloud (a full or blocked store). */
function strictStore(env: ConnectEnv): TextStore {
  const s = env.storage();
  if (!s) throw new Error('no storage');
  return {
    get: (key) => s.getItem(key),
    set: (key, text) => s.setItem(key, text),
    remove: (key) => s.removeItem(key),
  };
}

/** The card of a setup in a message; a received one that reads offers "Save to my Simulator". */
export function sharedSetupCard(
  env: ConnectEnv,
  setup: SharedSetup,
  author: string,
  mine: boolean,
): HTMLElement {
  const card = setupCard(setup);
  const layout = mine ? null : receivedLayout(setup.plan);
  if (layout === null) return card;
  const save = button('Save to my Simulator', () => {
    const name = receivedName(author, setup.title);
    try {
      const store = strictStore(env);
      if (
        findSavedName(readSaved(store), name) !== undefined &&
        !env.confirm(`Replace your saved design "${name}"?`)
      )
        return;
      saveOnDevice(store, name, layout, env.now());
    } catch {
      env.toast("Couldn't save it on this device.", 'error');
      return;
    }
    env.toast(`Saved to your Simulator as "${name}". Open it from Layouts.`, 'ok', 5000);
  });
  card.append(save);
  return card;
}
