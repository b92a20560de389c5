// The Trees and sun dialog's first three steps with a lidar scan: the trees it found, a guess of
// each one's kind with the reasons, and a row per tree to check it. Also the trees' badges.
import { EVERGREEN, TREE_KINDS, type KindGuess, type TreeKind } from './kinds';
import type { Mark } from './marks';
import { LIDAR_PROGRAMME_URL, SENTINEL2_URL } from './links';
import { M_TO_FT } from '../units';
import {
  BACK_TO_GUESS,
  NO_DATA_REASON,
  SCAN_BADGE,
  STEP2_LEAD,
  STEP3_LEAD,
  TREE_COLORS,
  TREE_KEY,
} from './texts';

/** Trees at least this tall get a number, at most this many. */
export const NUMBERED_MIN_H = 8;
export const NUMBERED_MAX = 14;
/** Badges float this far over a crown's top (m); a tree of unknown height counts this tall. */
const BADGE_OVER_M = 1.2;
const UNKNOWN_H_M = 8;

/** A tree of the scan on the property, as the dialog shows it. */
export interface DialogTree {
  id: string;
  /** Its number on the lot, for the tallest trees. */
  n: number | null;
  x: number;
  z: number;
  h: number;
  r: number;
  /** Ground height under it (m). */
  ground: number;
  kind: TreeKind;
  answered: boolean;
  guess: KindGuess;
}

export interface ScanFacts {
  project: string;
  year: number | null;
}

/** What the tree steps ask of the designer. */
export interface TreeStepsHost {
  answer(id: string, kind: TreeKind | null): void;
  flyTo(tree: DialogTree): void;
  open(url: string): void;
}

/** Numbers the trees at least 8 m tall, tallest first, up to 14; the list is tallest first. */
export function numberTrees<T extends { h: number }>(
  trees: readonly T[],
): (T & { n: number | null })[] {
  let next = 1;
  return [...trees]
    .sort((a, b) => b.h - a.h)
    .map((t) => ({ ...t, n: t.h >= NUMBERED_MIN_H && next <= NUMBERED_MAX ? next++ : null }));
}

/** A tree's colour: gone, not sure (an unsure guess), else evergreen or dropping its leaves. */
export function treeColor(t: Pick<DialogTree, 'kind' | 'answered' | 'guess'>): string {
  if (t.kind === 'gone') return TREE_COLORS.gone;
  if (!t.answered && t.guess.sure === 'unsure') return TREE_COLORS.unsure;
  return EVERGREEN.has(t.kind) ? TREE_COLORS.evergreen : TREE_COLORS.drops;
}

const kindName = (k: TreeKind): string => TREE_KINDS.find((e) => e.kind === k)?.name ?? k;

/** The badges of the numbered trees in a step (0 to 2): height in step 1, the kind's colour after. */
export function treeMarks(trees: readonly DialogTree[], step: number): Mark[] {
  return trees
    .filter((t) => t.n !== null)
    .map((t) => ({
      text: step === 0 ? `${t.n}·${Math.round(t.h)}m` : String(t.n),
      color: step === 0 ? SCAN_BADGE : treeColor(t),
      wide: step === 0,
      x: t.x,
      y: t.ground + (t.h || UNKNOWN_H_M) + BADGE_OVER_M,
      z: t.z,
    }));
}

function el<K extends keyof HTMLElementTagNameMap>(tag: K, cls = '', text?: string) {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (text !== undefined) e.textContent = text;
  return e;
}

function link(host: TreeStepsHost, text: string, url: string): HTMLAnchorElement {
  const a = el('a', '', text);
  a.href = url;
  a.addEventListener('click', (e) => {
    e.preventDefault();
    host.open(url);
  });
  return a;
}

/** Step 1: what the scan found on the property, and one line per tree. */
export function findStep(
  b: HTMLElement,
  host: TreeStepsHost,
  scan: ScanFacts,
  trees: readonly DialogTree[],
): void {
  const p = el('p');
  const flown = scan.year ? `, flown ${scan.year}` : '';
  const tallest = trees[0];
  p.append(
    'The ',
    link(host, 'USGS lidar scan', LIDAR_PROGRAMME_URL),
    ` (${scan.project}${flown}) shows `,
    el('b', '', `${trees.length} ${trees.length === 1 ? 'tree' : 'trees'}`),
    ' on your parcel',
    tallest
      ? `, the tallest ${Math.round(tallest.h)} m (${Math.round(tallest.h * M_TO_FT)} ft)`
      : '',
    '. Each number on the lot is one, where it stood and as tall as it measured.',
  );
  const list = el('ol', 'sim-treesun-trees');
  for (const t of trees)
    list.append(el('li', '', `${Math.round(t.h)} m tall · crown ${Math.round(2 * t.r)} m across`));
  const since = scan.year ?? 'the scan';
  b.append(
    p,
    list,
    el(
      'p',
      'sim-note',
      `Trees cut down or grown since ${since} won't show right: you can mark them in step 3.`,
    ),
  );
}

/** Step 2: the colour key and each tree's guess with its reasons. */
export function guessStep(b: HTMLElement, host: TreeStepsHost, trees: readonly DialogTree[]): void {
  const key = el('p', 'sim-treesun-key');
  for (const [c, label] of TREE_KEY) {
    const sw = el('i');
    sw.style.background = TREE_COLORS[c];
    key.append(sw, ` ${label} `);
  }
  const list = el('ol', 'sim-treesun-trees');
  for (const t of trees.filter((x) => x.n !== null)) {
    const li = el('li');
    li.style.borderColor = treeColor(t);
    li.append(
      el('b', '', `${t.n}. ${kindName(t.kind)}`),
      ` · ${t.answered ? 'your answer' : t.guess.sure}`,
    );
    const why = t.guess.why.length ? t.guess.why : [NO_DATA_REASON];
    const reasons = el('ul', 'sim-note');
    for (const w of why) reasons.append(el('li', '', w));
    li.append(reasons);
    list.append(li);
  }
  const sources = el('p', 'sim-note');
  sources.append(
    "Sources: the lidar (crown shape: a pine's live crown is about 40% of its height), ",
    link(host, 'Sentinel-2', SENTINEL2_URL),
    ' winter and summer photos, and the USDA aerial photo. None is sure alone: check them in the next step.',
  );
  b.append(el('p', '', STEP2_LEAD), key, list, sources);
}

/** Step 3: a row per numbered tree: fly to it, pick its kind, or go back to the guess. */
export function checkStep(b: HTMLElement, host: TreeStepsHost, trees: readonly DialogTree[]): void {
  const list = el('ol', 'sim-treesun-check');
  for (const t of trees.filter((x) => x.n !== null)) {
    const li = el('li');
    const fly = el('button', 'sim-treesun-fly', String(t.n));
    fly.type = 'button';
    fly.style.background = treeColor(t);
    fly.setAttribute('aria-label', `Fly to tree ${t.n}`);
    fly.addEventListener('click', () => host.flyTo(t));
    const pick = el('select', 'sim-treesun-kind');
    pick.setAttribute('aria-label', `Tree ${t.n} is a`);
    for (const k of TREE_KINDS) {
      const o = el('option', '', k.kind === t.guess.kind ? `${k.name} (guess)` : k.name);
      o.value = k.kind;
      pick.append(o);
    }
    pick.value = t.kind;
    pick.addEventListener('change', () => host.answer(t.id, pick.value as TreeKind));
    li.append(fly, ` ${Math.round(t.h)} m `, pick);
    if (t.answered) {
      const reset = el('button', 'sim-treesun-reset', BACK_TO_GUESS);
      reset.type = 'button';
      reset.addEventListener('click', () => host.answer(t.id, null));
      li.append(reset);
    }
    list.append(li);
  }
  b.append(el('p', '', STEP3_LEAD), list);
}
