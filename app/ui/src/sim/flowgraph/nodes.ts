// The graph's nodes: one per placed thing, one per person, and the outside sources (sun, wind,
// rain, market, compost pile), with the edges and dangles that join them.
import type { CatalogItem, FlowId, IoLine } from '../types';
import { FLOWS, flowLabel, flowUnit, qtyNumber, qtyText } from '../flows';
import { ioOf } from '../catalog';
import { foodKcalDay } from '../figures';
import {
  heatShare,
  isPerson,
  personNeeds,
  profileOf,
  waterGal,
  FLOOR_FT2_PER_PERSON,
  HUMANURE_LB,
  itemGenWh,
  type ClimateSummary,
  type ProfileKey,
  type WaterLevel,
} from '../solvane';
import {
  type NodeKind,
  type DangleKind,
  type FlowNode,
  type FlowEdge,
  type PlacedThing,
  type FlowContext,
  EPS,
  type Amount,
  type Work,
  type Draft,
} from './types';
import { NODE_W } from './layout';

const MARKET_WORDS = /butane|cover|coir|peat|feed|gasoline|diesel/i;
const SERVES: Record<string, number> = { luggableloo: 2, trelino: 2, natureshead: 2, outhouse: 4 };

export const capital = (s: string) => s.charAt(0).toUpperCase() + s.slice(1);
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
export const marketNode = (d: Draft) =>
  outsideNode(d, 'market', () =>
    newNode('market', 'market', 'Town & store', 'Bought or hauled in', 0, 'market'),
  );
export const pileNode = (d: Draft) =>
  outsideNode(d, 'pile', () =>
    newNode('pile', 'sink', 'Compost pile', 'Feeds the soil next year', 5, 'compost'),
  );

/** Adds an edge, or adds `qty` to the edge already joining the same nodes by the same flow. */
export function addEdge(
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
export function addDangle(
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
export function thingNodes(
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
export function designHeat(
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
export function personNodes(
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
export function linkSunAndWind(d: Draft, things: readonly Work[]): void {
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
export function addRain(d: Draft, ctx: FlowContext): void {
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
