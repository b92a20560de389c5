// A catalog panel mounted on a home's roof: its height and tilt follow the roof under it, and it
// is drawn as a flat module lying at the roof's tilt in place of its stand.
import { BoxGeometry, Group, Mesh, MeshStandardMaterial, type Object3D } from 'three';
import type { Mount, PlacedItem } from '../design/types';
import type { RoofPoint } from '../joins/geometry';

/** A mounted panel sits this far above the roof under its centre (m). */
export const MOUNT_ABOVE_ROOF = 0.02;
export const ROOF_MODULE = 'roof-module';
/** The layer of the drawn world; hidden parts leave it. */
const DRAWN_LAYER = 0;
const FRAME = 0.035;
const FRAME_H = 0.04;
const RAIL_W = 0.04;
const RAIL_H = 0.03;
const CELLS_H = 0.01;
const DEG = Math.PI / 180;

/** A mount set from the roof point under the panel; none keeps the mount as it is. */
export function refreshedMount(mount: Mount, at: Pick<RoofPoint, 'y' | 'tilt'> | null): Mount {
  return at ? { ...mount, y: at.y + MOUNT_ABOVE_ROOF, tilt: at.tilt } : mount;
}

/** A mounted thing's base height: its host's height (else the ground's at the host) plus its own. */
export function mountedY(mount: Mount, hostY: number): number {
  return hostY + mount.y;
}

const part = (w: number, h: number, d: number, mat: MeshStandardMaterial): Mesh =>
  new Mesh(new BoxGeometry(w, h, d), mat);

/**
 * A flat module of a w x d footprint: frame, cells and two rails, lying down the slope along the
 * model's face axis and tilted by `tilt` degrees so that side goes down.
 */
export function roofModule(w: number, d: number, face: string, tilt: number): Group {
  const g = new Group();
  g.name = ROOF_MODULE;
  const frame = new MeshStandardMaterial({ color: 0xb8bcc2, roughness: 0.4, metalness: 0.7 });
  const cells = new MeshStandardMaterial({ color: 0x1d2c4a, roughness: 0.35, metalness: 0.3 });
  // Built with the slope along +x and the row along z, then turned to the model's face.
  const tilted = new Group();
  tilted.add(part(d, FRAME_H, w, frame));
  const top = part(d - 2 * FRAME, CELLS_H, w - 2 * FRAME, cells);
  top.position.y = FRAME_H / 2;
  tilted.add(top);
  for (const k of [-1, 1]) {
    const rail = part(d, RAIL_H, RAIL_W, frame);
    rail.position.set(0, -(FRAME_H + RAIL_H) / 2, (k * w) / 4);
    tilted.add(rail);
  }
  tilted.position.y = FRAME_H / 2 + RAIL_H;
  tilted.rotation.z = -tilt * DEG;
  const turn = new Group();
  // '-z' faces: the slope runs along −z (+x turned a quarter about the vertical).
  if (face !== '+x') turn.rotation.y = Math.PI / 2;
  turn.add(tilted);
  g.add(turn);
  g.traverse((o) => {
    o.castShadow = o instanceof Mesh;
    o.receiveShadow = o instanceof Mesh;
  });
  return g;
}

function dispose(g: Object3D): void {
  g.traverse((o) => {
    const mesh = o as Mesh<BoxGeometry, MeshStandardMaterial>;
    if (!mesh.isMesh) return;
    mesh.geometry.dispose();
    mesh.material.dispose();
  });
}

/** Hides every drawn part but the module; parts that arrive later are hidden on the next call. */
function hideOthers(obj: Object3D, module: Object3D): void {
  obj.traverse((o) => {
    if (o === obj) return;
    let inModule = false;
    for (let at: Object3D | null = o; at && at !== obj; at = at.parent)
      if (at === module) inModule = true;
    if (!inModule) o.layers.disable(DRAWN_LAYER);
  });
}

function showAll(obj: Object3D): void {
  obj.traverse((o) => o.layers.enable(DRAWN_LAYER));
}

/**
 * A panel's look: mounted with a roof footprint, a flat module at the mount's tilt in place of
 * everything else (rebuilt when the tilt changes to a tenth of a degree); else its own parts.
 * Hidden parts leave the drawn layer rather than turn invisible, so the model's own switching
 * between its levels is left as it is.
 */
export function mountLook(
  placed: Pick<PlacedItem, 'mount'>,
  obj: Object3D,
  roof: { w: number; d: number; face: string } | null | undefined,
): void {
  const data = obj.userData as { mountKey?: string };
  const old = obj.getObjectByName(ROOF_MODULE);
  if (!placed.mount || !roof) {
    if (old) {
      obj.remove(old);
      dispose(old);
      showAll(obj);
    }
    delete data.mountKey;
    return;
  }
  const key = `${placed.mount.tilt.toFixed(1)}|${roof.w}x${roof.d}|${roof.face}`;
  let module = old;
  if (!module || data.mountKey !== key) {
    if (old) {
      obj.remove(old);
      dispose(old);
    }
    module = roofModule(roof.w, roof.d, roof.face, placed.mount.tilt);
    module.scale.set(1 / (obj.scale.x || 1), 1 / (obj.scale.y || 1), 1 / (obj.scale.z || 1));
    obj.add(module);
    data.mountKey = key;
  }
  hideOthers(obj, module);
}
