// A thinker's claims as a horizontal tree: the root at the left, a column per depth, only the
// children of open nodes shown; beside it the detail of the selected claim.
import { appendChildren, el, svgEl } from '../lib';
import { QuoteCard } from './quote';
import { CLAIM_KINDS, themeClass, themeShort } from './themes';
import type { Claim, Sources, ThinkerFile } from './types';

export const COLUMN_W = 250;
export const ROW_H = 58;
export const NODE_W = 210;
export const NODE_H = 44;
const CANVAS_EXTRA_W = 230;
const CANVAS_EXTRA_H = 8;
const SCROLL_MARGIN = 60;

export interface MapNode {
  id: string;
  claim: Claim | null;
  depth: number;
  parent: MapNode | null;
  children: MapNode[];
  open: boolean;
}

export interface PlacedNode {
  node: MapNode;
  x: number;
  y: number;
}

export interface MapLayout {
  nodes: PlacedNode[];
  links: { id: string; d: string }[];
  width: number;
  height: number;
}

/** The tree of map nodes: the root (id "root") and a node per claim, all closed. */
export function buildMapTree(file: ThinkerFile): MapNode {
  const root: MapNode = {
    id: 'root',
    claim: null,
    depth: 0,
    parent: null,
    children: [],
    open: false,
  };
  const grow = (claims: Claim[], parent: MapNode) => {
    parent.children = claims.map((c) => {
      const node: MapNode = {
        id: c.id,
        claim: c,
        depth: parent.depth + 1,
        parent,
        children: [],
        open: false,
      };
      grow(c.children, node);
      return node;
    });
  };
  grow(file.claims, root);
  return root;
}

function findNode(node: MapNode, id: string): MapNode | null {
  if (node.id === id) return node;
  for (const c of node.children) {
    const hit = findNode(c, id);
    if (hit) return hit;
  }
  return null;
}

/** The node of the claim id, else the first primary claim, else the root. */
export function initialSelection(root: MapNode, claimId: string | undefined): MapNode {
  return (claimId ? findNode(root, claimId) : null) ?? root.children[0] ?? root;
}

/** Opens every ancestor of the node, and the node itself when it has children. */
export function revealNode(node: MapNode): void {
  for (let p = node.parent; p; p = p.parent) p.open = true;
  if (node.children.length) node.open = true;
}

const visibleChildren = (n: MapNode) => (n.open ? n.children : []);

/** Positions of the visible nodes, the links from their parents and the canvas size. */
export function layoutClaimMap(root: MapNode): MapLayout {
  const nodes: PlacedNode[] = [];
  const at = new Map<MapNode, PlacedNode>();
  let leaves = 0;
  let deepest = 0;
  const place = (n: MapNode): PlacedNode => {
    deepest = Math.max(deepest, n.depth);
    const kids = visibleChildren(n);
    const placed: PlacedNode = { node: n, x: n.depth * COLUMN_W, y: 0 };
    nodes.push(placed);
    at.set(n, placed);
    if (kids.length === 0) {
      placed.y = leaves * ROW_H;
      leaves += 1;
    } else {
      const laid = kids.map(place);
      placed.y = (laid[0].y + laid[laid.length - 1].y) / 2;
    }
    return placed;
  };
  place(root);
  const links = nodes
    .filter((p) => p.node.parent)
    .map((p) => {
      const from = at.get(p.node.parent!)!;
      const x1 = from.x + NODE_W;
      const y1 = from.y + NODE_H / 2;
      const x2 = p.x;
      const y2 = p.y + NODE_H / 2;
      const mx = (x1 + x2) / 2;
      return { id: p.node.id, d: `M ${x1} ${y1} C ${mx} ${y1}, ${mx} ${y2}, ${x2} ${y2}` };
    });
  return {
    nodes,
    links,
    width: deepest * COLUMN_W + CANVAS_EXTRA_W,
    height: Math.max(leaves * ROW_H, ROW_H) + CANVAS_EXTRA_H,
  };
}

/** The first letters of the first two words of a name. */
export function nameInitials(name: string): string {
  return name
    .split(/\s+/)
    .filter(Boolean)
    .slice(0, 2)
    .map((w) => w[0])
    .join('')
    .toUpperCase();
}

function ancestors(n: MapNode): MapNode[] {
  const path: MapNode[] = [];
  for (let p: MapNode | null = n; p; p = p.parent) path.unshift(p);
  return path;
}

export interface ClaimMapOptions {
  /** Writes the address of the selection without a new history entry. */
  replaceAddress: (path: string) => void;
}

/** The address of a selection: the thinker, and the claim unless the root is selected. */
export function claimAddress(thinker: string, node: MapNode): string {
  return `#/brain-trust/${thinker}` + (node.claim ? '?claim=' + encodeURIComponent(node.id) : '');
}

export function kindTag(kind: Claim['kind']): HTMLElement | null {
  return kind ? el('span', { class: 'bt-kind k-' + kind }, CLAIM_KINDS[kind]) : null;
}

export function themeTag(theme: string | undefined): HTMLElement | null {
  const short = themeShort(theme);
  return short
    ? el('span', { class: 'bt-theme' }, el('span', { class: 'bt-dot ' + themeClass(theme) }), short)
    : null;
}

/** The quote and fact cards of a claim. */
export function claimCards(file: ThinkerFile, claim: Claim, sources: Sources): HTMLElement[] {
  return claim.quotes.map((q) => QuoteCard(file, q, sources));
}

export function factCards(file: ThinkerFile, claim: Claim, sources: Sources): HTMLElement[] {
  return claim.facts.map((f) => QuoteCard(file, f, sources, true));
}

/** The map and its detail column for one thinker. */
export function ClaimMap(
  file: ThinkerFile,
  sources: Sources,
  claimId: string | undefined,
  options: ClaimMapOptions,
): HTMLElement {
  const root = buildMapTree(file);
  let selected = initialSelection(root, claimId);
  revealNode(selected);
  let shownBefore = new Set<string>();
  const scroller = el('div', { class: 'bt-map-scroll' });
  const detail = el('aside', { class: 'bt-map-detail' });

  function choose(n: MapNode): void {
    if (n === selected && n.children.length) n.open = !n.open;
    else {
      selected = n;
      if (n.children.length) n.open = true;
    }
    options.replaceAddress(claimAddress(file.id, selected));
    draw();
  }

  function nodeBox(p: PlacedNode, onPath: Set<MapNode>): HTMLElement {
    const n = p.node;
    const closedKids = !n.open && n.children.length ? '+' + n.children.length : null;
    const cls =
      'bt-node' +
      (n === selected ? ' sel' : '') +
      (onPath.has(n) ? ' path' : '') +
      (shownBefore.has(n.id) ? '' : ' pop') +
      (n.claim ? '' : ' root');
    return el(
      'button',
      {
        type: 'button',
        class: cls,
        style: { left: p.x + 'px', top: p.y + 'px', width: NODE_W + 'px', height: NODE_H + 'px' },
        title: n.claim ? n.claim.claim : file.root.claim,
        dataset: { id: n.id },
        onclick: () => choose(n),
      },
      n.claim
        ? [
            el('span', { class: 'bt-dot ' + themeClass(n.claim.theme) }),
            el('span', { class: 'bt-node-t' }, n.claim.title),
          ]
        : [
            el('span', { class: 'bt-initials' }, nameInitials(file.name)),
            el('span', { class: 'bt-node-t' }, 'Root claim'),
          ],
      closedKids ? el('span', { class: 'bt-more' }, closedKids) : null,
    );
  }

  function drawDetail(): void {
    const n = selected;
    const claim = n.claim;
    detail.replaceChildren();
    appendChildren(detail, [
      el(
        'nav',
        { class: 'bt-trail', 'aria-label': 'Claim path' },
        ancestors(n).map((a) =>
          el(
            'button',
            { type: 'button', class: 'bt-trail-btn', onclick: () => choose(a) },
            a.claim ? a.claim.title : 'Root',
          ),
        ),
      ),
      claim ? el('div', { class: 'bt-tags' }, kindTag(claim.kind), themeTag(claim.theme)) : null,
      el('h3', { class: 'bt-detail-title' }, claim ? claim.title : 'Root claim'),
      el('p', { class: 'bt-detail-claim' }, claim ? claim.claim : file.root.claim),
      claim
        ? claimCards(file, claim, sources)
        : file.root.quotes.map((q) => QuoteCard(file, q, sources)),
      claim && claim.facts.length
        ? [el('h4', { class: 'bt-sub' }, 'Facts & figures'), factCards(file, claim, sources)]
        : null,
      n.children.length
        ? [
            el('h4', { class: 'bt-sub' }, claim ? 'Supported by' : 'Primary claims'),
            el(
              'div',
              { class: 'bt-kids' },
              n.children.map((c) =>
                el(
                  'button',
                  { type: 'button', class: 'bt-kid', onclick: () => choose(c) },
                  el('span', { class: 'bt-dot ' + themeClass(c.claim?.theme) }),
                  c.claim?.title ?? '',
                ),
              ),
            ),
          ]
        : null,
    ]);
  }

  function draw(): void {
    const layout = layoutClaimMap(root);
    const onPath = new Set(ancestors(selected));
    const svg = svgEl('svg', {
      class: 'bt-map-links',
      width: layout.width,
      height: layout.height,
    });
    for (const l of layout.links) {
      const node = layout.nodes.find((p) => p.node.id === l.id)!.node;
      svg.append(svgEl('path', { d: l.d, class: onPath.has(node) ? 'on' : '' }));
    }
    const canvas = el(
      'div',
      {
        class: 'bt-map-canvas',
        style: { width: layout.width + 'px', height: layout.height + 'px' },
      },
      svg,
      layout.nodes.map((p) => nodeBox(p, onPath)),
    );
    scroller.replaceChildren(canvas);
    shownBefore = new Set(layout.nodes.map((p) => p.node.id));
    drawDetail();
    // the map has no size until it is in the page: measure on the next frame
    requestAnimationFrame(() => scrollToSelection(layout));
  }

  function scrollToSelection(layout: MapLayout): void {
    const p = layout.nodes.find((q) => q.node === selected);
    if (!p || !scroller.clientWidth) return;
    const inView =
      p.x >= scroller.scrollLeft &&
      p.x + NODE_W <= scroller.scrollLeft + scroller.clientWidth &&
      p.y >= scroller.scrollTop &&
      p.y + NODE_H <= scroller.scrollTop + scroller.clientHeight;
    if (inView) return;
    scroller.scrollTo({
      left: Math.max(0, p.x - SCROLL_MARGIN),
      top: Math.max(0, p.y + NODE_H / 2 - scroller.clientHeight / 2),
      behavior: 'smooth',
    });
  }

  draw();
  return el('div', { class: 'bt-map' }, scroller, detail);
}
