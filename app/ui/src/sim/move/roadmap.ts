// The roadmap: the placed things and their fit-outs sorted into the eleven steps as priced cost
// lines (delivered prices by default), with the land, a grid hookup, do-it-yourself hours and,
// where a contractor is hired or suggested, the labour.
import { productById } from '../interior/products';
import type { InteriorProduct } from '../interior/types';
import { landedCost, landedTotal, taxContext, type LandedCost, type TaxContext } from '../landed';
import { productUrl, withAffiliate } from '../shoplinks';
import type { CatalogItem, FitOut } from '../types';
import {
  CONTRACTOR_MARKUP,
  GRID_LINE,
  HOURS_BY_BUILDER,
  HOURS_BY_ID,
  HOURS_BY_NEED,
  LABOR_NOTE,
  PRO_HOURS_SHARE,
  PRO_REASONS,
  ROADMAP_STEPS,
  STEP_OF_CATEGORY,
  STEP_OF_NEED,
  TRADE_OF_STEP,
  TRADES,
  VIDEO_SEARCH,
  WORK_HOURS_A_YEAR,
  type TradeId,
} from './roadmap-table';
import { landLine, type SiteCounty } from './site';
import type { CostLine, GeneratedLayout, MoveInputs, RoadmapStep, StepId } from './types';
import { formatInt } from '../../lib/format';

export interface PlacedForRoad {
  item: CatalogItem;
  interior?: FitOut;
  owner?: string;
}

export interface RoadOptions {
  /** Delivered prices (landed cost); false prices every line at its sticker. */
  delivered?: boolean;
  /** False leaves out the land and the grid hookup. */
  land?: boolean;
  /** The generated layout's lot size, when known, so the land is not laid out again. */
  layout?: Pick<GeneratedLayout, 'acres'>;
  /** Finds a floor-plan product; the product table by default. */
  product?: (id: string) => InteriorProduct | undefined;
}

const fmt = (n: number) => formatInt(Math.round(n));

/** The step a catalog item goes to. */
export function stepOfItem(item: Pick<CatalogItem, 'id' | 'category'>): StepId {
  if (item.id.startsWith('income:')) return 'income';
  return Object.hasOwn(STEP_OF_CATEGORY, item.category) ? STEP_OF_CATEGORY[item.category] : 'other';
}

/** The step a floor-plan part goes to by its need. */
export function stepOfNeed(need: string): StepId {
  return Object.hasOwn(STEP_OF_NEED, need) ? STEP_OF_NEED[need] : 'other';
}

/** Do-it-yourself hours of a catalog item, times the count. */
export function diyHours(
  item: Pick<CatalogItem, 'id' | 'builder' | 'diyHours'>,
  count = 1,
): number {
  const each =
    item.diyHours ??
    (Object.hasOwn(HOURS_BY_ID, item.id)
      ? HOURS_BY_ID[item.id]
      : Object.hasOwn(HOURS_BY_BUILDER, item.builder)
        ? HOURS_BY_BUILDER[item.builder]
        : 0);
  return each * Math.max(1, count);
}

/** Why a step needs a contractor whatever the household's skills, or null. */
export function proReason(step: string, inputs: Pick<MoveInputs, 'grid' | 'home'>): string | null {
  if (step === 'power' && inputs.grid === 'hybrid') return PRO_REASONS.gridPower;
  if (step === 'home' && inputs.home === 'modular') return PRO_REASONS.modular;
  return null;
}

/** A trade's contractor rate, whole dollars an hour: the hourly median wage with the markup. */
export function tradeRate(trade: TradeId): number {
  return Math.round((TRADES[trade].wage / WORK_HOURS_A_YEAR) * CONTRACTOR_MARKUP);
}

/** What a contractor of the step's trade charges for the work a first-time builder does in `hours`. */
export function contractorLabor(
  hours: number,
  step: string,
): { trade: string; proHours: number; rate: number; cost: number } {
  const trade = TRADE_OF_STEP[step] ?? 'laborer';
  const proHours = Math.round(hours * PRO_HOURS_SHARE);
  const rate = tradeRate(trade);
  return { trade: TRADES[trade].name, proHours, rate, cost: Math.round(proHours * rate) };
}

/** The kit homes whose finished price (a contractor's) differs from the kit's. */
function isLargerKit(item: CatalogItem): boolean {
  return item.group === 'Larger homes' && !item.id.startsWith('family:');
}

interface Bucket {
  lines: CostLine[];
  hours: number;
  /** Hours of finished kits, which a contractor does not bill again. */
  kitHours: number;
  premium: number;
}

/** The counted parts of a fit-out: placed parts, fixtures and the roof's panels. */
function fitOutParts(fit: FitOut): Map<string, number> {
  const counts = new Map<string, number>();
  const add = (pid: string, n: number) => counts.set(pid, (counts.get(pid) ?? 0) + n);
  for (const it of fit.items) add(it.pid, 1);
  for (const pid of fit.fixtures) add(pid, 1);
  if (fit.solar && fit.solar.count > 0) add(fit.solar.pid, fit.solar.count);
  return counts;
}

function serviceParts(cost: number): LandedCost {
  return { sticker: cost, ship: 0, tax: 0, fee: 0, kind: 'service', flags: [] };
}

/** The roadmap steps of the placed things for the answers and county, in the table's order. */
export function roadmapSteps(
  placed: readonly PlacedForRoad[],
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  options: RoadOptions = {},
): RoadmapStep[] {
  const delivered = options.delivered !== false;
  const ctx: TaxContext | null = delivered ? taxContext({ place: inputs.place }, county) : null;
  const product = options.product ?? productById;
  const buckets = new Map<StepId, Bucket>();
  const bucket = (id: StepId): Bucket => {
    let b = buckets.get(id);
    if (!b) buckets.set(id, (b = { lines: [], hours: 0, kitHours: 0, premium: 0 }));
    return b;
  };
  const priced = (
    line: Omit<CostLine, 'price' | 'parts'>,
    price: number,
    cost: { id?: string; builder?: string; need?: string; n?: number },
  ): CostLine => {
    if (!ctx) return { ...line, price };
    const parts = landedCost(ctx, { ...cost, price });
    return { ...line, price: landedTotal(parts), parts };
  };

  if (options.land !== false) {
    const land = landLine(inputs, county, options.layout);
    if (land) bucket('land').lines.push(land);
    if (inputs.grid === 'hybrid') bucket('grid').lines.push({ ...GRID_LINE });
  }
  const homePro = inputs.pro?.home ?? proReason('home', inputs) !== null;

  for (const { item, interior } of placed) {
    if (item.owned) continue;
    const hours = diyHours(item);
    if (!(item.price > 0) && !interior && hours <= 0) continue;
    const step = stepOfItem(item);
    const b = bucket(step);
    const url = item.affiliate_url ? withAffiliate(item.affiliate_url) : productUrl(item)?.url;
    const finished = step === 'home' && homePro && isLargerKit(item);
    const price = finished ? (item.direct ?? item.priceHigh ?? item.price) : item.price;
    if (price > 0) {
      const line: Omit<CostLine, 'price' | 'parts'> = { name: item.name };
      if (url) line.url = url;
      if (finished)
        line.note = `Finished by a contractor, at the finished price in its note; the kit alone is $${fmt(item.price)}.`;
      b.lines.push(priced(line, price, { id: item.id, builder: item.builder }));
    }
    b.hours += hours;
    if (finished) {
      b.kitHours += hours;
      b.premium += price - item.price;
    }
    if (!interior) continue;
    for (const [pid, n] of fitOutParts(interior)) {
      const p = product(pid);
      if (!p) continue;
      const pb = bucket(stepOfNeed(p.need));
      const name = `${n > 1 ? `${n} × ` : ''}${p.brand} ${p.model}`;
      const line: Omit<CostLine, 'price' | 'parts'> = { name };
      if (p.url) line.url = p.url;
      if (p.priceSource) line.note = p.priceSource;
      if (p.price > 0) pb.lines.push(priced(line, p.price * n, { id: pid, need: p.need, n }));
      pb.hours += (Object.hasOwn(HOURS_BY_NEED, p.need) ? HOURS_BY_NEED[p.need] : 0) * n;
    }
  }

  const out: RoadmapStep[] = [];
  for (const def of ROADMAP_STEPS) {
    const b = buckets.get(def.id);
    if (!b || b.lines.length === 0) continue;
    const hours = Math.round(b.hours);
    const proWhy = proReason(def.id, inputs);
    const asked = inputs.pro?.[def.id];
    const pro = hours > 0 && (asked ?? proWhy !== null);
    const labour = contractorLabor(Math.max(0, b.hours - b.kitHours), def.id);
    const lines = [...b.lines];
    let labor = 0;
    let proCost = 0;
    if (pro) {
      labor = labour.cost;
      const line: CostLine = {
        name: `Contractor labor: ${labour.trade}, about ${fmt(labour.proHours)} h at $${labour.rate} an hour`,
        price: labor,
        note: LABOR_NOTE,
      };
      if (ctx) line.parts = serviceParts(labor);
      lines.push(line);
    } else {
      proCost = Math.round(labour.cost + (def.id === 'home' ? b.premium : 0));
    }
    const step: RoadmapStep = {
      id: def.id,
      title: def.title,
      why: def.why,
      lines,
      cost: lines.reduce((s, l) => s + l.price, 0),
      deps: [...def.deps],
      critical: def.id === 'power' && inputs.grid === 'hybrid' ? false : def.critical,
      month: null,
      hours,
      pro,
      proWhy,
      labor,
      proCost,
    };
    if (def.video) step.video = VIDEO_SEARCH + encodeURIComponent(def.video);
    out.push(step);
  }
  return out;
}
