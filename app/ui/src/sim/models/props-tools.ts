// Stand-ins for hand tools, barrows and carts, pedal machines, workshop horses and garden
// timberwork: shapes that a table on legs or a box on wheels would not tell apart. Each draws its thing at the row's size, length along x,
// width along z, front toward +z; the props builder fits the result to the row's box.
import type { Vec3 } from './palette';
import type { PartKit } from './kit';
import type { PropRow, ToolForm } from './props-table';
import { STAND_FORMS } from './props-stands';

export type Draw = (k: PartKit, row: PropRow, l: number, h: number, w: number) => void;

/** A thin wheel standing in the x-y plane: a tyre ring, spokes to a hub. */
function hoop(k: PartKit, x: number, y: number, z: number, r: number, tube: number): void {
  const n = 14;
  const at = (i: number): Vec3 => {
    const a = (i / n) * Math.PI * 2;
    return [x + Math.cos(a) * r, y + Math.sin(a) * r, z];
  };
  for (let i = 0; i < n; i++) k.segment('tire', 'tire', at(i), at(i + 1), tube, 5);
  for (let i = 0; i < n; i += 2)
    k.segment('spoke', 'hub', [x, y, z], at(i), Math.max(0.004, tube * 0.2), 3);
  k.segment('hub', 'hub', [x, y, z - tube * 1.5], [x, y, z + tube * 1.5], tube * 1.2, 6);
}

/** A wheel hoe: one wheel at the front, the blade behind it, two long handles rising back. */
function wheelHoe(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = h * 0.22;
  const xw = -l / 2 + r;
  hoop(k, xw, r, 0, r, 0.04);
  const blade = xw + r * 2;
  for (const z of [-0.05, 0.05]) {
    k.segment('fork', 'iron', [xw, r, z], [blade, r * 0.8, z], 0.022, 4);
    k.segment('shank', 'iron', [blade, r * 0.8, z], [blade + 0.02, 0.03, z], 0.02, 4);
  }
  k.turnedBox('blade', 'steel', [blade + 0.02, 0.02, 0], [0.08, 0.03, w * 0.6], [0, 0, 0]);
  const top = l / 2 - 0.04;
  for (const s of [-1, 1]) {
    k.segment(
      'handle',
      row.colors[0],
      [blade, r * 0.8, s * 0.05],
      [top, h - 0.04, s * (w / 2 - 0.04)],
      0.03,
      5,
    );
    k.segment(
      'grip',
      'rubber',
      [top - 0.06, h - 0.08, s * (w / 2 - 0.04)],
      [top + 0.02, h - 0.02, s * (w / 2 - 0.03)],
      0.036,
      6,
    );
  }
  const mid = (blade + top) / 2;
  const midY = (r * 0.8 + h - 0.04) / 2;
  k.segment('brace', row.colors[0], [mid, midY, -w * 0.17], [mid, midY, w * 0.17], 0.022, 4);
}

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

/** A pedal generator: a stand with a flywheel, saddle, handlebars and cranks, its generator box at the wheel. */
function pedalGen(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const fx = l * 0.22;
  const fr = h * 0.22;
  const fy = fr + 0.1;
  for (const x of [-l / 2 + 0.04, l / 2 - 0.04])
    k.segment('foot', row.colors[1], [x, 0.04, -w / 2], [x, 0.04, w / 2], 0.035, 5);
  k.segment('beam', row.colors[0], [-l / 2 + 0.04, 0.06, 0], [l / 2 - 0.04, 0.06, 0], 0.03, 5);
  k.segment('flywheel', row.colors[1], [fx, fy, -0.035], [fx, fy, 0.035], fr, 16);
  k.segment('rim', 'steel', [fx, fy, -0.04], [fx, fy, 0.04], fr * 0.35, 10);
  const seat: Vec3 = [-l * 0.3, h * 0.8, 0];
  const bar: Vec3 = [l * 0.42, h - 0.04, 0];
  const bracket: Vec3 = [-l * 0.08, fy, 0];
  k.segment('post', row.colors[0], [-l * 0.34, 0.06, 0], seat, 0.03, 5);
  k.segment('post', row.colors[0], [l / 2 - 0.04, 0.06, 0], bar, 0.03, 5);
  k.segment('tube', row.colors[0], [-l * 0.32, h * 0.55, 0], [l * 0.44, h * 0.8, 0], 0.028, 5);
  k.segment('tube', row.colors[0], [-l * 0.33, h * 0.3, 0], bracket, 0.025, 5);
  k.turnedBox('saddle', row.colors[1], [seat[0], seat[1] + 0.03, 0], [0.24, 0.06, 0.16], [0, 0, 0]);
  k.segment('bar', row.colors[1], [bar[0], bar[1], -w * 0.38], [bar[0], bar[1], w * 0.38], 0.02, 5);
  for (const s of [-1, 1]) {
    const pedal: Vec3 = [bracket[0] + s * 0.12, bracket[1] - s * 0.08, s * 0.12];
    k.segment('crank', 'steel', [bracket[0], bracket[1], s * 0.06], pedal, 0.015, 4);
    k.turnedBox('pedal', row.colors[1], pedal, [0.1, 0.025, 0.08], [0, 0, 0]);
  }
  k.segment(
    'chainring',
    'steel',
    [bracket[0], bracket[1], 0.05],
    [bracket[0], bracket[1], 0.07],
    0.09,
    12,
  );
  k.solidBox('generator', 'battery', fx + fr * 0.4, 0.17, w * 0.3, 0.2, 0.18, 0.16);
  k.segment('cable', 'charcoal', [fx + fr * 0.4, 0.26, w * 0.3], [fx, fy, 0.05], 0.01, 4);
}

/** A long-tail cargo bike with its box up front: two thin wheels, the frame, saddle, bars, the box. */
function cargoBike(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const rr = h * 0.3;
  const fr = h * 0.23;
  const rear: Vec3 = [-l / 2 + rr, rr, 0];
  const front: Vec3 = [l / 2 - fr, fr, 0];
  hoop(k, rear[0], rr, 0, rr, 0.036);
  hoop(k, front[0], fr, 0, fr, 0.036);
  const bracket: Vec3 = [rear[0] + l * 0.2, rr * 0.9, 0];
  const seat: Vec3 = [rear[0] + l * 0.13, h * 0.86, 0];
  const head: Vec3 = [rear[0] + l * 0.4, h * 0.82, 0];
  const boom: Vec3 = [head[0] + 0.05, fr * 1.1, 0];
  const c = row.colors[0];
  k.segment('frame', c, rear, bracket, 0.025, 5);
  k.segment('frame', c, rear, [seat[0] + 0.03, seat[1] - 0.12, 0], 0.022, 5);
  k.segment('frame', c, bracket, seat, 0.028, 5);
  k.segment('frame', c, bracket, head, 0.032, 5);
  k.segment('frame', c, [head[0], head[1], 0], boom, 0.03, 5);
  k.segment('frame', c, boom, front, 0.03, 5);
  k.turnedBox('saddle', 'charcoal', [seat[0], seat[1] + 0.03, 0], [0.24, 0.06, 0.14], [0, 0, 0]);
  k.segment(
    'bar',
    'charcoal',
    [head[0] - 0.08, h - 0.02, -w * 0.34],
    [head[0] - 0.08, h - 0.02, w * 0.34],
    0.02,
    5,
  );
  k.segment('stem', c, head, [head[0] - 0.08, h - 0.02, 0], 0.025, 5);
  // The box between the head and the front wheel: a floor, four walls, open at the top.
  const x0 = boom[0] + 0.04;
  const x1 = front[0] - fr - 0.04;
  const floor = fr * 1.1 + 0.04;
  const bh = h * 0.4;
  const bx = (x0 + x1) / 2;
  const bl = x1 - x0;
  const wood = 'timber';
  k.solidBox('box', wood, bx, floor, 0, bl, 0.03, w);
  for (const z of [-w / 2 + 0.015, w / 2 - 0.015])
    k.solidBox('box', wood, bx, floor + bh / 2, z, bl, bh, 0.03);
  for (const x of [x0 + 0.015, x1 - 0.015])
    k.solidBox('box', wood, x, floor + bh / 2, 0, 0.03, bh, w);
  for (const s of [-1, 1]) {
    const pedal: Vec3 = [bracket[0] + s * 0.12, bracket[1] - s * 0.1, s * 0.1];
    k.segment('crank', 'steel', [bracket[0], bracket[1], s * 0.05], pedal, 0.015, 4);
    k.turnedBox('pedal', row.colors[1], pedal, [0.1, 0.025, 0.08], [0, 0, 0]);
  }
}

/** A milk pail: a flared steel bucket with a bail handle. */
function pail(k: PartKit, x: number, y: number, z: number, r: number, color: string): void {
  const ph = r * 1.8;
  k.cylY('pail', color, x, y, z, r * 0.82, r, ph, 12);
  const n = 6;
  for (let i = 0; i < n; i++) {
    const a = (i / n) * Math.PI;
    const b = ((i + 1) / n) * Math.PI;
    k.segment(
      'bail',
      'iron',
      [x + Math.cos(a) * r, y + ph + Math.sin(a) * r * 0.8, z],
      [x + Math.cos(b) * r, y + ph + Math.sin(b) * r * 0.8, z],
      0.006,
      3,
    );
  }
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
  // The churn: a tall body, its shoulder, a neck and a lid, with two side handles.
  const cx = l / 2 - 0.19;
  const cr = 0.18;
  const body = h * 0.5;
  k.cylY('churn', steel, cx, 0, w * 0.05, cr, cr, body, 14);
  k.cylY('churn', steel, cx, body, w * 0.05, cr, cr * 0.5, h * 0.12, 14);
  k.cylY('neck', steel, cx, body + h * 0.12, w * 0.05, cr * 0.5, cr * 0.5, h * 0.1, 12);
  k.cylY('lid', 'galv', cx, body + h * 0.22, w * 0.05, cr * 0.62, cr * 0.55, 0.04, 12);
  for (const s of [-1, 1])
    k.segment(
      'handle',
      'iron',
      [cx + s * cr, body * 0.85, w * 0.05],
      [cx + s * (cr + 0.03), body * 0.95, w * 0.05],
      0.012,
      4,
    );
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

/** A wheelbarrow: one wheel at the front, a tray wider at the top, two handles and two legs behind. */
function wheelbarrow(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = h * 0.27;
  const xw = -l / 2 + r;
  k.segment('tire', row.colors[1], [xw, r, -0.045], [xw, r, 0.045], r, 14);
  k.segment('hub', 'hub', [xw, r, -0.06], [xw, r, 0.06], r * 0.35, 8);
  const t0 = xw + r * 0.6;
  const t1 = l * 0.2;
  const bottom = h * 0.42;
  k.solidFromPoints('tray', row.colors[0], [
    [t0 + 0.12, bottom, -w * 0.2],
    [t0 + 0.12, bottom, w * 0.2],
    [t1 - 0.05, bottom, -w * 0.2],
    [t1 - 0.05, bottom, w * 0.2],
    [t0 - 0.05, h, -w / 2],
    [t0 - 0.05, h, w / 2],
    [t1 + 0.05, h, -w / 2],
    [t1 + 0.05, h, w / 2],
  ]);
  for (const s of [-1, 1]) {
    const z = s * w * 0.22;
    k.segment('handle', 'timber', [xw, r, s * 0.06], [l / 2, h * 0.72, z * 1.5], 0.022, 5);
    k.segment(
      'grip',
      'rubber',
      [l / 2 - 0.12, h * 0.7, z * 1.48],
      [l / 2, h * 0.72, z * 1.5],
      0.028,
      6,
    );
    k.segment('leg', 'iron', [t1 - 0.1, bottom, z], [t1 - 0.02, 0, z], 0.018, 4);
  }
}

/** A garden cart: a wooden box between two tall wheels, a front leg and a U-shaped handle. */
function gardenCart(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = h * 0.38;
  const x0 = -l / 2;
  const x1 = l * 0.22;
  const bottom = h * 0.3;
  const bw = w - 0.14;
  for (const s of [-1, 1]) {
    hoop(k, (x0 + x1) / 2 - 0.05, r, s * (w / 2 - 0.035), r, 0.03);
    k.segment(
      'axle',
      'iron',
      [(x0 + x1) / 2 - 0.05, r, (s * bw) / 2],
      [(x0 + x1) / 2 - 0.05, r, s * (w / 2 - 0.035)],
      0.015,
      4,
    );
  }
  const bh = h * 0.7 - bottom;
  k.solidBox('floor', row.colors[0], (x0 + x1) / 2, bottom, 0, x1 - x0, 0.03, bw);
  for (const z of [-bw / 2 + 0.015, bw / 2 - 0.015])
    k.solidBox('side', row.colors[0], (x0 + x1) / 2, bottom + bh / 2, z, x1 - x0, bh, 0.03);
  for (const x of [x0 + 0.015, x1 - 0.015])
    k.solidBox('end', row.colors[0], x, bottom + bh / 2, 0, 0.03, bh, bw);
  k.segment('leg', 'iron', [x1 - 0.06, bottom, 0], [x1 - 0.02, 0, 0], 0.02, 4);
  for (const s of [-1, 1])
    k.segment(
      'handle',
      'iron',
      [x1 - 0.02, bottom + bh * 0.8, s * bw * 0.4],
      [l / 2 - 0.02, h - 0.02, s * bw * 0.4],
      0.018,
      5,
    );
  k.segment(
    'grip',
    'rubber',
    [l / 2 - 0.02, h - 0.02, -bw * 0.42],
    [l / 2 - 0.02, h - 0.02, bw * 0.42],
    0.022,
    6,
  );
}

/** A bicycle rack: a row of bent steel hoops on two ground rails. */
function bikeRack(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const tube = 0.025;
  for (const z of [-w / 2 + tube, w / 2 - tube])
    k.segment('rail', row.colors[1], [-l / 2, tube, z], [l / 2, tube, z], tube, 5);
  const n = 5;
  const arc = 8;
  const half = w / 2 - tube;
  const straight = h - half;
  for (let i = 0; i < n; i++) {
    const x = -l / 2 + tube + ((l - 2 * tube) * i) / (n - 1);
    const at = (j: number): Vec3 => {
      const a = (j / arc) * Math.PI;
      return [x, straight + Math.sin(a) * (half - tube), Math.cos(a) * half];
    };
    for (const s of [-1, 1])
      k.segment('hoop', row.colors[0], [x, 0, s * half], [x, straight, s * half], tube, 5);
    for (let j = 0; j < arc; j++) k.segment('hoop', row.colors[0], at(j), at(j + 1), tube, 5);
  }
}

/** A small concrete mixer: a tilted drum with its mouth up, on a stand with two wheels and a handle. */
function concreteMixer(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = h * 0.13;
  const stand = h * 0.35;
  for (const s of [-1, 1]) {
    k.segment(
      'wheel',
      row.colors[1],
      [-l * 0.3, r, s * (w / 2 - 0.05)],
      [-l * 0.3, r, s * (w / 2)],
      r,
      12,
    );
    k.segment('leg', 'frame', [-l * 0.3, r, s * (w / 2 - 0.08)], [0, stand, s * 0.15], 0.025, 4);
    k.segment('leg', 'frame', [l * 0.3, 0, s * (w / 2 - 0.08)], [0, stand, s * 0.15], 0.025, 4);
  }
  k.segment('axle', 'iron', [-l * 0.3, r, -w / 2 + 0.05], [-l * 0.3, r, w / 2 - 0.05], 0.02, 4);
  k.solidBox('motor', 'charcoal', l * 0.15, stand, -w * 0.25, 0.22, 0.18, 0.18);
  // The drum leans back with its open mouth toward -x and up.
  const c: Vec3 = [0.05, stand + h * 0.28, 0];
  k.ball('drum', row.colors[0], c, [l * 0.28, h * 0.26, Math.min(w / 2, h * 0.26)]);
  k.segment('mouth', row.colors[0], c, [-l * 0.32, h - 0.08, 0], h * 0.14, 12);
  k.segment('rim', 'iron', [-l * 0.32, h - 0.08, 0], [-l * 0.34, h - 0.04, 0], h * 0.13, 12);
  k.segment('handle', 'frame', [l * 0.2, stand + 0.05, 0], [l / 2, stand + 0.3, 0], 0.02, 4);
}

/** A picnic table: a plank top on crossed legs, a bench each side on the same frame. */
function picnicTable(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const top = w * 0.46;
  const seat = h * 0.6;
  const bench = w * 0.17;
  for (let i = 0; i < 4; i++) {
    const z = -top / 2 + (top * (i + 0.5)) / 4;
    k.solidBox('top', row.colors[0], 0, h - 0.025, z, l, 0.05, top / 4 - 0.015);
  }
  for (const s of [-1, 1])
    k.solidBox(
      'bench',
      row.colors[0],
      0,
      seat - 0.02,
      s * (w / 2 - bench / 2),
      l * 0.96,
      0.04,
      bench,
    );
  for (const x of [-l * 0.33, l * 0.33]) {
    for (const s of [-1, 1])
      k.segment('leg', row.colors[1], [x, h - 0.05, s * top * 0.3], [x, 0, s * w * 0.36], 0.035, 4);
    k.solidBox('brace', row.colors[1], x, seat - 0.07, 0, 0.07, 0.08, w - 0.02);
  }
}

/** A pergola: four posts, two beams along the length, rafters across them, open to the sky. */
function pergola(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const post = 0.1;
  const beam = h - 0.22;
  for (const x of [-l / 2 + 0.3, l / 2 - 0.3])
    for (const z of [-w / 2 + 0.25, w / 2 - 0.25])
      k.solidBox('post', row.colors[1], x, beam / 2, z, post, beam, post);
  for (const z of [-w / 2 + 0.25, w / 2 - 0.25])
    k.solidBox('beam', row.colors[0], 0, beam + 0.1, z, l, 0.2, 0.06);
  const n = Math.max(5, Math.round(l / 0.45));
  for (let i = 0; i < n; i++) {
    const x = -l / 2 + 0.05 + ((l - 0.1) * i) / (n - 1);
    k.solidBox('rafter', row.colors[0], x, h - 0.06, 0, 0.05, 0.12, w);
  }
}

/** A garden arch: two lattice sides joined by a round top, a vine climbing it. */
function trellisArch(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const post = 0.035;
  const half = l / 2 - post;
  const spring = h - half;
  const arc = 10;
  for (const z of [-w / 2 + post, w / 2 - post]) {
    for (const x of [-half, half])
      k.segment('post', row.colors[0], [x, 0, z], [x, spring, z], post, 5);
    for (let j = 0; j < arc; j++) {
      const a = (j / arc) * Math.PI;
      const b = ((j + 1) / arc) * Math.PI;
      k.segment(
        'arch',
        row.colors[0],
        [Math.cos(a) * half, spring + Math.sin(a) * (half - post), z],
        [Math.cos(b) * half, spring + Math.sin(b) * (half - post), z],
        post,
        5,
      );
    }
  }
  for (const x of [-half, half])
    for (let y = 0.3; y < spring; y += 0.3)
      k.segment('slat', row.colors[0], [x, y, -w / 2 + post], [x, y, w / 2 - post], 0.018, 4);
  // Leaves up both sides and over the top.
  const leaf = (x: number, y: number) =>
    k.ball('leaves', row.colors[1], [x, y, 0], [0.1, 0.15, w * 0.3]);
  for (const x of [-half, half]) for (let y = 0.4; y < spring; y += 0.35) leaf(x * 0.96, y);
  for (let j = 0; j <= 12; j++) {
    const a = (j / 12) * Math.PI;
    leaf(Math.cos(a) * half * 0.96, spring + Math.sin(a) * half * 0.9);
  }
}

/** A canoe rack: two posts with arms, a canoe on each level. */
function canoeRack(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const levels = [h * 0.42, h * 0.86];
  for (const x of [-l * 0.3, l * 0.3]) {
    k.solidBox('post', row.colors[0], x, h / 2, 0, 0.1, h, 0.1);
    k.solidBox('foot', row.colors[0], x, 0.04, 0, 0.1, 0.08, w);
    for (const y of levels) k.solidBox('arm', row.colors[0], x, y - 0.04, 0, 0.08, 0.08, w * 0.75);
  }
  levels.forEach((y, i) => {
    const color = i === 0 ? row.colors[1] : 'tomato';
    const hull = h * 0.1;
    k.ball('canoe', color, [0, y + hull, 0], [l / 2, hull, w * 0.36]);
    k.solidBox('gunwale', 'timber', 0, y + hull, 0, l * 0.8, 0.02, w * 0.5);
  });
}

/** A walk-behind tractor: two big wheels under the engine, a tiller behind, long handlebars. */
function walkBehindTractor(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = h * 0.28;
  const xw = -l / 2 + r;
  for (const s of [-1, 1]) {
    k.segment('tire', row.colors[1], [xw, r, s * (w / 2 - 0.12)], [xw, r, s * (w / 2)], r, 14);
    k.segment('hub', 'hub', [xw, r, s * (w / 2 - 0.13)], [xw, r, s * (w / 2 + 0.005)], r * 0.4, 8);
  }
  k.segment('axle', 'iron', [xw, r, -w / 2 + 0.12], [xw, r, w / 2 - 0.12], 0.03, 6);
  k.solidBox('engine', row.colors[0], xw + 0.05, r + 0.22, 0, 0.42, 0.3, 0.34);
  k.cylY('tank', row.colors[0], xw - 0.02, r + 0.37, -0.05, 0.1, 0.09, 0.1, 10);
  k.solidBox('gearbox', 'charcoal', xw + 0.25, r, 0, 0.2, 0.3, 0.2);
  // The tiller: a hood over the tines behind the wheels.
  const tx = xw + r + 0.3;
  k.segment('tines', 'iron', [tx, 0.14, -w * 0.3], [tx, 0.14, w * 0.3], 0.14, 10);
  k.turnedBox('hood', row.colors[0], [tx, 0.3, 0], [0.34, 0.04, w * 0.66], [0, 0, 0]);
  for (const s of [-1, 1]) {
    k.segment(
      'handlebar',
      'frame',
      [xw + 0.25, r + 0.15, s * 0.1],
      [l / 2 - 0.04, h - 0.05, s * w * 0.3],
      0.022,
      5,
    );
    k.segment(
      'grip',
      'rubber',
      [l / 2 - 0.1, h - 0.07, s * w * 0.3],
      [l / 2, h - 0.04, s * w * 0.3],
      0.03,
      6,
    );
  }
}

/** A towable log splitter: a beam on two wheels with a hitch, the ram, the wedge, the engine, a log. */
function logSplitter(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = h * 0.25;
  const beam = h * 0.55;
  const xw = -l * 0.33;
  for (const s of [-1, 1]) {
    k.segment('tire', row.colors[1], [xw, r, s * (w / 2 - 0.14)], [xw, r, s * (w / 2)], r, 14);
    k.segment('hub', 'hub', [xw, r, s * (w / 2 - 0.15)], [xw, r, s * (w / 2 + 0.005)], r * 0.45, 8);
  }
  k.segment('axle', 'iron', [xw, r, -w / 2 + 0.14], [xw, r, w / 2 - 0.14], 0.03, 6);
  k.solidBox('beam', row.colors[0], -l * 0.04, beam, 0, l * 0.82, 0.16, 0.12);
  k.segment('strut', 'iron', [xw, r, 0], [xw, beam, 0], 0.04, 5);
  k.segment('hitch', 'iron', [l * 0.37, beam - 0.05, 0], [l / 2, beam - 0.1, 0], 0.035, 5);
  k.segment('jack', 'iron', [l * 0.4, beam - 0.05, 0], [l * 0.4, 0, 0], 0.025, 5);
  // The ram pushes toward the wedge at the far end; a log lies between them.
  k.segment('ram', 'steel', [-l * 0.44, beam + 0.17, 0], [-l * 0.05, beam + 0.17, 0], 0.07, 10);
  k.solidFromPoints('wedge', 'iron', [
    [l * 0.33, beam + 0.08, -0.06],
    [l * 0.33, beam + 0.08, 0.06],
    [l * 0.33, beam + 0.34, -0.06],
    [l * 0.33, beam + 0.34, 0.06],
    [l * 0.25, beam + 0.08, 0],
    [l * 0.25, beam + 0.34, 0],
  ]);
  k.segment('log', 'trunk', [0, beam + 0.2, 0], [l * 0.24, beam + 0.2, 0], 0.13, 9);
  k.segment('end', 'logEnd', [l * 0.24, beam + 0.2, 0], [l * 0.25, beam + 0.2, 0], 0.12, 9);
  k.solidBox('engine', row.colors[0], -l * 0.36, h - 0.2, w * 0.22, 0.4, 0.4, 0.35);
  k.cylY('tank', 'charcoal', -l * 0.14, beam + 0.08, w * 0.28, 0.1, 0.1, 0.3, 10);
}

/** A round-bale feeder: a ring of galvanised bars around a round bale of hay. */
function hayFeeder(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const rx = l / 2 - 0.03;
  const rz = w / 2 - 0.03;
  k.cylY('bale', row.colors[1], 0, 0, 0, rx * 0.82, rx * 0.78, h * 0.9, 18);
  const n = 16;
  const at = (i: number, y: number, f = 1): Vec3 => {
    const a = (i / n) * Math.PI * 2;
    return [Math.cos(a) * rx * f, y, Math.sin(a) * rz * f];
  };
  for (let i = 0; i < n; i++) {
    for (const y of [h * 0.3, h - 0.03])
      k.segment('ring', row.colors[0], at(i, y), at(i + 1, y), 0.03, 4);
    k.segment('ring', row.colors[0], at(i, 0.03, 0.94), at(i + 1, 0.03, 0.94), 0.03, 4);
    k.segment('bar', row.colors[0], at(i, 0.03, 0.94), at(i + 0.5, h * 0.3), 0.02, 4);
    k.segment('bar', row.colors[0], at(i + 0.5, h * 0.3), at(i + 1, 0.03, 0.94), 0.02, 4);
    k.segment('bar', row.colors[0], at(i, h * 0.3), at(i, h - 0.03), 0.02, 4);
  }
}

/** The forms drawn here and the food-work stands, by the form name a props row gives. */
export const TOOL_FORMS = {
  ...STAND_FORMS,
  walkBehindTractor,
  logSplitter,
  hayFeeder,
  picnicTable,
  pergola,
  trellisArch,
  canoeRack,
  wheelbarrow,
  gardenCart,
  bikeRack,
  concreteMixer,
  wheelHoe,
  grindstone,
  pedalGen,
  cargoBike,
  dairyTools,
  fencingTools,
  shavingHorse,
  sawbuck,
  toolRack,
} satisfies Record<ToolForm, Draw>;
