// The sun map and the best solar spots of a 5-acre lot with 300 tree crowns, each beside one bare
// pass over the same cells (the cells walked and their ground read, no ray cast), and held
// against the second and two seconds they should stay under.
import { afterAll, bench, describe } from 'vitest';
import { median } from '../../lib/bench';
import { SQ_M_PER_ACRE } from '../geo/metres';
import type { CrownCaster } from './casters';
import { buildSunMap, sunGrid, type SunSite } from './sunmap';
import { solarSpotsFor, type SpotSite } from './spots';

const ROUNDS = 5;
const HOOK_MS = 120_000;
const HALF = Math.sqrt(5 * SQ_M_PER_ACRE) / 2;
const LAT = 35.8;

/** A fixed scatter of 300 crowns over the lot (a small linear congruential sequence). */
function crowns(): CrownCaster[] {
  let s = 12345;
  const next = () => (s = (s * 1103515245 + 12345) % 2 ** 31) / 2 ** 31;
  return Array.from({ length: 300 }, (_, i) => {
    const h = 8 + next() * 18;
    return {
      x: (next() * 2 - 1) * HALF,
      z: (next() * 2 - 1) * HALF,
      y0: h * 0.35,
      y1: h,
      r: 2 + next() * 3,
      id: `t${i}`,
      ever: next() < 0.3,
    };
  });
}

const ground = (x: number, z: number) => 0.02 * x + 0.01 * z;
const casters = { crowns: crowns(), prisms: [] };
const trunkFree = (x: number, z: number) =>
  !casters.crowns.some((c) => Math.hypot(c.x - x, c.z - z) < 4.5);
const mapSite: SunSite = {
  half: HALF,
  lat: LAT,
  heightAt: ground,
  casters,
  keep: () => true,
  boxes: [],
};
const spotSite: SpotSite = {
  lat: LAT,
  box: { x0: -HALF, x1: HALF, z0: -HALF, z1: HALF },
  heightAt: ground,
  casters,
  fits: trunkFree,
};

/** The sun map's cells walked and their ground read, nothing cast. */
function bareMapPass(): number {
  const { cell, t } = sunGrid(HALF);
  let s = 0;
  for (let i = 0; i < t; i++)
    for (let j = 0; j < t; j++) s += ground((j - (t - 1) / 2) * cell, (i - (t - 1) / 2) * cell);
  return s;
}

/** The spots' 2 m candidates walked, each fit tested and its ground read, nothing cast. */
function bareSpotPass(): number {
  let s = 0;
  for (let z = Math.ceil(-HALF / 2) * 2; z <= HALF; z += 2)
    for (let x = Math.ceil(-HALF / 2) * 2; x <= HALF; x += 2)
      if (trunkFree(x, z)) s += ground(x, z);
  return s;
}

function timed(fn: () => unknown): number {
  const times: number[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    const t = performance.now();
    fn();
    times.push(performance.now() - t);
  }
  return median(times);
}

function aimLine(what: string, ms: number, peer: string, peerMs: number, aimMs: number): void {
  process.stdout.write(
    `AIM\t${what}\t${ms.toFixed(1)}\t${peer}\t${peerMs.toFixed(3)}\t${(ms / peerMs).toFixed(0)}\t< ${aimMs} ms\t${ms < aimMs ? 'met' : 'MISSED'}\n`,
  );
}

afterAll(() => {
  const map = timed(() => buildSunMap(mapSite).mesh.dispose());
  const bareMap = timed(bareMapPass);
  const spots = timed(() => solarSpotsFor(spotSite));
  const bareSpots = timed(bareSpotPass);
  aimLine('sun map, 5 acres, 300 crowns, median', map, 'bare pass over its cells', bareMap, 1000);
  aimLine(
    'solar spots, 5 acres, 300 crowns, median',
    spots,
    'bare pass over its candidates',
    bareSpots,
    2000,
  );
}, HOOK_MS);

describe('trees and sun on 5 acres', () => {
  bench(
    'buildSunMap',
    () => {
      buildSunMap(mapSite).mesh.dispose();
    },
    { iterations: 2, time: 0 },
  );
  bench(
    'solarSpotsFor',
    () => {
      solarSpotsFor(spotSite);
    },
    { iterations: 2, time: 0 },
  );
});
