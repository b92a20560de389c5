import { describe, expect, it } from 'vitest';
import { Mesh, MeshStandardMaterial, Raycaster, Vector3, type InstancedMesh } from 'three';
import { BIOMES, biomeById } from '../world/biomes';
import { lotHalf } from '../world/lot';
import { backdropParts } from './backdrop';
import { buildScenery, sceneryLayout, type Scenery } from './build';
import { makeWater, waterDistance } from './land';
import { BACKDROP_BEARING, inViewSector, kindSeed, sceneSeed, squareDistance } from './noise';
import { seededRandom } from '../models/palette';

const material = new MeshStandardMaterial();
const MEDIUM = { near: 0.8, far: 0.5 };
const half = lotHalf(1);
const build = (id: string, q = MEDIUM, terrain: Parameters<typeof buildScenery>[5] = null) =>
  buildScenery(biomeById(id), half, material, q, true, terrain);

const meshes = (s: Scenery) => s.group.children as Mesh[];
const named = (s: Scenery, name: string) => meshes(s).find((m) => m.name === name);
const flat = { heightAt: () => 0, sea: -100 };

describe('scenery seeds and bearing', () => {
  it('folds biome and kind names into their seeds', () => {
    expect(['prairie', 'desert', 'rocky'].map(sceneSeed)).toEqual([3164, 2496, 8118]);
    expect(['fir', 'maple'].map(kindSeed)).toEqual([765, 1857]);
    expect(BACKDROP_BEARING).toBeCloseTo(-2.2731, 4);
  });
});

describe('buildScenery', () => {
  it('gives byte-identical buffers for the same inputs', () => {
    for (const id of ['appalachian', 'atlantic', 'urban', 'gulf']) {
      const a = build(id);
      const b = build(id);
      const buffers = (s: Scenery) =>
        meshes(s).map((m) => {
          const g = m.geometry;
          const inst = m as Partial<InstancedMesh>;
          return [
            m.name,
            Buffer.from(g.getAttribute('position').array.buffer).toString('base64'),
            Buffer.from(g.getAttribute('color').array.buffer).toString('base64'),
            inst.instanceMatrix
              ? Buffer.from(inst.instanceMatrix.array.buffer).toString('base64')
              : '',
            inst.instanceColor
              ? Buffer.from(inst.instanceColor.array.buffer).toString('base64')
              : '',
          ];
        });
      expect(buffers(a)).toEqual(buffers(b));
      expect(a.veg).toEqual(b.veg);
      a.dispose();
      b.dispose();
    }
  });

  it('meets the lawn at every edge and reaches the horizon on every bearing, without a terrain', () => {
    const ray = new Raycaster();
    const down = new Vector3(0, -1, 0);
    for (const id of ['rocky', 'appalachian', 'atlantic', 'hawaii']) {
      const s = build(id);
      const ground = named(s, 'ground')!;
      const hit = (x: number, z: number) => {
        ray.set(new Vector3(x, 500, z), down);
        return ray.intersectObject(ground)[0]?.point.y;
      };
      const e = half + 0.05;
      for (const [x, z] of [
        [e, 0],
        [-e, 0],
        [0, e],
        [0, -e],
        [e, 0.9 * half],
        [-0.9 * half, e],
        [e, e],
        [-e, -e],
        [e, -e],
        [-e, e],
      ]) {
        const y = hit(x, z);
        expect(y, `${id} at ${x}, ${z}`).toBeDefined();
        expect(Math.abs(y - 0.006), `${id} at ${x}, ${z}`).toBeLessThan(0.05);
      }
      for (let i = 0; i < 16; i++) {
        const a = (i / 16) * 2 * Math.PI;
        expect(hit(4000 * Math.cos(a), 4000 * Math.sin(a)), `${id} bearing ${i}`).toBeDefined();
      }
      s.dispose();
    }
  });

  it('keeps flora out of the view sector and off the lot', () => {
    for (const b of BIOMES) {
      const { flora } = sceneryLayout(b, half, MEDIUM);
      const gapOf = (kind: string) => b.flora.find((f) => f.kind === kind)?.minGap ?? 3;
      const check = (kind: string, x: number, z: number) => {
        expect(inViewSector(x, z, half), `${b.id} ${kind} at ${x}, ${z}`).toBe(false);
        expect(squareDistance(x, z, half), `${b.id} ${kind}`).toBeGreaterThanOrEqual(gapOf(kind));
      };
      for (const band of flora.bands) {
        // The urban fence line runs round the lot on purpose.
        if (b.id === 'urban' && band.kind === 'fence') continue;
        for (const it of band.items) check(band.kind, it.x, it.z);
      }
      for (const p of flora.veg) check(p.id, p.x, p.z);
    }
  });

  it('builds no far flora on the low preset', () => {
    const s = build('appalachian', { near: 0.45, far: 0 });
    expect(meshes(s).some((m) => m.name.endsWith('-far'))).toBe(false);
    expect(s.veg.length).toBeGreaterThan(0);
    s.dispose();
  });

  it('on a terrain builds no ground or water, no ridges, but the town', () => {
    const app = build('appalachian', MEDIUM, flat);
    expect(named(app, 'ground')).toBeUndefined();
    expect(named(app, 'backdrop')).toBeUndefined();
    app.dispose();
    const coast = build('atlantic', MEDIUM, flat);
    expect([named(coast, 'ground'), named(coast, 'water')]).toEqual([undefined, undefined]);
    coast.dispose();
    const town = build('smalltown', MEDIUM, flat);
    expect(named(town, 'backdrop')).toBeDefined();
    town.dispose();
  });
});

describe('backdrop', () => {
  const parts = (id: string, terrain = false) => {
    const biome = biomeById(id);
    const water = terrain ? null : makeWater(biome, half, sceneSeed(id));
    return backdropParts(
      {
        biome,
        half,
        water,
        heightAt: () => 0,
        terrain,
        waterAt: (x, z) => waterDistance(water, x, z),
      },
      seededRandom(sceneSeed(id) + 31),
    );
  };
  const bearingGap = (x: number, z: number) => {
    const d = Math.atan2(z, x) - BACKDROP_BEARING;
    return Math.abs(Math.atan2(Math.sin(d), Math.cos(d)));
  };

  it('stands 6 mesas behind the lot in the desert and 24 all round the canyon', () => {
    const desert = parts('desert').filter((p) => p.name === 'mesas');
    expect(desert).toHaveLength(6 * 3);
    for (let i = 0; i < desert.length; i += 3) {
      const pts = desert[i].pts;
      const cx = pts.reduce((s, p) => s + p[0], 0) / pts.length;
      const cz = pts.reduce((s, p) => s + p[2], 0) / pts.length;
      expect(bearingGap(cx, cz)).toBeLessThanOrEqual(1.2 + 1e-9);
    }
    expect(parts('canyon').filter((p) => p.name === 'mesas')).toHaveLength(24 * 3);
  });

  it('puts a lighthouse only by an ocean, its tower 6 m inland', () => {
    for (const id of ['atlantic', 'florida', 'hawaii', 'appalachian', 'gulf']) {
      const list = parts(id);
      const tower = list.filter((p) => p.name === 'lighthouse-tower');
      const ocean = biomeById(id).water?.kind === 'ocean';
      const has = biomeById(id).backdrop.includes('lighthouse');
      expect(tower.length, id).toBe(ocean && has ? 1 : 0);
      if (tower.length === 0) continue;
      const pts = tower[0].pts;
      const cx = pts.reduce((s, p) => s + p[0], 0) / pts.length;
      const cz = pts.reduce((s, p) => s + p[2], 0) / pts.length;
      const water = makeWater(biomeById(id), half, sceneSeed(id));
      expect(waterDistance(water, cx, cz)).toBeCloseTo(6, 6);
    }
  });

  it('builds only town, farm and skyline pieces on a terrain', () => {
    expect(parts('appalachian', true).some((p) => p.name === 'ridges')).toBe(false);
    const town = parts('smalltown', true);
    expect(town.some((p) => p.name === 'town')).toBe(true);
    expect(town.some((p) => p.name === 'hills')).toBe(false);
  });
});
