// The household's main home on the lot: the first shelter with beds that no family owns (else
// the first with beds), with the half sizes of its drawn box.
import { Box3, Vector3, type Object3D } from 'three';
import type { DesignLayout } from '../design/types';
import type { CatalogItem } from '../types';

export interface MainHome {
  uid: string;
  halfW: number;
  halfD: number;
  rot: number;
}

export interface HomeLot {
  readonly state: DesignLayout;
  readonly catalog: { byId: ReadonlyMap<string, CatalogItem> };
  readonly objects: ReadonlyMap<string, Object3D>;
}

export function mainHomeOf(app: HomeLot): MainHome | null {
  const homes = app.state.items.filter((p) => {
    const item = app.catalog.byId.get(p.id);
    return item && item.category === 'Shelter' && (item.specs.sleeps ?? 0) > 0;
  });
  const home = homes.find((p) => !p.owner) ?? homes[0];
  if (!home) return null;
  const object = app.objects.get(home.uid);
  const size = object ? new Box3().setFromObject(object).getSize(new Vector3()) : new Vector3();
  return { uid: home.uid, halfW: size.x / 2, halfD: size.z / 2, rot: home.rot };
}
