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
