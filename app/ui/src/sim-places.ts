// Place lookups of the designer alone (sim.html): search over the sample counties, and a county by
// code from the sample file or, where the page has a shell, from the county pack.
import type { CountyClimate, PlaceHit } from './sim/app/options';
import { climateOf } from './views/simulator';

export const MAX_PLACE_HITS = 6;

type Row = Record<string, unknown>;

/** Sample counties whose "<full name> <state>" holds the query, at most six. */
export function findSamplePlaces(all: Record<string, Row>, q: string): PlaceHit[] {
  const needle = q.trim().toLowerCase();
  const hits: PlaceHit[] = [];
  for (const [fips, row] of Object.entries(all)) {
    const full = String(row.full_name ?? row.name ?? '');
    if (`${full} ${String(row.state ?? '')}`.toLowerCase().includes(needle))
      hits.push({ id: fips, label: full, sub: String(row.state ?? '') });
    if (hits.length >= MAX_PLACE_HITS) break;
  }
  return hits;
}

/**
 * The county with code `fips`: the sample file's row when it holds one, else the pack's row
 * (`pack`, the shell's county lookup, which fails in a plain browser); null when neither has it.
 */
export async function lookUpCounty(
  sample: Promise<Record<string, Row>>,
  fips: string,
  pack: (fips: string) => Promise<Row>,
): Promise<CountyClimate | null> {
  const all = await sample.catch((): Record<string, Row> => ({}));
  const row = all[fips] ?? (await pack(fips).catch(() => null));
  return row ? climateOf(row) : null;
}
