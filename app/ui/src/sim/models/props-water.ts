// Stand-ins for making and holding water: a solar still, a black basin under sloped glass with
// its trough and jug, and a tank raised on braced timber legs with its ladder. Each draws its
// thing at the row's size, length along x, width along z, front toward +z; the props builder fits
// the result to the row's box.
import type { Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';

/** A still's wall thickness and the height of its low front wall (share of its height). */
const STILL_WALL = 0.05;
const STILL_FRONT = 0.45;
/** A tower's tank sits on its deck at this share of the height. */
const TOWER_DECK = 0.6;

/** A solar still: an insulated box, high at the back and low at the front, its black basin of water under a sloped glass lid, the trough under the glass's low edge running out to a jug. */
function solarStill(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const frame = 'timber';
  const jug = 0.22;
  const bl = l - jug - 0.04;
  const cx = -l / 2 + bl / 2;
  const z0 = -w / 2;
  const z1 = w / 2;
  const low = h * STILL_FRONT;
  const t = STILL_WALL;
  k.prism(
    'box',
    frame,
    [
      [z0, 0],
      [z1, 0],
      [z1, low],
      [z0, h - 0.02],
    ],
    cx - bl / 2,
    cx + bl / 2,
  );
  // The basin shows through the glass: a black liner and its shallow water.
  k.solidBox('basin', row.colors[1], cx, low - 0.04, -0.02, bl - 2 * t, 0.04, w - 2 * t - 0.08);
  k.solidBox('water', 'water', cx, low - 0.015, -0.04, bl - 2 * t - 0.06, 0.02, w - 2 * t - 0.2);
  const glass = (x: number): Vec3[] => [
    [x, low + 0.01, z1 - t],
    [x, h - 0.01, z0 + t],
  ];
  k.thicken(
    'glass',
    row.colors[0],
    [...glass(cx - bl / 2 + t), ...glass(cx + bl / 2 - t).reverse()],
    0.012,
  );
  for (const x of [cx - bl / 2 + t / 2, cx, cx + bl / 2 - t / 2])
    k.segment('glazingBar', 'frame', [x, low + 0.02, z1 - t / 2], [x, h, z0 + t / 2], 0.012, 4);
  k.segment(
    'trough',
    'galv',
    [cx - bl / 2 + t, low - 0.03, z1 - t - 0.03],
    [cx + bl / 2, low - 0.05, z1 - t - 0.03],
    0.022,
    6,
  );
  const jx = l / 2 - jug / 2;
  k.segment(
    'spout',
    'galv',
    [cx + bl / 2, low - 0.05, z1 - t - 0.03],
    [jx, jug * 1.1, z1 - t - 0.03],
    0.015,
    5,
  );
  k.cylY('jug', 'waterBlue', jx, 0, z1 - t - 0.03, jug / 2, jug * 0.42, jug * 1.05, 10);
  k.cylY('cap', 'white', jx, jug * 1.05, z1 - t - 0.03, 0.035, 0.035, 0.04, 8);
  for (const x of [cx - bl / 2 + 0.04, cx + bl / 2 - 0.04])
    for (const z of [z0 + 0.04, z1 - 0.04])
      k.solidBox('foot', 'trunk', x, 0.015, z, 0.08, 0.03, 0.08);
}

/** A water tower: four splayed timber legs cross-braced on each face, a railed deck, a banded tank with a conical lid, a downpipe and a ladder up the front. */
function waterTower(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[1];
  const deck = h * TOWER_DECK;
  const foot: [number, number] = [l / 2 - 0.1, w / 2 - 0.1];
  const headX = l * 0.3;
  const headZ = w * 0.3;
  const corners: [number, number][] = [
    [-1, -1],
    [1, -1],
    [1, 1],
    [-1, 1],
  ];
  const at = (c: [number, number], y: number): Vec3 => {
    const f = y / deck;
    return [c[0] * (foot[0] + (headX - foot[0]) * f), y, c[1] * (foot[1] + (headZ - foot[1]) * f)];
  };
  for (const c of corners) {
    k.segment('leg', wood, at(c, 0), at(c, deck), 0.09, 6);
    k.cylY('pier', 'concrete', ...at(c, 0), 0.16, 0.16, 0.12, 8);
  }
  // Each face braced with a cross in two stages and a girt between them.
  for (let i = 0; i < 4; i++) {
    const a = corners[i];
    const b = corners[(i + 1) % 4];
    for (const [y0, y1] of [
      [0.3, deck / 2],
      [deck / 2, deck - 0.1],
    ]) {
      k.segment('brace', wood, at(a, y0), at(b, y1), 0.04, 4);
      k.segment('brace', wood, at(b, y0), at(a, y1), 0.04, 4);
      k.segment('girt', wood, at(a, y1), at(b, y1), 0.05, 4);
    }
  }
  const half = Math.min(l, w) / 2 - 0.05;
  k.solidBox('deck', 'plank', 0, deck + 0.05, 0, 2 * half, 0.1, 2 * half);
  const rTank = half - 0.2;
  const tankH = (h - deck) * 0.62;
  k.cylY('tank', row.colors[0], 0, deck + 0.1, 0, rTank, rTank, tankH, 16);
  for (const f of [0.25, 0.6, 0.92])
    k.cylY('band', 'iron', 0, deck + 0.1 + tankH * f, 0, rTank + 0.02, rTank + 0.02, 0.05, 16);
  k.cylY(
    'lid',
    row.colors[0],
    0,
    deck + 0.1 + tankH,
    0,
    rTank + 0.08,
    0.12,
    h - deck - 0.1 - tankH - 0.05,
    16,
  );
  k.cylY('vent', 'iron', 0, h - 0.08, 0, 0.1, 0.1, 0.08, 8);
  for (const [x, z] of corners)
    k.segment(
      'railPost',
      wood,
      [x * (half - 0.04), deck + 0.1, z * (half - 0.04)],
      [x * (half - 0.04), deck + 0.9, z * (half - 0.04)],
      0.03,
      4,
    );
  for (let i = 0; i < 4; i++) {
    const [ax, az] = corners[i];
    const [bx, bz] = corners[(i + 1) % 4];
    const y = deck + 0.9;
    k.segment(
      'rail',
      wood,
      [ax * (half - 0.04), y, az * (half - 0.04)],
      [bx * (half - 0.04), y, bz * (half - 0.04)],
      0.025,
      4,
    );
  }
  k.segment('downpipe', 'galv', [0, 0.05, 0], [0, deck + 0.1, 0], 0.06, 8);
  k.segment('outlet', 'galv', [0, 0.6, 0], [l * 0.25, 0.6, 0], 0.04, 6);
  // The ladder from the ground at the front up through the deck's edge and on up the tank.
  const lz = half + 0.02;
  for (const x of [-0.22, 0.22]) {
    k.segment('ladder', 'galv', [x, 0, w / 2 - 0.02], [x, deck + 0.9, lz], 0.025, 4);
    k.segment(
      'ladder',
      'galv',
      [x, deck + 0.9, lz - 0.05],
      [x, deck + tankH, rTank + 0.12],
      0.02,
      4,
    );
  }
  for (let y = 0.35; y < deck + 0.9; y += 0.35) {
    const z = w / 2 - 0.02 + ((lz - (w / 2 - 0.02)) * y) / (deck + 0.9);
    k.segment('rung', 'galv', [-0.22, y, z], [0.22, y, z], 0.018, 4);
  }
}

/** The forms drawn here, by the form name a props row gives. */
export const WATER_FORMS = {
  solarStill,
  waterTower,
} satisfies Record<string, Draw>;
