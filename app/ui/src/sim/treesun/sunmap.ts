// The sun map: hours of direct sun a day over the lot, in 2 m cells (3 m on lots wider than 90 m),
// past the trees, the houses next door and the things placed, drawn as coloured squares on the
// ground.
import {
  Color,
  DoubleSide,
  InstancedMesh,
  Matrix4,
  MeshBasicMaterial,
  PlaneGeometry,
  type Box3,
} from 'three';
import { nearCasters, sunDirection, hitCaster, type ShadeCasters, type Vec3 } from './casters';
import { gardenSunTable, sunClass } from './sun';

const SMALL_CELL_M = 2;
const LARGE_CELL_M = 3;
const LARGE_FROM_HALF_M = 45;
const EYE_M = 0.35;
const CASTER_REACH_M = 60;
const LIFT_M = 0.07;
const SQUARE = 0.94;
const OPACITY = 0.58;
const POLYGON_OFFSET = -4;
const DRAW_ORDER = 2;

export interface SunSite {
  half: number;
  lat: number;
  heightAt(x: number, z: number): number;
  casters: ShadeCasters;
  /** False for cells the map leaves empty (outside the parcel, inside a neighbour's house). */
  keep(x: number, z: number): boolean;
  /** The placed things' boxes. */
  boxes: readonly Box3[];
}

/** Whether a ray from `o` along `d` meets the box (slab test, ahead of the origin). */
export function rayHitsBox(o: Vec3, d: Vec3, b: Box3): boolean {
  let t0 = 0;
  let t1 = Infinity;
  const lo = [b.min.x, b.min.y, b.min.z];
  const hi = [b.max.x, b.max.y, b.max.z];
  for (let k = 0; k < 3; k++) {
    if (Math.abs(d[k]) < 1e-12) {
      if (o[k] < lo[k] || o[k] > hi[k]) return false;
      continue;
    }
    let a = (lo[k] - o[k]) / d[k];
    let c = (hi[k] - o[k]) / d[k];
    if (a > c) [a, c] = [c, a];
    t0 = Math.max(t0, a);
    t1 = Math.min(t1, c);
    if (t0 > t1) return false;
  }
  return true;
}

const inBox = (b: Box3, x: number, z: number): boolean =>
  x >= b.min.x && x <= b.max.x && z >= b.min.z && z <= b.max.z;

export interface SunCell {
  x: number;
  z: number;
  y: number;
  hours: number;
}

/** The cell size and the cells per side of the map of a lot of half side `half`. */
export function sunGrid(half: number): { cell: number; t: number } {
  const cell = half > LARGE_FROM_HALF_M ? LARGE_CELL_M : SMALL_CELL_M;
  return { cell, t: Math.max(2, Math.floor((2 * half) / cell)) };
}

/** The hours of sun at every cell the map keeps. */
export function sunCells(site: SunSite): SunCell[] {
  const { cell, t } = sunGrid(site.half);
  const table = gardenSunTable(site.lat);
  const dirs = table.map((s) => sunDirection(s.alt, s.az));
  const out: SunCell[] = [];
  for (let i = 0; i < t; i++)
    for (let j = 0; j < t; j++) {
      const x = (j - (t - 1) / 2) * cell;
      const z = (i - (t - 1) / 2) * cell;
      if (!site.keep(x, z) || site.boxes.some((b) => inBox(b, x, z))) continue;
      const y = site.heightAt(x, z);
      const o: Vec3 = [x, y + EYE_M, z];
      const near = nearCasters(site.casters, x, z, CASTER_REACH_M);
      let hours = 0;
      for (let k = 0; k < table.length; k++) {
        const d = dirs[k];
        if (hitCaster(o, d, near, CASTER_REACH_M)) continue;
        if (site.boxes.some((b) => rayHitsBox(o, d, b))) continue;
        hours += table[k].w;
      }
      out.push({ x, z, y, hours });
    }
  return out;
}

/** The map as one instanced mesh named "sun-map", with its best and worst hours. */
export function buildSunMap(site: SunSite): { mesh: InstancedMesh; best: number; worst: number } {
  const cells = sunCells(site);
  const { cell } = sunGrid(site.half);
  const geo = new PlaneGeometry(SQUARE * cell, SQUARE * cell).rotateX(-Math.PI / 2);
  const mat = new MeshBasicMaterial({
    transparent: true,
    opacity: OPACITY,
    depthWrite: false,
    side: DoubleSide,
    polygonOffset: true,
    polygonOffsetFactor: POLYGON_OFFSET,
    polygonOffsetUnits: POLYGON_OFFSET,
  });
  const mesh = new InstancedMesh(geo, mat, Math.max(1, cells.length));
  mesh.name = 'sun-map';
  mesh.renderOrder = DRAW_ORDER;
  mesh.raycast = () => undefined;
  mesh.count = cells.length;
  const m = new Matrix4();
  const c = new Color();
  cells.forEach((s, k) => {
    mesh.setMatrixAt(k, m.makeTranslation(s.x, s.y + LIFT_M, s.z));
    mesh.setColorAt(k, c.set(sunClass(s.hours).color));
  });
  const hours = cells.map((s) => s.hours);
  return {
    mesh,
    best: hours.length ? Math.max(...hours) : 0,
    worst: hours.length ? Math.min(...hours) : 0,
  };
}
