// The lot as the detailed models see it: the lot's half size, the drawn fences, the garden beds,
// the hour and the ground height, kept in the models' lot context after every change and as the
// clock moves.
import { Box3, type Object3D } from 'three';
import { setLotContext } from '../models/detailed';
import type { DesignLayout } from '../design/types';
import type { GroundLayer } from '../terrain/layer';
import type { CatalogItem } from '../types';

export interface LotContextApp {
  readonly state: DesignLayout;
  readonly catalog: { byId: ReadonlyMap<string, CatalogItem> };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly world: { readonly half: number; readonly time: number };
  readonly ground: Pick<GroundLayer, 'groundY'>;
}

const GARDEN_BUILDERS = new Set([
  'bed',
  'marketrow',
  'hoopbed',
  'keyholegarden',
  'herbspiral',
  'coldframe',
]);
const isPt = (v: unknown): v is [number, number] =>
  Array.isArray(v) && v.length === 2 && Number.isFinite(v[0]) && Number.isFinite(v[1]);

/** The corner rings [x, z] of a design's drawn fences. */
export function fenceRings(state: Pick<DesignLayout, 'builds'>): [number, number][][] {
  return (state.builds ?? [])
    .filter((b) => b.kind === 'fence' && Array.isArray(b.pts) && (b.pts as unknown[]).every(isPt))
    .map((b) => (b.pts as [number, number][]).map(([x, z]): [number, number] => [x, z]));
}

/** The fences' corner rings, the gardens' rectangles and the lot's half size of a design. */
export function lotFields(app: LotContextApp): Parameters<typeof setLotContext>[0] {
  const fences = fenceRings(app.state);
  const gardens = app.state.items.flatMap((p) => {
    const item = app.catalog.byId.get(p.id);
    const obj = app.objects.get(p.uid);
    if (!item || !obj || !GARDEN_BUILDERS.has(item.builder)) return [];
    const box = new Box3().setFromObject(obj);
    if (box.isEmpty()) return [];
    const hw = (box.max.x - box.min.x) / 2;
    const hd = (box.max.z - box.min.z) / 2;
    return [{ uid: p.uid, x: (box.max.x + box.min.x) / 2, z: (box.max.z + box.min.z) / 2, hw, hd }];
  });
  return {
    half: app.world.half,
    fences,
    gardens,
    time: app.world.time,
    ground: (x, z) => app.ground.groundY(x, z),
  };
}

/** Keeps the models' lot context in line with the design and the clock. */
export function createLotContext(app: LotContextApp): {
  changed(): void;
  restored(): void;
  tick(): boolean;
} {
  let time = NaN;
  const changed = () => {
    time = app.world.time;
    setLotContext(lotFields(app));
  };
  changed();
  return {
    changed,
    restored: changed,
    tick: () => {
      if (app.world.time !== time) {
        time = app.world.time;
        setLotContext({ time });
      }
      return false;
    },
  };
}
