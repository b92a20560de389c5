// The flow diagram's arithmetic: edge widths, the fit of the diagram into the free area, the
// curve of forward and back edges, and the moves that keep edge labels from overlapping.
import type { FlowEdge, FlowNode } from '../flowgraph';

export const LANE = 9;
export const BULGE = 26;
export const BACK_REACH = 52;
export const LANE_BELOW = 30;
export const K_MIN = 0.2;
export const K_MAX = 3;
export const FIT_MAX = 1.15;
export const FIT_MIN = 0.68;
export const FAR = 0.55;
export const LABEL_STEP = 18.5;
const LABEL_H = 17;
const LABEL_TRIES = 40;
const MIN_FREE = 120;

/** Stroke width: 1.6 + 3.6 × √(quantity / the flow's largest) when known, else 1.4. */
export function edgeWidth(qty: number | undefined, max: number): number {
  if (qty === undefined || !(max > 0)) return 1.4;
  return 1.6 + 3.6 * Math.sqrt(Math.max(0, qty) / max);
}

export interface Insets {
  l: number;
  r: number;
  t: number;
  b: number;
}

export interface Transform {
  k: number;
  tx: number;
  ty: number;
}

/**
 * Fits the bounds into the view less the insets: the fitting scale (0.2 … 1.15) when it is at
 * least 0.68 or forced, else 0.68 centred on the focus x, kept from showing empty space beyond
 * the diagram's sides. Centred vertically when it fits, else aligned to the top.
 */
export function fitTransform(
  b: { x0: number; y0: number; x1: number; y1: number },
  view: { w: number; h: number },
  ins: Insets,
  force: boolean,
  focusX: number | null,
): Transform {
  const fw = Math.max(MIN_FREE, view.w - ins.l - ins.r);
  const fh = Math.max(MIN_FREE, view.h - ins.t - ins.b);
  const bw = Math.max(1, b.x1 - b.x0);
  const bh = Math.max(1, b.y1 - b.y0);
  const d = Math.max(K_MIN, Math.min(FIT_MAX, fw / bw, fh / bh));
  let k: number;
  let tx: number;
  if (d >= FIT_MIN || force) {
    k = d;
    tx = ins.l + (fw - bw * k) / 2 - b.x0 * k;
  } else {
    k = FIT_MIN;
    const cx = focusX ?? (b.x0 + b.x1) / 2;
    tx = ins.l + fw / 2 - cx * k;
    // no empty space beyond the diagram's left or right edge
    tx = Math.min(tx, ins.l - b.x0 * k);
    tx = Math.max(tx, ins.l + fw - b.x1 * k);
  }
  const ty = bh * k <= fh ? ins.t + (fh - bh * k) / 2 - b.y0 * k : ins.t - b.y0 * k;
  return { k, tx, ty };
}

export interface Pill {
  x: number;
  y: number;
  w: number;
}

/** Pill width of a label: 10.5 × 0.56 per character + 14. */
export const pillWidth = (text: string): number => text.length * 10.5 * 0.56 + 14;

/** Moves labels (sorted by x then y) 18.5 below any placed label they overlap, up to 40 times. */
export function placeLabels<T extends Pill>(labels: T[]): T[] {
  const sorted = [...labels].sort((a, b) => a.x - b.x || a.y - b.y);
  const placed: T[] = [];
  for (const l of sorted) {
    for (let n = 0; n < LABEL_TRIES; n++) {
      const hit = placed.find(
        (p) => Math.abs(p.x - l.x) < (p.w + l.w) / 2 + 2 && Math.abs(p.y - l.y) < LABEL_H + 1,
      );
      if (!hit) break;
      l.y = hit.y + LABEL_STEP;
    }
    placed.push(l);
  }
  return placed;
}

export interface EdgePath {
  d: string;
  /** Where the label goes. */
  mid: { x: number; y: number };
}

/** A forward edge as a cubic curve; a back edge out right, along its lane below, and in from the left. */
export function edgePath(
  e: FlowEdge,
  a: { x: number; y: number },
  b: { x: number; y: number },
  lowest: number,
): EdgePath {
  if (!e.back) {
    const pull = Math.max(40, Math.abs(b.x - a.x) / 2);
    const t = 0.5;
    const mx = (a.x + b.x) / 2;
    const my = (a.y + b.y) / 2;
    return {
      d: `M${a.x},${a.y} C${a.x + pull},${a.y} ${b.x - pull},${b.y} ${b.x},${b.y}`,
      mid: { x: t * a.x + (1 - t) * b.x || mx, y: my },
    };
  }
  const y = lowest + LANE_BELOW + LANE * (e.lane ?? 0);
  const ax = a.x + BACK_REACH;
  const bx = b.x - BACK_REACH;
  return {
    d:
      `M${a.x},${a.y} C${a.x + BULGE},${a.y} ${ax},${a.y} ${ax},${(a.y + y) / 2}` +
      ` S${ax},${y} ${ax - BULGE},${y} L${bx + BULGE},${y}` +
      ` C${bx},${y} ${bx},${y} ${bx},${(b.y + y) / 2} S${bx},${b.y} ${b.x},${b.y}`,
    mid: { x: (ax + bx) / 2, y },
  };
}

/** The lowest edge of the nodes. */
export const lowestOf = (nodes: readonly FlowNode[]): number =>
  nodes.reduce((m, n) => Math.max(m, n.y + n.h), 0);
