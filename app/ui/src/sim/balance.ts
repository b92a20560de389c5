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

/** A suggestion to consider: the item, why, and whether the row's state calls for it. */
type SuggestionCase = readonly [id: string, why: string, when: boolean];

/** What every row of the balance reads: the graph, the placed items and the catalog. */
interface BalanceContext {
  graph: FlowGraph;
  items: readonly CatalogItem[];
  people: number;
  /** A flow's totals, or zeros when the graph has none. */
  total(flow: FlowId, unit: string): FlowTotal;
  /** Whether an item, its replacement or another build of its builder is on the lot. */
  placed(id: string): boolean;
  /** Up to three items of the cases whose condition holds, each once. */
  suggest(cases: readonly SuggestionCase[]): BalanceSuggestion[];
}

function balanceContext(
  graph: FlowGraph,
  items: readonly CatalogItem[],
  catalog: Catalog,
): BalanceContext {
  const ids = new Set(items.map((i) => i.id));
  const builders = new Set(items.filter((i) => i.source === 'custom').map((i) => i.builder));
  return {
    graph,
    items,
    people: graph.people.length,
    total: (f, unit) => graph.totals[f] ?? zero(f, unit),
    placed: (id) => {
      if (ids.has(id)) return true;
      const rep = REPLACEMENTS[id];
      if (rep && ids.has(rep)) return true;
      const b = catalog.byId.get(id)?.builder;
      return b !== undefined && builders.has(b);
    },
    suggest: (cases) => {
      const out: BalanceSuggestion[] = [];
      for (const [id, why, when] of cases) {
        if (!when || out.length >= 3) continue;
        const it = suggestionFor(id, catalog);
        if (it && !out.some((s) => s.id === it.id)) out.push({ id: it.id, name: it.name, why });
      }
      return out;
    },
  };
}

/** A row's verdict: its status, the short tag and the sentence of detail. */
interface Verdict {
  status: BalanceStatus;
  tag: string;
  detail: string;
}

function waterVerdict(c: BalanceContext, w: FlowTotal): Verdict {
  if (w.produced + EPS < w.demand) {
    if (w.market > 0) {
      const d = w.storage / w.demand;
      return {
        status: 'tight',
        tag: 'Hauled',
        detail: `${qtyText(w.market, 'gal')} a day hauled in — ${qtyText(w.storage, 'gal')} stored lasts ${d < 1 ? 'under a day' : Math.floor(d) + ' days'} between refills.`,
      };
    }
    return {
      status: 'short',
      tag: 'Short',
      detail: `${qtyText(w.short, 'gal/day')} short — nothing stores or supplies water.`,
    };
  }
  const source = c.items.some((i) => i.specs?.waterSource);
  const sources = [
    c.graph.nodes.some((n) => n.id === 'rain') ? 'rain' : '',
    source ? 'the well' : '',
  ]
    .filter(Boolean)
    .join(' + ');
  return {
    status: 'met',
    tag: 'Met',
    detail: `${qtyText(w.produced, 'gal')} a day from ${sources || 'on-site sources'}.`,
  };
}

function waterRow(c: BalanceContext): BalanceRow {
  const w = c.total('water', 'gal/day');
  const roof = c.items.some((i) => (i.specs?.roofM2 ?? 0) > 0);
  const tank = c.items.some((i) => ['ibc', 'barrel', 'cistern'].includes(i.builder));
  const verdict = waterVerdict(c, w);
  const notMet = verdict.status !== 'met';
  return {
    key: 'water',
    label: 'Water',
    flow: 'water',
    supply: w.produced + w.market,
    demand: w.demand,
    unit: 'gal/day',
    ...verdict,
    suggest: c.suggest([
      ['ibc', 'catch rain off your roof', notMet && roof && !tank],
      ['aquatainer', 'carry water', notMet && w.storage <= 0],
      ['wellpump', 'a well ends hauling', notMet && !c.placed('wellpump')],
      ['barrel', 'more catchment storage', notMet && roof && tank],
    ]),
  };
}

function foodVerdict(c: BalanceContext, f: FlowTotal): Verdict {
  if (c.graph.cookers <= 0) {
    return {
      status: 'short',
      tag: 'No stove',
      detail: `${qtyText(f.demand, 'kcal')} a day but nothing to cook on.`,
    };
  }
  if (f.produced >= f.demand) {
    return {
      status: 'met',
      tag: 'Grown',
      detail: `All ${qtyText(f.demand, 'kcal')} grown on site.`,
    };
  }
  const p = f.demand > 0 ? Math.min(100, Math.round((100 * f.produced) / f.demand)) : 0;
  const cost = Math.round(8 * c.people * (1 - f.produced / Math.max(1, f.demand)));
  return {
    status: 'tight',
    tag: 'Bought',
    detail: `${p > 0 ? p + ' % grown — ' : ''}${qtyText(f.demand - f.produced, 'kcal')} a day from groceries (≈$${cost}/day, USDA Thrifty Food Plan).`,
  };
}

function foodRow(c: BalanceContext): BalanceRow {
  const f = c.total('food', 'kcal/day');
  const cooks = c.graph.cookers > 0;
  return {
    key: 'food',
    label: 'Food',
    flow: 'food',
    supply: f.produced,
    demand: f.demand,
    unit: 'kcal/day',
    ...foodVerdict(c, f),
    suggest: c.suggest([
      ['coop', '≈300 kcal of eggs a day', cooks && !c.placed('coop')],
      ['bed', 'greens & veg', cooks],
      ['greenhouse', 'longer season', cooks && !c.placed('greenhouse')],
      ['gosunsport', 'solar oven, no fuel', !cooks],
      ['gasone', 'quick butane burner', !cooks],
    ]),
  };
}

/** `perPanel`: what one counted panel makes a day at the site's sun hours. */
function powerVerdict(c: BalanceContext, e: FlowTotal, gap: number, perPanel: number): Verdict {
  if (e.demand <= 0 && e.produced <= 0) {
    return { status: 'na', tag: 'None', detail: 'No electrical loads.' };
  }
  if (gap > 0) {
    return {
      status: e.produced > 0 && e.produced >= 0.7 * e.demand ? 'tight' : 'short',
      tag: 'Short',
      detail: `${qtyText(gap, 'Wh/day')} short — about ${Math.ceil(gap / perPanel)} × 200 W panel at ${c.graph.psh.toFixed(1)} sun-h.`,
    };
  }
  if (e.storage <= 0) {
    return {
      status: 'tight',
      tag: 'No battery',
      detail: `${qtyText(e.produced, 'Wh')} made a day but nothing stores it for the night.`,
    };
  }
  // Met with a battery: it says how many days the battery holds.
  const battery = ` · ${qtyText(e.storage, 'Wh')} battery (${(e.storage / Math.max(1, e.demand)).toFixed(1)} days)`;
  return {
    status: 'met',
    tag: 'Met',
    detail: `${qtyText(e.produced, 'Wh')} made · ${qtyText(e.demand, 'Wh')} used a day${battery}.`,
  };
}

function powerRow(c: BalanceContext): BalanceRow {
  const e = c.total('electricity', 'Wh/day');
  const f = solarWhDay(PANEL_W, c.graph.psh);
  const gap = Math.max(0, e.demand - e.produced);
  const verdict = powerVerdict(c, e, gap, f);
  const open = verdict.status !== 'met' && verdict.status !== 'na';
  return {
    key: 'power',
    label: 'Power',
    flow: 'electricity',
    supply: e.produced,
    demand: e.demand,
    unit: 'Wh/day',
    ...verdict,
    suggest: c.suggest([
      ['panel200', `≈${Math.ceil(gap / f)} needed`, open && gap > 0],
      ['delta3classic', 'store a day of power', open && e.storage <= 0],
      ['array', '1.6 kW ground mount', open && gap > 3 * f],
    ]),
  };
}

function heatVerdict(
  c: BalanceContext,
  h: FlowTotal,
  fuelShort: boolean,
  gasShort: boolean,
): Verdict {
  const load = c.graph.heatDesign;
  const tmin = Math.round(c.graph.climate.tmin);
  if (load <= 0) {
    return {
      status: 'met',
      tag: 'Mild',
      detail: `Winter lows near ${tmin}°F — little heating needed.`,
    };
  }
  if (h.produced < load) {
    return {
      status: h.produced > 0 ? 'tight' : 'short',
      tag: 'Short',
      detail: `${qtyText(load - h.produced, 'BTU/h')} short of the ${qtyText(load, 'BTU/h')} winter load (${tmin}°F lows${c.graph.climate.assumed ? ', assumed' : ''}).`,
    };
  }
  if (fuelShort || gasShort) {
    return {
      status: 'tight',
      tag: 'No fuel',
      detail: `Heaters cover ${qtyText(load, 'BTU/h')} but ${fuelShort ? 'firewood' : 'gas'} runs short.`,
    };
  }
  return {
    status: 'met',
    tag: 'Met',
    detail: `Design load ${qtyText(load, 'BTU/h')} at ${tmin}°F · ≈${fmtInt(c.graph.climate.hdd)} degree days a year.`,
  };
}

function heatRow(c: BalanceContext): BalanceRow {
  const h = c.total('heat', 'BTU/h');
  const load = c.graph.heatDesign;
  const fuelShort = (c.graph.totals.fuel?.short ?? 0) > 0;
  const gasShort = (c.graph.totals.gas?.short ?? 0) > 0;
  const verdict = heatVerdict(c, h, fuelShort, gasShort);
  const open = verdict.status !== 'met';
  const gap = load - h.produced;
  return {
    key: 'heat',
    label: 'Heat',
    flow: 'heat',
    supply: h.produced,
    demand: load,
    unit: 'BTU/h',
    ...verdict,
    suggest: c.suggest([
      ['littlebuddy', '3,800 BTU/h propane', open && h.produced < load && gap <= 3800],
      ['woodstove', '40,000 BTU/h', open && h.produced < load && gap > 3800],
      ['firewood', 'a cord of seasoned wood', open && fuelShort],
      ['propane20', '20 lb propane', open && gasShort],
    ]),
  };
}

function shelterRow(c: BalanceContext): BalanceRow {
  const beds = c.total('shelter', 'beds').produced;
  const people = c.people;
  const status: BalanceStatus = beds >= people ? 'met' : beds > 0 ? 'tight' : 'short';
  const missing = people - beds;
  const detail =
    status === 'met'
      ? `Sleeps ${fmtInt(beds)} · ${people} ${people === 1 ? 'person' : 'people'}.`
      : `${fmtInt(missing)} ${missing === 1 ? 'person has' : 'people have'} no bed.`;
  return {
    key: 'shelter',
    label: 'Shelter',
    flow: 'shelter',
    supply: beds,
    demand: people,
    unit: 'beds',
    status,
    tag: status === 'met' ? 'Met' : 'Short',
    detail,
    suggest: c.suggest([
      ['belltent', 'sleeps 4, under $1k', status !== 'met'],
      ['cabin', 'shed cabin kit', status !== 'met'],
    ]),
  };
}

/**
 * `made`: pounds a day of humanure; `handled`: what the toilets take of it; `grey`: greywater
 * a day left unrouted.
 */
function sanitationVerdict(made: number, handled: number, grey: number, toilets: number): Verdict {
  const all = handled + EPS >= made;
  if (!all) {
    return {
      status: 'short',
      tag: handled > 0 ? 'Too small' : 'No toilet',
      detail:
        handled > 0
          ? `The toilet handles ${qtyText(handled, 'lb')} a day; ${qtyText(made - handled, 'lb/day')} more needs a second toilet or a bigger one.`
          : `${qtyText(made - handled, 'lb/day')} of humanure has nowhere to go.`,
    };
  }
  return {
    status: grey <= 0.05 ? 'met' : 'tight',
    tag: grey <= 0.05 ? 'Met' : 'Greywater',
    detail: `${toilets > 1 ? 'Toilets handle' : 'Toilet handles'} ${qtyText(made, 'lb')} a day${grey > 0.05 ? ` · ${qtyText(grey, 'gal')} greywater a day is unrouted` : ''}.`,
  };
}

function sanitationRow(c: BalanceContext): BalanceRow {
  const b = c.total('blackwater', 'lb/day');
  const made = b.produced;
  const handled = Math.max(0, made - b.spare);
  const grey = c.graph.totals.greywater?.spare ?? 0;
  const toilets = c.items.filter((i) => i.specs?.toilet).length;
  const verdict = sanitationVerdict(made, handled, grey, toilets);
  return {
    key: 'sanitation',
    label: 'Sanitation',
    flow: 'blackwater',
    supply: handled,
    demand: made,
    unit: 'lb/day',
    ...verdict,
    suggest: c.suggest([
      ['luggableloo', '$22 bucket toilet', verdict.status === 'short'],
      ['natureshead', 'urine-diverting', verdict.status === 'short'],
      ['greywater', 'water trees with it', grey > 0.05 && !c.placed('greywater')],
    ]),
  };
}

/** The fuels that get a row where the household uses them, with the item that supplies each. */
const FUEL_ROWS = [
  { key: 'gas', flow: 'gas', label: 'Cooking gas', own: 'propane20', why: 'refillable 20 lb tank' },
  { key: 'fuel', flow: 'fuel', label: 'Firewood', own: 'firewood', why: 'a cord, delivered' },
] as const;

function fuelVerdict(x: FlowTotal): Verdict {
  if (x.short > 0) {
    return {
      status: 'short',
      tag: 'Short',
      detail: `${qtyText(x.short, 'lb/day')} short — nothing stores or supplies it.`,
    };
  }
  if (x.market > 0) {
    return {
      status: 'tight',
      tag: 'Bought',
      detail: `${qtyText(x.market, 'lb')} a day bought · ${qtyText(x.storage, 'lb')} stored lasts ${Math.floor(x.storage / Math.max(0.01, x.demand))} days.`,
    };
  }
  return { status: 'met', tag: 'Met', detail: `${qtyText(x.produced, 'lb')} a day made on site.` };
}

/** The cooking gas and firewood rows, each only where the household uses it. */
function fuelRows(c: BalanceContext): BalanceRow[] {
  const rows: BalanceRow[] = [];
  for (const { key, flow, label, own, why } of FUEL_ROWS) {
    const x = c.graph.totals[flow];
    if (!x || x.demand <= 0) continue;
    const verdict = fuelVerdict(x);
    const short = verdict.status === 'short';
    rows.push({
      key,
      label,
      flow,
      supply: x.produced + x.market,
      demand: x.demand,
      unit: 'lb/day',
      ...verdict,
      suggest: c.suggest([
        [own, why, short],
        [
          'puxin',
          'make your own gas',
          short && key === 'gas' && !c.placed('homebiogas') && !c.placed('puxin'),
        ],
      ]),
    });
  }
  return rows;
}

/**
 * The rows of the household balance for a graph and the items placed on the lot; suggestions
 * come from the catalog.
 */
export function householdBalance(
  graph: FlowGraph,
  items: readonly CatalogItem[],
  catalog: Catalog,
): BalanceRow[] {
  const c = balanceContext(graph, items, catalog);
  return [
    waterRow(c),
    foodRow(c),
    powerRow(c),
    heatRow(c),
    shelterRow(c),
    sanitationRow(c),
    ...fuelRows(c),
  ];
}
