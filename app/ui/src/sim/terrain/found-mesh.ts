// The foundations drawn: every support of every raised foundation as turned boxes (stem wall
// segments, block stacks with pads and jacks, skid beams, pier footings, posts, beams, braces and
// platform decks), computed apart from the one flat-shaded mesh they are joined into.
import {
  BufferGeometry,
  DoubleSide,
  Float32BufferAttribute,
  Matrix4,
  Mesh,
  MeshLambertMaterial,
  Quaternion,
  Vector3,
} from 'three';
import { supports, type FoundJob } from './foundations';
import { rectPoint } from './terrain';

/** One box of a foundation: centre, sizes (along the job's turn), turn, and a tilt about its x. */
export interface FoundBox {
  x: number;
  y: number;
  z: number;
  w: number;
  h: number;
  d: number;
  yaw: number;
  tilt?: number;
}

export const FOUNDATION_COLOR = '#8C8478';
const STEM_THICK_M = 0.2;
const STEM_SEGMENT_M = 0.6;
const STEM_BELOW_M = 0.15;
const BLOCK = { l: 0.39, w: 0.19, h: 0.19 };
/** Stacks taller than this are two blocks side by side. */
const BLOCK_DOUBLE_M = 0.91;
const BLOCK_PAD = { side: 0.41, h: 0.05 };
const JACK_M = 0.05;
const SKID_BEAM_M = 0.15;
const FOOTING = { side: 0.6, h: 0.2 };
const POST_M = 0.14;
const POST_GAP_M = 0.12;
const BEAM_M = 0.18;
/** Posts taller than this are braced to their beam; a brace is at most this long. */
const BRACE_OVER_M = 1.22;
const BRACE_MAX_M = 0.7;
const BRACE_M = 0.05;
const DECK_GROW_M = 0.3;
const DECK_M = 0.05;

type Height = (x: number, z: number) => number;

/** A vertical box between two heights at (x, z). */
const column = (x: number, z: number, y0: number, y1: number, side: number, yaw: number) => ({
  x,
  y: (y0 + y1) / 2,
  z,
  w: side,
  h: Math.max(0, y1 - y0),
  d: side,
  yaw,
});

/** The job's support lines: the supports grouped by their place across the job. */
function lines(job: FoundJob): { x: number; z: number }[][] {
  const pts = supports(job);
  const alongU = job.hw >= job.hd;
  const byLine = new Map<string, { x: number; z: number }[]>();
  for (const p of pts) {
    const dx = p.x - job.cx;
    const dz = p.z - job.cz;
    const c = Math.cos(job.yaw);
    const s = Math.sin(job.yaw);
    const across = alongU ? dx * s + dz * c : dx * c - dz * s;
    const key = across.toFixed(3);
    let line = byLine.get(key);
    if (!line) byLine.set(key, (line = []));
    line.push(p);
  }
  return [...byLine.values()];
}

/** A beam between two points at height y (top), `size` square. */
function beam(a: { x: number; z: number }, b: { x: number; z: number }, top: number, size: number) {
  const len = Math.hypot(b.x - a.x, b.z - a.z);
  return {
    x: (a.x + b.x) / 2,
    y: top - size / 2,
    z: (a.z + b.z) / 2,
    w: len,
    h: size,
    d: size,
    yaw: -Math.atan2(b.z - a.z, b.x - a.x),
  };
}

function stemWall(job: FoundJob, ground: Height): FoundBox[] {
  const out: FoundBox[] = [];
  const sides: [number, number, number, number, number][] = [
    // along u at v = ±hd, then along v at u = ±hw: [u0, v0, du, dv, length]
    [-job.hw, -job.hd, 1, 0, 2 * job.hw],
    [-job.hw, job.hd, 1, 0, 2 * job.hw],
    [-job.hw, -job.hd, 0, 1, 2 * job.hd],
    [job.hw, -job.hd, 0, 1, 2 * job.hd],
  ];
  for (const [u0, v0, du, dv, len] of sides) {
    const n = Math.max(1, Math.round(len / STEM_SEGMENT_M));
    const seg = len / n;
    for (let k = 0; k < n; k++) {
      const t = (k + 0.5) * seg;
      const p = rectPoint(job.cx, job.cz, u0 + du * t, v0 + dv * t, job.yaw);
      const y0 = ground(p.x, p.z) - STEM_BELOW_M;
      out.push({
        x: p.x,
        y: (y0 + job.floorY) / 2,
        z: p.z,
        w: du ? seg : STEM_THICK_M,
        h: job.floorY - y0,
        d: dv ? seg : STEM_THICK_M,
        yaw: job.yaw,
      });
    }
  }
  return out;
}

/** A stack of blocks from the ground to `top`, crossing every other course, on its pad. */
function blockStack(x: number, z: number, g: number, top: number, yaw: number): FoundBox[] {
  const out: FoundBox[] = [column(x, z, g, g + BLOCK_PAD.h, BLOCK_PAD.side, yaw)];
  const base = g + BLOCK_PAD.h;
  const courses = Math.max(0, Math.ceil((top - base) / BLOCK.h - 1e-9));
  const double = top - g > BLOCK_DOUBLE_M;
  for (let k = 0; k < courses; k++) {
    const y0 = base + k * BLOCK.h;
    const h = Math.min(BLOCK.h, top - y0);
    const turn = yaw + (k % 2 === 1 ? Math.PI / 2 : 0);
    const offsets = double ? [-BLOCK.w / 2, BLOCK.w / 2] : [0];
    for (const o of offsets) {
      const p = rectPoint(x, z, 0, o, turn);
      out.push({ x: p.x, y: y0 + h / 2, z: p.z, w: BLOCK.l, h, d: BLOCK.w, yaw: turn });
    }
  }
  return out;
}

function blocks(job: FoundJob, ground: Height): FoundBox[] {
  const out: FoundBox[] = [];
  for (const s of supports(job))
    out.push(...blockStack(s.x, s.z, ground(s.x, s.z), job.floorY, job.yaw));
  // four stabiliser jacks at the corners
  for (const [a, b] of [
    [-1, -1],
    [1, -1],
    [-1, 1],
    [1, 1],
  ]) {
    const p = rectPoint(job.cx, job.cz, a * (job.hw - 0.1), b * (job.hd - 0.1), job.yaw);
    out.push(column(p.x, p.z, ground(p.x, p.z), job.floorY, JACK_M, job.yaw));
  }
  return out;
}

function skids(job: FoundJob, ground: Height): FoundBox[] {
  const out: FoundBox[] = [];
  const under = job.floorY - SKID_BEAM_M;
  for (const line of lines(job)) {
    for (const s of line) out.push(...blockStack(s.x, s.z, ground(s.x, s.z), under, job.yaw));
    out.push(beam(line[0], line[line.length - 1], job.floorY, SKID_BEAM_M));
  }
  return out;
}

function piers(job: FoundJob, ground: Height): FoundBox[] {
  const out: FoundBox[] = [];
  const postTop = job.floorY - POST_GAP_M;
  for (const line of lines(job)) {
    const dir = { x: line[line.length - 1].x - line[0].x, z: line[line.length - 1].z - line[0].z };
    const len = Math.hypot(dir.x, dir.z) || 1;
    const ux = dir.x / len;
    const uz = dir.z / len;
    for (const s of line) {
      const g = ground(s.x, s.z);
      out.push(column(s.x, s.z, g - FOOTING.h / 2, g + FOOTING.h / 2, FOOTING.side, job.yaw));
      const postFrom = g + FOOTING.h / 2;
      out.push(column(s.x, s.z, postFrom, postTop, POST_M, job.yaw));
      const tall = postTop - postFrom;
      if (tall > BRACE_OVER_M) {
        // a brace at 45° from the post up to the beam, toward the line's middle
        const reach = BRACE_MAX_M / Math.SQRT2;
        const toward = (s.x - line[0].x) * ux + (s.z - line[0].z) * uz < len / 2 ? 1 : -1;
        const top = postTop - BEAM_M;
        out.push({
          x: s.x + (toward * ux * reach) / 2,
          y: top - reach / 2,
          z: s.z + (toward * uz * reach) / 2,
          w: BRACE_MAX_M,
          h: BRACE_M,
          d: BRACE_M,
          yaw: -Math.atan2(toward * uz, toward * ux),
          tilt: Math.PI / 4,
        });
      }
    }
    out.push(beam(line[0], line[line.length - 1], postTop, BEAM_M));
  }
  if (job.kind === 'platform')
    out.push({
      x: job.cx,
      y: job.floorY - DECK_M / 2,
      z: job.cz,
      w: 2 * job.hw + DECK_GROW_M,
      h: DECK_M,
      d: 2 * job.hd + DECK_GROW_M,
      yaw: job.yaw,
    });
  return out;
}

/** The boxes of one foundation over ground `ground` (the natural heights). */
export function foundationBoxes(job: FoundJob, ground: Height): FoundBox[] {
  switch (job.kind) {
    case 'stem':
      return stemWall(job, ground);
    case 'blocks':
      return blocks(job, ground);
    case 'skids':
      return skids(job, ground);
    case 'piers':
    case 'platform':
      return piers(job, ground);
    default:
      return [];
  }
}

/** The 36 corners (12 triangles) of a unit box centred on the origin. */
const UNIT_BOX: readonly number[] = (() => {
  const faces: [number, number, number][][] = [
    [
      [1, -1, -1],
      [1, 1, -1],
      [1, 1, 1],
      [1, -1, 1],
    ],
    [
      [-1, -1, 1],
      [-1, 1, 1],
      [-1, 1, -1],
      [-1, -1, -1],
    ],
    [
      [-1, 1, -1],
      [-1, 1, 1],
      [1, 1, 1],
      [1, 1, -1],
    ],
    [
      [-1, -1, 1],
      [-1, -1, -1],
      [1, -1, -1],
      [1, -1, 1],
    ],
    [
      [-1, -1, 1],
      [1, -1, 1],
      [1, 1, 1],
      [-1, 1, 1],
    ],
    [
      [1, -1, -1],
      [-1, -1, -1],
      [-1, 1, -1],
      [1, 1, -1],
    ],
  ];
  const out: number[] = [];
  for (const [a, b, c, d] of faces)
    for (const p of [a, b, c, a, c, d]) out.push(...p.map((v) => v / 2));
  return out;
})();

/** Joins boxes into one geometry (positions and flat normals). */
export function boxesGeometry(boxes: readonly FoundBox[]): BufferGeometry {
  const pos = new Float32Array(boxes.length * UNIT_BOX.length);
  const m = new Matrix4();
  const q = new Quaternion();
  const tiltQ = new Quaternion();
  const v = new Vector3();
  const size = new Vector3();
  const Y = new Vector3(0, 1, 0);
  const Z = new Vector3(0, 0, 1);
  let o = 0;
  for (const b of boxes) {
    q.setFromAxisAngle(Y, b.yaw);
    if (b.tilt) q.multiply(tiltQ.setFromAxisAngle(Z, b.tilt));
    m.compose(v.set(b.x, b.y, b.z), q, size.set(b.w, b.h, b.d));
    for (let i = 0; i < UNIT_BOX.length; i += 3) {
      v.set(UNIT_BOX[i], UNIT_BOX[i + 1], UNIT_BOX[i + 2]).applyMatrix4(m);
      pos[o++] = v.x;
      pos[o++] = v.y;
      pos[o++] = v.z;
    }
  }
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(pos, 3));
  g.computeVertexNormals();
  return g;
}

/** The one "foundations" mesh of all jobs (null when there are none). */
export function foundationMesh(
  jobs: readonly FoundJob[],
  ground: Height,
): Mesh<BufferGeometry, MeshLambertMaterial> | null {
  const boxes = jobs.flatMap((j) => foundationBoxes(j, ground));
  if (boxes.length === 0) return null;
  const mesh = new Mesh(
    boxesGeometry(boxes),
    new MeshLambertMaterial({ color: FOUNDATION_COLOR, flatShading: true, side: DoubleSide }),
  );
  mesh.name = 'foundations';
  mesh.castShadow = true;
  mesh.receiveShadow = true;
  return mesh;
}
