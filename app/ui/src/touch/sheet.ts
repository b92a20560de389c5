// Sheets dragged away downwards: the county drawer, dialogs and the map's metric pop-over. The
// decisions are pure functions of distances and times; the wiring only moves a transform while the
// finger is down (nothing that makes the browser lay the page out again on each move).

/** How far the finger goes, either way, before a touch is a drag or not one. */
export const DRAG_START_PX = 6;
/** Below this distance the sheet follows at SOFT_RATE, beyond it SOFT_LAG behind the finger. */
const SOFT_PX = 40;
const SOFT_RATE = 0.8;
const SOFT_LAG = 8;
/** A release past this share of the sheet's height sends it away at any speed. */
export const DISMISS_SHARE = 0.28;
/** A release faster than this (px per ms), past FLICK_MIN_PX, sends it away too. */
export const FLICK_SPEED = 0.55;
export const FLICK_MIN_PX = 40;
/** How long the sheet takes to slide out or back; it is dismissed when it is out. */
export const SLIDE_MS = 180;
/** How far past its own height the sheet slides out. */
const SLIDE_PAST_PX = 40;

/** Where a drag never starts: fields, lists, the finder's virtual table, a canvas. */
const NO_DRAG =
  'input, textarea, select, [contenteditable]:not([contenteditable="false"]), .vt, canvas';

/** The sheet's offset for a downward finger distance `d`: a little behind at first. */
export function sheetOffset(d: number): number {
  return d < SOFT_PX ? SOFT_RATE * d : d - SOFT_LAG;
}

export type MoveKind = 'pending' | 'drag' | 'none';

/** What a move of (dx, dy) from the touch's start makes of the gesture. */
export function classifyMove(dx: number, dy: number, scrollerAtTop: boolean): MoveKind {
  if (Math.max(Math.abs(dx), Math.abs(dy)) < DRAG_START_PX) return 'pending';
  return dy > 0 && dy > Math.abs(dx) && scrollerAtTop ? 'drag' : 'none';
}

/** On release after `d` px in `ms`: away, or back into place. */
export function releaseDecision(d: number, ms: number, height: number): 'dismiss' | 'snap' {
  if (d > DISMISS_SHARE * height) return 'dismiss';
  const speed = d / Math.max(ms, 1);
  return d > FLICK_MIN_PX && speed > FLICK_SPEED ? 'dismiss' : 'snap';
}

/** Whether a touch that starts on `target` may drag its sheet. */
export function dragStartsOn(target: EventTarget | null): boolean {
  return !(target instanceof Element && target.closest(NO_DRAG));
}

export interface SheetClock {
  now: () => number;
  later: (fn: () => void, ms: number) => void;
}

const realClock: SheetClock = {
  now: () => performance.now(),
  later: (fn, ms) => void setTimeout(fn, ms),
};

export interface SheetDragOptions {
  sheet: HTMLElement;
  /** The sheet's scrolling part: a drag starts only while it is at its top. */
  scroller?: HTMLElement | null;
  /** Closes the sheet the way its own control does. */
  dismiss: () => void;
  clock?: SheetClock;
}

/** Makes a sheet draggable downwards and gives it a grab handle (once per sheet). */
export function sheetDrag(opts: SheetDragOptions): void {
  const { sheet, dismiss } = opts;
  if (sheet.dataset.sheet === 'drag') return;
  sheet.dataset.sheet = 'drag';
  const clock = opts.clock ?? realClock;
  const scroller = opts.scroller ?? sheet;
  const grab = sheet.ownerDocument.createElement('div');
  grab.className = 'm-grab';
  grab.setAttribute('aria-hidden', 'true');
  sheet.prepend(grab);

  let start: { x: number; y: number; t: number } | null = null;
  let kind: MoveKind = 'none';
  let d = 0;

  const place = (y: number, transition: string) => {
    sheet.style.transition = transition;
    sheet.style.transform = y === 0 ? '' : `translateY(${y}px)`;
  };

  sheet.addEventListener(
    'touchstart',
    (e) => {
      start = null;
      kind = 'none';
      if (e.touches.length !== 1 || !dragStartsOn(e.target)) return;
      const t = e.touches[0];
      start = { x: t.clientX, y: t.clientY, t: clock.now() };
      kind = 'pending';
      d = 0;
    },
    { passive: true },
  );
  sheet.addEventListener(
    'touchmove',
    (e) => {
      if (!start || kind === 'none') return;
      if (e.touches.length !== 1) {
        kind = 'none';
        return;
      }
      const t = e.touches[0];
      const dx = t.clientX - start.x;
      const dy = t.clientY - start.y;
      if (kind === 'pending') {
        kind = classifyMove(dx, dy, scroller.scrollTop <= 0);
        if (kind !== 'drag') return;
      }
      e.preventDefault();
      d = Math.max(0, dy);
      place(sheetOffset(d), 'none');
    },
    { passive: false },
  );
  const release = () => {
    if (!start) return;
    const began = start;
    start = null;
    if (kind !== 'drag') return;
    kind = 'none';
    const height = sheet.offsetHeight;
    if (releaseDecision(d, clock.now() - began.t, height) === 'snap') {
      place(0, `transform ${SLIDE_MS}ms ease-out`);
      return;
    }
    place(height + SLIDE_PAST_PX, `transform ${SLIDE_MS}ms ease-in`);
    clock.later(() => {
      dismiss();
      place(0, '');
    }, SLIDE_MS);
  };
  sheet.addEventListener('touchend', release);
  sheet.addEventListener('touchcancel', () => {
    if (kind === 'drag') place(0, `transform ${SLIDE_MS}ms ease-out`);
    start = null;
    kind = 'none';
  });
}
