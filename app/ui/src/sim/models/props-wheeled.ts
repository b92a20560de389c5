// Stand-ins that roll: barrows and carts, pedal machines, small tractors and their towed work. Each
// draws its thing at the row's size, length along x, width along z, front toward +z; the props
// builder fits the result to the row's box.
import type { Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';

/** A thin wheel standing in the x-y plane: a tyre ring, spokes to a hub. */
export function hoop(k: PartKit, x: number, y: number, z: number, r: number, tube: number): void {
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

/** A fat tyre on its axis across z, centred at (x, r, z), with a hub and lugs round the tread. */
function tyre(k: PartKit, x: number, z: number, r: number, width: number, hub: string): void {
  k.segment('tire', 'tire', [x, r, z - width / 2], [x, r, z + width / 2], r, 16);
  const out = z + Math.sign(z || 1) * (width / 2 + 0.005);
  k.segment('hub', hub, [x, r, z], [x, r, out], r * 0.55, 12);
  for (let i = 0; i < 12; i++) {
    const a = (i / 12) * Math.PI * 2;
    k.turnedBox(
      'lug',
      'tire',
      [x + Math.cos(a) * r, r + Math.sin(a) * r, z],
      [0.04, 0.03, width * 0.9],
      [0, 0, (a * 180) / Math.PI],
    );
  }
}

/** An all-terrain vehicle: four fat knobby tyres, fenders, the saddle, handlebars and racks front and back. */
function atv(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const body = row.colors[0];
  const r = h * 0.25;
  const tw = 0.24;
  const wx = l / 2 - r;
  for (const x of [-wx, wx])
    for (const s of [-1, 1]) tyre(k, x, s * (w / 2 - tw / 2), r, tw, 'hub');
  // The frame and engine between the wheels.
  k.solidBox('engine', 'charcoal', 0, r * 1.1, 0, l * 0.4, r * 0.9, w * 0.35);
  // Fenders over each pair of wheels and the tank between them.
  for (const x of [-wx, wx]) {
    k.turnedBox('fender', body, [x, r * 2.15, 0], [r * 2.5, 0.07, w], [0, 0, 0]);
    for (const z of [-w * 0.3, 0, w * 0.3])
      k.segment('rack', 'iron', [x - r * 0.7, r * 2.3, z], [x + r * 0.7, r * 2.3, z], 0.012, 4);
    k.solidBox('mudguard', body, x + Math.sign(x) * r * 1.2, r * 1.8, 0, 0.06, r * 0.7, w * 0.5);
  }
  k.solidBox('tank', body, l * 0.1, r * 2.2, 0, l * 0.28, r * 0.6, w * 0.36);
  k.solidBox('seat', 'charcoal', -l * 0.1, r * 2.5, 0, l * 0.38, r * 0.5, w * 0.34);
  // Handlebars on their post, grips wide.
  const hx = l * 0.2;
  k.segment('steerer', 'iron', [hx, r * 2.3, 0], [hx + 0.02, h - 0.06, 0], 0.025, 5);
  k.segment(
    'bar',
    'iron',
    [hx + 0.02, h - 0.05, -w * 0.38],
    [hx + 0.02, h - 0.05, w * 0.38],
    0.018,
    5,
  );
  for (const s of [-1, 1])
    k.segment(
      'grip',
      'rubber',
      [hx + 0.02, h - 0.05, s * w * 0.3],
      [hx + 0.02, h - 0.05, s * w * 0.42],
      0.026,
      6,
    );
  // Headlights in the front fender.
  for (const s of [-1, 1])
    k.solidBox('headlight', 'lamp', l / 2 - 0.02, r * 2.05, s * w * 0.18, 0.04, 0.07, 0.12, 1.2);
}

/** A compact tractor: big rear wheels, small front wheels, the hood and grille, the seat, wheel and roll bar. */
function tractor(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const body = row.colors[0];
  const rr = h * 0.28;
  const fr = rr * 0.55;
  const rx = -l / 2 + rr;
  const fx = l / 2 - fr - 0.08;
  const rw = 0.34;
  const fw = 0.2;
  for (const s of [-1, 1]) {
    tyre(k, rx, s * (w / 2 - rw / 2), rr, rw, 'sun');
    tyre(k, fx, s * (w / 2 - 0.12 - fw / 2), fr, fw, 'sun');
    // Fenders over the rear wheels.
    k.turnedBox(
      'fender',
      body,
      [rx, rr * 2.05, s * (w / 2 - rw / 2)],
      [rr * 2, 0.05, rw + 0.06],
      [0, 0, 0],
    );
  }
  k.segment('axle', 'charcoal', [fx, fr, -w / 2 + 0.15], [fx, fr, w / 2 - 0.15], 0.05, 6);
  k.segment('axle', 'charcoal', [rx, rr, -w / 2 + 0.1], [rx, rr, w / 2 - 0.1], 0.07, 6);
  // The hood over the engine, its grille in front, the exhaust stack.
  const hoodBack = rx + rr * 0.6;
  const hoodL = l / 2 - hoodBack;
  const hoodTop = rr * 1.9;
  k.solidBox(
    'hood',
    body,
    hoodBack + hoodL / 2,
    (fr + hoodTop) / 2 + fr * 0.3,
    0,
    hoodL,
    hoodTop - fr * 0.4,
    w * 0.36,
  );
  k.solidBox(
    'grille',
    'charcoal',
    l / 2 - 0.01,
    (fr + hoodTop) / 2 + fr * 0.2,
    0,
    0.03,
    (hoodTop - fr) * 0.8,
    w * 0.3,
  );
  for (const s of [-1, 1])
    k.solidBox(
      'headlight',
      'lamp',
      l / 2 - 0.02,
      hoodTop - 0.1,
      s * w * 0.12,
      0.03,
      0.06,
      0.08,
      1.2,
    );
  k.segment(
    'exhaust',
    'iron',
    [hoodBack + hoodL * 0.55, hoodTop, -w * 0.1],
    [hoodBack + hoodL * 0.55, hoodTop + 0.45, -w * 0.1],
    0.035,
    6,
  );
  // The seat over the rear axle, the steering wheel before it, the roll bar behind.
  k.solidBox('platform', 'charcoal', rx + 0.1, rr * 1.4, 0, rr * 1.4, 0.05, w - 2 * rw - 0.02);
  k.solidBox('seat', 'seat', rx + 0.05, rr * 2.1, 0, 0.4, 0.1, 0.45);
  k.solidBox('seatback', 'seat', rx - 0.14, rr * 2.35, 0, 0.08, 0.4, 0.45);
  k.segment(
    'column',
    'charcoal',
    [hoodBack, hoodTop, 0],
    [hoodBack - 0.2, hoodTop + 0.35, 0],
    0.03,
    5,
  );
  k.turnedBox(
    'steering',
    'charcoal',
    [hoodBack - 0.2, hoodTop + 0.37, 0],
    [0.04, 0.36, 0.36],
    [0, 0, -35],
  );
  for (const s of [-1, 1])
    k.segment(
      'rollbar',
      'charcoal',
      [rx - 0.3, rr * 2.05, s * (w / 2 - rw - 0.05)],
      [rx - 0.3, h - 0.03, s * (w / 2 - rw - 0.05)],
      0.035,
      6,
    );
  k.segment(
    'rollbar',
    'charcoal',
    [rx - 0.3, h - 0.03, -(w / 2 - rw - 0.05)],
    [rx - 0.3, h - 0.03, w / 2 - rw - 0.05],
    0.035,
    6,
  );
}

/**
 * A solar generator cart: a two-wheeled hand cart carrying a portable power station (display,
 * sockets and carry handle) and a cable reel. No panel is drawn: the catalogue counts no panel
 * output for it, and the lot shows only power it counts.
 */
function solarGenCart(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const frame = row.colors[1];
  const r = h * 0.2;
  const wx = -l / 2 + r;
  for (const s of [-1, 1]) tyre(k, wx, s * (w / 2 - 0.06), r, 0.12, 'hub');
  k.segment('axle', 'iron', [wx, r, -w / 2 + 0.06], [wx, r, w / 2 - 0.06], 0.025, 6);
  // The deck and its rails, a front leg, the long handle rising from the back.
  const deck = r * 1.3;
  k.solidBox('deck', frame, 0.05, deck, 0, l - 0.35, 0.04, w - 0.24);
  for (const s of [-1, 1]) {
    k.segment(
      'rail',
      frame,
      [-l / 2 + 0.15, deck + 0.02, s * (w / 2 - 0.13)],
      [l / 2 - 0.2, deck + 0.02, s * (w / 2 - 0.13)],
      0.018,
      5,
    );
    k.segment(
      'leg',
      frame,
      [l / 2 - 0.22, deck, s * (w / 2 - 0.15)],
      [l / 2 - 0.22, 0, s * (w / 2 - 0.15)],
      0.018,
      4,
    );
    k.segment(
      'handle',
      frame,
      [l / 2 - 0.22, deck, s * (w / 2 - 0.15)],
      [l / 2 - 0.02, h - 0.05, s * (w / 2 - 0.15)],
      0.018,
      4,
    );
  }
  k.segment(
    'grip',
    'rubber',
    [l / 2 - 0.02, h - 0.05, -(w / 2 - 0.15)],
    [l / 2 - 0.02, h - 0.05, w / 2 - 0.15],
    0.025,
    6,
  );
  // The power station: a dark case with a lit display, sockets and a carry handle on top.
  const px = -l * 0.08;
  const pl = l * 0.42;
  const ph = h * 0.42;
  const pw = w * 0.55;
  const py = deck + 0.02 + ph / 2;
  k.solidBox('station', row.colors[0], px, py, 0, pl, ph, pw);
  k.solidBox(
    'display',
    'screen',
    px - pl * 0.18,
    py + ph * 0.12,
    pw / 2 + 0.005,
    pl * 0.3,
    ph * 0.25,
    0.01,
    0.9,
  );
  for (let i = 0; i < 3; i++)
    k.solidBox(
      'socket',
      'white',
      px + pl * 0.08 + i * pl * 0.12,
      py - ph * 0.15,
      pw / 2 + 0.005,
      pl * 0.08,
      ph * 0.16,
      0.01,
    );
  for (const s of [-1, 1])
    k.solidBox(
      'handle',
      'charcoal',
      px + (s * pl) / 3,
      py + ph / 2 + 0.04,
      0,
      0.04,
      0.08,
      pw * 0.5,
    );
  k.solidBox('handle', 'charcoal', px, py + ph / 2 + 0.08, 0, pl * 0.7, 0.03, pw * 0.5);
  // A cable reel beside it.
  k.segment(
    'reel',
    'orange',
    [l * 0.28, deck + 0.16, -0.08],
    [l * 0.28, deck + 0.16, 0.08],
    0.14,
    14,
  );
}

/** The wheeled forms, by the form name a props row gives. */
export const WHEELED_FORMS = {
  wheelHoe,
  pedalGen,
  cargoBike,
  wheelbarrow,
  gardenCart,
  concreteMixer,
  walkBehindTractor,
  logSplitter,
  atv,
  tractor,
  solarGenCart,
} satisfies Record<string, Draw>;
