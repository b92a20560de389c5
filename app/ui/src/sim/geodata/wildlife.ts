// The wild animals recorded near a county's centre over the last ten years, from the
// species-occurrence service (the `speciesRecords` source, off in this build): the flagged
// species (predators of small stock, garden raiders, venomous ones) and the most recorded of each
// group, each with its English name where the service has one.
import type { SourceFetch } from '../geo/sources';
import { onePerKey } from '../geo/one-per-key';
import { OCCURRENCE_PATH } from './tree-mix';
import {
  ANIMAL_GROUPS,
  DOMESTIC_SPECIES,
  ELK_SPECIES,
  FLAG_ORDER,
  FLAGGED_TAXA,
  VENOM_GENUS_TEXT,
  type AnimalFlag,
  type AnimalGroup,
} from './wildlife-taxa';

export const WILDLIFE_FAILED = '[sim] wildlife records unavailable';
export const WILDLIFE_RADIUS_KM = 40;
const YEARS_BACK = 10;
const FLAGGED_LIMIT = 60;
const GROUP_LIMIT = 14;
const TOP_PER_GROUP = 8;
const VERNACULAR_LIMIT = 60;
const TIMEOUT_MS = 20_000;
const SPECIES_PATH = '/v1/species';
const LICENSES = ['CC0_1_0', 'CC_BY_4_0'];
/** A single Latin-looking word: what a name list holds when it has no common name. */
const LATIN_WORD = /^[A-Za-z]+(us|um|ae|ii|ensis|oides)$/;

export interface Animal {
  key: number;
  name: string;
  sci: string;
  group: AnimalGroup;
  records: number;
}

export interface WildlifeReport {
  radiusKm: number;
  years: [number, number];
  total: number;
  flagged: (Animal & { flag: AnimalFlag })[];
  top: Record<AnimalGroup, Animal[]>;
}

/** The county fields the records are asked for. */
export interface WildlifeCounty {
  fips: string | null;
  name: string | null;
  lat: number | null;
  lng: number | null;
}

/** A species as the service describes it (the fields read). */
interface SpeciesRecord {
  key?: number;
  canonicalName?: string;
  scientificName?: string;
  vernacularName?: string;
  genus?: string;
  genusKey?: number;
  classKey?: number;
}

interface FacetAnswer {
  count: number;
  counts: { key: number; records: number }[];
}

export interface WildlifeDeps {
  sources: Pick<SourceFetch, 'get'>;
  log(message: string, detail?: unknown): void;
  now(): number;
}

/** The keys every occurrence count shares. */
function occurrenceQuery(lat: number, lng: number, years: [number, number]): URLSearchParams {
  const q = new URLSearchParams({
    geoDistance: `${lat},${lng},${WILDLIFE_RADIUS_KM}km`,
    hasCoordinate: 'true',
    hasGeospatialIssue: 'false',
    occurrenceStatus: 'PRESENT',
    year: `${years[0]},${years[1]}`,
    limit: '0',
    facet: 'speciesKey',
  });
  for (const l of LICENSES) q.append('license', l);
  return q;
}

/** The flagged-taxa query and one query per group, each as its path and key. */
export function wildlifeQueries(
  lat: number,
  lng: number,
  years: [number, number],
): { id: string; path: string }[] {
  const flagged = occurrenceQuery(lat, lng, years);
  flagged.set('facetLimit', String(FLAGGED_LIMIT));
  for (const flag of FLAG_ORDER)
    for (const k of FLAGGED_TAXA[flag]) flagged.append('taxonKey', String(k));
  const out = [{ id: 'flagged', path: `${OCCURRENCE_PATH}?${flagged.toString()}` }];
  for (const g of ANIMAL_GROUPS) {
    const q = occurrenceQuery(lat, lng, years);
    q.set('facetLimit', String(GROUP_LIMIT));
    for (const k of g.classKeys) q.append('classKey', String(k));
    out.push({ id: g.group, path: `${OCCURRENCE_PATH}?${q.toString()}` });
  }
  return out;
}

async function readFacets(res: Response): Promise<FacetAnswer> {
  const body = (await res.json()) as {
    count?: number;
    facets?: { field?: string; counts?: { name: string; count: number }[] }[];
  };
  const facet = body.facets?.find((f) => /species/i.test(f.field ?? '')) ?? body.facets?.[0];
  return {
    count: body.count ?? 0,
    counts: (facet?.counts ?? []).map((c) => ({ key: Number(c.name), records: c.count })),
  };
}

/** True when a given common name is the scientific one in disguise. */
export const looksScientific = (name: string, sci: string): boolean =>
  (sci !== '' && name.toLowerCase().includes(sci.toLowerCase())) || LATIN_WORD.test(name.trim());

/** Brackets dropped, spaces tidied, the first letter upper-case. */
const tidyName = (name: string): string => {
  const t = name
    .replace(/\([^)]*\)/g, '')
    .replace(/\s+/g, ' ')
    .trim();
  return t ? t[0].toUpperCase() + t.slice(1) : '';
};

/** The name a species is shown by: its English name, else the Latin one (described when venomous). */
export function animalName(rec: SpeciesRecord, english: string | null): string {
  const sci = rec.canonicalName ?? rec.scientificName ?? '';
  if (ELK_SPECIES.has(sci)) return 'Elk';
  const given =
    rec.vernacularName && !looksScientific(rec.vernacularName, sci) ? rec.vernacularName : english;
  const name = given ? tidyName(given) : '';
  if (name) return name;
  const venom = rec.genus ? VENOM_GENUS_TEXT[rec.genus] : undefined;
  return venom ? `${sci} (${venom})` : sci;
}

/** The flag of a species, by its own key or its genus's. */
export function flagOf(key: number, genusKey: number | undefined): AnimalFlag | null {
  for (const flag of FLAG_ORDER) {
    const taxa = FLAGGED_TAXA[flag];
    if (taxa.includes(key) || (genusKey !== undefined && taxa.includes(genusKey))) return flag;
  }
  return null;
}

const groupOf = (classKey: number | undefined): AnimalGroup | null =>
  ANIMAL_GROUPS.find((g) => classKey !== undefined && g.classKeys.includes(classKey))?.group ??
  null;

/** One species' record and name (null when the service has none for it, or it is domestic). */
async function speciesOf(
  deps: WildlifeDeps,
  key: number,
): Promise<{ rec: SpeciesRecord; name: string; sci: string } | null> {
  const rec = await deps.sources.get('speciesRecords', `species:${key}`, {
    path: `${SPECIES_PATH}/${key}`,
    timeoutMs: TIMEOUT_MS,
    read: async (res) => (await res.json()) as SpeciesRecord,
  });
  const sci = rec.canonicalName ?? rec.scientificName ?? '';
  if (!sci || DOMESTIC_SPECIES.has(sci)) return null;
  let english: string | null = null;
  if (!rec.vernacularName || looksScientific(rec.vernacularName, sci)) {
    english = await deps.sources
      .get('speciesRecords', `vernacular:${key}`, {
        path: `${SPECIES_PATH}/${key}/vernacularNames?limit=${VERNACULAR_LIMIT}`,
        timeoutMs: TIMEOUT_MS,
        read: async (res) => {
          const body = (await res.json()) as {
            results?: { vernacularName?: string; language?: string }[];
          };
          const hit = body.results?.find(
            (r) =>
              r.language === 'eng' && r.vernacularName && !looksScientific(r.vernacularName, sci),
          );
          return hit?.vernacularName ?? null;
        },
      })
      .catch(() => null);
  }
  return { rec, name: animalName(rec, english), sci };
}

/** The report from the answers (species details looked up per key; one failing is left out). */
async function reportOf(
  deps: WildlifeDeps,
  answers: Map<string, FacetAnswer>,
  years: [number, number],
): Promise<WildlifeReport> {
  const keys = new Set<number>();
  for (const a of answers.values()) for (const c of a.counts) keys.add(c.key);
  const details = new Map<number, Awaited<ReturnType<typeof speciesOf>>>();
  await Promise.all(
    [...keys].map(async (k) => details.set(k, await speciesOf(deps, k).catch(() => null))),
  );
  const flagged: WildlifeReport['flagged'] = [];
  for (const c of answers.get('flagged')?.counts ?? []) {
    const d = details.get(c.key);
    const group = groupOf(d?.rec.classKey);
    const flag = d ? flagOf(c.key, d.rec.genusKey) : null;
    if (d && group && flag)
      flagged.push({ key: c.key, name: d.name, sci: d.sci, group, records: c.records, flag });
  }
  const top = { mammals: [], birds: [], reptiles: [], amphibians: [] } as WildlifeReport['top'];
  let total = 0;
  for (const { group } of ANIMAL_GROUPS) {
    const a = answers.get(group);
    total += a?.count ?? 0;
    for (const c of a?.counts ?? []) {
      const d = details.get(c.key);
      if (!d || flagOf(c.key, d.rec.genusKey) || top[group].length >= TOP_PER_GROUP) continue;
      top[group].push({ key: c.key, name: d.name, sci: d.sci, group, records: c.records });
    }
  }
  return { radiusKm: WILDLIFE_RADIUS_KM, years, total, flagged, top };
}

/**
 * `loadWildlife` of a designer: the report round a county's centre, one per county (fips, else
 * name) and centre to 3 decimals, forgotten after a failure (logged once) so the next call asks
 * again. Null without a centre or when the service fails.
 */
export function wildlifeLoader(deps: WildlifeDeps) {
  const once = onePerKey<WildlifeReport>(deps, WILDLIFE_FAILED);
  return (county: WildlifeCounty, date = new Date(deps.now())): Promise<WildlifeReport | null> => {
    const { lat, lng } = county;
    if (typeof lat !== 'number' || typeof lng !== 'number') return Promise.resolve(null);
    const key = `${county.fips ?? county.name ?? ''}|${lat.toFixed(3)},${lng.toFixed(3)}`;
    const year = date.getFullYear();
    const years: [number, number] = [year - YEARS_BACK, year];
    return once(key, () =>
      Promise.all(
        wildlifeQueries(lat, lng, years).map(async (q) => {
          const a = await deps.sources.get('speciesRecords', `wildlife:${key}:${q.id}`, {
            path: q.path,
            timeoutMs: TIMEOUT_MS,
            read: readFacets,
          });
          return [q.id, a] as const;
        }),
      ).then((answers) => reportOf(deps, new Map(answers), years)),
    );
  };
}

/** Mammals first in the predator names, then this many of the others, then the rest. */
const LEAD_MAMMALS = 3;
const LEAD_OTHERS = 2;

/**
 * The predator names of a report, most telling first: predators by records, the first three
 * mammals, the first two others, the remaining mammals, the remaining others.
 */
export function predatorNames(report: WildlifeReport | null): string[] {
  const preds = (report?.flagged ?? [])
    .filter((a) => a.flag === 'predator')
    .sort((a, b) => b.records - a.records);
  const mammals = preds.filter((a) => a.group === 'mammals');
  const others = preds.filter((a) => a.group !== 'mammals');
  return [
    ...mammals.slice(0, LEAD_MAMMALS),
    ...others.slice(0, LEAD_OTHERS),
    ...mammals.slice(LEAD_MAMMALS),
    ...others.slice(LEAD_OTHERS),
  ].map((a) => a.name);
}

/**
 * `loadPredators` as the placement checks' provider: each call answers the names known for the
 * current county and, once per county (fips, else name), starts the lookup; names arriving for the
 * county still current replace the list and `arrived` is told. A failed lookup leaves none.
 */
export function predatorProvider(
  load: (county: WildlifeCounty) => Promise<WildlifeReport | null>,
  county: () => WildlifeCounty | null | undefined,
  arrived: () => void,
): () => readonly string[] {
  let key = '';
  let names: readonly string[] = [];
  return () => {
    const c = county();
    const now = c ? (c.fips ?? c.name ?? '') : '';
    if (!c || !now) return [];
    if (now !== key) {
      key = now;
      names = [];
      void load(c).then((report) => {
        if (key !== now) return;
        names = predatorNames(report);
        if (names.length > 0) arrived();
      });
    }
    return names;
  };
}
