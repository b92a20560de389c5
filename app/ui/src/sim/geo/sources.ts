// The public services the designer may read, and the one way it asks them. This build ships
// every source off: no base address is known, so nothing leaves the machine. A developer turns a
// source on with the `tarnwick.sim.sources` setting (a JSON map from source name to its base
// address, or a list of mirrors), read when the designer mounts. A source that is off answers
// like a failed service: the caller falls back as it would after an outage.
//
// Every request goes through `SourceFetch.get`: https only, a time-out, an optional abort, and one
// promise per key (callers asking for the same key share it; a failure drops it so the next call
// asks again, a success is kept until the table is full and the oldest goes).
import type { TextStore } from '../design/document';
import { SETTINGS } from '../app/settings';

export const SOURCE_NAMES = [
  'elevationTiles',
  'elevationImage',
  'aerialImage',
  'mapFeatures',
  'countyLayers',
  'speciesRecords',
  'geocoder',
  'placeGeocoder',
  'solarClimate',
  'lidarIndex',
  'satelliteCatalogue',
  'satelliteImages',
  'weather',
  'soilData',
  'vehicleData',
  'fuelEconomy',
] as const;

export type SourceName = (typeof SOURCE_NAMES)[number];

/** Base addresses per source; a source with several is tried mirror by mirror. */
export type SourceTable = Readonly<Partial<Record<SourceName, readonly string[]>>>;

/** The addresses this build ships with: none. */
export const SHIPPED_SOURCES: SourceTable = Object.freeze({});

/** Answers kept per fetcher before the oldest are forgotten. */
export const KEPT_ANSWERS = 512;

/** Why a request to a source that is off fails. */
export class SourceOffError extends Error {
  constructor(readonly source: SourceName) {
    super(`${source}: no address set, the source is off`);
    this.name = 'SourceOffError';
  }
}

/** A source answered with a failed status. */
export class SourceStatusError extends Error {
  constructor(
    readonly source: SourceName,
    readonly status: number,
  ) {
    super(`${source} answered ${status}`);
    this.name = 'SourceStatusError';
  }
}

const isSource = (name: string): name is SourceName =>
  (SOURCE_NAMES as readonly string[]).includes(name);

/** A base address the designer may call: https, no credentials, no query or fragment. */
function httpsBase(text: unknown): string | null {
  if (typeof text !== 'string') return null;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return null;
  }
  if (url.protocol !== 'https:' || url.username || url.password || url.search || url.hash)
    return null;
  return url.href.replace(/\/+$/, '');
}

/**
 * The sources a setting's text turns on: known names with https base addresses (a text or a
 * list of mirrors). Anything else, or text that is not a JSON object, turns nothing on.
 */
export function parseSources(text: string | null): SourceTable {
  if (!text) return SHIPPED_SOURCES;
  let raw: unknown;
  try {
    raw = JSON.parse(text);
  } catch {
    return SHIPPED_SOURCES;
  }
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) return SHIPPED_SOURCES;
  const out: Partial<Record<SourceName, string[]>> = {};
  for (const [name, value] of Object.entries(raw as Record<string, unknown>)) {
    if (!isSource(name)) continue;
    const bases = (Array.isArray(value) ? value : [value]).map(httpsBase);
    const kept = bases.filter((b): b is string => b !== null);
    if (kept.length > 0) out[name] = kept;
  }
  return { ...SHIPPED_SOURCES, ...out };
}

/** The sources the stored developer setting turns on (none without it). */
export function readSources(store: TextStore): SourceTable {
  return parseSources(store.get(SETTINGS.sources));
}

/** One request: the path under the base, its query, how long it may take and how its answer is read. */
export interface SourceRequest<T> {
  path: string;
  query?: Readonly<Record<string, string>>;
  timeoutMs: number;
  headers?: Readonly<Record<string, string>>;
  /** "POST" with a body; a plain GET without. */
  method?: 'GET' | 'POST';
  body?: string;
  /** Reads an OK answer; throwing counts as a failed request. */
  read(res: Response): Promise<T>;
  signal?: AbortSignal;
}

export interface SourceFetchDeps {
  fetch: typeof fetch;
  log(message: string, detail?: unknown): void;
}

/** The full address of a request under one base. */
export function sourceUrl(base: string, path: string, query?: Readonly<Record<string, string>>) {
  const url = new URL(base + (path.startsWith('/') ? path : `/${path}`));
  if (query) url.search = new URLSearchParams(query).toString();
  return url.href;
}

/**
 * A signal that ends at the time-out or when `outer` aborts, whichever comes first, and its
 * release. A plain controller and timer: a request carrying `AbortSignal.timeout` is never handed
 * to Chromium's request interception, which the browser tests answer the sources through.
 */
function timed(ms: number, outer?: AbortSignal): { signal: AbortSignal; done(): void } {
  const ctl = new AbortController();
  const onAbort = () => ctl.abort(outer?.reason);
  const timer = setTimeout(() => ctl.abort(new DOMException('timed out', 'TimeoutError')), ms);
  if (outer?.aborted) ctl.abort(outer.reason);
  else outer?.addEventListener('abort', onAbort, { once: true });
  return {
    signal: ctl.signal,
    done: () => {
      clearTimeout(timer);
      outer?.removeEventListener('abort', onAbort);
    },
  };
}

/** The designer's requests to outside sources. */
export class SourceFetch {
  private readonly answers = new Map<string, Promise<unknown>>();
  private readonly offLogged = new Set<string>();

  constructor(
    readonly table: SourceTable,
    private readonly deps: SourceFetchDeps,
  ) {}

  /** Whether a source has an address. */
  on(name: SourceName): boolean {
    return (this.table[name]?.length ?? 0) > 0;
  }

  /**
   * The answer for `key` from `name`: shared while pending and kept after success; dropped after
   * a failure so the next call asks again. A source that is off fails at once (logged once per key).
   */
  get<T>(name: SourceName, key: string, req: SourceRequest<T>): Promise<T> {
    const id = `${name}\n${key}`;
    const known = this.answers.get(id);
    if (known) {
      this.answers.delete(id);
      this.answers.set(id, known);
      return known as Promise<T>;
    }
    const p = this.ask(name, key, req);
    this.answers.set(id, p);
    p.catch(() => {
      if (this.answers.get(id) === p) this.answers.delete(id);
    });
    while (this.answers.size > KEPT_ANSWERS) {
      const oldest = this.answers.keys().next().value as string;
      this.answers.delete(oldest);
    }
    return p;
  }

  private async ask<T>(name: SourceName, key: string, req: SourceRequest<T>): Promise<T> {
    const bases = this.table[name] ?? [];
    if (bases.length === 0) {
      const id = `${name}\n${key}`;
      if (!this.offLogged.has(id)) {
        this.offLogged.add(id);
        this.deps.log(`[sim] ${name} is off (no address set); ${key} not fetched`);
      }
      throw new SourceOffError(name);
    }
    let last: unknown = null;
    for (const base of bases) {
      const url = sourceUrl(base, req.path, req.query);
      if (!url.startsWith('https:')) throw new Error(`${name}: only https addresses are asked`);
      const limit = timed(req.timeoutMs, req.signal);
      try {
        const res = await this.deps.fetch(url, {
          signal: limit.signal,
          headers: req.headers,
          ...(req.method ? { method: req.method, body: req.body } : {}),
        });
        if (!res.ok) throw new SourceStatusError(name, res.status);
        return await req.read(res);
      } catch (e) {
        last = e;
        if (req.signal?.aborted) break;
      } finally {
        limit.done();
      }
    }
    throw last instanceof Error ? last : new Error(`${name} failed`);
  }
}
