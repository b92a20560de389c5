// Loads of outside data shared per key: while a load runs, and after it answered, every call for
// its key gets the same promise; a failure is logged once, answers null and is forgotten, so the
// next call for that key asks again.

/** Runs `load` once per key as above; `failed` is the line `deps.log` gets with the error. */
export function onePerKey<T>(
  deps: { log(message: string, detail?: unknown): void },
  failed: string,
): (key: string, load: () => Promise<T>) => Promise<T | null> {
  const pending = new Map<string, Promise<T | null>>();
  return (key, load) => {
    const known = pending.get(key);
    if (known) return known;
    const p = load().catch((e: unknown) => {
      pending.delete(key);
      deps.log(failed, e);
      return null;
    });
    pending.set(key, p);
    return p;
  };
}
