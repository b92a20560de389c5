// Writes the reel's eight matched shot files (<name>.json and <name>.bin) into the folder given
// (app/ui/public/survey/media/_mm in `make ui`). They are generated stand-ins, not camera tracks
// matched to real film: each comes from its built-in shot, its 136 cameras sampled along that
// shot's own views, its terrain three 257 × 257 grids of our own noise. Same bytes every run.
// Run with tsx: node cannot import the designer's TypeScript tables by itself.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { REEL_SHOTS, SHOT_LAKES } from '../../app/ui/src/sim/reel/shot-table.ts';
import { DEFAULT_FOV, shotPoseAt, turnShot } from '../../app/ui/src/sim/reel/views.ts';
import { subjectOf } from '../../app/ui/src/sim/reel/plan.ts';
import { COUNTY_PLACES } from './places.mjs';

const CAMS = 136;
/** Near, mid and far grids: samples a side and spacing (m). */
const LEVELS = [
  [257, 1],
  [257, 20],
  [257, 200],
];
/** Noise octaves: wavelength (m) and amplitude (m). */
const OCTAVES = [
  [9000, 420],
  [2600, 160],
  [700, 38],
  [160, 6],
  [40, 0.8],
];
/** Samples fall between lattice points, where value noise is flat. */
const LATTICE_OFFSET = 0.37;
/** Cameras stay at least this far above the generated ground (m). */
const CAMERA_CLEAR_M = 0.8;

/** An integer hash of a lattice point and a seed, in [0, 1). */
function hash(i, j, seed) {
  let h = Math.imul(i, 374761393) ^ Math.imul(j, 668265263) ^ Math.imul(seed, 1274126177);
  h = Math.imul(h ^ (h >>> 13), 1274126177);
  h ^= h >>> 16;
  return (h >>> 0) / 4294967296;
}

/** Smooth value noise in [-1, 1] at (x, z) in lattice units. */
function valueNoise(x, z, seed) {
  const i = Math.floor(x);
  const j = Math.floor(z);
  const fx = x - i;
  const fz = z - j;
  const sx = fx * fx * (3 - 2 * fx);
  const sz = fz * fz * (3 - 2 * fz);
  const a = hash(i, j, seed) + (hash(i + 1, j, seed) - hash(i, j, seed)) * sx;
  const b = hash(i, j + 1, seed) + (hash(i + 1, j + 1, seed) - hash(i, j + 1, seed)) * sx;
  return 2 * (a + (b - a) * sz) - 1;
}

const seedOf = (name) => [...name].reduce((s, c) => (Math.imul(s, 31) + c.charCodeAt(0)) | 0, 7);

/** The generated ground of a shot (m, relative to its elevation), level at the origin. */
function groundOf(name) {
  const seed = seedOf(name);
  const raw = (x, z) =>
    OCTAVES.reduce(
      (h, [w, amp], k) =>
        h + amp * valueNoise(x / w + LATTICE_OFFSET, z / w - LATTICE_OFFSET, seed + k),
      0,
    );
  const zero = raw(0, 0);
  return (x, z) => raw(x, z) - zero;
}

/** The terrain file: six header floats, then the three grids row by row (rows along z). */
function terrainBytes(ground) {
  const floats = [LEVELS.flat(), ...LEVELS.map(([n, d]) => gridOf(n, d, ground))];
  const total = floats.reduce((s, f) => s + f.length, 0);
  const out = new DataView(new ArrayBuffer(total * 4));
  let at = 0;
  for (const list of floats) for (const v of list) out.setFloat32(4 * at++, v, true);
  return new Uint8Array(out.buffer);
}

function gridOf(n, d, ground) {
  const half = ((n - 1) * d) / 2;
  const h = new Float32Array(n * n);
  for (let i = 0; i < n; i++)
    for (let j = 0; j < n; j++) h[i * n + j] = ground(-half + j * d, -half + i * d);
  return h;
}

const sub = (a, b) => [a.x - b.x, a.y - b.y, a.z - b.z];
const unit = (v) => {
  const l = Math.hypot(...v) || 1;
  return v.map((c) => c / l);
};
const round = (v) => v.map((c) => Math.round(c * 1e5) / 1e5);

/** 136 cameras along the shot's views, over the generated ground. */
function camsOf(shot, ground) {
  const fov = shot.fov ?? DEFAULT_FOV;
  const s = subjectOf(shot);
  const base = ground(s.x, s.z);
  return Array.from({ length: CAMS }, (_, k) => {
    const { p, t } = shotPoseAt({ ...shot, fov }, k / (CAMS - 1));
    const lift = base + Math.max(0, ground(p.x, p.z) + CAMERA_CLEAR_M - (p.y + base));
    const pos = { x: p.x, y: p.y + lift, z: p.z };
    const f = unit(sub({ x: t.x, y: t.y + lift, z: t.z }, pos));
    // Up: the vertical made square to the forward vector.
    const u = unit([-f[0] * f[1], 1 - f[1] * f[1], -f[2] * f[1]]);
    return { p: round([pos.x, pos.y, pos.z]), f: round(f), u: round(u) };
  });
}

/** The shot file of a built-in shot, turned as its spot says. */
function shotFile(row, ground) {
  const shot = turnShot(row, row.at ? (row.turn ?? 0) : 0);
  const county = COUNTY_PLACES[row.fips];
  const [lat, lon] = row.at ?? [county.lat, county.lon];
  return {
    shot: row.id,
    fips: row.fips,
    biome: row.biome,
    doy: row.doy,
    time: row.time,
    snow: row.snow,
    lat,
    lon,
    elev: county.elev,
    terrain: `${row.id}.bin`,
    sun: null,
    fov: row.fov ?? DEFAULT_FOV,
    cams: camsOf(shot, ground),
    items: shot.items.map((it) => ({
      id: it.id,
      x: it.x,
      y: 0,
      z: it.z,
      rot: it.rot ?? 0,
      scale: 1,
    })),
    scatter: shot.scatter,
    ...(row.clear !== undefined ? { clear: row.clear } : {}),
    ...(SHOT_LAKES[row.id] ? { lakes: SHOT_LAKES[row.id] } : {}),
    scale: 1,
  };
}

const out = process.argv[2];
if (!out) {
  console.error('usage: tsx tools/reel/make-shots.mjs <folder>');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
let bytes = 0;
for (const row of REEL_SHOTS) {
  const ground = groundOf(row.id);
  const bin = terrainBytes(ground);
  writeFileSync(join(out, `${row.id}.bin`), bin);
  writeFileSync(join(out, `${row.id}.json`), JSON.stringify(shotFile(row, ground)) + '\n');
  bytes += bin.length;
}
console.log(
  `reel shots: ${REEL_SHOTS.length} stand-in shot files, ${bytes} terrain bytes in ${out}`,
);
