// The flow view: the flow graph as an SVG diagram in six labelled columns, edges as wide as their
// quantity, labels kept apart, dangles for unmet needs and surpluses, a legend that highlights a
// flow, and pan, zoom and pinch. An update redraws only what changed: the edges, labels and
// dangles when the graph's shape or amounts did, and each card whose contents did. Pan and zoom
// move the whole drawing with a CSS transform, which needs no new layout of its text.
import type { FlowEdge, FlowGraph, FlowNode } from '../flowgraph';
import { COLUMNS } from '../flowgraph/types';
import { portY } from '../flowgraph/layout';
import { FLOWS, FLOW_IDS } from '../flows';
import { flowIcon } from '../icons';
import type { FlowId } from '../types';
import {
  edgePath,
  edgeWidth,
  FAR,
  fitTransform,
  K_MAX,
  K_MIN,
  lowestOf,
  pillWidth,
  placeLabels,
  type Insets,
  type Transform,
} from './geometry';

const NS = 'http://www.w3.org/2000/svg';
const DOT_GRID = 24;
const DOT_REACH = 4000;
const HEAD_ABOVE = 26;
const RULE_ABOVE = 16;
const DANGLE_OUT = 34;
const DOUBLE_MS = 380;
const DRAG_PX = 4;
const LINE_PX = 33;
const WHEEL = 0.0022;
const PINCH = 0.01;
const FADE = '0.08';
const ROW_FADE = '0.35';
const HOVER_FADE = '0.12';
const ZOOM_IN = 1.25;
const ZOOM_OUT = 0.8;

export interface FlowViewHooks {
  select(uid: string | null): void;
  open3d(uid: string): void;
  thumb(builder: string): string | undefined;
  insets(): Insets;
  now(): number;
}

const el = <K extends keyof SVGElementTagNameMap>(
  tag: K,
  attrs: Record<string, string | number> = {},
  parent?: Element,
): SVGElementTagNameMap[K] => {
  const e = document.createElementNS(NS, tag);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, String(v));
  parent?.appendChild(e);
  return e;
};

const cut = (s: string, n: number): string => (s.length > n ? s.slice(0, n - 1) + '…' : s);

/** A quantity as the diagram writes it: whole with grouping from 100, else one decimal. */
export function qtyText(qty: number, unit: string): string {
  const v =
    Math.abs(qty) >= 100
      ? Math.round(qty).toLocaleString('en-US')
      : qty.toFixed(1).replace(/\.0$/, '');
  return `${v} ${unit.replace('/day', '')}`.trim();
}

/** Sets an inline opacity only when it changes: an unchanged write still costs a style pass. */
function setOpacity(e: SVGElement, o: string): void {
  if (e.style.opacity !== o) e.style.opacity = o;
}

/**
 * What the scene drawing depends on: the edges, dangles, columns and bounds, and each node's box
 * and ports (the cards themselves are kept apart).
 */
function sceneSignature(g: FlowGraph): string {
  const boxes = g.nodes.map((n) => [
    n.id,
    n.name,
    n.x,
    n.y,
    n.w,
    n.h,
    n.col,
    n.ins.map((p) => p.flow),
    n.outs.map((p) => p.flow),
  ]);
  return JSON.stringify([g.edges, g.dangles, g.colX, g.bounds, boxes]);
}

const DANGLE_COLOUR = {
  short: 'var(--flow-short)',
  spare: 'var(--flow-spare)',
  unrouted: 'var(--flow-amber)',
};
const DANGLE_WORD = { short: 'unmet need', spare: 'surplus', unrouted: 'has nowhere to go' };

export class FlowView {
  graph: FlowGraph | null = null;
  selected: string | null = null;
  t: Transform = { k: 1, tx: 0, ty: 0 };
  fitted = false;
  userMoved = false;
  pinned: FlowId | null = null;
  hl: FlowId | null = null;
  private hoverNode: string | null = null;
  private readonly pane: HTMLElement;
  private readonly svg: SVGSVGElement;
  private readonly viewport: SVGGElement;
  private readonly scene: SVGGElement;
  private readonly cards: SVGGElement;
  /** What is drawn: the scene's signature and each card's, so an update redraws only changes. */
  private drawnScene = '';
  private readonly drawnCards = new Map<string, { sig: string; el: SVGGElement }>();
  private readonly icons = new Map<FlowId, SVGGElement>();
  private readonly legend: HTMLElement;
  private readonly foot: HTMLElement;
  private readonly zoom: HTMLElement;
  private readonly pointers = new Map<number, { x: number; y: number }>();
  private drag: {
    x: number;
    y: number;
    tx: number;
    ty: number;
    moved: boolean;
    uid: string | null;
    node: boolean;
  } | null = null;
  private pinch: { d: number; k: number; mx: number; my: number; tx: number; ty: number } | null =
    null;
  private last: { uid: string | null; t: number } | null = null;
  private readonly resize: ResizeObserver | null;
  private readonly off: (() => void)[] = [];

  constructor(
    private readonly host: HTMLElement,
    private readonly hooks: FlowViewHooks,
  ) {
    host.classList.add('sim-flow');
    this.svg = el('svg', {
      class: 'sim-flow-svg',
      role: 'img',
      'aria-label': 'Flow diagram of the homestead',
    });
    this.viewport = el('g', { class: 'sim-flow-vp' }, this.svg);
    this.scene = el('g', {}, this.viewport);
    this.cards = el('g', { class: 'sim-flow-nodes' }, this.viewport);
    // the pane takes the pointer everywhere; the drawing inside it moves with the transform
    this.pane = Object.assign(document.createElement('div'), { className: 'sim-flow-pane' });
    this.pane.appendChild(this.svg);
    host.appendChild(this.pane);
    this.legend = Object.assign(document.createElement('div'), { className: 'sim-flow-legend' });
    this.legend.setAttribute('role', 'toolbar');
    this.legend.setAttribute('aria-label', 'Flow types');
    this.zoom = Object.assign(document.createElement('div'), { className: 'sim-flow-zoom' });
    for (const [act, label, text] of [
      ['in', 'Zoom in', '+'],
      ['out', 'Zoom out', '−'],
      ['fit', 'Show the whole diagram', '⤢'],
    ]) {
      const b = Object.assign(document.createElement('button'), {
        type: 'button',
        textContent: text,
        title: label,
      });
      b.setAttribute('aria-label', label);
      b.dataset.zoom = act;
      this.zoom.appendChild(b);
    }
    this.foot = Object.assign(document.createElement('div'), { className: 'sim-flow-foot' });
    host.append(this.legend, this.zoom, this.foot);
    this.listen();
    this.resize =
      typeof ResizeObserver === 'undefined'
        ? null
        : new ResizeObserver(() => {
            if (!this.userMoved && this.graph) this.fit(false);
          });
    this.resize?.observe(host);
  }

  private on<K extends keyof HTMLElementEventMap>(
    t: EventTarget,
    type: K,
    fn: (e: HTMLElementEventMap[K]) => void,
    opts?: AddEventListenerOptions,
  ): void {
    t.addEventListener(type, fn as EventListener, opts);
    this.off.push(() => t.removeEventListener(type, fn as EventListener, opts));
  }

  // ---- drawing

  update(graph: FlowGraph, selected: string | null): void {
    this.graph = graph;
    this.selected = selected;
    this.draw();
    this.drawLegend();
    this.drawFoot();
    if (!this.fitted) this.fit(false);
    else this.apply();
  }

  private draw(): void {
    const g = this.graph!;
    const sig = sceneSignature(g);
    if (sig !== this.drawnScene) {
      this.drawnScene = sig;
      this.drawScene(g);
    }
    this.drawCards(g);
    this.applyHighlight();
  }

  /** Each card, kept as it is when its contents, selection and picture are unchanged. */
  private drawCards(g: FlowGraph): void {
    const was = new Map(this.drawnCards);
    const els: SVGGElement[] = [];
    const fresh = new Map<SVGGElement, SVGGElement>();
    this.drawnCards.clear();
    for (const n of g.nodes) {
      const thumb = n.builder ? this.hooks.thumb(n.builder) : undefined;
      const sig = JSON.stringify([n, n.uid !== undefined && n.uid === this.selected, thumb]);
      const old = was.get(n.id);
      const d = old && old.sig === sig ? old : { sig, el: this.drawNode(n, thumb) };
      if (old && d !== old) fresh.set(old.el, d.el);
      this.drawnCards.set(n.id, d);
      els.push(d.el);
    }
    // the same cards in the same order: swap only the redrawn ones, the rest keep their layout
    const now = [...this.cards.children];
    const same =
      now.length === els.length &&
      now.every((e, i) => (fresh.get(e as SVGGElement) ?? e) === els[i]);
    if (same) for (const [o, n] of fresh) o.replaceWith(n);
    else this.cards.replaceChildren(...els);
  }

  /** The background, column heads, edges, their labels and the dangles. */
  private drawScene(g: FlowGraph): void {
    const vp = this.scene;
    vp.replaceChildren();
    const max = new Map<FlowId, number>();
    for (const e of g.edges)
      if (e.qty !== undefined) max.set(e.flow, Math.max(max.get(e.flow) ?? 0, e.qty));
    const b = g.bounds;
    const dots = el('pattern', {
      id: 'sim-flow-dots',
      width: DOT_GRID,
      height: DOT_GRID,
      patternUnits: 'userSpaceOnUse',
    });
    el('circle', { cx: DOT_GRID / 2, cy: DOT_GRID / 2, r: 1, class: 'sim-flow-dot' }, dots);
    el('defs', {}, vp).appendChild(dots);
    el(
      'rect',
      {
        x: b.x0 - DOT_REACH,
        y: b.y0 - DOT_REACH,
        width: b.x1 - b.x0 + 2 * DOT_REACH,
        height: b.y1 - b.y0 + 2 * DOT_REACH,
        fill: 'url(#sim-flow-dots)',
        class: 'sim-flow-bg',
      },
      vp,
    );
    this.drawHeads(g);
    const byId = new Map(g.nodes.map((n) => [n.id, n]));
    const lowest = lowestOf(g.nodes);
    const edges = el('g', { class: 'sim-flow-edges' }, vp);
    const labels: {
      x: number;
      y: number;
      w: number;
      text: string;
      flow: FlowId;
      from: string;
      to: string;
    }[] = [];
    for (const e of g.edges) {
      const from = byId.get(e.from);
      const to = byId.get(e.to);
      if (!from || !to) continue;
      const a = {
        x: from.x + from.w,
        y: portY(
          from,
          'out',
          Math.max(
            0,
            from.outs.findIndex((p) => p.flow === e.flow),
          ),
        ),
      };
      const z = {
        x: to.x,
        y: portY(
          to,
          'in',
          Math.max(
            0,
            to.ins.findIndex((p) => p.flow === e.flow),
          ),
        ),
      };
      const path = edgePath(e, a, z, lowest);
      const w = edgeWidth(e.qty, max.get(e.flow) ?? 0);
      const p = el(
        'path',
        {
          d: path.d,
          class: 'sim-flow-edge',
          stroke: FLOWS[e.flow].color,
          'stroke-width': w.toFixed(2),
          fill: 'none',
        },
        edges,
      );
      p.dataset.flow = e.flow;
      p.dataset.from = e.from;
      p.dataset.to = e.to;
      if (e.hauled) p.setAttribute('stroke-dasharray', '7 5');
      else if (e.qty === undefined) {
        p.setAttribute('stroke-dasharray', '1.5 5');
        p.classList.add('is-unknown');
      }
      if (e.back) p.classList.add('is-back');
      el('title', {}, p).textContent = this.edgeTitle(e, from, to);
      const text = this.edgeLabel(e);
      if (text)
        labels.push({
          x: path.mid.x,
          y: path.mid.y,
          w: pillWidth(text),
          text,
          flow: e.flow,
          from: e.from,
          to: e.to,
        });
    }
    const pills = el('g', { class: 'sim-flow-labels' }, vp);
    for (const l of placeLabels(labels)) {
      const gp = el('g', { class: 'sim-flow-pill', transform: `translate(${l.x},${l.y})` }, pills);
      gp.dataset.flow = l.flow;
      gp.dataset.from = l.from;
      gp.dataset.to = l.to;
      el('rect', { x: -l.w / 2, y: -8.5, width: l.w, height: 17, rx: 8.5 }, gp);
      el('text', { 'text-anchor': 'middle', y: 4 }, gp).textContent = l.text;
    }
    this.drawDangles(g, byId);
  }

  private drawHeads(g: FlowGraph): void {
    let n = 0;
    g.colX.forEach((x, col) => {
      if (x === null) return;
      n++;
      const top = Math.min(0, ...g.nodes.filter((m) => m.col === col).map((m) => m.y));
      const t = el('text', { x, y: top - HEAD_ABOVE, class: 'sim-flow-head' }, this.scene);
      t.textContent = `FIG. ${n} · ${COLUMNS[col].toUpperCase()}`;
      el(
        'line',
        { x1: x, x2: x + 172, y1: top - RULE_ABOVE, y2: top - RULE_ABOVE, class: 'sim-flow-rule' },
        this.scene,
      );
    });
  }

  private edgeTitle(e: FlowEdge, from: FlowNode, to: FlowNode): string {
    const q = e.qty !== undefined ? ` · ${qtyText(e.qty, e.unit)}` : '';
    return `${FLOWS[e.flow].label}: ${from.name} → ${to.name}${q}${e.hauled ? ' (bought / hauled)' : ''}`;
  }

  private edgeLabel(e: FlowEdge): string {
    let text = e.qty !== undefined ? qtyText(e.qty, e.unit) : (e.label ?? '');
    if (e.hauled && e.qty !== undefined && e.label) text += ` · ${e.label}`;
    const shown = e.qty !== undefined || e.flow === 'sunlight' || e.hauled;
    return shown ? text : '';
  }

  private drawDangles(g: FlowGraph, byId: Map<string, FlowNode>): void {
    const layer = el('g', { class: 'sim-flow-dangles' }, this.scene);
    for (const d of g.dangles) {
      const n = byId.get(d.node);
      if (!n) continue;
      const ports = d.side === 'in' ? n.ins : n.outs;
      const y = portY(
        n,
        d.side,
        Math.max(
          0,
          ports.findIndex((p) => p.flow === d.flow),
        ),
      );
      const x0 = d.side === 'in' ? n.x : n.x + n.w;
      const x1 = d.side === 'in' ? x0 - DANGLE_OUT : x0 + DANGLE_OUT;
      const gd = el(
        'g',
        { class: `sim-flow-dangle is-${d.kind}`, color: DANGLE_COLOUR[d.kind] },
        layer,
      );
      gd.dataset.flow = d.flow;
      el(
        'line',
        { x1: x0, x2: x1, y1: y, y2: y, 'stroke-dasharray': '4 3', stroke: 'currentColor' },
        gd,
      );
      el('circle', { cx: x1, cy: y, r: 3, fill: 'currentColor' }, gd);
      const w = d.text.length * 11 * 0.56 + 18;
      const px = d.side === 'in' ? x1 - w - 4 : x1 + 4;
      el(
        'rect',
        {
          x: px,
          y: y - 10,
          width: w,
          height: 20,
          rx: 10,
          fill: 'currentColor',
          class: 'sim-flow-dangle-pill',
        },
        gd,
      );
      el('text', { x: px + w / 2, y: y + 4, 'text-anchor': 'middle' }, gd).textContent = d.text;
      el('title', {}, gd).textContent =
        `${FLOWS[d.flow].label} at ${n.name}: ${DANGLE_WORD[d.kind]} — ${d.text}. See the Basic needs balance for what to add.`;
    }
  }

  private drawNode(n: FlowNode, thumb: string | undefined): SVGGElement {
    const g = el('g', { class: 'sim-flow-node', transform: `translate(${n.x},${n.y})` });
    g.dataset.node = n.id;
    if (n.uid) g.dataset.uid = n.uid;
    const short = [...n.ins, ...n.outs].some((p) => p.status === 'short');
    const cls = ['sim-flow-card'];
    if (n.kind === 'person') cls.push(n.ghost ? 'is-ghost' : 'is-person');
    if (n.kind === 'env' || n.kind === 'market' || n.kind === 'sink') cls.push('is-outside');
    if (short) cls.push('is-short');
    if (n.uid && n.uid === this.selected) cls.push('is-selected');
    el('rect', { width: n.w, height: n.h, rx: 12, class: cls.join(' ') }, g);
    el('circle', { cx: 27, cy: 23, r: 17, class: 'sim-flow-avatar' }, g);
    if (thumb)
      el(
        'image',
        { href: thumb, x: 10, y: 6, width: 34, height: 34, 'clip-path': 'circle(17px)' },
        g,
      );
    else {
      const glyphColour =
        n.glyph === 'person'
          ? 'var(--flow-person)'
          : n.glyph === 'market'
            ? 'var(--sim-muted)'
            : FLOWS[n.glyph].color;
      el(
        'text',
        { x: 27, y: 28, 'text-anchor': 'middle', class: 'sim-flow-glyph', fill: glyphColour },
        g,
      ).textContent = n.name.slice(0, 1).toUpperCase();
    }
    el('text', { x: 52, y: 20, class: 'sim-flow-name' }, g).textContent = cut(n.name, 17);
    el('text', { x: 52, y: 35, class: 'sim-flow-sub' }, g).textContent = cut(n.sub, 21);
    const row = (p: FlowNode['ins'][number], side: 'in' | 'out', i: number): void => {
      const y = portY(n, side, i) - n.y;
      const r = el(
        'g',
        {
          class: `sim-flow-row${p.status === 'short' ? ' is-short' : ''}`,
          transform: `translate(0,${y})`,
        },
        g,
      );
      r.dataset.flow = p.flow;
      const icon = el('g', { transform: 'translate(10,-6.5)', color: FLOWS[p.flow].color }, r);
      icon.appendChild(this.icon(p.flow));
      const q = p.qty !== undefined ? qtyText(p.qty, p.unit) : '';
      el('text', { x: 28, y: 4, class: 'sim-flow-port' }, r).textContent = cut(
        p.label,
        q.length > 9 ? 12 : 15,
      );
      el(
        'text',
        { x: n.w - 12, y: 4, 'text-anchor': 'end', class: 'sim-flow-qty' },
        r,
      ).textContent = q;
      el(
        'circle',
        {
          cx: side === 'in' ? 0 : n.w,
          cy: 0,
          r: 3.5,
          fill: FLOWS[p.flow].color,
          class: 'sim-flow-portdot',
        },
        r,
      );
    };
    n.ins.forEach((p, i) => row(p, 'in', i));
    if (n.ins.length > 0 && n.outs.length > 0) {
      const y = portY(n, 'out', 0) - n.y - 12.5;
      el(
        'line',
        {
          x1: 10,
          x2: n.w - 10,
          y1: y,
          y2: y,
          class: 'sim-flow-divider',
          'stroke-dasharray': '1 3',
        },
        g,
      );
    }
    n.outs.forEach((p, i) => row(p, 'out', i));
    el('title', {}, g).textContent = n.uid
      ? `${n.name} — click to inspect, double-click to see it in 3D`
      : n.name;
    return g;
  }

  /** A flow's row icon: parsed once, then copied. */
  private icon(flow: FlowId): Node {
    let t = this.icons.get(flow);
    if (!t) {
      t = el('g');
      t.innerHTML = flowIcon(flow, 13);
      this.icons.set(flow, t);
    }
    return t.cloneNode(true);
  }

  private drawLegend(): void {
    const g = this.graph!;
    const present = FLOW_IDS.filter((f) => g.edges.some((e) => e.flow === f));
    this.legend.replaceChildren();
    for (const f of present) {
      const b = Object.assign(document.createElement('button'), {
        type: 'button',
        className: 'sim-flow-chip',
        title: `Highlight ${FLOWS[f].label} flows`,
      });
      b.dataset.flow = f;
      b.setAttribute('aria-pressed', String(this.pinned === f));
      b.style.setProperty('--chip', FLOWS[f].color);
      b.textContent = FLOWS[f].label;
      this.legend.appendChild(b);
    }
    const unmet = g.dangles.filter((d) => d.kind === 'short').length;
    const key = Object.assign(document.createElement('span'), { className: 'sim-flow-key' });
    key.textContent = unmet > 0 ? `${unmet} unmet` : 'All needs met';
    const hauled = Object.assign(document.createElement('span'), {
      className: 'sim-flow-key is-hauled',
      textContent: 'bought / hauled',
    });
    this.legend.append(key, hauled);
  }

  private drawFoot(): void {
    const g = this.graph!;
    const parts: string[] = [];
    const hidden = g.hidden.length;
    if (hidden > 0) parts.push(`${hidden} scenery item${hidden > 1 ? 's' : ''} not shown`);
    const ghosts = g.people.filter((p) => p.ghost).length;
    if (ghosts > 0)
      parts.push(`${ghosts} ${ghosts === 1 ? "person isn't" : "people aren't"} placed in 3D yet`);
    const c = g.climate;
    parts.push(
      `Peak sun ${g.psh} h · winter low ${c.tmin}°F${c.assumed ? ' (assumed)' : ''} · ≈${Math.round(c.hdd).toLocaleString('en-US')} heating degree days`,
    );
    this.foot.textContent = parts.join(' · ');
  }

  // ---- highlight

  private applyHighlight(): void {
    const flow = this.pinned ?? this.hl;
    const vp = this.viewport;
    for (const e of vp.querySelectorAll<SVGElement>(
      '.sim-flow-edge, .sim-flow-pill, .sim-flow-dangle',
    )) {
      let o = '';
      if (flow) o = e.dataset.flow === flow ? '' : FADE;
      else if (this.hoverNode && !e.classList.contains('sim-flow-dangle'))
        o = e.dataset.from === this.hoverNode || e.dataset.to === this.hoverNode ? '' : HOVER_FADE;
      setOpacity(e, o);
    }
    for (const r of vp.querySelectorAll<SVGElement>('.sim-flow-row'))
      setOpacity(r, flow && r.dataset.flow !== flow ? ROW_FADE : '');
    for (const c of this.legend.querySelectorAll<HTMLElement>('.sim-flow-chip'))
      c.setAttribute('aria-pressed', String(this.pinned === c.dataset.flow));
  }

  // ---- transform

  private apply(): void {
    const { k, tx, ty } = this.t;
    this.svg.style.transform = `translate(${tx}px,${ty}px) scale(${k})`;
    this.svg.classList.toggle('is-far', k < FAR);
  }

  private size(): { w: number; h: number } {
    return { w: this.host.clientWidth, h: this.host.clientHeight };
  }

  fit(force: boolean): void {
    const g = this.graph;
    if (!g) return;
    const first = g.people[0];
    const focus = first ? first.x + first.w / 2 : null;
    const ins = this.hooks.insets();
    this.t = fitTransform(g.bounds, this.size(), ins, force, focus);
    // The foot line keeps to the free width, clear of an open drawer or math panel.
    this.foot.style.left = `${ins.l}px`;
    this.foot.style.right = `${ins.r}px`;
    this.fitted = true;
    this.userMoved = false;
    this.apply();
  }

  refit(force = false): void {
    this.fit(force);
  }

  zoomAt(x: number, y: number, factor: number): void {
    const k = Math.max(K_MIN, Math.min(K_MAX, this.t.k * factor));
    const f = k / this.t.k;
    this.t = { k, tx: x - (x - this.t.tx) * f, ty: y - (y - this.t.ty) * f };
    this.userMoved = true;
    this.apply();
  }

  /** Pans so that the node of the uid lies inside the free area. */
  reveal(uid: string): void {
    const n = this.graph?.nodes.find((m) => m.uid === uid);
    if (!n) return;
    const ins = this.hooks.insets();
    const { w, h } = this.size();
    const { k } = this.t;
    const x0 = n.x * k + this.t.tx;
    const y0 = n.y * k + this.t.ty;
    let { tx, ty } = this.t;
    if (x0 < ins.l) tx += ins.l - x0;
    else if (x0 + n.w * k > w - ins.r) tx -= x0 + n.w * k - (w - ins.r);
    if (y0 < ins.t) ty += ins.t - y0;
    else if (y0 + n.h * k > h - ins.b) ty -= y0 + n.h * k - (h - ins.b);
    this.t = { k, tx, ty };
    this.apply();
  }

  private centre(): { x: number; y: number } {
    const ins = this.hooks.insets();
    const { w, h } = this.size();
    return { x: ins.l + (w - ins.l - ins.r) / 2, y: ins.t + (h - ins.t - ins.b) / 2 };
  }

  // ---- input

  private listen(): void {
    const pane = this.pane;
    this.on(
      pane,
      'wheel',
      (e) => {
        e.preventDefault();
        const r = pane.getBoundingClientRect();
        const delta = e.deltaY * (e.deltaMode === 1 ? LINE_PX : 1);
        if (e.shiftKey) {
          this.t = { ...this.t, tx: this.t.tx - delta };
          this.userMoved = true;
          this.apply();
          return;
        }
        this.zoomAt(
          e.clientX - r.left,
          e.clientY - r.top,
          Math.exp(-delta * (e.ctrlKey ? PINCH : WHEEL)),
        );
      },
      { passive: false },
    );
    this.on(pane, 'pointerdown', (e) => this.down(e));
    this.on(pane, 'pointermove', (e) => this.move(e));
    this.on(pane, 'pointerup', (e) => this.up(e));
    this.on(pane, 'pointercancel', (e) => {
      this.pointers.delete(e.pointerId);
      this.drag = null;
      this.pinch = null;
    });
    this.on(pane, 'pointerover', (e) => {
      const t = e.target as Element;
      const flow = t.closest<SVGElement>('[data-flow]')?.dataset.flow as FlowId | undefined;
      this.hl = flow ?? null;
      this.hoverNode = flow ? null : (t.closest<SVGElement>('[data-node]')?.dataset.node ?? null);
      this.applyHighlight();
    });
    this.on(pane, 'pointerleave', () => {
      this.hl = null;
      this.hoverNode = null;
      this.applyHighlight();
    });
    this.on(this.legend, 'pointerover', (e) => {
      this.hl =
        ((e.target as Element).closest<HTMLElement>('[data-flow]')?.dataset.flow as FlowId) ?? null;
      this.applyHighlight();
    });
    this.on(this.legend, 'pointerleave', () => {
      this.hl = null;
      this.applyHighlight();
    });
    this.on(this.legend, 'click', (e) => {
      const f = (e.target as Element).closest<HTMLElement>('[data-flow]')?.dataset.flow as
        FlowId | undefined;
      if (!f) return;
      this.pinned = this.pinned === f ? null : f;
      this.applyHighlight();
    });
    this.on(this.zoom, 'click', (e) => {
      const act = (e.target as Element).closest<HTMLElement>('[data-zoom]')?.dataset.zoom;
      const c = this.centre();
      if (act === 'in') this.zoomAt(c.x, c.y, ZOOM_IN);
      else if (act === 'out') this.zoomAt(c.x, c.y, ZOOM_OUT);
      else if (act === 'fit') this.fit(true);
    });
  }

  private down(e: PointerEvent): void {
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    this.pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (this.pointers.size === 2) {
      const [a, b] = [...this.pointers.values()];
      const r = this.pane.getBoundingClientRect();
      this.pinch = {
        d: Math.hypot(a.x - b.x, a.y - b.y) || 1,
        k: this.t.k,
        mx: (a.x + b.x) / 2 - r.left,
        my: (a.y + b.y) / 2 - r.top,
        tx: this.t.tx,
        ty: this.t.ty,
      };
      this.drag = null;
      return;
    }
    const node = (e.target as Element).closest<SVGElement>('[data-node]');
    this.drag = {
      x: e.clientX,
      y: e.clientY,
      tx: this.t.tx,
      ty: this.t.ty,
      moved: false,
      uid: node?.dataset.uid ?? null,
      node: !!node,
    };
  }

  private move(e: PointerEvent): void {
    if (!this.pointers.has(e.pointerId)) return;
    this.pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (this.pinch && this.pointers.size === 2) {
      const [a, b] = [...this.pointers.values()];
      const p = this.pinch;
      const k = Math.max(K_MIN, Math.min(K_MAX, (p.k * Math.hypot(a.x - b.x, a.y - b.y)) / p.d));
      const f = k / p.k;
      this.t = { k, tx: p.mx - (p.mx - p.tx) * f, ty: p.my - (p.my - p.ty) * f };
      this.userMoved = true;
      this.apply();
      return;
    }
    const d = this.drag;
    if (!d) return;
    if (!d.moved && Math.hypot(e.clientX - d.x, e.clientY - d.y) > DRAG_PX) d.moved = true;
    if (d.moved) {
      this.t = { ...this.t, tx: d.tx + e.clientX - d.x, ty: d.ty + e.clientY - d.y };
      this.userMoved = true;
      this.apply();
    }
  }

  private up(e: PointerEvent): void {
    this.pointers.delete(e.pointerId);
    if (this.pinch) {
      if (this.pointers.size < 2) this.pinch = null;
      return;
    }
    const d = this.drag;
    this.drag = null;
    if (!d || d.moved) return;
    this.release(d.uid);
  }

  /** A release without moving: a second one on the same thing within 380 ms opens it in 3D. */
  release(uid: string | null): void {
    const now = this.hooks.now();
    if (uid && this.last && this.last.uid === uid && now - this.last.t <= DOUBLE_MS) {
      this.last = null;
      this.hooks.open3d(uid);
      return;
    }
    this.last = { uid, t: now };
    this.hooks.select(uid);
  }

  dispose(): void {
    for (const f of this.off.splice(0)) f();
    this.resize?.disconnect();
    this.host.replaceChildren();
  }
}
