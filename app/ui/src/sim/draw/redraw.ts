// The builds drawn on the lot: paths as ground ribbons with feathered edges and a fixed-seed
// shade, soft ends, stepping stones, drip lines, fences with posts, mesh and tube gates, the
// selected path piece, and while the panel is open the stops, the pair's ends and the posts
// being placed.
import {
  BoxGeometry,
  BufferGeometry,
  Color,
  CylinderGeometry,
  DoubleSide,
  Float32BufferAttribute,
  Group,
  InstancedMesh,
  Matrix4,
  Mesh,
  MeshBasicMaterial,
  MeshStandardMaterial,
  Quaternion,
  RingGeometry,
  Vector3,
  type Material,
  type Object3D,
} from 'three';
import { placeGates, runsOf, GATE_END_M } from './fence';
import { lineLength } from './geom';
import { FENCE_TYPES, PATH_SURFACES, PATH_WIDTHS } from './materials';
import type { Build, FenceBuild, Line, PathBuild, Pt } from './types';
import { FT_TO_M } from '../units';

const RIBBON_Y = 0.025;
const SELECT_Y = 0.04;
const FEATHER_M = 0.05;
const SOFT_MAX_M = 1.2;
const SHADE_LO = 0.86;
const SHADE_HI = 1.16;
const SHADE_SEED = 99;
const PM_MUL = 16807;
const PM_MOD = 2147483647;
const SELECT_COLOUR = '#E8B64C';
const SELECT_WIDER_M = 0.12;
const STONE_HIGHLIGHT_M = 0.6;
const STONE = { w: 0.41, h: 0.05, every: 0.61 };
const DRIP = { w: 0.05, colour: '#1B1B1B' };
const WOOD = { colour: '#8A6A48', r: 0.06, over: 0.15 };
const TPOST = { colour: '#5B6E5A', r: 0.025, endGap: 0.3, gateGap: 0.2 };
const MESH = { colour: '#9AA3A6', opacity: 0.35, piece: 1.2, from: 0.04 };
const GATE = { colour: '#A9AFB2', rails: [0.22, 0.55, 0.88, 1.18], r: 0.022 };
const MARK = { colour: '#C8553D', inner: 0.55, outer: 0.7 };

/** The fixed-seed shade generator: Park–Miller, seed 99. */
export function shades(count: number): number[] {
  let x = SHADE_SEED;
  const out: number[] = [];
  for (let i = 0; i < count; i++) {
    x = (x * PM_MUL) % PM_MOD;
    out.push(SHADE_LO + ((x - 1) / (PM_MOD - 2)) * (SHADE_HI - SHADE_LO));
  }
  return out;
}

/** A flat ribbon along a line: a core and two feathered edges, with alpha fading at soft ends. */
export function ribbon(
  line: Line,
  w: number,
  colour: string,
  y: number,
  soft: [boolean, boolean] = [false, false],
  shaded = true,
): BufferGeometry {
  const n = line.length;
  const shade = shaded ? shades(n) : new Array<number>(n).fill(1);
  const len = lineLength(line);
  const fade = Math.min(SOFT_MAX_M, len / 3);
  const c = new Color(colour);
  const pos: number[] = [];
  const col: number[] = [];
  const idx: number[] = [];
  let along = 0;
  const offsets = [-w / 2 - FEATHER_M, -w / 2, w / 2, w / 2 + FEATHER_M];
  for (let i = 0; i < n; i++) {
    if (i > 0) along += Math.hypot(line[i][0] - line[i - 1][0], line[i][1] - line[i - 1][1]);
    const p = line[Math.max(0, i - 1)];
    const q = line[Math.min(n - 1, i + 1)];
    const dl = Math.hypot(q[0] - p[0], q[1] - p[1]) || 1;
    const nx = -(q[1] - p[1]) / dl;
    const nz = (q[0] - p[0]) / dl;
    let a = 1;
    if (soft[0] && fade > 0) a = Math.min(a, along / fade);
    if (soft[1] && fade > 0) a = Math.min(a, (len - along) / fade);
    offsets.forEach((o, k) => {
      pos.push(line[i][0] + nx * o, y, line[i][1] + nz * o);
      const edge = k === 0 || k === 3 ? 0 : 1;
      col.push(c.r * shade[i], c.g * shade[i], c.b * shade[i], a * edge);
    });
    if (i > 0) {
      const b0 = (i - 1) * 4;
      const b1 = i * 4;
      for (let k = 0; k < 3; k++)
        idx.push(b0 + k, b1 + k, b0 + k + 1, b0 + k + 1, b1 + k, b1 + k + 1);
    }
  }
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(pos, 3));
  g.setAttribute('color', new Float32BufferAttribute(col, 4));
  g.setIndex(idx);
  return g;
}

const ribbonMaterial = (): Material =>
  new MeshBasicMaterial({
    vertexColors: true,
    transparent: true,
    depthWrite: false,
    side: DoubleSide,
  });

/** Points every `step` along a line with the run's direction there. */
function along(line: Line, step: number, skip = 0): { p: Pt; d: Pt }[] {
  const out: { p: Pt; d: Pt }[] = [];
  let carry = skip;
  for (let i = 1; i < line.length; i++) {
    const [a, b] = [line[i - 1], line[i]];
    const l = Math.hypot(b[0] - a[0], b[1] - a[1]);
    if (l === 0) continue;
    const d: Pt = [(b[0] - a[0]) / l, (b[1] - a[1]) / l];
    let t = carry;
    for (; t <= l; t += step) out.push({ p: [a[0] + d[0] * t, a[1] + d[1] * t], d });
    carry = t - l;
  }
  return out;
}

function pathObjects(b: PathBuild, sel: number | null): Object3D[] {
  const surface = PATH_SURFACES[b.type];
  const w = PATH_WIDTHS[b.width].m;
  const out: Object3D[] = [];
  b.lines.forEach((line, i) => {
    if (i === sel) {
      const hw = b.type === 'stones' ? STONE_HIGHLIGHT_M : w + SELECT_WIDER_M;
      out.push(
        new Mesh(
          ribbon(line, hw, SELECT_COLOUR, SELECT_Y, [false, false], false),
          ribbonMaterial(),
        ),
      );
    }
    if (b.type === 'stones') {
      const spots = along(line, STONE.every, STONE.every / 2);
      const mesh = new InstancedMesh(
        new BoxGeometry(STONE.w, STONE.h, STONE.w),
        new MeshStandardMaterial({ color: surface.colour, roughness: 0.95 }),
        spots.length,
      );
      const m = new Matrix4();
      const q = new Quaternion();
      spots.forEach((s, k) => {
        q.setFromAxisAngle(new Vector3(0, 1, 0), Math.atan2(s.d[0], s.d[1]));
        mesh.setMatrixAt(
          k,
          m.compose(new Vector3(s.p[0], STONE.h / 2, s.p[1]), q, new Vector3(1, 1, 1)),
        );
      });
      out.push(mesh);
      return;
    }
    out.push(
      new Mesh(
        ribbon(line, w, surface.colour, RIBBON_Y, b.soft?.[i] ?? [false, false]),
        ribbonMaterial(),
      ),
    );
  });
  return out;
}

/** A vertical cylinder between two heights at a point. */
function post(p: Pt, r: number, h: number, mat: Material, y0 = 0): Mesh {
  const m = new Mesh(new CylinderGeometry(r, r, h - y0, 8), mat);
  m.position.set(p[0], y0 + (h - y0) / 2, p[1]);
  return m;
}

/** A horizontal bar from a to b at height y. */
function bar(a: Pt, b: Pt, y: number, r: number, mat: Material, y2 = y): Mesh {
  const from = new Vector3(a[0], y, a[1]);
  const to = new Vector3(b[0], y2, b[1]);
  const l = from.distanceTo(to);
  const m = new Mesh(new CylinderGeometry(r, r, l, 6), mat);
  m.position.copy(from).add(to).multiplyScalar(0.5);
  m.quaternion.setFromUnitVectors(new Vector3(0, 1, 0), to.clone().sub(from).normalize());
  return m;
}

function fenceObjects(f: FenceBuild, door: Pt | null): Object3D[] {
  const type = FENCE_TYPES[f.type];
  const h = type.heightM;
  const wood = new MeshStandardMaterial({ color: WOOD.colour, roughness: 0.9 });
  const steel = new MeshStandardMaterial({ color: TPOST.colour, roughness: 0.6, metalness: 0.3 });
  const mesh = new MeshBasicMaterial({
    color: MESH.colour,
    transparent: true,
    opacity: MESH.opacity,
    side: DoubleSide,
    depthWrite: false,
  });
  const tube = new MeshStandardMaterial({ color: GATE.colour, roughness: 0.4, metalness: 0.6 });
  const gates = placeGates(f.pts, f.gates, door);
  const out: Object3D[] = [];
  for (const p of f.pts) out.push(post(p, WOOD.r, h + WOOD.over, wood));
  const spacing = type.spacingFt * FT_TO_M;
  runsOf(f.pts).forEach(([a, b], i) => {
    const len = Math.hypot(b[0] - a[0], b[1] - a[1]);
    if (len === 0) return;
    const d: Pt = [(b[0] - a[0]) / len, (b[1] - a[1]) / len];
    const at = (t: number): Pt => [a[0] + d[0] * t, a[1] + d[1] * t];
    const gaps = gates
      .filter((g) => g.run === i)
      .map((g) => {
        const t0 = (g.a[0] - a[0]) * d[0] + (g.a[1] - a[1]) * d[1];
        const t1 = (g.b[0] - a[0]) * d[0] + (g.b[1] - a[1]) * d[1];
        return [Math.min(t0, t1), Math.max(t0, t1)] as const;
      });
    for (const [t0, t1] of gaps) {
      out.push(
        post(at(t0), WOOD.r, h + WOOD.over, wood),
        post(at(t1), WOOD.r, h + WOOD.over, wood),
      );
      out.push(...gateObjects(at(t0), at(t1), tube));
    }
    for (let t = spacing; t < len - TPOST.endGap; t += spacing) {
      if (gaps.some(([t0, t1]) => t > t0 - TPOST.gateGap && t < t1 + TPOST.gateGap)) continue;
      out.push(post(at(t), TPOST.r, h, steel));
    }
    // Mesh in pieces of at most 1.2 m, left open across the gates.
    const open = [[0, 0] as const, ...gaps, [len, len] as const].sort((x, y) => x[0] - y[0]);
    for (let k = 1; k < open.length; k++) {
      const s0 = open[k - 1][1];
      const s1 = open[k][0];
      const pieces = Math.max(1, Math.ceil((s1 - s0) / MESH.piece));
      for (let p = 0; p < pieces && s1 > s0; p++) {
        const u0 = s0 + ((s1 - s0) * p) / pieces;
        const u1 = s0 + ((s1 - s0) * (p + 1)) / pieces;
        const panel = new Mesh(new BoxGeometry(u1 - u0, h - MESH.from, 0.01), mesh);
        const c = at((u0 + u1) / 2);
        panel.position.set(c[0], MESH.from + (h - MESH.from) / 2, c[1]);
        panel.rotation.y = -Math.atan2(d[1], d[0]);
        out.push(panel);
      }
    }
  });
  return out;
}

/** A metal tube gate: four rails, two stiles and a brace. */
function gateObjects(a: Pt, b: Pt, mat: Material): Object3D[] {
  const inset = GATE_END_M / 4;
  const l = Math.hypot(b[0] - a[0], b[1] - a[1]);
  const d: Pt = [(b[0] - a[0]) / l, (b[1] - a[1]) / l];
  const p: Pt = [a[0] + d[0] * inset, a[1] + d[1] * inset];
  const q: Pt = [b[0] - d[0] * inset, b[1] - d[1] * inset];
  const top = GATE.rails[GATE.rails.length - 1];
  const low = GATE.rails[0];
  return [
    ...GATE.rails.map((y) => bar(p, q, y, GATE.r, mat)),
    post(p, GATE.r, top, mat, low),
    post(q, GATE.r, top, mat, low),
    bar(p, q, low, GATE.r, mat, top),
  ];
}

export interface Marks {
  /** Rings under the stops and the pair's ends. */
  rings: Pt[];
  /** Posts being placed. */
  posts: Pt[];
  /** The pair's bends, drawn as a preview line in the surface colour. */
  preview: { line: Line; colour: string; w: number } | null;
}

/** Draws every build (and the marks) into the group, replacing what was there. */
export function redraw(
  group: Group,
  builds: readonly Build[],
  opts: { seg: { id: string; line: number } | null; door: Pt | null; marks: Marks | null },
): void {
  for (const child of [...group.children]) {
    group.remove(child);
    child.traverse((o) => {
      const m = o as Mesh;
      m.geometry?.dispose();
      const mat = m.material as Material | Material[] | undefined;
      if (Array.isArray(mat)) mat.forEach((x) => x.dispose());
      else mat?.dispose();
    });
  }
  for (const b of builds) {
    if (b.kind === 'path')
      group.add(...pathObjects(b, opts.seg?.id === b.id ? opts.seg.line : null));
    else if (b.kind === 'drip')
      for (const l of b.lines)
        group.add(
          new Mesh(
            ribbon(l, DRIP.w, DRIP.colour, RIBBON_Y, [false, false], false),
            ribbonMaterial(),
          ),
        );
    else if (b.pts.length >= 2) group.add(...fenceObjects(b, opts.door));
  }
  const marks = opts.marks;
  if (!marks) return;
  const ringMat = new MeshBasicMaterial({
    color: MARK.colour,
    side: DoubleSide,
    transparent: true,
    opacity: 0.9,
    depthWrite: false,
  });
  for (const p of marks.rings) {
    const r = new Mesh(new RingGeometry(MARK.inner, MARK.outer, 32), ringMat);
    r.rotation.x = -Math.PI / 2;
    r.position.set(p[0], SELECT_Y, p[1]);
    group.add(r);
  }
  if (marks.posts.length > 0) {
    const postMat = new MeshStandardMaterial({ color: WOOD.colour });
    for (const p of marks.posts) group.add(post(p, WOOD.r * 1.5, 1.2, postMat));
    if (marks.posts.length >= 2)
      group.add(
        new Mesh(
          ribbon(marks.posts, 0.12, MARK.colour, SELECT_Y, [false, false], false),
          ribbonMaterial(),
        ),
      );
  }
  if (marks.preview && marks.preview.line.length >= 2)
    group.add(
      new Mesh(
        ribbon(
          marks.preview.line,
          marks.preview.w,
          marks.preview.colour,
          SELECT_Y,
          [false, false],
          false,
        ),
        ribbonMaterial(),
      ),
    );
}
