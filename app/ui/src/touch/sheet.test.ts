// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { classifyMove, releaseDecision, sheetDrag, sheetOffset, SLIDE_MS } from './sheet';

/** A touch event at one point (jsdom makes no Touch objects, so the list is a plain array). */
function touch(type: string, x: number, y: number, target: EventTarget): Event {
  const e = new Event(type, { bubbles: true, cancelable: true });
  const points = type === 'touchend' ? [] : [{ clientX: x, clientY: y, target }];
  Object.defineProperty(e, 'touches', { value: points });
  return e;
}

/** A 600 px sheet with a scroller, a text field and a canvas, on a clock the test moves. */
function fixture() {
  let now = 0;
  const later: Array<{ at: number; fn: () => void }> = [];
  const sheet = document.createElement('div');
  Object.defineProperty(sheet, 'offsetHeight', { value: 600 });
  const scroller = document.createElement('div');
  const input = document.createElement('input');
  const canvas = document.createElement('canvas');
  scroller.append(input, canvas);
  sheet.append(scroller);
  document.body.replaceChildren(sheet);
  const dismiss = vi.fn();
  sheetDrag({
    sheet,
    scroller,
    dismiss,
    clock: { now: () => now, later: (fn, ms) => later.push({ at: now + ms, fn }) },
  });
  return {
    sheet,
    scroller,
    input,
    canvas,
    dismiss,
    /** Drags from (0, 100) by (dx, dy) over `ms`, in steps, and lifts the finger. */
    drag(dx: number, dy: number, ms: number, from: EventTarget = scroller) {
      from.dispatchEvent(touch('touchstart', 0, 100, from));
      const steps = 4;
      const moves: Event[] = [];
      for (let i = 1; i <= steps; i++) {
        now += ms / steps;
        const e = touch('touchmove', (dx * i) / steps, 100 + (dy * i) / steps, from);
        from.dispatchEvent(e);
        moves.push(e);
      }
      const moved = sheet.style.transform;
      from.dispatchEvent(touch('touchend', 0, 0, from));
      return { moved, prevented: moves.some((e) => e.defaultPrevented) };
    },
    advance(ms: number) {
      now += ms;
      for (const t of later.splice(0)) {
        if (t.at <= now) t.fn();
        else later.push(t);
      }
    },
  };
}

describe('sheet drag decisions', () => {
  it.each([
    [30, 24],
    [40, 32],
    [50, 42],
  ])('a finger %i px down moves the sheet %i px', (d, offset) => {
    expect(sheetOffset(d)).toBeCloseTo(offset);
  });

  it.each([
    [3, 5, true, 'pending', 'under 6 px it is not decided yet'],
    [0, 6, true, 'drag', 'down 6 px with the scroller at its top'],
    [10, 6, true, 'none', 'more sideways than down'],
    [0, -8, true, 'none', 'upwards'],
    [0, 20, false, 'none', 'the scroller is not at its top: it scrolls'],
  ] as const)('(%i, %i) top %s → %s: %s', (dx, dy, top, kind, _why) => {
    expect(classifyMove(dx, dy, top)).toBe(kind);
  });

  it.each([
    [30, 1000, 600, 'snap', 'slow and short'],
    [41, 50, 600, 'dismiss', 'a flick past 40 px'],
    [40, 10, 600, 'snap', 'fast but not past 40 px'],
    [170, 3000, 600, 'dismiss', 'slowly past 28 % of the height'],
    [160, 3000, 600, 'snap', 'slowly under 28 %'],
  ] as const)('%i px in %i ms on %i px → %s (%s)', (d, ms, h, want, _why) => {
    expect(releaseDecision(d, ms, h)).toBe(want);
  });
});

describe('sheetDrag wiring', () => {
  it('follows the finger and snaps back after a slow short drag', () => {
    const f = fixture();
    const { moved, prevented } = f.drag(0, 30, 1000);
    expect(moved).toBe('translateY(24px)');
    expect(prevented).toBe(true);
    expect(f.sheet.style.transform).toBe('');
    f.advance(SLIDE_MS);
    expect(f.dismiss).not.toHaveBeenCalled();
  });

  it('slides out after a quick 41 px drag, dismisses 180 ms later and resets its place', () => {
    const f = fixture();
    f.drag(0, 41, 50);
    expect(f.sheet.style.transform).toBe('translateY(640px)');
    f.advance(SLIDE_MS - 1);
    expect(f.dismiss).not.toHaveBeenCalled();
    f.advance(1);
    expect(f.dismiss).toHaveBeenCalledTimes(1);
    expect(f.sheet.style.transform).toBe('');
  });

  it('slides out after a slow drag past 28 % of its height', () => {
    const f = fixture();
    f.drag(0, 200, 3000);
    f.advance(SLIDE_MS);
    expect(f.dismiss).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a 5 px move', 0, 5, 'scroller'],
    ['a sideways move', 60, 20, 'scroller'],
    ['an upward move', 0, -60, 'scroller'],
    ['a start in a text field', 0, 60, 'input'],
    ['a start on a canvas', 0, 60, 'canvas'],
  ] as const)('never moves for %s', (_what, dx, dy, from) => {
    const f = fixture();
    const { moved, prevented } = f.drag(dx, dy, 50, f[from]);
    expect(moved).toBe('');
    expect(prevented).toBe(false);
    f.advance(SLIDE_MS);
    expect(f.dismiss).not.toHaveBeenCalled();
  });

  it('never moves while its scroller is scrolled down', () => {
    const f = fixture();
    f.scroller.scrollTop = 80;
    expect(f.drag(0, 60, 50).moved).toBe('');
  });

  it('is wired once, with one grab handle', () => {
    const f = fixture();
    sheetDrag({ sheet: f.sheet, dismiss: f.dismiss });
    expect(f.sheet.querySelectorAll('.m-grab')).toHaveLength(1);
    f.drag(0, 41, 50);
    f.advance(SLIDE_MS);
    expect(f.dismiss).toHaveBeenCalledTimes(1);
  });
});
