// Stand-ins for the stands and racks of food work, each drawn as its own thing rather than a table
// on legs: length along x, width along z, front toward +z; the props builder fits the result to
// the row's box.
import type { Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';

/** A drying rack: two A-frame ends, rails between them, cloths and herb bundles hung over them. */
function dryingRack(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const leg = 0.025;
  for (const x of [-l / 2 + leg, l / 2 - leg])
    for (const s of [-1, 1])
      k.segment('leg', row.colors[0], [x, 0, s * (w / 2 - leg)], [x, h - leg, 0], leg, 4);
  const rails: [number, number][] = [
    [h - leg, 0],
    [h * 0.62, w * 0.16],
    [h * 0.62, -w * 0.16],
  ];
  for (const [y, z] of rails)
    k.segment('rail', row.colors[0], [-l / 2, y, z], [l / 2, y, z], leg * 0.8, 4);
  // Cloths over the side rails, bundles hung head down from the top one.
  for (const [i, x] of [-l * 0.3, 0, l * 0.3].entries())
    k.solidBox(
      'cloth',
      i === 1 ? 'white' : row.colors[1],
      x,
      h * 0.62 - 0.2,
      w * 0.17,
      l * 0.22,
      0.4,
      0.015,
    );
  for (let i = 0; i < 6; i++) {
    const x = -l * 0.4 + (l * 0.8 * i) / 5;
    k.segment('string', 'oat', [x, h - leg, 0], [x, h - 0.12, 0], 0.006, 3);
    k.cylY('bundle', i % 2 ? 'veg' : 'sage', x, h - 0.42, 0, 0.07, 0.03, 0.3, 6);
  }
}

/** A goat milking stand: a raised deck on legs, a tall head yoke at one end, a feed pan before it. */
function milkingStand(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const deck = h * 0.33;
  k.solidBox('deck', row.colors[0], 0, deck - 0.025, 0, l, 0.05, w);
  for (const x of [-l / 2 + 0.04, l / 2 - 0.04])
    for (const z of [-w / 2 + 0.04, w / 2 - 0.04])
      k.solidBox('leg', row.colors[0], x, (deck - 0.05) / 2, z, 0.06, deck - 0.05, 0.06);
  const yx = l / 2 - 0.08;
  for (const z of [-w / 2 + 0.03, w / 2 - 0.03])
    k.solidBox('post', row.colors[0], yx, (h + deck) / 2, z, 0.07, h - deck, 0.06);
  for (const z of [-0.05, 0.05])
    k.solidBox(
      'yoke',
      row.colors[0],
      yx,
      deck + (h - deck) * 0.55,
      z,
      0.05,
      (h - deck) * 0.9,
      0.04,
    );
  k.solidBox('cap', row.colors[0], yx, h - 0.03, 0, 0.09, 0.06, w);
  k.cylY('pan', row.colors[1], l / 2 - 0.2, deck, 0, 0.11, 0.13, 0.1, 10);
  k.solidBox('step', row.colors[0], -l / 2 + 0.18, deck * 0.5, w / 2 - 0.06, 0.3, 0.04, 0.12);
}

/** A canning table: a table holding a big canner on its burner, a stockpot and rows of jars. */
function canningStation(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const top = h * 0.6;
  k.solidBox('top', row.colors[0], 0, top - 0.025, 0, l, 0.05, w);
  for (const x of [-l / 2 + 0.04, l / 2 - 0.04])
    for (const z of [-w / 2 + 0.04, w / 2 - 0.04])
      k.solidBox('leg', 'timber', x, (top - 0.05) / 2, z, 0.05, top - 0.05, 0.05);
  k.solidBox('burner', 'charcoal', -l * 0.3, top + 0.03, 0, 0.46, 0.06, 0.46);
  k.cylY('canner', row.colors[1], -l * 0.3, top + 0.06, 0, 0.21, 0.21, h - top - 0.1, 14);
  k.cylY('lid', row.colors[1], -l * 0.3, h - 0.04, 0, 0.21, 0.06, 0.04, 14);
  k.cylY('stockpot', row.colors[1], 0, top, -w * 0.1, 0.15, 0.15, 0.24, 12);
  for (let i = 0; i < 8; i++) {
    const x = l * 0.16 + (i % 4) * 0.11;
    const z = (i < 4 ? -1 : 1) * 0.12;
    k.cylY('jar', 'glass', x, top, z, 0.045, 0.045, 0.17, 8);
    k.cylY('ring', 'sun', x, top + 0.17, z, 0.045, 0.045, 0.02, 8);
  }
}

/** A milk pail: a flared steel bucket with a bail handle. */
export function pail(k: PartKit, x: number, y: number, z: number, r: number, color: string): void {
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

/** A milk churn: a tall body, its shoulder, a neck and a lid, two side handles; `height` to the lid. */
export function churn(
  k: PartKit,
  x: number,
  y: number,
  z: number,
  r: number,
  height: number,
  steel: string,
): void {
  const body = height * 0.69;
  const shoulder = height * 0.17;
  const neck = height * 0.14;
  k.cylY('churn', steel, x, y, z, r, r, body, 14);
  k.cylY('churn', steel, x, y + body, z, r, r * 0.5, shoulder, 14);
  k.cylY('neck', steel, x, y + body + shoulder, z, r * 0.5, r * 0.5, neck, 12);
  k.cylY('lid', 'galv', x, y + height, z, r * 0.62, r * 0.55, 0.04, 12);
  for (const s of [-1, 1])
    k.segment(
      'handle',
      'iron',
      [x + s * r, y + body * 0.85, z],
      [x + s * (r + 0.03), y + body * 0.95, z],
      0.012,
      4,
    );
}

/** Four square legs under a top at height `top`, inset `inset` from the corners of l × w. */
function legs(
  k: PartKit,
  color: string,
  l: number,
  w: number,
  top: number,
  size = 0.045,
  inset = 0.04,
): void {
  for (const x of [-l / 2 + inset, l / 2 - inset])
    for (const z of [-w / 2 + inset, w / 2 - inset])
      k.solidBox('leg', color, x, top / 2, z, size, top, size);
}

/** A milk cooling table: churns standing in a tank of cold water on a steel table, a pail below. */
function milkStation(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const steel = row.colors[0];
  const top = h * 0.42;
  k.solidBox('top', steel, 0, top - 0.02, 0, l, 0.04, w);
  legs(k, row.colors[1], l, w, top - 0.04);
  k.solidBox('shelf', steel, 0, 0.14, 0, l - 0.1, 0.03, w - 0.1);
  pail(k, l * 0.25, 0.155, 0, 0.13, steel);
  // The cooling tank: four walls round cold water, two churns standing in it.
  const tx = -l * 0.12;
  const tl = l * 0.7;
  const tw = w * 0.92;
  const th = h * 0.2;
  for (const s of [-1, 1]) {
    k.solidBox('tank', steel, tx + (s * (tl - 0.03)) / 2, top + th / 2, 0, 0.03, th, tw);
    k.solidBox('tank', steel, tx, top + th / 2, (s * (tw - 0.03)) / 2, tl, th, 0.03);
  }
  k.solidBox('water', 'waterBlue', tx, top + th * 0.75, 0, tl - 0.06, 0.02, tw - 0.06);
  for (const x of [tx - tl * 0.24, tx + tl * 0.24])
    churn(k, x, top, 0, 0.16, h - top - 0.04, steel);
  // A strainer funnel on the free end of the table.
  k.cylY('strainer', steel, l / 2 - 0.17, top, 0, 0.05, 0.14, 0.16, 12);
}

/** A grow-light rack: three shelves of seedling trays, each under a glowing light bar. */
function seedrack(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const frame = row.colors[0];
  const post = 0.025;
  for (const x of [-l / 2 + post, l / 2 - post])
    for (const z of [-w / 2 + post, w / 2 - post])
      k.segment('post', frame, [x, 0, z], [x, h, z], post, 5);
  const shelves = 3;
  const gap = h / shelves;
  for (let i = 0; i < shelves; i++) {
    const y = 0.08 + i * gap;
    k.solidBox('shelf', frame, 0, y, 0, l, 0.025, w);
    k.solidBox('tray', 'charcoal', 0, y + 0.04, 0, l - 0.1, 0.05, w - 0.08);
    // Rows of seedlings in the tray's cells.
    for (let j = 0; j < 12; j++)
      for (const z of [-w * 0.25, 0, w * 0.25]) {
        const x = -l / 2 + 0.1 + ((l - 0.2) * j) / 11;
        k.ball('seedling', row.colors[1], [x, y + 0.1, z + (j % 2) * 0.03], 0.035);
      }
    // The light bar hung over the tray, lit.
    const ly = y + gap - 0.1;
    for (const z of [-w * 0.18, w * 0.18])
      k.solidBox('light', 'lamp', 0, ly, z, l - 0.12, 0.03, 0.07, 1.4);
    for (const x of [-l * 0.35, l * 0.35])
      k.segment('chain', 'iron', [x, ly, 0], [x, y + gap - 0.02, 0], 0.005, 3);
  }
  k.solidBox('cap', frame, 0, h - 0.012, 0, l, 0.025, w);
  k.light([0, h * 0.5, w / 2 + 0.1], [0.86, 0.9, 1], 1.1, 'grow light');
}

/** A fodder rack: shelves of trays tilted to drain, each a thick green mat of sprouts, a drip pipe over each. */
function fodderRack(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const frame = row.colors[0];
  const post = 0.03;
  for (const x of [-l / 2 + post, l / 2 - post])
    for (const z of [-w / 2 + post, w / 2 - post])
      k.solidBox('post', frame, x, h / 2, z, post * 2, h, post * 2);
  const levels = 5;
  const gap = (h - 0.2) / levels;
  for (let i = 0; i < levels; i++) {
    const y = 0.2 + i * gap;
    // Trays fall toward the front so the water runs out.
    k.turnedBox('tray', 'white', [0, y, 0], [l - 0.1, 0.05, w - 0.06], [8, 0, 0]);
    k.turnedBox('mat', row.colors[1], [0, y + 0.06, 0.005], [l - 0.16, 0.08, w - 0.12], [8, 0, 0]);
    k.turnedBox('roots', 'oat', [0, y + 0.03, 0.01], [l - 0.14, 0.02, w - 0.1], [8, 0, 0]);
    k.segment(
      'drip',
      'galv',
      [-l / 2, y + gap - 0.04, -w * 0.3],
      [l / 2, y + gap - 0.04, -w * 0.3],
      0.012,
      5,
    );
  }
  k.solidBox('gutter', 'galv', 0, 0.06, w / 2 - 0.05, l, 0.06, 0.1);
}

/** A winnowing station: grain poured from a high bucket through the draught of a box fan into a tub. */
function winnowingStation(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const grain = row.colors[1];
  // The tub below, heaped with clean grain.
  const tx = l / 2 - 0.45;
  k.cylY('tub', 'galv', tx, 0, 0, 0.32, 0.27, 0.3, 16);
  k.cylY('grain', grain, tx, 0.28, 0, 0.3, 0.08, 0.1, 16);
  // The pouring stand: two posts and a cross arm holding the bucket high over the tub.
  for (const z of [-w / 2 + 0.04, w / 2 - 0.04])
    k.segment('post', wood, [tx + 0.38, 0, z], [tx + 0.38, h - 0.02, z], 0.03, 5);
  k.segment(
    'arm',
    wood,
    [tx + 0.38, h - 0.05, -w / 2 + 0.04],
    [tx + 0.38, h - 0.05, w / 2 - 0.04],
    0.03,
    5,
  );
  k.segment('hook', 'iron', [tx + 0.38, h - 0.05, 0], [tx + 0.2, h - 0.2, 0], 0.012, 4);
  k.turnedBox('bucket', 'galv', [tx + 0.08, h - 0.32, 0], [0.26, 0.26, 0.26], [0, 0, 35]);
  // The falling stream of grain and the chaff blown off it.
  k.segment('stream', grain, [tx - 0.02, h - 0.42, 0], [tx, 0.4, 0], 0.025, 5);
  for (let i = 0; i < 7; i++)
    k.ball(
      'chaff',
      grain,
      [tx + 0.06 + i * 0.045, 0.55 + (i % 3) * 0.12, (i % 2) * 0.1 - 0.05],
      0.03,
    );
  // The box fan on a low stand, its face toward the stream.
  const fx = -l / 2 + 0.07;
  const fy = 0.75;
  const fs = 0.55;
  k.solidBox('stand', wood, fx + 0.05, fy / 2 - 0.15, 0, 0.3, fy - 0.3, 0.3);
  for (const s of [-1, 1]) {
    k.solidBox('frame', 'white', fx, fy + (s * fs) / 2, 0, 0.14, 0.05, fs);
    k.solidBox('frame', 'white', fx, fy, (s * fs) / 2, 0.14, fs, 0.05);
  }
  k.segment('guard', 'charcoal', [fx - 0.05, fy, 0], [fx + 0.05, fy, 0], fs * 0.44, 18);
  for (let i = 0; i < 3; i++) {
    const a = (i / 3) * Math.PI * 2;
    k.turnedBox(
      'blade',
      'white',
      [fx + 0.06, fy + Math.sin(a) * 0.12, Math.cos(a) * 0.12],
      [0.02, 0.2, 0.1],
      [(a * 180) / Math.PI, 0, 0],
    );
  }
  k.cylY('hub', 'charcoal', fx + 0.08, fy - 0.03, 0, 0.04, 0.04, 0.06, 8);
}

/** A camp kitchen: a folding table with a two-burner stove behind its windscreen, a pot, a water jug, a lantern on a pole. */
function campKitchen(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const frame = row.colors[1];
  const top = h * 0.52;
  k.solidBox('top', row.colors[0], 0, top - 0.015, 0, l, 0.03, w);
  for (const x of [-l / 2 + 0.05, l / 2 - 0.05])
    for (const s of [-1, 1])
      k.segment('leg', frame, [x, top - 0.03, 0], [x + s * 0.02, 0, s * (w / 2 - 0.03)], 0.015, 4);
  k.solidBox('shelf', frame, 0, top * 0.35, 0, l - 0.12, 0.02, w - 0.1);
  // The stove: a green box with its lid up behind and wings at the sides, a pot on one burner.
  const sx = -l * 0.15;
  const sl = 0.6;
  k.solidBox('stove', 'green', sx, top + 0.05, 0.02, sl, 0.1, 0.32);
  k.solidBox('lid', 'green', sx, top + 0.25, -0.15, sl, 0.3, 0.02);
  for (const s of [-1, 1])
    k.solidBox('wing', 'green', sx + (s * sl) / 2, top + 0.2, -0.02, 0.02, 0.2, 0.3);
  k.cylY('pot', 'iron', sx - 0.13, top + 0.1, 0.03, 0.11, 0.11, 0.13, 12);
  k.cylY('kettle', 'steel', sx + 0.14, top + 0.1, 0.03, 0.09, 0.06, 0.12, 10);
  // A water jug with a tap at the edge and a wash basin beside it.
  k.solidBox('jug', 'jug', l * 0.3, top + 0.15, -0.02, 0.22, 0.3, 0.22);
  k.segment('tap', 'rubber', [l * 0.3, top + 0.06, 0.09], [l * 0.3, top + 0.06, 0.14], 0.015, 4);
  k.cylY('basin', 'steel', l * 0.3, top * 0.35 + 0.01, 0, 0.16, 0.12, 0.1, 12);
  // The lantern pole clamped to the table's end, the lantern lit.
  const px = l / 2 - 0.03;
  k.segment('pole', frame, [px, 0, -w / 2 + 0.03], [px, h - 0.02, -w / 2 + 0.03], 0.014, 5);
  k.segment(
    'arm',
    frame,
    [px, h - 0.03, -w / 2 + 0.03],
    [px - 0.22, h - 0.03, -w / 2 + 0.03],
    0.01,
    4,
  );
  k.cylY('lantern', 'lamp', px - 0.22, h - 0.26, -w / 2 + 0.03, 0.06, 0.06, 0.16, 8, 1.2);
  k.light([px - 0.22, h - 0.2, -w / 2 + 0.2], [1, 0.86, 0.6], 0.9, 'lantern');
}

/** A spinning and weaving station: a spinning wheel on its treadle and a small floor loom warped with yarn. */
function fiberStation(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const yarn = row.colors[1];
  // The spinning wheel: a sloped bench on three legs, the big wheel on two uprights, the flyer.
  const wx = -l * 0.25;
  const wr = h * 0.3;
  const wy = h * 0.52;
  k.turnedBox('bench', wood, [wx + 0.05, 0.3, 0], [0.6, 0.05, 0.18], [0, 0, 6]);
  for (const [x, z] of [
    [wx - 0.2, -0.07],
    [wx - 0.2, 0.07],
    [wx + 0.3, 0],
  ] as const)
    k.segment('leg', wood, [x, 0.3, z], [x + (x < wx ? -0.05 : 0.05), 0, z * 1.5], 0.018, 4);
  for (const z of [-0.06, 0.06])
    k.segment('upright', wood, [wx - 0.05, 0.3, z], [wx - 0.05, wy, z], 0.018, 4);
  const n = 16;
  const at = (i: number): Vec3 => {
    const a = (i / n) * Math.PI * 2;
    return [wx - 0.05 + Math.cos(a) * wr, wy + Math.sin(a) * wr, 0];
  };
  for (let i = 0; i < n; i++) k.segment('rim', wood, at(i), at(i + 1), 0.02, 4);
  for (let i = 0; i < n; i += 2) k.segment('spoke', wood, [wx - 0.05, wy, 0], at(i), 0.007, 3);
  k.segment('axle', wood, [wx - 0.05, wy, -0.08], [wx - 0.05, wy, 0.08], 0.025, 6);
  k.solidBox('treadle', wood, wx - 0.05, 0.04, 0.1, 0.3, 0.03, 0.2);
  k.segment('footman', wood, [wx - 0.05, 0.05, 0.05], [wx - 0.05 + wr * 0.3, wy, 0.05], 0.008, 3);
  k.segment('mast', wood, [wx + 0.3, 0.32, 0], [wx + 0.3, 0.62, 0], 0.02, 4);
  k.segment('flyer', wood, [wx + 0.2, 0.6, 0], [wx + 0.42, 0.6, 0], 0.025, 6);
  k.cylY('bobbin', yarn, wx + 0.31, 0.56, 0, 0.05, 0.05, 0.08, 8);
  k.cylY('basket', 'oat', wx + 0.1, 0, w * 0.3, 0.15, 0.18, 0.16, 10);
  for (const [dx, dz] of [
    [0, 0],
    [0.07, 0.05],
    [-0.06, 0.04],
  ] as const)
    k.ball('wool', yarn, [wx + 0.1 + dx, 0.19, w * 0.3 + dz], 0.07);
  // The loom: four posts, breast and back beams, the warp threads between them, the heddle frame.
  const lx = l * 0.22;
  const ll = l * 0.5;
  const lw = w * 0.92;
  const beam = h * 0.62;
  for (const x of [lx - ll / 2 + 0.03, lx + ll / 2 - 0.03])
    for (const z of [-lw / 2 + 0.03, lw / 2 - 0.03])
      k.solidBox('post', wood, x, beam / 2, z, 0.05, beam, 0.05);
  for (const x of [lx - ll / 2 + 0.03, lx + ll / 2 - 0.03])
    k.segment('beam', wood, [x, beam, -lw / 2], [x, beam, lw / 2], 0.03, 6);
  for (let i = 0; i < 14; i++) {
    const z = -lw / 2 + 0.08 + ((lw - 0.16) * i) / 13;
    k.segment('warp', yarn, [lx - ll / 2 + 0.03, beam, z], [lx + ll / 2 - 0.03, beam, z], 0.006, 3);
  }
  k.solidBox('cloth', yarn, lx - ll * 0.3, beam + 0.005, 0, ll * 0.3, 0.012, lw - 0.16);
  for (const z of [-lw / 2 + 0.03, lw / 2 - 0.03])
    k.segment('castle', wood, [lx, beam, z], [lx, h - 0.03, z], 0.025, 4);
  k.segment(
    'castle',
    wood,
    [lx, h - 0.03, -lw / 2 + 0.03],
    [lx, h - 0.03, lw / 2 - 0.03],
    0.025,
    4,
  );
  k.solidBox('heddles', wood, lx, beam + (h - beam) * 0.45, 0, 0.05, (h - beam) * 0.6, lw - 0.12);
}

/** A produce wash station: a mesh drying table heaped with greens, a double steel sink and a spray hose on a gooseneck. */
function harvestWashStation(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const steel = row.colors[0];
  const frame = row.colors[1];
  const top = h * 0.72;
  legs(k, frame, l, w, top - 0.03, 0.04);
  // The double sink on the left half.
  const sx = -l * 0.25;
  const sl = l * 0.48;
  for (const dx of [-sl / 4, sl / 4]) {
    k.solidBox('sink', steel, sx + dx, top - 0.1, 0, sl / 2 - 0.02, 0.22, w - 0.04);
    k.solidBox('water', 'waterBlue', sx + dx, top + 0.005, 0, sl / 2 - 0.08, 0.01, w - 0.12);
  }
  k.solidBox('backsplash', steel, sx, top + 0.12, -w / 2 + 0.02, sl, 0.24, 0.03);
  // The gooseneck sprayer over the sink.
  const gx = sx;
  k.segment(
    'riser',
    steel,
    [gx, top + 0.24, -w / 2 + 0.05],
    [gx, h - 0.05, -w / 2 + 0.05],
    0.015,
    5,
  );
  k.segment(
    'neck',
    steel,
    [gx, h - 0.05, -w / 2 + 0.05],
    [gx + 0.1, h - 0.08, -w * 0.05],
    0.015,
    5,
  );
  k.segment(
    'sprayer',
    'rubber',
    [gx + 0.1, h - 0.08, -w * 0.05],
    [gx + 0.1, h - 0.2, -w * 0.05],
    0.02,
    5,
  );
  // The mesh drying table on the right, greens, roots and tomatoes laid out to drain.
  const mx = l * 0.25;
  const ml = l * 0.48;
  k.solidBox('rim', frame, mx, top, 0, ml, 0.04, w);
  k.solidBox('mesh', 'galv', mx, top + 0.01, 0, ml - 0.06, 0.012, w - 0.06);
  for (let i = 0; i < 10; i++) {
    const x = mx - ml / 2 + 0.12 + (i % 5) * ((ml - 0.24) / 4);
    const z = (i < 5 ? -1 : 1) * w * 0.2;
    const color = ['foliage', 'tomato', 'veg', 'orange', 'foliage2'][i % 5];
    k.ball('produce', color, [x, top + 0.06, z], i % 5 === 1 ? 0.05 : [0.09, 0.05, 0.07]);
  }
  // A harvest crate on the shelf below.
  k.solidBox('shelf', frame, 0, 0.15, 0, l - 0.1, 0.03, w - 0.1);
  k.solidBox('crate', 'crate', mx, 0.29, 0, 0.5, 0.25, 0.35);
  k.ball('produce', 'veg', [mx, 0.42, 0], [0.2, 0.05, 0.12]);
}

/** A potting bench: a work top with a soil tray, a back board with a shelf of clay pots, more pots stacked below. */
function pottingbench(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const top = h * 0.58;
  k.solidBox('top', wood, 0, top - 0.02, 0, l, 0.04, w);
  legs(k, wood, l, w, top - 0.04, 0.05);
  k.solidBox('shelf', wood, 0, 0.15, 0, l - 0.1, 0.03, w - 0.1);
  // The back board and its shelf of pots.
  const back = -w / 2 + 0.02;
  for (const x of [-l / 2 + 0.04, l / 2 - 0.04])
    k.solidBox('post', wood, x, h / 2, back, 0.05, h, 0.04);
  k.solidBox('board', wood, 0, (top + h) / 2, back, l, h - top - 0.1, 0.02);
  const sy = top + (h - top) * 0.62;
  k.solidBox('backshelf', wood, 0, sy, back + 0.09, l, 0.03, 0.16);
  for (let i = 0; i < 6; i++) {
    const x = -l / 2 + 0.16 + (i * (l - 0.32)) / 5;
    k.cylY('pot', 'terracotta', x, sy + 0.015, back + 0.09, 0.05, 0.065, 0.11, 10);
  }
  // The soil tray with a heap, a trowel and pots on the top, one planted.
  k.solidBox('tray', wood, -l * 0.22, top + 0.05, 0.04, l * 0.42, 0.1, w * 0.6);
  k.ball('soil', row.colors[1], [-l * 0.22, top + 0.1, 0.04], [l * 0.18, 0.08, w * 0.24]);
  k.segment('trowel', 'iron', [-l * 0.05, top + 0.03, 0.1], [l * 0.04, top + 0.03, 0.16], 0.012, 4);
  for (const [x, r] of [
    [l * 0.18, 0.09],
    [l * 0.36, 0.07],
  ] as const) {
    k.cylY('pot', 'terracotta', x, top, 0.05, r * 0.75, r, r * 1.5, 12);
    k.cylY('soil', row.colors[1], x, top + r * 1.45, 0.05, r * 0.95, r * 0.95, 0.02, 12);
  }
  k.ball('seedling', 'foliage', [l * 0.18, top + 0.2, 0.05], [0.09, 0.07, 0.09]);
  // Pots stacked in towers on the lower shelf.
  for (const x of [-l * 0.3, -l * 0.12, l * 0.25])
    for (let j = 0; j < 3; j++)
      k.cylY('pot', 'terracotta', x, 0.165 + j * 0.07, 0, 0.07, 0.095, 0.13, 12);
}

/** A chick brooder: an open box on bedding, a heat plate on short legs, chicks, a feeder and a waterer. */
function brooder(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const wall = h * 0.42;
  for (const s of [-1, 1]) {
    k.solidBox('wall', wood, (s * (l - 0.03)) / 2, wall / 2, 0, 0.03, wall, w);
    k.solidBox('wall', wood, 0, wall / 2, (s * (w - 0.03)) / 2, l, wall, 0.03);
  }
  k.solidBox('bedding', 'oat', 0, 0.03, 0, l - 0.06, 0.04, w - 0.06);
  // The heat plate: a dark square on four short legs, glowing under its edge.
  const px = -l * 0.2;
  for (const dx of [-0.17, 0.17])
    for (const dz of [-0.14, 0.14])
      k.segment('leg', 'iron', [px + dx, 0.05, dz], [px + dx, 0.2, dz], 0.008, 3);
  k.solidBox('plate', 'charcoal', px, 0.21, 0, 0.4, 0.03, 0.34);
  k.solidBox('glow', 'ember', px, 0.19, 0, 0.36, 0.01, 0.3, 0.8);
  for (const [x, z] of [
    [0.05, 0.1],
    [0.12, -0.08],
    [0.2, 0.12],
    [-0.05, -0.2],
    [0.3, 0],
  ] as const)
    k.ball('chick', 'sun', [x, 0.09, z], 0.04);
  // The feeder trough and the waterer dome.
  k.solidBox('feeder', 'galv', l * 0.3, 0.08, -w * 0.25, 0.3, 0.06, 0.08);
  k.cylY('waterer', 'waterBlue', l * 0.33, 0.05, w * 0.2, 0.08, 0.06, 0.16, 10);
  k.cylY('waterer', 'white', l * 0.33, 0.05, w * 0.2, 0.1, 0.1, 0.02, 10);
  // The screen lid, propped open against the back wall.
  k.turnedBox(
    'lid',
    'galv',
    [0, wall + (h - wall) / 2, -w / 2 - 0.01],
    [l - 0.04, h - wall, 0.02],
    [-12, 0, 0],
  );
}

/** A compost tumbler: a black drum with its hatch, turned on an axle between two A-frame legs. */
function compostTumbler(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = Math.min(h * 0.36, w / 2 - 0.02);
  const cy = h - r - 0.02;
  const x0 = -l / 2 + 0.1;
  const x1 = l / 2 - 0.1;
  k.segment('drum', row.colors[0], [x0, cy, 0], [x1, cy, 0], r, 14);
  for (const x of [x0 + 0.15, x1 - 0.15])
    k.segment('rib', 'charcoal', [x - 0.02, cy, 0], [x + 0.02, cy, 0], r + 0.02, 14);
  k.solidBox('hatch', 'slate', 0, cy + r - 0.01, 0, (x1 - x0) * 0.4, 0.03, r * 0.9);
  k.segment('axle', 'steel', [-l / 2, cy, 0], [l / 2, cy, 0], 0.025, 6);
  for (const x of [-l / 2 + 0.03, l / 2 - 0.03]) {
    for (const s of [-1, 1])
      k.segment('leg', row.colors[1], [x, cy, 0], [x, 0, s * (w / 2 - 0.03)], 0.025, 4);
    k.segment('brace', row.colors[1], [x, cy * 0.35, -w * 0.3], [x, cy * 0.35, w * 0.3], 0.018, 4);
  }
  k.segment('handle', 'steel', [l / 2, cy, 0], [l / 2, cy + r * 0.6, 0.08], 0.015, 4);
}

/** Feed bins: two lidded galvanised cans with ribbed sides and a feed sack leaning at the end. */
function feedBins(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = w / 2 - 0.02;
  const can = h * 0.88;
  for (let i = 0; i < 2; i++) {
    const x = -l / 2 + r + 0.02 + i * (2 * r + 0.05);
    k.cylY('can', row.colors[0], x, 0, 0, r * 0.94, r, can, 16);
    for (const y of [can * 0.25, can * 0.7])
      k.cylY('rib', row.colors[0], x, y, 0, r + 0.01, r + 0.01, 0.025, 16);
    k.cylY('lid', row.colors[1], x, can, 0, r + 0.02, r * 0.9, h - can - 0.03, 16);
    k.segment('grip', 'iron', [x - 0.05, h - 0.02, 0], [x + 0.05, h - 0.02, 0], 0.012, 4);
  }
  k.turnedBox('sack', 'canvas', [l / 2 - 0.13, h * 0.32, 0], [0.22, h * 0.64, w * 0.6], [0, 0, 10]);
}

/** Stacked harvest crates: slatted wooden crates two high, the top ones heaped with vegetables. */
function harvestCrates(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const cl = l / 2 - 0.02;
  const ch = h * 0.3;
  const slat = (x: number, y: number, z: number, full: boolean): void => {
    for (let j = 0; j < 3; j++) {
      const sy = y + 0.04 + j * (ch / 3);
      for (const s of [-1, 1]) {
        k.solidBox('slat', wood, x, sy, z + s * (w / 2 - 0.02), cl, ch / 5, 0.02);
        k.solidBox('slat', wood, x + (s * (cl - 0.02)) / 2, sy, z, 0.02, ch / 5, w - 0.04);
      }
    }
    for (const s of [-1, 1])
      for (const t of [-1, 1])
        k.solidBox(
          'post',
          wood,
          x + (s * (cl - 0.04)) / 2,
          y + ch / 2,
          z + (t * (w - 0.06)) / 2,
          0.04,
          ch,
          0.04,
        );
    k.solidBox('floor', wood, x, y + 0.01, z, cl, 0.02, w - 0.04);
    if (full)
      for (let i = 0; i < 6; i++)
        k.ball(
          'veg',
          i % 2 ? row.colors[1] : 'tomato',
          [x - cl * 0.3 + (i % 3) * cl * 0.3, y + ch - 0.02, z + (i < 3 ? -1 : 1) * w * 0.2],
          0.07,
        );
  };
  for (const x of [-l / 4, l / 4]) {
    slat(x, 0, 0, false);
    slat(x, ch + 0.01, 0, true);
  }
  slat(-l / 4, 2 * ch + 0.02, 0, true);
}

/** A stacked worm bin: three trays on short legs, the top one open with its lid beside it, a tap at the foot. */
function wormbin(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const bin = row.colors[0];
  const legs = 0.12;
  for (const x of [-l / 2 + 0.05, l / 2 - 0.12])
    for (const z of [-w / 2 + 0.06, w / 2 - 0.06])
      k.cylY('leg', bin, x, 0, z, 0.025, 0.025, legs, 6);
  const tl = l - 0.12;
  const tx = -0.035;
  const trays = 3;
  const th = (h - legs - 0.04) / trays;
  for (let i = 0; i < trays; i++) {
    const y = legs + i * th;
    k.solidBox('tray', bin, tx, y + th / 2, 0, tl, th - 0.015, w);
    k.solidBox('lip', 'slate', tx, y + th - 0.01, 0, tl + 0.02, 0.02, w + 0.02);
  }
  k.solidBox('castings', row.colors[1], tx, h - 0.04, 0, tl - 0.06, 0.02, w - 0.06);
  k.turnedBox('lid', bin, [l / 2 - 0.03, h * 0.45, 0], [0.03, h * 0.8, w * 0.9], [0, 0, -6]);
  k.segment(
    'tap',
    'steel',
    [tx, legs + th * 0.3, w / 2],
    [tx, legs + th * 0.3, w / 2 + 0.01],
    0.02,
    6,
  );
}

/** The forms drawn here, by the form name a props row gives. */
export const STAND_FORMS = {
  dryingRack,
  milkingStand,
  canningStation,
  milkStation,
  seedrack,
  fodderRack,
  winnowingStation,
  campKitchen,
  fiberStation,
  harvestWashStation,
  pottingbench,
  brooder,
  compostTumbler,
  feedBins,
  harvestCrates,
  wormbin,
} satisfies Record<string, Draw>;
