// Loads modules while the browser is idle, so that the first visit to a busy tab is quick.

/** The latest an idle callback may wait. */
export const IDLE_TIMEOUT_MS = 2500;
/** Where the browser has no idle callbacks: a plain delay after start. */
export const NO_IDLE_DELAY_MS = 1200;

export interface IdleHost {
  requestIdleCallback?: (fn: () => void, options: { timeout: number }) => unknown;
  setTimeout: (fn: () => void, ms: number) => unknown;
}

/** Runs each load once the browser is idle; a load that fails (or throws) is left alone. */
export function preloadWhenIdle(
  loads: ReadonlyArray<() => Promise<unknown>>,
  host: IdleHost,
): void {
  const run = () => {
    for (const load of loads) {
      try {
        load().catch(() => undefined);
      } catch {
        // the next load still runs
      }
    }
  };
  if (typeof host.requestIdleCallback === 'function')
    host.requestIdleCallback(run, { timeout: IDLE_TIMEOUT_MS });
  else host.setTimeout(run, NO_IDLE_DELAY_MS);
}
