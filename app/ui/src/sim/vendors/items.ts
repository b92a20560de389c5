// The showcase products as catalog items: a drawn model per product (registered once per page),
// a roof footprint for each panel, and the maker items each designer's catalog takes.
import type { CatalogItem, IoLine, ItemIo, ItemSpecs } from '../types';
import type { Catalog } from '../catalog';
import { marketSearchUrl } from '../content/links';
import { MODEL_BUILDERS } from '../models/registry';
import { PANEL_MOUNTS } from '../interior/mounts';
import { VENDOR_GROUPS, VENDOR_PRODUCTS, type VendorGroup, type VendorProduct } from './data';
import { displayName } from './names';
import { priceEstimate, type PriceEstimate } from './estimates';
import { vendorParts } from './kit';

export const MAKER_SOURCE = 'vendor';
/** The month listed prices were checked. */
export const MAKER_PRICE_CHECKED = '2026-10';
/** How a maker panel stands on its own frame, and the way its cells face. */
const PANEL_TILT = 30;
const PANEL_FACE = '+x';
/** A solar panel's day in peak sun hours. */
const PEAK_SUN_H = 4;
/** A fridge's compressor runs about a third of the day. */
const FRIDGE_DUTY = 0.33;
/** A fridge's day when its draw is not known (Wh). */
const FRIDGE_DEFAULT_WH = 350;
/** A pump runs about a quarter of an hour a day. */
const PUMP_HOURS = 0.25;
const GRAVITY_GALLONS = 2.25;
const DRINKING_GAL_DAY = 3;
const STOVE_WOOD_LB = 30;

/** The revenue-rank sources of a row: its sources only when it states the basis too. */
export function rankSources(p: Pick<VendorProduct, 'rev' | 'src'>): string[] {
  return p.rev.trim() !== '' ? p.src.filter((s) => s.trim() !== '') : [];
}

export function groupOf(key: VendorGroup): (typeof VENDOR_GROUPS)[number] {
  return VENDOR_GROUPS.find((g) => g.key === key)!;
}

/** "<kW> kW" with at most one decimal from 1000 W on, else "<W> W". */
export function powerText(w: number): string {
  return w >= 1000 ? `${Math.round(w / 100) / 10} kW` : `${w} W`;
}

const num = (v: unknown): number | undefined =>
  typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : undefined;

/** The text of a figure when the row has it. */
const when = (v: number | undefined, text: (v: number) => string): string | undefined =>
  v === undefined ? undefined : text(v);

/** Width, depth and height in whole centimetres, then the weight when known. */
export function sizeText(p: VendorProduct): string {
  const cm = p.dims.map((m) => String(Math.round(m * 100))).join(' × ');
  return `${cm} cm` + (p.kg !== undefined ? `, ${p.kg} kg` : '');
}

function noteOf(p: VendorProduct, est: PriceEstimate | undefined): string {
  const label = groupOf(p.cat).label;
  const rank =
    rankSources(p).length > 0
      ? `#${p.rank} maker by revenue`
      : 'one of ten makers in the Brands showcase';
  const size = sizeText(p) + (p.verify ? ' (size not confirmed by the maker)' : '');
  const price = est ? ` Price is an estimate (${est.basis}); get a quote.` : '';
  return `${label}: ${rank}. ${size}.${price}`;
}

interface Flows {
  specs: ItemSpecs;
  inputs: string[];
  outputs: string[];
  io: ItemIo;
}

/** A line with only the fields that have values. */
function line(
  flow: IoLine['flow'],
  fields: { perDay?: number; unit?: string; label?: string; note?: string },
): IoLine {
  const out: IoLine = { flow };
  if (fields.perDay !== undefined) {
    out.perDay = fields.perDay;
    if (fields.unit) out.unit = fields.unit;
  }
  if (fields.label) out.label = fields.label;
  if (fields.note) out.note = fields.note;
  return out;
}

function storageFlows(p: VendorProduct): Flows {
  const { wh, solar_w: solar, w, surge_w: surge } = p.s;
  const surgeText = when(num(surge), (v) => `, ${powerText(v)} surge`) ?? '';
  const cont = when(num(w), (v) => `${powerText(v)} continuous${surgeText}`);
  return {
    specs: num(wh) ? { wh } : {},
    inputs: ['solar'],
    outputs: ['power'],
    io: {
      inputs: [
        line('electricity', {
          label: 'Solar or wall charge',
          note: when(num(solar), (v) => `up to ${powerText(v)} of solar`),
        }),
      ],
      outputs: [
        line('electricity', { perDay: num(wh), unit: 'Wh stored', label: '120 V AC', note: cont }),
      ],
    },
  };
}

function panelFlows(p: VendorProduct): Flows {
  const w = num(p.s.w);
  const eff = num(p.s.efficiency);
  return {
    specs: w ? { watts: w } : {},
    inputs: ['sun'],
    outputs: ['solar'],
    io: {
      inputs: [line('sunlight', { perDay: PEAK_SUN_H, unit: 'peak sun h' })],
      outputs: [
        line('electricity', {
          perDay: w === undefined ? undefined : w * 3,
          unit: 'Wh/day',
          label: 'Solar power',
          note: when(eff, (v) => `${v} % efficient`),
        }),
      ],
    },
  };
}

function inverterFlows(p: VendorProduct): Flows {
  const pv = num(p.s.pv_w);
  const w = num(p.s.w);
  return {
    specs: {},
    inputs: ['solar'],
    outputs: ['power'],
    io: {
      inputs: [
        line('electricity', {
          label: 'DC from panels and batteries',
          note: when(pv, (v) => `up to ${powerText(v)} of panels`),
        }),
      ],
      outputs: [
        line('electricity', {
          label: '120/240 V AC',
          note: when(w, (v) => `${powerText(v)} continuous`),
        }),
      ],
    },
  };
}

/** Propane, LP or natural gas in the fuel text makes a gas input. */
export function burnsGas(fuel: string): boolean {
  return /propane|natural gas|\blp\b/i.test(fuel);
}

function generatorFlows(p: VendorProduct): Flows {
  const fuel = typeof p.s.fuel === 'string' && p.s.fuel.trim() !== '' ? p.s.fuel : 'gasoline';
  const bare = fuel.replace(/\s*\([^)]*\)/g, '').trim();
  const gas = burnsGas(fuel);
  const w = num(p.s.w);
  return {
    specs: {},
    inputs: [gas ? 'propane' : 'fuel'],
    outputs: ['power'],
    io: {
      inputs: [line(gas ? 'gas' : 'fuel', { label: bare.charAt(0).toUpperCase() + bare.slice(1) })],
      outputs: [
        line('electricity', {
          label: 'Backup power',
          note: when(w, (v) => `${powerText(v)} running`),
        }),
      ],
    },
  };
}

function fridgeFlows(p: VendorProduct): Flows {
  const draw = num(p.s.draw_w);
  const load = draw ? Math.round(draw * 24 * FRIDGE_DUTY) : FRIDGE_DEFAULT_WH;
  const litres = num(p.s.litres);
  return {
    specs: { loadWhDay: load },
    inputs: ['power'],
    outputs: ['cold storage'],
    io: {
      inputs: [
        line('electricity', { perDay: load, unit: 'Wh/day', note: '≈ a third of the day running' }),
      ],
      outputs: [line('food', { label: 'Cold storage' + (litres ? ` (${litres} L)` : '') })],
    },
  };
}

function stoveFlows(p: VendorProduct): Flows {
  const btu = num(p.s.btu);
  const sqft = num(p.s.sqft);
  return {
    specs: btu ? { btu, cooking: true } : { cooking: true },
    inputs: ['firewood'],
    outputs: ['heat'],
    io: {
      inputs: [
        line('fuel', {
          perDay: STOVE_WOOD_LB,
          unit: 'lb/day',
          label: 'Firewood',
          note: 'heating season',
        }),
      ],
      outputs: [
        line('heat', {
          perDay: btu,
          unit: 'BTU/h',
          note: when(sqft, (v) => `heats up to ${v} sq ft`),
        }),
        line('food', { label: 'Stovetop cooking' }),
      ],
    },
  };
}

function toiletFlows(p: VendorProduct): Flows {
  const fan = num(p.s.fan_w);
  const load = fan === undefined ? undefined : Math.round(fan * 24);
  const inputs: IoLine[] = [
    line('blackwater', { perDay: 1, unit: 'lb/day', label: 'Humanure', note: 'per person' }),
  ];
  if (load) inputs.push(line('electricity', { perDay: load, unit: 'Wh/day', label: 'Vent fan' }));
  inputs.push(line('compost', { perDay: 0.1, unit: 'lb/day', label: 'Coco coir / peat' }));
  return {
    specs: load ? { toilet: true, loadWhDay: load } : { toilet: true },
    inputs: load ? ['power', 'peat'] : ['peat'],
    outputs: ['compost'],
    io: {
      inputs,
      outputs: [line('compost', { perDay: 1, unit: 'lb/day', label: 'Compost feedstock' })],
    },
  };
}

function filterFlows(p: VendorProduct): Flows {
  if (p.f?.wholeHouse) {
    const w = num(p.s.w);
    const load = w === undefined ? undefined : Math.round(w * 24);
    const gpm = num(p.s.gpm);
    const inputs = [line('water', { label: 'Well water' })];
    if (load)
      inputs.push(line('electricity', { perDay: load, unit: 'Wh/day', label: 'UV lamp or valve' }));
    return {
      specs: load ? { loadWhDay: load } : {},
      inputs: ['well'],
      outputs: ['water'],
      io: {
        inputs,
        outputs: [
          line('water', { label: 'Filtered water', note: when(gpm, (v) => `${v} gal/min`) }),
        ],
      },
    };
  }
  const gph = num(p.s.gph);
  return {
    specs: { gallons: GRAVITY_GALLONS },
    inputs: ['rain', 'well'],
    outputs: ['drinking water'],
    io: {
      inputs: [
        line('water', { perDay: DRINKING_GAL_DAY, unit: 'gal/day', label: 'Rain or well water' }),
      ],
      outputs: [
        line('water', {
          perDay: DRINKING_GAL_DAY,
          unit: 'gal/day',
          label: 'Drinking water',
          note: when(gph, (v) => `filters ≈${v} gal/h`),
        }),
      ],
    },
  };
}

/** A pump that draws from a well: its name or shape says submersible, jet or well. */
export function isWellPump(p: VendorProduct): boolean {
  const words = `${displayName(p)} ${p.product}`;
  return /submersible|jet|well/i.test(words) || p.f?.submersible === true || p.f?.jet === true;
}

function pumpFlows(p: VendorProduct): Flows {
  const well = isWellPump(p);
  const solar = p.f?.solar === true;
  const w = num(p.s.w);
  const load = !solar && w ? Math.round(w * PUMP_HOURS) : undefined;
  const gpm = num(p.s.gpm);
  const head = num(p.s.head_ft);
  const specs: ItemSpecs = {};
  if (well) specs.waterSource = true;
  if (load) specs.loadWhDay = load;
  return {
    specs,
    inputs: well ? ['well', solar ? 'sun' : 'power'] : ['water', 'power'],
    outputs: ['water'],
    io: {
      inputs: [
        line('water', { label: well ? 'Groundwater (drilled well)' : 'Water from a tank' }),
        solar
          ? line('sunlight', {
              perDay: PEAK_SUN_H,
              unit: 'peak sun h',
              label: 'Its own solar panels',
            })
          : line('electricity', { perDay: load, unit: 'Wh/day', note: '≈15 min of pumping a day' }),
      ],
      outputs: [
        line('water', {
          label: well ? 'Well water' : 'Pressurised water',
          note: when(
            gpm,
            (v) => `up to ${v} gal/min` + (when(head, (h) => `, ${h} ft of head`) ?? ''),
          ),
        }),
      ],
    },
  };
}

const FLOWS: Record<VendorGroup, (p: VendorProduct) => Flows> = {
  'power-station': storageFlows,
  'home-battery': storageFlows,
  'solar-panel': panelFlows,
  inverter: inverterFlows,
  generator: generatorFlows,
  fridge: fridgeFlows,
  'wood-stove': stoveFlows,
  'compost-toilet': toiletFlows,
  'water-filter': filterFlows,
  'water-pump': pumpFlows,
};

/** The catalog item of one product. */
export function makerItem(p: VendorProduct): CatalogItem {
  const est = priceEstimate(p);
  const price = p.price > 0 ? p.price : (est?.lo ?? 0);
  const link = est?.url ?? (p.url || marketSearchUrl(`${p.brand} ${p.model}`.trim()));
  const flows = FLOWS[p.cat](p);
  const ranks = rankSources(p);
  const item: CatalogItem = {
    id: p.id,
    name: displayName(p),
    category: groupOf(p.cat).category,
    price,
    vendor: p.brand,
    affiliate_url: link,
    builder: p.id,
    ...flows,
    note: noteOf(p, est),
    priceVerified: est ? est.verified === true : true,
    priceSources: [{ retailer: !est || est.verified ? p.brand : 'estimate', price, url: link }],
    source: MAKER_SOURCE,
    group: p.cat,
    rank: p.rank,
  };
  if (est && est.hi > est.lo) item.priceHigh = est.hi;
  if (!est?.ours) item.priceCheckedAt = MAKER_PRICE_CHECKED;
  if (p.rev.trim() !== '') item.about = p.rev;
  if (ranks.length > 0) item.rankSources = ranks;
  return item;
}

/** The maker items of the rows, without their models (for sums made away from the designer). */
export function makerItems(rows: readonly VendorProduct[] = VENDOR_PRODUCTS): CatalogItem[] {
  return rows.map(makerItem);
}

/** The drawn model of every product and the roof footprint of every panel; once per page. */
export function registerMakerModels(rows: readonly VendorProduct[] = VENDOR_PRODUCTS): void {
  for (const p of rows) {
    if (!Object.hasOwn(MODEL_BUILDERS, p.id))
      MODEL_BUILDERS[p.id] = { label: displayName(p), build: (rng) => vendorParts(p, rng) };
    if (p.cat === 'solar-panel' && !Object.hasOwn(PANEL_MOUNTS, p.id))
      PANEL_MOUNTS[p.id] = {
        tilt: PANEL_TILT,
        face: PANEL_FACE,
        roof: { w: p.dims[0], d: p.dims[1] },
      };
  }
}

/** The models (once per page) and the maker items into this designer's own catalog. */
export function registerMakerProducts(
  catalog: Catalog,
  rows: readonly VendorProduct[] = VENDOR_PRODUCTS,
): void {
  registerMakerModels(rows);
  for (const p of rows) if (!catalog.byId.has(p.id)) catalog.register(makerItem(p));
}
