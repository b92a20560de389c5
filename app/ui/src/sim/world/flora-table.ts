// Which plants, rocks and small buildings stand around the lot in each landscape: counts in the
// near band (up to 180 m beyond the lot) and the far band (out to 1,150 m), scale ranges, tints
// picked per instance, the zone they keep to and the gap they leave to the lot's edge.

export type FloraZone = 'land' | 'shore' | 'water';

export interface FloraEntry {
  kind: string;
  near: number;
  /** 0 when missing. */
  far?: number;
  /** [min, max]; [0.8, 1.2] when missing. */
  scale?: readonly [number, number];
  tints?: readonly string[];
  /** "land" when missing. */
  zone?: FloraZone;
  /** Metres kept clear of the lot's edge. */
  minGap?: number;
}

type Row = readonly [
  kind: string,
  near: number,
  far: number,
  scale: readonly [number, number],
  extra?: Pick<FloraEntry, 'tints' | 'zone' | 'minGap'>,
];

const e = (rows: readonly Row[]): FloraEntry[] =>
  rows.map(([kind, near, far, scale, extra]) => ({ kind, near, far, scale, ...extra }));

/** The flora of each landscape, by landscape id, in drawing order. */
export const FLORA: Readonly<Record<string, readonly FloraEntry[]>> = {
  rocky: e([
    ['spruce', 46, 260, [0.8, 1.35]],
    ['fir', 22, 90, [0.8, 1.2]],
    ['aspen', 16, 60, [0.8, 1.2], { tints: ['#FFFFFF', '#F4F0C8', '#FFE9A0'] }],
    ['boulder', 18, 40, [0.6, 1.8]],
  ]),
  basin: e([
    ['sage', 140, 520, [0.6, 1.4], { tints: ['#FFFFFF', '#E8EED8', '#D8DCC0'] }],
    ['juniper', 10, 70, [0.7, 1.2]],
    ['rock', 14, 30, [0.5, 1.3]],
  ]),
  canyon: e([
    ['juniper', 26, 160, [0.6, 1.2]],
    ['sage', 50, 200, [0.6, 1.1], { tints: ['#FFFFFF', '#E8E0C8'] }],
    ['redrock', 22, 60, [0.6, 2.2]],
  ]),
  desert: e([
    ['saguaro', 22, 140, [0.7, 1.3]],
    ['joshua', 10, 50, [0.8, 1.2]],
    ['shrub', 60, 240, [0.4, 0.8], { tints: ['#B8C48A', '#A6B27A', '#C9C49A'] }],
    ['rock', 16, 40, [0.5, 1.4], { tints: ['#E0B890'] }],
  ]),
  pnw: e([
    ['redwood', 28, 120, [0.8, 1.25]],
    ['fir', 34, 260, [1, 1.6], { tints: ['#FFFFFF', '#D8E8D0'] }],
    ['shrub', 40, 0, [0.6, 1.2], { tints: ['#7EA860', '#6A9A58'] }],
    ['boulder', 6, 0, [0.6, 1.2], { tints: ['#A8C090'] }],
  ]),
  chaparral: e([
    ['oak', 22, 140, [0.7, 1.2]],
    ['shrub', 50, 260, [0.6, 1.3], { tints: ['#6E7E4A', '#80864E', '#5E6E44'] }],
    ['rock', 8, 20, [0.5, 1]],
  ]),
  prairie: e([
    ['grass', 160, 0, [0.7, 1.3], { tints: ['#FFFFFF', '#F0E0A0', '#E0E8B0'] }],
    ['hardwood', 6, 70, [0.8, 1.2]],
    ['haybale', 10, 30, [0.9, 1.1]],
  ]),
  northwoods: e([
    ['spruce', 30, 220, [0.7, 1.1]],
    ['fir', 24, 150, [0.8, 1.3], { tints: ['#FFFFFF', '#D8E6CC'] }],
    ['birch', 22, 80, [0.8, 1.2]],
    ['reeds', 30, 0, [0.8, 1.2], { zone: 'shore' }],
    ['boulder', 8, 0, [0.5, 1.2]],
  ]),
  appalachian: e([
    ['hardwood', 50, 300, [0.8, 1.3], { tints: ['#FFFFFF', '#E6F0D0', '#D0E0B8', '#F0E8C0'] }],
    ['fir', 10, 70, [0.9, 1.3]],
    ['rock', 10, 0, [0.5, 1.2]],
  ]),
  piedmont: e([
    ['loblolly', 40, 260, [0.85, 1.25]],
    ['hardwood', 14, 80, [0.8, 1.1]],
    ['redrock', 10, 0, [0.4, 0.8], { tints: ['#E09070'] }],
  ]),
  newengland: e([
    ['maple', 40, 260, [0.8, 1.25]],
    ['fir', 14, 90, [0.9, 1.4]],
    ['birch', 8, 30, [0.8, 1.1]],
    ['stonewall', 14, 0, [1, 1]],
    ['boulder', 8, 0, [0.5, 1.1]],
  ]),
  atlantic: e([
    ['grass', 120, 0, [0.8, 1.3], { tints: ['#F0F0C0', '#E0E8A8', '#FFFFFF'] }],
    ['fir', 12, 70, [0.6, 0.9], { tints: ['#FFFFFF', '#D8E0C0'] }],
    ['shrub', 30, 80, [0.6, 1.1], { tints: ['#7A9A5A', '#8AA466'] }],
    ['fence', 8, 0, [1, 1]],
  ]),
  gulf: e([
    ['liveoak', 16, 90, [0.8, 1.2]],
    ['cypress', 24, 160, [0.8, 1.2], { zone: 'water' }],
    ['reeds', 90, 0, [0.8, 1.3], { zone: 'shore' }],
    ['palmetto', 30, 0, [0.7, 1.1]],
  ]),
  florida: e([
    ['palm', 30, 160, [0.8, 1.3]],
    ['palmetto', 50, 80, [0.8, 1.2]],
    ['loblolly', 8, 60, [0.8, 1.1], { tints: ['#FFFFFF', '#E0EAC8'] }],
    ['grass', 40, 0, [0.8, 1.1], { zone: 'shore', tints: ['#F0F0C0'] }],
  ]),
  boreal: e([
    ['spruce', 60, 380, [0.6, 1], { tints: ['#FFFFFF', '#C8D4C8'] }],
    ['birch', 16, 60, [0.7, 1], { tints: ['#FFFFFF', '#FFE890'] }],
    ['snowdrift', 16, 40, [0.6, 1.6]],
  ]),
  tundra: e([
    ['snowdrift', 40, 160, [0.6, 2.2]],
    ['rock', 24, 60, [0.4, 1]],
    ['grass', 60, 0, [0.4, 0.7], { tints: ['#D8B880', '#C0A070', '#E0D0A0'] }],
  ]),
  hawaii: e([
    ['palm', 24, 120, [0.9, 1.4]],
    ['tropical', 40, 200, [0.7, 1.4]],
    ['lava', 24, 60, [0.5, 1.6]],
  ]),
  smalltown: e([
    [
      'house',
      10,
      30,
      [0.9, 1.1],
      { tints: ['#FFFFFF', '#F4E4C8', '#D8E4EE', '#F0D8C8', '#E0EAD0'], minGap: 14 },
    ],
    ['hardwood', 26, 140, [0.8, 1.2]],
    ['fence', 10, 0, [1, 1]],
  ]),
  urban: e([
    [
      'house',
      22,
      0,
      [1, 1.3],
      { tints: ['#FFFFFF', '#F4E4C8', '#D8E4EE', '#F0D0C0', '#D0D4D8', '#E8D8E8'], minGap: 10 },
    ],
    ['hardwood', 18, 60, [0.7, 1]],
    ['fence', 0, 0, [0.8, 1.2]],
  ]),
};
