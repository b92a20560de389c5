// The placement check's context for the designer: the placed things with their effective items,
// their shapes and joins, the site, the shopping lines, the predators, and the shade and garden-sun
// providers (the garden's provider is filled by the garden; without it the garden-sun rule is quiet).
import type { Object3D } from 'three';
import type { Catalog } from '../catalog';
import type { DesignLayout } from '../design/types';
import { effectiveIn } from '../interior/effective';
import { cropSuns } from '../garden/crops';
import type { ItemShape } from '../joins/shapes';
import { isClass } from '../rules/classes';
import { ShadeSampler, type Occluder } from '../rules/shade';
import type {
  CropSun,
  GardenSun,
  PlacementContext,
  RuleJoin,
  RuleThing,
  ShadeResult,
} from '../rules/types';
import type { CatalogItem } from '../types';

/** The panel models whose shade is sampled. */
const SHADE_PANELS = new Set(['solar400', 'flexpanel', 'panel', 'panel200']);

/** The garden's share of the check: direct sun per garden and the crops it grows. */
export interface GardenSunProvider {
  sun(uid: string): GardenSun | null;
  crops(): readonly CropSun[];
}

/**
 * A garden that has not told its sun yet: the garden-sun rule stays quiet. The crops are the
 * garden's crop records either way, so a sun provider keeps them (`{ ...NO_GARDEN_SUN, sun }`).
 */
export const NO_GARDEN_SUN: GardenSunProvider = { sun: () => null, crops: cropSuns };

export interface ContextSource {
  readonly catalog: Catalog;
  state(): DesignLayout;
  lat(): number;
  shapeOf(item: CatalogItem): ItemShape;
  joins(): readonly RuleJoin[];
  predators(): readonly string[];
  garden(): GardenSunProvider;
  objects(): ReadonlyMap<string, Object3D>;
  /** Vegetation and neighbourhood meshes, when drawn. */
  scenery(): Object3D[];
  groundAt(x: number, z: number): number;
}

export function ruleThings(src: ContextSource): RuleThing[] {
  const state = src.state();
  const itemOf = effectiveIn(src.catalog, state, src.lat());
  return state.items.flatMap((p) => {
    const item = itemOf(p);
    if (!item) return [];
    const t: RuleThing = { uid: p.uid, item, x: p.x, z: p.z, rot: p.rot };
    if (p.mount) t.mount = p.mount;
    return [t];
  });
}

export function makeShadeSampler(src: ContextSource): ShadeSampler {
  return new ShadeSampler({
    get lat() {
      return src.lat();
    },
    groundAt: (x, z) => src.groundAt(x, z),
    occluders: (panelUid) => {
      const state = src.state();
      const out: Occluder[] = [];
      for (const p of state.items) {
        if (p.uid === panelUid || p.mount) continue;
        const item = src.catalog.byId.get(p.id);
        if (!item || isClass(item, 'person')) continue;
        const object = src.objects().get(p.uid);
        if (object) out.push({ object, owner: p.uid });
      }
      for (const object of src.scenery()) out.push({ object, owner: 'trees' });
      return out;
    },
    signature: () =>
      src
        .state()
        .items.map((p) => `${p.id}@${p.x.toFixed(2)},${p.z.toFixed(2)},${p.rot}`)
        .join(';'),
    count: () => src.state().items.length,
  });
}

/** The check context; `coarse` samples shade faster, `noShade` leaves it out. */
export function placementContext(
  src: ContextSource,
  sampler: ShadeSampler,
  coarse = false,
  noShade = false,
): PlacementContext {
  const list = ruleThings(src);
  const byUid = new Map(list.map((t) => [t.uid, t]));
  const garden = src.garden();
  return {
    list,
    shapeOf: (item) => src.shapeOf(item),
    joins: src.joins(),
    lat: src.lat(),
    extras: src.state().extras,
    predators: src.predators(),
    shade: (uid): ShadeResult | null => {
      const t = byUid.get(uid);
      if (noShade || !t || !SHADE_PANELS.has(t.item.builder)) return null;
      return sampler.shadeBy(t, t.item.builder, coarse);
    },
    sun: (uid) => {
      const t = byUid.get(uid);
      return t && !t.mount && isClass(t.item, 'garden') ? garden.sun(uid) : null;
    },
    crops: garden.crops(),
  };
}
