// The household balance: one row per basic need with a status, a short tag,
// a sentence of detail and up to three catalog items to add.
import type { CatalogItem, FlowId } from './types';
import { inLibrary, REPLACEMENTS, type Catalog } from './catalog';
import { qtyText } from './flows';
import { fmtInt, solarWhDay } from './solvane';
import type { FlowGraph, FlowTotal } from './flowgraph';

/** The panel a power gap is counted in. */
const PANEL_W = 200;

export type BalanceKey =
  'water' | 'food' | 'power' | 'heat' | 'shelter' | 'sanitation' | 'gas' | 'fuel';
export type BalanceStatus = 'met' | 'tight' | 'short' | 'na';

export interface BalanceSuggestion {
  id: string;
  name: string;
  why: string;
}

export interface BalanceRow {
  key: BalanceKey;
  label: string;
  flow: FlowId;
  supply: number;
  demand: number;
  unit: string;
  status: BalanceStatus;
  tag: string;
  detail: string;
  suggest: BalanceSuggestion[];
}

const EPS = 0.000001;

/**
 * The item to suggest for an id: the item itself when the library shows it, or,
 * for a retired item, the custom build that replaced it. Replacements are
 * offered even while custom builds are hidden from the library, since the
 * designer offers them through its Build tab.
 */
export function suggestionFor(id: string, catalog: Catalog): CatalogItem | undefined {
  const item = catalog.byId.get(id);
  if (!item) return undefined;
  if (item.retired) {
    const rep = REPLACEMENTS[id] ? catalog.byId.get(REPLACEMENTS[id]) : undefined;
    return rep && !rep.retired ? rep : undefined;
  }
  return inLibrary(item) ? item : undefined;
}

const zero = (flow: FlowId, unit: string): FlowTotal => ({
  flow,
  unit,
  produced: 0,
  market: 0,
  demand: 0,
  short: 0,
  spare: 0,
  storage: 0,
  storageUnit: '',
  consumers: 0,
});

/**
 * The rows of the household balance for a graph and the items placed on the lot; suggestions
 * come from the catalog.
 */
export function householdBalance(
  graph: FlowGraph,
  items: readonly CatalogItem[],
  catalog: Catalog,
): BalanceRow[] {
  const t = (f: FlowId, unit: string) => graph.totals[f] ?? zero(f, unit);
  const ids = new Set(items.map((i) => i.id));
  const builders = new Set(items.filter((i) => i.source === 'custom').map((i) => i.builder));
  const placed = (id: string): boolean => {
    if (ids.has(id)) return true;
    const rep = REPLACEMENTS[id];
    if (rep && ids.has(rep)) return true;
    const b = catalog.byId.get(id)?.builder;
    return b !== undefined && builders.has(b);
  };
  const suggest = (list: [string, string, boolean][]): BalanceSuggestion[] => {
    const out: BalanceSuggestion[] = [];
    for (const [id, why, when] of list) {
      if (!when || out.length >= 3) continue;
      const it = suggestionFor(id, catalog);
      if (it && !out.some((s) => s.id === it.id)) out.push({ id: it.id, name: it.name, why });
    }
    return out;
  };
  const people = graph.people.length;
  const rows: BalanceRow[] = [];

  // 1. water
  {
    const w = t('water', 'gal/day');
    const roof = items.some((i) => (i.specs?.roofM2 ?? 0) > 0);
    const tank = items.some((i) => ['ibc', 'barrel', 'cistern'].includes(i.builder));
    const source = items.some((i) => i.specs?.waterSource);
    let status: BalanceStatus = 'met';
    let tag = 'Met';
    let detail: string;
    if (w.produced + EPS < w.demand) {
      if (w.market > 0) {
        const d = w.storage / w.demand;
        status = 'tight';
        tag = 'Hauled';
        detail = `${qtyText(w.market, 'gal')} a day hauled in — ${qtyText(w.storage, 'gal')} stored lasts ${d < 1 ? 'under a day' : Math.floor(d) + ' days'} between refills.`;
      } else {
        status = 'short';
        tag = 'Short';
        detail = `${qtyText(w.short, 'gal/day')} short — nothing stores or supplies water.`;
      }
    } else {
      const sources = [
        graph.nodes.some((n) => n.id === 'rain') ? 'rain' : '',
        source ? 'the well' : '',
      ]
        .filter(Boolean)
        .join(' + ');
      detail = `${qtyText(w.produced, 'gal')} a day from ${sources || 'on-site sources'}.`;
    }
    const notMet = status !== 'met';
    rows.push({
      key: 'water',
      label: 'Water',
      flow: 'water',
      supply: w.produced + w.market,
      demand: w.demand,
      unit: 'gal/day',
      status,
      tag,
      detail,
      suggest: suggest([
        ['ibc', 'catch rain off your roof', notMet && roof && !tank],
        ['aquatainer', 'carry water', notMet && w.storage <= 0],
        ['wellpump', 'a well ends hauling', notMet && !placed('wellpump')],
        ['barrel', 'more catchment storage', notMet && roof && tank],
      ]),
    });
  }

  // 2. food
  {
    const f = t('food', 'kcal/day');
    let status: BalanceStatus;
    let tag: string;
    let detail: string;
    if (graph.cookers > 0) {
      if (f.produced >= f.demand) {
        status = 'met';
        tag = 'Grown';
        detail = `All ${qtyText(f.demand, 'kcal')} grown on site.`;
      } else {
        const p = f.demand > 0 ? Math.min(100, Math.round((100 * f.produced) / f.demand)) : 0;
        const cost = Math.round(8 * people * (1 - f.produced / Math.max(1, f.demand)));
        status = 'tight';
        tag = 'Bought';
        detail = `${p > 0 ? p + ' % grown — ' : ''}${qtyText(f.demand - f.produced, 'kcal')} a day from groceries (≈$${cost}/day, USDA Thrifty Food Plan).`;
      }
    } else {
      status = 'short';
      tag = 'No stove';
      detail = `${qtyText(f.demand, 'kcal')} a day but nothing to cook on.`;
    }
    const cooks = graph.cookers > 0;
    rows.push({
      key: 'food',
      label: 'Food',
      flow: 'food',
      supply: f.produced,
      demand: f.demand,
      unit: 'kcal/day',
      status,
      tag,
      detail,
      suggest: suggest([
        ['coop', '≈300 kcal of eggs a day', cooks && !placed('coop')],
        ['bed', 'greens & veg', cooks],
        ['greenhouse', 'longer season', cooks && !placed('greenhouse')],
        ['gosunsport', 'solar oven, no fuel', !cooks],
        ['gasone', 'quick butane burner', !cooks],
      ]),
    });
  }

  // 3. power
  {
    const e = t('electricity', 'Wh/day');
    const f = solarWhDay(PANEL_W, graph.psh);
    const gap = Math.max(0, e.demand - e.produced);
    let status: BalanceStatus = 'met';
    let tag = 'Met';
    const battery =
      e.storage > 0
        ? ` · ${qtyText(e.storage, 'Wh')} battery (${(e.storage / Math.max(1, e.demand)).toFixed(1)} days)`
        : '';
    let detail = `${qtyText(e.produced, 'Wh')} made · ${qtyText(e.demand, 'Wh')} used a day${battery}.`;
    if (e.demand <= 0 && e.produced <= 0) {
      status = 'na';
      tag = 'None';
      detail = 'No electrical loads.';
    } else if (gap > 0) {
      status = e.produced > 0 && e.produced >= 0.7 * e.demand ? 'tight' : 'short';
      tag = 'Short';
      detail = `${qtyText(gap, 'Wh/day')} short — about ${Math.ceil(gap / f)} × 200 W panel at ${graph.psh.toFixed(1)} sun-h.`;
    } else if (e.storage <= 0) {
      status = 'tight';
      tag = 'No battery';
      detail = `${qtyText(e.produced, 'Wh')} made a day but nothing stores it for the night.`;
    }
    const open = status !== 'met' && status !== 'na';
    rows.push({
      key: 'power',
      label: 'Power',
      flow: 'electricity',
      supply: e.produced,
      demand: e.demand,
      unit: 'Wh/day',
      status,
      tag,
      detail,
      suggest: suggest([
        ['panel200', `≈${Math.ceil(gap / f)} needed`, open && gap > 0],
        ['delta3classic', 'store a day of power', open && e.storage <= 0],
        ['array', '1.6 kW ground mount', open && gap > 3 * f],
      ]),
    });
  }

  // 4. heat
  {
    const h = t('heat', 'BTU/h');
    const load = graph.heatDesign;
    const tmin = Math.round(graph.climate.tmin);
    const fuelShort = (graph.totals.fuel?.short ?? 0) > 0;
    const gasShort = (graph.totals.gas?.short ?? 0) > 0;
    let status: BalanceStatus;
    let tag: string;
    let detail: string;
    if (load <= 0) {
      status = 'met';
      tag = 'Mild';
      detail = `Winter lows near ${tmin}°F — little heating needed.`;
    } else if (h.produced < load) {
      status = h.produced > 0 ? 'tight' : 'short';
      tag = 'Short';
      detail = `${qtyText(load - h.produced, 'BTU/h')} short of the ${qtyText(load, 'BTU/h')} winter load (${tmin}°F lows${graph.climate.assumed ? ', assumed' : ''}).`;
    } else if (fuelShort || gasShort) {
      status = 'tight';
      tag = 'No fuel';
      detail = `Heaters cover ${qtyText(load, 'BTU/h')} but ${fuelShort ? 'firewood' : 'gas'} runs short.`;
    } else {
      status = 'met';
      tag = 'Met';
      detail = `Design load ${qtyText(load, 'BTU/h')} at ${tmin}°F · ≈${fmtInt(graph.climate.hdd)} degree days a year.`;
    }
    const open = status !== 'met';
    const gap = load - h.produced;
    rows.push({
      key: 'heat',
      label: 'Heat',
      flow: 'heat',
      supply: h.produced,
      demand: load,
      unit: 'BTU/h',
      status,
      tag,
      detail,
      suggest: suggest([
        ['littlebuddy', '3,800 BTU/h propane', open && h.produced < load && gap <= 3800],
        ['woodstove', '40,000 BTU/h', open && h.produced < load && gap > 3800],
        ['firewood', 'a cord of seasoned wood', open && fuelShort],
        ['propane20', '20 lb propane', open && gasShort],
      ]),
    });
  }

  // 5. shelter
  {
    const s = t('shelter', 'beds');
    const beds = s.produced;
    const status: BalanceStatus = beds >= people ? 'met' : beds > 0 ? 'tight' : 'short';
    const missing = people - beds;
    const detail =
      status === 'met'
        ? `Sleeps ${fmtInt(beds)} · ${people} ${people === 1 ? 'person' : 'people'}.`
        : `${fmtInt(missing)} ${missing === 1 ? 'person has' : 'people have'} no bed.`;
    rows.push({
      key: 'shelter',
      label: 'Shelter',
      flow: 'shelter',
      supply: beds,
      demand: people,
      unit: 'beds',
      status,
      tag: status === 'met' ? 'Met' : 'Short',
      detail,
      suggest: suggest([
        ['belltent', 'sleeps 4, under $1k', status !== 'met'],
        ['cabin', 'shed cabin kit', status !== 'met'],
      ]),
    });
  }

  // 6. sanitation
  {
    const b = t('blackwater', 'lb/day');
    const c = b.produced;
    const u = Math.max(0, c - b.spare);
    const grey = graph.totals.greywater?.spare ?? 0;
    const toilets = items.filter((i) => i.specs?.toilet).length;
    let status: BalanceStatus;
    let tag: string;
    let detail: string;
    if (u + EPS >= c && grey <= 0.05) {
      status = 'met';
      tag = 'Met';
    } else if (u + EPS >= c) {
      status = 'tight';
      tag = 'Greywater';
    } else {
      status = 'short';
      tag = u > 0 ? 'Too small' : 'No toilet';
    }
    if (status === 'short') {
      detail =
        u > 0
          ? `The toilet handles ${qtyText(u, 'lb')} a day; ${qtyText(c - u, 'lb/day')} more needs a second toilet or a bigger one.`
          : `${qtyText(c - u, 'lb/day')} of humanure has nowhere to go.`;
    } else {
      detail = `${toilets > 1 ? 'Toilets handle' : 'Toilet handles'} ${qtyText(c, 'lb')} a day${grey > 0.05 ? ` · ${qtyText(grey, 'gal')} greywater a day is unrouted` : ''}.`;
    }
    rows.push({
      key: 'sanitation',
      label: 'Sanitation',
      flow: 'blackwater',
      supply: u,
      demand: c,
      unit: 'lb/day',
      status,
      tag,
      detail,
      suggest: suggest([
        ['luggableloo', '$22 bucket toilet', status === 'short'],
        ['natureshead', 'urine-diverting', status === 'short'],
        ['greywater', 'water trees with it', grey > 0.05 && !placed('greywater')],
      ]),
    });
  }

  // 7. cooking gas and firewood, where they are used
  for (const [key, flow, label, own, why] of [
    ['gas', 'gas', 'Cooking gas', 'propane20', 'refillable 20 lb tank'],
    ['fuel', 'fuel', 'Firewood', 'firewood', 'a cord, delivered'],
  ] as const) {
    const x = graph.totals[flow];
    if (!x || x.demand <= 0) continue;
    let status: BalanceStatus;
    let tag: string;
    let detail: string;
    if (x.short > 0) {
      status = 'short';
      tag = 'Short';
      detail = `${qtyText(x.short, 'lb/day')} short — nothing stores or supplies it.`;
    } else if (x.market > 0) {
      status = 'tight';
      tag = 'Bought';
      detail = `${qtyText(x.market, 'lb')} a day bought · ${qtyText(x.storage, 'lb')} stored lasts ${Math.floor(x.storage / Math.max(0.01, x.demand))} days.`;
    } else {
      status = 'met';
      tag = 'Met';
      detail = `${qtyText(x.produced, 'lb')} a day made on site.`;
    }
    const short = status === 'short';
    rows.push({
      key,
      label,
      flow,
      supply: x.produced + x.market,
      demand: x.demand,
      unit: 'lb/day',
      status,
      tag,
      detail,
      suggest: suggest([
        [own, why, short],
        [
          'puxin',
          'make your own gas',
          short && key === 'gas' && !placed('homebiogas') && !placed('puxin'),
        ],
      ]),
    });
  }
  return rows;
}
