// The flow diagram's cards: one per node with its picture, name, and a row per port. A card whose
// place, ports or selection changed is drawn anew; one whose amounts, statuses or words changed
// has its texts and classes set in place.
import type { FlowNode, FlowPort } from '../flowgraph';
import { portY } from '../flowgraph/layout';
import { FLOWS } from '../flows';
import { flowIcon } from '../icons';
import type { FlowId } from '../types';
import { el } from './pieces';
import { qtyText } from './scene';

const CARD_RX = 12;
const ICON_PX = 13;
const DIVIDER_ABOVE = 12.5;

const cut = (s: string, n: number): string => (s.length > n ? s.slice(0, n - 1) + '…' : s);

/** What a card writes, and the classes that follow its statuses and selection. */
interface Look {
  cls: string;
  glyph: string;
  name: string;
  sub: string;
  title: string;
  rows: { cls: string; port: string; qty: string }[];
}

/** The elements of a drawn card that a new look sets. */
interface Drawn {
  sig: string;
  el: SVGGElement;
  rect: SVGRectElement;
  glyph: SVGTextElement | null;
  name: SVGTextElement;
  sub: SVGTextElement;
  title: SVGTitleElement;
  rows: { g: SVGGElement; port: SVGTextElement; qty: SVGTextElement }[];
}

function lookOf(n: FlowNode, selected: boolean): Look {
  const ports = [...n.ins, ...n.outs];
  const cls = ['sim-flow-card'];
  if (n.kind === 'person') cls.push(n.ghost ? 'is-ghost' : 'is-person');
  if (n.kind === 'env' || n.kind === 'market' || n.kind === 'sink') cls.push('is-outside');
  if (ports.some((p) => p.status === 'short')) cls.push('is-short');
  if (selected) cls.push('is-selected');
  const row = (p: FlowPort): Look['rows'][number] => {
    const qty = p.qty !== undefined ? qtyText(p.qty, p.unit) : '';
    return {
      cls: `sim-flow-row${p.status === 'short' ? ' is-short' : ''}`,
      port: cut(p.label, qty.length > 9 ? 12 : 15),
      qty,
    };
  };
  return {
    cls: cls.join(' '),
    glyph: n.name.slice(0, 1).toUpperCase(),
    name: cut(n.name, 17),
    sub: cut(n.sub, 21),
    title: n.uid ? `${n.name} — click to inspect, double-click to see it in 3D` : n.name,
    rows: ports.map(row),
  };
}

/** What a card's elements depend on beyond its look: its box, ports, kind, picture and selection. */
function frameSig(n: FlowNode, selected: boolean, thumb: string | undefined): string {
  const flows = (ps: FlowPort[]) => ps.map((p) => p.flow);
  return JSON.stringify([
    n.id,
    n.uid,
    n.kind,
    n.ghost,
    n.glyph,
    n.x,
    n.y,
    n.w,
    n.h,
    flows(n.ins),
    flows(n.outs),
    selected,
    thumb,
  ]);
}

/** Sets a text when it differs; answers whether it did. */
function setText(e: Element, text: string): boolean {
  if (e.textContent === text) return false;
  e.textContent = text;
  return true;
}

/** Sets a class when it differs; answers whether it did. */
function setClass(e: Element, cls: string): boolean {
  if (e.getAttribute('class') === cls) return false;
  e.setAttribute('class', cls);
  return true;
}

/** The cards layer: each node's card kept, set in place, or drawn anew. */
export class FlowCards {
  private readonly drawn = new Map<string, Drawn>();
  private readonly icons = new Map<FlowId, SVGGElement>();

  constructor(readonly g: SVGGElement) {}

  /** Brings the cards to the nodes; answers how many were set in place or drawn anew. */
  draw(
    nodes: readonly FlowNode[],
    selected: string | null,
    thumbOf: (n: FlowNode) => string | undefined,
  ): number {
    const was = new Map(this.drawn);
    const els: SVGGElement[] = [];
    const fresh = new Map<SVGGElement, SVGGElement>();
    this.drawn.clear();
    let changed = 0;
    for (const n of nodes) {
      const thumb = thumbOf(n);
      const picked = n.uid !== undefined && n.uid === selected;
      const sig = frameSig(n, picked, thumb);
      const look = lookOf(n, picked);
      const old = was.get(n.id);
      let d: Drawn;
      if (old && old.sig === sig) {
        d = old;
        if (this.patch(d, look)) changed++;
      } else {
        d = this.card(n, thumb, sig, look);
        changed++;
        if (old) fresh.set(old.el, d.el);
      }
      this.drawn.set(n.id, d);
      els.push(d.el);
    }
    // the same cards in the same order: swap only the redrawn ones, the rest keep their layout
    const now = [...this.g.children];
    const same =
      now.length === els.length &&
      now.every((e, i) => (fresh.get(e as SVGGElement) ?? e) === els[i]);
    if (same) for (const [o, n] of fresh) o.replaceWith(n);
    else this.g.replaceChildren(...els);
    return changed;
  }

  /** Sets a kept card's texts and classes to the new look, touching only what differs; answers whether any did. */
  private patch(d: Drawn, look: Look): boolean {
    const set = [
      setClass(d.rect, look.cls),
      d.glyph !== null && setText(d.glyph, look.glyph),
      setText(d.name, look.name),
      setText(d.sub, look.sub),
      setText(d.title, look.title),
      ...look.rows.flatMap((r, i) => {
        const row = d.rows[i];
        return [setClass(row.g, r.cls), setText(row.port, r.port), setText(row.qty, r.qty)];
      }),
    ];
    return set.includes(true);
  }

  private card(n: FlowNode, thumb: string | undefined, sig: string, look: Look): Drawn {
    const g = el('g', { class: 'sim-flow-node', transform: `translate(${n.x},${n.y})` });
    g.dataset.node = n.id;
    if (n.uid) g.dataset.uid = n.uid;
    const rect = el('rect', { width: n.w, height: n.h, rx: CARD_RX, class: look.cls }, g);
    el('circle', { cx: 27, cy: 23, r: 17, class: 'sim-flow-avatar' }, g);
    let glyph: SVGTextElement | null = null;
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
      glyph = el(
        'text',
        { x: 27, y: 28, 'text-anchor': 'middle', class: 'sim-flow-glyph', fill: glyphColour },
        g,
      );
      glyph.textContent = look.glyph;
    }
    const name = el('text', { x: 52, y: 20, class: 'sim-flow-name' }, g);
    name.textContent = look.name;
    const sub = el('text', { x: 52, y: 35, class: 'sim-flow-sub' }, g);
    sub.textContent = look.sub;
    const rows: Drawn['rows'] = [];
    const row = (p: FlowPort, side: 'in' | 'out', i: number): void => {
      const r = look.rows[rows.length];
      const y = portY(n, side, i) - n.y;
      const rg = el('g', { class: r.cls, transform: `translate(0,${y})` }, g);
      rg.dataset.flow = p.flow;
      const icon = el('g', { transform: 'translate(10,-6.5)', color: FLOWS[p.flow].color }, rg);
      icon.appendChild(this.icon(p.flow));
      const port = el('text', { x: 28, y: 4, class: 'sim-flow-port' }, rg);
      port.textContent = r.port;
      const qty = el(
        'text',
        { x: n.w - 12, y: 4, 'text-anchor': 'end', class: 'sim-flow-qty' },
        rg,
      );
      qty.textContent = r.qty;
      el(
        'circle',
        {
          cx: side === 'in' ? 0 : n.w,
          cy: 0,
          r: 3.5,
          fill: FLOWS[p.flow].color,
          class: 'sim-flow-portdot',
        },
        rg,
      );
      rows.push({ g: rg, port, qty });
    };
    n.ins.forEach((p, i) => row(p, 'in', i));
    if (n.ins.length > 0 && n.outs.length > 0) {
      const y = portY(n, 'out', 0) - n.y - DIVIDER_ABOVE;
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
    const title = el('title', {}, g);
    title.textContent = look.title;
    return { sig, el: g, rect, glyph, name, sub, title, rows };
  }

  /** A flow's row icon: parsed once, then copied. */
  private icon(flow: FlowId): Node {
    let t = this.icons.get(flow);
    if (!t) {
      t = el('g');
      t.innerHTML = flowIcon(flow, ICON_PX);
      this.icons.set(flow, t);
    }
    return t.cloneNode(true);
  }
}
