// The glow under things that would be pushed aside where a carried or placed thing is put down:
// a red ring on the ground around each, drawn over everything so it shows through the mover.
import { Group, Mesh, MeshBasicMaterial, RingGeometry, type Object3D } from 'three';

export const PUSH_GLOW_COLOR = 0xd23a22;
const GLOW_OPACITY = 0.85;
/** The ring sits this far outside the thing's footprint radius, this high over its base. */
const GLOW_PAD_M = 0.3;
const GLOW_LIFT_M = 0.05;
const GLOW_ORDER = 11;

export class PushGlow {
  readonly group = new Group();
  private readonly geometry = new RingGeometry(0.9, 1, 56);
  private readonly material = new MeshBasicMaterial({
    color: PUSH_GLOW_COLOR,
    transparent: true,
    opacity: GLOW_OPACITY,
    depthTest: false,
    depthWrite: false,
  });
  private key = '';

  constructor() {
    this.group.name = 'push-glow';
    this.geometry.rotateX(-Math.PI / 2);
  }

  /**
   * Glows `uids` and nothing else; `at` answers a thing's object and footprint radius. False when
   * the set is unchanged.
   */
  set(uids: readonly string[], at: (uid: string) => { obj: Object3D; r: number } | null): boolean {
    const key = uids.join(',');
    if (key === this.key) return false;
    this.key = key;
    const spots = uids.flatMap((u) => at(u) ?? []);
    while (this.group.children.length < spots.length) {
      const m = new Mesh(this.geometry, this.material);
      m.renderOrder = GLOW_ORDER;
      this.group.add(m);
    }
    this.group.children.forEach((m, i) => {
      const s = spots[i];
      m.visible = s !== undefined;
      if (!s) return;
      const p = s.obj.position;
      m.position.set(p.x, p.y + GLOW_LIFT_M, p.z);
      m.scale.setScalar(s.r + GLOW_PAD_M);
    });
    this.group.updateMatrixWorld(true);
    return true;
  }

  /** The uids glowing now. */
  get glowing(): string[] {
    return this.key ? this.key.split(',') : [];
  }

  dispose(): void {
    this.group.removeFromParent();
    this.geometry.dispose();
    this.material.dispose();
  }
}
