// The soil at a pin from the public soil survey's tabular service (the `soilData` source, off in
// this build): the map unit there and its major components, with the top horizon's pH, organic
// matter, sand, silt, clay and texture, largest component first.
import { SourceStatusError, type SourceFetch } from '../../geo/sources';

export const SOIL_PATH = '/Tabular/post.rest';
const SOIL_TIMEOUT_MS = 20_000;
/** Pins are asked (and their answers kept) at this many decimals. */
const PIN_DECIMALS = 5;
const QUERY_DECIMALS = 6;
export const SOIL_FAILED = (status: number) => `Soil Data Access ${status}`;

export interface SoilComponent {
  muname: string | null;
  compname: string | null;
  pct: number | null;
  drainage: string | null;
  ph: number | null;
  om: number | null;
  sand: number | null;
  silt: number | null;
  clay: number | null;
  texture: string | null;
}

/** The answer's column for each field of a component. */
const COLUMNS: Readonly<Record<keyof SoilComponent, string>> = {
  muname: 'muname',
  compname: 'compname',
  pct: 'comppct_r',
  drainage: 'drainagecl',
  ph: 'ph1to1h2o_r',
  om: 'om_r',
  sand: 'sandtotal_r',
  silt: 'silttotal_r',
  clay: 'claytotal_r',
  texture: 'texdesc',
};
const NUMBERS = new Set<keyof SoilComponent>(['pct', 'ph', 'om', 'sand', 'silt', 'clay']);

/** The survey's query for the map unit under a point and its major components' top horizon. */
export function soilQuery(lat: number, lon: number): string {
  if (!Number.isFinite(lat) || !Number.isFinite(lon)) throw new Error('soil: not a point');
  const wkt = `point(${lon.toFixed(QUERY_DECIMALS)} ${lat.toFixed(QUERY_DECIMALS)})`;
  return [
    'SELECT mu.muname, c.compname, c.comppct_r, c.drainagecl, ch.ph1to1h2o_r, ch.om_r,',
    'ch.sandtotal_r, ch.silttotal_r, ch.claytotal_r, tg.texdesc',
    'FROM mapunit AS mu',
    "INNER JOIN component AS c ON c.mukey = mu.mukey AND c.majcompflag = 'Yes'",
    'LEFT OUTER JOIN chorizon AS ch ON ch.cokey = c.cokey AND ch.hzdept_r = 0',
    "LEFT OUTER JOIN chtexturegrp AS tg ON tg.chkey = ch.chkey AND tg.rvindicator = 'Yes'",
    `WHERE mu.mukey IN (SELECT * FROM SDA_Get_Mukey_from_intersection_with_WktWgs84('${wkt}'))`,
    'ORDER BY c.comppct_r DESC',
  ].join(' ');
}

function cell(v: unknown, numeric: boolean): string | number | null {
  if (v === null || v === undefined) return null;
  const text = String(v).trim();
  if (!text) return null;
  if (!numeric) return text;
  const n = Number(text);
  return Number.isFinite(n) ? n : null;
}

/**
 * The components of an answer whose table's first row names the columns; a component named again
 * (one row per texture or horizon) is dropped. No table: no components.
 */
export function soilRows(answer: unknown): SoilComponent[] {
  const table = (answer as { Table?: unknown } | null)?.Table;
  if (!Array.isArray(table) || table.length === 0 || !Array.isArray(table[0])) return [];
  const head = (table[0] as unknown[]).map((c) => String(c).toLowerCase());
  const seen = new Set<string>();
  const out: SoilComponent[] = [];
  for (const row of table.slice(1)) {
    if (!Array.isArray(row)) continue;
    const c = {} as Record<keyof SoilComponent, string | number | null>;
    for (const [field, column] of Object.entries(COLUMNS) as [keyof SoilComponent, string][]) {
      const i = head.indexOf(column);
      c[field] = i < 0 ? null : cell(row[i], NUMBERS.has(field));
    }
    const name = String(c.compname ?? '').toLowerCase();
    if (seen.has(name)) continue;
    seen.add(name);
    out.push(c as unknown as SoilComponent);
  }
  return out;
}

/** The soil components at a pin; a failed answer fails with "Soil Data Access <status>". */
export async function soilLookup(
  pin: { lat: number; lon: number },
  sources: SourceFetch,
): Promise<SoilComponent[]> {
  const key = `${pin.lat.toFixed(PIN_DECIMALS)},${pin.lon.toFixed(PIN_DECIMALS)}`;
  try {
    return await sources.get('soilData', key, {
      path: SOIL_PATH,
      method: 'POST',
      body: JSON.stringify({ query: soilQuery(pin.lat, pin.lon), format: 'JSON+COLUMNNAME' }),
      headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
      timeoutMs: SOIL_TIMEOUT_MS,
      read: async (res) => soilRows(await res.json()),
    });
  } catch (e) {
    if (e instanceof SourceStatusError) throw new Error(SOIL_FAILED(e.status), { cause: e });
    throw e;
  }
}
