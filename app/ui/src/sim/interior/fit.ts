// Whether each product of a fit-out stands where it is put: one pass over the items in order
// that gathers every failure and warning by item index, and the needs a fit-out meets.
import type { FitItem, FitOut } from '../types';
import { needById, productById, type InteriorProduct, type NeedId } from './products';
import {
  allowedIn,
  backDir,
  boxesOverlap,
  ceilingAt,
  ceilingOver,
  clearanceBoxes,
  doorSwingBox,
  fitsInside,
  hostOf,
  itemBox,
  spanAlong,
  wallGap,
  wallsNear,
  type Box,
  type Face,
  type InteriorSpec,
} from './spec';

export interface FitIssue {
  /** The item's index in the fit-out's list. */
  index: number;
  level: 'fail' | 'warn';
  msg: string;
}

const EPS = 0.000001;
/** A wall-backed item may stand this much further from its wall than its back clearance. */
const WALL_SLACK = 0.03;
/** A window reaches this far past its frame when it holds a window unit. */
const WINDOW_WIDEN = 0.02;
/** A window this near an item may be covered by it. */
const WINDOW_NEAR = 0.2;
/** A window whose sill is this much below an item's top counts as covered. */
const SILL_SLACK = 0.02;
const FLUE_WALL_NEAR = 0.03;

export const CO_ALARM_WARNING = 'Add a CO alarm: this burns fuel inside (CPSC)';
export const STOVE_JACK_WARNING =
  'Needs a stove jack where the pipe goes through the canvas, and a fireproof mat under it';

const cm = (m: number): number => Math.round(m * 100);
const lower = (s: string): string => s.toLowerCase();
const needLabel = (need: NeedId): string => lower(needById(need)?.label ?? need);

/** "<brand> <need label in lower case>", the name an item goes by in messages. */
export function itemName(p: InteriorProduct): string {
  return `${p.brand} ${needLabel(p.need)}`;
}

/** The gap between two boxes in plan (0 where they overlap along an axis). */
function planGap(a: Box, b: Box): number {
  const gx = Math.max(0, a.x0 - b.x1, b.x0 - a.x1);
  const gy = Math.max(0, a.y0 - b.y1, b.y0 - a.y1);
  return Math.hypot(gx, gy);
}

function backFace(rot: number): Face {
  const [dx, dy] = backDir(rot);
  if (dx > 0) return '+X';
  if (dx < 0) return '-X';
  return dy > 0 ? '+Y' : '-Y';
}

const openingSpan = (o: { u: number; w: number }, widen = 0): [number, number] => [
  o.u - o.w / 2 - widen,
  o.u + o.w / 2 + widen,
];

interface Placed {
  item: FitItem;
  p: InteriorProduct;
  box: Box;
}

/** Every problem of the items where they stand, in item order, each (index, message) once. */
export function fitIssues(
  spec: InteriorSpec,
  items: readonly FitItem[],
  fixtures: readonly string[] = [],
): FitIssue[] {
  const out: FitIssue[] = [];
  const fail = (index: number, msg: string) => out.push({ index, level: 'fail', msg });
  const placed: (Placed | undefined)[] = items.map((item) => {
    const p = productById(item.pid);
    return p ? { item, p, box: itemBox(p, item, items, productById) } : undefined;
  });
  const round = spec.round !== undefined;
  const canvas = spec.kind === 'canvas';
  for (let i = 0; i < items.length; i++) {
    const me = placed[i];
    if (!me) {
      fail(i, 'Unknown product');
      continue;
    }
    const { item, p, box: B } = me;
    const name = itemName(p);
    if (!allowedIn(p, spec)) fail(i, p.notFor ?? 'Not for this kind of shelter');
    if (!fitsInside(spec, B)) {
      fail(i, "Doesn't fit inside the walls");
      continue;
    }
    const ceiling = ceilingOver(spec, B);
    if (B.z1 > ceiling + EPS)
      fail(
        i,
        `Too tall: ${cm(B.z1)} cm here, the ceiling is ${cm(ceiling)} cm` +
          (round ? ' (move it toward the middle)' : ''),
      );
    for (const post of spec.posts ?? []) {
      const nx = Math.min(Math.max(post.x, B.x0), B.x1);
      const ny = Math.min(Math.max(post.y, B.y0), B.y1);
      if (Math.hypot(post.x - nx, post.y - ny) < post.r) fail(i, `Hits the ${post.name}`);
    }
    for (const k of spec.keepClear ?? [])
      if (k.x0 < B.x1 && k.x1 > B.x0 && k.y0 < B.y1 && k.y1 > B.y0) fail(i, `Over the ${k.name}`);
    if (p.on && !hostOf(item, p, items, productById))
      fail(i, `Needs to sit in a ${needLabel(p.on)}`);
    if (p.againstWall) {
      const back = p.clear?.back ?? 0;
      if (wallGap(spec, B, item.rot) > back + WALL_SLACK)
        fail(
          i,
          p.clear?.back
            ? `Must stand ${cm(back)} cm from a wall, back to the wall`
            : 'Must stand with its back to a wall',
        );
    }
    if (p.inWindow) {
      const face = backFace(item.rot);
      const [lo, hi] = spanAlong(face, B);
      const held = spec.openings.some((o) => {
        if (o.kind !== 'window' || o.face !== face) return false;
        const [a, b] = openingSpan(o, WINDOW_WIDEN);
        return a <= lo && hi <= b;
      });
      if (!held) fail(i, 'Must sit in a window: drag it in front of one, back to the glass');
    }
    if (p.keepFrom) {
      const kf = p.keepFrom;
      placed.forEach((o, j) => {
        if (!o || j === i || o.p.need !== kf.need) return;
        const g = planGap(B, o.box);
        if (g < kf.m - EPS) {
          fail(i, `${kf.why} (${cm(g)} cm now)`);
          fail(j, `Too close to the ${name}: ${lower(kf.why)}`);
        }
      });
    }
    for (let j = i + 1; j < items.length; j++) {
      const o = placed[j];
      if (!o || !boxesOverlap(B, o.box)) continue;
      fail(i, `Overlaps the ${itemName(o.p)}`);
      fail(j, `Overlaps the ${name}`);
    }
    for (const { side, box } of clearanceBoxes(p, B, item.rot)) {
      const why = p.clear?.why ?? '';
      placed.forEach((o, j) => {
        if (!o || j === i || !boxesOverlap(box, o.box)) return;
        if (o.p.on === p.need && o.box.z0 > 0) return;
        fail(i, `The ${itemName(o.p)} is in its ${side} clearance (${why})`);
      });
      if (side === 'above') {
        if (box.z1 > ceilingAt(spec, (B.y0 + B.y1) / 2, (B.x0 + B.x1) / 2) + EPS)
          fail(i, `Too close to the ${canvas ? 'canvas' : 'ceiling'} above (${why})`);
        continue;
      }
      const inside =
        round && side === 'side'
          ? Math.hypot((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2) <= spec.round!
          : fitsInside(spec, box);
      if (!inside)
        fail(i, `Too close to the ${canvas ? 'canvas' : 'wall'}: needs ${side} clearance (${why})`);
    }
    for (const door of spec.openings)
      if (door.kind === 'door' && boxesOverlap(B, doorSwingBox(spec, door)))
        fail(i, 'Blocks the door from opening');
    if (!round && !p.inWindow) {
      for (const face of wallsNear(spec, B, WINDOW_NEAR)) {
        const [lo, hi] = spanAlong(face, B);
        for (const o of spec.openings) {
          if (o.kind !== 'window' || o.face !== face) continue;
          const [a, b] = openingSpan(o);
          if (a < hi && b > lo && o.z < B.z1 - SILL_SLACK)
            out.push({ index: i, level: 'warn', msg: 'Covers part of a window' });
        }
      }
    }
    if (p.fromOpenings) {
      const fo = p.fromOpenings;
      for (const face of wallsNear(spec, B, FLUE_WALL_NEAR)) {
        const [lo, hi] = spanAlong(face, B);
        for (const o of spec.openings) {
          if (o.face !== face) continue;
          const [a, b] = openingSpan(o);
          const along = Math.max(0, a - hi, lo - b);
          const up = Math.max(0, o.z - B.z1, B.z0 - (o.z + o.h));
          if (Math.hypot(along, up) < fo.m) fail(i, `Flue too close to a ${o.kind} (${fo.why})`);
        }
      }
    }
  }
  const fixtureNeeds = needsOfProducts(fixtures);
  placed.forEach((o, i) => {
    if (o?.p.combustion && !fixtureNeeds.has('co'))
      out.push({ index: i, level: 'warn', msg: CO_ALARM_WARNING });
    if (o?.p.tentStove && !fixtureNeeds.has('stovekit'))
      out.push({ index: i, level: 'warn', msg: STOVE_JACK_WARNING });
  });
  const seen = new Set<string>();
  return out.filter((x) => {
    const key = `${x.index}\u0000${x.msg}`;
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}

function needsOfProducts(ids: readonly string[]): Set<NeedId> {
  const out = new Set<NeedId>();
  for (const id of ids) {
    const p = productById(id);
    if (!p) continue;
    out.add(p.need);
    for (const n of p.alsoMeets ?? []) out.add(n);
  }
  return out;
}

/** The needs a fit-out meets: its items' and fixtures', the panels, and what a power station includes. */
export function needsMet(fit: FitOut): Set<NeedId> {
  const out = needsOfProducts([...fit.items.map((i) => i.pid), ...fit.fixtures]);
  if ((fit.solar?.count ?? 0) > 0) out.add('solar');
  for (const i of fit.items) {
    const p = productById(i.pid);
    if (p?.includesInverter) out.add('inverter');
    if (p?.includesCharger) out.add('charger');
  }
  return out;
}
