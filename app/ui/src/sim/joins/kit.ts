// The pieces every drawn join is made of: its materials, tubes that grow along a curve, pieces
// that grow along an axis, trench strips, red and black wire pairs, U stakes, combiner boxes and
// risers. A built join records what grows when, for the layer's assembly animation.
import {
  BoxGeometry,
  CatmullRomCurve3,
  CylinderGeometry,
  Mesh,
  MeshStandardMaterial,
  TubeGeometry,
  Vector3,
  type BufferGeometry,
  type Group,
  type Material,
  type Object3D,
} from 'three';
import { stakeGeometry } from './hardware';

export const JOIN_COLOURS = {
  vinyl: 0xedebe4,
  inner: 0x9d9a92,
  pvc: 0xe4e2da,
  cable: 0x1d1d1f,
  red: 0x8e2a22,
  cord: 0xd8d23a,
  hose: 0xf1f1ec,
  rubber: 0x2a2a2a,
  brass: 0xc79a3d,
  riser: 0xe1b52c,
  trench: 0x5e4a36,
  corrugated: 0x232323,
  cap: 0xb8b5ac,
  mesh: 0x2b2f2c,
  grey: 0x8d918c,
  wood: 0x9b7b55,
  woodEnd: 0x7d6142,
} as const;
export type MaterialKey = keyof typeof JOIN_COLOURS;

const WIRE_GAP_M = 0.012;
const WIRE_R = 0.006;
const STAKE_EVERY_M = 1;
/** Trench widths of buried runs. */
export const TRENCH_W = { pv: 0.2, gasline: 0.2, drain: 0.3 } as const;

interface Step {
  object: Object3D;
  axis: 'x' | 'y' | 'z';
  at: number;
  dur: number;
}
interface Tube {
  geometry: BufferGeometry;
  at: number;
  dur: number;
  quads: number;
  perQuad: number;
}
export interface Built {
  group: Group;
  steps: Step[];
  tubes: Tube[];
  path?: CatmullRomCurve3;
  end: number;
}

/** Builds the pieces of joins in shared materials. */
export class JoinKit {
  private readonly mats = new Map<string, Material>();

  private mat(key: MaterialKey): Material {
    let m = this.mats.get(key);
    if (!m) {
      m = new MeshStandardMaterial({
        color: JOIN_COLOURS[key],
        roughness: 0.7,
        ...(key === 'trench' ? { transparent: true, opacity: 0.85, depthWrite: false } : {}),
      });
      this.mats.set(key, m);
    }
    return m;
  }

  tube(
    b: Built,
    pts: readonly Vector3[],
    r: number,
    key: MaterialKey,
    at: number,
    dur: number,
  ): Mesh {
    const curve = new CatmullRomCurve3(
      pts.map((p) => p.clone()),
      false,
      'catmullrom',
      0.1,
    );
    const segs = Math.max(2, pts.length * 4);
    const radial = 6;
    const g = new TubeGeometry(curve, segs, r, radial, false);
    const mesh = new Mesh(g, this.mat(key));
    mesh.castShadow = true;
    b.group.add(mesh);
    b.tubes.push({ geometry: g, at, dur, quads: segs, perQuad: radial * 6 });
    return mesh;
  }

  piece(
    b: Built,
    geom: BufferGeometry,
    key: MaterialKey,
    at: Vector3,
    step?: Omit<Step, 'object'>,
  ): Mesh {
    const m = new Mesh(geom, this.mat(key));
    m.position.copy(at);
    m.castShadow = true;
    b.group.add(m);
    if (step) b.steps.push({ object: m, ...step });
    return m;
  }

  /** A trench strip along a buried run, drawn under everything on the ground. */
  strip(b: Built, pts: readonly Vector3[], width: number, lenM: number): void {
    const strip = this.tube(b, pts, width / 2, 'trench', 0, Math.min(1.1, 0.35 + 0.05 * lenM));
    strip.scale.y = 0.05;
    strip.renderOrder = -1;
    strip.castShadow = false;
  }

  /** A red and black wire pair along points; `w` sets it beside the others of a bundle. */
  pair(b: Built, pts: readonly Vector3[], at: number, dur: number, w = 0): Mesh[] {
    const off = (k: number) =>
      pts.map((p) => {
        const d = (k + 4 * w) * WIRE_GAP_M;
        return p.clone().add(new Vector3(d, 0, d));
      });
    return [
      this.tube(b, off(1), WIRE_R, 'red', at, dur),
      this.tube(b, off(-1), WIRE_R, 'cable', at, dur),
    ];
  }

  /** Calls `fn` every `step` along a polyline, from `first` in, with the way it runs there. */
  along(
    pts: readonly Vector3[],
    step: number,
    first: number,
    fn: (at: Vector3, dir: Vector3) => void,
  ): void {
    let next = first;
    let walked = 0;
    for (let i = 1; i < pts.length; i++) {
      const a = pts[i - 1];
      const seg = pts[i].clone().sub(a);
      const len = seg.length();
      if (len === 0) continue;
      while (next <= walked + len) {
        fn(a.clone().addScaledVector(seg, (next - walked) / len), seg.clone().normalize());
        next += step;
      }
      walked += len;
    }
  }

  /** A piece turned so its z runs along `dir` on the ground. */
  turned(b: Built, geom: BufferGeometry, key: MaterialKey, at: Vector3, dir: Vector3): Mesh {
    const m = this.piece(b, geom, key, at);
    m.rotation.y = Math.atan2(dir.x, dir.z);
    return m;
  }

  /** U stakes over a ground cable every metre. */
  stakes(b: Built, pts: readonly Vector3[], at: number): void {
    this.along(pts, STAKE_EVERY_M, STAKE_EVERY_M / 2, (p, dir) => {
      const m = this.turned(b, stakeGeometry(), 'grey', p, dir);
      m.name = 'stake';
      b.steps.push({ object: m, axis: 'y', at, dur: 0.2 });
    });
  }

  /** A grey combiner box where the panels' cables become one run. */
  combiner(b: Built, at: Vector3): void {
    this.piece(b, new BoxGeometry(0.2, 0.25, 0.1), 'grey', at.clone().setY(at.y + 0.13));
  }

  /** A buried cable: the trench strip along it and a riser at each given end. */
  buried(b: Built, pts: Vector3[], lenM: number, ends: Vector3[]): void {
    this.strip(b, pts, TRENCH_W.pv, lenM);
    for (const p of ends) {
      const riser = new CylinderGeometry(0.02, 0.02, 0.18, 10);
      riser.translate(0, 0.09, 0);
      this.piece(b, riser, 'cap', p, { axis: 'y', at: 0.3, dur: 0.3 });
    }
  }

  dispose(): void {
    for (const m of this.mats.values()) m.dispose();
    this.mats.clear();
  }
}
