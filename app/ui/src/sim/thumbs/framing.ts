// Where a subject stands on its tile and where the camera looks from: sampled bounds, the
// crop of long rows, the tile size and the fixed three-quarter view fitted to the frame.
import { PerspectiveCamera, Vector3, type Mesh, type Object3D } from 'three';

const DEG = Math.PI / 180;
/** The fixed view: 35° round from +z, 28° up. */
export const VIEW_YAW = 35 * DEG;
export const VIEW_ELEVATION = 28 * DEG;
export const VIEW_FOV = 22;
/** The subject fills this share of the frame. */
const FILL = 0.9;
const FRAMING_PASSES = 5;
const CIRCLE_POINTS = 32;
/** At most about this many vertices are sampled per mesh. */
const MAX_SAMPLES = 6000;
/** A row longer than this many times its width (and than 4 m) is cropped to its middle. */
const LONG_RATIO = 4.5;
const LONG_MIN_M = 4;
const MIN_SHORT_M = 0.3;
const TILE_MARGIN = 1.08;

export const viewDirection = (): Vector3 =>
  new Vector3(
    Math.sin(VIEW_YAW) * Math.cos(VIEW_ELEVATION),
    Math.sin(VIEW_ELEVATION),
    Math.cos(VIEW_YAW) * Math.cos(VIEW_ELEVATION),
  );

/** Points of the subject's meshes in world space, every n-th vertex up to the cap per mesh. */
export function samplePoints(root: Object3D): Vector3[] {
  root.updateWorldMatrix(true, true);
  const out: Vector3[] = [];
  root.traverse((o) => {
    const mesh = o as Mesh;
    const pos = mesh.isMesh && mesh.visible ? mesh.geometry.getAttribute('position') : undefined;
    if (!pos) return;
    const step = Math.max(1, Math.ceil(pos.count / MAX_SAMPLES));
    for (let i = 0; i < pos.count; i += step)
      out.push(new Vector3().fromBufferAttribute(pos, i).applyMatrix4(mesh.matrixWorld));
  });
  return out;
}

export interface Bounds {
  min: Vector3;
  max: Vector3;
}

export function boundsOf(points: readonly Vector3[]): Bounds {
  const min = new Vector3(Infinity, Infinity, Infinity);
  const max = new Vector3(-Infinity, -Infinity, -Infinity);
  for (const p of points) {
    min.min(p);
    max.max(p);
  }
  return { min, max };
}

/** The crop of a long row: its long axis and the half-width kept around the centre. */
export interface Crop {
  axis: 'x' | 'z';
  half: number;
}

/** The crop a subject of these bounds needs (centred on x and z), or null. */
export function cropFor(b: Bounds): Crop | null {
  const sx = b.max.x - b.min.x;
  const sz = b.max.z - b.min.z;
  const long = Math.max(sx, sz);
  const short = Math.max(Math.min(sx, sz), MIN_SHORT_M);
  if (!(long > LONG_RATIO * short && long > LONG_MIN_M)) return null;
  return { axis: sx >= sz ? 'x' : 'z', half: Math.max(2.2 * short, 1.5) };
}

/** Tile size and the radius the framing circles: W the largest horizontal reach from the centre. */
export function tileFor(points: readonly Vector3[]): { W: number; S: number } {
  let W = 0;
  for (const p of points) W = Math.max(W, Math.hypot(p.x, p.z));
  return { W, S: 2 * TILE_MARGIN * W + 0.06 };
}

/** A subject measured for framing: tile size S, reach W, height H and bottom. */
export interface Measure {
  S: number;
  W: number;
  top: number;
  bottom: number;
}

/**
 * Fits the camera of the fixed view to a subject: five passes that recentre on the projected
 * box of the tile's corners and two circles of radius W, then scale the distance to fill 90 %.
 */
export function frameCamera(camera: PerspectiveCamera, m: Measure): void {
  const dir = viewDirection();
  const right = new Vector3(0, 1, 0).cross(dir).normalize();
  const up = dir.clone().cross(right).normalize();
  const H = Math.max(m.top, 0.05);
  const target = new Vector3(0, 0.4 * H, 0);
  let d = Math.max(m.S, H) / Math.tan(11 * DEG);
  const half = m.S / 2;
  const pts: Vector3[] = [];
  for (const y of [0, -0.05 * m.S])
    for (const [x, z] of [
      [-half, -half],
      [half, -half],
      [half, half],
      [-half, half],
    ])
      pts.push(new Vector3(x, y, z));
  for (const y of [H, Math.min(m.bottom, 0)]) {
    for (let i = 0; i < CIRCLE_POINTS; i++) {
      const a = (i / CIRCLE_POINTS) * 2 * Math.PI;
      pts.push(new Vector3(m.W * Math.cos(a), y, m.W * Math.sin(a)));
    }
  }
  const tanHalf = Math.tan((camera.fov / 2) * DEG);
  const p = new Vector3();
  for (let pass = 0; pass < FRAMING_PASSES; pass++) {
    camera.position.copy(target).addScaledVector(dir, d);
    camera.lookAt(target);
    camera.updateMatrixWorld();
    let x0 = Infinity;
    let x1 = -Infinity;
    let y0 = Infinity;
    let y1 = -Infinity;
    for (const q of pts) {
      p.copy(q).project(camera);
      x0 = Math.min(x0, p.x);
      x1 = Math.max(x1, p.x);
      y0 = Math.min(y0, p.y);
      y1 = Math.max(y1, p.y);
    }
    // Projected units → metres at distance d: 1 unit = d × tan(fov / 2) × aspect (1 here).
    const unit = d * tanHalf;
    target
      .addScaledVector(right, ((x0 + x1) / 2) * unit)
      .addScaledVector(up, ((y0 + y1) / 2) * unit);
    d *= Math.max(x1 - x0, y1 - y0) / 2 / FILL;
  }
  camera.position.copy(target).addScaledVector(dir, d);
  camera.lookAt(target);
  camera.updateMatrixWorld();
}
