// Stand-ins for hand tools and the workshop: a grindstone, racks of dairy and fencing tools, the
// shaving horse and sawbuck, a rack of garden tools. Each draws its thing at the row's size,
// length along x, width along z, front toward +z; the props builder fits the result to the row's
// box. Here too the table of every drawn form, by the form name a props row gives.
import type { Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow, ToolForm } from './props-table';
import { APPLIANCE_FORMS } from './props-appliances';
import { STAND_FORMS, churn, pail } from './props-stands';
import { TIMBER_FORMS } from './props-timber';
import { WHEELED_FORMS } from './props-wheeled';
import { YARD_FORMS } from './props-yard';
import { MAST_FORMS } from './props-masts';
import { GARDEN_FORMS } from './props-garden';
import { GROUND_FORMS } from './props-grounds';
import { FARM_FORMS } from './props-farm';
import { COVER_FORMS } from './props-cover';
import { HOME_FORMS } from './props-homes';
import { WATER_FORMS } from './props-water';

/** A treadle grindstone: a round stone on its axle over a trough, in a frame on splayed legs. */
function grindstone(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const rail = h * 0.5;
  const rs = h * 0.33;
  const cy = h - rs;
  for (const z of [-w * 0.3, w * 0.3]) {
    k.solidBox('rail', row.colors[1], 0, rail, z, l * 0.8, 0.07, 0.06);
    for (const x of [-l * 0.36, l * 0.36])
      k.segment('leg', row.colors[1], [x, rail, z], [x * 1.25, 0, z * 1.6], 0.03, 5);
  }
  k.solidBox('trough', 'plank', 0, rail - 0.02, 0, l * 0.5, 0.14, w * 0.5);
  k.segment('stone', row.colors[0], [0, cy, -0.06], [0, cy, 0.06], rs, 18);
  k.segment('axle', 'iron', [0, cy, -w * 0.34], [0, cy, w * 0.34], 0.018, 6);
  for (const z of [-w * 0.3, w * 0.3])
    k.solidBox('bearing', row.colors[1], 0, (rail + cy) / 2, z, 0.07, cy - rail, 0.06);
  const crank: Vec3 = [0.1, cy - 0.06, w * 0.36];
  k.segment('crank', 'iron', [0, cy, w * 0.36], crank, 0.015, 4);
  const foot: Vec3 = [l * 0.3, 0.1, w * 0.36];
  k.segment('rod', row.colors[1], crank, foot, 0.015, 4);
  k.segment('treadle', row.colors[1], [-l * 0.45, 0.05, w * 0.36], foot, 0.03, 4);
  k.turnedBox('pedal', row.colors[1], [l * 0.3, 0.11, w * 0.36], [0.14, 0.03, 0.1], [0, 0, 0]);
}

/** Dairy tools: a milk churn, pails on a low bench, a strainer and a dipper hung on a board behind. */
function dairyTools(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const steel = row.colors[0];
  const wood = row.colors[1];
  const bench = h * 0.32;
  const bx = -l * 0.2;
  const bl = l * 0.58;
  k.solidBox('bench', wood, bx, bench - 0.02, w * 0.05, bl, 0.04, w * 0.6);
  for (const x of [bx - bl * 0.42, bx + bl * 0.42])
    k.solidBox('leg', wood, x, (bench - 0.04) / 2, w * 0.05, 0.04, bench - 0.04, w * 0.5);
  pail(k, bx - bl * 0.22, bench, w * 0.08, 0.12, steel);
  pail(k, bx + bl * 0.22, bench, w * 0.08, 0.12, steel);
  const back = -w / 2 + 0.02;
  for (const x of [bx - bl / 2 + 0.03, bx + bl / 2 - 0.03])
    k.solidBox('post', wood, x, h / 2, back, 0.05, h, 0.04);
  k.solidBox('board', wood, bx, h * 0.72, back, bl, h * 0.5, 0.025);
  k.cylY('strainer', steel, bx - bl * 0.22, h * 0.6, back + 0.09, 0.03, 0.13, 0.12, 12);
  k.segment(
    'dipper',
    steel,
    [bx + bl * 0.2, h * 0.9, back + 0.03],
    [bx + bl * 0.2, h * 0.62, back + 0.05],
    0.012,
    4,
  );
  k.cylY('dipper', steel, bx + bl * 0.2, h * 0.52, back + 0.07, 0.06, 0.06, 0.1, 10);
  churn(k, l / 2 - 0.19, 0, w * 0.05, 0.18, h * 0.72, steel);
}

/** Fencing tools: a spool of wire, steel posts, a post driver and a post-hole digger leant on a rail. */
function fencingTools(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const rail = h * 0.72;
  const back = -w / 2 + 0.04;
  for (const x of [-l / 2 + 0.03, l / 2 - 0.03]) {
    k.segment('post', row.colors[1], [x, 0, back], [x, rail + 0.05, back], 0.03, 5);
    k.segment('foot', row.colors[1], [x, 0.02, -w / 2], [x, 0.02, w * 0.1], 0.025, 4);
  }
  k.segment('rail', row.colors[1], [-l / 2, rail, back], [l / 2, rail, back], 0.03, 5);
  // Steel T-posts, green with a white tip, leant on the rail.
  for (const x of [-l * 0.08, 0.02, l * 0.12]) {
    k.segment('tpost', 'roof', [x + 0.05, 0, w * 0.1], [x, h - 0.08, back - 0.01], 0.02, 4);
    k.segment('tip', 'white', [x + 0.003, h - 0.1, back], [x, h, back - 0.03], 0.021, 4);
  }
  // Post-hole digger: two long handles over a pair of blades.
  const dx = l * 0.36;
  for (const s of [-1, 1]) {
    k.segment(
      'digger',
      row.colors[1],
      [dx, 0.28, w * 0.18],
      [dx + s * 0.09, h - 0.02, back + 0.02],
      0.02,
      5,
    );
    k.turnedBox(
      'blade',
      row.colors[0],
      [dx + s * 0.05, 0.14, w * 0.18],
      [0.06, 0.28, 0.12],
      [0, 0, s * 8],
    );
  }
  // Post driver: a heavy tube with a handle each side, standing.
  const px = -l * 0.22;
  k.segment('driver', row.colors[0], [px, 0, w * 0.2], [px, h * 0.62, w * 0.2], 0.05, 8);
  for (const s of [-1, 1])
    k.segment(
      'grip',
      row.colors[0],
      [px, h * 0.45, w * 0.2],
      [px + s * 0.11, h * 0.47, w * 0.2],
      0.014,
      4,
    );
  // Spool of barbed wire on its side.
  const sx = -l / 2 + 0.2;
  const sr = h * 0.17;
  k.segment('wire', 'galv', [sx, sr, w * 0.1], [sx, sr, w / 2 - 0.06], sr * 0.9, 14);
  for (const z of [w * 0.08, w / 2 - 0.03])
    k.segment('flange', row.colors[0], [sx, sr, z - 0.015], [sx, sr, z + 0.015], sr, 14);
}

/** A shaving horse: a low bench you sit astride, a ramp before you, the swinging head with its foot bar. */
function shavingHorse(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const seat = h * 0.52;
  const plank = 0.26;
  k.solidBox('bench', row.colors[0], 0, seat - 0.03, 0, l, 0.06, plank);
  for (const x of [-l / 2 + 0.12, l / 2 - 0.12])
    for (const s of [-1, 1])
      k.segment(
        'leg',
        row.colors[1],
        [x, seat - 0.06, s * 0.06],
        [x * 1.08, 0, s * (w / 2 - 0.03)],
        0.03,
        5,
      );
  // The ramp rises from mid-bench to a block at the far end.
  const rampX0 = -l * 0.05;
  const rampX1 = l / 2 - 0.05;
  const rampTop = h * 0.8;
  k.solidBox(
    'riser',
    row.colors[1],
    rampX1 - 0.06,
    (seat + rampTop) / 2,
    0,
    0.1,
    rampTop - seat,
    0.12,
  );
  k.solidFromPoints('ramp', row.colors[0], [
    [rampX0, seat, -0.11],
    [rampX0, seat, 0.11],
    [rampX1, rampTop, -0.11],
    [rampX1, rampTop, 0.11],
    [rampX0, seat + 0.05, -0.11],
    [rampX0, seat + 0.05, 0.11],
    [rampX1, rampTop + 0.05, -0.11],
    [rampX1, rampTop + 0.05, 0.11],
  ]);
  // The head: two arms either side of the bench on a pin, a clamp block over the ramp, a foot bar below.
  const headX = l * 0.16;
  const footX = l * 0.08;
  for (const s of [-1, 1])
    k.segment('arm', row.colors[1], [footX, 0.12, s * 0.16], [headX, h - 0.05, s * 0.16], 0.032, 5);
  k.segment(
    'pin',
    'iron',
    [headX * 0.6, seat - 0.02, -0.19],
    [headX * 0.6, seat - 0.02, 0.19],
    0.012,
    4,
  );
  k.solidBox('head', row.colors[1], headX + 0.03, h - 0.07, 0, 0.16, 0.14, 0.42);
  k.segment(
    'footbar',
    row.colors[1],
    [footX, 0.12, -w / 2 + 0.03],
    [footX, 0.12, w / 2 - 0.03],
    0.025,
    5,
  );
  // The work held under the head: a split stave along the ramp.
  k.segment(
    'stave',
    'logEnd',
    [headX - 0.25, seat + 0.14, 0],
    [rampX1 - 0.02, rampTop + 0.08, 0],
    0.025,
    5,
  );
}

/** A sawbuck: two pairs of crossed legs joined by rails, a log lying in the crossings. */
function sawbuck(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const leg = 0.035;
  const xs = [-l / 2 + 0.12, l / 2 - 0.12];
  const spread = w / 2 - leg;
  const top = h - leg;
  const cross = (top * spread) / (spread + spread * 0.72);
  for (const x of xs)
    for (const s of [-1, 1])
      k.segment('leg', row.colors[0], [x, 0, s * spread], [x, top, -s * spread * 0.72], leg, 5);
  for (const y of [cross, h * 0.15])
    k.segment('rail', row.colors[0], [xs[0], y, 0], [xs[1], y, 0], leg * 0.8, 5);
  const lr = w * 0.17;
  const ly = cross + lr * 1.6;
  k.segment('log', row.colors[1], [-l / 2 + 0.03, ly, 0], [l / 2 - 0.03, ly, 0], lr, 9);
  for (const s of [-1, 1])
    k.segment('end', 'logEnd', [s * (l / 2 - 0.03), ly, 0], [(s * l) / 2, ly, 0], lr * 0.9, 9);
}

type ToolHead = (
  k: PartKit,
  x: number,
  z: number,
  top: number,
  wood: string,
  metal: string,
) => void;

/** Where a long handle meets its tool's head, m above the ground. */
const NECK = 0.28;

const crossGrip = (k: PartKit, x: number, z: number, top: number, wood: string): void => {
  k.segment('grip', wood, [x - 0.08, top, z], [x + 0.08, top, z], 0.022, 4);
};

/** Long-handled garden tools standing on their heads, each a handle over its own head. */
const GARDEN_TOOLS: readonly ToolHead[] = [
  // Spade: a flat blade and a cross grip.
  (k, x, z, top, wood, metal) => {
    k.solidBox('blade', metal, x, 0.16, z, 0.22, 0.32, 0.025);
    crossGrip(k, x, z, top, wood);
  },
  // Rake: a bar of short teeth on a neck.
  (k, x, z, _top, _wood, metal) => {
    k.solidBox('head', metal, x, 0.1, z, 0.36, 0.035, 0.035);
    for (let i = 0; i < 9; i++) {
      const tx = x - 0.16 + i * 0.04;
      k.segment('tine', metal, [tx, 0.1, z], [tx, 0, z + 0.02], 0.009, 3);
    }
    k.segment('neck', metal, [x, 0.1, z], [x, NECK, z], 0.018, 4);
  },
  // Digging fork: four long tines under a shoulder, a cross grip.
  (k, x, z, top, wood, metal) => {
    for (let i = 0; i < 4; i++) {
      const tx = x - 0.08 + i * 0.053;
      k.segment('tine', metal, [tx, 0, z], [tx, 0.26, z], 0.014, 4);
    }
    k.solidBox('shoulder', metal, x, 0.27, z, 0.2, 0.05, 0.03);
    crossGrip(k, x, z, top, wood);
  },
  // Hoe: a blade turned out from a bent neck.
  (k, x, z, _top, _wood, metal) => {
    k.turnedBox('blade', metal, [x, 0.07, z + 0.06], [0.2, 0.13, 0.02], [-35, 0, 0]);
    k.segment('neck', metal, [x, 0.1, z + 0.03], [x, NECK, z], 0.016, 4);
  },
];

/** A tool rack: a frame on feet with a slotted rail holding spades, rakes, forks and hoes heads down. */
function toolRack(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const post = 0.035;
  for (const x of [-l / 2 + post, l / 2 - post]) {
    k.segment('post', wood, [x, 0, 0], [x, h - 0.04, 0], post, 5);
    k.solidBox('foot', wood, x, 0.03, 0, 0.07, 0.06, w);
  }
  k.solidBox('cap', wood, 0, h - 0.03, 0, l, 0.06, 0.14);
  k.solidBox('rail', wood, 0, h * 0.62, 0, l - 2 * post, 0.08, 0.1);
  k.solidBox('sill', wood, 0, 0.08, -w * 0.25, l - 2 * post, 0.05, 0.08);
  const n = 5;
  for (let i = 0; i < n; i++) {
    const x = -l / 2 + 0.2 + ((l - 0.4) * i) / (n - 1);
    const top = h * 0.9 - (i % 2) * 0.1;
    k.segment('handle', wood, [x, NECK, 0.07], [x, top, 0.07], 0.026, 5);
    GARDEN_TOOLS[i % GARDEN_TOOLS.length](k, x, 0.07, top, wood, row.colors[1]);
  }
}

/** A welder on its cart: the machine on a tray between two wheels, a gas bottle behind, coiled leads and the torch. */
function welder(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = 0.07;
  for (const s of [-1, 1])
    k.segment(
      'wheel',
      'tire',
      [-l / 2 + r, r, s * (w / 2 - 0.03)],
      [-l / 2 + r, r, s * (w / 2)],
      r,
      12,
    );
  k.solidBox('tray', 'charcoal', 0, r + 0.04, 0, l - 0.04, 0.03, w - 0.08);
  k.cylY('caster', 'rubber', l / 2 - 0.06, 0, 0, 0.03, 0.03, r + 0.02, 6);
  // The machine, its front panel with a dial, and the handle bar over it.
  const mh = h * 0.38;
  const my = r + 0.06;
  k.solidBox('machine', row.colors[0], l * 0.08, my + mh / 2, 0.02, l * 0.6, mh, w * 0.6);
  k.solidBox('panel', row.colors[1], l * 0.38, my + mh / 2, 0.02, 0.01, mh * 0.8, w * 0.5);
  k.cylY('dial', 'white', l * 0.385, my + mh * 0.65, 0.02, 0.025, 0.025, 0.02, 8);
  k.segment(
    'handle',
    'steel',
    [-l / 2 + 0.04, my, -w / 2 + 0.06],
    [-l / 2 + 0.04, h * 0.75, -w / 2 + 0.06],
    0.012,
    4,
  );
  k.segment(
    'handle',
    'steel',
    [-l / 2 + 0.04, my, w / 2 - 0.06],
    [-l / 2 + 0.04, h * 0.75, w / 2 - 0.06],
    0.012,
    4,
  );
  // The gas bottle chained at the back, its valve on top.
  k.cylY('bottle', 'sage', -l * 0.3, my, 0, 0.07, 0.07, h - my - 0.06, 12);
  k.cylY('valve', 'steel', -l * 0.3, h - 0.06, 0, 0.03, 0.02, 0.06, 8);
  // Two coiled leads hung on the side, the torch on the top.
  for (const z of [-0.05, 0.05])
    k.cylY('lead', 'rubber', l * 0.08, my + mh, z, 0.08, 0.08, 0.03, 12);
  k.segment(
    'torch',
    row.colors[1],
    [l * 0.1, my + mh + 0.05, 0],
    [l * 0.34, my + mh + 0.1, 0.06],
    0.015,
    5,
  );
}

/** Every drawn form, by the form name a props row gives. */
export const TOOL_FORMS = {
  ...STAND_FORMS,
  ...APPLIANCE_FORMS,
  ...WHEELED_FORMS,
  ...TIMBER_FORMS,
  ...YARD_FORMS,
  ...MAST_FORMS,
  ...GARDEN_FORMS,
  ...GROUND_FORMS,
  ...FARM_FORMS,
  ...COVER_FORMS,
  ...HOME_FORMS,
  ...WATER_FORMS,
  grindstone,
  dairyTools,
  fencingTools,
  shavingHorse,
  sawbuck,
  toolRack,
  welder,
} satisfies Record<ToolForm, Draw>;
