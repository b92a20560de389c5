// Time for the reel, its title screen and spoken lines: a clock in milliseconds, one-off and
// repeating timers and animation frames, each giving the function that cancels it. Tests pass a
// fake (`testing.ts`); the page passes `pageReelClock`.

export type Cancel = () => void;

export interface ReelClock {
  /** Monotonic milliseconds. */
  now(): number;
  after(ms: number, fn: () => void): Cancel;
  every(ms: number, fn: () => void): Cancel;
  frame(fn: () => void): Cancel;
}

export const pageReelClock: ReelClock = {
  now: () => performance.now(),
  after(ms, fn) {
    const id = window.setTimeout(fn, ms);
    return () => window.clearTimeout(id);
  },
  every(ms, fn) {
    const id = window.setInterval(fn, ms);
    return () => window.clearInterval(id);
  },
  frame(fn) {
    const id = window.requestAnimationFrame(() => fn());
    return () => window.cancelAnimationFrame(id);
  },
};

/** Cancels that can all be dropped at once (an ending screen, a stopped reel). */
export class Cancels {
  private list = new Set<Cancel>();
  add(cancel: Cancel): Cancel {
    this.list.add(cancel);
    return cancel;
  }
  /** Runs `fn` after `ms` on `clock`, forgetting the cancel once it ran. */
  after(clock: ReelClock, ms: number, fn: () => void): Cancel {
    const cancel: Cancel = clock.after(ms, () => {
      this.list.delete(cancel);
      fn();
    });
    return this.add(cancel);
  }
  get size(): number {
    return this.list.size;
  }
  clear(): void {
    for (const cancel of this.list) cancel();
    this.list.clear();
  }
}

/**
 * Runs `set` on every frame with the share of `ms` gone by (0..1, reaching 1 at the end), then
 * `done`; answers the function that stops it early.
 */
export function animate(
  clock: ReelClock,
  ms: number,
  set: (t: number) => void,
  done?: () => void,
): Cancel {
  const begun = clock.now();
  let frame: Cancel | null = null;
  let live = true;
  const step = () => {
    if (!live) return;
    const t = ms <= 0 ? 1 : Math.min(1, Math.max(0, (clock.now() - begun) / ms));
    set(t);
    if (t < 1) frame = clock.frame(step);
    else done?.();
  };
  step();
  return () => {
    live = false;
    frame?.();
  };
}
