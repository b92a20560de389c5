// The unread-reply count: one value per page, refreshed on one schedule however many badges
// show it, drawn as a small count on each button that carries it.
import { el } from '../lib/dom';

const FIRST_MS = 2500;
const EVERY_MS = 10 * 60 * 1000;
const AFTER_SIGN_IN_MS = 300;
const MOST_SHOWN = 9;

type Listener = (count: number) => void;

export interface UnreadClock {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  setInterval(fn: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

const browserClock: UnreadClock = {
  setTimeout: (fn, ms) => setTimeout(fn, ms),
  clearTimeout: (h) => clearTimeout(h as number),
  setInterval: (fn, ms) => setInterval(fn, ms),
  clearInterval: (h) => clearInterval(h as number),
};

/** The badge text for a count: nothing at 0, "9+" above 9. */
export function badgeText(count: number): string {
  if (!(count > 0)) return '';
  return count > MOST_SHOWN ? `${MOST_SHOWN}+` : String(Math.floor(count));
}

export interface UnreadStore {
  get(): number;
  set(count: number): void;
  /** Lowers the count by one, not below 0 (a thread with a reply was opened). */
  markOneRead(): void;
  subscribe(listener: Listener): () => void;
  /** Fetches the count now; a failure keeps the last one. */
  refresh(): Promise<void>;
  /** Starts the schedule once (later calls do nothing); answers its stop function. */
  start(options: {
    onSessionChange: (fn: () => void) => () => void;
    doc?: Document;
    clock?: UnreadClock;
  }): () => void;
}

export function createUnreadStore(list: () => Promise<{ unread: number }>): UnreadStore {
  let count = 0;
  let stop: (() => void) | null = null;
  const listeners = new Set<Listener>();
  const set = (next: number) => {
    count = Math.max(0, next);
    for (const l of [...listeners]) l(count);
  };
  const refresh = async () => {
    try {
      const answer = await list();
      if (typeof answer?.unread === 'number') set(answer.unread);
    } catch {
      // badge refreshes fail silently: the last count stays
    }
  };
  return {
    get: () => count,
    set,
    markOneRead: () => set(count - 1),
    subscribe(listener) {
      listeners.add(listener);
      listener(count);
      return () => listeners.delete(listener);
    },
    refresh,
    start({ onSessionChange, doc = document, clock = browserClock }) {
      if (stop) return stop;
      const timers: unknown[] = [];
      const run = () => void refresh();
      timers.push(clock.setTimeout(run, FIRST_MS));
      const every = clock.setInterval(run, EVERY_MS);
      const onVisible = () => {
        if (doc.visibilityState === 'visible') run();
      };
      doc.addEventListener('visibilitychange', onVisible);
      const offSession = onSessionChange(() =>
        timers.push(clock.setTimeout(run, AFTER_SIGN_IN_MS)),
      );
      stop = () => {
        for (const t of timers) clock.clearTimeout(t);
        clock.clearInterval(every);
        doc.removeEventListener('visibilitychange', onVisible);
        offSession();
        stop = null;
      };
      return stop;
    },
  };
}

/** Adds the unread badge to a button; answers the function that removes it. */
export function attachBadge(button: HTMLElement, store: UnreadStore): () => void {
  const badge = el('span', { class: 'unread-badge', 'aria-hidden': 'true' });
  button.appendChild(badge);
  const off = store.subscribe((count) => {
    const text = badgeText(count);
    badge.textContent = text;
    badge.hidden = text === '';
    button.classList.toggle('has-unread', count > 0);
  });
  return () => {
    off();
    badge.remove();
    button.classList.remove('has-unread');
  };
}
