// The drawing tools' hooks: the placed things with their footprints and doors, the lot's
// bounds, picking, and the builds with their save (no history step while re-routing). Built
// through the few members named here, so the designer can build them without an import circle.
import type { Catalog } from '../catalog';
import type { DesignLayout, DrawnBuild } from '../design/types';
import type { ToolItem } from '../draw/things';
import { effectiveIn } from '../interior/effective';
import { toLot } from '../joins/geometry';
import { joinsOf } from '../joins/ops';
import type { ShapeCache } from '../joins/shapes';
import { scaleOf } from '../joins/snap';
import { isPerson } from '../solvane';
import type { CatalogItem } from '../types';
import type { SimComponent } from './components';

/** Drawings stay this far inside the lot's edge. */
export const DRAW_EDGE_M = 0.25;

export interface BuildToolsHooksApp {
  readonly catalog: Catalog;
  readonly state: DesignLayout;
  readonly opts: { county?: { lat?: number | null } | null };
  readonly world: { readonly half: number };
  readonly parts: ReadonlyMap<string, SimComponent>;
  readonly doc: { mutate(change: (s: DesignLayout) => void): boolean };
  readonly deps: { now(): number; random(): number };
  rerouting: boolean;
  open(url: string): void;
  toast(text: string): void;
  requestRender(): void;
}

export interface BuildToolsHooks {
  open(url: string): void;
  toast(text: string): void;
  render(): void;
  /** The placed things with their footprints and doors. */
  items(): ToolItem[];
  bounds(): { minX: number; maxX: number; minZ: number; maxZ: number };
  groundAt(x: number, y: number): { x: number; z: number } | null;
  pick(x: number, y: number): string | null;
  builds(): DrawnBuild[];
  /** Stores new drawings: one history step when they changed and the designer is not re-routing them. */
  save(builds: DrawnBuild[]): void;
  now(): number;
  random(): number;
}

/** A doorstep stands this far out from the door, the inside point this far in. */
const DOORSTEP_M = 0.6;
const DOOR_IN_M = 0.4;
/** The footprint of a thing whose model has no shape yet. */
const DEFAULT_RADIUS_M = 0.6;

/** A placed thing as the drawing tools read it: its shape's half sizes, radius and door on the lot. */
function toolItem(
  p: { uid: string; id: string; x: number; z: number; rot: number },
  item: CatalogItem | undefined,
  shapes: ShapeCache | undefined,
): ToolItem {
  const t: ToolItem = {
    uid: p.uid,
    id: p.id,
    builder: item?.builder ?? 'crate',
    name: item?.name ?? p.id,
    x: p.x,
    z: p.z,
    r: DEFAULT_RADIUS_M,
    rot: p.rot,
  };
  if (isPerson(p.id) || isPerson(t.builder)) t.person = true;
  if (!item || !shapes) return t;
  const s = scaleOf(item);
  const shape = shapes.shapeOf(item);
  if (Number.isFinite(shape.minX) && shape.maxX > shape.minX) {
    t.hw = Math.max(-shape.minX, shape.maxX) * s;
    t.hd = Math.max(-shape.minZ, shape.maxZ) * s;
    t.r = Math.hypot(t.hw, t.hd);
  }
  const door = shapes.doorOf(item);
  if (door) {
    const at = toLot(p, s, door.x, door.z);
    const tip = toLot(p, s, door.x + door.nx / s, door.z + door.nz / s);
    const nx = tip.x - at.x;
    const nz = tip.z - at.z;
    t.door = [at.x + nx * DOORSTEP_M, at.z + nz * DOORSTEP_M];
    t.doorIn = [at.x - nx * DOOR_IN_M, at.z - nz * DOOR_IN_M];
  }
  return t;
}

export function buildToolsHooks(app: BuildToolsHooksApp): BuildToolsHooks {
  return {
    open: (url) => app.open(url),
    toast: (text) => app.toast(text),
    render: () => app.requestRender(),
    items: () => {
      const shapes = joinsOf(app)?.shapes;
      const itemOf = effectiveIn(app.catalog, app.state, app.opts.county?.lat);
      return app.state.items.map((p) => toolItem(p, itemOf(p), shapes));
    },
    bounds: () => {
      const h = app.world.half - DRAW_EDGE_M;
      return { minX: -h, maxX: h, minZ: -h, maxZ: h };
    },
    groundAt: (x, y) => app.parts.get('interact')?.groundAt?.(x, y) ?? null,
    pick: (x, y) => app.parts.get('interact')?.pick?.(x, y) ?? null,
    builds: () => app.state.builds ?? [],
    save: (builds) => {
      if (JSON.stringify(builds) === JSON.stringify(app.state.builds ?? [])) return;
      if (app.rerouting) {
        if (builds.length > 0) app.state.builds = builds;
        else delete app.state.builds;
        return;
      }
      app.doc.mutate((s) => {
        if (builds.length > 0) s.builds = builds;
        else delete s.builds;
      });
    },
    now: () => app.deps.now(),
    random: () => app.deps.random(),
  };
}
