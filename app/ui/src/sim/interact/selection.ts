// The selection's marks on the ground: the ring with its turning handle and stem around the
// primary, and a thinner ring around each group member.
import {
  BoxGeometry,
  Group,
  Mesh,
  MeshBasicMaterial,
  RingGeometry,
  SphereGeometry,
  type Object3D,
} from 'three';

export const RING_COLOR = 0xc8553d;
export const RING_OPACITY = 0.95;
export const RING_Y = 0.04;
/** The primary's ring sits this far outside its footprint; group rings 0.3 m. */
export const RING_PAD = 0.35;
export const GROUP_RING_PAD = 0.3;
/** Drawn after the ground and over it. */
const RING_ORDER = 10;

function ringMaterial(): MeshBasicMaterial {
  return new MeshBasicMaterial({
    color: RING_COLOR,
    transparent: true,
    opacity: RING_OPACITY,
    depthTest: false,
    depthWrite: false,
  });
}

function flatRing(inner: number, segments: number, material: MeshBasicMaterial): Mesh {
  const geometry = new RingGeometry(inner, 1, segments);
  geometry.rotateX(-Math.PI / 2);
  const mesh = new Mesh(geometry, material);
  mesh.renderOrder = RING_ORDER;
  return mesh;
}

export interface RingSpot {
  x: number;
  z: number;
  /** Turn, degrees. */
  rot: number;
  /** Footprint radius, metres. */
  r: number;
}

/** The primary's ring, handle and stem, and the pool of group rings. */
export class SelectionMarks {
  readonly ring = new Group();
  readonly handle: Mesh;
  readonly groupRings = new Group();
  private readonly material = ringMaterial();
  private readonly band: Mesh;
  private readonly stem: Mesh;
  private readonly groupGeometry = new RingGeometry(0.955, 1, 64);

  constructor() {
    this.band = flatRing(0.94, 72, this.material);
    this.handle = new Mesh(new SphereGeometry(0.2, 16, 12), this.material);
    this.handle.renderOrder = RING_ORDER;
    this.handle.name = 'handle';
    this.stem = new Mesh(new BoxGeometry(1, 0.03, 0.03), this.material);
    this.stem.renderOrder = RING_ORDER;
    this.ring.add(this.band, this.handle, this.stem);
    this.ring.visible = false;
    this.groupGeometry.rotateX(-Math.PI / 2);
  }

  /** Adds the marks to a scene group. */
  addTo(parent: Object3D): void {
    parent.add(this.ring, this.groupRings);
  }

  /** Shows the primary's ring (or hides it with null) and one ring per group member. */
  update(primary: RingSpot | null, members: readonly RingSpot[], hidden = false): void {
    this.ring.visible = primary !== null && !hidden;
    if (primary) {
      const r = primary.r + RING_PAD;
      this.ring.position.set(primary.x, RING_Y, primary.z);
      this.ring.rotation.y = (primary.rot * Math.PI) / 180;
      this.band.scale.setScalar(r);
      this.handle.position.set(r + 0.5, 0.25, 0);
      this.stem.position.set(r, 0.06, 0);
      this.stem.scale.set(0.5, 1, 1);
    }
    while (this.groupRings.children.length < members.length) {
      const m = new Mesh(this.groupGeometry, this.material);
      m.renderOrder = RING_ORDER;
      this.groupRings.add(m);
    }
    this.groupRings.children.forEach((m, i) => {
      const spot = members[i];
      m.visible = spot !== undefined && !hidden;
      if (!spot) return;
      m.position.set(spot.x, RING_Y, spot.z);
      m.scale.setScalar(spot.r + GROUP_RING_PAD);
    });
    // picking may run before the next frame draws: the handle must be where it shows
    this.ring.updateMatrixWorld(true);
    this.groupRings.updateMatrixWorld(true);
  }

  /** Moves the primary's ring to where its thing stands now (a person walking); hidden while the thing is. */
  follow(x: number, z: number, shown: boolean): void {
    this.ring.position.x = x;
    this.ring.position.z = z;
    this.ring.visible = shown;
    this.ring.updateMatrixWorld(true);
  }

  dispose(): void {
    this.ring.removeFromParent();
    this.groupRings.removeFromParent();
    for (const m of [this.band, this.handle, this.stem]) m.geometry.dispose();
    this.groupGeometry.dispose();
    this.material.dispose();
  }
}
