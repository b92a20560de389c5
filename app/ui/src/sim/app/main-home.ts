// The household's main home on the lot (smart fill's choice with nothing selected), with the half
// sizes of its drawn box.
import { Box3, Vector3, type Object3D } from 'three';
import type { DesignLayout } from '../design/types';
import type { CatalogItem } from '../types';
import { mainHomeUid } from '../smartfill/home';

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
  const uid = mainHomeUid(app.state, app.catalog, null);
  const home = uid ? app.state.items.find((p) => p.uid === uid) : undefined;
  if (!home) return null;
  const object = app.objects.get(home.uid);
  const size = object ? new Box3().setFromObject(object).getSize(new Vector3()) : new Vector3();
  return { uid: home.uid, halfW: size.x / 2, halfD: size.z / 2, rot: home.rot };
}
