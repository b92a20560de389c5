// The flow diagram's layout: the nodes stacked in six columns, each node as tall as its ports,
// and the bounds the diagram with its dangles takes.
import type { FlowId } from '../types';
import { FLOW_IDS } from '../flows';
import type { FlowNode, FlowEdge, FlowDangle } from './types';

// Layout constants, in diagram units.
export const NODE_W = 172;
export const NODE_HEADER = 46;
export const PORT_ROW = 19;
export const COL_GAP = 116;
export const STACK_GAP = 20;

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

export function layoutGraph(nodes: FlowNode[], edges: FlowEdge[], dangles: FlowDangle[]) {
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
