// The in-page event bus and the two navigation helpers.

/** The events the bus carries, each with its arguments. */
export interface BusEvents {
  route: [];
  'route:refresh': [];
  theme: ['light' | 'dark'];
  'theme:toggle': [];
  library: [];
  'county:open': [string];
  'county:closed': [];
  'map:focus-county': [string];
  compare: [];
  'plan:synced': [];
  'plan:sync-state': ['synced' | 'saving' | 'retrying'];
}

export type BusEvent = keyof BusEvents;
type Handler<E extends BusEvent> = (...args: BusEvents[E]) => void;

const handlers = new Map<BusEvent, Set<(...args: unknown[]) => void>>();

export const bus = {
  /** Adds a handler; answers the function that removes it. */
  on<E extends BusEvent>(event: E, handler: Handler<E>): () => void {
    let set = handlers.get(event);
    if (!set) {
      set = new Set();
      handlers.set(event, set);
    }
    const h = handler as (...args: unknown[]) => void;
    set.add(h);
    return () => {
      handlers.get(event)?.delete(h);
    };
  },

  /** Calls the event's handlers now, in the order they were added; a throw stops the rest. */
  emit<E extends BusEvent>(event: E, ...args: BusEvents[E]): void {
    const set = handlers.get(event);
    if (!set) return;
    for (const h of Array.from(set)) h(...args);
  },
};

/** Goes to a route ("/map" or "#/map"); the current route is not re-rendered, only announced. */
export function navigate(path: string): void {
  const hash = path.startsWith('#') ? path : '#' + path;
  if (location.hash === hash) bus.emit('route');
  else location.hash = hash;
}

/** Asks the county profile drawer to open on a county. */
export function openCounty(code: string): void {
  bus.emit('county:open', code);
}
