// Stand-ins for small homes: an A-frame cabin with its glazed gable and stoop, a shipping
// container made a cabin, a bow-top wagon on its wheels and shafts, a school bus made a home, and
// a small off-road trailer with its roof tent. Each draws its thing at the row's size, length
// along x, width along z, front toward +z (the A-frame's toward +x, the container's and the bus's
// lengths along z with the door on +x, where their floor plans have it); the props builder fits
// the result to the row's box.
import { WARM_LAMP, type Vec3 } from './palette';
import { partKit, type PartKit } from './kit';
import { placeParts } from './transform';
import type { Draw, PropRow } from './props-table';
import { archPoints } from './props-garden';
import { door, wheel, WINDOW_GLOW } from './builders/shapes';

/** An A-frame's roof thickness, the depth of its stoop with the steps (under the eaves) and of a step (m). */
const AFRAME_ROOF = 0.3;
const AFRAME_STOOP = 0.55;
const AFRAME_STEP = 0.12;
/** Height of floors and decks above the ground on their piers (m). */
const FLOOR = 0.35;
/**
 * A container cabin's blocks under it, its floor's height over the container's bottom, its
 * door's and window's places along its long +x side (z) and the spacing of its wall ribs (m).
 */
const CONTAINER_BLOCKS = 0.3;
const CONTAINER_DECK = 0.22;
const CONTAINER_DOOR: Opening = { z: -1, w: 0.92, h: 2, sill: 0 };
const CONTAINER_WINDOW: Opening = { z: 1.4, w: 1.2, h: 0.9, sill: 0.9 };
const CONTAINER_RIB = 0.28;
/** The bus's door: its centre forward of the bus's middle and its width, where its floor plan has it (m). */
const SKOOLIE_DOOR: Pick<Opening, 'z' | 'w'> = { z: 1.98, w: 0.95 };

/** A door or window in a side wall: its centre along the wall, width, height and sill over the floor (m). */
interface Opening {
  z: number;
  w: number;
  h: number;
  sill: number;
}

/** A flat box across z and y between x0 and x1, from the outline's (z, y) points. */
function slabZY(
  k: PartKit,
  name: string,
  color: string,
  outline: [number, number][],
  x0: number,
  x1: number,
  emit?: number,
): void {
  const pts: Vec3[] = [];
  for (const x of [x0, x1]) for (const [z, y] of outline) pts.push([x, y, z]);
  k.solidFromPoints(name, color, pts, emit);
}

/** An A-frame cabin, its ridge along x: the roof in two steep slopes down to the ground, the front gable (+x) glazed above its door and windows, a stoop before it, a window in the back gable and a stovepipe. */
function aframe(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const x1 = l / 2 - AFRAME_STOOP;
  const x0 = -x1;
  const hz = w / 2;
  const t = AFRAME_ROOF;
  for (const s of [-1, 1])
    slabZY(
      k,
      'roof',
      row.colors[1],
      [
        [s * hz, 0],
        [s * (hz - t * 1.3), 0],
        [0, h - t * 1.4],
        [0, h],
      ],
      x0 - AFRAME_STOOP,
      x1 + AFRAME_STOOP,
    );
  k.solidBox('floor', 'concrete', 0, FLOOR / 2, 0, x1 - x0, FLOOR, w - 1);
  // The gable ends: boarded, the front glazed above the door.
  const slope = h / hz;
  const inner = (y: number): number => (hz - t * 1.3) * (1 - y / (h - t * 1.4));
  const gable = (y0: number): [number, number][] => [
    [-inner(y0), y0],
    [inner(y0), y0],
    [0, h - t * 1.4],
  ];
  slabZY(k, 'gable', wood, gable(FLOOR), x0 + 0.05, x0 + 0.15);
  slabZY(k, 'gable', wood, gable(FLOOR), x1 - 0.1, x1);
  const glassY = FLOOR + 2.4;
  slabZY(
    k,
    'glass',
    'glass',
    gable(glassY).map(([z, y]) => [z * 0.9, y - 0.1]),
    x1,
    x1 + 0.05,
    WINDOW_GLOW,
  );
  for (const z of [-1.4, 1.4])
    k.solidBox('glass', 'glass', x1 + 0.02, FLOOR + 1.1, z, 0.05, 1.2, 0.8, WINDOW_GLOW);
  k.solidBox('glass', 'glass', x0 + 0.03, FLOOR + 1.3, 0, 0.05, 1.4, 1.4, WINDOW_GLOW);
  k.solidBox('mullion', 'trim', x1 + 0.06, glassY - 0.15, 0, 0.05, 0.1, inner(glassY) * 2);
  for (const z of [-inner(glassY) * 0.45, 0, inner(glassY) * 0.45])
    k.segment(
      'mullion',
      'trim',
      [x1 + 0.06, glassY - 0.1, z],
      [x1 + 0.06, glassY + (inner(glassY) - Math.abs(z)) * slope * 0.85, z],
      0.035,
      4,
    );
  if (row.door) door(k, x1 + 0.04, 0, 1, 1.95, false, FLOOR, row.lamp ? 1.2 : 0);
  // The stoop on its piers, boarded along x, with two steps down, all under the eaves.
  const stoop = AFRAME_STOOP - 2 * AFRAME_STEP;
  for (let z = -hz + 1.4; z < hz - 1.3; z += 0.16)
    k.solidBox('deck', 'plank', x1 + stoop / 2, FLOOR - 0.03, z, stoop, 0.06, 0.13);
  for (const z of [-hz + 1.5, hz - 1.5])
    k.solidBox('pier', 'concrete', x1 + stoop / 2, 0.1, z, 0.2, 0.2, 0.2);
  for (let i = 0; i < 2; i++)
    k.solidBox(
      'step',
      'plank',
      l / 2 - AFRAME_STEP * (i + 0.5),
      (FLOOR * (i + 1)) / 3,
      0,
      AFRAME_STEP,
      0.06,
      1.3,
    );
  const pz = -hz * 0.35;
  k.segment('stovepipe', 'galv', [x0 + 1.2, h * 0.6, pz], [x0 + 1.2, h * 0.68 + 0.6, pz], 0.08, 8);
}

/**
 * A 20 ft shipping container made a cabin, its length along z, on concrete blocks: corner posts,
 * rails and ribbed walls, the cargo doors shut at the back (−z), and on its long +x side a cut-in
 * door with a lamp over it and a window, where its floor plan has them.
 */
function containerCabin(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const paint = row.colors[0];
  const trim = row.colors[1];
  const base = CONTAINER_BLOCKS;
  const tall = h - base;
  const floor = base + CONTAINER_DECK;
  const [hx, hz] = [l / 2, w / 2];
  for (const x of [-hx + 0.3, hx - 0.3])
    for (const z of [-hz + 0.4, 0, hz - 0.4])
      k.solidBox('block', 'concrete', x, base / 2, z, 0.4, base, 0.4);
  k.solidBox('body', paint, 0, base + tall / 2, 0, l - 0.06, tall, w - 0.1);
  k.solidBox('roof', trim, 0, h - 0.02, 0, l - 0.12, 0.04, w - 0.12);
  for (const sx of [-1, 1]) {
    for (const sz of [-1, 1])
      k.solidBox('post', trim, sx * (hx - 0.05), base + tall / 2, sz * (hz - 0.05), 0.1, tall, 0.1);
    for (const y of [base + 0.08, h - 0.08])
      k.solidBox('rail', trim, sx * (hx - 0.04), y, 0, 0.08, 0.12, w - 0.2);
  }
  // Ribs along both long sides, left out where the door and window are cut in on +x.
  const cut = (z: number): boolean =>
    [CONTAINER_DOOR, CONTAINER_WINDOW].some((o) => Math.abs(z - o.z) < o.w / 2 + 0.12);
  for (let z = -hz + 0.3; z < hz - 0.25; z += CONTAINER_RIB)
    for (const sx of [-1, 1])
      if (sx < 0 || !cut(z))
        k.solidBox('rib', paint, sx * (hx - 0.04), base + tall / 2, z, 0.06, tall - 0.3, 0.1);
  // The cargo doors at the back, shut, with their locking bars.
  for (const sx of [-1, 1])
    k.solidBox(
      'cargoDoor',
      paint,
      (sx * l) / 4,
      base + tall / 2,
      -hz + 0.04,
      l / 2 - 0.14,
      tall - 0.3,
      0.04,
    );
  for (const f of [-0.35, -0.1, 0.1, 0.35])
    k.segment(
      'lockBar',
      'iron',
      [f * l, base + 0.2, -hz + 0.02],
      [f * l, h - 0.2, -hz + 0.02],
      0.015,
      5,
    );
  const d = CONTAINER_DOOR;
  k.solidBox('trim', 'trim', hx - 0.06, floor + d.h / 2 + 0.03, d.z, 0.08, d.h + 0.06, d.w + 0.12);
  if (row.door) door(k, hx - 0.05, d.z, d.w, d.h, false, floor + d.sill);
  if (row.lamp) {
    const at: Vec3 = [hx - 0.07, floor + d.h + 0.18, d.z];
    k.solidBox('lamp', 'lamp', at[0], at[1], at[2], 0.12, 0.14, 0.14, 1);
    k.light(at, WARM_LAMP, 1.2);
  }
  const win = CONTAINER_WINDOW;
  const wy = floor + win.sill + win.h / 2;
  k.solidBox('trim', 'trim', hx - 0.05, wy, win.z, 0.06, win.h + 0.12, win.w + 0.12);
  k.solidBox('glass', 'glass', hx - 0.03, wy, win.z, 0.03, win.h, win.w, WINDOW_GLOW);
}

/** A cart wheel with its axle along z at (x, r, z): an iron tyre, a wooden face, painted spokes and hub on the side `s` faces. */
function spokedWheel(k: PartKit, x: number, z: number, r: number, s: number): void {
  k.segment('tyre', 'iron', [x, r, z - 0.05], [x, r, z + 0.05], r, 14);
  k.segment('wheel', 'cedar', [x, r, z], [x, r, z + s * 0.06], r * 0.9, 14);
  const face = z + s * 0.065;
  for (let i = 0; i < 6; i++) {
    const a = (i / 6) * Math.PI;
    const dx = Math.cos(a) * r * 0.86;
    const dy = Math.sin(a) * r * 0.86;
    k.segment('spoke', 'sun', [x - dx, r - dy, face], [x + dx, r + dy, face], 0.022, 4);
  }
  k.segment('hub', 'sun', [x, r, z], [x, r, face + s * 0.05], r * 0.16, 8);
}

/** A bow-top wagon: a painted body flaring out over big rear and small front wheels, a canvas bow roof, a front porch with its door, and shafts out to the horse. */
function vardo(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const paint = row.colors[0];
  const rear = 0.62;
  const front = 0.45;
  const x0 = -l / 2 + 0.1;
  const x1 = x0 + l * 0.68;
  for (const s of [-1, 1])
    for (const [x, r] of [
      [x0 + 0.85, rear],
      [x1 - 0.5, front],
    ])
      spokedWheel(k, x, s * (w / 2 - (r === rear ? 0.07 : 0.2)), r, s);
  const floor = rear * 2 - 0.15;
  const eaves = h - 0.95;
  const half = w / 2 - 0.25;
  k.solidBox('chassis', 'iron', (x0 + x1) / 2, floor - 0.08, 0, x1 - x0, 0.12, half * 1.4);
  // The body's sides lean out from the floor to the eaves.
  k.solidFromPoints('body', paint, [
    ...[x0, x1].flatMap((x): Vec3[] => [
      [x, floor, -half * 0.78],
      [x, floor, half * 0.78],
      [x, eaves, -half],
      [x, eaves, half],
    ]),
  ]);
  for (const y of [floor + 0.05, eaves - 0.05])
    k.solidBox(
      'trim',
      'sun',
      (x0 + x1) / 2,
      y,
      0,
      x1 - x0 + 0.04,
      0.07,
      (y > floor + 0.1 ? half : half * 0.8) * 2 + 0.04,
    );
  for (const s of [-1, 1])
    k.solidBox(
      'window',
      'glass',
      x0 + (x1 - x0) * 0.45,
      eaves - 0.45,
      s * (half * 0.93 + 0.02),
      0.5,
      0.4,
      0.06,
      WINDOW_GLOW,
    );
  const bow = (x: number): Vec3[] => archPoints(x, eaves, half + 0.08, h - eaves, 12);
  k.solidFromPoints('roof', row.colors[1], [...bow(x0 - 0.1), ...bow(x1 + 0.25)]);
  for (const x of [x0 + 0.4, (x0 + x1) / 2, x1 - 0.2]) {
    const arc = archPoints(x, eaves, half + 0.1, h - eaves + 0.01, 8);
    for (let i = 0; i + 1 < arc.length; i++) k.segment('bow', 'sun', arc[i], arc[i + 1], 0.025, 4);
  }
  k.segment(
    'stovepipe',
    'iron',
    [x0 + 0.5, eaves + 0.5, -half * 0.6],
    [x0 + 0.5, h - 0.03, -half * 0.6],
    0.05,
    6,
  );
  if (row.door) door(k, x1 + 0.02, 0, 0.6, eaves - floor - 0.15, false, floor, row.lamp ? 1 : 0);
  k.solidBox('porch', 'plank', x1 + 0.15, floor, 0, 0.3, 0.06, half * 1.6);
  k.solidBox('step', 'plank', x1 + 0.3, floor * 0.5, 0, 0.25, 0.05, 0.5);
  // The shafts run from the front axle out past the porch.
  for (const s of [-1, 1])
    k.segment(
      'shaft',
      'timber',
      [x1 - 0.5, front + 0.1, s * 0.55],
      [l / 2, front + 0.45, s * 0.45],
      0.04,
      5,
    );
  k.segment(
    'bar',
    'timber',
    [x1 + 0.3, front + 0.25, -0.52],
    [x1 + 0.3, front + 0.25, 0.52],
    0.035,
    5,
  );
}

/**
 * A school bus made a home, its length along z and its hood toward −z, the door on its +x side
 * where its floor plan has it: the bus drawn along x, then turned a quarter.
 */
function skoolie(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const along = partKit(k.rng);
  skoolieAlongX(along, row, w, h, l);
  k.add(placeParts(along.parts, 0, 0, 90));
}

/** The school bus along x: the long yellow body on its wheels with the hood in front (+x), black rub rails, a row of windows, the door on its +z side, and a roof rack carrying solar panels. */
function skoolieAlongX(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const paint = row.colors[0];
  const r = 0.5;
  const hoodL = 1.4;
  const x0 = -l / 2 + 0.1;
  const x1 = l / 2 - hoodL;
  const hw = w / 2 - 0.05;
  const base = 0.45;
  const roof = h - 0.4;
  for (const x of [x1 - 0.6, x0 + 3]) for (const s of [-1, 1]) wheel(k, x, s * (hw - 0.12), r, 0.3);
  k.prism(
    'body',
    paint,
    [
      [-hw, base],
      [hw, base],
      [hw, roof - 0.2],
      [hw - 0.2, roof],
      [-hw + 0.2, roof],
      [-hw, roof - 0.2],
    ],
    x0,
    x1,
  );
  const len = x1 - x0;
  for (const y of [base + 0.55, base + 1.05, roof - 0.35])
    k.solidBox('rubRail', 'iron', (x0 + x1) / 2, y, 0, len + 0.02, 0.06, w - 0.08);
  const winY = roof - 0.75;
  const d = SKOOLIE_DOOR;
  for (let x = x0 + 0.6; x < x1 - 1.6; x += 0.85)
    for (const s of [-1, 1])
      if (s < 0 || Math.abs(x - d.z) > (d.w + 0.7) / 2 + 0.05)
        k.solidBox('window', 'glass', x, winY, s * hw, 0.7, 0.55, 0.04, WINDOW_GLOW);
  k.solidBox('windshield', 'glass', x1 + 0.01, winY, 0, 0.04, 0.65, w - 0.35, WINDOW_GLOW);
  k.solidBox('rearWindow', 'glass', x0 - 0.01, winY, 0, 0.04, 0.55, w - 0.6, WINDOW_GLOW);
  if (row.door) door(k, d.z, hw + 0.02, d.w, roof - base - 0.35, true, base, row.lamp ? 1.2 : 0);
  // The hood, its grille and the bumpers.
  k.prism(
    'hood',
    paint,
    [
      [-hw + 0.25, base],
      [hw - 0.25, base],
      [hw - 0.25, base + 0.85],
      [hw - 0.45, base + 1.05],
      [-hw + 0.45, base + 1.05],
      [-hw + 0.25, base + 0.85],
    ],
    x1,
    l / 2 - 0.12,
  );
  k.solidBox('grille', 'galv', l / 2 - 0.12, base + 0.55, 0, 0.04, 0.6, 0.8);
  for (const s of [-1, 1])
    k.solidBox('headlight', 'lamp', l / 2 - 0.12, base + 0.75, s * 0.6, 0.05, 0.18, 0.2, 1);
  k.solidBox('bumper', 'iron', l / 2 - 0.06, base + 0.05, 0, 0.12, 0.2, w - 0.1);
  k.solidBox('bumper', 'iron', -l / 2 + 0.06, base + 0.05, 0, 0.12, 0.2, w - 0.1);
  // The roof rack's feet and rails, panels laid on it and a stovepipe beside them.
  const rack = h - 0.12;
  for (let x = x0 + 0.3; x <= x1 - 0.3; x += (len - 0.6) / 6)
    for (const s of [-1, 1])
      k.segment('rackFoot', 'iron', [x, roof, s * (hw - 0.3)], [x, rack, s * (hw - 0.3)], 0.025, 4);
  for (const s of [-1, 1])
    k.segment(
      'rackRail',
      'iron',
      [x0 + 0.3, rack, s * (hw - 0.3)],
      [x1 - 0.3, rack, s * (hw - 0.3)],
      0.03,
      4,
    );
  const panels = 5;
  const pl = (len - 1.2) / panels;
  for (let i = 0; i < panels; i++) {
    const x = x0 + 0.6 + pl * (i + 0.5);
    k.solidBox('panel', 'cell', x, h - 0.05, 0, pl - 0.06, 0.04, w - 0.6);
    k.solidBox('panelLine', 'cellLine', x, h - 0.02, 0, pl - 0.06, 0.01, 0.03);
  }
  k.segment(
    'stovepipe',
    'galv',
    [x0 + 0.2, roof - 0.05, -hw + 0.35],
    [x0 + 0.2, h, -hw + 0.35],
    0.07,
    6,
  );
}

/** A small off-road trailer: a boxy tub on one axle with big tyres under flared fenders, a folded roof tent on its rack, a spare on the back, and a tongue with a front box, cans and a jack. */
function overlandTrailer(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const body = row.colors[0];
  const r = 0.36;
  const x0 = -l / 2 + 0.2;
  const x1 = x0 + 2.2;
  const base = r + 0.15;
  const top = h - 0.45;
  const hw = w / 2 - 0.25;
  const ax = (x0 + x1) / 2 - 0.15;
  for (const s of [-1, 1]) {
    wheel(k, ax, s * (w / 2 - 0.13), r, 0.26);
    k.solidFromPoints('fender', 'iron', [
      ...[-r - 0.15, -r * 0.5, r * 0.5, r + 0.15].flatMap((dx, i): Vec3[] => {
        const y = i === 0 || i === 3 ? base + 0.05 : base + 0.38;
        return [
          [ax + dx, y, s * hw],
          [ax + dx, y, s * (w / 2)],
        ];
      }),
    ]);
  }
  k.solidBox('tub', body, (x0 + x1) / 2, (base + top) / 2, 0, x1 - x0, top - base, hw * 2);
  k.solidBox('hatch', 'charcoal', x0 + 0.55, (base + top) / 2 + 0.05, hw + 0.01, 0.7, 0.35, 0.03);
  k.solidBox(
    'rockRail',
    'iron',
    (x0 + x1) / 2,
    base + 0.02,
    0,
    x1 - x0 + 0.04,
    0.06,
    hw * 2 + 0.06,
  );
  // The roof rack and the tent folded shut on it under its cover.
  for (const x of [x0 + 0.1, x1 - 0.1])
    k.solidBox('rack', 'iron', x, top + 0.04, 0, 0.05, 0.08, hw * 2);
  k.solidBox(
    'tentBase',
    'charcoal',
    (x0 + x1) / 2,
    top + 0.12,
    0,
    x1 - x0 - 0.1,
    0.08,
    hw * 2 + 0.1,
  );
  k.solidFromPoints('tent', 'canvasDark', [
    ...[x0 + 0.1, x1 - 0.15].flatMap((x): Vec3[] => [
      [x, top + 0.16, -hw - 0.04],
      [x, top + 0.16, hw + 0.04],
      [x, h - 0.02, -hw + 0.1],
      [x, h - 0.02, hw - 0.1],
    ]),
  ]);
  k.segment(
    'tentLadder',
    'galv',
    [x0 + 0.25, top + 0.16, hw + 0.08],
    [x1 - 0.35, top + 0.16, hw + 0.08],
    0.025,
    4,
  );
  k.segment('spare', 'tire', [x0, base + 0.3, 0], [x0 - 0.2, base + 0.3, 0], r * 0.9, 10);
  k.segment('spareHub', 'hub', [x0 - 0.1, base + 0.3, 0], [x0 - 0.205, base + 0.3, 0], r * 0.4, 8);
  for (const s of [-1, 1])
    k.solidBox('taillight', 'tomato', x0 - 0.02, base + 0.1, s * (hw - 0.1), 0.04, 0.06, 0.12);
  // The tongue: two beams to the coupler, a box and two cans on it, the jack.
  const tip: Vec3 = [l / 2 - 0.1, base - 0.05, 0];
  for (const s of [-1, 1]) k.segment('tongue', 'iron', [x1, base, s * hw * 0.7], tip, 0.045, 4);
  k.solidBox('coupler', 'iron', l / 2 - 0.08, base - 0.03, 0, 0.16, 0.12, 0.12);
  k.solidBox('frontBox', 'charcoal', x1 + 0.25, base + 0.2, 0, 0.45, 0.38, hw * 1.2);
  for (const z of [-0.12, 0.12])
    k.solidBox('can', 'roof', x1 + 0.65, base + 0.18, z, 0.18, 0.36, 0.16);
  const jx = x1 + 0.9;
  k.segment('jack', 'iron', [jx, 0.12, 0], [jx, base + 0.15, 0], 0.035, 6);
  k.segment('jackWheel', 'tire', [jx, 0.08, -0.04], [jx, 0.08, 0.04], 0.08, 8);
}

/** The forms drawn here, by the form name a props row gives. */
export const HOME_FORMS = {
  aframe,
  containerCabin,
  vardo,
  skoolie,
  overlandTrailer,
} satisfies Record<string, Draw>;
