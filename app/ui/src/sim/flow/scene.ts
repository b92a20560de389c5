// The flow diagram's scene behind the cards: the dotted ground, the column heads, the edges, their
// labels and the dangles, each layer kept piece by piece so an update with new amounts redraws
// only the edges, labels and dangles whose look changed.
import type { FlowEdge, FlowGraph, FlowNode } from '../flowgraph';
import { COLUMNS } from '../flowgraph/types';
import { portY } from '../flowgraph/layout';
import { FLOWS } from '../flows';
import { fmtInt } from '../solvane';
import type { FlowId } from '../types';
import { edgePath, edgeWidth, lowestOf, pillWidth, placeLabels } from './geometry';
import { el, Layer, uniqueKeys, type Piece, type Spec } from './pieces';

const DOT_GRID = 24;
const DOT_REACH = 4000;
const HEAD_ABOVE = 26;
const RULE_ABOVE = 16;
const RULE_W = 172;
const DANGLE_OUT = 34;
const PILL_H = 17;
const DANGLE_H = 20;

const DANGLE_COLOUR = {
  short: 'var(--flow-short)',
  spare: 'var(--flow-spare)',
  unrouted: 'var(--flow-amber)',
};
const DANGLE_WORD = { short: 'unmet need', spare: 'surplus', unrouted: 'has nowhere to go' };

/** A quantity as the diagram writes it: whole with grouping from 100, else one decimal. */
export function qtyText(qty: number, unit: string): string {
  const v = Math.abs(qty) >= 100 ? fmtInt(qty) : qty.toFixed(1).replace(/\.0$/, '');
  return `${v} ${unit.replace('/day', '')}`.trim();
}

function edgeTitle(e: FlowEdge, from: FlowNode, to: FlowNode): string {
  const q = e.qty !== undefined ? ` · ${qtyText(e.qty, e.unit)}` : '';
  return `${FLOWS[e.flow].label}: ${from.name} → ${to.name}${q}${e.hauled ? ' (bought / hauled)' : ''}`;
}

function edgeLabel(e: FlowEdge): string {
  let text = e.qty !== undefined ? qtyText(e.qty, e.unit) : (e.label ?? '');
  if (e.hauled && e.qty !== undefined && e.label) text += ` · ${e.label}`;
  const shown = e.qty !== undefined || e.flow === 'sunlight' || e.hauled;
  return shown ? text : '';
}

/** Where a port of a node sits: its side's x, and the y of the row of the flow (the first row when none). */
function portAt(n: FlowNode, side: 'in' | 'out', flow: FlowId): { x: number; y: number } {
  const ports = side === 'in' ? n.ins : n.outs;
  const row = Math.max(
    0,
    ports.findIndex((p) => p.flow === flow),
  );
  return { x: side === 'in' ? n.x : n.x + n.w, y: portY(n, side, row) };
}

interface Label {
  key: string;
  x: number;
  y: number;
  w: number;
  text: string;
  flow: FlowId;
  from: string;
  to: string;
}

/** The dotted ground and the heads of the columns in use. */
function framePieces(g: FlowGraph): Piece[] {
  const b = g.bounds;
  const pieces: Piece[] = [
    {
      key: 'defs',
      spec: {
        tag: 'defs',
        kids: [
          {
            tag: 'pattern',
            attrs: {
              id: 'sim-flow-dots',
              width: DOT_GRID,
              height: DOT_GRID,
              patternUnits: 'userSpaceOnUse',
            },
            kids: [
              {
                tag: 'circle',
                attrs: { cx: DOT_GRID / 2, cy: DOT_GRID / 2, r: 1, class: 'sim-flow-dot' },
              },
            ],
          },
        ],
      },
    },
    {
      key: 'ground',
      spec: {
        tag: 'rect',
        attrs: {
          x: b.x0 - DOT_REACH,
          y: b.y0 - DOT_REACH,
          width: b.x1 - b.x0 + 2 * DOT_REACH,
          height: b.y1 - b.y0 + 2 * DOT_REACH,
          fill: 'url(#sim-flow-dots)',
          class: 'sim-flow-bg',
        },
      },
    },
  ];
  let n = 0;
  g.colX.forEach((x, col) => {
    if (x === null) return;
    n++;
    const top = Math.min(0, ...g.nodes.filter((m) => m.col === col).map((m) => m.y));
    const text = `FIG. ${n} · ${COLUMNS[col].toUpperCase()}`;
    const y = top - RULE_ABOVE;
    pieces.push(
      {
        key: `head ${col}`,
        spec: { tag: 'text', attrs: { x, y: top - HEAD_ABOVE, class: 'sim-flow-head' }, text },
      },
      {
        key: `rule ${col}`,
        spec: {
          tag: 'line',
          attrs: { x1: x, x2: x + RULE_W, y1: y, y2: y, class: 'sim-flow-rule' },
        },
      },
    );
  });
  return pieces;
}

/** The edges as pieces, and the labels they carry (where the curve's middle is). */
function edgePieces(
  g: FlowGraph,
  byId: Map<string, FlowNode>,
): { pieces: Piece[]; labels: Label[] } {
  const max = new Map<FlowId, number>();
  for (const e of g.edges)
    if (e.qty !== undefined) max.set(e.flow, Math.max(max.get(e.flow) ?? 0, e.qty));
  const lowest = lowestOf(g.nodes);
  const keys = uniqueKeys(g.edges.map((e) => e.id));
  const pieces: Piece[] = [];
  const labels: Label[] = [];
  g.edges.forEach((e, i) => {
    const from = byId.get(e.from);
    const to = byId.get(e.to);
    if (!from || !to) return;
    const path = edgePath(e, portAt(from, 'out', e.flow), portAt(to, 'in', e.flow), lowest);
    const cls = ['sim-flow-edge'];
    let dash: string | undefined;
    if (e.hauled) dash = '7 5';
    else if (e.qty === undefined) {
      dash = '1.5 5';
      cls.push('is-unknown');
    }
    if (e.back) cls.push('is-back');
    const attrs: Spec['attrs'] = {
      d: path.d,
      class: cls.join(' '),
      stroke: FLOWS[e.flow].color,
      'stroke-width': edgeWidth(e.qty, max.get(e.flow) ?? 0).toFixed(2),
      fill: 'none',
      'data-flow': e.flow,
      'data-from': e.from,
      'data-to': e.to,
      ...(dash ? { 'stroke-dasharray': dash } : {}),
    };
    const title: Spec = { tag: 'title', text: edgeTitle(e, from, to) };
    pieces.push({ key: keys[i], spec: { tag: 'path', attrs, kids: [title] } });
    const text = edgeLabel(e);
    if (text)
      labels.push({
        key: keys[i],
        ...path.mid,
        w: pillWidth(text),
        text,
        flow: e.flow,
        from: e.from,
        to: e.to,
      });
  });
  return { pieces, labels };
}

/** The labels kept apart, each a pill at its place. */
function labelPieces(labels: Label[]): Piece[] {
  return placeLabels(labels).map((l): Piece => ({
    key: l.key,
    spec: {
      tag: 'g',
      attrs: {
        class: 'sim-flow-pill',
        transform: `translate(${l.x},${l.y})`,
        'data-flow': l.flow,
        'data-from': l.from,
        'data-to': l.to,
      },
      kids: [
        {
          tag: 'rect',
          attrs: { x: -l.w / 2, y: -PILL_H / 2, width: l.w, height: PILL_H, rx: PILL_H / 2 },
        },
        { tag: 'text', attrs: { 'text-anchor': 'middle', y: 4 }, text: l.text },
      ],
    },
  }));
}

/** Unmet needs and surpluses: a dashed stub off the port with a pill of text. */
function danglePieces(g: FlowGraph, byId: Map<string, FlowNode>): Piece[] {
  const pieces: Piece[] = [];
  const keys = uniqueKeys(g.dangles.map((d) => `${d.node} ${d.side} ${d.flow} ${d.kind}`));
  g.dangles.forEach((d, i) => {
    const n = byId.get(d.node);
    if (!n) return;
    const { x: x0, y } = portAt(n, d.side, d.flow);
    const x1 = d.side === 'in' ? x0 - DANGLE_OUT : x0 + DANGLE_OUT;
    const w = d.text.length * 11 * 0.56 + 18;
    const px = d.side === 'in' ? x1 - w - 4 : x1 + 4;
    const title = `${FLOWS[d.flow].label} at ${n.name}: ${DANGLE_WORD[d.kind]} — ${d.text}. See the Basic needs balance for what to add.`;
    pieces.push({
      key: keys[i],
      spec: {
        tag: 'g',
        attrs: {
          class: `sim-flow-dangle is-${d.kind}`,
          color: DANGLE_COLOUR[d.kind],
          'data-flow': d.flow,
        },
        kids: [
          {
            tag: 'line',
            attrs: {
              x1: x0,
              x2: x1,
              y1: y,
              y2: y,
              'stroke-dasharray': '4 3',
              stroke: 'currentColor',
            },
          },
          { tag: 'circle', attrs: { cx: x1, cy: y, r: 3, fill: 'currentColor' } },
          {
            tag: 'rect',
            attrs: {
              x: px,
              y: y - DANGLE_H / 2,
              width: w,
              height: DANGLE_H,
              rx: DANGLE_H / 2,
              fill: 'currentColor',
              class: 'sim-flow-dangle-pill',
            },
          },
          {
            tag: 'text',
            attrs: { x: px + w / 2, y: y + 4, 'text-anchor': 'middle' },
            text: d.text,
          },
          { tag: 'title', text: title },
        ],
      },
    });
  });
  return pieces;
}

/** The scene's layers under one group, in drawing order. */
export class FlowScene {
  private readonly frame: Layer;
  private readonly edges: Layer;
  private readonly labels: Layer;
  private readonly dangles: Layer;

  constructor(parent: SVGGElement) {
    this.frame = new Layer(el('g', {}, parent));
    this.edges = new Layer(el('g', { class: 'sim-flow-edges' }, parent));
    this.labels = new Layer(el('g', { class: 'sim-flow-labels' }, parent));
    this.dangles = new Layer(el('g', { class: 'sim-flow-dangles' }, parent));
  }

  /** Brings the scene to the graph; answers how many pieces were drawn anew. */
  draw(g: FlowGraph): number {
    const byId = new Map(g.nodes.map((n) => [n.id, n]));
    const { pieces, labels } = edgePieces(g, byId);
    return (
      this.frame.set(framePieces(g)) +
      this.edges.set(pieces) +
      this.labels.set(labelPieces(labels)) +
      this.dangles.set(danglePieces(g, byId))
    );
  }
}
