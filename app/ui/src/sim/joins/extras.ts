// What the rest of the designer reads of the joins: cost lines, shopping items, the math panel's
// rows and the roof area that drains into tanks.
import type { ExtraLine } from '../design/types';
import type { JoinRow } from '../panels/math';
import type { CatalogItem, Category } from '../types';
import { JOIN_PARTS_SEEN } from './parts';
import type { ItemShape } from './shapes';
import { scaleOf, type Placed } from './snap';
import type { Join, JoinKind, JoinPart } from './types';

export const JOINING_SYSTEM = 'Joining parts';
export { JOIN_PARTS_SEEN };
export type { JoinRow };

const cost = (parts: readonly JoinPart[], high: boolean): number =>
  Math.round(parts.reduce((s, p) => s + (high ? p.priceHigh : p.price), 0) * 100) / 100;

/** The merged join parts as cost lines. */
export function joinExtraLines(parts: readonly JoinPart[]): ExtraLine[] {
  return parts.map((p) => ({
    name: p.name,
    price: p.price,
    priceHigh: p.priceHigh,
    vendor: p.store,
    affiliate_url: p.url,
    system: JOINING_SYSTEM,
  }));
}

/** One row per join: its label, its ends by name and its price. */
export function joinRows(joins: readonly Join[], nameOf: (uid: string) => string): JoinRow[] {
  return joins.map((j) => ({
    kind: j.kind,
    label: j.label,
    from: nameOf(j.from),
    to: nameOf(j.to),
    low: cost(j.parts, false),
    high: cost(j.parts, true),
  }));
}

const KIND_CATEGORY: Record<JoinKind, Category> = {
  gutter: 'Water',
  link: 'Water',
  hose: 'Water',
  overflow: 'Water',
  pv: 'Power',
  cord: 'Power',
  gas: 'Heat & Cooking',
  gasline: 'Heat & Cooking',
  drain: 'Waste',
};

/** One shopping item per part of every join (the move plan lays them out). */
export function joinItems(joins: readonly Join[]): CatalogItem[] {
  return joins.flatMap((j) =>
    j.parts.map((p, i) => ({
      id: `join:${j.id}:${i}`,
      name: `${j.label}: ${p.name}${p.qty > 1 ? ` (${p.qty} ${p.unit})` : ''}`,
      category: KIND_CATEGORY[j.kind],
      price: p.price,
      priceHigh: p.priceHigh,
      builder: 'crate',
      affiliate_url: p.url,
      specs: {},
      inputs: [],
      outputs: [],
      source: 'join',
      ...(i === 0 ? { diyHours: j.hours } : {}),
    })),
  );
}

const ROUND_MODELS = new Set(['roundhouse']);

/** A roof's whole eave length on the lot (a round house's is its circumference). */
function eaveLength(item: CatalogItem, shape: ItemShape): number {
  const s = scaleOf(item);
  if (ROUND_MODELS.has(item.builder)) {
    const r = Math.max(1, ...shape.eaves.map((e) => Math.abs(e.off)));
    return 2 * Math.PI * r * s;
  }
  return shape.eaves.reduce((t, e) => t + (e.a1 - e.a0), 0) * s;
}

/** The roof area that drains into tanks: each guttered roof's area by its guttered share of eave. */
export function joinedRoofM2(
  joins: readonly Join[],
  placed: readonly Placed[],
  shapeOf: (item: CatalogItem) => ItemShape,
): number {
  const hung = new Map<string, number>();
  for (const j of joins)
    if (j.kind === 'gutter' && j.hang) hung.set(j.from, (hung.get(j.from) ?? 0) + j.lenM);
  let m2 = 0;
  for (const [uid, guttered] of hung) {
    const roof = placed.find((p) => p.uid === uid);
    if (!roof) continue;
    const all = eaveLength(roof.item, shapeOf(roof.item));
    m2 += (roof.item.specs.roofM2 ?? 0) * (all > 0 ? Math.min(1, guttered / all) : 1);
  }
  return m2;
}
