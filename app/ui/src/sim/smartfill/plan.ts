// A placed home's floor plan for smart fill: the built-in plan of its model scaled as the model is
// drawn, else the detailed tiny house's own plan (loaded into the tiny house itself, or into a
// scratch group for a home without a plan of its own); a home whose model has a detailed version
// gets it loaded too, so that its roof is counted as drawn.
import { Group, type Object3D } from 'three';
import type { Catalog } from '../catalog';
import type { DesignLayout } from '../design/types';
import { scaledBuiltin } from '../interior';
import { roofSlotCount } from '../interior/meshslots';
import { parseInteriorSpec } from '../interior/spec';
import { DETAILED, detailedOf, facetDetail } from '../models/detailed';
import type { HomePlan } from './fillhome';

const TINY_HOUSE = 'tinyhouse';

export interface PlanApp {
  readonly catalog: Catalog;
  readonly doc: { state: DesignLayout };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly world: { readonly quality: string };
  readonly deps: {
    readonly models: {
      attachDetailed(obj: Object3D, id: string, q: 'low' | 'medium' | 'high'): Promise<boolean>;
    };
  };
}

async function attach(app: PlanApp, obj: Object3D, id: string): Promise<boolean> {
  const q = app.world.quality;
  const quality = q === 'low' || q === 'high' ? q : 'medium';
  return app.deps.models.attachDetailed(obj, id, quality).catch(() => false);
}

/** The home's plan; undefined without a 3D object, null when no plan can be had. */
export async function homePlan(app: PlanApp, uid: string): Promise<HomePlan | null | undefined> {
  const p = app.doc.state.items.find((t) => t.uid === uid);
  const item = p && app.catalog.byId.get(p.id);
  const obj = app.objects.get(uid);
  if (!p || !item || !obj) return undefined;
  const builder = item.builder;
  let spec = builder === TINY_HOUSE ? undefined : scaledBuiltin(builder, obj);
  if (!spec) {
    const target = builder === TINY_HOUSE ? obj : new Group();
    if (await attach(app, target, TINY_HOUSE))
      spec = parseInteriorSpec(detailedOf(target)?.interior);
  }
  if (!spec) return null;
  if (builder !== TINY_HOUSE && Object.hasOwn(DETAILED, builder)) await attach(app, obj, builder);
  const detail = detailedOf(obj) ?? facetDetail(obj);
  return {
    spec,
    roofPlan: detail?.roofPlan !== undefined,
    roofSlots: (product, flues) => roofSlotCount(obj, detail, product, flues),
  };
}
