// The ground cover as a part of the designer: rebuilt once after a burst of changes (or at once
// when asked), kept off the things on the lot, and swaying with the wind clock it advances.
import { Box3, type Group, type Object3D } from 'three';
import type { CatalogItem } from '../types';
import type { DesignLayout } from '../design/types';
import { isPerson } from '../solvane';
import { WIND_TIME } from '../models/uniforms';
import type { CoverContext } from './cover';
import { GroundCover } from './ground-cover';
import { padDistance, type Pad } from './terrain';
import { neighbourhoodBlock } from '../geo/neighbourhood';
import { inClearing } from '../tour/shots';
import type { Capsule, ClearMarks } from '../tour/types';

/** A burst of changes rebuilds the cover this long after the last one (ms). */
export const COVER_DELAY_MS = 160;
/** Low quality grows this share of the near scenery's cover. */
const LOW_SHARE = 0.35;
/** Grass keeps this far from a thing's footprint (a 0.5 m square at the point, 0.25 m beyond it). */
const CLEAR_M = 0.5;
/** Footprints reach this far beyond half the thing's diagonal before the exact test. */
const REACH_M = 0.6;
const NO_SEA = -1e9;

/** What the cover reads of the world. */
export interface CoverWorld {
  readonly items: Group;
  readonly env?: Group;
  readonly half: number;
  readonly biome: { id: string };
  look?: string;
  readonly preset?: { key: string; sceneryNear: number };
  readonly terrain?: { slope?(x: number, z: number): number; sea?: number } | null;
  heightAt?(x: number, z: number): number;
  itemClear?: ((x: number, z: number) => boolean) | null;
  setCamClear?(test: ((x: number, z: number) => boolean) | null): void;
  refreshPlants?(): void;
  /** Called after the look changes. */
  onLook?: (() => void) | null;
  /** The loaded neighbourhood, if any: grass keeps off its blocked cells. */
  readonly context?: unknown;
}

/** What the cover reads of the designer. */
export interface GroundCoverApp {
  readonly world: CoverWorld;
  readonly doc: { state: DesignLayout };
  readonly catalog: { byId: ReadonlyMap<string, CatalogItem> };
  readonly objects: ReadonlyMap<string, Object3D>;
  later(ms: number, fn: () => void): number;
  readonly deps: { timers: { clear(id: number): void } };
  requestRender(): void;
  /** The tour's vegetation-free disc and the sight lines' bands, when set. */
  readonly marks?: ClearMarks;
}

/** A placed thing's footprint as the cover sees it. */
interface CoverFoot extends Pad {
  r: number;
}

/** The density factor: the near scenery's (a share at low quality) with the real look, else 0. */
export function coverDensity(world: CoverWorld): number {
  const p = world.preset;
  if (!p || (world.look ?? 'real') !== 'real') return 0;
  return p.sceneryNear * (p.key === 'low' ? LOW_SHARE : 1);
}

/** The footprints of the placed things grass does not grow in (people and landscaping left out). */
export function coverFootprints(app: GroundCoverApp): CoverFoot[] {
  const out: CoverFoot[] = [];
  const box = new Box3();
  for (const p of app.doc.state.items) {
    const item = app.catalog.byId.get(p.id);
    if (isPerson(item?.builder ?? p.id) || item?.category === 'Landscape') continue;
    const obj = app.objects.get(p.uid);
    if (!obj) continue;
    // The box in the thing's own turn: measured unturned, then turned back.
    const turn = obj.rotation.y;
    obj.rotation.y = 0;
    obj.updateMatrixWorld(true);
    box.setFromObject(obj);
    obj.rotation.y = turn;
    obj.updateMatrixWorld(true);
    if (box.isEmpty()) continue;
    const hw = (box.max.x - box.min.x) / 2;
    const hd = (box.max.z - box.min.z) / 2;
    const cx = (box.max.x + box.min.x) / 2 - obj.position.x;
    const cz = (box.max.z + box.min.z) / 2 - obj.position.z;
    const c = Math.cos(turn);
    const s = Math.sin(turn);
    out.push({
      x: obj.position.x + cx * c + cz * s,
      z: obj.position.z - cx * s + cz * c,
      hw,
      hd,
      rot: turn,
      y: 0,
      skirt: 0,
      r: Math.hypot(hw, hd) + REACH_M,
    });
  }
  return out;
}

/** The test of ground grass keeps off: near a thing's footprint. */
export function blockedBy(feet: readonly CoverFoot[]): (x: number, z: number) => boolean {
  return (x, z) =>
    feet.some(
      (f) =>
        Math.abs(x - f.x) <= f.r + CLEAR_M &&
        Math.abs(z - f.z) <= f.r + CLEAR_M &&
        padDistance(f, x, z) <= CLEAR_M,
    );
}

/** The tour's clear disc and sight bands as one list of shapes. */
export function clearShapes(marks: ClearMarks | undefined): Capsule[] {
  const disc = marks?.tourClear;
  const shapes = [...(marks?.sightClear ?? [])];
  if (disc) shapes.push({ a: [disc.x, disc.z], b: [disc.x, disc.z], r: disc.r });
  return shapes;
}

/** The cover part: `coverSoon` after changes, `rebuildCover` at once, the wind clock on ticks. */
export function createGroundCover(app: GroundCoverApp): {
  cover: GroundCover;
  coverSoon(delay?: number): void;
  rebuildCover(): void;
  changed(): void;
  tick(dt: number): boolean;
  dispose(): void;
} {
  const cover = new GroundCover();
  // The world's scenery group holds it (a world without one shows no cover).
  app.world.env?.add(cover.group);
  let pending: number | null = null;
  /** The marks the world's camera-clear test was last made from. */
  let seen: [unknown, unknown] = [null, undefined];

  /** The world's camera-clear test follows the clear disc and sight bands, when they change. */
  const followMarks = (shapes: Capsule[]): ((x: number, z: number) => boolean) | null => {
    const test = shapes.length ? (x: number, z: number) => inClearing(x, z, shapes) : null;
    if (seen[0] !== app.marks?.tourClear || seen[1] !== app.marks?.sightClear) {
      seen = [app.marks?.tourClear, app.marks?.sightClear];
      app.world.setCamClear?.(test);
    }
    return test;
  };

  const rebuildCover = (): void => {
    if (pending !== null) app.deps.timers.clear(pending);
    pending = null;
    const w = app.world;
    const onThings = blockedBy(coverFootprints(app));
    const around = neighbourhoodBlock(app.world.context);
    const cleared = followMarks(clearShapes(app.marks));
    const blocked = (x: number, z: number) =>
      (cleared?.(x, z) ?? false) || (around?.blocked(x, z) ?? false) || onThings(x, z);
    const t = w.terrain;
    const ctx: CoverContext = {
      heightAt: (x, z) => w.heightAt?.(x, z) ?? 0,
      slope: (x, z) => t?.slope?.(x, z) ?? 0,
      sea: t?.sea ?? NO_SEA,
      mow: () => 1,
      blocked,
    };
    cover.build(w.biome.id, w.half, ctx, coverDensity(w));
    w.itemClear = blocked;
    w.refreshPlants?.();
    app.requestRender();
  };

  // Grass grows only in the real look: a new look rebuilds it at once.
  app.world.onLook = rebuildCover;

  const coverSoon = (delay = COVER_DELAY_MS): void => {
    if (pending !== null) app.deps.timers.clear(pending);
    pending = app.later(delay, () => {
      pending = null;
      rebuildCover();
    });
  };

  return {
    cover,
    coverSoon,
    rebuildCover,
    changed: () => coverSoon(),
    tick: (dt) => {
      // At low quality (what software renderers pick) the grass stands still: a frame drawn every
      // tick for the sway alone kept such a page too busy to answer its own requests.
      if (!cover.active || app.world.preset?.key === 'low') return false;
      WIND_TIME.value += dt;
      return true;
    },
    dispose: () => {
      if (pending !== null) app.deps.timers.clear(pending);
      pending = null;
      if (app.world.onLook === rebuildCover) app.world.onLook = null;
      cover.dispose();
    },
  };
}
