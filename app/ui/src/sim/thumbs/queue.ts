// The thumbnail work queue: ids wait their turn and are worked on in animation frames, each
// frame spending at most a fixed budget. A subject that is not ready yet goes to the back.

/** Work per animation frame, milliseconds. */
export const FRAME_BUDGET_MS = 12;
/** After this many waits an id is prepared with whatever is ready. */
export const FORCE_AFTER_WAITS = 1200;

/** Answer of one step: done, or not ready yet. */
export type StepResult = 'done' | 'wait';

/** The frame scheduler and clock (the page's, or a test's). */
export interface Scheduler {
  requestFrame(cb: () => void): number;
  cancelFrame(handle: number): void;
  now(): number;
}

export const pageScheduler = (): Scheduler => ({
  requestFrame: (cb) => requestAnimationFrame(cb),
  cancelFrame: (h) => cancelAnimationFrame(h),
  now: () => performance.now(),
});

/**
 * Works through `ids` with `step` (id, forced) in animation frames; answers the cancel
 * function. Within one frame each waiting id is tried at most once, so waits count frames
 * (a load in flight gets its time) rather than spins of the loop.
 */
export function runQueue(
  ids: readonly string[],
  step: (id: string, forced: boolean) => StepResult,
  sched: Scheduler,
): () => void {
  const queue = [...ids];
  const waits = new Map<string, number>();
  let handle: number | null = null;
  let cancelled = false;

  const frame = (): void => {
    handle = null;
    if (cancelled) return;
    const start = sched.now();
    const tried = new Set<string>();
    while (queue.length > 0 && sched.now() - start < FRAME_BUDGET_MS) {
      const id = queue[0];
      if (tried.has(id)) break;
      queue.shift();
      tried.add(id);
      const n = waits.get(id) ?? 0;
      if (step(id, n >= FORCE_AFTER_WAITS) === 'wait') {
        waits.set(id, n + 1);
        queue.push(id);
      }
      if (cancelled) return;
    }
    if (queue.length > 0) handle = sched.requestFrame(frame);
  };

  if (queue.length > 0) handle = sched.requestFrame(frame);
  return () => {
    cancelled = true;
    if (handle !== null) sched.cancelFrame(handle);
    handle = null;
  };
}
