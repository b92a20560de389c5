// Fakes for the reel's tests: a clock whose timers and frames run only when told to, and media
// elements whose position runs with that clock while they play.
import type { Cancel, ReelClock } from './clock';
import type { ReelMedia } from './media';

/** One animation frame of the fake clock. */
export const FRAME_MS = 16;

interface Pending {
  at: number;
  fn: () => void;
  every?: number;
  live: boolean;
}

export interface FakeClock {
  clock: ReelClock;
  /** Moves time on by `ms`, running timers and frames in order and ticking the media. */
  advance(ms: number): void;
  /** Timers and frames still waiting. */
  pending(): number;
  /** Media whose position runs with the clock. */
  attach(media: FakeMedia): void;
}

export function fakeClock(start = 0): FakeClock {
  let now = start;
  let queue: Pending[] = [];
  const media: FakeMedia[] = [];
  const add = (p: Pending): Cancel => {
    queue.push(p);
    return () => {
      p.live = false;
      queue = queue.filter((q) => q !== p);
    };
  };
  const moveTo = (t: number) => {
    const dt = t - now;
    now = t;
    for (const m of media) m.tick(dt / 1000);
  };
  const clock: ReelClock = {
    now: () => now,
    after: (ms, fn) => add({ at: now + ms, fn, live: true }),
    every: (ms, fn) => add({ at: now + ms, fn, every: ms, live: true }),
    frame: (fn) => add({ at: now + FRAME_MS, fn, live: true }),
  };
  return {
    clock,
    advance(ms) {
      const end = now + ms;
      for (;;) {
        queue.sort((a, b) => a.at - b.at);
        const next = queue[0];
        if (!next || next.at > end) break;
        if (next.every === undefined) queue.shift();
        else next.at += next.every;
        moveTo(next.at - (next.every ?? 0));
        next.fn();
      }
      moveTo(end);
    },
    pending: () => queue.length,
    attach: (m) => void media.push(m),
  };
}

/** A media error's code for a source the page cannot play. */
const MEDIA_ERR_SRC_NOT_SUPPORTED = 4;

/** A media element: plays from its position at its rate, ends at its duration. */
export class FakeMedia implements ReelMedia {
  private t = 0;
  paused = true;
  seeking = false;
  volume = 1;
  muted = false;
  playbackRate = 1;
  readyState = 4;
  duration = Infinity;
  error: { code: number } | null = null;
  /** When set, `play` rejects as a page refusing sound does. */
  refuse = false;
  plays = 0;
  seeks = 0;
  /** Reads of the position. */
  reads = 0;
  /**
   * Seconds a set position takes to reach, as a browser's seek does: the element reports the new
   * position at once but does not move on from it until then, playing or not.
   */
  seekDelay = 0;
  private seekLeft = 0;
  /** Seconds a started element stands before it moves, as a browser's audio does. */
  startDelay = 0;
  private startLeft = 0;
  private listeners = new Map<string, Map<() => void, () => void>>();

  play(): Promise<void> {
    this.plays += 1;
    if (this.refuse) return Promise.reject(new Error('NotAllowedError'));
    if (this.paused) this.startLeft = this.startDelay;
    this.paused = false;
    return Promise.resolve();
  }
  pause(): void {
    this.paused = true;
  }
  /** Fails as a medium the page cannot play: `paused` stays as it was, the clock stands. */
  fail(): void {
    this.error = { code: MEDIA_ERR_SRC_NOT_SUPPORTED };
  }
  /** Every position set from outside counts as a seek. */
  get currentTime(): number {
    this.reads += 1;
    return this.t;
  }
  set currentTime(t: number) {
    this.seeks += 1;
    this.t = t;
    this.seekLeft = this.seekDelay;
    if (this.seekDelay > 0) this.seeking = true;
  }
  tick(dt: number): void {
    if (this.seekLeft > 0) {
      const spent = Math.min(this.seekLeft, dt);
      this.seekLeft -= spent;
      dt -= spent;
      this.seeking = this.seekLeft > 0;
    }
    if (this.paused || this.error) return;
    const standing = Math.min(this.startLeft, dt);
    this.startLeft -= standing;
    dt -= standing;
    this.t += dt * this.playbackRate;
    if (this.t >= this.duration) {
      this.t = this.duration;
      this.paused = true;
      this.emit('ended');
    }
  }
  addEventListener(type: string, fn: () => void, options?: { once?: boolean }): void {
    let set = this.listeners.get(type);
    if (!set) this.listeners.set(type, (set = new Map<() => void, () => void>()));
    const once = () => {
      this.removeEventListener(type, fn);
      fn();
    };
    set.set(fn, options?.once ? once : fn);
  }
  removeEventListener(type: string, fn: () => void): void {
    this.listeners.get(type)?.delete(fn);
  }
  emit(type: string): void {
    for (const fn of [...(this.listeners.get(type)?.values() ?? [])]) fn();
  }
}
