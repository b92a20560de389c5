// The connection card of the inspector: a small flow chart of what feeds the selected thing and
// what it feeds, links drawn as S-curves with a glowing dot running along each, a tab per flow,
// the status chip, and a compact list of the same for the details.
import { FLOWS } from '../flows';
import { flowIcon } from '../icons';
import type { CardNode, Chip, ConnectionCard } from '../joins/cards';
import { html, iconMarkup, type Html } from './html';

export const CHART_W = 420;
const X_IN = 52;
const X_ME = 210;
const X_OUT = 368;
const ROW = 54;
const MIN_H = 92;
const PAD_H = 30;
/** Half a node's width: links start and end at its edge. */
const NODE_HALF = 20;
const DOT_S = 2.6;
const DOT_STAGGER_S = 0.37;

export interface CardView {
  cards: readonly ConnectionCard[];
  card: ConnectionCard;
  chip: Chip;
  /** Each card's chip, for the dots on the tabs. */
  chips: readonly Chip[];
  thumb: (node: CardNode) => string | undefined;
  /** Dots run along the links unless the system asks for less motion. */
  motion: boolean;
}

export const chartHeight = (card: ConnectionCard): number => {
  const rows = Math.max(
    1,
    card.ins.length + (card.add.includes('in') ? 1 : 0),
    card.outs.length + (card.add.includes('out') ? 1 : 0),
  );
  return Math.max(MIN_H, ROW * rows + PAD_H);
};

/** The y of the i-th of n nodes in a column, centred. */
const rowY = (i: number, n: number, h: number): number => h / 2 + (i - (n - 1) / 2) * ROW;

const pct = (v: number, of: number): string => `${((v / of) * 100).toFixed(3)}%`;

function nodeTitle(n: CardNode): string {
  let t = `${n.name} · ${n.qty}`;
  if (n.hand) t += ' · connected by hand';
  if (n.state === 'short') t += ' · not covered';
  else if (n.state === 'part') t += ' · partly covered';
  return t;
}

function nodeHtml(n: CardNode, x: number, y: number, h: number, view: CardView): Html {
  const colour = FLOWS[view.card.flow].color;
  const thumb = view.thumb(n);
  const face = thumb
    ? html`<img src="${thumb}" alt="">`
    : html`<span class="sim-cc-icon" style="color:${colour}">${iconMarkup(flowIcon(n.icon ?? view.card.flow, 20))}</span>`;
  const body = html`${face}<small>${n.qty}</small>`;
  const pos = `left:${pct(x, CHART_W)};top:${pct(y, h)}`;
  const state = n.state ? ` is-${n.state}` : '';
  return html`<span class="sim-cc-node${state}" style="${pos}">${
    n.uid
      ? html`<button type="button" class="sim-cc-face" data-act="card-node" data-uid="${n.uid}" title="${nodeTitle(n)}">${body}</button>`
      : html`<span class="sim-cc-face" title="${nodeTitle(n)}">${body}</span>`
  }${
    n.join &&
    html`<button type="button" class="sim-cc-x" data-act="detach" data-join="${n.join}" title="Detach" aria-label="Detach ${n.name}">×</button>`
  }</span>`;
}

function addHtml(x: number, y: number, h: number): Html {
  return html`<button type="button" class="sim-cc-add" data-act="connect" style="left:${pct(x, CHART_W)};top:${pct(y, h)}" title="Connect something" aria-label="Connect something">+</button>`;
}

function link(x1: number, y1: number, x2: number, y2: number): string {
  const mx = (x1 + x2) / 2;
  return `M${x1} ${y1} C${mx} ${y1} ${mx} ${y2} ${x2} ${y2}`;
}

/** The chart of one card. */
export function chartHtml(view: CardView): Html {
  const card = view.card;
  const h = chartHeight(card);
  const colour = FLOWS[card.flow].color;
  const inN = card.ins.length + (card.add.includes('in') ? 1 : 0);
  const outN = card.outs.length + (card.add.includes('out') ? 1 : 0);
  const meY = h / 2;
  const links: { d: string; dim: boolean }[] = [];
  const nodes: Html[] = [nodeHtml(card.me, X_ME, meY, h, view)];
  card.ins.forEach((n, i) => {
    const y = rowY(i, inN, h);
    links.push({ d: link(X_IN + NODE_HALF, y, X_ME - NODE_HALF, meY), dim: n.state === 'short' });
    nodes.push(nodeHtml(n, X_IN, y, h, view));
  });
  card.outs.forEach((n, i) => {
    const y = rowY(i, outN, h);
    links.push({ d: link(X_ME + NODE_HALF, meY, X_OUT - NODE_HALF, y), dim: n.state === 'short' });
    nodes.push(nodeHtml(n, X_OUT, y, h, view));
  });
  if (card.add.includes('in')) nodes.push(addHtml(X_IN, rowY(inN - 1, inN, h), h));
  if (card.add.includes('out')) nodes.push(addHtml(X_OUT, rowY(outN - 1, outN, h), h));
  let lit = 0;
  const paths = links.map((l) => {
    const path = `<path d="${l.d}" class="${l.dim ? 'is-dim' : ''}"/>`;
    if (l.dim || !view.motion) return path;
    const begin = (lit++ * DOT_STAGGER_S).toFixed(2);
    return (
      path +
      `<circle r="3.2" class="sim-cc-dot"><animateMotion dur="${DOT_S}s" begin="${begin}s" repeatCount="indefinite" ` +
      `path="${l.d}" calcMode="spline" keyPoints="0;1" keyTimes="0;1" keySplines="0.42 0 0.58 1"/></circle>`
    );
  });
  // the link paths are numbers of this code's own layout: safe as markup
  const svg = iconMarkup(
    `<svg class="sim-cc-links" viewBox="0 0 ${CHART_W} ${h}" preserveAspectRatio="none" aria-hidden="true">${paths.join('')}</svg>`,
  );
  return html`<div class="sim-cc-chart" style="--cc:${colour};aspect-ratio:${CHART_W} / ${h}">${svg}${nodes}</div>`;
}

/** The whole card: the chart, the tabs when there is more than one card, and the chip. */
export function connectionCardHtml(view: CardView): Html {
  const tabs =
    view.cards.length > 1 &&
    html`<span class="sim-cc-tabs" role="tablist">${view.cards.map((c, i) => {
      const flag = view.chips[i].tone === 'short' || view.chips[i].tone === 'warn';
      const on = c === view.card;
      return html`<button type="button" role="tab" aria-selected="${on ? 'true' : 'false'}" class="sim-cc-tab${on ? ' is-on' : ''}" data-act="card-tab" data-tab="${c.title}" style="color:${FLOWS[c.flow].color}" title="${c.title}">${iconMarkup(flowIcon(c.flow, 14))}${flag && html`<i class="sim-cc-flag"></i>`}</button>`;
    })}</span>`;
  return html`<div class="sim-cc" data-flow="${view.card.flow}">${chartHtml(view)}<div class="sim-cc-foot">${tabs}<span class="sim-cc-chip is-${view.chip.tone}" title="${view.card.say}">${view.chip.text}</span></div></div>`;
}

/** The compact form: the sentence, then "in" and "out" rows with their quantities. */
export function connectionListHtml(card: ConnectionCard): Html {
  const row = (side: string, n: CardNode) =>
    html`<li><span class="sim-cc-side">${side}</span> ${n.name} <small>${n.qty}</small>${
      n.join &&
      html` <button type="button" class="sim-cc-x" data-act="detach" data-join="${n.join}" title="Detach" aria-label="Detach ${n.name}">×</button>`
    }</li>`;
  return html`<div class="sim-cc-list"><p>${card.say}</p><ul>${card.ins.map((n) => row('in', n))}${card.outs.map((n) => row('out', n))}</ul></div>`;
}
