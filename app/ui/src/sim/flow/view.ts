// The flow view: the flow graph as an SVG diagram in six labelled columns, edges as wide as their
// quantity, labels kept apart, dangles for unmet needs and surpluses, a legend that highlights a
// flow, and pan, zoom and pinch. An update redraws only what changed: each edge, label and
// dangle whose look changed, each card whose place or ports did, and the texts of the cards whose
// amounts did. Pan and zoom move the whole drawing with a CSS transform, which needs no new
// layout of its text.
import { listen } from '../../lib/dom';
import type { FlowGraph } from '../flowgraph';
import { FLOWS, FLOW_IDS } from '../flows';
import { fmtInt } from '../solvane';
import type { FlowId } from '../types';
import { FlowCards } from './cards';
import { FAR, fitTransform, K_MAX, K_MIN, type Insets, type Transform } from './geometry';
import { el } from './pieces';
import { FlowScene } from './scene';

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

/** Sets an inline opacity only when it changes: an unchanged write still costs a style pass. */
function setOpacity(e: SVGElement, o: string): void {
  if (e.style.opacity !== o) e.style.opacity = o;
}

export class FlowView {
  graph: FlowGraph | null = null;
  selected: string | null = null;
  t: Transform = { k: 1, tx: 0, ty: 0 };
  fitted = false;
  userMoved = false;
  pinned: FlowId | null = null;
  hl: FlowId | null = null;
  private hoverNode: string | null = null;
  /** Whether the last highlight faded anything. */
  private faded = false;
  private readonly pane: HTMLElement;
  private readonly svg: SVGSVGElement;
  private readonly viewport: SVGGElement;
  private readonly scene: FlowScene;
  private readonly cards: FlowCards;
  private readonly legend: HTMLElement;
  /** The legend's flows and unmet count as last drawn. */
  private drawnLegend = '';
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
    this.scene = new FlowScene(el('g', {}, this.viewport));
    this.cards = new FlowCards(el('g', { class: 'sim-flow-nodes' }, this.viewport));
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

  // ---- drawing

  /** Draws the graph, keeping what still holds; answers how many pieces and cards changed. */
  update(graph: FlowGraph, selected: string | null): number {
    this.graph = graph;
    this.selected = selected;
    const drawn =
      this.scene.draw(graph) +
      this.cards.draw(graph.nodes, selected, (n) =>
        n.builder ? this.hooks.thumb(n.builder) : undefined,
      );
    this.applyHighlight();
    this.drawLegend();
    this.drawFoot();
    if (!this.fitted) this.fit(false);
    else this.apply();
    return drawn;
  }

  /** The chips of the flows present and the unmet count, drawn again only when they change. */
  private drawLegend(): void {
    const g = this.graph!;
    const present = FLOW_IDS.filter((f) => g.edges.some((e) => e.flow === f));
    const unmet = g.dangles.filter((d) => d.kind === 'short').length;
    const sig = JSON.stringify([present, unmet]);
    if (sig === this.drawnLegend) return;
    this.drawnLegend = sig;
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
      `Peak sun ${g.psh} h · winter low ${c.tmin}°F${c.assumed ? ' (assumed)' : ''} · ≈${fmtInt(c.hdd)} heating degree days`,
    );
    const text = parts.join(' · ');
    if (this.foot.textContent !== text) this.foot.textContent = text;
  }

  // ---- highlight

  private applyHighlight(): void {
    const flow = this.pinned ?? this.hl;
    const vp = this.viewport;
    for (const c of this.legend.querySelectorAll<HTMLElement>('.sim-flow-chip'))
      c.setAttribute('aria-pressed', String(this.pinned === c.dataset.flow));
    // nothing faded before or now: every piece already stands at full opacity
    const fading = flow !== null || this.hoverNode !== null;
    if (!fading && !this.faded) return;
    this.faded = fading;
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
    listen(
      this.off,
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
    listen(this.off, pane, 'pointerdown', (e) => this.down(e));
    listen(this.off, pane, 'pointermove', (e) => this.move(e));
    listen(this.off, pane, 'pointerup', (e) => this.up(e));
    listen(this.off, pane, 'pointercancel', (e) => {
      this.pointers.delete(e.pointerId);
      this.drag = null;
      this.pinch = null;
    });
    listen(this.off, pane, 'pointerover', (e) => {
      const t = e.target as Element;
      const flow = t.closest<SVGElement>('[data-flow]')?.dataset.flow as FlowId | undefined;
      this.hl = flow ?? null;
      this.hoverNode = flow ? null : (t.closest<SVGElement>('[data-node]')?.dataset.node ?? null);
      this.applyHighlight();
    });
    listen(this.off, pane, 'pointerleave', () => {
      this.hl = null;
      this.hoverNode = null;
      this.applyHighlight();
    });
    listen(this.off, this.legend, 'pointerover', (e) => {
      this.hl =
        ((e.target as Element).closest<HTMLElement>('[data-flow]')?.dataset.flow as FlowId) ?? null;
      this.applyHighlight();
    });
    listen(this.off, this.legend, 'pointerleave', () => {
      this.hl = null;
      this.applyHighlight();
    });
    listen(this.off, this.legend, 'click', (e) => {
      const f = (e.target as Element).closest<HTMLElement>('[data-flow]')?.dataset.flow as
        FlowId | undefined;
      if (!f) return;
      this.pinned = this.pinned === f ? null : f;
      this.applyHighlight();
    });
    listen(this.off, this.zoom, 'click', (e) => {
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
