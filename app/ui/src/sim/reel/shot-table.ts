// The built-in reel shots: a subject, its things and scatter, the season and light, and the
// camera's views. The alpine trees' points and the fjord's far target are our own composition.
import type { BuiltinShot, ShotItem } from './types';

const v = (x: number, y: number, z: number) => ({ x, y, z });
const SPRUCE = 'prop:vegSpruce';
const FIR = 'prop:vegFir';
const ASPEN = 'prop:vegAspen';
const BIRCH = 'prop:vegBirch';
const SHRUB = 'prop:vegShrub';
const SAGE = 'prop:vegSage';
const BOULDERS = 'prop:vegBoulders';

/** Trees at fixed points, their ids cycled. */
const trees = (ids: string[], at: [number, number][]): ShotItem[] =>
  at.map(([x, z], i) => ({ id: ids[i % ids.length], x, z, rot: (i * 47) % 360 }));

const ALPINE_TREES: [number, number][] = [
  [-14, -6],
  [-17, 2],
  [-19, 9],
  [-12, 14],
  [-6, 17],
  [2, 15],
  [8, 12],
  [12, 6],
  [15, -1],
  [13, -9],
  [7, -15],
  [-1, -18],
  [-9, -15],
  [-22, -3],
  [-24, 6],
  [18, 10],
  [20, -5],
  [4, 22],
];
const ALPINE_EDGE: [number, number][] = [
  [-30, 12],
  [-28, -12],
  [26, 16],
  [24, -14],
  [0, -28],
];
const FJORD_TREES: [number, number][] = [
  [9, -6],
  [-7, 4],
  [12, 9],
  [-3, -11],
  [3, 13],
];

export const REEL_SHOTS: readonly BuiltinShot[] = [
  {
    id: 'aframe-mtn',
    fips: '08111',
    biome: 'rocky',
    doy: 175,
    snow: 0,
    time: 18.3,
    clear: 700,
    sun: -35,
    flora: false,
    items: [
      { id: 'pack:aframe', x: 0, z: 0, rot: 90 },
      { id: 'firepit', x: -1.2, z: -4.6 },
      { id: 'hottub', x: 1.9, z: -5.2 },
      { id: 'firepit', x: 8.5, z: -6.5 },
      { id: 'cabin', x: 19, z: 9, rot: 120 },
    ],
    scatter: [
      { ids: [BOULDERS, 'rocks'], n: 26, r: [10, 80], seed: 3 },
      { ids: [SHRUB, SAGE], n: 70, r: [9, 110], seed: 4 },
    ],
    from: { s: v(0, 2.6, 0), at: [0.43, 0.42], dist: 10, h: 3.4, b: 180 },
    to: { s: v(0, 2.6, 0), at: [0.46, 0.53], dist: 20.5, h: 5.3, b: 180 },
  },
  {
    id: 'solar-cabin',
    fips: '30029',
    biome: 'northwoods',
    doy: 95,
    snow: 0,
    time: 16.6,
    sun: -140,
    items: [
      { id: 'vtcottage', x: 0, z: 0, rot: -75 },
      { id: 'cabin', x: 9.8, z: -1.7, rot: -60 },
      { id: 'car', x: 13.5, z: 3.6, rot: 30 },
      { id: 'firewood', x: -3.5, z: 3.8, rot: -75 },
    ],
    scatter: [
      { ids: ['pinetall', SPRUCE, ASPEN, ASPEN], n: 140, r: [26, 85], arc: [80, 215], seed: 11 },
      { ids: [SHRUB], n: 16, r: [10, 30], arc: [90, 200], seed: 12 },
    ],
    from: { s: v(1.5, 2, 0), at: [0.37, 0.5], dist: 15, h: 6.6, b: -35 },
    to: { s: v(1.5, 2, 0), at: [0.55, 0.5], dist: 14.5, h: 6.5, b: -35 },
  },
  {
    id: 'desert-cabin',
    fips: '06071',
    biome: 'desert',
    doy: 130,
    snow: 0,
    time: 17.9,
    clear: 60,
    at: [34.162, -116.33],
    turn: -160,
    items: [
      { id: 'prop:containerCabin', x: 0, z: 0, rot: 200 },
      { id: 'car', x: -5.5, z: 6, rot: 120 },
    ],
    scatter: [
      { ids: [SAGE, SAGE, SHRUB], n: 2500, r: [4, 170], seed: 21 },
      { ids: ['prop:vegJuniper'], n: 12, r: [9, 120], seed: 22 },
      { ids: [BOULDERS], n: 12, r: [15, 120], seed: 23 },
    ],
    from: { s: v(0, 1.3, 0), at: [0.48, 0.42], dist: 21, h: 9.7, b: 160 },
    to: { s: v(0, 1.3, 0), at: [0.48, 0.47], dist: 37, h: 14, b: 160 },
  },
  {
    id: 'snow-valley',
    fips: '08117',
    biome: 'rocky',
    doy: 25,
    snow: 1,
    time: 12.5,
    sun: 150,
    items: [{ id: 'cabin', x: 0, z: 0, rot: 180 }],
    scatter: [
      { ids: [SPRUCE, FIR], n: 420, r: [13, 130], arc: [-70, 80], seed: 31 },
      { ids: [SPRUCE, FIR], n: 70, r: [40, 130], arc: [80, 140], seed: 32 },
    ],
    from: { s: v(0, 1.6, 0), at: [0.65, 0.73], dist: 36, h: 9, b: 185 },
    to: { s: v(0, 1.6, 0), at: [0.63, 0.73], dist: 40.5, h: 9.6, b: 185 },
  },
  {
    id: 'alpine-cabins',
    fips: '08111',
    biome: 'newengland',
    doy: 185,
    snow: 0,
    time: 10.5,
    clear: 220,
    at: [46.5407, 11.6243],
    turn: -102,
    items: [
      { id: 'vtcottage', x: -1, z: 0, rot: 175 },
      { id: 'vtcottage', x: -6, z: 1.4, rot: 170 },
      ...trees([SPRUCE, 'pinetall', FIR], ALPINE_TREES),
      ...trees([SPRUCE, 'pinetall'], ALPINE_EDGE),
    ],
    scatter: [],
    from: { s: v(-3.5, 1.5, 0.6), at: [0.45, 0.7], dist: 20, h: 40, b: 180 },
    to: { s: v(-3.5, 1.5, 0.6), at: [0.68, 0.8], dist: 40, h: 36, b: 180 },
  },
  {
    id: 'forest-dome',
    fips: '41039',
    biome: 'pnw',
    doy: 165,
    snow: 0,
    time: 13.5,
    sun: 20,
    items: [
      { id: 'pack:dome', x: 0, z: 0, rot: 200 },
      { id: 'pack:dome', x: 16, z: 6, rot: 180 },
    ],
    scatter: [
      { ids: ['pinetall', SPRUCE, 'pinetall', FIR], n: 240, r: [5, 85], seed: 51 },
      { ids: [SHRUB], n: 40, r: [4, 45], seed: 52 },
      { ids: [BOULDERS, 'rocks'], n: 40, r: [3, 40], seed: 53 },
    ],
    from: { s: v(0, 2.2, 0), at: [0.6, 0.42], dist: 34.5, h: 1.4, b: 200 },
    to: { s: v(0, 2.2, 0), at: [0.6, 0.42], dist: 31, h: 1.45, b: 200 },
  },
  {
    id: 'earth-house',
    fips: '53009',
    biome: 'pnw',
    doy: 200,
    snow: 0,
    time: 15.5,
    at: [58.99098, 6.13744],
    turn: 0,
    items: [
      { id: 'prop:turfhouse', x: 0, z: 0, rot: 40 },
      { id: 'prop:turfhouse', x: 5.3, z: -12.3, rot: 40 },
      ...trees([SPRUCE, BIRCH], FJORD_TREES),
    ],
    scatter: [
      { ids: [BIRCH, SPRUCE, BIRCH], n: 80, r: [10, 60], arc: [275, 350], seed: 61 },
      { ids: [BIRCH, SPRUCE], n: 50, r: [14, 60], arc: [95, 165], seed: 64 },
      { ids: [SHRUB], n: 90, r: [6, 40], seed: 62 },
    ],
    from: { p: v(14.14, 8, 16.85), t: v(-200, 0, -400) },
    mid: { p: v(11.25, 8.5, 13.41), t: v(-200, 0, -400) },
    to: { p: v(6.11, 8.6, 7.28), t: v(-200, 0, -400) },
  },
  {
    id: 'garden-top',
    fips: '15001',
    biome: 'canyon',
    doy: 175,
    snow: 0,
    time: 16.6,
    sun: -45,
    items: [
      ...Array.from({ length: 12 }, (_, k) => ({ id: 'marketrow', x: 0, z: 1.2 * k })),
      ...Array.from({ length: 4 }, (_, k) => ({
        id: 'prop:cattlePanelHoop',
        x: -7 + 5 * k,
        z: 6.6,
      })),
      { id: 'greenhouse', x: -12, z: -9, rot: 80 },
      { id: 'shed', x: -19, z: 4 },
      { id: 'shed', x: -20, z: 13, rot: 90 },
      { id: 'compostbays', x: 18, z: 3 },
    ],
    scatter: [
      {
        ids: ['prop:vegPalm', 'prop:vegOak', 'prop:vegMaple', SHRUB],
        n: 320,
        r: [17, 62],
        c: [0, 6.6],
        seed: 71,
      },
    ],
    from: { p: v(3.89, 40, 4.12), t: v(0.42, 0, 3.63) },
    to: { p: v(3.92, 39, 4.39), t: v(0.5, 0, 3.66) },
  },
];

/** Lakes a built-in shot adds: the fjord below the turf houses. */
export const SHOT_LAKES: Readonly<Record<string, [number, number][]>> = {
  'earth-house': [[-200, -400]],
};
