// Part lines of joins: the sizing rule of one line, the merge of all joins' parts, and the extra
// solar hardware a group of panels needs (combiner, gland or weatherhead, conduit, staples).
import { footprint, toModel, type Pose } from './geometry';
import { JOIN_PARTS, type JoinPartKey } from './parts-table';
import type { Door, ItemShape } from './shapes';
import { scaleOf, type Placed } from './snap';
import type { Join, JoinPart } from './types';
import type { CatalogItem } from '../types';
import { M_TO_FT } from '../units';

export { JOIN_PARTS, JOIN_PARTS_SEEN, type JoinPartKey } from './parts-table';

/** Amounts this close above a whole number count as that number. */
const WHOLE_SLACK = 0.000001;
/** A wall's conduit straps stand this far apart (m), and come in packs of five. */
const STRAP_SPACING_M = 0.85;
const STRAPS_PER_PACK = 5;
const STAPLES_PER_PACK = 50;
/** The weatherhead sits this far below the eave (m); the conduit runs at least this long. */
const WEATHERHEAD_DROP_M = 0.6;
const MIN_CONDUIT_M = 0.5;
/** More panels than this on one run need a combiner box. */
const MAX_BRANCHED = 2;

const cents = (v: number): number => Math.round(v * 100) / 100;

/** A part line of `key` for an amount: at least one, rounded up, priced to the cent. */
export function partLine(key: JoinPartKey, amount: number): JoinPart {
  const row = JOIN_PARTS[key];
  const qty = Math.max(1, Math.ceil(amount - WHOLE_SLACK));
  const price = cents(qty * row.each);
  return {
    key,
    name: row.name,
    qty,
    unit: 'unit' in row ? row.unit : 'pcs',
    price,
    priceHigh: price,
    url: row.url,
    store: row.store,
  };
}

/** A line taking `qty` of a part back. */
function takeBack(key: JoinPartKey, qty: number): JoinPart {
  const line = partLine(key, qty);
  return {
    ...line,
    qty: -qty,
    price: -cents(qty * JOIN_PARTS[key].each),
    priceHigh: -cents(qty * JOIN_PARTS[key].each),
  };
}

/** The parts of every join and the extra lines, merged by part; lines that end at 0 or below dropped. */
export function mergeJoinParts(
  joins: readonly Join[],
  extra: readonly JoinPart[] = [],
): JoinPart[] {
  const out = new Map<string, JoinPart>();
  for (const p of [...joins.flatMap((j) => j.parts), ...extra]) {
    const had = out.get(p.key);
    if (!had) {
      out.set(p.key, { ...p });
      continue;
    }
    had.qty += p.qty;
    had.price = cents(had.price + p.price);
    had.priceHigh = cents(had.priceHigh + p.priceHigh);
  }
  return [...out.values()].filter((p) => p.qty > 0);
}

export interface PvExtraInput {
  /** The roof thing a placed thing is mounted on, if any. */
  mountOf: (uid: string) => string | undefined;
  placed: readonly Placed[];
  shapeOf: (item: CatalogItem) => ItemShape;
  door: (item: CatalogItem) => Door | null;
}

const qtyOf = (joins: readonly Join[], key: JoinPartKey): number =>
  joins.reduce(
    (n, j) => n + j.parts.filter((p) => p.key === key).reduce((m, p) => m + p.qty, 0),
    0,
  );

/** Whether a point stands inside a placed thing's box and behind its door. */
export function insideOf(
  p: Pose,
  item: CatalogItem,
  shape: ItemShape,
  door: Door | null,
  x: number,
  z: number,
): boolean {
  const m = toModel(p, scaleOf(item), x, z);
  if (m.u < shape.minX || m.u > shape.maxX || m.v < shape.minZ || m.v > shape.maxZ) return false;
  return !door || (m.u - door.x) * door.nx + (m.v - door.z) * door.nz < 0;
}

/** The lowest eave height of a roof on the lot, else its top. */
export function eaveHeight(item: CatalogItem, shape: ItemShape): number {
  const ys = shape.eaves.map((e) => e.y);
  return (ys.length > 0 ? Math.min(...ys) : shape.maxY) * scaleOf(item);
}

/** Extra solar hardware per group of panels on one store and one roof (or the ground). */
export function pvExtraParts(joins: readonly Join[], input: PvExtraInput): JoinPart[] {
  const byUid = new Map(input.placed.map((p) => [p.uid, p]));
  const groups = new Map<string, Join[]>();
  for (const j of joins) {
    if (j.kind !== 'pv') continue;
    const key = `${j.to}|${input.mountOf(j.from) ?? ''}`;
    groups.set(key, [...(groups.get(key) ?? []), j]);
  }
  const out: JoinPart[] = [];
  let staple = 0;
  for (const [key, group] of groups) {
    const roofUid = key.slice(key.indexOf('|') + 1);
    if (group.length > MAX_BRANCHED) {
      out.push(partLine('combiner', 1), partLine('zipties', 1));
      const y = qtyOf(group, 'ybranch');
      if (y > 0) out.push(takeBack('ybranch', y));
      const x = qtyOf(group, 'xt60');
      if (x > 1) out.push(takeBack('xt60', x - 1));
    }
    if (!roofUid) {
      staple += group.filter((j) => !j.buried).reduce((s, j) => s + j.lenM, 0);
      continue;
    }
    const roof = byUid.get(roofUid);
    const store = byUid.get(group[0].to);
    if (!roof || !store) continue;
    const shape = input.shapeOf(roof.item);
    if (insideOf(roof, roof.item, shape, input.door(roof.item), store.x, store.z)) {
      out.push(partLine('gland', 1));
      continue;
    }
    const p = Math.max(MIN_CONDUIT_M, eaveHeight(roof.item, shape) - WEATHERHEAD_DROP_M);
    out.push(
      partLine('weatherhead', 1),
      partLine('conduit', (p * M_TO_FT) / 10),
      partLine('lb', 1),
      partLine('straps', Math.ceil(p / STRAP_SPACING_M) / STRAPS_PER_PACK),
    );
    if (!group[0].buried) staple += Math.max(1, group[0].lenM - p);
  }
  if (staple > 0) out.push(partLine('staples', Math.ceil(staple) / STAPLES_PER_PACK));
  return out;
}

/** Footprints of placed things, by uid (the finder and the layer share them). */
export function footprints(placed: readonly Placed[], shapeOf: (item: CatalogItem) => ItemShape) {
  return new Map(placed.map((p) => [p.uid, footprint(p, shapeOf(p.item), scaleOf(p.item))]));
}
