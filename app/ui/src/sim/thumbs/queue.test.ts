import { describe, expect, it } from 'vitest';
import { FORCE_AFTER_WAITS, runQueue, type Scheduler, type StepResult } from './queue';

/** A scheduler whose frames run when the test says, with a clock the steps advance. */
function fakeFrames(): Scheduler & { t: number; pending: number; tick(): void } {
  let next: (() => void) | null = null;
  const s = {
    t: 0,
    get pending() {
      return next ? 1 : 0;
    },
    requestFrame(cb: () => void) {
      next = cb;
      return 1;
    },
    cancelFrame() {
      next = null;
    },
    now: () => s.t,
    tick() {
      const cb = next;
      next = null;
      cb?.();
    },
  };
  return s;
}

describe('thumbnail queue', () => {
  it('spends at most the frame budget, then goes on in the next frame', () => {
    const sched = fakeFrames();
    const done: string[] = [];
    runQueue(
      ['a', 'b', 'c', 'd'],
      (id) => {
        sched.t += 5; // each picture costs 5 ms
        done.push(id);
        return 'done';
      },
      sched,
    );
    expect(done).toEqual([]);
    sched.tick();
    expect(done).toEqual(['a', 'b', 'c']); // 0, 5, 10 ms started; 15 ms is over budget
    sched.tick();
    expect(done).toEqual(['a', 'b', 'c', 'd']);
    expect(sched.pending).toBe(0);
  });

  it('puts a waiting id at the back, tries it once a frame, and forces it after 1200 waits', () => {
    const sched = fakeFrames();
    const calls: [string, boolean][] = [];
    runQueue(
      ['slow', 'fast'],
      (id, forced): StepResult => {
        calls.push([id, forced]);
        return id === 'slow' && !forced ? 'wait' : 'done';
      },
      sched,
    );
    sched.tick();
    expect(calls).toEqual([
      ['slow', false],
      ['fast', false],
    ]);
    for (let f = 1; f < FORCE_AFTER_WAITS; f++) sched.tick();
    expect(calls.filter(([id]) => id === 'slow')).toHaveLength(FORCE_AFTER_WAITS);
    expect(calls.some(([, forced]) => forced)).toBe(false);
    sched.tick();
    expect(calls.at(-1)).toEqual(['slow', true]);
    expect(sched.pending).toBe(0);
  });

  it('stops at cancel: no further steps, the frame is released', () => {
    const sched = fakeFrames();
    const done: string[] = [];
    let cancel = (): void => undefined;
    cancel = runQueue(
      ['a', 'b', 'c'],
      (id) => {
        done.push(id);
        if (id === 'b') cancel();
        return 'done';
      },
      sched,
    );
    sched.tick();
    expect(done).toEqual(['a', 'b']);
    sched.tick();
    expect(done).toEqual(['a', 'b']);
    expect(sched.pending).toBe(0);
    // A queue cancelled before its first frame does nothing.
    const idle = runQueue(
      ['x'],
      () => {
        throw new Error('must not run');
      },
      sched,
    );
    idle();
    sched.tick();
  });
});
