// The off-grid power system a fitted home needs: daily loads, a battery for the sunless days,
// an inverter for the 120 V appliances, panels for the darkest month and their charge
// controllers; the automatic fit-out that places what each need lacks and sizes the rest; and
// what the whole fit-out costs.
import type { FitItem, FitOut } from '../types';
import { fmtInt } from '../solvane';
import { findSpot } from './findspot';
import { needsMet } from './fit';
import { INTERIOR_PRODUCTS, productById, type InteriorProduct, type NeedId } from './products';
import { allowedIn, type InteriorSpec, type ShelterKind } from './spec';

export const POWER_DEFAULTS = {
  /** Days the battery carries the loads without sun. */
  autonomyDays: 2,
  /** Share of the panels' rating they deliver. */
  derate: 0.75,
  invEff: 0.9,
} as const;

export type PowerOptions = {
  autonomyDays: number;
  derate: number;
  invEff: number;
  roofMaxW?: number;
};

export const MONTHS = [
  'JAN',
  'FEB',
  'MAR',
  'APR',
  'MAY',
  'JUN',
  'JUL',
  'AUG',
  'SEP',
  'OCT',
  'NOV',
  'DEC',
] as const;
export type MonthKey = (typeof MONTHS)[number];

export const SUN_SOURCE = 'NASA POWER climatology (long-term monthly averages)';

/** Peak sun hours a day by month key and "ANN". */
export type SunHours = Partial<Record<MonthKey | 'ANN', number>>;

export interface SolarClimate {
  lat: number;
  lon: number;
  /** On a panel tilted at the latitude. */
  tilted: SunHours;
  /** On flat ground. */
  flat: SunHours;
  source: string;
}

export interface PowerLoad {
  name: string;
  supply: 'ac' | 'dc' | 'idle';
  whDay: number;
  basis: string;
}

export interface PowerSizing {
  loads: PowerLoad[];
  dailyWh: number;
  acRunW: number;
  acSurgeW: number;
  needsInverter: boolean;
  battery: {
    needWh: number;
    haveWh: number;
    product?: InteriorProduct;
    count: number;
    recommend: number;
  };
  inverter: { needW: number; product?: InteriorProduct; ok: boolean; included: boolean };
  sun?: { designMonth: MonthKey; designPsh: number; annualPsh: number };
  solar: {
    needW: number;
    haveW: number;
    product?: InteriorProduct;
    count: number;
    recommend: number;
    roofMaxW: number;
    groundW: number;
  };
  charger: { product?: InteriorProduct; count: number; recommend: number; included: boolean };
  months: { m: MonthKey; inWh: number; outWh: number }[];
  status: 'pass' | 'warn' | 'fail';
  notes: string[];
}

/** The idle draw counted while no inverter is chosen: a typical 3,000 W one. */
const UNCHOSEN_INVERTER_IDLE_WH = 312;
const INVERTER_HEADROOM = 1.25;
/** Sun below this many hours a day is sized as this. */
const MIN_PSH = 0.5;
/** Short solar at this share of the need or more only warns. */
const SOLAR_WARN_SHARE = 0.7;
const USABLE_DEFAULT = 0.9;

const productsOf = (ids: readonly string[]): InteriorProduct[] =>
  ids.map((id) => productById(id)).filter((p): p is InteriorProduct => p !== undefined);

/** A month's sun hours; a missing or broken figure counts as no sun. */
const sunValue = (v: number | undefined, missing = -Infinity): number =>
  typeof v === 'number' && Number.isFinite(v) ? v : missing;

/** The darkest month of the sun data (the first of equal ones), sized at no less than half an hour. */
function designSun(sun: SolarClimate | undefined): { sun?: PowerSizing['sun']; darkest: number } {
  if (!sun) return { darkest: 0 };
  let designMonth: MonthKey = MONTHS[0];
  let darkest = Infinity;
  for (const m of MONTHS) {
    const v = sunValue(sun.tilted[m]);
    if (v < darkest) {
      darkest = v;
      designMonth = m;
    }
  }
  const designPsh = darkest >= MIN_PSH ? darkest : MIN_PSH;
  return { sun: { designMonth, designPsh, annualPsh: sunValue(sun.tilted.ANN, 0) }, darkest };
}

/** The appliances' daily loads, 120 V ones over the inverter's losses, with the 120 V running watts. */
function applianceLoads(
  products: readonly InteriorProduct[],
  invEff: number,
): { loads: PowerLoad[]; acWh: number; acRunW: number; excess: number } {
  const loads: PowerLoad[] = [];
  let acWh = 0;
  let acRunW = 0;
  let excess = 0;
  for (const p of products) {
    if (!(p.whDay > 0)) continue;
    const name = `${p.brand} ${p.model}`;
    if (p.supply === 'ac') {
      acWh += p.whDay;
      acRunW += p.runW ?? 0;
      excess = Math.max(excess, (p.surgeW ?? p.runW ?? 0) - (p.runW ?? 0));
      loads.push({
        name,
        supply: 'ac',
        whDay: p.whDay / invEff,
        basis: `${p.whDayBasis}; ÷ ${Math.round(invEff * 100)}% inverter`,
      });
    } else loads.push({ name, supply: 'dc', whDay: p.whDay, basis: p.whDayBasis });
  }
  return { loads, acWh, acRunW, excess };
}

/** The energy, battery, inverter, solar and charger sizing of a fit-out. */
export function interiorPower(
  fit: FitOut,
  sun: SolarClimate | undefined,
  options: PowerOptions = POWER_DEFAULTS,
): PowerSizing {
  const { autonomyDays, derate, invEff } = options;
  const itemProducts = productsOf(fit.items.map((i) => i.pid));
  const fixtureProducts = productsOf(fit.fixtures);
  const { loads, acWh, acRunW, excess } = applianceLoads(
    [...itemProducts, ...fixtureProducts],
    invEff,
  );
  const needsInverter = acWh > 0;
  const acSurgeW = acRunW + excess;

  const batteries = itemProducts.filter((p) => p.need === 'battery');
  const battery = batteries[0];
  const station = batteries.find((p) => p.includesInverter);
  const inverter = station ?? itemProducts.find((p) => p.need === 'inverter');
  const stationCharges = station?.includesCharger === true;
  const charger = stationCharges ? station : fixtureProducts.find((p) => p.need === 'charger');
  const chargerCount = stationCharges
    ? batteries.filter((p) => p.includesCharger).length
    : fixtureProducts.filter((p) => p.need === 'charger').length;

  if (needsInverter) {
    if (inverter?.idleW)
      loads.push({
        name: `${inverter.brand} ${inverter.model} (idle)`,
        supply: 'idle',
        whDay: inverter.idleW * 24,
        basis: `${inverter.idleW} W just being on x 24 h`,
      });
    else if (!inverter)
      loads.push({
        name: 'Inverter (not chosen yet, idle)',
        supply: 'idle',
        whDay: UNCHOSEN_INVERTER_IDLE_WH,
        basis: '13 W idle x 24 h (a typical 3,000 W inverter)',
      });
  }
  const dailyWh = loads.reduce((s, l) => s + l.whDay, 0);

  const needWh = (dailyWh * autonomyDays) / (battery?.usable ?? USABLE_DEFAULT);
  const haveWh = batteries.reduce((s, p) => s + (p.wh ?? 0), 0);
  const battRecommend = battery?.wh ? Math.max(1, Math.ceil(needWh / battery.wh)) : 0;

  const needInvW = needsInverter ? Math.ceil((acRunW * INVERTER_HEADROOM) / 100) * 100 : 0;
  const invOk =
    !needsInverter ||
    (inverter !== undefined &&
      (inverter.contW ?? 0) >= acRunW * INVERTER_HEADROOM &&
      (inverter.surgeW ?? inverter.contW ?? 0) >= acSurgeW);

  const { sun: sunInfo, darkest } = designSun(sun);
  const needW = sunInfo ? dailyWh / (sunInfo.designPsh * derate) : 0;

  const panel = fit.solar ? productById(fit.solar.pid) : undefined;
  const count = panel ? (fit.solar?.count ?? 0) : 0;
  const pvW = panel?.pvW ?? 0;
  const haveW = pvW * count;
  const solarRecommend = needW && pvW ? Math.ceil(needW / pvW) : 0;
  const roofMaxW = options.roofMaxW ?? Infinity;
  const groundW = Math.max(0, haveW - roofMaxW);

  const chargerRecommend = stationCharges
    ? 0
    : charger?.maxPvW
      ? Math.max(1, Math.ceil(haveW / charger.maxPvW))
      : 1;

  const months = sun
    ? MONTHS.map((m) => ({ m, inWh: haveW * sunValue(sun.tilted[m], 0) * derate, outWh: dailyWh }))
    : [];

  let status: PowerSizing['status'] = 'pass';
  const notes: string[] = [];
  const note = (text: string, level?: 'warn' | 'fail') => {
    notes.push(text);
    if (level === 'fail') status = 'fail';
    else if (level === 'warn' && status === 'pass') status = 'warn';
  };
  if (battery) {
    if (haveWh < needWh)
      note(
        `Battery is short: ${fmtInt(haveWh)} Wh of ${fmtInt(needWh)} Wh needed for ${autonomyDays} days without sun.`,
        haveWh >= needWh / autonomyDays ? 'warn' : 'fail',
      );
  } else note('No battery yet.', 'fail');
  if (needsInverter && !invOk)
    note(
      inverter
        ? `Inverter too small: needs ${needInvW} W continuous and ${Math.round(acSurgeW)} W start-up.`
        : 'A 120V appliance needs an inverter.',
      'fail',
    );
  if (!sunInfo) note('Set a location to size the solar.', 'warn');
  else {
    if (darkest < MIN_PSH)
      note(
        `Almost no sun in ${sunInfo.designMonth}: the panels are sized for half a sun-hour a day; plan on a generator for the dark weeks.`,
        'warn',
      );
    else if (haveW < needW)
      note(
        `Solar is short in ${sunInfo.designMonth}: ${haveW} W of ${Math.ceil(needW)} W needed.`,
        haveW >= SOLAR_WARN_SHARE * needW ? 'warn' : 'fail',
      );
  }
  if (groundW > 0) note(`Only ${roofMaxW} W fits on the roof; ${groundW} W needs a ground mount.`);
  if (charger && !stationCharges && chargerCount < chargerRecommend)
    note(
      `Needs ${chargerRecommend} charge controller${chargerRecommend > 1 ? 's' : ''} for ${haveW} W of panels.`,
      'fail',
    );
  if (!charger && haveW > 0) note('Panels need a solar charge controller.', 'fail');
  if (station?.maxPvW && haveW > station.maxPvW * batteries.filter((p) => p.includesCharger).length)
    note(
      `More panels than the ${station.model.split(' (')[0]} can take (${station.maxPvW} W each).`,
      'warn',
    );

  return {
    loads,
    dailyWh,
    acRunW,
    acSurgeW,
    needsInverter,
    battery: {
      needWh,
      haveWh,
      product: battery,
      count: batteries.length,
      recommend: battRecommend,
    },
    inverter: { needW: needInvW, product: inverter, ok: invOk, included: station !== undefined },
    sun: sunInfo,
    solar: {
      needW,
      haveW,
      product: panel,
      count,
      recommend: solarRecommend,
      roofMaxW,
      groundW,
    },
    charger: {
      product: charger,
      count: chargerCount,
      recommend: chargerRecommend,
      included: stationCharges,
    },
    months,
    status,
    notes,
  };
}

// ---- what a space needs and the products chosen for it

/** The placed needs a space asks for by its use; a canvas home takes no toilet inside. */
export function needsForUse(spec: InteriorSpec): NeedId[] {
  if (spec.use === 'toilet') return ['toilet'];
  if (spec.use === 'bath') return ['toilet', 'hotwater'];
  const all: NeedId[] = ['sleep', 'heat', 'kitchen', 'cold', 'cook', 'toilet', 'hotwater'];
  return spec.kind === 'canvas' ? all.filter((n) => n !== 'toilet') : all;
}

const GENERAL_DEFAULTS: Partial<Record<NeedId, string>> = {
  sleep: 'zinus-rv-sq',
  cold: 'dometic-dmc4101',
  kitchen: 'diy-counter-6ft',
  cook: 'suburban-2burner',
  heat: 'dwarf-4kw',
  toilet: 'natures-head',
  hotwater: 'girard-gswh2',
  water: 'shurflo-4008',
  light: 'etokfoks-puck-6',
  battery: 'litime-12v200',
  charger: 'victron-mppt-100-50',
  solar: 'renogy-200w',
  inverter: 'victron-mp2-3000',
};

const KIND_DEFAULTS: Partial<Record<ShelterKind, Partial<Record<NeedId, string>>>> = {
  canvas: {
    sleep: 'kamprite-double-cot',
    heat: 'cylinder-scout',
    cold: 'bougerv-crd2-52',
    kitchen: 'gci-cook-station',
  },
  yurt: { cold: 'dometic-dmc4101' },
  vehicle: { cold: 'dometic-cfx5-55im' },
};

/** The product chosen for a need: the kind's default, the general one, then any that is allowed. */
export function productForNeed(need: NeedId, spec: InteriorSpec): InteriorProduct | undefined {
  const ids = [KIND_DEFAULTS[spec.kind]?.[need], GENERAL_DEFAULTS[need]];
  const tried = [
    ...ids.map((id) => (id ? productById(id) : undefined)),
    ...INTERIOR_PRODUCTS.filter((p) => p.need === need),
  ];
  return tried.find((p): p is InteriorProduct => p !== undefined && allowedIn(p, spec));
}

// ---- automatic fit-out

export interface AutoFillResult {
  fill: FitOut;
  placed: string[];
  couldNotFit: string[];
}

const nameOf = (p: InteriorProduct): string => `${p.brand} ${p.model}`;

/**
 * Places what each need lacks and sizes the power system, on a copy of the fit-out: the
 * placed needs of the space, the pump and lights, the CO alarm and stove kit, then (except in a
 * toilet space) an inverter, the batteries, the panels and the charge controllers.
 */
export function autoFill(
  spec: InteriorSpec,
  fitOut: FitOut,
  sun: SolarClimate | undefined,
  roofMaxW?: number,
  stats?: { tried: number },
): AutoFillResult {
  const fill: FitOut = structuredClone(fitOut);
  const placed: string[] = [];
  const couldNotFit: string[] = [];
  const place = (p: InteriorProduct): FitItem | undefined => {
    const spot = findSpot(spec, fill.items, p, stats);
    if (spot) fill.items.push(spot);
    return spot;
  };
  for (const need of needsForUse(spec)) {
    if (needsMet(fill).has(need)) continue;
    const p = productForNeed(need, spec);
    if (!p) continue;
    (place(p) ? placed : couldNotFit).push(nameOf(p));
  }
  const toiletSpace = spec.use === 'toilet';
  const addFixture = (need: NeedId) => {
    if (needsMet(fill).has(need)) return;
    const p = productForNeed(need, spec);
    if (!p) return;
    fill.fixtures.push(p.id);
    placed.push(nameOf(p));
  };
  if (!toiletSpace) {
    if (spec.kind !== 'canvas') addFixture('water');
    addFixture('light');
  }
  const products = () => productsOf(fill.items.map((i) => i.pid));
  if (products().some((p) => p.combustion)) addFixture('co');
  if (products().some((p) => p.tentStove)) addFixture('stovekit');
  if (toiletSpace) return { fill, placed, couldNotFit };

  const opts: PowerOptions = { ...POWER_DEFAULTS, roofMaxW };
  let size = interiorPower(fill, sun, opts);
  if (size.needsInverter && !needsMet(fill).has('inverter')) {
    const inv = productForNeed('inverter', spec);
    if (inv) (place(inv) ? placed : couldNotFit).push(nameOf(inv));
  }
  if (!products().some((p) => p.need === 'battery')) {
    const batt = productForNeed('battery', spec);
    if (batt) {
      let n = 0;
      if (place(batt)) {
        n = 1;
        size = interiorPower(fill, sun, opts);
        while (n < size.battery.recommend) {
          if (!place(batt)) {
            couldNotFit.push(nameOf(batt));
            break;
          }
          n++;
          size = interiorPower(fill, sun, opts);
        }
      } else couldNotFit.push(nameOf(batt));
      if (n > 0) placed.push(`${n} x ${nameOf(batt)}`);
    }
  }
  if (!fill.solar && sun) {
    const panel = productForNeed('solar', spec);
    if (panel) {
      size = interiorPower({ ...fill, solar: { pid: panel.id, count: 1 } }, sun, opts);
      const count = Math.max(1, size.solar.recommend);
      fill.solar = { pid: panel.id, count };
      placed.push(`${count} x ${nameOf(panel)}`);
    }
  }
  size = interiorPower(fill, sun, opts);
  if (!size.charger.included) {
    const chg = productForNeed('charger', spec);
    if (chg) {
      const want = Math.max(1, size.charger.recommend);
      let have = fill.fixtures.filter((id) => productById(id)?.need === 'charger').length;
      let added = 0;
      while (have < want) {
        fill.fixtures.push(chg.id);
        have++;
        added++;
      }
      if (added > 0) placed.push(`${added} x ${nameOf(chg)}`);
    }
  }
  return { fill, placed, couldNotFit };
}

/** What the fit-out's products cost, panels by their count; unknown ids count nothing. */
export function fitOutPrice(fit: FitOut | undefined): number {
  if (!fit) return 0;
  const ids = [...fit.items.map((i) => i.pid), ...fit.fixtures];
  let sum = ids.reduce((s, id) => s + (productById(id)?.price ?? 0), 0);
  if (fit.solar) sum += (productById(fit.solar.pid)?.price ?? 0) * fit.solar.count;
  return sum;
}
