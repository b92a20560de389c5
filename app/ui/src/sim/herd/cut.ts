// Cutting a herd's animals out of its model's geometry: the triangles in the herd's materials are
// welded into islands, each island goes to the nearest animal within reach, and each animal's
// islands are told apart as body, head and legs by their place in the animal's own frame.
import { ANIMAL_KINDS, type HerdSpec, type HomeSpot } from './table';

/** One mesh's triangles in the model's space: positions (x, y, z per vertex) and the index. */
export interface CutMesh {
  material: string;
  color: [number, number, number];
  positions: Float32Array | number[];
  /** Triangle corners; every three vertices in order when absent. */
  index?: ArrayLike<number> | null;
}

export interface AnimalPart {
  name: string;
  /** Pivot in the animal's frame. */
  pivot: [number, number, number];
  /** Triangle corners relative to the pivot, flat (x, y, z per corner), and a colour per corner. */
  positions: number[];
  colors: number[];
}

export interface CutAnimal {
  spec: HomeSpot;
  parts: AnimalPart[];
}

export interface CutResult {
  animals: CutAnimal[];
  /** Per mesh (in order), the triangles the model keeps (triangle numbers). */
  kept: number[][];
}

const WELD_M = 0.0005;
const REACH_SLACK = 1.6;
const LEG_SLACK = 1.6;
const LEG_FORWARD_SLACK = 1.25;
const DEG = Math.PI / 180;

interface Island {
  mesh: number;
  tris: number[];
  min: [number, number, number];
  max: [number, number, number];
  centroid: [number, number, number];
}

function corner(m: CutMesh, tri: number, k: number): number {
  return m.index ? m.index[tri * 3 + k] : tri * 3 + k;
}

function triCount(m: CutMesh): number {
  return m.index ? Math.floor(m.index.length / 3) : Math.floor(m.positions.length / 9);
}

/** The islands of one mesh: triangles joined through corners that meet within half a millimetre. */
function islandsOf(m: CutMesh, mesh: number): Island[] {
  const p = m.positions;
  const ids = new Map<string, number>();
  const vertexId = (v: number) => {
    const key = `${Math.round(p[v * 3] / WELD_M)},${Math.round(p[v * 3 + 1] / WELD_M)},${Math.round(p[v * 3 + 2] / WELD_M)}`;
    let id = ids.get(key);
    if (id === undefined) {
      id = ids.size;
      ids.set(key, id);
    }
    return id;
  };
  const n = triCount(m);
  const welded = new Int32Array(n * 3);
  for (let t = 0; t < n; t++)
    for (let k = 0; k < 3; k++) welded[t * 3 + k] = vertexId(corner(m, t, k));
  const parent = Int32Array.from({ length: ids.size }, (_, i) => i);
  const find = (x: number): number => {
    while (parent[x] !== x) x = parent[x] = parent[parent[x]];
    return x;
  };
  for (let t = 0; t < n; t++) {
    const r = find(welded[t * 3]);
    for (let k = 1; k < 3; k++) parent[find(welded[t * 3 + k])] = r;
  }
  const byRoot = new Map<number, Island>();
  for (let t = 0; t < n; t++) {
    const root = find(welded[t * 3]);
    let isl = byRoot.get(root);
    if (!isl) {
      isl = {
        mesh,
        tris: [],
        min: [Infinity, Infinity, Infinity],
        max: [-Infinity, -Infinity, -Infinity],
        centroid: [0, 0, 0],
      };
      byRoot.set(root, isl);
    }
    isl.tris.push(t);
    for (let k = 0; k < 3; k++) {
      const v = corner(m, t, k);
      for (let a = 0; a < 3; a++) {
        const c = p[v * 3 + a];
        isl.centroid[a] += c;
        isl.min[a] = Math.min(isl.min[a], c);
        isl.max[a] = Math.max(isl.max[a], c);
      }
    }
  }
  for (const isl of byRoot.values())
    for (let a = 0; a < 3; a++) isl.centroid[a] /= isl.tris.length * 3;
  return [...byRoot.values()];
}

/** A model-space point in an animal's frame: forward x, up y, right z. */
function toAnimal(s: HomeSpot, x: number, y: number, z: number): [number, number, number] {
  const dx = x - s.x;
  const dz = z + s.y;
  const c = Math.cos(s.yaw * DEG);
  const n = Math.sin(s.yaw * DEG);
  // Forward is the plan's +x turned by the yaw (plan y is model −z).
  return [dx * c - dz * n, y - s.h, dx * n + dz * c];
}

function partName(s: HomeSpot, frameBox: { min: number[]; max: number[]; c: number[] }): string {
  const k = ANIMAL_KINDS[s.kind];
  const sc = s.scale;
  const width = frameBox.max[2] - frameBox.min[2];
  const depth = frameBox.max[0] - frameBox.min[0];
  const forward = frameBox.c[0];
  const leg =
    frameBox.max[1] < k.legTop * sc &&
    width < k.legW * sc * LEG_SLACK &&
    depth < k.legW * sc * LEG_SLACK &&
    Math.abs(forward) < k.legF * sc * LEG_FORWARD_SLACK;
  const side = frameBox.c[2] > 0 ? 'R' : 'L';
  if (leg) return k.biped ? `leg${side}` : `leg${forward >= 0 ? 'F' : 'B'}${side}`;
  if (forward > k.headF * sc && frameBox.c[1] > k.headU * sc) return 'head';
  return 'body';
}

/** Cuts a herd's animals out of the meshes; animals without a body are left in the model. */
export function cutHerd(spec: HerdSpec, meshes: readonly CutMesh[]): CutResult {
  const homes = spec.animals;
  const taken = meshes.map(() => new Set<number>());
  const byAnimal = homes.map(() => [] as Island[]);
  meshes.forEach((m, mi) => {
    if (!spec.materials.includes(m.material)) return;
    for (const isl of islandsOf(m, mi)) {
      let best = -1;
      let bestD = Infinity;
      homes.forEach((s, i) => {
        const d = Math.hypot(isl.centroid[0] - s.x, isl.centroid[2] + s.y);
        if (d < bestD) [best, bestD] = [i, d];
      });
      if (best < 0) continue;
      const s = homes[best];
      if (bestD < ANIMAL_KINDS[s.kind].reach * s.scale * REACH_SLACK) byAnimal[best].push(isl);
    }
  });
  const animals: CutAnimal[] = [];
  homes.forEach((s, i) => {
    const named = new Map<
      string,
      { isl: Island; box: { min: number[]; max: number[]; c: number[] } }[]
    >();
    for (const isl of byAnimal[i]) {
      const m = meshes[isl.mesh];
      const box = {
        min: [Infinity, Infinity, Infinity],
        max: [-Infinity, -Infinity, -Infinity],
        c: [0, 0, 0],
      };
      for (const t of isl.tris)
        for (let k = 0; k < 3; k++) {
          const v = corner(m, t, k);
          const q = toAnimal(s, m.positions[v * 3], m.positions[v * 3 + 1], m.positions[v * 3 + 2]);
          for (let a = 0; a < 3; a++) {
            box.min[a] = Math.min(box.min[a], q[a]);
            box.max[a] = Math.max(box.max[a], q[a]);
            box.c[a] += q[a] / (isl.tris.length * 3);
          }
        }
      const name = partName(s, box);
      named.set(name, [...(named.get(name) ?? []), { isl, box }]);
    }
    if (!named.has('body')) return;
    const k = ANIMAL_KINDS[s.kind];
    const parts: AnimalPart[] = [];
    for (const [name, list] of named) {
      let pivot: [number, number, number] = [0, 0, 0];
      if (name === 'head') pivot = [k.neck[0] * s.scale, k.neck[1] * s.scale, 0];
      else if (name.startsWith('leg')) {
        const min = [0, 1, 2].map((a) => Math.min(...list.map((e) => e.box.min[a])));
        const max = [0, 1, 2].map((a) => Math.max(...list.map((e) => e.box.max[a])));
        pivot = [(min[0] + max[0]) / 2, max[1], (min[2] + max[2]) / 2];
      }
      const positions: number[] = [];
      const colors: number[] = [];
      for (const { isl } of list) {
        const m = meshes[isl.mesh];
        for (const t of isl.tris) {
          taken[isl.mesh].add(t);
          for (let c = 0; c < 3; c++) {
            const v = corner(m, t, c);
            const q = toAnimal(
              s,
              m.positions[v * 3],
              m.positions[v * 3 + 1],
              m.positions[v * 3 + 2],
            );
            positions.push(q[0] - pivot[0], q[1] - pivot[1], q[2] - pivot[2]);
            colors.push(...m.color);
          }
        }
      }
      parts.push({ name, pivot, positions, colors });
    }
    animals.push({ spec: s, parts });
  });
  const kept = meshes.map((m, mi) => {
    const out: number[] = [];
    for (let t = 0; t < triCount(m); t++) if (!taken[mi].has(t)) out.push(t);
    return out;
  });
  return { animals, kept };
}
