// Allocation: each flow's producers share it out among its consumers, through stores where
// there are any; the market makes up what the rules let it, and the rest dangles.
import type { FlowId } from '../types';
import { FLOWS } from '../flows';
import { type FlowTotal, EPS, type Work, type Draft } from './types';
import { ALLOC_UNIT, type FlowRule } from './rules';
import { marketNode, pileNode, addEdge, addDangle } from './nodes';

/**
 * What allocation shares across flows. The lists of one flow are emptied and
 * refilled for each flow: the designer recomputes the graph on every change,
 * and fresh lists per flow were most of the garbage each recompute left behind.
 */
export interface Allocation {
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
export function allocateFlow(d: Draft, a: Allocation, rule: FlowRule): FlowTotal {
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
export function addExtras(d: Draft, things: readonly Work[], people: readonly Work[]): void {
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
