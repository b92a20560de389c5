// The tree genera recorded near a place, as the plants the land around the lot draws: each genus
// weighs the square root of its record count, summed per plant and scale. Fewer than 5 records in
// all: no mix, and the landscape keeps its own trees.
import type { SourceFetch } from '../geo/sources';
import { SAGUARO_BOX, SAGUARO_KEY, TREE_GENERA } from './tree-genera';

export const TREE_RECORDS_FAILED = '[sim] tree records unavailable';
export const OCCURRENCE_PATH = '/v1/occurrence/search';
const MIN_RECORDS = 5;
const REACH_DEG = 0.12;
const TIMEOUT_MS = 20_000;

export interface MixEntry {
  id: string;
  w: number;
  s: number;
  name: string;
}

export interface TreeMix {
  conifer: MixEntry[];
  broad: MixEntry[];
  coniferShare: number;
  records: number;
}

/** The query keys of the genus count round (lat, lon). */
export function treeMixQuery(lat: number, lon: number): URLSearchParams {
  const q = new URLSearchParams({
    decimalLatitude: `${(lat - REACH_DEG).toFixed(2)},${(lat + REACH_DEG).toFixed(2)}`,
    decimalLongitude: `${(lon - REACH_DEG).toFixed(2)},${(lon + REACH_DEG).toFixed(2)}`,
    facet: 'genusKey',
    facetLimit: '400',
    limit: '0',
    hasCoordinate: 'true',
    kingdomKey: '6',
  });
  for (const g of TREE_GENERA) q.append('genusKey', String(g.key));
  return q;
}

/** The mix from genus counts (genus key → records), or null under 5 records. */
export function treeMixOf(
  counts: ReadonlyMap<number, number>,
  lat: number,
  lon: number,
): TreeMix | null {
  const inDesert = lat < SAGUARO_BOX.northOf && lon > SAGUARO_BOX.west && lon < SAGUARO_BOX.east;
  const lists = { conifer: new Map<string, MixEntry>(), broad: new Map<string, MixEntry>() };
  let records = 0;
  let coniferW = 0;
  let allW = 0;
  for (const g of TREE_GENERA) {
    const n = counts.get(g.key) ?? 0;
    if (n <= 0 || (g.key === SAGUARO_KEY && !inDesert)) continue;
    records += n;
    const w = Math.sqrt(n);
    const list = g.conifer ? lists.conifer : lists.broad;
    const k = `${g.id}|${g.s}`;
    const e = list.get(k);
    if (e) e.w += w;
    else list.set(k, { id: g.id, w, s: g.s, name: g.name });
    allW += w;
    if (g.conifer) coniferW += w;
  }
  if (records < MIN_RECORDS) return null;
  const sorted = (m: Map<string, MixEntry>) => [...m.values()].sort((a, b) => b.w - a.w);
  return {
    conifer: sorted(lists.conifer),
    broad: sorted(lists.broad),
    coniferShare: allW > 0 ? coniferW / allW : 0,
    records,
  };
}

/** The entry a draw u in [0, 1) lands on, by weight (the last one when rounding leaves some over). */
export function pickSpecies<T extends { w: number }>(list: readonly T[], u: number): T | undefined {
  const total = list.reduce((s, e) => s + e.w, 0);
  let left = u * total;
  for (const e of list) {
    left -= e.w;
    if (left <= 0) return e;
  }
  return list[list.length - 1];
}

export interface TreeMixDeps {
  sources: SourceFetch;
  log(message: string, detail?: unknown): void;
}

/** The recorded tree mix round (lat, lon) (one request per place to 2 decimals), or null. */
export async function loadTreeMix(
  lat: number,
  lon: number,
  deps: TreeMixDeps,
): Promise<TreeMix | null> {
  const key = `${lat.toFixed(2)},${lon.toFixed(2)}`;
  try {
    const counts = await deps.sources.get('speciesRecords', `genera:${key}`, {
      path: `${OCCURRENCE_PATH}?${treeMixQuery(lat, lon).toString()}`,
      timeoutMs: TIMEOUT_MS,
      read: async (res) => {
        const body = (await res.json()) as {
          facets?: { field?: string; counts?: { name: string; count: number }[] }[];
        };
        const facet = body.facets?.find((f) => /genus/i.test(f.field ?? '')) ?? body.facets?.[0];
        return new Map((facet?.counts ?? []).map((c) => [Number(c.name), c.count]));
      },
    });
    return treeMixOf(counts, lat, lon);
  } catch (e) {
    deps.log(TREE_RECORDS_FAILED, e);
    return null;
  }
}
