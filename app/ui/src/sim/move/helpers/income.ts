// Earning from the land: each option scaled to the units chosen and judged against the plan's
// land, the county's season and how remote it is; the grazing land a cow needs here; and what the
// state allows for selling raw milk.
import type { SiteCounty } from '../site';
import type { MoveInputs } from '../types';
import {
  FIT_WHY,
  GRAZING,
  INCOME_OPTIONS,
  NEEDS_ITS_LAND,
  REMOTE_RUCC,
  SELLS_NEARBY,
  SHORT_SEASON_DAYS,
  UNKNOWN_RUCC,
  WOODED_TERRAIN,
  type IncomeDef,
} from './income-table';
import { MILK_SOURCE, MILK_TEXT, MILK_UNKNOWN, RAW_MILK_STATES, type MilkLaw } from './milk-table';
import type { Ref } from './types';

export type Fit = 'good' | 'maybe' | 'no';

/** The county fields the income checks read. */
export type IncomeCounty = SiteCounty & { frost_free_days?: number | null };

export interface IncomeOption {
  def: IncomeDef;
  units: number;
  fit: Fit;
  why: string;
  startup: number;
  costYr: number;
  incomeYr: [number, number];
  hoursWk: number;
  acres: number;
}

const WEEKS_A_YEAR = 52;
const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

/** Acres of grazing a cow-calf pair needs here, and who says so. */
export function grazingAcres(county: IncomeCounty | null | undefined): {
  acres: number;
  source: string;
} {
  const rain = finite(county?.rainfall_in) ? county.rainfall_in : GRAZING.unknownRainIn;
  const lon = finite(county?.lng) ? county.lng : GRAZING.unknownLon;
  const dry = rain < GRAZING.dryRainIn || (lon < GRAZING.westLon && rain < GRAZING.westDryRainIn);
  const g = dry ? GRAZING.dry : GRAZING.humid;
  return { acres: g.acres, source: g.source };
}

/** The land `units` of an option need, in acres. */
function landOf(def: IncomeDef, units: number, county: IncomeCounty | null | undefined): number {
  return 'au' in def.land
    ? def.land.au * units * grazingAcres(county).acres
    : def.land.acres * units;
}

/** Why an option fits here or not: costs, then land, then the place. */
function judge(
  def: IncomeDef,
  o: { costYr: number; low: number; land: number },
  inputs: Pick<MoveInputs, 'acres'>,
  county: IncomeCounty | null | undefined,
): { fit: Fit; why: string } {
  let fit: Fit = 'good';
  let why: string = FIT_WHY.good;
  if (o.costYr > 0 && o.low > 0 && o.costYr > o.low) {
    fit = 'maybe';
    why = FIT_WHY.costs;
  }
  if (o.land > inputs.acres) {
    return {
      fit: NEEDS_ITS_LAND.has(def.id) ? 'no' : 'maybe',
      why: FIT_WHY.land(o.land, inputs.acres),
    };
  }
  if (fit === 'maybe') return { fit, why };
  const rucc = finite(county?.rucc) ? county.rucc : UNKNOWN_RUCC;
  const remote = rucc >= REMOTE_RUCC;
  const frost = county?.frost_free_days;
  if (def.id === 'veg' && finite(frost) && frost < SHORT_SEASON_DAYS)
    return { fit: 'maybe', why: FIT_WHY.shortSeason(frost) };
  if (remote && SELLS_NEARBY.has(def.id)) return { fit: 'maybe', why: FIT_WHY.remote };
  if (def.id === 'firewood' && !WOODED_TERRAIN.test(String(county?.terrain ?? '')))
    return { fit: 'maybe', why: FIT_WHY.woodlot };
  if (def.id === 'camp' && remote) return { fit: 'good', why: FIT_WHY.camp };
  return { fit, why };
}

/** Every way to earn from the land, scaled to the units chosen (else each one's default). */
export function incomeOptions(
  inputs: Pick<MoveInputs, 'acres'>,
  county: IncomeCounty | null | undefined,
  chosen: readonly { id: string; units: number }[] = [],
): IncomeOption[] {
  return INCOME_OPTIONS.map((def) => {
    const pick = chosen.find((c) => c.id === def.id);
    const units = pick && finite(pick.units) && pick.units > 0 ? pick.units : def.units;
    const costYr = def.costYr * units;
    const incomeYr: [number, number] = [def.incomeYr[0] * units, def.incomeYr[1] * units];
    const acres = landOf(def, units, county);
    const { fit, why } = judge(def, { costYr, low: incomeYr[0], land: acres }, inputs, county);
    return {
      def,
      units,
      fit,
      why,
      startup: def.startup * units,
      costYr,
      incomeYr,
      hoursWk: (def.hoursYr * units) / WEEKS_A_YEAR,
      acres,
    };
  });
}

/** The state's raw-milk law of a county. */
function milkLaw(st: string): MilkLaw | null {
  for (const law of Object.keys(RAW_MILK_STATES) as MilkLaw[])
    if (RAW_MILK_STATES[law].includes(st)) return law;
  return null;
}

const MILK_FIT: Readonly<Record<MilkLaw, Fit>> = {
  retail: 'good',
  farm: 'good',
  share: 'maybe',
  banned: 'no',
};

/** Whether and how milk may be sold in the county's state. */
export function milkRule(county: Pick<IncomeCounty, 'state'> | null | undefined): {
  fit: Fit;
  text: string;
  source: Ref;
} {
  const st = String(county?.state ?? '')
    .trim()
    .toUpperCase();
  const law = st ? milkLaw(st) : null;
  if (!law) return { fit: 'good', text: MILK_UNKNOWN, source: MILK_SOURCE };
  return { fit: MILK_FIT[law], text: MILK_TEXT[law](st), source: MILK_SOURCE };
}
