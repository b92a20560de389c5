// Stand-ins for stoves, presses, mills and the other hand machines of a homestead kitchen and
// wash house, each drawn as its own thing rather than a box: length along x, width along z, front
// toward +z; the props builder fits the result to the row's box.
import type { Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';

/** A crank: an arm out from the axle end and a handle on it. */
function crank(k: PartKit, axle: Vec3, arm: Vec3, color: string): void {
  const end: Vec3 = [axle[0] + arm[0], axle[1] + arm[1], axle[2] + arm[2]];
  k.segment('crank', 'iron', axle, end, 0.012, 4);
  k.segment('knob', color, end, [end[0], end[1], end[2] + 0.08], 0.02, 6);
}

/** A cider press: a slatted basket on a tray, a frame over it and the screw with its handle, a spout into a bucket. */
function ciderPress(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const iron = row.colors[1];
  const tray = h * 0.3;
  for (const x of [-l / 2 + 0.04, l / 2 - 0.04])
    for (const z of [-w / 2 + 0.04, w / 2 - 0.04])
      k.solidBox('leg', wood, x, tray / 2, z, 0.05, tray, 0.05);
  k.solidBox('tray', wood, 0, tray + 0.03, 0, l, 0.06, w);
  const r = Math.min(l, w) * 0.3;
  const top = tray + 0.06 + h * 0.3;
  for (let i = 0; i < 14; i++) {
    const a = (i / 14) * Math.PI * 2;
    const x = Math.cos(a) * r;
    const z = Math.sin(a) * r;
    k.solidBox('slat', wood, x, (tray + 0.06 + top) / 2, z, 0.03, top - tray - 0.06, 0.03);
  }
  for (const y of [tray + 0.1, top - 0.04])
    k.segment('hoop', iron, [-r, y, 0], [r, y, 0], 0.004, 3);
  k.cylY('band', iron, 0, tray + 0.08, 0, r + 0.01, r + 0.01, 0.03, 14);
  k.cylY('band', iron, 0, top - 0.06, 0, r + 0.01, r + 0.01, 0.03, 14);
  k.cylY('apples', 'tomato', 0, tray + 0.06, 0, r * 0.9, r * 0.9, top - tray - 0.14, 12);
  k.cylY('plate', wood, 0, top - 0.06, 0, r * 0.95, r * 0.95, 0.05, 12);
  // The frame: two posts from the tray and a beam over the basket, the screw through it.
  for (const x of [-l / 2 + 0.06, l / 2 - 0.06])
    k.solidBox('post', wood, x, (tray + h) / 2, 0, 0.06, h - tray, 0.07);
  k.solidBox('beam', wood, 0, h - 0.12, 0, l, 0.08, 0.09);
  k.segment('screw', iron, [0, top - 0.01, 0], [0, h - 0.02, 0], 0.022, 6);
  k.segment('handle', iron, [-l * 0.32, h - 0.04, 0], [l * 0.32, h - 0.04, 0], 0.014, 4);
  k.turnedBox('spout', wood, [0, tray + 0.02, w / 2 - 0.04], [0.06, 0.03, 0.08], [-20, 0, 0]);
  k.cylY('bucket', 'galv', 0, 0, w / 2 - 0.1, 0.08, 0.09, 0.16, 10);
}

/** A camp cooler: a thick body, an overhanging lid, rope handles at the ends and two rubber latches. */
function coolerBox(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const body = h * 0.74;
  k.solidBox('body', row.colors[0], 0, body / 2, 0, l - 0.08, body, w - 0.02);
  k.solidBox(
    'lid',
    row.colors[1],
    0,
    body + (h - body - 0.06) / 2,
    0,
    l - 0.06,
    h - body - 0.06,
    w,
  );
  k.solidBox('lid', row.colors[1], 0, h - 0.03, 0, l - 0.18, 0.06, w - 0.12);
  k.solidBox('foot', 'rubber', 0, 0.015, 0, l - 0.14, 0.03, w - 0.06);
  for (const s of [-1, 1]) {
    k.solidBox('latch', 'rubber', s * l * 0.28, body - 0.02, w / 2, 0.06, 0.12, 0.02);
    k.segment(
      'rope',
      'rubber',
      [s * (l / 2 - 0.04), body * 0.8, -w * 0.2],
      [s * (l / 2), body * 0.6, 0],
      0.012,
      4,
    );
    k.segment(
      'rope',
      'rubber',
      [s * (l / 2), body * 0.6, 0],
      [s * (l / 2 - 0.04), body * 0.8, w * 0.2],
      0.012,
      4,
    );
  }
}

/** A hand grain mill clamped on a post: the hopper, the burr housing, its big crank wheel and a bowl under the spout. */
function grainMill(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const iron = row.colors[0];
  const wood = row.colors[1];
  const top = h * 0.55;
  k.solidBox('post', wood, -l * 0.1, top / 2, 0, 0.12, top, 0.12);
  k.solidBox('foot', wood, 0, 0.02, 0, l, 0.04, 0.08);
  k.solidBox('foot', wood, -l * 0.1, 0.02, 0, 0.08, 0.04, w);
  k.solidBox('board', wood, -l * 0.1, top, 0, 0.3, 0.04, 0.2);
  // The mill on the board: a squat housing with the hopper over it.
  const mx = -l * 0.1;
  k.cylY('housing', iron, mx, top + 0.02, 0, 0.08, 0.07, 0.14, 12);
  k.cylY('hopper', iron, mx, top + 0.16, 0, 0.05, 0.12, 0.14, 12);
  k.cylY('grain', 'oat', mx, top + 0.29, 0, 0.11, 0.07, 0.02, 12);
  // The crank wheel on the front of the housing.
  const hub: Vec3 = [mx + 0.09, top + 0.09, 0];
  const r = Math.min(h - top - 0.1, l / 2 - 0.12);
  const n = 12;
  const at = (i: number): Vec3 => {
    const a = (i / n) * Math.PI * 2;
    return [hub[0] + 0.03, hub[1] + Math.sin(a) * r, Math.cos(a) * r * 0.98];
  };
  for (let i = 0; i < n; i++) k.segment('wheel', iron, at(i), at(i + 1), 0.014, 4);
  for (let i = 0; i < n; i += 3)
    k.segment('spoke', iron, [hub[0] + 0.03, hub[1], 0], at(i), 0.008, 3);
  k.segment('axle', iron, hub, [hub[0] + 0.05, hub[1], 0], 0.02, 6);
  k.segment('knob', wood, at(2), [at(2)[0] + 0.1, at(2)[1], at(2)[2]], 0.018, 5);
  k.segment('spout', iron, [mx + 0.03, top + 0.03, 0.05], [mx + 0.1, top - 0.06, 0.12], 0.02, 5);
  k.cylY('bowl', wood, mx + 0.12, 0.06, w * 0.28, 0.09, 0.06, 0.07, 12);
}

/** A honey extractor: a steel drum on legs, the gear and crank over it, a gate tap above a bucket. */
function honeyExtractor(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const steel = row.colors[0];
  const r = Math.min(l, w) / 2 - 0.02;
  const base = h * 0.28;
  for (let i = 0; i < 3; i++) {
    const a = (i / 3) * Math.PI * 2 + Math.PI / 2;
    k.segment(
      'leg',
      row.colors[1],
      [Math.cos(a) * r * 0.8, base + 0.05, Math.sin(a) * r * 0.8],
      [Math.cos(a) * r, 0, Math.sin(a) * r],
      0.02,
      4,
    );
  }
  const top = h * 0.82;
  k.cylY('drum', steel, 0, base, 0, r, r, top - base, 18);
  k.cylY('rim', steel, 0, top, 0, r + 0.01, r + 0.01, 0.02, 18);
  // The bar across the top carrying the gear box and its crank.
  k.solidBox('bar', steel, 0, top + 0.03, 0, 2 * r, 0.03, 0.06);
  k.cylY('gear', 'charcoal', 0, top + 0.045, 0, 0.06, 0.06, 0.06, 10);
  crank(k, [0.06, top + 0.075, 0], [0.08, h - top - 0.1, 0], 'timber');
  k.segment('tap', 'frame', [0, base + 0.05, r - 0.01], [0, base + 0.05, r + 0.06], 0.025, 6);
  k.cylY('bucket', 'white', 0, 0, r * 0.55, 0.09, 0.1, base - 0.08, 10);
}

/** A hanging poultry feeder: a hook and chain, the feed tube under its lid, the wide pan of grain at its foot. */
function poultryFeeder(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const galv = row.colors[0];
  const r = Math.min(l, w) / 2;
  k.cylY('pan', galv, 0, 0.04, 0, r * 0.9, r, 0.06, 16);
  k.cylY('feed', row.colors[1], 0, 0.07, 0, r * 0.82, r * 0.6, 0.04, 16);
  const tubeTop = h * 0.62;
  k.cylY('tube', galv, 0, 0.1, 0, r * 0.5, r * 0.5, tubeTop - 0.1, 14);
  k.cylY('lid', galv, 0, tubeTop, 0, r * 0.6, 0.03, h * 0.12, 14);
  k.segment('chain', 'iron', [0, tubeTop + h * 0.12, 0], [0, h - 0.05, 0], 0.008, 3);
  k.segment('hook', 'iron', [0, h - 0.05, 0], [0, h - 0.01, 0.03], 0.012, 4);
}

/** A rocket cook stove: an insulated drum, the feed tube low at its front with sticks in it, a pot on its grate. */
function rocketStove(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const iron = row.colors[0];
  const r = Math.min(l, w) * 0.37;
  const cz = -w / 2 + r;
  const body = h * 0.58;
  k.cylY('body', iron, 0, 0, cz, r, r * 0.9, body, 14);
  for (const s of [-1, 1])
    k.segment(
      'handle',
      'charcoal',
      [s * r * 0.9, body * 0.7, cz],
      [s * (l / 2), body * 0.7, cz],
      0.015,
      4,
    );
  // The feed mouth: a square tube out to the front, glowing, sticks laid in it.
  const fy = body * 0.3;
  const mouth = w / 2 - 0.07;
  k.solidBox('feed', 'galv', 0, fy, (cz + mouth) / 2, 0.15, 0.15, mouth - cz);
  k.solidBox('ember', row.colors[1], 0, fy, mouth + 0.005, 0.12, 0.12, 0.01, 1.5);
  for (const x of [-0.03, 0.03])
    k.segment('stick', 'trunk', [x, fy + 0.03, w / 2], [x, fy + 0.02, cz + r * 0.3], 0.015, 4);
  // The pot grate and a pot on it, smaller than the drum.
  for (let i = 0; i < 3; i++) {
    const a = (i / 3) * Math.PI * 2;
    k.solidBox(
      'grate',
      iron,
      Math.cos(a) * r * 0.6,
      body + 0.02,
      cz + Math.sin(a) * r * 0.6,
      0.04,
      0.04,
      0.04,
    );
  }
  const pot = h - body - 0.07;
  k.cylY('pot', 'steel', 0, body + 0.04, cz, r * 0.8, r * 0.85, pot, 14);
  k.cylY('lid', 'charcoal', 0, body + 0.04 + pot, cz, r * 0.86, r * 0.2, 0.03, 14);
  for (const s of [-1, 1])
    k.segment(
      'ear',
      'charcoal',
      [s * r * 0.85, body + pot * 0.8, cz],
      [s * (r * 0.85 + 0.04), body + pot * 0.8, cz],
      0.012,
      4,
    );
  if (row.lamp) k.light([0, fy, w / 2 + 0.15], [1, 0.55, 0.25], 1, 'fire');
}

/** An offset smoker: a barrel cooking chamber on legs, the lower firebox at one end, the chimney at the other. */
function smoker(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const iron = row.colors[0];
  const r = w * 0.34;
  const cy = h * 0.55;
  const cx0 = -l * 0.22;
  const cx1 = l / 2 - 0.05;
  k.segment('chamber', iron, [cx0, cy, 0], [cx1, cy, 0], r, 16);
  k.segment('seam', 'charcoal', [cx0 + 0.01, cy + 0.01, r], [cx1 - 0.01, cy + 0.01, r], 0.01, 3);
  k.segment(
    'handle',
    'steel',
    [cx0 + 0.2, cy + r * 0.6, r + 0.06],
    [cx1 - 0.2, cy + r * 0.6, r + 0.06],
    0.015,
    5,
  );
  // The firebox: a smaller box low at the left end, its door glowing at the edges.
  const fr = r * 0.8;
  k.solidBox('firebox', iron, -l / 2 + fr, cy - r + fr, 0, fr * 2, fr * 2, fr * 2);
  k.solidBox('door', 'charcoal', -l / 2 + fr, cy - r + fr, fr + 0.01, fr * 1.4, fr * 1.2, 0.02);
  k.solidBox(
    'ember',
    row.colors[1],
    -l / 2 + fr,
    cy - r + 0.05,
    fr + 0.02,
    fr * 1.2,
    0.04,
    0.01,
    1.2,
  );
  // The chimney up from the right end.
  k.segment('chimney', iron, [cx1 - 0.1, cy + r * 0.8, 0], [cx1 - 0.1, h - 0.02, 0], 0.06, 10);
  // Legs, a shelf between them and a wheel at the firebox end.
  for (const x of [cx0 + 0.08, cx1 - 0.08])
    for (const s of [-1, 1])
      k.segment(
        'leg',
        'charcoal',
        [x, cy - r * 0.7, s * r * 0.6],
        [x, 0.05, s * (w / 2 - 0.03)],
        0.02,
        4,
      );
  k.solidBox('shelf', 'plank', (cx0 + cx1) / 2, 0.3, 0, cx1 - cx0 - 0.1, 0.03, w - 0.12);
  k.segment('wheel', 'tire', [cx1 - 0.08, 0.1, w / 2 - 0.06], [cx1 - 0.08, 0.1, w / 2], 0.1, 12);
  if (row.lamp) k.light([-l / 2 + fr, cy - r + 0.05, fr + 0.2], [1, 0.55, 0.25], 0.8, 'fire');
}

/** A wood cookstove: the firebox and oven under a cooktop of round lids, the warming closet and stovepipe behind. */
function woodCookstove(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const iron = row.colors[0];
  const steel = row.colors[1];
  const top = h * 0.5;
  for (const x of [-l / 2 + 0.06, l / 2 - 0.06])
    for (const z of [-w / 2 + 0.08, w / 2 - 0.08])
      k.cylY('leg', iron, x, 0, z, 0.03, 0.04, 0.12, 6);
  k.solidBox('body', iron, 0, (0.12 + top) / 2, 0, l - 0.04, top - 0.12, w - 0.04);
  k.solidBox('cooktop', iron, 0, top + 0.02, 0, l, 0.04, w);
  for (const [x, z] of [
    [-l * 0.3, -w * 0.15],
    [-l * 0.3, w * 0.2],
    [0, -w * 0.15],
    [0, w * 0.2],
  ] as const)
    k.cylY('lid', steel, x, top + 0.04, z, 0.1, 0.1, 0.015, 12);
  // The firebox door at the left, the oven door at the right, a towel rail across the front.
  k.solidBox('door', steel, -l * 0.3, top * 0.62, w / 2 - 0.01, l * 0.28, top * 0.4, 0.02);
  k.solidBox('ember', 'ember', -l * 0.3, top * 0.5, w / 2, l * 0.16, 0.03, 0.01, 1.3);
  k.solidBox('oven', steel, l * 0.18, top * 0.55, w / 2 - 0.01, l * 0.46, top * 0.55, 0.02);
  k.segment(
    'handle',
    steel,
    [l * 0.02, top * 0.72, w / 2 + 0.03],
    [l * 0.34, top * 0.72, w / 2 + 0.03],
    0.012,
    4,
  );
  k.segment(
    'rail',
    steel,
    [-l / 2, top - 0.05, w / 2 + 0.06],
    [l / 2, top - 0.05, w / 2 + 0.06],
    0.012,
    4,
  );
  // The warming closet on brackets over the back, and the stovepipe up through it.
  const closet = top + (h - top) * 0.5;
  for (const x of [-l * 0.4, l * 0.4])
    k.solidBox('bracket', iron, x, (top + closet) / 2, -w / 2 + 0.06, 0.04, closet - top, 0.04);
  k.solidBox('closet', iron, -l * 0.05, closet + 0.09, -w / 2 + 0.14, l * 0.85, 0.18, 0.26);
  k.segment(
    'chimney',
    iron,
    [l * 0.4, top + 0.04, -w / 2 + 0.1],
    [l * 0.4, h - 0.02, -w / 2 + 0.1],
    0.07,
    10,
  );
  if (row.lamp) k.light([-l * 0.3, top * 0.5, w / 2 + 0.2], [1, 0.55, 0.25], 0.9, 'fire');
}

/** A wringer washer: a round tub on legs with casters, the wringer's two rollers on a post over the rim, a crank. */
function wringerWasher(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const tub = row.colors[0];
  const r = Math.min(l, w) / 2 - 0.02;
  const base = h * 0.2;
  for (let i = 0; i < 4; i++) {
    const a = (i / 4) * Math.PI * 2 + Math.PI / 4;
    const x = Math.cos(a) * r * 0.75;
    const z = Math.sin(a) * r * 0.75;
    k.segment('leg', row.colors[1], [x, base + 0.02, z], [x * 1.15, 0.05, z * 1.15], 0.018, 4);
    k.ball('caster', 'rubber', [x * 1.15, 0.03, z * 1.15], 0.03);
  }
  const top = h * 0.68;
  k.cylY('tub', tub, 0, base, 0, r * 0.9, r, top - base, 18);
  k.cylY('water', 'waterBlue', 0, top - 0.06, 0, r * 0.92, r * 0.92, 0.02, 18);
  k.cylY('agitator', 'white', 0, top - 0.06, 0, 0.04, 0.03, 0.08, 8);
  // The wringer on its post at the back of the rim: two rollers in a frame, the crank at the side.
  const py = h - 0.12;
  k.segment('post', row.colors[1], [0, top, -r + 0.03], [0, py, -r + 0.03], 0.025, 6);
  for (const y of [py - 0.03, py + 0.04])
    k.segment('roller', 'rubber', [-r * 0.6, y, -r + 0.06], [r * 0.6, y, -r + 0.06], 0.035, 10);
  for (const s of [-1, 1])
    k.solidBox('frame', row.colors[1], s * r * 0.65, py, -r + 0.06, 0.03, 0.16, 0.1);
  k.solidBox('frame', row.colors[1], 0, h - 0.02, -r + 0.06, r * 1.33, 0.03, 0.1);
  crank(k, [r * 0.67, py + 0.04, -r + 0.06], [0.06, 0.1, 0], 'timber');
}

/** A pot-in-pot cooler: a wide clay pot on a stand, sand between it and the inner pot, a damp cloth over the top. */
function zeerPot(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const clay = row.colors[0];
  const r = Math.min(l, w) / 2 - 0.01;
  const stand = h * 0.18;
  for (let i = 0; i < 3; i++) {
    const a = (i / 3) * Math.PI * 2;
    k.cylY(
      'brick',
      'concrete',
      Math.cos(a) * r * 0.55,
      0,
      Math.sin(a) * r * 0.55,
      0.06,
      0.06,
      stand,
      6,
    );
  }
  const top = h * 0.82;
  k.cylY('pot', clay, 0, stand, 0, r * 0.62, r, (top - stand) * 0.7, 16);
  k.cylY('pot', clay, 0, stand + (top - stand) * 0.7, 0, r, r * 0.92, (top - stand) * 0.3, 16);
  k.cylY('sand', row.colors[1], 0, top - 0.02, 0, r * 0.9, r * 0.9, 0.02, 16);
  k.cylY('inner', 'terracotta', 0, top - 0.01, 0, r * 0.6, r * 0.6, 0.03, 14);
  // The damp cloth draped over the mouth, hanging down one side.
  k.cylY('cloth', 'canvas', 0, top + 0.01, 0, r * 0.66, r * 0.3, h - top - 0.01, 12);
  k.turnedBox('cloth', 'canvas', [r * 0.62, top - 0.06, 0], [0.02, 0.16, r * 0.7], [0, 0, -12]);
}

/** A propane forge and anvil: a round forge body on a stand, its mouth glowing, the gas bottle, an anvil on a stump. */
function forge(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const iron = row.colors[0];
  // The stand and the forge lying on it, its mouth toward the front.
  const fx = -l / 2 + 0.25;
  const top = h * 0.62;
  for (const x of [fx - 0.16, fx + 0.16])
    for (const z of [-w / 2 + 0.06, w * 0.1])
      k.segment('leg', iron, [x, 0, z], [x, top, z], 0.02, 4);
  k.solidBox('shelf', iron, fx, top, -w * 0.2, 0.42, 0.03, w * 0.6);
  const r = 0.15;
  k.segment('forge', iron, [fx, top + r, -w / 2 + 0.04], [fx, top + r, w * 0.12], r, 12);
  k.segment('mouth', row.colors[1], [fx, top + r, w * 0.12], [fx, top + r, w * 0.13], r * 0.5, 10);
  k.segment('burner', 'steel', [fx, top + r * 2, -w * 0.15], [fx, h - 0.02, -w * 0.15], 0.025, 6);
  // The gas bottle beside the stand with its hose up to the burner.
  k.cylY('bottle', 'propane', fx + 0.3, 0, -w / 2 + 0.13, 0.13, 0.13, 0.45, 12);
  k.segment('hose', 'rubber', [fx + 0.3, 0.47, -w / 2 + 0.13], [fx, h - 0.05, -w * 0.15], 0.01, 4);
  // The anvil on its stump.
  const ax = l / 2 - 0.3;
  const az = w / 2 - 0.2;
  const stump = h * 0.5;
  k.cylY('stump', 'trunk', ax, 0, az, 0.18, 0.2, stump, 10);
  k.solidBox('anvil', 'charcoal', ax, stump + 0.04, az, 0.16, 0.08, 0.12);
  k.solidBox('anvil', 'charcoal', ax, stump + 0.11, az, 0.1, 0.06, 0.08);
  k.solidBox('anvil', 'charcoal', ax - 0.02, stump + 0.17, az, 0.32, 0.07, 0.12);
  k.turnedBox('horn', 'charcoal', [ax + 0.2, stump + 0.165, az], [0.14, 0.05, 0.07], [0, 0, -8]);
  k.segment(
    'hammer',
    'timber',
    [ax - 0.1, stump + 0.21, az + 0.02],
    [ax + 0.06, stump + 0.21, az + 0.08],
    0.012,
    4,
  );
  if (row.lamp) k.light([fx, top + r, w * 0.3], [1, 0.55, 0.25], 1, 'fire');
}

/** A sap evaporator: a steel arch over its firebox, a flat pan steaming on top, a stack rising from the back. */
function mapleEvaporator(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const iron = row.colors[0];
  const steel = row.colors[1];
  const arch = h * 0.36;
  const al = l * 0.72;
  const ax = -l / 2 + al / 2;
  for (const x of [ax - al / 2 + 0.05, ax + al / 2 - 0.05])
    for (const z of [-w / 2 + 0.05, w / 2 - 0.05])
      k.segment('leg', iron, [x, 0, z], [x, 0.2, z], 0.025, 4);
  k.solidBox('arch', iron, ax, 0.2 + (arch - 0.2) / 2, 0, al, arch - 0.2, w);
  k.solidBox(
    'door',
    'charcoal',
    ax - al / 2 - 0.01,
    0.2 + (arch - 0.2) / 2,
    0,
    0.02,
    (arch - 0.2) * 0.7,
    w * 0.5,
  );
  k.solidBox('ember', 'ember', ax - al / 2 - 0.02, 0.24, 0, 0.01, 0.04, w * 0.4, 1.2);
  // The pans: a flue pan and a finishing pan, sap in them, steam over them.
  k.solidBox('pan', steel, ax - al * 0.18, arch + 0.08, 0, al * 0.6, 0.16, w);
  k.solidBox('pan', steel, ax + al * 0.33, arch + 0.06, 0, al * 0.3, 0.12, w);
  k.solidBox('sap', 'sun', ax - al * 0.18, arch + 0.15, 0, al * 0.56, 0.01, w - 0.06);
  for (let i = 0; i < 5; i++)
    k.ball(
      'steam',
      'white',
      [ax - al * 0.4 + i * al * 0.13, arch + 0.35 + (i % 2) * 0.12, (i % 3) * 0.1 - 0.1],
      0.12,
    );
  // The stack at the back end, rising well above the pans.
  k.solidBox('stackbase', iron, ax + al / 2 + 0.1, arch / 2, 0, 0.3, arch, w * 0.6);
  k.segment('chimney', iron, [l / 2 - 0.12, arch, 0], [l / 2 - 0.12, h - 0.02, 0], 0.1, 10);
  if (row.lamp) k.light([ax - al / 2 - 0.3, 0.3, 0], [1, 0.55, 0.25], 0.9, 'fire');
}

/** A solar food dryer: a glazed collector box sloping up to a tall drying cabinet of screened trays, on legs. */
function solarDehydrator(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  // The cabinet at the back: a tall box with a vented roof and a door showing its trays.
  const cx = l / 2 - 0.22;
  const cl = 0.44;
  const base = 0.35;
  for (const x of [cx - cl / 2 + 0.03, cx + cl / 2 - 0.03])
    for (const z of [-w / 2 + 0.03, w / 2 - 0.03])
      k.segment('leg', wood, [x, 0, z], [x, base, z], 0.025, 4);
  k.solidBox('cabinet', wood, cx, (base + h - 0.08) / 2, 0, cl, h - 0.08 - base, w);
  k.turnedBox('roof', 'roof', [cx, h - 0.05, 0], [cl + 0.06, 0.04, w + 0.06], [0, 0, -8]);
  k.solidBox(
    'door',
    'plank',
    cx - cl / 2 - 0.005,
    (base + h - 0.08) / 2,
    0,
    0.01,
    h - 0.2 - base,
    w - 0.08,
  );
  for (let i = 0; i < 4; i++)
    k.solidBox(
      'tray',
      'galv',
      cx - cl / 2 - 0.012,
      base + 0.15 + i * 0.18,
      0,
      0.01,
      0.03,
      w - 0.12,
    );
  // The collector: a black-bottomed box under glass, sloping down to the front on a leg.
  const x0 = -l / 2 + 0.02;
  const x1 = cx - cl / 2;
  const y0 = 0.25;
  const y1 = base + 0.1;
  const len = Math.hypot(x1 - x0, y1 - y0);
  const tilt = (Math.atan2(y1 - y0, x1 - x0) * 180) / Math.PI;
  const mid: Vec3 = [(x0 + x1) / 2, (y0 + y1) / 2, 0];
  k.turnedBox('collector', wood, mid, [len, 0.1, w], [0, 0, tilt]);
  k.turnedBox(
    'absorber',
    'charcoal',
    [mid[0], mid[1] + 0.04, 0],
    [len - 0.06, 0.02, w - 0.06],
    [0, 0, tilt],
  );
  k.turnedBox(
    'glazing',
    row.colors[1],
    [mid[0], mid[1] + 0.065, 0],
    [len - 0.02, 0.01, w - 0.02],
    [0, 0, tilt],
  );
  k.segment('leg', wood, [x0 + 0.05, 0, 0], [x0 + 0.05, y0 - 0.03, 0], 0.025, 4);
}

/** Stoneware crocks of three sizes: a dark glazed rim and lugs on each, glazed lids; the open one shows
 * its stone weight on the brine. */
function fermentationCrocks(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = Math.min(w / 2, l / 6.4);
  // The middle crock stands forward of the other two, so the three fill the depth.
  const crocks: [number, number, number, boolean][] = [
    [-l / 2 + r, h - 0.06, -1, false],
    [0, h * 0.82, 1, true],
    [l / 2 - r, h * 0.66, -1, false],
  ];
  for (const [x, ch, side, open] of crocks) {
    const cr = r * (0.75 + 0.25 * (ch / h));
    const z = side * (w / 2 - cr);
    // A bellied body: out from the foot to the widest at mid-height, in again to the shoulder.
    k.cylY('crock', row.colors[0], x, 0, z, cr * 0.8, cr, ch * 0.45, 16);
    k.cylY('crock', row.colors[0], x, ch * 0.45, z, cr, cr * 0.82, ch * 0.47, 16);
    k.cylY('glaze', row.colors[1], x, ch * 0.92, z, cr * 0.84, cr * 0.84, ch * 0.08, 16);
    for (const s of [-1, 1])
      k.solidBox('lug', row.colors[0], x + s * cr * 0.9, ch * 0.8, z, 0.04, 0.03, 0.08);
    if (open) {
      k.cylY('brine', 'water', x, ch * 0.95, z, cr * 0.78, cr * 0.78, 0.02, 16);
      k.cylY('weight', 'stone', x, ch * 0.96, z, cr * 0.6, cr * 0.55, 0.05, 12);
    } else {
      k.cylY('lid', row.colors[1], x, ch, z, cr * 0.9, cr * 0.8, 0.03, 16);
      k.cylY('knob', row.colors[1], x, ch + 0.03, z, 0.025, 0.02, 0.03, 8);
    }
  }
}

/** A haybox cooker: a plank box packed with hay, the pot nested in it, the lid open behind with its cushion. */
function hayboxCooker(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const body = h * 0.42;
  const bd = w * 0.66;
  const bz = w / 2 - bd / 2;
  k.solidBox('box', wood, 0, body / 2, bz, l, body, bd);
  for (const f of [0.33, 0.66])
    k.solidBox('seam', 'plank', 0, body * f, bz + bd / 2, l + 0.004, 0.012, 0.004);
  k.solidBox('hay', row.colors[1], 0, body - 0.01, bz, l - 0.06, 0.03, bd - 0.06);
  k.ball('hay', row.colors[1], [0, body, bz], [l * 0.4, 0.05, bd * 0.4]);
  const pr = Math.min(l, bd) * 0.24;
  k.cylY('pot', 'iron', 0, body - 0.05, bz, pr, pr, 0.08, 14);
  k.cylY('lid', 'iron', 0, body + 0.03, bz, pr * 1.02, pr * 0.7, 0.025, 14);
  k.cylY('knob', 'iron', 0, body + 0.055, bz, 0.015, 0.015, 0.02, 6);
  for (const s of [-1, 1]) k.solidBox('ear', 'iron', s * pr, body + 0.01, bz, 0.04, 0.02, 0.03);
  // The lid, hinged at the back edge, leans back with the hay cushion on its inside face.
  const tilt = 62;
  const len = bd * 0.96;
  const run = len * Math.cos((tilt * Math.PI) / 180);
  const rise = len * Math.sin((tilt * Math.PI) / 180);
  const back = bz - bd / 2;
  k.turnedBox('lid', wood, [0, body + rise / 2, back - run / 2], [l, 0.03, len], [tilt, 0, 0]);
  k.turnedBox(
    'cushion',
    'canvasDark',
    [0, body + rise / 2 + 0.02, back - run / 2 + 0.035],
    [l - 0.06, 0.05, len - 0.06],
    [tilt, 0, 0],
  );
}

/** Bulk food storage: a steel shelf of lidded food-grade buckets, big bins on the bottom shelf. */
function bulkStorage(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const metal = row.colors[0];
  for (const x of [-l / 2 + 0.02, l / 2 - 0.02])
    for (const z of [-w / 2 + 0.02, w / 2 - 0.02])
      k.solidBox('upright', metal, x, h / 2, z, 0.035, h, 0.035);
  const shelves = [0.08, h * 0.36, h * 0.66, h - 0.02];
  for (const y of shelves) k.solidBox('shelf', metal, 0, y, 0, l, 0.03, w);
  // Two lidded bins on the floor shelf.
  const bin = shelves[1] - shelves[0] - 0.08;
  for (const s of [-1, 1]) {
    k.solidBox(
      'bin',
      'poly',
      (s * l) / 4,
      shelves[0] + 0.015 + bin / 2,
      0,
      l / 2 - 0.08,
      bin,
      w - 0.08,
    );
    k.solidBox(
      'binLid',
      row.colors[1],
      (s * l) / 4,
      shelves[0] + bin + 0.03,
      0,
      l / 2 - 0.06,
      0.03,
      w - 0.06,
    );
  }
  // Buckets three to a shelf, each with a screw lid of its own colour.
  const lids = ['orange', 'waterBlue', 'leaf', 'tomato', 'sun', 'white'];
  const r = Math.min(l / 6, w / 2) - 0.03;
  for (const [j, y] of shelves.slice(1, 3).entries()) {
    const tall = Math.min(0.38, shelves[j + 2] - y - 0.1);
    for (let i = 0; i < 3; i++) {
      const x = -l / 2 + (l / 3) * (i + 0.5);
      k.cylY('bucket', 'poly', x, y + 0.015, 0, r * 0.9, r, tall, 14);
      k.cylY(
        'lid',
        lids[(i + j * 3) % lids.length],
        x,
        y + 0.015 + tall,
        0,
        r * 1.04,
        r * 1.02,
        0.04,
        14,
      );
    }
  }
}

/** The forms drawn here, by the form name a props row gives. */
export const APPLIANCE_FORMS = {
  ciderPress,
  coolerBox,
  grainMill,
  honeyExtractor,
  poultryFeeder,
  rocketStove,
  smoker,
  woodCookstove,
  wringerWasher,
  zeerPot,
  forge,
  mapleEvaporator,
  solarDehydrator,
  fermentationCrocks,
  hayboxCooker,
  bulkStorage,
} satisfies Record<string, Draw>;
