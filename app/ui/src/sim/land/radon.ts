// EPA radon zones by county: the table the build writes from EPA's county list (six-character
// records, the county FIPS code and its zone), read into a map once and looked up by code. A build
// without the list ships an empty table, and then no county has a zone on file.
import type { RuleSource } from '../rules/sources';

export type RadonZone = 1 | 2 | 3;
export type RadonTable = ReadonlyMap<string, RadonZone>;

export const RADON_SOURCE: RuleSource = {
  label: 'EPA Map of Radon Zones',
  url: 'https://www.epa.gov/',
};
/** Where the built table is served, beside the page. */
export const RADON_TABLE_PATH = 'data/radon-zones.txt';
const RECORD = /(\d{5})([123])/g;

export const NO_RADON: RadonTable = new Map();

/** The map of a table's records; anything that is not a record is skipped. */
export function radonTableFrom(records: string): RadonTable {
  const out = new Map<string, RadonZone>();
  for (const m of records.matchAll(RECORD)) out.set(m[1], Number(m[2]) as RadonZone);
  return out;
}

/** A county's zone, or null when the code is missing or not in the table. */
export function radonZone(fips: string | null | undefined, table: RadonTable): RadonZone | null {
  return (fips && table.get(fips)) || null;
}

/** Fetches the built table once; a failed fetch gives the empty table. */
export function radonLoader(
  fetchText: (path: string) => Promise<string>,
): () => Promise<RadonTable> {
  let table: Promise<RadonTable> | null = null;
  return () => (table ??= fetchText(RADON_TABLE_PATH).then(radonTableFrom, () => NO_RADON));
}
