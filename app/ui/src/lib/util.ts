// Small timing helpers and the user's home state.
import { storage } from './storage';

/** Calls fn with the arguments of its last call, ms after that call; each call restarts the wait. */
export function debounce<A extends unknown[]>(
  fn: (...args: A) => void,
  ms: number,
): (...args: A) => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  return (...args: A) => {
    if (timer !== undefined) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = undefined;
      fn(...args);
    }, ms);
  };
}

export function sleep(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/** The journey record's state when it is two capital letters, else null. */
export function homeState(): string | null {
  const journey = storage.get<unknown>('tarnwick.journey', null);
  if (journey === null || typeof journey !== 'object') return null;
  const state = (journey as { state?: unknown }).state;
  return typeof state === 'string' && /^[A-Z]{2}$/.test(state) ? state : null;
}
