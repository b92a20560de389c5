// The low-poly model of a model id: its builder run with the id's seed, turned into one faceted
// body mesh, an optional rotor mesh, lamps, figures, a bounding box and a footprint; cached per id.
import type { BufferGeometry } from 'three';
import { modelOffset, modelSeed, seededRandom, type Vec3 } from './palette';
import {
  arraysBox,
  arraysGeometry,
  hullArrays,
  MODEL_FACET_VARIATION,
  type MeshArrays,
} from './mesh';
import { MODEL_BUILDERS } from './registry';
import { boxBlockBuilder, knownBox } from './known-boxes';
import {
  isLampPart,
  isSolidPart,
  isSpritePart,
  type Box6,
  type LampPart,
  type ModelBuilder,
  type Part,
  type RotorSpec,
  type SolidPart,
  type SpritePart,
} from './types';

/** A figure's depth in the bounding box, either side of its position (m). */
const FIGURE_HALF_DEPTH = 0.2;
/** The smallest footprint radius (m). */
const MIN_FOOTPRINT = 0.25;
/** The model every unknown id gets. */
export const FALLBACK_MODEL = 'crate';

/** The stand-in solid of a model with no solids, so its mesh is never empty. */
const TINY_TETRAHEDRON: Vec3[] = [
  [0, 0, 0],
  [0.01, 0, 0],
  [0, 0.01, 0],
  [0, 0, 0.01],
];

export interface LowPolyRotor extends RotorSpec {
  /** The rotor's mesh with the pivot at the origin. */
  geometry: BufferGeometry;
  arrays: MeshArrays;
}

export interface LowPolyModel {
  id: string;
  /** The builder's part list as built. */
  parts: Part[];
  geometry: BufferGeometry;
  arrays: MeshArrays;
  rotor?: LowPolyRotor;
  lights: LampPart[];
  billboards: SpritePart[];
  box: Box6;
  footprint: number;
}

/** The builder a model id gets: its own, a box block of its known box, else the crate. */
export function builderFor(id: string): ModelBuilder {
  if (Object.hasOwn(MODEL_BUILDERS, id)) return MODEL_BUILDERS[id];
  const box = knownBox(id);
  return box ? boxBlockBuilder(box) : MODEL_BUILDERS[FALLBACK_MODEL];
}

/** The part list of a model id, built with the id's seed. */
export function modelParts(id: string): Part[] {
  return builderFor(id).build(seededRandom(modelSeed(id)));
}

function unionBox(a: Box6, b: Box6): Box6 {
  return [
    Math.min(a[0], b[0]),
    Math.min(a[1], b[1]),
    Math.min(a[2], b[2]),
    Math.max(a[3], b[3]),
    Math.max(a[4], b[4]),
    Math.max(a[5], b[5]),
  ];
}

/** max(0.25, hypot of the larger x extent and the larger z extent of the box). */
export function footprintOf(box: Box6): number {
  return Math.max(
    MIN_FOOTPRINT,
    Math.hypot(Math.max(Math.abs(box[0]), box[3]), Math.max(Math.abs(box[2]), box[5])),
  );
}

/** Builds the low-poly model of an id without caching it. */
export function buildLowPoly(id: string): LowPolyModel {
  const builder = builderFor(id);
  const parts = builder.build(seededRandom(modelSeed(id)));
  const o = modelOffset(id);
  const solids = parts.filter(isSolidPart);
  const rotorParts = builder.rotor ? solids.filter((p) => p.sub === 'rotor') : [];
  let body: SolidPart[] = solids.filter((p) => p.sub !== 'rotor');
  if (body.length === 0) body = [{ name: 'stub', color: [0.5, 0.5, 0.5], pts: TINY_TETRAHEDRON }];
  const arrays = hullArrays(body, MODEL_FACET_VARIATION, o);
  let box = arraysBox(arrays.position) ?? [0, 0, 0, 0, 0, 0];
  let rotor: LowPolyRotor | undefined;
  if (builder.rotor && rotorParts.length > 0) {
    const ra = hullArrays(rotorParts, MODEL_FACET_VARIATION, o + 1);
    const rb = arraysBox(ra.position);
    if (rb) box = unionBox(box, rb);
    const [px, py, pz] = builder.rotor.pivot;
    for (let i = 0; i < ra.position.length; i += 3) {
      ra.position[i] -= px;
      ra.position[i + 1] -= py;
      ra.position[i + 2] -= pz;
    }
    rotor = { ...builder.rotor, arrays: ra, geometry: arraysGeometry(ra) };
  }
  const billboards = parts.filter(isSpritePart);
  for (const f of billboards) {
    box = unionBox(box, [
      f.pos[0] - f.w / 2,
      0,
      f.pos[1] - FIGURE_HALF_DEPTH,
      f.pos[0] + f.w / 2,
      f.h,
      f.pos[1] + FIGURE_HALF_DEPTH,
    ]);
  }
  const lights = parts.filter(isLampPart).filter((l) => l.intensity > 0);
  return {
    id,
    parts,
    geometry: arraysGeometry(arrays),
    arrays,
    rotor,
    lights,
    billboards,
    box,
    footprint: footprintOf(box),
  };
}

const cache = new Map<string, LowPolyModel>();

/** The cached low-poly model of a model id. */
export function lowPolyModel(id: string): LowPolyModel {
  let m = cache.get(id);
  if (!m) {
    m = buildLowPoly(id);
    cache.set(id, m);
  }
  return m;
}

/** Frees the cached models' geometries and forgets them. */
export function disposeLowPolyCache(): void {
  for (const m of cache.values()) {
    m.geometry.dispose();
    m.rotor?.geometry.dispose();
  }
  cache.clear();
}
