// The ground's costs: loading a terrain from PNG tiles against decoding the same tiles alone, and
// the ground cover at its 130,000-tuft cap against a bare loop filling the same instance matrices.
import { bench, describe } from 'vitest';
import { InstancedMesh, BufferGeometry, MeshBasicMaterial, Matrix4 } from 'three';
import { scatterCover, MAX_TUFTS, STRIDE } from './cover';
import { GroundCover } from './ground-cover';
import { loadTerrain } from './load';
import { decodeTerrarium, type TileReader } from './tiles';
import { decodePng, FLAT_COVER, hill, tilePng } from './testing';

const LAT = 36.1;
const LON = -83.9;
const HILL = hill(LAT, LON, 300, 60, 900);

// Every tile a load asks for, as PNG bytes, made once before timing.
const pngs = new Map<string, ArrayBuffer>();
const record: TileReader = (z, x, y) => {
  const bytes = tilePng(z, x, y, HILL);
  pngs.set(`${z}/${x}/${y}`, new Uint8Array(bytes).buffer);
  return Promise.resolve(new Float32Array(256 * 256));
};
await loadTerrain(LAT, LON, 31.8, { tiles: record, lidar: () => Promise.resolve(null) });

/** Reads tiles from the recorded PNGs, decoding each on every ask (no cache between loads). */
const fromPngs: TileReader = async (z, x, y) => {
  const png = pngs.get(`${z}/${x}/${y}`);
  return png ? decodeTerrarium(await decodePng(png)) : null;
};

describe('terrain', () => {
  bench(
    'loadTerrain from PNG tiles',
    async () => {
      await loadTerrain(LAT, LON, 31.8, { tiles: fromPngs, lidar: () => Promise.resolve(null) });
    },
    { time: 3000 },
  );
  bench(
    'decoding the same PNG tiles alone',
    async () => {
      for (const png of pngs.values()) decodeTerrarium(await decodePng(png));
    },
    { time: 3000 },
  );
});

// A lot large enough that the prairie's cover reaches the cap.
const HALF = 201;

describe('ground cover at its cap', () => {
  const cover = new GroundCover();
  bench(
    'GroundCover.build, 130,000 tufts',
    () => {
      cover.build('prairie', HALF, FLAT_COVER, 1);
    },
    { time: 3000 },
  );
  const geo = new BufferGeometry();
  const mat = new MeshBasicMaterial();
  const m = new Matrix4();
  const data = scatterCover('prairie', HALF, FLAT_COVER, 1)!.tufts;
  bench(
    'bare loop filling the same instance matrices',
    () => {
      const mesh = new InstancedMesh(geo, mat, MAX_TUFTS);
      for (let k = 0; k < MAX_TUFTS; k++) {
        const o = (k % (data.length / STRIDE)) * STRIDE;
        m.makeTranslation(data[o], data[o + 1], data[o + 2]);
        mesh.setMatrixAt(k, m);
      }
      mesh.dispose();
    },
    { time: 3000 },
  );
});
