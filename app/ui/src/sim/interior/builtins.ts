// The interiors of the home models whose files carry no floor plan of their own. Rectangles
// default to rigid walls (0.1 m), a gable ceiling, a hard-walled home with a roof flue; round
// floors to canvas walls (0.03 m), a cone ceiling, a canvas home with a stove jack.
import type { Face, InteriorOpening, InteriorSpec } from './spec';

const door = (face: Face, u: number, w = 0.9, h = 1.95): InteriorOpening => ({
  face,
  u,
  w,
  h,
  z: 0,
  kind: 'door',
});
const win = (face: Face, u: number, w = 0.9, h = 0.9, z = 0.9): InteriorOpening => ({
  face,
  u,
  w,
  h,
  z,
  kind: 'window',
});
/** The plain 0.9 m window at sill 0.9 m, on each side named. */
const wins = (...at: [Face, number][]): InteriorOpening[] => at.map(([f, u]) => win(f, u));

function rect(
  [x0, x1, y0, y1, z]: [number, number, number, number, number],
  [wall, ridge]: [number, number],
  openings: InteriorOpening[],
  extra: Partial<InteriorSpec> = {},
): InteriorSpec {
  return {
    v: 1,
    floor: { x0, x1, y0, y1, z },
    ceiling_at_wall: wall,
    ceiling_at_ridge: ridge,
    profile: 'gable',
    wall_thickness: 0.1,
    openings,
    shell: true,
    kind: 'hard',
    use: 'home',
    flue: 'roof',
    ...extra,
  };
}

function round(
  [r, z]: [number, number],
  [wall, ridge]: [number, number],
  openings: InteriorOpening[],
  extra: Partial<InteriorSpec> = {},
): InteriorSpec {
  return {
    v: 1,
    floor: { x0: -r, x1: r, y0: -r, y1: r, z },
    round: r,
    ceiling_at_wall: wall,
    ceiling_at_ridge: ridge,
    profile: 'cone',
    wall_thickness: 0.03,
    openings,
    shell: true,
    kind: 'canvas',
    use: 'home',
    flue: 'jack',
    ...extra,
  };
}

const FLAT = { profile: 'flat' } as const;

export const BUILTIN_INTERIORS: Readonly<Record<string, InteriorSpec>> = {
  cabin: rect(
    [-2.13, 2.13, -1.6, 1.75, 0.31],
    [2.1, 2.8],
    [
      door('-Y', -0.9, 0.94),
      ...wins(['-Y', 1.1]),
      win('+Y', 0, 1.2),
      ...wins(['+X', 0], ['-X', 0]),
    ],
  ),
  vtcottage: rect(
    [-3.05, 3.05, -2.44, 2.44, 0.47],
    [2.3, 3.6],
    [
      door('-Y', 0, 0.88),
      ...wins(['-Y', -1.8], ['-Y', 1.8], ['+Y', -1.5], ['+Y', 1.5], ['+X', 0], ['-X', 0]),
    ],
  ),
  modular: rect(
    [-4.57, 4.57, -3.05, 3.05, 0.96],
    [2.44, 2.44],
    [
      door('-Y', -1.2, 0.88),
      ...wins(['-Y', -3.2], ['-Y', 1.4], ['-Y', 3.4], ['+Y', -3], ['+Y', 0], ['+Y', 3]),
      ...wins(['+X', 0], ['-X', 0]),
    ],
    FLAT,
  ),
  aframe: rect(
    [-3, 3.05, -2.3, 2.3, 0.51],
    [0.3, 3.6],
    [
      door('+X', 0, 1),
      win('+X', -1.4, 0.8, 1.2, 0.5),
      win('+X', 1.4, 0.8, 1.2, 0.5),
      win('-X', 0, 1.4, 1.4, 0.6),
    ],
  ),
  containerCabin: rect(
    [-1.17, 1.17, -2.95, 2.95, 0.52],
    [2.2, 2.2],
    [door('+X', 1, 0.92, 2), win('+X', -1.4, 1.2)],
    FLAT,
  ),
  hobbit: rect(
    [-3.2, 2.86, -2.3, 2.3, 0.12],
    [1.9, 2.5],
    [door('+X', 0, 1, 1.48), win('+X', -1.4, 0.8, 0.8, 0.8), win('+X', 1.4, 0.8, 0.8, 0.8)],
    { profile: 'arch' },
  ),
  treehouse: rect(
    [-1.2, 1.2, -1.2, 1.2, 1.95],
    [1.9, 2.4],
    wins(['+X', 0], ['-X', 0], ['+Y', 0], ['-Y', 0]),
    { keepClear: [{ x0: 0.86, x1: 1.48, y0: 0.27, y1: 0.93, name: 'floor hatch' }] },
  ),
  shed: rect(
    [-1.8, 1.8, -1.5, 1.5, 0.16],
    [2, 2.6],
    [door('+X', 0, 1.4, 1.84), ...wins(['+Y', 0])],
    {
      use: 'store',
    },
  ),
  bathhouse: rect(
    [-1.2, 1.2, -1, 1.4, 0.34],
    [2, 2.1],
    [door('+X', 0.4, 0.76, 1.94), win('-X', 0, 0.6, 0.5, 1.4)],
    { use: 'bath', profile: 'flat' },
  ),
  outhouse: rect([-0.71, 0.65, -0.68, 0.68, 0.16], [2, 2.1], [door('+X', 0, 0.7, 1.9)], {
    use: 'toilet',
  }),
  canvasouthouse: rect([-0.85, 0.85, -0.85, 0.85, 0.05], [1.8, 1.9], [door('+X', 0, 0.8, 1.8)], {
    use: 'toilet',
    kind: 'canvas',
    profile: 'flat',
  }),
  barnhouse: rect(
    [-10.8, 10.8, -3.8, 3.8, 0.35],
    [2.7, 6.9],
    [
      door('-Y', -2.4, 0.95, 2.1),
      win('-Y', -7.5, 1.8, 1.6, 0.6),
      win('-Y', -4.6, 1.2, 1.6, 0.6),
      win('-Y', 1, 3, 2, 0.4),
      win('-Y', 5.6, 1.2, 1.6, 0.6),
      win('-Y', 8.6, 1.8, 1.6, 0.6),
      win('+Y', -7, 1.4, 1.4),
      win('+Y', -2, 1.4, 1.4),
      win('+Y', 3, 1.4, 1.4),
      win('+Y', 8, 1.4, 1.4),
      win('+X', 0, 3.2, 3.6, 0.3),
      win('-X', 0, 3.2, 3.6, 0.3),
    ],
  ),
  barndo: rect(
    [-9, 9, -5.95, 5.95, 0.15],
    [3.2, 3.6],
    [
      door('-Y', -3, 0.92, 2.05),
      win('-Y', -6.8, 1.2, 1.4),
      win('-Y', 0.4, 1.8, 1.4),
      win('-Y', 3.8, 1.2, 1.4),
      win('-Y', 6.8, 1.2, 1.4),
      win('+Y', -6, 1.2, 1.2),
      win('+Y', -1, 1.2, 1.2),
      win('+Y', 4, 1.2, 1.2),
      win('+X', -3, 1.2, 1.2),
      win('+X', 3, 1.2, 1.2),
      win('-X', -3, 1.2, 1.2),
      win('-X', 3, 1.2, 1.2),
    ],
    FLAT,
  ),
  roundhouse: round([7.6, 0.6], [2.9, 5.6], [door('-Y', 0, 0.91, 2.03)], {
    kind: 'hard',
    flue: 'roof',
    profile: 'cone',
  }),
  farmhouse1: rect(
    [-7.5, 7.5, -4.15, 4.15, 0.6],
    [2.44, 2.44],
    [
      door('-Y', 0, 0.92, 2.03),
      ...wins(['-Y', -5.3], ['-Y', -3.1], ['-Y', 3.1], ['-Y', 5.3], ['+Y', -5], ['+Y', 2]),
      ...wins(['+Y', 5], ['+X', -1.5], ['+X', 1.5], ['-X', -1.5], ['-X', 1.5]),
    ],
    FLAT,
  ),
  farmhouse2: rect(
    [-5.95, 5.95, -4.15, 4.15, 0.6],
    [2.44, 2.44],
    [
      door('-Y', 0, 0.92, 2.03),
      ...wins(['-Y', -4.4], ['-Y', -2.2], ['-Y', 2.2], ['-Y', 4.4], ['+Y', -4], ['+Y', 0]),
      ...wins(['+Y', 4], ['+X', 0], ['-X', 0]),
    ],
    FLAT,
  ),
  turfhouse: rect(
    [-7.6, 7.6, -3.45, 3.45, 0.35],
    [2.4, 4.3],
    [
      door('-Y', 0, 0.9, 2),
      ...wins(['-Y', -5.5], ['-Y', -3.3], ['-Y', 3.3], ['-Y', 5.5], ['+Y', -4], ['+Y', 0]),
      ...wins(['+Y', 4], ['+X', 0], ['-X', 0]),
    ],
  ),
  rvtrailer: rect(
    [-3.8, 3.3, -1.15, 1.1, 0.7],
    [1.98, 1.98],
    [
      door('-Y', 1.72, 0.75, 1.85),
      win('+Y', -2.4, 1.2, 0.6, 1),
      win('+Y', 1.2, 1.2, 0.6, 1),
      win('-Y', -1.6, 0.9, 0.6, 1),
    ],
    { kind: 'vehicle', profile: 'flat' },
  ),
  van: rect([-3, 0.6, -0.85, 0.85, 0.6], [1.85, 1.85], [door('-Y', 0.2, 1.3, 1.6)], {
    kind: 'vehicle',
    profile: 'flat',
  }),
  skoolie: rect(
    [-1.15, 1.15, -4.2, 2.9, 0.77],
    [1.95, 1.95],
    [
      door('+X', 1.98, 0.95, 1.68),
      win('+X', -1.2, 1.6, 0.7, 0.85),
      win('-X', -1.2, 1.6, 0.7, 0.85),
      win('-X', 1.2, 1.6, 0.7, 0.85),
    ],
    { kind: 'vehicle', profile: 'flat' },
  ),
  yurt: round([3.05, 0.21], [2, 3], [door('+X', 0, 0.9, 1.78)], { kind: 'yurt', flue: 'wall' }),
  belltent: round([2.5, 0.03], [0.6, 3], [door('+X', 0, 0.9, 1.6)], {
    posts: [{ x: 0, y: 0, r: 0.05, name: 'centre pole' }],
  }),
  tipi: round([2.35, 0], [0.05, 5.5], [door('+X', 0, 0.6, 1.2)]),
  geodome: round([2.55, 0.2], [0.6, 2.45], [door('+X', 0, 0.9, 1.9)], { profile: 'dome' }),
  domehome: round([3.5, 0.36], [1.5, 4.3], [door('+X', 0, 0.9, 2)], { profile: 'dome' }),
  walltent: rect([-2.13, 2.13, -1.83, 1.83, 0.36], [1.52, 2.6], [door('+X', 0, 1.18, 1.84)], {
    kind: 'canvas',
    flue: 'jack',
  }),
};
