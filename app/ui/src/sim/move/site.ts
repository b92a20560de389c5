// The homestead a move plan lays out: the county's zoning rows for the home, the water plan, the
// roof that catches rain, the lot size, the generated layout of one household or a village
// (mirrored for the hemisphere) and the price of the land.
import { planGarden, type GardenPlan } from '../garden/plan';
import { SQ_M_PER_ACRE } from '../geo/metres';
import { homeKind, HOME_KINDS, type HomeKind } from '../land/homes';
import { landscapeRegion } from '../land/landscaping';
import { zoningVerdict } from '../land/zoning';
import type { CountyClimate } from '../app/options';
import { GAL_PER_FT2_IN, waterPerDay } from '../solvane';
import { M2_TO_FT2 } from '../units';
import {
  CABIN_ID,
  CABIN_ROOF_M2,
  CABIN_SLEEPS,
  CATCH_WARN_SHARE,
  CISTERN_GAL,
  CROWN_M,
  GRID_ASK,
  HALF_EXTENTS,
  HEAT_BELOW_F,
  IBC_GAL,
  KID_WATER,
  LOT_SIZES,
  MAX_LOT_ACRES,
  MAX_TOTES,
  NARROW_WINDBREAK,
  NO_MINIMUM,
  OTHER_HALF,
  SEPTIC_INSTEAD,
  SHADE_CROWN_OTHER,
  STORAGE_DAYS,
  UNKNOWN_LATITUDE,
  UNKNOWN_WINTER_LOW_F,
  WHEELS_INSTEAD,
  WINDBREAK_CROWN_OTHER,
  WINDBREAK_SPACING,
  ZONING_STATUS,
} from './site-table';
import type {
  CostLine,
  Family,
  GeneratedLayout,
  GridChoice,
  LayoutItem,
  MoveInputs,
  WaterPlan,
  ZoningRow,
} from './types';
import { formatInt } from '../../lib/format';

/** The county fields the site reads. */
export type SiteCounty = Partial<CountyClimate>;

const fmt = (n: number) => formatInt(Math.round(n));
const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
/** Whole hundredths, so that sums of tenths (a kid's 0.7 of a day) make exact gallons. */
const hundredths = (n: number) => Math.round(n * 100) / 100;

function statusOf(raw: string | null | undefined) {
  const s = raw === 'sometimes' ? 'conditional' : (raw ?? 'unknown');
  return Object.hasOwn(ZONING_STATUS, s) ? ZONING_STATUS[s] : ZONING_STATUS.unknown;
}

/** The county's rules for the home, its toilet, its size and (hybrid) the grid hookup. */
export function zoningRows(
  county: SiteCounty | null | undefined,
  grid: GridChoice,
  home: HomeKind = HOME_KINDS[0],
): ZoningRow[] {
  const rows: ZoningRow[] = [];
  if (home.onWheels) {
    const st = statusOf(county?.thow_status);
    rows.push({
      key: 'home',
      label: 'Tiny house on wheels as a home',
      level: st.level,
      detail: st.text + (st.level === 'no' ? WHEELS_INSTEAD : ''),
    });
  } else {
    const verdict = zoningVerdict(home, county);
    rows.push({
      key: 'home',
      label: `${home.title} as a home`,
      level: verdict.level === 'no' ? 'no' : 'check',
      detail: verdict.text,
    });
  }
  const toilet = statusOf(county?.composting_status);
  rows.push({
    key: 'toilet',
    label: 'Composting toilet',
    level: toilet.level,
    detail: toilet.text + (toilet.level === 'no' ? SEPTIC_INSTEAD : ''),
  });
  const min = county?.min_sq_ft ?? 0;
  rows.push(
    min > 0
      ? {
          key: 'size',
          label: 'Minimum home size',
          level: min > home.ft2 ? 'no' : 'ok',
          detail: `The county minimum is ${fmt(min)} sq ft; this home is about ${fmt(home.ft2)} sq ft.`,
        }
      : { key: 'size', label: 'Minimum home size', level: 'unknown', detail: NO_MINIMUM },
  );
  if (grid === 'hybrid')
    rows.push({ key: 'grid', label: 'Grid connection', level: 'check', detail: GRID_ASK });
  return rows;
}

/** The household's water: a day's use, a month in tanks, and what the roof catches in a year. */
export function waterPlan(
  adults: number,
  kids: number,
  rainIn: number | null | undefined,
  roofM2: number,
): WaterPlan {
  const galDay = hundredths(
    waterPerDay('typical') * adults + waterPerDay('typical', KID_WATER) * kids,
  );
  const storageGal = Math.ceil(galDay * STORAGE_DAYS);
  const totes = Math.ceil(storageGal / IBC_GAL);
  const tanks =
    totes <= MAX_TOTES
      ? { id: 'ibc' as const, count: totes, gallons: totes * IBC_GAL }
      : (() => {
          const count = Math.ceil(storageGal / CISTERN_GAL);
          return { id: 'cistern' as const, count, gallons: count * CISTERN_GAL };
        })();
  const rain = finite(rainIn) ? rainIn : null;
  const catchGalYr = rain === null ? 0 : roofM2 * M2_TO_FT2 * rain * GAL_PER_FT2_IN;
  const needGalYr = galDay * 365;
  const status =
    rain === null
      ? 'warn'
      : catchGalYr >= needGalYr
        ? 'pass'
        : catchGalYr >= CATCH_WARN_SHARE * needGalYr
          ? 'warn'
          : 'fail';
  const note =
    rain === null
      ? "No rainfall data for this county, so the roof catch can't be checked. Plan on a well or hauled water too."
      : status === 'pass'
        ? `The roof catches about ${fmt(catchGalYr)} gallons a year; the household uses about ${fmt(needGalYr)}.`
        : `The roof catches about ${fmt(catchGalYr)} of the ${fmt(needGalYr)} gallons a year the household uses. Add roof area (a shed or carport with gutters), a well, or hauled water.`;
  return {
    galDay,
    storageGal,
    days: STORAGE_DAYS,
    tanks,
    roofM2,
    rainIn: rain,
    catchGalYr,
    needGalYr,
    status,
    note,
  };
}

/** Extra sleeping cabins for the people the home does not sleep, two to a cabin. */
export function extraCabins(people: number, home: Pick<HomeKind, 'sleeps'>): number {
  return Math.max(0, Math.ceil((people - home.sleeps) / CABIN_SLEEPS));
}

const familyHome = (inputs: Pick<MoveInputs, 'home'>, f: Pick<Family, 'adults' | 'kids'>) =>
  homeKind({ home: inputs.home, adults: f.adults, kids: f.kids });

function isVillage(inputs: MoveInputs): inputs is MoveInputs & { families: Family[] } {
  return inputs.household === 'village' && (inputs.families?.length ?? 0) > 0;
}

/** Roof that catches rain, m²: the home's and each extra cabin's (a village sums its families). */
export function roofArea(inputs: MoveInputs): number {
  const groups: Pick<Family, 'adults' | 'kids'>[] = isVillage(inputs) ? inputs.families : [inputs];
  let m2 = 0;
  for (const f of groups) {
    const home = familyHome(inputs, f);
    m2 += home.roofM2 + CABIN_ROOF_M2 * extraCabins(f.adults + f.kids, home);
  }
  return m2;
}

/** Half the side of a square lot, less half a metre of margin, m. */
export function lotHalfSide(acres: number): number {
  return Math.sqrt(acres * SQ_M_PER_ACRE) / 2 - 0.5;
}

function halfOf(id: string, home: HomeKind | null): readonly [number, number] {
  if (home) {
    const f = home.foot;
    const m = Math.max(f.left, f.right, f.back, f.front + (f.stoop ?? 0));
    return [m, m];
  }
  return Object.hasOwn(HALF_EXTENTS, id) ? HALF_EXTENTS[id] : [OTHER_HALF, OTHER_HALF];
}

/**
 * The smallest lot size not below `min` whose half-side covers every item (the main homes by
 * their largest clearance); 10 acres when nothing smaller does.
 */
export function lotSizeFor(
  items: readonly LayoutItem[],
  homes: ReadonlyMap<string, HomeKind>,
  min: number,
): number {
  let reach = 0;
  for (const it of items) {
    const [hx, hz] = halfOf(it.id, homes.get(it.id) ?? null);
    reach = Math.max(reach, Math.abs(it.x) + hx, Math.abs(it.z) + hz);
  }
  for (const size of LOT_SIZES) if (size >= min && lotHalfSide(size) >= reach) return size;
  return MAX_LOT_ACRES;
}

interface Climate {
  /** −1 north of the equator: the equator lies toward −z. */
  c: number;
  heat: boolean;
  fire: boolean;
}

function climateOfSite(county: SiteCounty | null | undefined): Climate {
  const lat = finite(county?.lat) ? county.lat : UNKNOWN_LATITUDE;
  const low = finite(county?.temp_min_f) ? county.temp_min_f : UNKNOWN_WINTER_LOW_F;
  return {
    c: lat > 0 ? -1 : 1,
    heat: low < HEAT_BELOW_F,
    fire: /fire/i.test(county?.hazards ?? ''),
  };
}

const gardenOf = (inputs: MoveInputs, county: SiteCounty | null | undefined): GardenPlan =>
  planGarden(
    {
      adults: inputs.adults,
      kids: inputs.kids,
      people: inputs.people,
      foodShare: inputs.foodShare,
      growMethod: inputs.growMethod,
      cropsSkip: inputs.cropsSkip,
      cropsAdd: inputs.cropsAdd,
    },
    county,
  );

/** Market row j of rows starting at t0, in columns as deep as the largest lot allows. */
function marketColumns(t0: number): number {
  return Math.max(1, Math.floor((lotHalfSide(MAX_LOT_ACRES) - 0.5 - t0) / 1.2) + 1);
}

/**
 * The homestead the answers lay out on the lot, positions in metres from the lot's centre; a
 * village with families takes the village layout.
 */
export function layoutFromInputs(
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
): GeneratedLayout {
  if (isVillage(inputs)) return villageLayout(inputs, county);
  const H = homeKind({ home: inputs.home, adults: inputs.adults, kids: inputs.kids });
  const { left: l, right: r, back: b, front: f } = H.foot;
  const s = H.foot.stoop ?? 0;
  const p = Math.max(l, r);
  const n = Math.max(1, inputs.adults + inputs.kids);
  const { c, heat, fire } = climateOfSite(county);
  const north = c < 0;
  const turned = north ? 180 : 0;
  const items: LayoutItem[] = [];
  // (e, t): e toward the east, t toward the equator.
  const put = (id: string, e: number, t: number, rot?: number) => {
    const it: LayoutItem = { id, x: -e || 0, z: c * t || 0 };
    if (rot !== undefined) it.rot = rot;
    items.push(it);
  };
  put(H.id, 0, 0, turned);
  const cabins = extraCabins(n, H);
  for (let k = 0; k < cabins; k++) put(CABIN_ID, -(p + 5.5 + 7 * k), 0, turned);
  const water = waterPlan(inputs.adults, inputs.kids, county?.rainfall_in, roofArea(inputs));
  for (let k = 0; k < water.tanks.count; k++) {
    if (water.tanks.id === 'ibc') put('ibc', p - 0.9 - 1.4 * k, -(b + 1));
    else put('cistern', p - 2.3 - 2.9 * k, -(b + 1.6));
  }
  const flush = { e: p + 0.5, t: -(b + 0.5) };
  put('firstflush', flush.e, flush.t);
  put('gravityfilter', 2.6, f + Math.max(1.2, s + 0.8));
  const wood = heat ? (fire ? { e: p + 10, t: -4 } : { e: p + 2.2, t: -(b - 0.6) }) : null;
  if (wood) put('firewood', wood.e, wood.t, 90);
  const garden = gardenOf(inputs, county);
  for (let i = 0; i < garden.beds; i++)
    put('bed', ((i % 6) - 2.5) * 3.2, f + 5.5 + Math.floor(i / 6) * 2.2);
  if (garden.beds > 0) put('compostbays', 9.6 + 2.4, f + 5.9, 90);
  const rows = Math.ceil(garden.rowFt / 100);
  const t0 = f + 5.5 + 2.2 * Math.max(1, Math.ceil(garden.beds / 6)) + 1.2;
  const C = marketColumns(t0);
  for (let j = 0; j < rows; j++) put('marketrow', -31 * Math.floor(j / C), t0 + (j % C) * 1.2);
  (inputs.animals ?? []).forEach((id, q) =>
    put(id, 9.6 + 8 + (q % 2) * 7.5, f + 6.5 + Math.floor(q / 2) * 7.5),
  );
  const people: [string, number, number][] = [['man', -1.2, f + Math.max(2.2, s + 1.2)]];
  if (inputs.adults >= 2) people.push(['woman', -2.4, f + Math.max(2.6, s + 1.6)]);
  const homes = new Map([[H.id, H]]);
  const withPeople = [...items, ...people.map(([id, e, t]) => ({ id, x: -e, z: c * t }))];
  const acres = lotSizeFor(withPeople, homes, 1);
  const half = lotHalfSide(acres);
  if (!fire) {
    const region = landscapeRegion(county?.state);
    const zones = [{ e: flush.e, t: flush.t, he: 0.5, ht: 1.8 }];
    if (wood) zones.push({ e: wood.e, t: wood.t, he: 0.75, ht: 1.85 });
    const [sx, sz] = HALF_EXTENTS['ls:shrub'];
    for (const side of [1, -1])
      for (let t = -b + 0.7; t <= f - 0.7 + 1e-9; t += 1.8) {
        const e = side * (p + 0.9);
        const near = zones.some(
          (z) => Math.abs(e - z.e) < 1.1 + z.he + sx && Math.abs(t - z.t) < 1.1 + z.ht + sz,
        );
        if (!near) put('ls:shrub', e, t);
      }
    const L = Object.hasOwn(CROWN_M, region.shade.builder)
      ? CROWN_M[region.shade.builder]
      : SHADE_CROWN_OTHER;
    const W = cabins > 0 ? p + 7.95 + 7 * (cabins - 1) : p;
    const B = Math.min(p + 10 + 7 * cabins, half - L);
    const shade = B - L >= W + 0.5 ? { e: -B, t: 0 } : null;
    if (shade) put('ls:shade', shade.e, shade.t);
    if (garden.beds > 0) put('pack:berrypatch', -11.8, f + 6.1, 90);
    const wb = region.windbreak;
    if (wb) {
      const narrow = NARROW_WINDBREAK.has(wb.builder);
      const step = narrow ? WINDBREAK_SPACING.narrow : WINDBREAK_SPACING.wide;
      const R = Object.hasOwn(CROWN_M, wb.builder) ? CROWN_M[wb.builder] : WINDBREAK_CROWN_OTHER;
      const back = -Math.max(15.5, Math.min(22, b + 18), b + 15.2);
      const spots: [number, number][] = [];
      for (let e = 12; e >= -18 - 1e-9; e -= step) spots.push([e, back]);
      for (let t = back + step; t <= -2 + 1e-9; t += step) spots.push([-21, t]);
      for (const [e, t] of spots) {
        if (Math.abs(e) + R > half || Math.abs(t) + R > half) continue;
        let overCabin = false;
        for (let k = 0; k < cabins; k++)
          if (Math.abs(e + p + 5.5 + 7 * k) < 2.45 + R + 0.3 && Math.abs(t) < 3.9 + R + 0.3)
            overCabin = true;
        if (overCabin) continue;
        if (shade && Math.hypot(e - shade.e, t - shade.t) < R + L) continue;
        put('ls:windbreak', e, t);
      }
    }
  }
  for (const [id, e, t] of people) put(id, e, t);
  return {
    items,
    acres,
    people: n,
    water,
    garden,
    rules: zoningRows(county, inputs.grid, H),
    extraCabins: cabins,
    heatNeeded: heat,
  };
}

/** Offset of market-row column `col` in a village: 0, +31, −31, +62, −62, … m. */
const villageColumn = (col: number) => (col % 2 === 1 ? 1 : -1) * 31 * Math.ceil(col / 2);

/**
 * A village's layout: a row of family homes with their own cabins and people, and the shared
 * tanks, shed, compost, firewood, beds and market rows; every z mirrored for the hemisphere.
 */
export function villageLayout(
  inputs: MoveInputs & { families: Family[] },
  county: SiteCounty | null | undefined,
): GeneratedLayout {
  const fams = inputs.families;
  const F = fams.length;
  const H = homeKind({ home: inputs.home, adults: inputs.adults, kids: inputs.kids });
  const shell = HOME_KINDS[0].foot;
  const extra = {
    back: H.foot.back - shell.back,
    front: H.foot.front - shell.front,
  };
  const { left: l, right: r } = H.foot;
  const w = Math.max(12, l + r + 4);
  const d = Math.max(l, r);
  const s = H.foot.stoop ?? 0;
  const { c, heat, fire } = climateOfSite(county);
  const turned = c < 0 ? 180 : 0;
  const items: LayoutItem[] = [];
  const homes = new Map<string, HomeKind>();
  const put = (id: string, x: number, z: number, rot?: number, owner?: string) => {
    const it: LayoutItem = { id, x: x || 0, z };
    if (rot !== undefined) it.rot = rot;
    if (owner !== undefined) it.owner = owner;
    items.push(it);
  };
  let cabinsAll = 0;
  let smallest = H;
  for (const [i, fam] of fams.entries()) {
    const home = familyHome(inputs, fam);
    homes.set(home.id, home);
    if (i === 0 || home.ft2 < smallest.ft2) smallest = home;
    const xi = (i - (F - 1) / 2) * w;
    put(home.id, xi, 0, turned, fam.id);
    const cabins = extraCabins(fam.adults + fam.kids, home);
    cabinsAll += cabins;
    for (let k = 0; k < cabins; k++)
      put(
        CABIN_ID,
        xi + (k % 2 === 0 ? -3 : 3),
        -10.5 - extra.back - 7 * Math.floor(k / 2),
        turned,
        fam.id,
      );
    const front = extra.front + s;
    put('man', xi + 1.2, 3.4 + front, undefined, fam.id);
    if (fam.adults >= 2) put('woman', xi + 2.4, 3.6 + front, undefined, fam.id);
    if (fam.kids > 0) put('kid', xi + 3.4, 3.2 + front, undefined, fam.id);
  }
  const g = Math.max(1, F - 1) * w;
  const water = waterPlan(inputs.adults, inputs.kids, county?.rainfall_in, roofArea(inputs));
  const count = water.tanks.count;
  for (let k = 0; k < count; k++) {
    if (water.tanks.id === 'ibc') put('ibc', -0.7 * (count - 1) + 1.4 * k, -4.2 - extra.back);
    else put('cistern', -1.45 * (count - 1) + 2.9 * k, -4.6 - extra.back);
  }
  put(
    'firstflush',
    water.tanks.id === 'ibc' ? -3.2 - 0.7 * count : -1.45 * (count - 1) - 2.3,
    -3.4 - extra.back,
  );
  put('shed', g / 2 + Math.max(9, d + 4.5), -1, 90);
  put('compostbays', -g / 2 - 9, 7 + extra.front);
  if (heat)
    put('firewood', -g / 2 - (fire ? Math.max(16, d + 10.5) : Math.max(9, d + 3)), -1.5, 90);
  const garden = gardenOf(inputs, county);
  const perRow = Math.min(10, Math.max(6, 3 * F));
  const z0 = 7 + extra.front;
  for (let i = 0; i < garden.beds; i++)
    put('bed', ((i % perRow) - (perRow - 1) / 2) * 3.2, z0 + Math.floor(i / perRow) * 2.2);
  const rows = Math.ceil(garden.rowFt / 100);
  const t0 = z0 + Math.ceil(garden.beds / perRow) * 2.2 + 1.2;
  const C = marketColumns(t0);
  for (let j = 0; j < rows; j++)
    put('marketrow', villageColumn(Math.floor(j / C)), t0 + (j % C) * 1.2);
  for (const it of items) it.z = c * it.z || 0;
  const min = inputs.haveLand ? 1 : Math.min(MAX_LOT_ACRES, Math.max(1, inputs.acres));
  return {
    items,
    acres: lotSizeFor(items, homes, min),
    people: Math.max(1, inputs.adults + inputs.kids),
    water,
    garden,
    rules: zoningRows(county, inputs.grid, smallest),
    extraCabins: cabinsAll,
    heatNeeded: heat,
  };
}

/** The acres priced: the answer, or more when the layout needs more room. */
export function landAcres(
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  layout: Pick<GeneratedLayout, 'acres'> = layoutFromInputs(inputs, county),
): { acres: number; asked: number } {
  return { acres: Math.max(inputs.acres, layout.acres), asked: inputs.acres };
}

const ACRES_FORMAT = new Intl.NumberFormat('en-US');
const acresText = (n: number) => ACRES_FORMAT.format(n);
const LAND_NO_PRICE = 'No land price on file for this county. Add yours.';

/** The cost line of the land, or null when the land is owned. */
export function landLine(
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  layout?: Pick<GeneratedLayout, 'acres'>,
): CostLine | null {
  if (inputs.haveLand) return null;
  const { acres, asked } = landAcres(inputs, county, layout);
  const cost = county?.land_cost_per_acre ?? 0;
  const more =
    acres > asked
      ? ` Priced for ${acresText(acres)} acres, not the ${acresText(asked)} you answered: the plan's layout needs that much room.`
      : '';
  const name = `Land, ${acresText(acres)} ${acres === 1 ? 'acre' : 'acres'}`;
  if (cost > 0)
    return {
      name,
      price: Math.round(cost * acres),
      note:
        `County average of $${fmt(cost)} an acre (USDA farmland value, an estimate). Small homestead parcels often sell for more an acre than big farms: check the listings.` +
        more,
    };
  return { name, price: 0, note: LAND_NO_PRICE + more };
}
