// The flow graph of a design: placed things, people and outside sources joined
// by flow edges with quantities, unmet needs and surpluses marked as dangles,
// laid out in six columns for the flow diagram.
import type { CatalogItem, CountyClimate, FlowId, IoLine } from './types';
import { FLOW_IDS, FLOWS, flowLabel, flowUnit, qtyNumber, qtyText } from './flows';
import { ioOf } from './catalog';
import { foodKcalDay } from './figures';
import {
  climateOf,
  heatShare,
  isPerson,
  personNeeds,
  profileOf,
  waterGal,
  FLOOR_FT2_PER_PERSON,
  HUMANURE_LB,
  itemGenWh,
  type ClimateSummary,
  type PersonNeeds,
  type ProfileKey,
  type SolvaneMathResult,
  type WaterLevel,
} from './solvane';

export type NodeKind = 'item' | 'person' | 'env' | 'market' | 'sink';
export type DangleKind = 'short' | 'spare' | 'unrouted';

export interface FlowPort {
  flow: FlowId;
  side: 'in' | 'out';
  label: string;
  qty?: number;
  unit: string;
  status?: DangleKind;
}

export interface FlowNode {
  id: string;
  uid?: string;
  itemId?: string;
  builder?: string;
  kind: NodeKind;
  name: string;
  sub: string;
  col: number;
  glyph: FlowId | 'person' | 'market';
  person?: PersonNeeds;
  ghost?: boolean;
  ins: FlowPort[];
  outs: FlowPort[];
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface FlowEdge {
  id: string;
  from: string;
  to: string;
  flow: FlowId;
  qty?: number;
  unit: string;
  hauled?: boolean;
  label?: string;
  back?: boolean;
  lane?: number;
}

export interface FlowDangle {
  node: string;
  side: 'in' | 'out';
  flow: FlowId;
  qty: number;
  unit: string;
  kind: DangleKind;
  text: string;
}

export interface FlowTotal {
  flow: FlowId;
  unit: string;
  produced: number;
  market: number;
  demand: number;
  short: number;
  spare: number;
  storage: number;
  storageUnit: string;
  consumers: number;
}

export interface FlowGraph {
  nodes: FlowNode[];
  edges: FlowEdge[];
  dangles: FlowDangle[];
  totals: Partial<Record<FlowId, FlowTotal>>;
  people: FlowNode[];
  hidden: string[];
  cookers: number;
  climate: ClimateSummary;
  heatDesign: number;
  psh: number;
  bounds: { x0: number; y0: number; x1: number; y1: number };
  colX: (number | null)[];
}

export const COLUMNS = [
  'Sources',
  'Harvest',
  'Store & convert',
  'Shelter',
  'People',
  'Cycle',
] as const;

export interface PlacedThing {
  uid: string;
  item: CatalogItem;
}

export interface FlowContext {
  county?: CountyClimate | null;
  level?: WaterLevel;
  people?: number;
  math: SolvaneMathResult;
}

// Layout constants, in diagram units.
export const NODE_W = 172;
export const NODE_HEADER = 46;
export const PORT_ROW = 19;
export const COL_GAP = 116;
export const STACK_GAP = 20;
const EPS = 0.000001;

/** The unit quantities of each flow are allocated in. */
const ALLOC_UNIT: Record<FlowId, string> = {
  electricity: 'Wh/day',
  water: 'gal/day',
  sunlight: 'peak sun h',
  wind: 'mph',
  heat: 'BTU/h',
  gas: 'lb/day',
  fuel: 'lb/day',
  food: 'kcal/day',
  compost: 'lb/day',
  greywater: 'gal/day',
  blackwater: 'lb/day',
  shelter: 'beds',
  labor: 'h/day',
};

type MarketRule = 'never' | 'store' | 'always';
type Leftover = 'spare' | 'unrouted' | 'none' | 'pile' | 'unroutedShort';

/**
 * How one flow is allocated, in allocation order: whether the market makes up a
 * shortfall (`store`: only through stores; `always`: to each consumer), what
 * becomes of a producer's leftover, and the dangle texts (`{q}` is the quantity).
 */
interface FlowRule {
  flow: FlowId;
  market: MarketRule;
  marketLabel: string;
  leftover: Leftover;
  shortText: string | null;
  spareText: string | null;
}

const RULES: readonly FlowRule[] = [
  {
    flow: 'electricity',
    market: 'never',
    marketLabel: '',
    leftover: 'spare',
    shortText: '{q} short',
    spareText: '+{q} spare',
  },
  {
    flow: 'greywater',
    market: 'never',
    marketLabel: '',
    leftover: 'unrouted',
    shortText: null,
    spareText: '{q} unrouted',
  },
  {
    flow: 'water',
    market: 'store',
    marketLabel: 'hauled',
    leftover: 'spare',
    shortText: '{q} short',
    spareText: '+{q} spare',
  },
  {
    flow: 'gas',
    market: 'store',
    marketLabel: 'refills',
    leftover: 'spare',
    shortText: '{q} short',
    spareText: '+{q} spare',
  },
  {
    flow: 'fuel',
    market: 'store',
    marketLabel: 'cut / delivered',
    leftover: 'none',
    shortText: '{q} short',
    spareText: null,
  },
  {
    flow: 'food',
    market: 'always',
    marketLabel: 'groceries',
    leftover: 'none',
    shortText: null,
    spareText: null,
  },
  {
    flow: 'heat',
    market: 'never',
    marketLabel: '',
    leftover: 'none',
    shortText: '{q} short',
    spareText: null,
  },
  {
    flow: 'shelter',
    market: 'never',
    marketLabel: '',
    leftover: 'spare',
    shortText: 'No bed',
    spareText: '{q} spare',
  },
  {
    flow: 'blackwater',
    market: 'never',
    marketLabel: '',
    leftover: 'unroutedShort',
    shortText: null,
    spareText: '{q} · no toilet',
  },
  {
    flow: 'compost',
    market: 'never',
    marketLabel: '',
    leftover: 'pile',
    shortText: null,
    spareText: null,
  },
  {
    flow: 'labor',
    market: 'never',
    marketLabel: '',
    leftover: 'spare',
    shortText: '{q} short',
    spareText: '{q} free',
  },
];

const MARKET_WORDS = /butane|cover|coir|peat|feed|gasoline|diesel/i;
const SERVES: Record<string, number> = { luggableloo: 2, trelino: 2, natureshead: 2, outhouse: 4 };

interface Amount {
  qty: number;
  unit: string;
  label: string;
  soft?: boolean;
}
interface MarketEntry {
  qty?: number;
  unit: string;
  label: string;
  qtyKnown: boolean;
}

/** A node while the graph is built. */
interface Work extends FlowNode {
  item?: CatalogItem;
  give: Map<FlowId, Amount>;
  take: Map<FlowId, Amount>;
  store: Map<FlowId, Amount>;
  market: Map<FlowId, MarketEntry>;
  serves?: number;
}

const capital = (s: string) => s.charAt(0).toUpperCase() + s.slice(1);
const noDay = (unit: string) => unit.replace('/day', '');
const fill = (text: string, q: number, unit: string) =>
  text.replace('{q}', qtyText(q, noDay(unit)));

function newNode(
  id: string,
  kind: NodeKind,
  name: string,
  sub: string,
  col: number,
  glyph: FlowNode['glyph'],
): Work {
  return {
    id,
    kind,
    name,
    sub,
    col,
    glyph,
    ins: [],
    outs: [],
    x: 0,
    y: 0,
    w: NODE_W,
    h: 0,
    give: new Map(),
    take: new Map(),
    store: new Map(),
    market: new Map(),
  };
}

function columnOf(item: CatalogItem): number {
  const s = item.specs ?? {};
  switch (item.category) {
    case 'Power':
      return s.wh ? 2 : 1;
    case 'Water':
      return s.waterSource ? 1 : 2;
    case 'Heat & Cooking':
      return ['propane', 'propane20', 'firewood'].includes(item.builder) ? 1 : 2;
    case 'Food':
      return item.builder === 'fridge' ? 2 : 5;
    case 'Waste':
      return 5;
    default:
      return 3;
  }
}

function servesOf(item: CatalogItem): number {
  const id = item.id.startsWith('privy:') ? item.id.slice(item.id.lastIndexOf(':') + 1) : item.id;
  const known = (k: string) => (Object.hasOwn(SERVES, k) ? SERVES[k] : undefined);
  return known(id) ?? known(item.builder) ?? item.specs?.serves ?? 2;
}

/** A toilet's humanure need, for as many people as it serves. */
function takeHumanure(n: Work, item: CatalogItem): void {
  n.serves = servesOf(item);
  n.take.set('blackwater', {
    qty: n.serves * HUMANURE_LB,
    unit: 'lb/day',
    label: 'Humanure',
    soft: true,
  });
}

function addAmount(map: Map<FlowId, Amount>, flow: FlowId, a: Amount): void {
  const cur = map.get(flow);
  if (cur) cur.qty += a.qty;
  else map.set(flow, { ...a });
}

/** Fills give, take, store and market of a thing's node from its specs and io lines. */
function fillThing(n: Work, item: CatalogItem, psh: number): Work | undefined {
  const s = item.specs ?? {};
  const io = ioOf(item);
  const isFood = item.category === 'Food';
  let pv: Work | undefined;

  const gen = itemGenWh(item, psh);
  if (gen > 0) {
    if (item.category === 'Shelter' || item.category === 'Vehicles') {
      const base = item.name.split(' w/')[0].toLowerCase();
      pv = newNode(
        n.id + ':pv',
        'item',
        'Roof solar',
        `${s.watts ?? 0} W on the ${base}`,
        1,
        'sunlight',
      );
      pv.uid = n.uid;
      pv.itemId = item.id;
      pv.builder = item.builder;
      pv.give.set('electricity', { qty: gen, unit: 'Wh/day', label: 'Solar power' });
    } else {
      const label =
        item.builder === 'microhydro'
          ? 'Hydro power'
          : s.windWhDay && !s.watts
            ? 'Wind power'
            : 'Solar power';
      n.give.set('electricity', { qty: gen, unit: 'Wh/day', label });
    }
  }
  if (s.loadWhDay) n.take.set('electricity', { qty: s.loadWhDay, unit: 'Wh/day', label: 'Power' });
  if (s.wh) n.store.set('electricity', { qty: s.wh, unit: 'Wh', label: 'Battery' });
  if (s.waterSource) {
    const line = io.outputs.find((l) => l.flow === 'water' && l.perDay !== undefined);
    n.give.set(
      'water',
      line
        ? { qty: line.perDay!, unit: 'gal/day', label: flowLabel(line) }
        : { qty: 50, unit: 'gal/day', label: 'Well water' },
    );
  }
  const tank = waterGal(item);
  if (tank > 0) n.store.set('water', { qty: tank, unit: 'gal', label: 'Tank' });
  if (isFood) {
    const line = io.inputs.find((l) => l.flow === 'water' && l.perDay !== undefined);
    if (line) n.take.set('water', { qty: line.perDay!, unit: 'gal/day', label: flowLabel(line) });
  }
  if (s.btu) {
    const heatOut = io.outputs.find((l) => l.flow === 'heat');
    const label = heatOut && flowLabel(heatOut) !== 'Hot water' ? flowLabel(heatOut) : 'Space heat';
    n.give.set('heat', { qty: s.btu, unit: 'BTU/h', label });
  }
  if (s.sleeps) n.give.set('shelter', { qty: s.sleeps, unit: 'beds', label: 'Sleeps' });

  for (const l of io.inputs) inputLine(n, item, l);
  if (s.toilet && !n.take.has('blackwater')) {
    takeHumanure(n, item);
  }
  for (const l of io.outputs) {
    const unit = flowUnit(l);
    if (
      (l.flow === 'gas' || l.flow === 'fuel') &&
      l.perDay !== undefined &&
      unit.includes('stored')
    ) {
      addAmount(n.store, l.flow, { qty: l.perDay, unit: 'lb', label: flowLabel(l) });
    } else if (l.flow === 'compost' && l.perDay !== undefined) {
      addAmount(n.give, 'compost', { qty: l.perDay, unit: 'lb/day', label: flowLabel(l) });
    } else if (l.flow === 'food' && isFood) {
      const qty = foodKcalDay(item, l);
      if (qty !== undefined)
        addAmount(n.give, 'food', { qty, unit: 'kcal/day', label: flowLabel(l) });
    }
  }
  const lname = item.name.toLowerCase();
  if (item.id === 'homebiogas' || lname.includes('biogas') || lname.includes('digest')) {
    n.give.set('gas', { qty: 0.7, unit: 'lb/day', label: 'Biogas (≈ propane)' });
  }
  const water = n.take.get('water');
  if (isFood && water && item.builder !== 'coop') {
    n.take.set('greywater', { qty: water.qty, unit: 'gal/day', label: 'Greywater', soft: true });
  }

  // glyph and subtitle
  if (item.category === 'Shelter') n.glyph = 'shelter';
  else if (item.category === 'Waste') n.glyph = 'compost';
  else if (isFood) n.glyph = 'food';
  else {
    const first =
      [...n.give.keys(), ...n.store.keys(), ...n.take.keys()][0] ??
      io.outputs[0]?.flow ??
      io.inputs[0]?.flow;
    n.glyph = first ?? 'shelter';
  }
  const q = qtyNumber;
  const stE = n.store.get('electricity');
  const stW = n.store.get('water');
  const stG = n.store.get('gas') ?? n.store.get('fuel');
  n.sub = stE
    ? `${q(stE.qty)} Wh stored`
    : stW
      ? `${q(stW.qty)} gal stored`
      : stG
        ? `${q(stG.qty)} lb stored`
        : s.watts
          ? `${q(s.watts)} W solar`
          : s.sleeps
            ? `Sleeps ${q(s.sleeps)}`
            : s.btu
              ? `${q(s.btu)} BTU/h`
              : n.serves
                ? `Serves ${q(n.serves)}`
                : item.category;
  return pv;
}

function inputLine(n: Work, item: CatalogItem, l: IoLine): void {
  const label = flowLabel(l);
  const unit = flowUnit(l);
  const has = l.perDay !== undefined;
  switch (l.flow) {
    case 'gas':
    case 'fuel':
      if (MARKET_WORDS.test(label) || !has || unit !== 'lb/day') {
        n.market.set(l.flow, { qty: l.perDay, unit, label, qtyKnown: has && unit === 'lb/day' });
      } else {
        addAmount(n.take, l.flow, { qty: l.perDay!, unit: 'lb/day', label });
      }
      break;
    case 'compost':
      if (!has) break;
      if (MARKET_WORDS.test(label))
        n.market.set('compost', { qty: l.perDay, unit, label, qtyKnown: true });
      else addAmount(n.take, 'compost', { qty: l.perDay!, unit: 'lb/day', label, soft: true });
      break;
    case 'labor':
      if (has) addAmount(n.take, 'labor', { qty: l.perDay!, unit: 'h/day', label });
      break;
    case 'food':
      if (MARKET_WORDS.test(label) || unit !== 'kcal/day')
        n.market.set('food', { qty: l.perDay, unit, label, qtyKnown: false });
      break;
    case 'blackwater':
      takeHumanure(n, item);
      break;
    case 'greywater':
      if (has)
        addAmount(n.take, 'greywater', { qty: l.perDay!, unit: 'gal/day', label, soft: true });
      break;
    default:
      break;
  }
}

/** The graph while it is built: nodes and edges by id, and the dangles. */
interface Draft {
  nodes: Map<string, Work>;
  edges: Map<string, FlowEdge>;
  dangles: FlowDangle[];
  psh: number;
}

/** The node `id`, made by `make` the first time it is asked for. */
function outsideNode(d: Draft, id: string, make: () => Work): Work {
  let n = d.nodes.get(id);
  if (!n) {
    n = make();
    d.nodes.set(id, n);
  }
  return n;
}
const sunNode = (d: Draft) =>
  outsideNode(d, 'sun', () =>
    newNode('sun', 'env', 'Sun', d.psh.toFixed(1) + ' peak sun h/day', 0, 'sunlight'),
  );
const windNode = (d: Draft) =>
  outsideNode(d, 'wind', () => newNode('wind', 'env', 'Wind', '≈12 mph average', 0, 'wind'));
const marketNode = (d: Draft) =>
  outsideNode(d, 'market', () =>
    newNode('market', 'market', 'Town & store', 'Bought or hauled in', 0, 'market'),
  );
const pileNode = (d: Draft) =>
  outsideNode(d, 'pile', () =>
    newNode('pile', 'sink', 'Compost pile', 'Feeds the soil next year', 5, 'compost'),
  );

/** Adds an edge, or adds `qty` to the edge already joining the same nodes by the same flow. */
function addEdge(
  d: Draft,
  from: string,
  to: string,
  flow: FlowId,
  qty: number | undefined,
  unit: string,
  label?: string,
  hauled = false,
): void {
  if (from === to) return;
  if (qty !== undefined && !(qty > EPS)) return;
  const id = from + '>' + to + '>' + flow + (hauled ? '>h' : '');
  const cur = d.edges.get(id);
  if (cur) {
    if (qty !== undefined) cur.qty = (cur.qty ?? 0) + qty;
    return;
  }
  const e: FlowEdge = { id, from, to, flow, unit };
  if (qty !== undefined) e.qty = qty;
  if (hauled) e.hauled = true;
  if (label !== undefined) e.label = label;
  d.edges.set(id, e);
}

/** Adds a dangle, or adds `qty` to the one of the same node, side, flow and kind. */
function addDangle(
  d: Draft,
  node: string,
  side: 'in' | 'out',
  flow: FlowId,
  qty: number,
  unit: string,
  kind: DangleKind,
  text: string,
): void {
  const cur = d.dangles.find(
    (x) => x.node === node && x.side === side && x.flow === flow && x.kind === kind,
  );
  if (cur) {
    cur.qty += qty;
    cur.text = text.includes('{q}') ? fill(text, cur.qty, unit) : text;
    return;
  }
  d.dangles.push({
    node,
    side,
    flow,
    qty,
    unit,
    kind,
    text: text.includes('{q}') ? fill(text, qty, unit) : text,
  });
}

/**
 * The nodes of the placed things (roof solar before everything else), the
 * placed people apart, and the names of landscape things, which have no node.
 */
function thingNodes(
  placed: readonly PlacedThing[],
  psh: number,
  hidden: string[],
): { things: Work[]; personItems: PlacedThing[] } {
  const personItems: PlacedThing[] = [];
  const front: Work[] = [];
  const back: Work[] = [];
  for (const p of placed) {
    if (isPerson(p.item.id)) {
      personItems.push(p);
      continue;
    }
    if (p.item.category === 'Landscape') {
      hidden.push(p.item.name);
      continue;
    }
    const n = newNode(
      'u:' + p.uid,
      'item',
      p.item.name,
      p.item.category,
      columnOf(p.item),
      'electricity',
    );
    n.uid = p.uid;
    n.itemId = p.item.id;
    n.builder = p.item.builder;
    n.item = p.item;
    const pv = fillThing(n, p.item, psh);
    if (pv) {
      front.push(pv);
      back.push(n);
    } else {
      front.push(n);
    }
  }
  return { things: [...front, ...back], personItems };
}

/** The heat a household's home is designed for, in BTU/h. */
function designHeat(
  placed: readonly PlacedThing[],
  ctx: FlowContext,
  household: number,
  climate: ClimateSummary,
): number {
  const dwelling = placed.some(
    (p) =>
      !isPerson(p.item.id) && (p.item.specs?.sleeps ?? 0) > 0 && (p.item.specs?.floorFt2 ?? 0) > 0,
  );
  return dwelling ? ctx.math.heat.needBtu : heatShare(FLOOR_FT2_PER_PERSON * household, climate);
}

/**
 * One node per household member: the placed people first, then members not
 * placed yet; members of one kind are numbered.
 */
function personNodes(
  personItems: readonly PlacedThing[],
  household: number,
  level: WaterLevel,
  heatDesign: number,
): Work[] {
  const share = Math.round(heatDesign / household / 10) * 10;
  const people: Work[] = [];
  const kinds: ProfileKey[] = [];
  for (let i = 0; i < household; i++) {
    const p = personItems[i];
    const kind = profileOf(p?.item.builder);
    kinds.push(kind);
    const needs = personNeeds(kind, level, share);
    const n = newNode(
      p ? 'u:' + p.uid : 'ghost:' + (i + 1),
      'person',
      needs.label,
      p ? 'Household member' : 'Not placed in 3D yet',
      4,
      'person',
    );
    if (p) {
      n.uid = p.uid;
      n.itemId = p.item.id;
      n.builder = p.item.builder;
    } else {
      n.ghost = true;
    }
    n.person = needs;
    n.take.set('water', { qty: needs.water.gal, unit: 'gal/day', label: 'Water' });
    n.take.set('food', { qty: needs.kcal, unit: 'kcal/day', label: 'Food' });
    if (needs.heatBtuH > 0)
      n.take.set('heat', { qty: needs.heatBtuH, unit: 'BTU/h', label: 'Heat' });
    n.take.set('electricity', { qty: needs.personalWh, unit: 'Wh/day', label: 'Devices' });
    n.take.set('shelter', { qty: 1, unit: 'beds', label: 'Bed' });
    n.give.set('greywater', {
      qty: needs.out.greywaterGal,
      unit: 'gal/day',
      label: FLOWS.greywater.label,
    });
    n.give.set('blackwater', { qty: needs.out.humanureLb, unit: 'lb/day', label: 'Humanure' });
    n.give.set('compost', { qty: needs.out.scrapsLb, unit: 'lb/day', label: 'Food scraps' });
    n.give.set('labor', { qty: needs.out.laborH, unit: 'h/day', label: 'Labor' });
    people.push(n);
  }
  for (const kind of new Set(kinds)) {
    const same = people.filter((_, i) => kinds[i] === kind);
    if (same.length > 1) same.forEach((n, i) => (n.name += ' ' + (i + 1)));
  }
  return people;
}

/** Sun edges into solar things and roof solar, wind edges into wind turbines. */
function linkSunAndWind(d: Draft, things: readonly Work[]): void {
  for (const n of things) {
    const item = n.item;
    const isPv = n.id.endsWith(':pv');
    const hasPv = !isPv && d.nodes.has(n.id + ':pv');
    const io = item ? ioOf(item) : { inputs: [], outputs: [] };
    if (
      isPv ||
      (!hasPv &&
        item &&
        item.category !== 'Food' &&
        (io.inputs.some((l) => l.flow === 'sunlight') || (item.specs?.watts ?? 0) > 0))
    ) {
      addEdge(
        d,
        sunNode(d).id,
        n.id,
        'sunlight',
        undefined,
        FLOWS.sunlight.unit,
        d.psh.toFixed(1) + ' sun-h',
      );
    }
    if (!isPv && io.inputs.some((l) => l.flow === 'wind'))
      addEdge(d, windNode(d).id, n.id, 'wind', undefined, FLOWS.wind.unit);
  }
}

/** The rain caught on the roofs, as a water source, when any is caught. */
function addRain(d: Draft, ctx: FlowContext): void {
  const perDay = ctx.math.water.catchGalYr / 365;
  if (perDay <= 0) return;
  const rain = newNode(
    'rain',
    'env',
    'Rain',
    `${Math.round(ctx.math.water.rainfall)} in/yr on ${Math.round(ctx.math.water.roofM2)} m² roof`,
    0,
    'water',
  );
  rain.give.set('water', { qty: perDay, unit: 'gal/day', label: 'Roof catchment' });
  d.nodes.set('rain', rain);
}

/**
 * What allocation shares across flows. The lists of one flow are emptied and
 * refilled for each flow: the designer recomputes the graph on every change,
 * and fresh lists per flow were most of the garbage each recompute left behind.
 */
interface Allocation {
  people: readonly Work[];
  cookers: readonly Work[];
  /** Greywater each node received, taken off its water need afterwards. */
  greyReceived: Map<string, number>;
  ordered: Work[];
  producers: Work[];
  consumers: Work[];
  firm: Work[];
  soft: Work[];
  stores: Work[];
  parts: number[];
  left: Map<string, number>;
}

/** One flow's producers, consumers and hubs, with its running total. */
interface FlowSplit {
  rule: FlowRule;
  unit: string;
  hubs: readonly Work[];
  produced: number;
  demand: number;
  total: FlowTotal;
}

function noteGrey(a: Allocation, flow: FlowId, id: string, qty: number): void {
  if (flow === 'greywater') a.greyReceived.set(id, (a.greyReceived.get(id) ?? 0) + qty);
}

/** Sorts the nodes of one flow into producers, firm and soft consumers and stores. */
function splitFlow(d: Draft, a: Allocation, rule: FlowRule): FlowSplit {
  const flow = rule.flow;
  const unit = ALLOC_UNIT[flow];
  orderFor(flow, d.nodes, a.ordered);
  a.producers.length = a.consumers.length = a.firm.length = a.soft.length = a.stores.length = 0;
  for (const n of a.ordered) {
    if (n.give.has(flow)) a.producers.push(n);
    const take = n.take.get(flow);
    if (take) {
      a.consumers.push(n);
      (take.soft ? a.soft : a.firm).push(n);
    }
    if (n.store.has(flow)) a.stores.push(n);
  }
  const hubs = flow === 'food' ? a.cookers : a.stores;
  const produced = a.producers.reduce((s, n) => s + n.give.get(flow)!.qty, 0);
  const demand = a.firm.reduce((s, n) => s + n.take.get(flow)!.qty, 0);
  const storage =
    flow === 'food' ? hubs.length : hubs.reduce((s, n) => s + n.store.get(flow)!.qty, 0);
  const total: FlowTotal = {
    flow,
    unit,
    produced,
    market: 0,
    demand,
    short: 0,
    spare: 0,
    storage,
    storageUnit: hubs[0]?.store.get(flow)?.unit ?? '',
    consumers: a.consumers.length,
  };
  return { rule, unit, hubs, produced, demand, total };
}

/** Routes a flow through its hubs (stores, or cookers for food), each hub taking a share by its storage. */
function allocateThroughHubs(d: Draft, a: Allocation, s: FlowSplit): void {
  const { rule, unit, hubs, produced, demand, total } = s;
  const flow = rule.flow;
  let W = 0;
  for (const h of hubs) W += flow === 'food' ? 1 : h.store.get(flow)!.qty || 1;
  const parts = a.parts;
  parts.length = 0;
  for (const h of hubs) parts.push((flow === 'food' ? 1 : h.store.get(flow)!.qty || 1) / W);
  for (const p of a.producers) {
    const q = p.give.get(flow)!;
    for (let i = 0; i < hubs.length; i++)
      addEdge(d, p.id, hubs[i].id, flow, q.qty * parts[i], unit, q.label);
  }
  if (rule.market !== 'never') {
    const shortfall = Math.max(0, demand - produced);
    if (shortfall > 0) {
      const m = marketNode(d);
      for (let i = 0; i < hubs.length; i++)
        addEdge(d, m.id, hubs[i].id, flow, shortfall * parts[i], unit, rule.marketLabel, true);
      total.market = shortfall;
    }
  }
  for (const c of a.firm) {
    const q = c.take.get(flow)!;
    for (let i = 0; i < hubs.length; i++)
      addEdge(d, hubs[i].id, c.id, flow, q.qty * parts[i], unit);
    noteGrey(a, flow, c.id, q.qty);
  }
  let remain = produced + total.market - demand;
  for (const c of a.soft) {
    if (remain <= EPS) break;
    const got = Math.min(remain, c.take.get(flow)!.qty);
    for (let i = 0; i < hubs.length; i++) addEdge(d, hubs[i].id, c.id, flow, got * parts[i], unit);
    noteGrey(a, flow, c.id, got);
    remain -= got;
  }
  total.short = Math.max(0, demand - produced - total.market);
  if (total.short > 0 && rule.shortText)
    addDangle(d, hubs[0].id, 'in', flow, total.short, unit, 'short', rule.shortText);
  total.spare = Math.max(0, remain);
  if (total.spare > 0.05 * Math.max(1, produced) && rule.leftover === 'spare' && rule.spareText) {
    addDangle(d, hubs[0].id, 'out', flow, total.spare, unit, 'spare', rule.spareText);
  }
}

/**
 * Routes a flow straight from producers to consumers, firm consumers first;
 * a node uses its own production before anyone else's.
 */
function allocateDirect(d: Draft, a: Allocation, s: FlowSplit): void {
  const { rule, unit, total } = s;
  const flow = rule.flow;
  const { producers, firm, soft, left } = a;
  left.clear();
  for (const p of producers) left.set(p.id, p.give.get(flow)!.qty);
  for (let k = 0; k < firm.length + soft.length; k++) {
    const isFirm = k < firm.length;
    const c = isFirm ? firm[k] : soft[k - firm.length];
    let need = c.take.get(flow)!.qty;
    const own = left.get(c.id);
    if (own !== undefined && own > 0) {
      const used = Math.min(own, need);
      left.set(c.id, own - used);
      need -= used;
    }
    for (const p of producers) {
      if (need <= EPS) break;
      const avail = left.get(p.id)!;
      if (p.id === c.id || avail <= EPS) continue;
      const got = Math.min(avail, need);
      left.set(p.id, avail - got);
      need -= got;
      addEdge(d, p.id, c.id, flow, got, unit, p.give.get(flow)!.label);
      noteGrey(a, flow, c.id, got);
    }
    if (isFirm && need > EPS) {
      if (rule.market === 'always') {
        addEdge(d, marketNode(d).id, c.id, flow, need, unit, rule.marketLabel, true);
        total.market += need;
      } else {
        total.short += need;
        if (rule.shortText) addDangle(d, c.id, 'in', flow, need, unit, 'short', rule.shortText);
      }
    }
  }
  for (const p of producers) {
    const rest = left.get(p.id)!;
    if (rest <= EPS) continue;
    total.spare += rest;
    routeLeftover(d, rule, p, rest, unit);
  }
}

/** What a producer has left after every consumer: to the compost pile, or a dangle of the rule's kind. */
function routeLeftover(d: Draft, rule: FlowRule, p: Work, rest: number, unit: string): void {
  const flow = rule.flow;
  if (rule.leftover === 'pile')
    addEdge(d, p.id, pileNode(d).id, flow, rest, unit, p.give.get(flow)!.label);
  else if (!rule.spareText) return;
  else if (rule.leftover === 'spare')
    addDangle(d, p.id, 'out', flow, rest, unit, 'spare', rule.spareText);
  else if (rule.leftover === 'unrouted')
    addDangle(d, p.id, 'out', flow, rest, unit, 'unrouted', rule.spareText);
  else if (rule.leftover === 'unroutedShort')
    addDangle(d, p.id, 'out', flow, rest, unit, 'short', rule.spareText);
}

/** Greywater received is water a node no longer needs fresh. */
function takeGreyOffWater(d: Draft, a: Allocation): void {
  for (const [id, got] of a.greyReceived) {
    const n = d.nodes.get(id)!;
    const w = n.take.get('water');
    if (!w) continue;
    const restW = w.qty - got;
    if (restW > EPS) w.qty = restW;
    else n.take.delete('water');
  }
}

/** Allocates one flow; answers its total. */
function allocateFlow(d: Draft, a: Allocation, rule: FlowRule): FlowTotal {
  const s = splitFlow(d, a, rule);
  if (rule.flow === 'food' && a.cookers.length === 0) {
    for (const p of a.people)
      addDangle(d, p.id, 'in', 'food', 1, s.unit, 'short', 'No way to cook');
  }
  if (a.producers.length === 0 && a.consumers.length === 0 && s.hubs.length === 0) return s.total;
  if (s.hubs.length > 0) allocateThroughHubs(d, a, s);
  else allocateDirect(d, a, s);
  if (rule.flow === 'greywater') takeGreyOffWater(d, a);
  return s.total;
}

/** Hot water to every person, and what things buy or haul in from town. */
function addExtras(d: Draft, things: readonly Work[], people: readonly Work[]): void {
  for (const n of things) {
    if (n.item?.specs?.hotWater)
      for (const p of people)
        addEdge(d, n.id, p.id, 'heat', undefined, FLOWS.heat.unit, 'hot water');
  }
  for (const n of things) {
    for (const [flow, m] of n.market) {
      addEdge(
        d,
        marketNode(d).id,
        n.id,
        flow,
        m.qtyKnown ? m.qty : undefined,
        m.unit,
        m.label.toLowerCase(),
        true,
      );
    }
    if (n.item?.category === 'Vehicles' && n.market.size === 0 && !n.take.has('electricity')) {
      addEdge(d, marketNode(d).id, n.id, 'fuel', undefined, FLOWS.fuel.unit, 'fuel', true);
    }
  }
}

/** Builds every node's ports from the edges and dangles that touch it. */
function attachPorts(d: Draft, edgeList: readonly FlowEdge[]): void {
  const touching = new Map<string, FlowEdge[]>();
  for (const e of edgeList) {
    for (const id of e.from === e.to ? [e.from] : [e.from, e.to]) {
      const list = touching.get(id);
      if (list) list.push(e);
      else touching.set(id, [e]);
    }
  }
  const dangling = new Map<string, FlowDangle[]>();
  for (const x of d.dangles) {
    const list = dangling.get(x.node);
    if (list) list.push(x);
    else dangling.set(x.node, [x]);
  }
  for (const n of d.nodes.values())
    buildPorts(n, touching.get(n.id) ?? [], dangling.get(n.id) ?? []);
}

/** Drops nodes other than people that no flow touches, naming them in `hidden`. */
function pruneLoose(d: Draft, hidden: string[]): void {
  for (const n of [...d.nodes.values()]) {
    if (n.kind !== 'person' && n.ins.length === 0 && n.outs.length === 0) {
      d.nodes.delete(n.id);
      hidden.push(n.name);
    }
  }
}

/** Builds the flow graph of the placed things and the household. */
export function buildFlowGraph(placed: readonly PlacedThing[], ctx: FlowContext): FlowGraph {
  const climate = climateOf(ctx.county);
  const psh = ctx.math.energy.psh;
  const level: WaterLevel = ctx.level ?? 'frugal';
  const d: Draft = { nodes: new Map(), edges: new Map(), dangles: [], psh };
  const hidden: string[] = [];

  const { things, personItems } = thingNodes(placed, psh, hidden);
  const household = Math.max(1, ctx.people ?? 0, personItems.length);
  const heatDesign = designHeat(placed, ctx, household, climate);
  const people = personNodes(personItems, household, level, heatDesign);
  for (const n of [...things, ...people]) d.nodes.set(n.id, n);

  linkSunAndWind(d, things);

  const cookers = things.filter(
    (n) =>
      n.item &&
      n.item.specs?.cooking &&
      (n.item.category === 'Heat & Cooking' || n.item.category === 'Shelter'),
  );
  const a: Allocation = {
    people,
    cookers,
    greyReceived: new Map(),
    ordered: [],
    producers: [],
    consumers: [],
    firm: [],
    soft: [],
    stores: [],
    parts: [],
    left: new Map(),
  };
  const totals: Partial<Record<FlowId, FlowTotal>> = {};
  for (const rule of RULES) {
    if (rule.flow === 'water') addRain(d, ctx);
    totals[rule.flow] = allocateFlow(d, a, rule);
  }

  addExtras(d, things, people);
  const edgeList = [...d.edges.values()];
  attachPorts(d, edgeList);
  pruneLoose(d, hidden);
  const kept = edgeList.filter((e) => d.nodes.has(e.from) && d.nodes.has(e.to));

  const out: FlowNode[] = [...d.nodes.values()].map(strip);
  const byNode = new Map(out.map((n) => [n.id, n]));
  const dangles = d.dangles.filter((x) => byNode.has(x.node));
  const layout = layoutGraph(out, kept, dangles);
  return {
    nodes: out,
    edges: kept,
    dangles,
    totals,
    people: out.filter((n) => n.kind === 'person'),
    hidden,
    cookers: cookers.length,
    climate,
    heatDesign,
    psh,
    bounds: layout.bounds,
    colX: layout.colX,
  };
}

/**
 * The nodes a flow is allocated over, in allocation order, written into `out`:
 * for compost the people first, for water the rain first, and no other
 * outside source.
 */
function orderFor(flow: FlowId, nodes: Map<string, Work>, out: Work[]): void {
  out.length = 0;
  if (flow === 'compost') {
    for (const n of nodes.values()) if (n.kind === 'person') out.push(n);
    for (const n of nodes.values())
      if (n.kind !== 'person' && (n.kind !== 'env' || n.id === 'rain')) out.push(n);
    return;
  }
  const rain = flow === 'water' ? nodes.get('rain') : undefined;
  if (rain) out.push(rain);
  for (const n of nodes.values()) if (n.kind !== 'env') out.push(n);
}

function strip(n: Work): FlowNode {
  const { item: _i, give: _g, take: _t, store: _s, market: _m, serves: _v, ...rest } = n;
  return rest;
}

function buildPorts(n: Work, edges: FlowEdge[], dangles: FlowDangle[]): void {
  const ins = new Map<FlowId, FlowPort>();
  const outs = new Map<FlowId, FlowPort>();
  const battery = (flow: FlowId) => flow === 'electricity';
  // forEach rather than for-of over entries: no [key, value] pair per entry.
  n.take.forEach((a, flow) =>
    ins.set(flow, { flow, side: 'in', label: a.label, qty: a.qty, unit: a.unit }),
  );
  n.store.forEach((_, flow) => {
    if (!ins.has(flow))
      ins.set(flow, {
        flow,
        side: 'in',
        label: battery(flow) ? 'Charge' : 'Refill',
        unit: ALLOC_UNIT[flow],
      });
  });
  n.give.forEach((a, flow) =>
    outs.set(flow, { flow, side: 'out', label: a.label, qty: a.qty, unit: a.unit }),
  );
  n.store.forEach((a, flow) => {
    if (!outs.has(flow))
      outs.set(flow, {
        flow,
        side: 'out',
        label: battery(flow) ? 'Battery' : 'Stored',
        qty: a.qty,
        unit: a.unit,
      });
  });
  for (const e of edges) {
    if (e.to === n.id && !ins.has(e.flow)) {
      const label =
        e.hauled && e.label
          ? capital(e.label)
          : e.label === 'hot water'
            ? 'Hot water'
            : FLOWS[e.flow].label;
      ins.set(e.flow, { flow: e.flow, side: 'in', label, unit: e.unit });
    }
    if (e.from === n.id && !outs.has(e.flow)) {
      const label =
        e.flow === 'food' && n.kind === 'item' && !n.give.has('food')
          ? 'Meals'
          : FLOWS[e.flow].label;
      outs.set(e.flow, { flow: e.flow, side: 'out', label, unit: e.unit });
    }
  }
  ins.forEach((p) => sumKnown(p, n.id, edges));
  outs.forEach((p) => sumKnown(p, n.id, edges));
  for (const d of dangles) {
    const map = d.side === 'in' ? ins : outs;
    const p = map.get(d.flow);
    if (p) p.status = d.kind;
    else
      map.set(d.flow, {
        flow: d.flow,
        side: d.side,
        label: FLOWS[d.flow].label,
        qty: d.qty,
        unit: d.unit,
        status: d.kind,
      });
  }
  const order = (a: FlowPort, b: FlowPort) => FLOW_IDS.indexOf(a.flow) - FLOW_IDS.indexOf(b.flow);
  n.ins = [...ins.values()].sort(order);
  n.outs = [...outs.values()].sort(order);
}

/** A port without its own amount gets the sum of its edges' known amounts, if any. */
function sumKnown(p: FlowPort, id: string, edges: readonly FlowEdge[]): void {
  if (p.qty !== undefined) return;
  let sum = 0;
  let known = false;
  for (const e of edges) {
    if (e.flow !== p.flow || e.qty === undefined || (p.side === 'in' ? e.to !== id : e.from !== id))
      continue;
    sum += e.qty;
    known = true;
  }
  if (known) p.qty = sum;
}

// ---- layout
export function nodeHeight(ins: number, outs: number): number {
  return NODE_HEADER + PORT_ROW * (ins + outs) + (ins > 0 && outs > 0 ? 6 : 0) + 8;
}

export function portY(n: FlowNode, side: 'in' | 'out', index: number): number {
  if (side === 'in') return n.y + NODE_HEADER + PORT_ROW * index + 9.5;
  return (
    n.y +
    NODE_HEADER +
    PORT_ROW * n.ins.length +
    (n.ins.length > 0 ? 6 : 0) +
    PORT_ROW * index +
    9.5
  );
}

const kindRank = (n: FlowNode) => (n.kind === 'person' ? 1 : n.kind === 'market' ? 9 : 0);
function minFlow(n: FlowNode): number {
  let min = 99;
  for (const p of n.ins) min = Math.min(min, FLOW_IDS.indexOf(p.flow));
  for (const p of n.outs) min = Math.min(min, FLOW_IDS.indexOf(p.flow));
  return min;
}

function stack(col: FlowNode[]): void {
  const total = col.reduce((s, n) => s + n.h, 0) + STACK_GAP * Math.max(0, col.length - 1);
  let y = -total / 2;
  for (const n of col) {
    n.y = y;
    y += n.h + STACK_GAP;
  }
}

/** A port in another column that a node is joined to. */
interface PortLink {
  node: FlowNode;
  side: 'in' | 'out';
  index: number;
}

function layoutGraph(nodes: FlowNode[], edges: FlowEdge[], dangles: FlowDangle[]) {
  for (const n of nodes) {
    n.w = NODE_W;
    n.h = nodeHeight(n.ins.length, n.outs.length);
  }
  const colX: (number | null)[] = [];
  let x = 0;
  const cols: FlowNode[][] = [];
  for (let c = 0; c < 6; c++) {
    const col = nodes.filter((n) => n.col === c);
    cols.push(col);
    if (col.length) {
      colX.push(x);
      for (const n of col) n.x = x;
      x += NODE_W + COL_GAP;
    } else {
      colX.push(null);
    }
  }
  // The first flow of each node, taken once per node rather than once per comparison.
  const firstFlow = new Map<FlowNode, number>();
  for (const n of nodes) firstFlow.set(n, minFlow(n));
  for (const col of cols) {
    col.sort(
      (a, b) =>
        kindRank(a) - kindRank(b) ||
        firstFlow.get(a)! - firstFlow.get(b)! ||
        (a.name < b.name ? -1 : a.name > b.name ? 1 : 0),
    );
    stack(col);
  }
  const byId = new Map(nodes.map((n) => [n.id, n]));
  const portIndex = (n: FlowNode, side: 'in' | 'out', flow: FlowId): number =>
    Math.max(
      0,
      (side === 'in' ? n.ins : n.outs).findIndex((p) => p.flow === flow),
    );
  // For each node, the ports in other columns it connects to.
  const links = new Map<FlowNode, PortLink[]>(nodes.map((n) => [n, []]));
  for (const e of edges) {
    const s = byId.get(e.from)!;
    const t = byId.get(e.to)!;
    if (s.col === t.col) continue;
    links.get(s)!.push({ node: t, side: 'in', index: portIndex(t, 'in', e.flow) });
    links.get(t)!.push({ node: s, side: 'out', index: portIndex(s, 'out', e.flow) });
  }
  const wanted = new Map<FlowNode, number>();
  for (let pass = 0; pass < 6; pass++) {
    for (const col of cols) {
      if (!col.length) continue;
      for (const n of col) {
        const ls = links.get(n)!;
        let sum = 0;
        for (const l of ls) sum += portY(l.node, l.side, l.index);
        wanted.set(n, ls.length ? sum / ls.length - n.h / 2 : n.y);
      }
      col.sort(
        (a, b) =>
          (a.kind === 'market' ? 1 : 0) - (b.kind === 'market' ? 1 : 0) ||
          wanted.get(a)! - wanted.get(b)!,
      );
      stack(col);
    }
  }
  let lanes = 0;
  for (const e of edges) {
    const s = byId.get(e.from)!;
    const t = byId.get(e.to)!;
    e.back = !(t.x > s.x + s.w);
    if (e.back) e.lane = lanes++;
    else delete e.lane;
  }
  let x0 = 0,
    y0 = 0,
    x1 = 1,
    y1 = 1;
  if (nodes.length) {
    x0 = Math.min(...nodes.map((n) => n.x));
    y0 = Math.min(...nodes.map((n) => n.y));
    x1 = Math.max(...nodes.map((n) => n.x + n.w));
    y1 = Math.max(...nodes.map((n) => n.y + n.h));
  }
  for (const d of dangles) {
    const n = byId.get(d.node)!;
    const width = 40 + 6.16 * d.text.length + 22;
    if (d.side === 'in') x0 = Math.min(x0, n.x - width);
    else x1 = Math.max(x1, n.x + n.w + width);
  }
  const bounds = { x0: x0 - 16, y0: y0 - 44, x1: x1 + 16, y1: y1 + (lanes ? 40 + 9 * lanes : 12) };
  return { bounds, colX };
}
