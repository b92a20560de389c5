// The county profile drawer: slides in on `county:open`, shows a skeleton while the county loads,
// drops answers that a newer opening has overtaken, and closes on Escape, its button or a route.
import { geoReady } from '../geo/geo';
import { getCounty, isNoPackError, listStates } from '../lib/bridge';
import { errorText } from '../lib/errors';
import { bus } from '../lib/bus';
import { el } from '../lib/dom';
import { holdFocus, type FocusHold } from '../lib/focus';
import { iconElement } from '../lib/icons';
import { packNotes } from '../lib/notes';
import type { PackNotes, StateRow } from '../lib/types';
import { noPackState } from '../map/nopack';
import { takeDrawerReturn } from '../map/settings';
import { countyProfile } from './profile';
import './drawer.css';

export const NOT_FOUND_NOTE = "This county isn't in the current pack. ";
const SKELETON_BARS = 6;
// Open dialogs and the command palette take Escape first.
const OVERLAYS = '.modal-backdrop, .palette, [data-palette]';

export interface CountyDrawer {
  element: HTMLElement;
  isOpen(): boolean;
  close(): void;
  /** Removes the drawer and its listeners. */
  destroy(): void;
}

let stateNames: Promise<Map<string, string>> | null = null;

/** The states' display names, read once per page run (a failure is read again next time). */
function loadStateNames(): Promise<Map<string, string>> {
  if (!stateNames) {
    const asked = listStates().then(
      (rows: StateRow[]) => new Map(rows.map((s) => [s.abbr, s.name])),
    );
    stateNames = asked;
    asked.catch(() => {
      if (stateNames === asked) stateNames = null;
    });
  }
  return stateNames;
}

function skeleton(): HTMLElement {
  return el(
    'div',
    { class: 'dr-skeleton', 'aria-busy': 'true', 'aria-label': 'Loading county' },
    Array.from({ length: SKELETON_BARS }, () => el('div', { class: 'sk-bar' })),
  );
}

function failure(error: unknown): HTMLElement {
  if (isNoPackError(error)) return noPackState({ compact: true });
  return el('p', { class: 'note-hatch dr-error' }, NOT_FOUND_NOTE + errorText(error));
}

/** Creates the drawer in the host and opens it on every `county:open`. */
export function mountCountyDrawer(host: HTMLElement): CountyDrawer {
  const body = el('div', { class: 'drawer-body' });
  const closeButton = el(
    'button',
    {
      type: 'button',
      class: 'icon-btn drawer-close',
      title: 'Close profile',
      'aria-label': 'Close profile',
    },
    iconElement('close', 18),
  );
  const aside = el(
    'aside',
    { class: 'drawer', 'aria-label': 'County profile', hidden: true },
    closeButton,
    body,
  );
  host.append(aside);
  let request = 0;
  let focus: FocusHold | null = null;

  const isOpen = () => aside.classList.contains('open');
  const close = () => {
    if (!isOpen()) return;
    request++;
    aside.classList.remove('open');
    aside.hidden = true;
    focus?.release();
    focus = null;
    bus.emit('county:closed');
  };

  async function open(code: string): Promise<void> {
    const mine = ++request;
    aside.hidden = false;
    aside.classList.add('open');
    body.replaceChildren(skeleton());
    // The page beside stays in use: a press there lets the focus go and keeps the profile open.
    if (!focus?.held) {
      focus?.release();
      focus = holdFocus(aside, { releaseOnOutsidePress: true });
    }
    try {
      const notes = packNotes().catch((): PackNotes | null => null);
      const [county, names] = await Promise.all([
        getCounty(code),
        loadStateNames().catch(() => new Map<string, string>()),
        geoReady(),
      ]);
      const loadedNotes = await notes;
      if (mine !== request) return;
      const state = String(county.state ?? '');
      body.replaceChildren(
        ...countyProfile({ county, stateName: names.get(state) ?? state, notes: loadedNotes }),
      );
      body.scrollTop = 0;
    } catch (error) {
      if (mine !== request) return;
      body.replaceChildren(failure(error));
    }
  }

  const onKey = (e: KeyboardEvent) => {
    if (e.key !== 'Escape' || !isOpen() || document.querySelector(OVERLAYS)) return;
    close();
  };
  closeButton.addEventListener('click', close);
  document.addEventListener('keydown', onKey);
  // A route closes the profile, unless it is the way back from "Show on map": then it returns.
  const onRoute = () => {
    close();
    const back = takeDrawerReturn(location.hash);
    if (back) void open(back);
  };
  const offs = [bus.on('county:open', (code) => void open(code)), bus.on('route', onRoute)];
  return {
    element: aside,
    isOpen,
    close,
    destroy() {
      offs.forEach((off) => off());
      document.removeEventListener('keydown', onKey);
      focus?.release();
      aside.remove();
    },
  };
}
