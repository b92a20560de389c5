// Pieces of the flow diagram described as plain data: a layer draws each piece once and keeps it
// while its description holds; a changed piece of the same make has its attributes and texts set
// in place, one of another make is drawn anew in its place, a gone one is removed, and the
// layer's order follows the pieces' order.
import { svgEl } from '../../lib/dom';

export type Attrs = Record<string, string | number>;

/** An SVG element with its attributes in the order given, added to the parent when there is one. */
export function el<K extends keyof SVGElementTagNameMap>(
  tag: K,
  attrs: Attrs = {},
  parent?: Element,
): SVGElementTagNameMap[K] {
  const e = svgEl(tag, attrs);
  parent?.appendChild(e);
  return e;
}

/** An SVG element as data: its tag, attributes, and either a text or children. */
export interface Spec {
  tag: keyof SVGElementTagNameMap;
  attrs?: Attrs;
  text?: string;
  kids?: Spec[];
}

/** One piece of a layer: a key unique in the layer and what is drawn for it. */
export interface Piece {
  key: string;
  spec: Spec;
}

export function build(s: Spec): SVGElement {
  const e = el(s.tag, s.attrs);
  if (s.text !== undefined) e.textContent = s.text;
  for (const k of s.kids ?? []) e.appendChild(build(k));
  return e;
}

/** Whether two descriptions differ only in attribute values and texts. */
function sameMake(a: Spec, b: Spec): boolean {
  const ka = Object.keys(a.attrs ?? {});
  const kb = Object.keys(b.attrs ?? {});
  const kids = a.kids ?? [];
  const bKids = b.kids ?? [];
  return (
    a.tag === b.tag &&
    (a.text === undefined) === (b.text === undefined) &&
    ka.length === kb.length &&
    ka.every((k, i) => k === kb[i]) &&
    kids.length === bKids.length &&
    kids.every((k, i) => sameMake(k, bKids[i]))
  );
}

/**
 * Sets the attributes and texts of an element drawn from `was` that differ in `now` (of the same
 * make); answers whether any did.
 */
function patch(e: Element, was: Spec, now: Spec): boolean {
  const old = was.attrs ?? {};
  let changed = false;
  for (const [k, v] of Object.entries(now.attrs ?? {}))
    if (old[k] !== v) {
      e.setAttribute(k, String(v));
      changed = true;
    }
  if (now.text !== undefined && now.text !== was.text) {
    e.textContent = now.text;
    changed = true;
  }
  const kids = was.kids ?? [];
  (now.kids ?? []).forEach((k, i) => {
    if (patch(e.children[i], kids[i], k)) changed = true;
  });
  return changed;
}

interface Drawn {
  spec: Spec;
  el: SVGElement;
}

/** The drawn pieces of one group, by key, with the description each was drawn from. */
export class Layer {
  private drawn = new Map<string, Drawn>();

  constructor(readonly g: SVGGElement) {}

  /** Brings the group to the pieces; answers how many were set in place or drawn anew. */
  set(pieces: readonly Piece[]): number {
    const was = this.drawn;
    this.drawn = new Map();
    const els: SVGElement[] = [];
    let changed = 0;
    for (const p of pieces) {
      const old = was.get(p.key);
      let d: Drawn;
      if (old && sameMake(old.spec, p.spec)) {
        if (patch(old.el, old.spec, p.spec)) changed++;
        d = { spec: p.spec, el: old.el };
      } else {
        d = { spec: p.spec, el: build(p.spec) };
        changed++;
        // drawn anew where the old one stood, so an unchanged order needs no more moves
        old?.el.replaceWith(d.el);
      }
      was.delete(p.key);
      this.drawn.set(p.key, d);
      els.push(d.el);
    }
    for (const gone of was.values()) gone.el.remove();
    this.order(els);
    return changed;
  }

  /** Moves only the elements out of place: the group ends up holding exactly `els`, in order. */
  private order(els: readonly SVGElement[]): void {
    let at = this.g.firstElementChild;
    for (const e of els) {
      if (at === e) at = at.nextElementSibling;
      else this.g.insertBefore(e, at);
    }
    while (at) {
      const next = at.nextElementSibling;
      at.remove();
      at = next;
    }
  }
}

/** Keys made unique in their order: a repeated key gets "#2", "#3", … */
export function uniqueKeys(keys: readonly string[]): string[] {
  const seen = new Map<string, number>();
  return keys.map((k) => {
    const n = (seen.get(k) ?? 0) + 1;
    seen.set(k, n);
    return n === 1 ? k : `${k}#${n}`;
  });
}
