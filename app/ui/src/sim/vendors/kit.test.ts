import { describe, expect, it } from 'vitest';
import { Group, Texture } from 'three';
import { buildLowPoly } from '../models/lowpoly';
import { modelSeed, seededRandom } from '../models/palette';
import { isSolidPart, type SolidPart } from '../models/types';
import { VENDOR_PRODUCTS } from './data';
import { registerMakerModels } from './items';
import { MOUNT_PREFIX, PANEL_STAND_TILT, plateBacking, vendorModel } from './kit';
import {
  brandPlates,
  logoFile,
  logoSize,
  parseManifest,
  SAMPLE_PLATE,
  type PlateDeps,
} from './plates';

/** The extents (x, y, z) of a product's own solids, leaving out what it stands or hangs on. */
function extents(parts: SolidPart[]): [number, number, number] {
  const lo = [Infinity, Infinity, Infinity];
  const hi = [-Infinity, -Infinity, -Infinity];
  for (const p of parts)
    for (const pt of p.pts)
      for (let i = 0; i < 3; i++) {
        lo[i] = Math.min(lo[i], pt[i]);
        hi[i] = Math.max(hi[i], pt[i]);
      }
  return [hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]];
}

/** What a product's solids should span: its depth along x, height and width along z; a panel tilted on its stand. */
function expected(dims: [number, number, number], panel: boolean): [number, number, number] {
  const [w, d, h] = dims;
  if (!panel) return [d, h, w];
  const t = (PANEL_STAND_TILT * Math.PI) / 180;
  return [d * Math.cos(t) + h * Math.sin(t), d * Math.sin(t) + h * Math.cos(t), w];
}

describe('maker models', () => {
  it('every product draws the same geometry twice, spans its own size, and marks a plate (panels carry none)', () => {
    registerMakerModels();
    for (const row of VENDOR_PRODUCTS) {
      const a = buildLowPoly(row.id);
      const b = buildLowPoly(row.id);
      expect([
        row.id,
        Buffer.from(a.arrays.position.buffer).equals(Buffer.from(b.arrays.position.buffer)),
      ]).toEqual([row.id, true]);
      expect(a.arrays.color).toEqual(b.arrays.color);
      const { parts, plate } = vendorModel(row, seededRandom(modelSeed(row.id)));
      const panel = row.cat === 'solar-panel';
      const own = parts
        .filter(isSolidPart)
        .filter(
          (p) =>
            !p.name.startsWith(MOUNT_PREFIX) &&
            (!panel || p.name === 'module' || p.name === 'cells'),
        );
      const got = extents(own);
      const want = expected(row.dims, panel);
      for (let i = 0; i < 3; i++) {
        // within 3 cm and 6 % of the size: small knobs and handles may stand proud
        expect([row.id, i, Math.abs(got[i] - want[i]) <= 0.03 + 0.06 * want[i]]).toEqual([
          row.id,
          i,
          true,
        ]);
      }
      expect([row.id, plate !== undefined]).toEqual([row.id, !panel]);
    }
  });

  it('the power station sits on wheels with a pull handle, its plate low on the front, toward one side', () => {
    const row = VENDOR_PRODUCTS[0];
    const { parts, plate } = vendorModel(row, seededRandom(modelSeed(row.id)));
    const names = new Set(parts.filter(isSolidPart).map((p) => p.name));
    for (const n of [
      'bumper',
      'shell',
      'front-panel',
      'screen',
      'power-button',
      'wheel',
      'hub',
      'pull-handle',
      'top-handle',
      'brand-plate',
    ])
      expect([n, names.has(n)]).toEqual([n, true]);
    expect(parts.filter((p) => isSolidPart(p) && p.name === 'ac-outlet')).toHaveLength(5);
    expect(plate?.n).toEqual([1, 0, 0]);
    expect(plate?.c[0]).toBeCloseTo(row.dims[1] / 2);
    expect(plate?.w).toBeCloseTo(Math.min(0.16, 0.3 * row.dims[0]));
    expect(plate?.c[2]).not.toBe(0);
  });

  it('a plate backs a light body darker and a dark body lighter', () => {
    const light = plateBacking('#e6e6e2');
    const dark = plateBacking('#202020');
    expect(light[0]).toBeLessThan(Math.pow(0xe6 / 255, 2.2));
    expect(dark[0]).toBeGreaterThan(Math.pow(0x20 / 255, 2.2));
  });
});

describe('brand plates', () => {
  it.each([
    ['the shipped empty list leaves every brand blank', {}, false, undefined],
    ['the plate flag previews the sample plate', {}, true, SAMPLE_PLATE],
    [
      'a listed brand shows its own file, flag or not',
      { EcoFlow: 'ecoflow.svg' },
      true,
      'ecoflow.svg',
    ],
    ['a path or address in the list is not read', { EcoFlow: '../x.png' }, false, undefined],
    ['a list that is not an object counts as empty', ['EcoFlow'], false, undefined],
  ])('%s', (_why, list, sample, file) => {
    expect(logoFile('EcoFlow', parseManifest(list), sample)).toBe(file);
  });

  it('a wide logo fills 0.92 of the plate width, a tall one 0.85 of its height', () => {
    expect(logoSize({ w: 0.16, h: 0.035 }, 8)).toEqual({ w: 0.16 * 0.92, h: (0.16 * 0.92) / 8 });
    expect(logoSize({ w: 0.16, h: 0.035 }, 2)).toEqual({ w: 0.035 * 0.85 * 2, h: 0.035 * 0.85 });
  });

  const plates = (list: unknown, sample: boolean) => {
    const asked: string[] = [];
    let loaded = 0;
    let lists = 0;
    const deps: PlateDeps = {
      manifest: () => {
        lists++;
        return Promise.resolve(list);
      },
      picture: (url) => {
        asked.push(url);
        return Promise.resolve({ texture: new Texture(), aspect: 4 });
      },
      sample,
      loaded: () => loaded++,
    };
    return { p: brandPlates(deps), asked, lists: () => lists, loaded: () => loaded };
  };
  const logoOf = (g: Group) => g.getObjectByName('brand-plate')?.getObjectByName('brand-logo');

  it('with the empty list the plates stay blank; with the flag the sample plate is laid, the list read once', async () => {
    const blank = plates({}, false);
    const g = new Group();
    await blank.p.decorate(g, 'v-ecoflow-delta-pro-3');
    expect(g.getObjectByName('brand-plate')).toBeDefined();
    expect(logoOf(g)).toBeUndefined();
    expect(blank.asked).toEqual([]);

    const sample = plates({}, true);
    const a = new Group();
    const b = new Group();
    await sample.p.decorate(a, 'v-ecoflow-delta-pro-3');
    await sample.p.decorate(b, 'v-tesla-powerwall-3');
    expect(logoOf(a)?.scale.x).toBeCloseTo(0.035 * 0.85 * 4);
    expect(logoOf(b)).toBeDefined();
    expect(sample.lists()).toBe(1);
    expect(sample.asked).toEqual(['/sim/vendor-logos/sample-plate.png']);
    expect(sample.loaded()).toBe(2);
  });

  it('panels and other models get no plate; a failed list or picture leaves it blank', async () => {
    const s = plates({}, true);
    const panel = new Group();
    await s.p.decorate(panel, 'v-longi-hi-mo-x6');
    await s.p.decorate(panel, 'cabin');
    expect(panel.children).toHaveLength(0);
    const failing = brandPlates({
      manifest: () => Promise.reject(new Error('offline')),
      picture: () => Promise.reject(new Error('offline')),
      sample: true,
      loaded: () => {
        throw new Error('nothing should load');
      },
    });
    const g = new Group();
    await failing.decorate(g, 'v-ecoflow-delta-pro-3');
    expect(logoOf(g)).toBeUndefined();
  });
});
