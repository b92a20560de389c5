// The selection's marks on the ground: the ring with its turning handle and stem around the
// primary, and a thinner ring around each group member.
import {
  BoxGeometry,
  Group,
  Mesh,
  MeshBasicMaterial,
  RingGeometry,
  SphereGeometry,
  type BufferAttribute,
  type Object3D,
} from 'three';

export const RING_COLOR = 0xc8553d;
export const RING_OPACITY = 0.95;
/** The rings lie this far above the ground; the handle and the stem stand this high. */
export const RING_Y = 0.04;
const HANDLE_Y = 0.25;
const STEM_Y = 0.06;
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

/** The ground's height at a point. */
export type GroundHeight = (x: number, z: number) => number;

const FLAT: GroundHeight = () => 0;

/**
 * Lays a flat ring mesh (made in the x–z plane, scaled by `s` and turned `yaw` radians about its
 * centre at (x, z)) on the ground, `lift` above it at every vertex: its group stands at height 0.
 */
export function drape(
  mesh: Mesh,
  flat: Float32Array,
  at: { x: number; z: number; yaw: number; s: number },
  ground: GroundHeight,
  lift: number,
): void {
  const pos = mesh.geometry.getAttribute('position') as BufferAttribute;
  const c = Math.cos(at.yaw);
  const sn = Math.sin(at.yaw);
  for (let i = 0; i < pos.count; i++) {
    const u = flat[i * 3];
    const v = flat[i * 3 + 2];
    const x = at.x + at.s * (u * c + v * sn);
    const z = at.z + at.s * (-u * sn + v * c);
    pos.setY(i, (ground(x, z) + lift) / at.s);
  }
  pos.needsUpdate = true;
  mesh.geometry.computeBoundingSphere();
}

/** A ring's flat vertex positions, kept to drape it again. */
export const flatOf = (mesh: Mesh): Float32Array =>
  Float32Array.from((mesh.geometry.getAttribute('position') as BufferAttribute).array);

export interface RingSpot {
  x: number;
  z: number;
  /** Turn, degrees. */
  rot: number;
  /** Footprint radius, metres. */
  r: number;
}

/** The primary's ring, handle and stem, and the pool of group rings, laid on the ground. */
export class SelectionMarks {
  readonly ring = new Group();
  readonly handle: Mesh;
  readonly groupRings = new Group();
  /** The ground the marks lie on (flat until the designer gives its own). */
  ground: GroundHeight = FLAT;
  private readonly material = ringMaterial();
  private readonly band: Mesh;
  private readonly bandFlat: Float32Array;
  private readonly stem: Mesh;
  private readonly groupGeometry = new RingGeometry(0.955, 1, 64);
  private readonly groupFlat: Float32Array;
  /** Where the primary's ring was last put: its radius and turn. */
  private primary = { r: 1, yaw: 0 };

  constructor() {
    this.band = flatRing(0.94, 72, this.material);
    this.bandFlat = flatOf(this.band);
    this.handle = new Mesh(new SphereGeometry(0.2, 16, 12), this.material);
    this.handle.renderOrder = RING_ORDER;
    this.handle.name = 'handle';
    this.stem = new Mesh(new BoxGeometry(1, 0.03, 0.03), this.material);
    this.stem.renderOrder = RING_ORDER;
    this.ring.add(this.band, this.handle, this.stem);
    this.ring.visible = false;
    this.groupGeometry.rotateX(-Math.PI / 2);
    this.groupFlat = Float32Array.from(this.groupGeometry.getAttribute('position').array);
  }

  /** Lays the primary's band, handle and stem on the ground round (x, z). */
  private layPrimary(x: number, z: number): void {
    const { r, yaw } = this.primary;
    drape(this.band, this.bandFlat, { x, z, yaw, s: r }, this.ground, RING_Y);
    const c = Math.cos(yaw);
    const s = Math.sin(yaw);
    const at = (d: number): number => this.ground(x + d * c, z - d * s);
    this.handle.position.set(r + 0.5, at(r + 0.5) + HANDLE_Y, 0);
    this.stem.position.set(r, at(r) + STEM_Y, 0);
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
      this.primary = { r, yaw: (primary.rot * Math.PI) / 180 };
      this.ring.position.set(primary.x, 0, primary.z);
      this.ring.rotation.y = this.primary.yaw;
      this.band.scale.setScalar(r);
      this.stem.scale.set(0.5, 1, 1);
      this.layPrimary(primary.x, primary.z);
    }
    while (this.groupRings.children.length < members.length) {
      const m = new Mesh(this.groupGeometry.clone(), this.material);
      m.renderOrder = RING_ORDER;
      this.groupRings.add(m);
    }
    this.groupRings.children.forEach((m, i) => {
      const spot = members[i];
      m.visible = spot !== undefined && !hidden;
      if (!spot) return;
      const s = spot.r + GROUP_RING_PAD;
      m.position.set(spot.x, 0, spot.z);
      m.scale.setScalar(s);
      drape(m as Mesh, this.groupFlat, { x: spot.x, z: spot.z, yaw: 0, s }, this.ground, RING_Y);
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
    if (shown) this.layPrimary(x, z);
    this.ring.updateMatrixWorld(true);
  }

  dispose(): void {
    this.ring.removeFromParent();
    this.groupRings.removeFromParent();
    for (const m of [this.band, this.handle, this.stem]) m.geometry.dispose();
    for (const m of this.groupRings.children) (m as Mesh).geometry.dispose();
    this.groupGeometry.dispose();
    this.material.dispose();
  }
}
