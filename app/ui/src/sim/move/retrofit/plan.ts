// An upgrade of a house the household already has: rooftop solar sized to the bill and the roof,
// a battery, heat, water, toilet and garden steps with costs and yearly savings (portable ones for
// renters), and the steps as a scheduled road.
import type { SiteCounty } from '../site';
import type { MoveInputs, RoadmapStep } from '../types';
import { schedule, type Marks, type Schedule } from '../money/schedule';
import {
  BACKUP_KW,
  BATTERY_PER_KWH,
  DEFAULT_SUN,
  ELEC_CENTS,
  ELEC_CENTS_OTHER,
  FACING_FACTOR,
  FLAT_ROOF,
  OFFGRID_OVERSIZE,
  PANEL_FT2,
  PANEL_KW,
  PLUGIN_KW,
  PLUGIN_SOLAR,
  RETROFIT_DEFAULTS,
  ROOF_USE,
  SHADE_FACTOR,
  SOLAR_DERATE,
  SOLAR_PER_W,
} from './tables';
import type { RetrofitAnswers, RetrofitPlan, RetrofitStep, RetrofitWant } from './types';
import { formatInt } from '../../../lib/format';

/** A catalog item's current price and name, or undefined when the catalog lacks it. */
export type CatalogPrice = (id: string) => { price: number; name: string } | undefined;

/** The answers an upgrade starts from. */
export function retrofitDefaults(): RetrofitAnswers {
  return { ...RETROFIT_DEFAULTS };
}

const fmt = (n: number) => formatInt(Math.round(n));
const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

/** The steps each wanted group keeps. */
const WANT_STEPS: Readonly<Record<RetrofitWant, readonly string[]>> = {
  power: ['roof', 'solar', 'battery', 'panelup', 'station', 'plugin'],
  heat: ['minisplit'],
  stove: ['insert'],
  water: ['rain', 'barrels'],
  garden: ['garden'],
  toilet: ['toilet', 'compost'],
};

const NOTES = {
  rent: 'Renting: everything here is portable or removable.',
  offgrid:
    'Fully off grid: many towns require a grid hookup for an occupied home; the hybrid plan (solar, battery and the grid) is the legal fallback.',
  hoa: 'HOA: check its rules on panels, tanks and gardens before buying.',
  manufactured: 'Manufactured home: have the roof checked for panel load before mounting.',
};

/** A renter's steps: portable or removable things only. */
function renterSteps(st: string, y: number, cents: number, catalog: CatalogPrice): RetrofitStep[] {
  const out: RetrofitStep[] = [];
  const p = (id: string, fallback: number) => catalog(id)?.price ?? fallback;
  const station = catalog('delta3plus');
  out.push({
    id: 'station',
    title: 'Portable power station',
    why: 'Runs the fridge, lights and internet through an outage; goes with you when you move.',
    cost: station?.price ?? 1299,
    saves: 0,
    ...(station ? { note: station.name } : {}),
  });
  const rule = Object.hasOwn(PLUGIN_SOLAR, st) ? PLUGIN_SOLAR[st] : null;
  out.push(
    rule
      ? {
          id: 'plugin',
          title: 'Plug-in balcony solar',
          why: `Legal in ${st}: ${rule}. Plugs into a regular outlet; no roof work. Kit prices vary; compare a few sized to the limit.`,
          cost: 0,
          saves: Math.round((PLUGIN_KW * y * cents) / 100),
          note: 'savings shown for about 800 W of panels',
          src: 'plugin',
        }
      : {
          id: 'plugin',
          title: 'Plug-in balcony solar',
          why: `No plug-in solar law in ${st || 'this state'} yet; ask the utility and the landlord.`,
          cost: 0,
          saves: 0,
          level: 'check',
          src: 'plugin',
        },
  );
  out.push({
    id: 'barrels',
    title: 'Rain barrels',
    why: "Water the garden from the downspouts, with the landlord's OK.",
    cost: 2 * p('barrel', 120),
    saves: 0,
  });
  out.push({
    id: 'compost',
    title: 'Countertop or balcony composting',
    why: 'Keeps food scraps out of the trash; feeds the pots and the garden.',
    cost: 0,
    saves: 0,
  });
  return out;
}

/** The upgrade plan for the answers in the county's state. */
export function retrofitPlan(
  r: RetrofitAnswers,
  county: Pick<SiteCounty, 'state' | 'solar_kwh_m2_day'> | null | undefined,
  catalog: CatalogPrice = () => undefined,
): RetrofitPlan {
  const st = (county?.state ?? '').toUpperCase();
  const cents = Object.hasOwn(ELEC_CENTS, st) ? ELEC_CENTS[st] : ELEC_CENTS_OTHER;
  const a = Math.round((r.bill / cents) * 100);
  const sun =
    typeof county?.solar_kwh_m2_day === 'number' && county.solar_kwh_m2_day > 0
      ? county.solar_kwh_m2_day
      : DEFAULT_SUN;
  const y = sun * 365 * SOLAR_DERATE * FACING_FACTOR[r.facing] * SHADE_FACTOR[r.shade];
  const p = (id: string, fallback: number) => catalog(id)?.price ?? fallback;
  const steps: RetrofitStep[] = [];
  const notes: string[] = [];
  let solarKw = 0;

  if (r.own === 'rent' || r.home === 'apartment') {
    steps.push(...renterSteps(st, y, cents, catalog));
    notes.push(NOTES.rent);
  } else {
    const c = Math.max(
      1,
      Math.floor((r.sqft * ROOF_USE) / PANEL_FT2) * PANEL_KW * (r.roof === 'flat' ? FLAT_ROOF : 1),
    );
    const u =
      r.goal === 'backup'
        ? Math.min(BACKUP_KW, c)
        : (a * 12 * (r.goal === 'offgrid' ? OFFGRID_OVERSIZE : 1)) / y;
    const k = clamp(Math.round(u * 10) / 10, 1, c);
    solarKw = k;
    if (r.roofAge >= 15 && r.roof === 'shingle')
      steps.push({
        id: 'roof',
        title: 'Re-roof before solar',
        why: `A ${r.roofAge}-year-old shingle roof may need replacing within the panels' 25-year life; panels come off and go back on at extra cost later.`,
        cost: 0,
        saves: 0,
        level: 'check',
      });
    const facing = r.facing === 'S' ? 'South' : r.facing;
    steps.push({
      id: 'solar',
      title: `Rooftop solar, ${k} kW`,
      why:
        `${facing}-facing roof` +
        (r.shade !== 'none' ? ` with ${r.shade} shade` : '') +
        `: about ${fmt(k * y)} kWh a year against your ${fmt(a * 12)}.` +
        (r.roof === 'metal' ? ' Standing-seam metal takes clamps, no holes.' : '') +
        (k >= c ? " Limited by the roof's size; the yard could take a ground mount." : ''),
      cost: Math.round(k * 1000 * SOLAR_PER_W),
      saves: Math.round((Math.min(a * 12, k * y) * cents) / 100),
      src: 'solar',
    });
    const b =
      r.goal === 'offgrid' ? Math.ceil(((a / 30) * 2) / 0.9) : r.goal === 'backup' ? 13.5 : 10;
    steps.push({
      id: 'battery',
      title: `Battery, ${b} kWh`,
      why:
        r.goal === 'offgrid'
          ? "About two days of your use, so cloudy days don't mean the generator."
          : 'Keeps the fridge, lights, internet and furnace fan going in an outage (a critical-loads panel).',
      cost: Math.round(b * BATTERY_PER_KWH),
      saves: 0,
      src: 'solar',
    });
    if (r.panel === 100 && r.goal !== 'backup')
      steps.push({
        id: 'panelup',
        title: 'Electrical panel',
        why: 'A 100 A panel often needs an upgrade or a smart panel to take solar and a battery; ask the installer.',
        cost: 0,
        saves: 0,
        level: 'check',
      });
    if (r.heat === 'electric' || r.heat === 'gas' || r.heat === 'propane')
      steps.push({
        id: 'minisplit',
        title: 'Mini-split heat pump',
        why:
          r.heat === 'electric'
            ? 'Heat pumps can cut heating electricity by about half compared with baseboard heaters (DOE), and they cool in summer.'
            : 'Cuts the gas or propane bill and runs on your solar.',
        cost: 4250,
        saves: 0,
        note: '$2,500-6,000 installed for one zone (HomeGuide)',
        src: r.heat === 'electric' ? 'heatpump' : 'minisplit',
      });
    if (r.fireplace)
      steps.push({
        id: 'insert',
        title: 'Wood stove insert',
        why: 'Turns an open fireplace into real heat for outages and winter evenings.',
        cost: 5500,
        saves: 0,
        note: '$3,000-8,000 installed',
        src: 'insert',
      });
    steps.push({
      id: 'rain',
      title: 'Rain tanks from the gutters',
      why:
        r.water === 'well'
          ? 'Garden water that spares the well pump.'
          : 'Garden water off the city meter.',
      cost: p('ibc', 275) + p('firstflush', 40),
      saves: 0,
      note: 'an IBC tote with a first-flush diverter',
    });
    if (r.waste === 'septic')
      steps.push({
        id: 'toilet',
        title: 'Composting toilet (optional)',
        why: 'Takes load off an older septic system; check the county allows it.',
        cost: p('natureshead', 965),
        saves: 0,
      });
    if (r.yard !== 'none') {
      const beds = r.yard === 'big' ? 8 : 3;
      steps.push({
        id: 'garden',
        title: `Garden, ${beds} raised beds`,
        why: 'A start on food; plant after the last frost.',
        cost: beds * p('bed', 120),
        saves: 0,
      });
    }
    if (r.goal === 'offgrid') notes.push(NOTES.offgrid);
    if (r.hoa) notes.push(NOTES.hoa);
    if (r.home === 'manufactured') notes.push(NOTES.manufactured);
    if (r.want && !r.want.includes('power')) solarKw = 0;
  }
  const kept = r.want ? new Set(r.want.flatMap((w) => WANT_STEPS[w] ?? [])) : null;
  return {
    steps: kept ? steps.filter((s) => kept.has(s.id)) : steps,
    kwhMonth: a,
    centsKwh: cents,
    solarKw,
    notes,
  };
}

const CRITICAL_RETROFIT = new Set(['solar', 'battery', 'station']);

/** The upgrade's steps that cost something as roadmap steps "r-<id>". */
export function retrofitSteps(plan: RetrofitPlan): RoadmapStep[] {
  return plan.steps
    .filter((s) => s.cost > 0)
    .map((s) => ({
      id: `r-${s.id}`,
      title: s.title,
      why: s.why,
      lines: [{ name: s.title, price: s.cost, ...(s.note ? { note: s.note } : {}) }],
      cost: s.cost,
      deps: [],
      critical: CRITICAL_RETROFIT.has(s.id),
      month: null,
      hours: 0,
      pro: false,
      proWhy: null,
      labor: 0,
      proCost: 0,
    }));
}

/** The upgrade scheduled with the answers' money and the marks ("r-<id>"). */
export function retrofitRoad(
  plan: RetrofitPlan,
  inputs: Pick<MoveInputs, 'savings' | 'monthly'>,
  marks: Marks = {},
): Schedule {
  return schedule(retrofitSteps(plan), inputs, marks);
}
