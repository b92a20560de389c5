// The scenery around the lot as meshes: ground, water, patches, backdrop and flora. The layout
// modules compute points and colours; this one only makes and frees the meshes.
import {
  BufferAttribute,
  BufferGeometry,
  Color,
  Group,
  InstancedMesh,
  Matrix4,
  Mesh,
  MeshLambertMaterial,
  MeshPhongMaterial,
  Quaternion,
  Vector3,
  type Material,
} from 'three';
import { hullGeometry } from '../models/mesh';
import { seededRandom } from '../models/palette';
import type { Biome } from '../world/biomes';
import { backdropParts } from './backdrop';
import { floraParts, hasShape } from './flora-shapes';
import { placeFlora, type FloraBand, type FloraOutput, type PlantInstance } from './flora';
import {
  groundArrays,
  lakeShore,
  makeWater,
  reliefHeight,
  waterDistance,
  WATER_LEVEL,
  type Water,
} from './land';
import { kindSeed, sceneSeed, smoothstep } from './noise';
import { makePatches, type Patches, type Rect } from './patches';

export interface SceneryTerrain {
  heightAt(x: number, z: number): number;
  sea: number;
}

export interface SceneryContext {
  r: number;
  blocked(x: number, z: number): boolean;
}

export interface Scenery {
  group: Group;
  veg: PlantInstance[];
  heightAt(x: number, z: number): number;
  dispose(): void;
}

const OCEAN_ROWS = [
  -8, -2, 4, 12, 24, 40, 64, 100, 150, 220, 320, 460, 650, 900, 1250, 1700, 2300, 3100, 4200, 6000,
];
const OCEAN_SEGMENTS = 70;
const OCEAN_SPAN = 6500;
const LAKE_SIDES = 22;
const RIPPLE = 0.05;
const PATCH_LIFT = 0.05;
/** Patches rise a little with distance, where the ring ground's facets stray from the relief. */
const PATCH_LIFT_PER_M = 0.0004;
const PATCH_CELL = 48;
const WATER_SHININESS = 70;

/** The flora shapes, one geometry per kind and band, shared by every scenery built. */
const shapeCache = new Map<string, BufferGeometry>();

export function floraGeometry(kind: string, band: 0 | 1): BufferGeometry {
  const key = `${kind}|${band}`;
  let g = shapeCache.get(key);
  if (!g) {
    g = hullGeometry(floraParts(kind, band), 0.1, kindSeed(kind));
    shapeCache.set(key, g);
  }
  return g;
}

/** Frees the cached flora shapes (when the world ends). */
export function disposeFloraShapes(): void {
  for (const g of shapeCache.values()) g.dispose();
  shapeCache.clear();
}

function plainGeometry(position: Float32Array, color: Float32Array): BufferGeometry {
  const g = new BufferGeometry();
  g.setAttribute('position', new BufferAttribute(position, 3));
  g.setAttribute('color', new BufferAttribute(color, 3));
  g.computeVertexNormals();
  g.computeBoundingSphere();
  return g;
}

const rgb = (hex: string): [number, number, number] => {
  const c = new Color(hex);
  return [c.r, c.g, c.b];
};

/** Triangles of the ocean strips and lake fans. */
function waterArrays(
  biome: Biome,
  water: Water,
  seed: number,
): { position: Float32Array; color: Float32Array } {
  const rng = seededRandom(seed + 17);
  const shallow = rgb(biome.water!.color);
  const deep = rgb(biome.water!.deep);
  const pos: number[] = [];
  const col: number[] = [];
  const push = (p: number[], c: number[]) => {
    pos.push(...p);
    col.push(...c);
  };
  const tint = (d: number) => {
    const t = smoothstep(20, 600, d);
    return shallow.map((v, i) => v + (deep[i] - v) * t);
  };
  const sh = water.shore;
  if (sh) {
    const tx = -sh.nz;
    const tz = sh.nx;
    const rows = OCEAN_ROWS.map((d) =>
      Array.from({ length: OCEAN_SEGMENTS + 1 }, (_, i) => {
        const s = -OCEAN_SPAN + (2 * OCEAN_SPAN * i) / OCEAN_SEGMENTS;
        return [
          sh.nx * (sh.d + d) + tx * s,
          WATER_LEVEL + (rng() - 0.5) * 2 * RIPPLE,
          sh.nz * (sh.d + d) + tz * s,
        ];
      }),
    );
    for (let r = 0; r + 1 < rows.length; r++) {
      const c0 = tint(OCEAN_ROWS[r]);
      const c1 = tint(OCEAN_ROWS[r + 1]);
      for (let i = 0; i < OCEAN_SEGMENTS; i++) {
        const [a, b, c, d] = [rows[r][i], rows[r][i + 1], rows[r + 1][i], rows[r + 1][i + 1]];
        // Facing up: the rows run out to sea, the segments along the shore.
        push([...a, ...b, ...c], [...c0, ...c0, ...c1]);
        push([...b, ...d, ...c], [...c0, ...c1, ...c1]);
      }
    }
  }
  for (const lake of water.lakes) {
    const ring = Array.from({ length: LAKE_SIDES }, (_, i) =>
      lakeShore(lake, (i / LAKE_SIDES) * 2 * Math.PI),
    );
    for (let i = 0; i < LAKE_SIDES; i++) {
      const [ax, az] = ring[i];
      const [bx, bz] = ring[(i + 1) % LAKE_SIDES];
      push(
        [lake.x, WATER_LEVEL, lake.z, bx, WATER_LEVEL, bz, ax, WATER_LEVEL, az],
        [...shallow, ...shallow, ...shallow],
      );
    }
  }
  return { position: new Float32Array(pos), color: new Float32Array(col) };
}

/** The patches' rectangles draped over the ground in cells of at most 48 m. */
function patchArrays(
  rects: readonly Rect[],
  heightAt: (x: number, z: number) => number,
): {
  position: Float32Array;
  color: Float32Array;
} {
  const pos: number[] = [];
  const col: number[] = [];
  const y = (x: number, z: number) =>
    heightAt(x, z) + PATCH_LIFT + PATCH_LIFT_PER_M * Math.hypot(x, z);
  for (const r of rects) {
    const c = rgb(r.color);
    const nx = Math.max(1, Math.ceil((r.x1 - r.x0) / PATCH_CELL));
    const nz = Math.max(1, Math.ceil((r.z1 - r.z0) / PATCH_CELL));
    const X = (i: number) => r.x0 + ((r.x1 - r.x0) * i) / nx;
    const Z = (j: number) => r.z0 + ((r.z1 - r.z0) * j) / nz;
    for (let i = 0; i < nx; i++) {
      for (let j = 0; j < nz; j++) {
        const p = (a: number, b: number) => [X(a), y(X(a), Z(b)), Z(b)];
        const [a, b, cc, d] = [p(i, j), p(i + 1, j), p(i, j + 1), p(i + 1, j + 1)];
        pos.push(...a, ...cc, ...b, ...b, ...cc, ...d);
        for (let k = 0; k < 6; k++) col.push(...c);
      }
    }
  }
  return { position: new Float32Array(pos), color: new Float32Array(col) };
}

function floraMesh(b: FloraBand, material: Material, shadows: boolean): InstancedMesh {
  const mesh = new InstancedMesh(floraGeometry(b.kind, b.band), material, b.items.length);
  mesh.name = `${b.kind}-${b.band === 0 ? 'near' : 'far'}`;
  const m = new Matrix4();
  const q = new Quaternion();
  const up = new Vector3(0, 1, 0);
  const pos = new Vector3();
  const scale = new Vector3();
  const color = new Color();
  b.items.forEach((it, i) => {
    q.setFromAxisAngle(up, -it.yaw);
    m.compose(pos.set(it.x, it.y, it.z), q, scale.set(it.s, it.sy, it.s));
    mesh.setMatrixAt(i, m);
    mesh.setColorAt(i, color.setRGB(...it.color));
  });
  mesh.instanceMatrix.needsUpdate = true;
  if (mesh.instanceColor) mesh.instanceColor.needsUpdate = true;
  mesh.computeBoundingSphere();
  const near = b.band === 0 && shadows;
  mesh.castShadow = near;
  mesh.receiveShadow = near;
  return mesh;
}

/** The scenery's plain layout: seed, water, heights, patches and flora placements. */
export interface SceneryLayout {
  seed: number;
  water: Water | null;
  heightAt: (x: number, z: number) => number;
  waterAt: ((x: number, z: number) => number) | null;
  patches: Patches;
  flora: FloraOutput;
}

export function sceneryLayout(
  biome: Biome,
  half: number,
  quality: { near: number; far: number },
  terrain: SceneryTerrain | null = null,
  context: SceneryContext | null = null,
): SceneryLayout {
  const seed = sceneSeed(biome.id);
  const water = terrain ? null : makeWater(biome, half, seed);
  const heightAt = terrain
    ? (x: number, z: number) => terrain.heightAt(x, z)
    : reliefHeight(biome, half, seed, water);
  const waterAt = water ? (x: number, z: number) => waterDistance(water, x, z) : null;
  const patches = makePatches(biome, half, seed);
  const flora = placeFlora({
    biome,
    half,
    seed,
    quality,
    heightAt,
    waterAt,
    terrain: terrain ? { sea: terrain.sea } : null,
    context,
    patches,
  });
  return { seed, water, heightAt, waterAt, patches, flora };
}

/**
 * The land around the lot for a biome: without a terrain its own relief, ground and water; with
 * one only the flora, patches and the town, farm and skyline backdrops on the terrain.
 */
export function buildScenery(
  biome: Biome,
  half: number,
  material: Material,
  quality: { near: number; far: number },
  shadows: boolean,
  terrain: SceneryTerrain | null = null,
  context: SceneryContext | null = null,
): Scenery {
  const { seed, water, heightAt, waterAt, patches, flora } = sceneryLayout(
    biome,
    half,
    quality,
    terrain,
    context,
  );
  const group = new Group();
  group.name = 'scenery';
  const owned: { dispose(): void }[] = [];

  const add = (name: string, geo: BufferGeometry, mat: Material, receive = true) => {
    const mesh = new Mesh(geo, mat);
    mesh.name = name;
    mesh.receiveShadow = receive;
    group.add(mesh);
    owned.push(geo);
    return mesh;
  };

  if (!terrain) {
    const g = groundArrays(biome, half, seed, heightAt, water);
    add('ground', plainGeometry(g.position, g.color), material);
    if (water) {
      const w = waterArrays(biome, water, seed);
      const mat = new MeshPhongMaterial({
        vertexColors: true,
        flatShading: true,
        shininess: WATER_SHININESS,
      });
      owned.push(mat);
      add('water', plainGeometry(w.position, w.color), mat);
    }
  }

  if (patches.rects.length > 0) {
    const p = patchArrays(patches.rects, heightAt);
    const mat = new MeshLambertMaterial({
      vertexColors: true,
      polygonOffset: true,
      polygonOffsetFactor: -2,
      polygonOffsetUnits: -2,
    });
    owned.push(mat);
    add('patches', plainGeometry(p.position, p.color), mat);
  }

  const parts = backdropParts(
    {
      biome,
      half,
      water,
      heightAt,
      terrain: terrain !== null,
      waterAt: waterAt ?? (() => Infinity),
    },
    seededRandom(seed + 31),
  );
  if (parts.length > 0) add('backdrop', hullGeometry(parts, 0.1, seed), material, false);

  for (const b of flora.bands) {
    if (b.items.length === 0 || !hasShape(b.kind, b.band)) continue;
    const mesh = floraMesh(b, material, shadows);
    group.add(mesh);
    owned.push({ dispose: () => mesh.dispose() });
  }

  return {
    group,
    veg: flora.veg,
    heightAt,
    dispose: () => {
      for (const o of owned) o.dispose();
      group.clear();
    },
  };
}
