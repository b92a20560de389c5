// The ports of each node, built from the edges and dangles that touch it, and the nodes no flow
// touches, dropped.
import type { FlowId } from '../types';
import { FLOW_IDS, FLOWS } from '../flows';
import type { FlowPort, FlowNode, FlowEdge, FlowDangle, Work, Draft } from './types';
import { ALLOC_UNIT } from './rules';
import { capital } from './nodes';

/** Builds every node's ports from the edges and dangles that touch it. */
export function attachPorts(d: Draft, edgeList: readonly FlowEdge[]): void {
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
export function pruneLoose(d: Draft, hidden: string[]): void {
  for (const n of [...d.nodes.values()]) {
    if (n.kind !== 'person' && n.ins.length === 0 && n.outs.length === 0) {
      d.nodes.delete(n.id);
      hidden.push(n.name);
    }
  }
}

export function strip(n: Work): FlowNode {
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
