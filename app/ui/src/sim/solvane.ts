// Solvane Math: the running cost and self-sufficiency check of a design, with
// the household vocabulary (person profiles, water levels, a person's daily
// needs) and a climate summary with heating degree days. Pure functions.
import type { CatalogItem, CountyClimate, ItemIo } from './types';
import { M2_TO_FT2 } from './units';

export const GAL_PER_FT2_IN = 0.623;
export const GAL_PER_PERSON_DAY = 4;
export const FECES_LB = 0.28;
export const URINE_LB = 3.1;
/** Humanure per person per day, lb. */
export const HUMANURE_LB = 3.38;
export const SCRAPS_LB = 0.5;
export const BODY_HEAT_BTU_H = 250;
/** Floor area counted per person when no dwelling is placed, ft². */
export const FLOOR_FT2_PER_PERSON = 100;
export const HEAT_FACTOR = 0.6;
export const DEFAULT_PSH = 4.5;
export const DEFAULT_RAIN_IN = 30;
export const DEFAULT_TMIN_F = 25;
export const DEFAULT_TMAX_F = 85;
export const SOLAR_DERATE = 0.75;

export type ProfileKey = 'man' | 'woman' | 'adult' | 'child';
export interface Profile {
  label: string;
  kcal: [number, number];
  waterScale: number;
  laborH: [number, number];
}

export const PROFILES: Record<ProfileKey, Profile> = {
  man: { label: 'Adult (him)', kcal: [2200, 2600], waterScale: 1, laborH: [2, 4] },
  woman: { label: 'Adult (her)', kcal: [1800, 2000], waterScale: 1, laborH: [2, 4] },
  adult: { label: 'Adult', kcal: [2000, 2300], waterScale: 1, laborH: [2, 4] },
  child: { label: 'Child', kcal: [1600, 1800], waterScale: 0.7, laborH: [0.5, 1] },
};

export type WaterLevel = 'frugal' | 'typical';

export const WATER_LEVELS: Record<WaterLevel, { label: string; note: string }> = {
  frugal: {
    label: 'Frugal',
    note: '≈4 gal a day — Sphere survival minimum (drink, cook, sponge-bathe)',
  },
  typical: {
    label: 'Typical',
    note: '≈10 gal a day — short low-flow shower, dishes and hand washing',
  },
};

export const WATER_USE: Record<WaterLevel, { drink: number; cook: number; hygiene: number }> = {
  frugal: { drink: 0.75, cook: 0.75, hygiene: 2.5 },
  typical: { drink: 1, cook: 1, hygiene: 8 },
};

/** Personal devices, Wh a day. */
export const DEVICE_WH: Record<WaterLevel, number> = { frugal: 40, typical: 150 };

export function waterPerDay(level: WaterLevel, scale = 1): number {
  const u = WATER_USE[level] ?? WATER_USE.frugal;
  return (u.drink + u.cook + u.hygiene) * scale;
}

export function profileOf(builder?: string | null): ProfileKey {
  if (builder === 'man') return 'man';
  if (builder === 'woman') return 'woman';
  if (builder === 'kid') return 'child';
  return 'adult';
}

export function isPerson(id: string): boolean {
  return id === 'man' || id === 'woman' || id === 'kid';
}

const NO_DRINKING_WATER = new Set(['biogas', 'biotoilet', 'puxin', 'hottub', 'bathhouse']);

/** Gallons of water an item stores (none for tanks that hold no drinking water). */
export function waterGal(item: CatalogItem): number {
  if (NO_DRINKING_WATER.has(item.builder)) return 0;
  return item.specs?.gallons ?? 0;
}

// ---- climate
export interface ClimateSummary {
  tmin: number;
  tmax: number;
  tmean: number;
  coldMonth: number;
  hdd: number;
  assumed: boolean;
}

const MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

function present(v: number | null | undefined): v is number {
  return typeof v === 'number' && Number.isFinite(v);
}

/** A sinusoidal year built from the county's extremes, with heating degree days (base 65 °F). */
export function climateOf(county?: CountyClimate | null): ClimateSummary {
  const assumed = !present(county?.temp_min_f);
  const tmin = present(county?.temp_min_f) ? county.temp_min_f : DEFAULT_TMIN_F;
  const tmax = present(county?.temp_max_f) ? county.temp_max_f : DEFAULT_TMAX_F;
  const coldest = tmin + 10;
  const warmest = Math.max(coldest, tmax - 10);
  const tmean = present(county?.temp_mean_f) ? county.temp_mean_f : (coldest + warmest) / 2;
  const amp = (warmest - coldest) / 2;
  let sum = 0;
  for (let m = 0; m < 12; m++) {
    const mean = tmean - amp * Math.cos((2 * Math.PI * m) / 12);
    sum += MONTH_DAYS[m] * Math.max(0, 65 - mean);
  }
  return { tmin, tmax, tmean, coldMonth: tmean - amp, hdd: Math.round(sum / 10) * 10, assumed };
}

/** The winter heat load of a floor area, BTU/h, to the nearest 100. */
export function heatShare(floorFt2: number, climate: ClimateSummary): number {
  if (climate.tmin >= 55) return 0;
  return Math.round((floorFt2 * HEAT_FACTOR * Math.max(0, 65 - climate.tmin)) / 100) * 100;
}

// ---- people
export interface PersonNeeds {
  kind: ProfileKey;
  label: string;
  water: { gal: number; low: number; drink: number; cook: number; hygiene: number };
  kcal: number;
  kcalLow: number;
  heatBtuH: number;
  personalWh: number;
  out: {
    greywaterGal: number;
    humanureLb: number;
    scrapsLb: number;
    laborH: number;
    bodyHeatBtuH: number;
  };
}

export function personNeeds(kind: ProfileKey, level: WaterLevel, heatBtuH: number): PersonNeeds {
  const p = PROFILES[kind] ?? PROFILES.adult;
  const use = WATER_USE[level] ?? WATER_USE.frugal;
  const scale = p.waterScale;
  const child = kind === 'child';
  const drink = use.drink * scale;
  const cook = use.cook * scale;
  const hygiene = use.hygiene * scale;
  return {
    kind,
    label: p.label,
    water: { gal: drink + cook + hygiene, low: waterPerDay('frugal', scale), drink, cook, hygiene },
    kcal: p.kcal[1],
    kcalLow: p.kcal[0],
    heatBtuH,
    personalWh: (DEVICE_WH[level] ?? DEVICE_WH.frugal) / (child ? 2 : 1),
    out: {
      greywaterGal: Math.round((hygiene + cook / 2) * 10) / 10,
      humanureLb: HUMANURE_LB * (child ? 0.7 : 1),
      scrapsLb: SCRAPS_LB,
      laborH: p.laborH[1],
      bodyHeatBtuH: BODY_HEAT_BTU_H * (child ? 0.7 : 1),
    },
  };
}

const gal = (n: number): string => String(Number(n.toFixed(3)));

/** One person's daily flows as io lines. */
export function personFlows(n: PersonNeeds): ItemIo {
  const inputs: ItemIo['inputs'] = [
    {
      flow: 'water',
      perDay: n.water.gal,
      unit: 'gal/day',
      label: 'Water',
      note: `drink ${gal(n.water.drink)} · cook ${gal(n.water.cook)} · wash ${gal(n.water.hygiene)} gal`,
    },
    {
      flow: 'food',
      perDay: n.kcal,
      unit: 'kcal/day',
      label: 'Food',
      note: `sedentary minimum ${fmtInt(n.kcalLow)} kcal`,
    },
  ];
  if (n.heatBtuH > 0)
    inputs.push({
      flow: 'heat',
      perDay: n.heatBtuH,
      unit: 'BTU/h',
      label: 'Heat',
      note: 'share of the winter design load',
    });
  inputs.push({
    flow: 'electricity',
    perDay: n.personalWh,
    unit: 'Wh/day',
    label: 'Devices',
    note: 'phone, light, laptop',
  });
  inputs.push({ flow: 'shelter', perDay: 1, unit: 'bed', label: 'Bed' });
  return {
    inputs,
    outputs: [
      { flow: 'greywater', perDay: n.out.greywaterGal, unit: 'gal/day' },
      {
        flow: 'blackwater',
        perDay: n.out.humanureLb,
        unit: 'lb/day',
        label: 'Humanure',
        note: 'feces + urine',
      },
      { flow: 'compost', perDay: n.out.scrapsLb, unit: 'lb/day', label: 'Food scraps' },
      { flow: 'labor', perDay: n.out.laborH, unit: 'h/day', label: 'Labor' },
      { flow: 'heat', perDay: n.out.bodyHeatBtuH, unit: 'BTU/h', label: 'Body heat' },
    ],
  };
}

// ---- number formats
const intFmt = new Intl.NumberFormat('en-US', { maximumFractionDigits: 0 });

export function fmtInt(n: number): string {
  const r = Math.round(n);
  return intFmt.format(Object.is(r, -0) ? 0 : r);
}

export function fmtUsd(n: number): string {
  return '$' + fmtInt(n);
}

export function fmtWh(n: number): string {
  if (n >= 10000) return (n / 1000).toFixed(1) + ' kWh';
  return fmtInt(n) + ' Wh';
}

export function fmtRange(low: number, high: number): string {
  return high > low ? `${fmtUsd(low)} – ${fmtUsd(high)}` : fmtUsd(low);
}

// ---- the check
export type Status = 'pass' | 'warn' | 'fail' | 'na';

export interface SolvaneCheck {
  key: 'shelter' | 'power' | 'water' | 'heat' | 'cook' | 'waste';
  label: string;
  status: Status;
  detail: string;
}

export interface SolvaneMathResult {
  costLow: number;
  costHigh: number;
  energy: {
    panelW: number;
    psh: number;
    pshAssumed: boolean;
    genWh: number;
    loadWh: number;
    storageWh: number;
    autonomyDays: number;
    status: Status;
  };
  water: {
    galPerPersonDay: number;
    storageGal: number;
    roofM2: number;
    rainfall: number;
    rainAssumed: boolean;
    catchGalYr: number;
    needGalYr: number;
    storageDays: number;
    source: boolean;
    status: Status;
  };
  heat: { tmin: number; tAssumed: boolean; needBtu: number; haveBtu: number; status: Status };
  checks: SolvaneCheck[];
}

export interface CostLineLike {
  price: number;
  priceHigh?: number;
}

const RAIN_TANKS = new Set(['ibc', 'barrel', 'cistern']);

/** The climate figures every output is worked out from: the county's, else the defaults. */
export interface SiteFigures {
  psh: number;
  pshAssumed: boolean;
  rainfall: number;
  rainAssumed: boolean;
}

export function siteFigures(county?: CountyClimate | null): SiteFigures {
  const sun = county?.solar_kwh_m2_day;
  const rain = county?.rainfall_in;
  return {
    psh: present(sun) ? sun : DEFAULT_PSH,
    pshAssumed: !present(sun),
    rainfall: present(rain) ? rain : DEFAULT_RAIN_IN,
    rainAssumed: !present(rain),
  };
}

/** Wh a day from panels of `watts` under `psh` peak sun hours, derated. */
export function solarWhDay(watts: number, psh: number): number {
  return watts * psh * SOLAR_DERATE;
}

/** Wh a day an item generates: its panels under the site's sun plus its wind or hydro figure. */
export function itemGenWh(item: CatalogItem, psh: number): number {
  return solarWhDay(item.specs?.watts ?? 0, psh) + (item.specs?.windWhDay ?? 0);
}

/** Gallons a year of rain off `roofM2` of roof at `rainfall` inches a year. */
export function rainCatchGalYr(roofM2: number, rainfall: number): number {
  return roofM2 * M2_TO_FT2 * rainfall * GAL_PER_FT2_IN;
}

export function computeSolvane(
  items: readonly CatalogItem[],
  extras: readonly CostLineLike[] = [],
  county?: CountyClimate | null,
  people = 1,
  galPerPersonDay: number = GAL_PER_PERSON_DAY,
  opts: { roofM2?: number } = {},
): SolvaneMathResult {
  const sum = (f: (i: CatalogItem) => number | undefined): number =>
    items.reduce((s, i) => s + (f(i) ?? 0), 0);

  // 1. cost
  let costLow = 0;
  let costHigh = 0;
  for (const x of [...items, ...extras]) {
    costLow += x.price ?? 0;
    costHigh += x.priceHigh ?? x.price ?? 0;
  }

  // 2–3. energy
  const site = siteFigures(county);
  const { psh, pshAssumed, rainfall, rainAssumed } = site;
  const panelW = sum((i) => i.specs?.watts);
  const genWh = items.reduce((s, i) => s + itemGenWh(i, psh), 0);
  const loadWh = sum((i) => i.specs?.loadWhDay);
  const storageWh = sum((i) => i.specs?.wh);
  const autonomyDays = loadWh > 0 ? storageWh / loadWh : 0;
  let energyStatus: Status;
  if (loadWh > 0 || genWh > 0 || storageWh > 0) {
    if (loadWh > 0 && genWh === 0 && storageWh === 0) energyStatus = 'fail';
    else if (genWh >= loadWh && (storageWh >= 0.8 * loadWh || loadWh === 0)) energyStatus = 'pass';
    else if (genWh >= 0.7 * loadWh || autonomyDays >= 2) energyStatus = 'warn';
    else energyStatus = 'fail';
  } else {
    energyStatus = items.length > 0 ? 'fail' : 'na';
  }

  // 4–5. water
  const n = Math.max(1, people);
  const storageGal = items.reduce((s, i) => s + waterGal(i), 0);
  const hasTank = items.some((i) => RAIN_TANKS.has(i.builder));
  const roofM2 =
    opts.roofM2 !== undefined ? opts.roofM2 : hasTank ? sum((i) => i.specs?.roofM2) : 0;
  const catchGalYr = rainCatchGalYr(roofM2, rainfall);
  const needGalYr = galPerPersonDay * n * 365;
  const storageDays = storageGal / (galPerPersonDay * n);
  const source = items.some((i) => !!i.specs?.waterSource);
  let waterStatus: Status;
  if (source || (catchGalYr >= needGalYr && storageGal >= 30 * galPerPersonDay * n))
    waterStatus = 'pass';
  else if (catchGalYr >= 0.6 * needGalYr || storageDays >= 3) waterStatus = 'warn';
  else waterStatus = 'fail';

  // 6. heat
  const tAssumed = !present(county?.temp_min_f);
  const tmin = tAssumed ? DEFAULT_TMIN_F : county.temp_min_f!;
  const floor = items.reduce((m, i) => Math.max(m, i.specs?.floorFt2 ?? 0), 0);
  const needBtu =
    tmin >= 55
      ? 0
      : Math.round(Math.max(1500, floor * Math.max(0, 65 - tmin) * HEAT_FACTOR) / 100) * 100;
  const haveBtu = sum((i) => i.specs?.btu);
  let heatStatus: Status;
  if (needBtu === 0 || haveBtu >= needBtu) heatStatus = 'pass';
  else if (haveBtu > 0 || tmin >= 40) heatStatus = 'warn';
  else heatStatus = 'fail';

  // 7. checks
  const places = sum((i) => i.specs?.sleeps);
  const cooks = items.some((i) => !!i.specs?.cooking);
  const toilet = items.some((i) => !!i.specs?.toilet);
  const days = Math.floor(storageDays);
  const checks: SolvaneCheck[] = [
    {
      key: 'shelter',
      label: 'Shelter',
      status: places >= n ? 'pass' : places > 0 ? 'warn' : 'fail',
      detail:
        places > 0
          ? `Sleeps ${fmtInt(places)} · ${n} ${n > 1 ? 'people' : 'person'}`
          : 'Add a dwelling',
    },
    {
      key: 'power',
      label: 'Power',
      status: energyStatus,
      detail:
        energyStatus === 'na'
          ? 'No electrical load'
          : `${fmtWh(genWh)} in · ${fmtWh(loadWh)} out / day`,
    },
    {
      key: 'water',
      label: 'Water',
      status: waterStatus,
      detail: source
        ? 'Well on site'
        : catchGalYr > 0
          ? `${fmtInt(catchGalYr)} gal/yr caught`
          : storageDays < 1
            ? 'under a day stored'
            : `${days} days stored`,
    },
    {
      key: 'heat',
      label: 'Heat',
      status: heatStatus,
      detail: needBtu === 0 ? 'Mild winters' : `${fmtInt(haveBtu)} of ~${fmtInt(needBtu)} BTU/h`,
    },
    {
      key: 'cook',
      label: 'Cooking',
      status: cooks ? 'pass' : 'fail',
      detail: cooks ? 'Covered' : 'Add a stove or oven',
    },
    {
      key: 'waste',
      label: 'Sanitation',
      status: toilet ? 'pass' : 'fail',
      detail: toilet ? 'Covered' : 'Add a toilet',
    },
  ];

  return {
    costLow,
    costHigh,
    energy: {
      panelW,
      psh,
      pshAssumed,
      genWh,
      loadWh,
      storageWh,
      autonomyDays,
      status: energyStatus,
    },
    water: {
      galPerPersonDay,
      storageGal,
      roofM2,
      rainfall,
      rainAssumed,
      catchGalYr,
      needGalYr,
      storageDays,
      source,
      status: waterStatus,
    },
    heat: { tmin, tAssumed, needBtu, haveBtu, status: heatStatus },
    checks,
  };
}
