// JSON values in the webview's local storage, with synchronous change subscribers.

export type StorageListener = (key: string) => void;

const listeners: StorageListener[] = [];

/** The page's local storage, or null where there is none or it cannot be reached. */
export function pageStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    // Reading localStorage itself throws where storage is blocked.
    return null;
  }
}

export const storage = {
  /** The parsed value, or `fallback` when absent, not JSON, or storage is unavailable. */
  get<T>(key: string, fallback: T): T {
    try {
      const text = pageStorage()?.getItem(key);
      if (text === null || text === undefined) return fallback;
      return JSON.parse(text) as T;
    } catch {
      return fallback;
    }
  },

  /** Writes the JSON text (a refused write is ignored), then notifies every subscriber. */
  set(key: string, value: unknown): void {
    try {
      pageStorage()?.setItem(key, JSON.stringify(value));
    } catch {
      // A full or blocked store: the subscribers still hear of the attempt.
    }
    for (const listener of listeners.slice()) listener(key);
  },

  /** Removes the key (a refused removal is ignored), then notifies every subscriber. */
  remove(key: string): void {
    try {
      pageStorage()?.removeItem(key);
    } catch {
      // A blocked store: the subscribers still hear of the attempt.
    }
    for (const listener of listeners.slice()) listener(key);
  },
};

/** Subscribes to writes made through `storage.set`; answers the unsubscribe function. */
export function onStorage(listener: StorageListener): () => void {
  listeners.push(listener);
  return () => {
    const i = listeners.indexOf(listener);
    if (i >= 0) listeners.splice(i, 1);
  };
}
