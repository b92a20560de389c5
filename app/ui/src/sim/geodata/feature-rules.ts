// How mapped features become the neighbourhood's pieces: road kinds and widths, the surfaces that
// make a road dirt, and which node tags name which piece of street furniture.

export type RoadKind = 'major' | 'street' | 'service' | 'driveway' | 'track' | 'path';

/** Default widths (m) by kind. */
export const ROAD_WIDTH_M: Readonly<Record<RoadKind, number>> = {
  major: 10,
  street: 7,
  service: 4.5,
  driveway: 3.2,
  track: 3,
  path: 1.5,
};

/** `highway` values by road kind; `service` splits into driveway and service by its own tag. */
export const HIGHWAY_KINDS: Readonly<Record<string, RoadKind>> = Object.fromEntries([
  ...['motorway', 'trunk', 'primary', 'secondary', 'tertiary'].flatMap((k) => [
    [k, 'major'],
    [`${k}_link`, 'major'],
  ]),
  ...['residential', 'unclassified', 'living_street', 'road'].map((k) => [k, 'street']),
  ['service', 'service'],
  ['track', 'track'],
  ...['footway', 'path', 'cycleway', 'bridleway', 'steps', 'pedestrian'].map((k) => [k, 'path']),
]) as Record<string, RoadKind>;

/** A major road's width per lane (m) and its least width. */
export const LANE_M = 3.4;
export const MAJOR_MIN_M = 7;
export const PARKING_AISLE_M = 5.5;

/** Surfaces that make a road dirt. */
export const DIRT_SURFACES: ReadonlySet<string> = new Set([
  'unpaved',
  'gravel',
  'fine_gravel',
  'dirt',
  'ground',
  'earth',
  'compacted',
  'sand',
  'grass',
  'mud',
  'pebblestone',
]);

export type InfraKind =
  'pole' | 'tower' | 'transformer' | 'lamp' | 'hydrant' | 'watertower' | 'cabinet' | 'mast';

type Tags = Readonly<Record<string, string | undefined>>;

/** A node's piece of street furniture: the first rule that matches. */
export const INFRA_RULES: readonly { kind: InfraKind; test(t: Tags): boolean }[] = [
  { kind: 'pole', test: (t) => t.power === 'pole' || t.man_made === 'utility_pole' },
  { kind: 'tower', test: (t) => t.power === 'tower' || t.power === 'portal' },
  { kind: 'transformer', test: (t) => t.power === 'transformer' },
  { kind: 'lamp', test: (t) => t.highway === 'street_lamp' },
  { kind: 'hydrant', test: (t) => t.emergency === 'fire_hydrant' },
  { kind: 'watertower', test: (t) => t.man_made === 'water_tower' },
  { kind: 'cabinet', test: (t) => t.man_made === 'street_cabinet' },
  {
    kind: 'mast',
    test: (t) =>
      t.man_made === 'mast' ||
      (t.man_made === 'tower' &&
        (t['tower:type'] === undefined ||
          t['tower:type'] === 'communication' ||
          t['tower:type'] === 'telecom')),
  },
];

/** Where a transformer stands on the ground rather than up a pole. */
export const PAD_LOCATIONS: ReadonlySet<string> = new Set([
  'platform',
  'pad',
  'ground',
  'street_cabinet',
]);

/** Wall heights (m) of untagged buildings by footprint area: the first row whose limit exceeds it. */
export const WALL_BY_AREA: readonly (readonly [number, number])[] = [
  [20, 2.3],
  [70, 2.7],
  [450, 3],
  [2000, 4.6],
  [Infinity, 6.5],
];
