// Tax breaks and grants the plan may qualify for, estimated from its power and water costs and
// the things on the lot, and how much sooner a saving brings the move.
import { SOLAR_TAX_EXEMPT, STATE_SALES_TAX } from '../../landed';
import { roadmapSteps, type PlacedForRoad } from '../roadmap';
import type { SiteCounty } from '../site';
import type { MoveInputs } from '../types';
import {
  EQIP_PER_FT2,
  FARM_BUILDERS,
  FARM_PROGRAMS,
  GREENHOUSE_FT2,
  INCENTIVE_SOURCES,
  SOLAR_PROPERTY_EXEMPT,
  TEXAS_RAIN_RATE,
  TYPICAL_PROPERTY_TAX,
} from './incentive-table';
import type { SourceLink } from './loan-table';
import { formatMoney as usd } from '../../../lib/format';

export interface Incentive {
  id: string;
  title: string;
  /** Dollars; null where the amount has to be asked. */
  amount: number | null;
  per: 'once' | 'year';
  fit: 'likely' | 'maybe';
  detail: string;
  source: SourceLink;
}

export interface Incentives {
  state: string;
  items: Incentive[];
  once: number;
  yearly: number;
  /** Breaks that have ended, listed apart. */
  gone: Incentive[];
}

/** The county fields the incentives read; a property tax rate where the record has one. */
export type IncentiveCounty = SiteCounty & { property_tax_rate?: number | null };

const oneSpace = (s: string) => s.replace(/ {2,}/g, ' ').trim();

/** The incentives for the plan's power, water and farm things in the county's state. */
export function incentives(
  placed: readonly PlacedForRoad[],
  inputs: MoveInputs,
  county: IncentiveCounty | null | undefined,
): Incentives {
  const state = String(county?.state || inputs.place?.state || '')
    .trim()
    .toUpperCase();
  const steps = roadmapSteps(placed, inputs, county, { delivered: false, land: false });
  const costOf = (id: string) => steps.find((s) => s.id === id)?.cost ?? 0;
  const power = costOf('power');
  const water = costOf('water');
  const items: Incentive[] = [];
  const builders = placed.filter((p) => !p.item.owned).map((p) => p.item.builder);
  const farm = builders.some((b) => FARM_BUILDERS.has(b));

  const rate = Object.hasOwn(STATE_SALES_TAX, state) ? STATE_SALES_TAX[state] : 0;
  if (Object.hasOwn(SOLAR_TAX_EXEMPT, state) && rate > 0) {
    const ex = SOLAR_TAX_EXEMPT[state];
    items.push({
      id: 'solar-sales',
      title: 'No sales tax on the solar gear',
      amount: Math.round((power * rate) / 100),
      per: 'once',
      fit: ex.rating,
      detail: oneSpace(
        `${state} exempts solar equipment from its ${rate}% state sales tax. ${ex.note ?? ''} Ask the seller to leave the tax off, or use your state's exemption form.`,
      ),
      source: INCENTIVE_SOURCES.solarSales,
    });
  }
  if (power > 0 && Object.hasOwn(SOLAR_PROPERTY_EXEMPT, state)) {
    const note = SOLAR_PROPERTY_EXEMPT[state];
    const own = county?.property_tax_rate;
    const known = typeof own === 'number' && own > 0;
    const taxRate = known ? (own > 0.2 ? own / 100 : own) : TYPICAL_PROPERTY_TAX;
    items.push({
      id: 'solar-prop',
      title: "No property tax on the solar's added value",
      amount: Math.round(power * taxRate),
      per: 'year',
      fit: note?.startsWith('Only') ? 'maybe' : 'likely',
      detail: oneSpace(
        `${state} doesn't count solar in your home's taxed value. ${note ?? ''} Estimated at ${known ? "the county's" : 'a typical 1%'} tax rate on the ${usd(power)} power system.`,
      ),
      source: INCENTIVE_SOURCES.solarProp,
    });
  }
  if (state === 'TX' && water > 0)
    items.push({
      id: 'rain-sales',
      title: 'No sales tax on rainwater catchment gear',
      amount: Math.round((water * TEXAS_RAIN_RATE) / 100),
      per: 'once',
      fit: 'likely',
      detail:
        'Texas exempts rainwater harvesting equipment (tanks, gutters, first-flush, filters) from sales tax (Tax Code §151.355). Give the seller a Texas exemption certificate.',
      source: INCENTIVE_SOURCES.rain,
    });
  const greenhouses = placed.filter((p) => !p.item.owned && p.item.builder === 'greenhouse');
  if (greenhouses.length > 0) {
    const area = GREENHOUSE_FT2 * greenhouses.length;
    const prices = greenhouses.reduce((sum, p) => sum + p.item.price, 0);
    items.push({
      id: 'eqip',
      title: 'USDA help paying for the hoop greenhouse',
      amount: Math.min(prices, area * EQIP_PER_FT2),
      per: 'once',
      fit: 'maybe',
      detail: `NRCS's EQIP high tunnel program pays part of a high tunnel's cost (roughly $5–12 a square foot, by state) for people producing crops. You need a farm number from your FSA office and to apply before you build. Shown at the low end for ${area.toLocaleString('en-US')} sq ft.`,
      source: INCENTIVE_SOURCES.eqip,
    });
  }
  const program = Object.hasOwn(FARM_PROGRAMS, state) ? FARM_PROGRAMS[state] : null;
  if (farm && program) {
    const acres = inputs.acres;
    const short =
      program.minAcres !== null && acres < program.minAcres
        ? `Your plan has ${acres.toLocaleString('en-US')} ${acres === 1 ? 'acre' : 'acres'}, so this would need more land. `
        : '';
    const landCost = county?.land_cost_per_acre ?? 0;
    const market =
      landCost > 0
        ? ` The land's tax at market value is roughly ${usd(landCost * acres * TYPICAL_PROPERTY_TAX)} a year.`
        : '';
    items.push({
      id: 'farm-use',
      title: "Farm-use value for the land's property tax",
      amount: null,
      per: 'year',
      fit: 'maybe',
      detail: `${program.note} ${short}Farmland is then taxed on what it earns as a farm, usually far below its market price.${market} Ask the county assessor.`,
      source: INCENTIVE_SOURCES.assessor,
    });
  }
  if (power > 0 && farm)
    items.push({
      id: 'reap',
      title: 'USDA REAP grant (if you farm for income)',
      amount: null,
      per: 'once',
      fit: 'maybe',
      detail:
        'The Rural Energy for America Program gives grants and guaranteed loans for solar to agricultural producers and rural small businesses, not to homes. Worth a look once the homestead sells food.',
      source: INCENTIVE_SOURCES.reap,
    });
  const gone: Incentive[] =
    power > 0
      ? [
          {
            id: '25d',
            title: 'The 30% federal solar tax credit',
            amount: 0,
            per: 'once',
            fit: 'maybe',
            detail:
              "The Residential Clean Energy Credit (25D) ended for anything installed after December 31, 2025, so the plan doesn't count it.",
            source: INCENTIVE_SOURCES.ended,
          },
        ]
      : [];
  const sum = (per: 'once' | 'year') =>
    items.filter((i) => i.per === per).reduce((s, i) => s + (i.amount ?? 0), 0);
  return { state, items, once: sum('once'), yearly: sum('year'), gone };
}

/** How much sooner a saving of `amount` brings the move at `monthly` a month, or null. */
export function soonerText(amount: number, monthly: number): string | null {
  if (!(amount > 0) || !(monthly > 0)) return null;
  const t = amount / monthly;
  if (t < 0.25) return 'a few days sooner';
  if (t < 1) {
    const w = Math.max(1, Math.round(t * 4.35));
    return `about ${w} week${w === 1 ? '' : 's'} sooner`;
  }
  const m = Math.round(t);
  return `about ${m} month${m === 1 ? '' : 's'} sooner`;
}
