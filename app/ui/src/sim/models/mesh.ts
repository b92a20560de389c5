// Solid parts to one faceted mesh: the hull triangles of every part, flat normals, a shade per
// facet and a slight darkening toward the ground.
import { BufferAttribute, BufferGeometry } from 'three';
import { cross, dot, normalize, seededRandom, sub, type Vec3 } from './palette';
import { convexHull } from './hull';
import type { Box6, SolidPart } from './types';

/** The facet shade variation of the models. */
export const MODEL_FACET_VARIATION = 0.12;
/** Height (m) over which the ground darkening fades out, and its depth. */
const GROUND_FADE_HEIGHT = 2.5;
const GROUND_DARKEN = 0.1;

/** Plain arrays of a faceted mesh (three vertices per triangle). */
export interface MeshArrays {
  position: Float32Array;
  normal: Float32Array;
  color: Float32Array;
  emit: Float32Array;
}

/** The triangles of each part, in part order (a part that makes no hull has none). */
export function partTriangles(
  parts: readonly SolidPart[],
): { part: SolidPart; tris: [Vec3, Vec3, Vec3][] }[] {
  return parts.map((part) => ({ part, tris: convexHull(part.pts) }));
}

/** One mesh's arrays for all solid parts; facets of a part share one random shade. */
export function hullArrays(
  parts: readonly SolidPart[],
  variation: number,
  seed: number,
): MeshArrays {
  const rng = seededRandom(seed * 31 + 5);
  const built = partTriangles(parts);
  const count = built.reduce((n, b) => n + b.tris.length * 3, 0);
  const out: MeshArrays = {
    position: new Float32Array(count * 3),
    normal: new Float32Array(count * 3),
    color: new Float32Array(count * 3),
    emit: new Float32Array(count),
  };
  let v = 0;
  for (const { part, tris } of built) {
    const facets = new Map<string, number>();
    for (const tri of tris) {
      const n = normalize(cross(sub(tri[1], tri[0]), sub(tri[2], tri[0])));
      const key = `${n.map((c) => c.toFixed(2)).join(',')}|${dot(n, tri[0]).toFixed(2)}`;
      let factor = facets.get(key);
      if (factor === undefined) {
        factor = 1 + (rng() - 0.5) * 2 * variation;
        facets.set(key, factor);
      }
      for (const p of tri) {
        const shade =
          factor *
          (1 - GROUND_DARKEN + GROUND_DARKEN * Math.min(1, Math.max(0, p[1] / GROUND_FADE_HEIGHT)));
        for (let k = 0; k < 3; k++) {
          out.position[v * 3 + k] = p[k];
          out.normal[v * 3 + k] = n[k];
          out.color[v * 3 + k] = part.color[k] * shade;
        }
        out.emit[v] = part.emit ?? 0;
        v++;
      }
    }
  }
  return out;
}

/** The axis box of a position array, or undefined when it is empty. */
export function arraysBox(position: Float32Array): Box6 | undefined {
  if (position.length === 0) return undefined;
  const b: Box6 = [Infinity, Infinity, Infinity, -Infinity, -Infinity, -Infinity];
  for (let i = 0; i < position.length; i += 3) {
    for (let k = 0; k < 3; k++) {
      b[k] = Math.min(b[k], position[i + k]);
      b[k + 3] = Math.max(b[k + 3], position[i + k]);
    }
  }
  return b;
}

/** The arrays as a three.js geometry with position, normal, color and emit attributes. */
export function arraysGeometry(a: MeshArrays): BufferGeometry {
  const g = new BufferGeometry();
  g.setAttribute('position', new BufferAttribute(a.position, 3));
  g.setAttribute('normal', new BufferAttribute(a.normal, 3));
  g.setAttribute('color', new BufferAttribute(a.color, 3));
  g.setAttribute('emit', new BufferAttribute(a.emit, 1));
  g.computeBoundingBox();
  g.computeBoundingSphere();
  return g;
}

/** One faceted mesh for all solid parts. */
export function hullGeometry(
  parts: readonly SolidPart[],
  variation: number,
  seed: number,
): BufferGeometry {
  return arraysGeometry(hullArrays(parts, variation, seed));
}
