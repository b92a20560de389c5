// A painted area built from keyed parts of markup. A repaint keeps the nodes of a part whose markup
// is the same as last time (its fields put back to what the markup says) and makes only the
// changed parts anew, so an unchanged block is neither parsed nor laid out again. A part left out
// of a paint keeps its nodes aside, so painting it again with the same markup (a tab shown again)
// puts them back instead of parsing it anew.
import type { Html } from '../../panels/html';

/** A piece of the painted markup, known by its key from one paint to the next. */
export interface Part {
  key: string;
  markup: Html;
}

/** A live element put in its place as it is: never parsed, its fields left alone. */
export interface PlacedPart {
  key: string;
  node: Element;
}

interface Made {
  text: string;
  nodes: ChildNode[];
}

/** The nodes the markup makes, parsed in the page's own document (nothing to adopt). */
function nodesOf(markup: Html): ChildNode[] {
  const box = document.createElement('div');
  box.innerHTML = markup.text;
  return [...box.childNodes];
}

const FIELDS = 'input, textarea, select';

/** Fields and choices as their markup set them, undoing whatever was typed since. */
function resetFields(nodes: readonly ChildNode[]): void {
  for (const n of nodes) {
    if (!(n instanceof Element)) continue;
    const inside = [...n.querySelectorAll(FIELDS)];
    for (const el of n.matches(FIELDS) ? [n, ...inside] : inside) {
      if (el instanceof HTMLInputElement) {
        if (el.checked !== el.defaultChecked) el.checked = el.defaultChecked;
        if (el.value !== el.defaultValue) el.value = el.defaultValue;
      } else if (el instanceof HTMLTextAreaElement) {
        if (el.value !== el.defaultValue) el.value = el.defaultValue;
      } else if (el instanceof HTMLSelectElement) resetSelect(el);
    }
  }
}

/** A choice list back to its marked option, else its first, as the parser picks. */
function resetSelect(el: HTMLSelectElement): void {
  let want = -1;
  for (let i = 0; i < el.options.length; i++) if (el.options[i].defaultSelected) want = i;
  if (want < 0 && !el.multiple && el.options.length > 0) want = 0;
  if (el.multiple) {
    for (const o of el.options)
      if (o.selected !== o.defaultSelected) o.selected = o.defaultSelected;
  } else if (el.selectedIndex !== want) el.selectedIndex = want;
}

/** Makes `order` the host's children, leaving in place the nodes already where they belong. */
function placeInOrder(host: Element, order: readonly ChildNode[]): void {
  const keep = new Set(order);
  for (const n of [...host.childNodes]) if (!keep.has(n)) n.remove();
  let at = host.firstChild;
  for (const n of order) {
    if (n === at) at = at.nextSibling;
    else host.insertBefore(n, at);
  }
}

/** Nodes still where the painter left them: in the host, or aside out of any document. */
const inPlace = (nodes: readonly ChildNode[], host: Element) =>
  nodes.every((n) => n.parentNode === host || n.parentNode === null);

export class PartPainter {
  /** Every part painted since the last reset, by key, with its latest markup and nodes. */
  private readonly made = new Map<string, Made>();

  /** Forgets every part, so the next paint makes them all anew. */
  reset(): void {
    this.made.clear();
  }

  /** Makes `host`'s content the parts in order, keeping the nodes of unchanged ones. */
  paint(host: Element, parts: readonly (Part | PlacedPart)[]): void {
    const order: ChildNode[] = [];
    let kept = 0;
    for (const p of parts) {
      if ('node' in p) {
        if (p.node.parentNode === host) kept++;
        order.push(p.node);
        continue;
      }
      const old = this.made.get(p.key);
      const same = old && old.text === p.markup.text && inPlace(old.nodes, host);
      const made = same ? old : { text: p.markup.text, nodes: nodesOf(p.markup) };
      if (same) {
        resetFields(made.nodes);
        if (made.nodes.some((n) => n.parentNode === host)) kept++;
      }
      this.made.set(p.key, made);
      order.push(...made.nodes);
    }
    if (kept === 0) host.replaceChildren(...order);
    else placeInOrder(host, order);
  }
}
