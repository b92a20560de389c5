// All plants as instanced meshes: one per model part and shadow group, and soft shade discs under
// the plants that cast no real shadow.
import {
  Color,
  DataTexture,
  Group,
  InstancedMesh,
  LinearFilter,
  Matrix4,
  MeshBasicMaterial,
  PlaneGeometry,
  Quaternion,
  RGBAFormat,
  Vector3,
} from 'three';
import { DEFAULT_CROWN_BASE, DEFAULT_CROWN_RADIUS, PLANT_SIZES } from '../world/plant-table';
import { modelHeight, type PlantPart } from './models';
import type { PlantInstance } from './select';

export interface Crown {
  x: number;
  z: number;
  /** Crown bottom and top heights, and radius (m). */
  y0: number;
  y1: number;
  r: number;
}

export type PlantLoader = (id: string, band: 0 | 1) => Promise<PlantPart[]>;

const SINK = 0.05;
const SHADE_LIFT = 0.04;
const SHADE_PX = 64;
/** Shade alpha at the centre, at 65 % of the radius, and 0 at the edge. */
const SHADE_STOPS: readonly [number, number][] = [
  [0, 0.42],
  [0.65, 0.2],
  [1, 0],
];
const SHADE_OFFSET = -3;
const NO_CROWN: ReadonlySet<string> = new Set(['vegBoulders', 'vegLog']);

/**
 * The crowns of plants (trees and bushes, not rocks or logs): from the plant's drawn height when
 * its model is known, else the size table's.
 */
export function crownsOf(
  plants: readonly PlantInstance[],
  drawnHeight: (id: string) => number | undefined = () => undefined,
): (Crown & { id: string })[] {
  const out: (Crown & { id: string })[] = [];
  for (const p of plants) {
    if (NO_CROWN.has(p.id)) continue;
    const size = PLANT_SIZES[p.id];
    const height = drawnHeight(p.id) ?? size?.height;
    if (height === undefined) continue;
    const h = height * p.s * (p.sy ?? 1);
    out.push({
      id: p.id,
      x: p.x,
      z: p.z,
      y0: p.y + h * (size?.base ?? DEFAULT_CROWN_BASE),
      y1: p.y + h,
      r: (size?.radius ?? DEFAULT_CROWN_RADIUS) * p.s,
    });
  }
  return out;
}

/** The shade alpha at a share t of the radius. */
export function shadeAlpha(t: number): number {
  if (t >= 1) return 0;
  for (let i = 0; i + 1 < SHADE_STOPS.length; i++) {
    const [t0, a0] = SHADE_STOPS[i];
    const [t1, a1] = SHADE_STOPS[i + 1];
    if (t <= t1) return a0 + ((a1 - a0) * (t - t0)) / (t1 - t0);
  }
  return 0;
}

function shadeTexture(): DataTexture {
  const data = new Uint8Array(SHADE_PX * SHADE_PX * 4);
  for (let j = 0; j < SHADE_PX; j++) {
    for (let i = 0; i < SHADE_PX; i++) {
      const dx = (i + 0.5) / SHADE_PX - 0.5;
      const dz = (j + 0.5) / SHADE_PX - 0.5;
      const o = (j * SHADE_PX + i) * 4;
      data[o] = data[o + 1] = data[o + 2] = 255;
      data[o + 3] = Math.round(255 * shadeAlpha(Math.hypot(dx, dz) * 2));
    }
  }
  const t = new DataTexture(data, SHADE_PX, SHADE_PX, RGBAFormat);
  t.magFilter = LinearFilter;
  t.minFilter = LinearFilter;
  t.needsUpdate = true;
  return t;
}

const tintColor = (tint: string | number | undefined, c: Color): Color =>
  tint === undefined
    ? c.setRGB(1, 1, 1)
    : typeof tint === 'number'
      ? c.setRGB(tint, tint, tint)
      : c.set(tint);

export class Vegetation {
  private generation = 0;
  private meshes: InstancedMesh[] = [];
  private last: readonly PlantInstance[] = [];
  private readonly heights = new Map<string, number>();
  private shade: { geo: PlaneGeometry; mat: MeshBasicMaterial } | null = null;

  constructor(
    readonly group: Group,
    private readonly load: PlantLoader,
  ) {
    group.name = 'vegetation';
  }

  /** Draws the plants; a later call drops the results of earlier ones still loading. */
  async set(plants: readonly PlantInstance[], near = 60, shadows = true): Promise<void> {
    const gen = ++this.generation;
    const groups = new Map<string, { id: string; cast: boolean; list: PlantInstance[] }>();
    for (const p of plants) {
      const cast = shadows && Math.hypot(p.x, p.z) <= near;
      const key = `${p.id}|${cast ? 1 : 0}`;
      let g = groups.get(key);
      if (!g) groups.set(key, (g = { id: p.id, cast, list: [] }));
      g.list.push(p);
    }
    const band: 0 | 1 = shadows ? 1 : 0;
    const loaded = await Promise.all([...groups.values()].map((g) => this.load(g.id, band)));
    if (gen !== this.generation) return;
    const made: InstancedMesh[] = [];
    const m = new Matrix4();
    const q = new Quaternion();
    const up = new Vector3(0, 1, 0);
    const pos = new Vector3();
    const scale = new Vector3();
    const color = new Color();
    const shaded: PlantInstance[] = [];
    [...groups.values()].forEach((g, gi) => {
      const parts = loaded[gi];
      if (parts.length > 0)
        this.heights.set(g.id, Math.max(this.heights.get(g.id) ?? 0, modelHeight(parts)));
      if (!g.cast && PLANT_SIZES[g.id]?.radius !== undefined) shaded.push(...g.list);
      for (const part of parts) {
        const mesh = new InstancedMesh(part.geo, part.mat, g.list.length);
        mesh.name = `veg-${g.id}`;
        g.list.forEach((p, i) => {
          q.setFromAxisAngle(up, p.yaw);
          m.compose(pos.set(p.x, p.y - SINK, p.z), q, scale.set(p.s, p.s * (p.sy ?? 1), p.s));
          mesh.setMatrixAt(i, m);
          mesh.setColorAt(i, tintColor(p.tint, color));
        });
        mesh.castShadow = g.cast;
        mesh.receiveShadow = shadows;
        mesh.computeBoundingSphere();
        made.push(mesh);
      }
    });
    if (shaded.length > 0) made.push(this.shadeMesh(shaded));
    this.clear();
    for (const mesh of made) this.group.add(mesh);
    this.meshes = made;
    this.last = plants;
  }

  private shadeMesh(plants: readonly PlantInstance[]): InstancedMesh {
    if (!this.shade) {
      const geo = new PlaneGeometry(2, 2);
      geo.rotateX(-Math.PI / 2);
      const mat = new MeshBasicMaterial({
        color: 0x000000,
        map: shadeTexture(),
        transparent: true,
        depthWrite: false,
        polygonOffset: true,
        polygonOffsetFactor: SHADE_OFFSET,
        polygonOffsetUnits: SHADE_OFFSET,
      });
      this.shade = { geo, mat };
    }
    const mesh = new InstancedMesh(this.shade.geo, this.shade.mat, plants.length);
    mesh.name = 'veg-shade';
    mesh.renderOrder = -1;
    const m = new Matrix4();
    plants.forEach((p, i) => {
      const r = (PLANT_SIZES[p.id]?.radius ?? DEFAULT_CROWN_RADIUS) * p.s;
      m.makeScale(r, 1, r).setPosition(p.x, p.y + SHADE_LIFT, p.z);
      mesh.setMatrixAt(i, m);
    });
    mesh.computeBoundingSphere();
    return mesh;
  }

  /** The crowns of the plants (the last set by default): trees and bushes, not rocks or logs. */
  crowns(plants: readonly PlantInstance[] = this.last): Crown[] {
    return crownsOf(plants, (id) => this.heights.get(id));
  }

  /** Instances drawn, shade discs left out. */
  count(): number {
    return this.meshes.reduce((n, m) => (m.name === 'veg-shade' ? n : n + m.count), 0);
  }

  /** Removes every mesh (the shared models stay). */
  clear(): void {
    for (const mesh of this.meshes) {
      this.group.remove(mesh);
      mesh.dispose();
    }
    this.meshes = [];
  }

  dispose(): void {
    this.generation++;
    this.clear();
    this.last = [];
    if (this.shade) {
      this.shade.geo.dispose();
      this.shade.mat.map?.dispose();
      this.shade.mat.dispose();
      this.shade = null;
    }
  }
}
