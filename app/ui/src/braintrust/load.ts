// Loading the Brain Trust's static files (one request per file for the page's lifetime; a failed
// one is forgotten so that coming back retries) and walking a thinker's tree of claims.
import type { Claim, Sources, ThinkerFile } from './types';

export const BRAIN_TRUST_ROOT = '/braintrust/';
const SOURCES_FILE = 'sources.json';

export type Fetcher = (url: string) => Promise<Pick<Response, 'ok' | 'status' | 'json'>>;

/** A loader with its own cache: the page has one (below); tests make their own. */
export function createBrainTrustLoader(fetcher: Fetcher) {
  const cache = new Map<string, Promise<unknown>>();
  function load<T>(path: string): Promise<T> {
    const held = cache.get(path);
    if (held) return held as Promise<T>;
    const promise = fetcher(BRAIN_TRUST_ROOT + path)
      .then((res) => {
        if (!res.ok) throw new Error(`${path}: ${res.status}`);
        return res.json() as Promise<T>;
      })
      .catch((e: unknown) => {
        cache.delete(path);
        throw e;
      });
    cache.set(path, promise);
    return promise;
  }
  /** The sources file never fails: without it every quote shows its bare source id. */
  function loadSources(): Promise<Sources> {
    return load<Sources>(SOURCES_FILE).catch(() => ({}));
  }
  return { load, loadSources };
}

let pageLoader: ReturnType<typeof createBrainTrustLoader> | null = null;

function loader(): ReturnType<typeof createBrainTrustLoader> {
  pageLoader ??= createBrainTrustLoader((url) => fetch(url));
  return pageLoader;
}

/** The parsed JSON of "/braintrust/" + path; fails with path + ": " + status. */
export function loadBrainTrustFile<T = unknown>(path: string): Promise<T> {
  return loader().load<T>(path);
}

/** sources.json, or {} when it cannot be had. */
export function loadSources(): Promise<Sources> {
  return loader().loadSources();
}

export interface WalkedClaim {
  claim: Claim;
  /** 1 for the claim the walk started at. */
  depth: number;
}

/** Every claim of the subtree in depth-first pre-order, each with its depth. */
export function walkClaims(claim: Claim, depth = 1): WalkedClaim[] {
  return [{ claim, depth }, ...claim.children.flatMap((c) => walkClaims(c, depth + 1))];
}

/** The claim with that id anywhere in the thinker's tree; none when the file or claim is missing. */
export function findClaim(file: ThinkerFile | undefined | null, id: string): Claim | null {
  if (!file) return null;
  for (const top of file.claims) {
    const hit = walkClaims(top).find((w) => w.claim.id === id);
    if (hit) return hit.claim;
  }
  return null;
}

/** The path of a thinker's file. */
export function thinkerPath(id: string): string {
  return `thinkers/${id}.json`;
}
