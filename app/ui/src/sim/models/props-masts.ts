// Stand-ins for the things that stand on a post, a mast or a tower, and the small solar sets: a
// weather station, a vertical-axis wind turbine, a radio mast, a pump head on its well, a raised
// hunting blind, a solar pump station, a solar fence charger and a folding suitcase panel. Each
// draws its thing at the row's size, length along x, width along z, front toward +z; the props
// builder fits the result to the row's box.
import { DEG, type Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';

/** A framed solar panel centred at `c`, tilted `tilt` degrees about x to face +z, its cells a lighter grid. */
export function framedPanel(
  k: PartKit,
  c: Vec3,
  len: number,
  depth: number,
  tilt: number,
  rows = 2,
): void {
  const n: Vec3 = [0, Math.cos(tilt * DEG), Math.sin(tilt * DEG)];
  const up = (d: number, along = 0): Vec3 => [
    c[0],
    c[1] + n[1] * d - n[2] * along,
    c[2] + n[2] * d + n[1] * along,
  ];
  const rim = Math.min(0.03, depth * 0.06);
  k.turnedBox('frame', 'frame', c, [len, 0.03, depth], [tilt, 0, 0]);
  k.turnedBox('cells', 'cell', up(0.012), [len - rim * 2, 0.012, depth - rim * 2], [tilt, 0, 0]);
  for (let i = 1; i < rows; i++) {
    const along = -depth / 2 + (depth * i) / rows;
    k.turnedBox(
      'cellLine',
      'cellLine',
      up(0.016, along),
      [len - rim * 2, 0.006, 0.01],
      [tilt, 0, 0],
    );
  }
  const cols = Math.max(2, Math.round(len / depth) * rows);
  for (let i = 1; i < cols; i++) {
    const at = up(0.016);
    at[0] = c[0] - len / 2 + (len * i) / cols;
    k.turnedBox('cellLine', 'cellLine', at, [0.01, 0.006, depth - rim * 2], [tilt, 0, 0]);
  }
}

/** A weather station: a pole with a cross arm carrying the louvred sensor shield and the rain gauge, the cup anemometer and the vane on top. */
function weatherStation(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const white = row.colors[0];
  const metal = row.colors[1];
  const arm = h * 0.74;
  k.solidBox('footing', 'concrete', 0, 0.03, 0, 0.22, 0.06, 0.22);
  k.segment('pole', metal, [0, 0, 0], [0, h - 0.1, 0], 0.025, 8);
  k.segment('arm', metal, [-l / 2 + 0.1, arm, 0], [l / 2 - 0.08, arm, 0], 0.015, 6);
  // The shield's stacked plates hang below the arm's end.
  for (let i = 0; i < 6; i++)
    k.cylY('shield', white, -l / 2 + 0.1, arm - 0.04 - i * 0.045, 0, 0.095, 0.085, 0.025, 12);
  k.cylY('gauge', white, l / 2 - 0.09, arm + 0.02, 0, 0.07, 0.08, 0.16, 12);
  k.cylY('funnel', 'iron', l / 2 - 0.09, arm + 0.18, 0, 0.07, 0.075, 0.01, 12);
  // Three cups on arms turn about the pole; the vane's arrow points into the wind above them.
  const hub = h - 0.26;
  k.cylY('hub', white, 0, hub - 0.04, 0, 0.03, 0.03, 0.08, 8);
  for (let i = 0; i < 3; i++) {
    const a = (i / 3) * Math.PI * 2 + 0.4;
    const tip: Vec3 = [Math.cos(a) * (w / 2 - 0.07), hub, Math.sin(a) * (w / 2 - 0.07)];
    k.segment('cupArm', metal, [0, hub, 0], tip, 0.008, 4);
    k.ball('cup', 'charcoal', tip, 0.06);
  }
  // The vane lies across the arm, its arrow toward the front.
  const vane = h - 0.06;
  const tip = w / 2 - 0.06;
  k.segment('vane', metal, [0, vane, -tip], [0, vane, tip], 0.01, 4);
  k.turnedBox('fin', white, [0, vane, -tip + 0.05], [0.01, 0.12, 0.12], [0, 0, 0]);
  k.solidFromPoints('arrow', 'charcoal', [
    [0, vane, tip + 0.06],
    [0, vane + 0.04, tip - 0.02],
    [0, vane - 0.04, tip - 0.02],
    [0.015, vane, tip - 0.02],
    [-0.015, vane, tip - 0.02],
  ]);
}

/** A vertical-axis wind turbine: a mast, the generator, and three upright blades held out from the shaft on two sets of struts. */
function verticalWind(k: PartKit, row: PropRow, l: number, h: number, _w: number): void {
  const metal = row.colors[0];
  const blade = row.colors[1];
  const gen = h * 0.55;
  k.cylY('footing', 'concrete', 0, 0, 0, 0.25, 0.25, 0.1, 10);
  k.segment('mast', metal, [0, 0, 0], [0, gen, 0], 0.07, 10);
  k.cylY('generator', 'charcoal', 0, gen, 0, 0.16, 0.14, 0.26, 14);
  const y0 = gen + 0.36;
  k.segment('shaft', metal, [0, gen + 0.26, 0], [0, h - 0.05, 0], 0.035, 8);
  const r = l / 2;
  for (let i = 0; i < 3; i++) {
    const a = (i / 3) * Math.PI * 2 + Math.PI / 2;
    const [x, z] = [Math.cos(a) * r, Math.sin(a) * r];
    // Each blade stands with its chord along the circle it turns on.
    k.turnedBox('blade', blade, [x, (y0 + h) / 2, z], [0.05, h - y0, 0.22], [0, -a / DEG, 0]);
    for (const f of [0.22, 0.78]) {
      const y = y0 + (h - y0) * f;
      k.segment('strut', metal, [0, y, 0], [x * 0.94, y, z * 0.94], 0.02, 4);
    }
  }
}

/** A radio mast: a three-legged lattice tower on its pad, a pole above it with a beam antenna and a whip. */
function radioMast(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const metal = row.colors[0];
  const top = h - 1.4;
  const r = Math.min(l, w) * 0.26;
  k.solidBox('pad', 'concrete', 0, 0.05, 0, 0.7, 0.1, 0.7);
  const leg = (i: number, y: number): Vec3 => {
    const a = (i / 3) * Math.PI * 2 + Math.PI / 2;
    return [Math.cos(a) * r, y, Math.sin(a) * r];
  };
  for (let i = 0; i < 3; i++) k.segment('leg', metal, leg(i, 0), leg(i, top), 0.03, 5);
  const step = 0.55;
  const levels = Math.floor(top / step);
  for (let j = 0; j < levels; j++)
    for (let i = 0; i < 3; i++) {
      const y = j * step;
      k.segment('brace', metal, leg(i, y), leg(i + 1, y + step), 0.012, 4);
      k.segment('rung', metal, leg(i, y + step), leg(i + 1, y + step), 0.012, 4);
    }
  k.solidBox('cap', metal, 0, top, 0, r * 1.6, 0.06, r * 1.6);
  k.segment('pole', metal, [0, top, 0], [0, h - 0.3, 0], 0.035, 8);
  // The beam antenna: a boom across x with its elements across z, longest at the back.
  const boom = h - 0.6;
  k.segment('boom', row.colors[1], [-l / 2 + 0.02, boom, 0], [l / 2 - 0.02, boom, 0], 0.02, 6);
  for (let i = 0; i < 5; i++) {
    const x = -l / 2 + 0.06 + ((l - 0.12) * i) / 4;
    const half = (w / 2 - 0.01) * (1 - i * 0.07);
    k.segment('element', row.colors[1], [x, boom, -half], [x, boom, half], 0.01, 4);
  }
  k.segment('whip', row.colors[1], [0, h - 0.3, 0], [0, h, 0], 0.012, 4);
}

/** A pump head on its well: the pad and casing, the pump's column with its spout, the long handle raised, a pail under the spout. */
function handpump(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const iron = row.colors[0];
  k.solidBox('pad', 'concrete', 0, 0.04, 0, l, 0.08, w);
  k.cylY('casing', 'galv', -0.04, 0.08, 0, 0.07, 0.07, 0.1, 12);
  const body = h * 0.6;
  k.cylY('column', iron, -0.04, 0.18, 0, 0.05, 0.05, body - 0.18, 12);
  k.cylY('head', iron, -0.04, body, 0, 0.075, 0.065, h * 0.2, 12);
  const top = body + h * 0.2;
  k.cylY('cap', iron, -0.04, top, 0, 0.05, 0.03, 0.05, 10);
  // The spout runs out over the pail and turns down at its end.
  const spout: Vec3 = [l / 2 - 0.1, body + 0.05, 0];
  k.segment('spout', iron, [0, body + 0.08, 0], spout, 0.025, 8);
  k.segment('spout', iron, spout, [spout[0] + 0.03, spout[1] - 0.06, 0], 0.025, 8);
  // The handle pivots on a link above the cap, raised toward the back.
  const pivot: Vec3 = [0.02, top + 0.08, 0];
  k.segment('link', iron, [-0.06, top, 0], [-0.06, top + 0.09, 0], 0.012, 4);
  k.segment('handle', iron, pivot, [-l / 2 + 0.02, h - 0.02, 0], 0.02, 6);
  k.cylY('pail', 'galv', l / 2 - 0.1, 0.08, 0, 0.07, 0.09, 0.18, 12);
}

/** A raised hunting blind: splayed legs with cross braces, a ladder up the front, the walled box with its window band and a sloped roof. */
function deerStand(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[1];
  const floor = h * 0.6;
  const [bx, bz] = [l * 0.32, w * 0.32];
  for (const sx of [-1, 1])
    for (const sz of [-1, 1])
      k.segment(
        'leg',
        wood,
        [sx * (l / 2 - 0.05), 0, sz * (w / 2 - 0.05)],
        [sx * bx, floor, sz * bz],
        0.05,
        6,
      );
  // Crossed braces on the two sides.
  for (const sx of [-1, 1]) {
    const at = (y: number, sz: number): Vec3 => {
      const t = y / floor;
      return [
        sx * (l / 2 - 0.05 - (l / 2 - 0.05 - bx) * t),
        y,
        sz * (w / 2 - 0.05 - (w / 2 - 0.05 - bz) * t),
      ];
    };
    k.segment('brace', wood, at(floor * 0.15, -1), at(floor * 0.7, 1), 0.03, 4);
    k.segment('brace', wood, at(floor * 0.15, 1), at(floor * 0.7, -1), 0.03, 4);
  }
  k.solidBox('floor', wood, 0, floor, 0, bx * 2 + 0.2, 0.08, bz * 2 + 0.2);
  const wall = floor + 0.04;
  const sill = h * 0.82;
  const eave = h * 0.9;
  const [hx, hz] = [bx + 0.1, bz + 0.1];
  k.solidBox('wall', row.colors[0], 0, (wall + sill) / 2, 0, hx * 2, sill - wall, hz * 2);
  // The window band: only the corner posts between sill and eave.
  for (const sx of [-1, 1])
    for (const sz of [-1, 1])
      k.solidBox(
        'corner',
        row.colors[0],
        sx * (hx - 0.04),
        (sill + eave) / 2,
        sz * (hz - 0.04),
        0.08,
        eave - sill,
        0.08,
      );
  k.solidBox('inside', 'iron', 0, (sill + eave) / 2, 0, hx * 2 - 0.1, eave - sill, hz * 2 - 0.1);
  k.prism(
    'roof',
    'roof',
    [
      [-hz - 0.08, eave],
      [-hz - 0.08, h],
      [hz + 0.08, eave + 0.02],
      [hz + 0.08, eave - 0.02],
    ],
    -hx - 0.08,
    hx + 0.08,
  );
  // The ladder from the ground at the front up to the floor's edge.
  const foot = w / 2 - 0.02;
  const head = bz + 0.1;
  for (const x of [-0.2, 0.2])
    k.segment('ladder', 'galv', [x, 0, foot], [x, floor, head], 0.025, 4);
  for (let y = 0.3; y < floor; y += 0.35) {
    const z = foot + ((head - foot) * y) / floor;
    k.segment('rung', 'galv', [-0.2, y, z], [0.2, y, z], 0.018, 4);
  }
}

/** A solar pump station: a tilted panel on its post with the controller, a well casing on its pad and the pipe to a stock tank. */
function solarPumpStation(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const metal = row.colors[0];
  const tilt = 35;
  const depth = w * 0.72;
  const cz = -w / 2 + (depth * Math.cos(tilt * DEG)) / 2 + 0.02;
  const cy = h - (depth * Math.sin(tilt * DEG)) / 2 - 0.03;
  k.cylY('footing', 'concrete', 0, 0, cz, 0.16, 0.16, 0.08, 10);
  k.segment('post', metal, [0, 0, cz], [0, cy - 0.05, cz], 0.05, 8);
  k.segment('strut', metal, [0, cy - 0.5, cz], [0, cy - 0.04, cz - 0.25], 0.025, 4);
  framedPanel(k, [0, cy, cz], l * 0.94, depth, tilt, 3);
  k.solidBox('controller', 'white', 0, cy * 0.5, cz + 0.08, 0.22, 0.28, 0.1);
  // The well: a casing on its pad, the drop pipe out to the tank, the cable from the controller.
  const well: Vec3 = [-l * 0.32, 0, w * 0.28];
  k.cylY('pad', 'concrete', well[0], 0, well[2], 0.25, 0.25, 0.08, 12);
  k.cylY('casing', 'poly', well[0], 0.08, well[2], 0.08, 0.08, 0.42, 12);
  k.cylY('cap', 'charcoal', well[0], 0.5, well[2], 0.1, 0.08, 0.06, 12);
  const tank: Vec3 = [l * 0.3, 0, w * 0.24];
  const [tl, tw, th] = [l * 0.38, w * 0.34, 0.4];
  k.solidBox('tank', metal, tank[0], th / 2, tank[2], tl, th, tw);
  k.solidBox('water', 'water', tank[0], th - 0.03, tank[2], tl - 0.06, 0.02, tw - 0.06);
  k.segment(
    'pipe',
    'rubber',
    [well[0], 0.52, well[2]],
    [tank[0] - tl / 2 + 0.08, th + 0.08, tank[2]],
    0.022,
    6,
  );
  k.segment('cable', 'rubber', [0, cy * 0.4, cz + 0.05], [well[0], 0.03, well[2] - 0.2], 0.015, 4);
}

/** A solar fence charger: the energiser box on a post, its little panel tilted on top, the lead out to the fence and the ground rod. */
function solarFenceCharger(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const post = row.colors[0];
  const pz = -w / 2 + 0.06;
  k.solidBox('post', post, 0, (h - 0.22) / 2, pz, 0.1, h - 0.22, 0.1);
  const by = h - 0.35;
  const [bw, bh, bd] = [0.24, 0.24, 0.15];
  const bz = pz + 0.05 + bd / 2;
  k.solidBox('charger', 'slate', 0, by, bz, bw, bh, bd);
  k.solidBox('bracket', 'galv', 0, by, pz + 0.05, 0.06, 0.18, 0.02);
  framedPanel(k, [0, by + bh / 2 + 0.08, bz], bw + 0.04, bd + 0.08, 35, 1);
  for (const [x, color] of [
    [-0.06, 'comb'],
    [0.06, 'leaf'],
  ] as const)
    k.segment(
      'terminal',
      color,
      [x, by - 0.06, bz + bd / 2],
      [x, by - 0.06, bz + bd / 2 + 0.03],
      0.015,
      6,
    );
  k.segment(
    'lead',
    'steel',
    [-0.06, by - 0.06, bz + bd / 2 + 0.03],
    [-l / 2, by - 0.14, bz + bd / 2],
    0.006,
    4,
  );
  const rod: Vec3 = [l / 2 - 0.015, 0, w / 2 - 0.02];
  k.segment('rod', 'copper', rod, [rod[0], 0.32, rod[2]], 0.012, 6);
  k.segment(
    'ground',
    'leaf',
    [0.06, by - 0.06, bz + bd / 2 + 0.03],
    [rod[0], 0.3, rod[2]],
    0.006,
    4,
  );
}

/** A suitcase solar set: two panel leaves hinged side by side, leaning back on their legs, cabled to a power station in front. */
function solarSuitcase(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const tilt = 62;
  const depth = (h - 0.03) / Math.sin(tilt * DEG);
  const run = depth * Math.cos(tilt * DEG);
  const cz = -w / 2 + run / 2 + 0.03;
  const cy = h / 2;
  const leaf = l / 2 - 0.01;
  for (const s of [-1, 1]) {
    framedPanel(k, [(s * (leaf + 0.02)) / 2 + s * 0.005, cy, cz], leaf - 0.01, depth, tilt, 2);
    // A leg from the back of each leaf to the ground behind it.
    k.segment(
      'leg',
      row.colors[1],
      [s * leaf * 0.5, cy + 0.08, cz - 0.04],
      [s * leaf * 0.5, 0, -w / 2 + 0.01],
      0.012,
      4,
    );
  }
  k.solidBox('hinge', row.colors[1], 0, cy, cz, 0.03, depth * 0.9, 0.03);
  // The power station: a box with a carry handle and its display, beside the panels' foot.
  const [sl, sh, sd] = [l * 0.32, h * 0.45, w * 0.3];
  const sx = l / 2 - sl / 2;
  const sz = w / 2 - sd / 2;
  k.solidBox('station', 'slate', sx, sh / 2, sz, sl, sh, sd);
  k.solidBox('display', 'screen', sx - sl * 0.15, sh * 0.6, sz + sd / 2, sl * 0.3, sh * 0.25, 0.01);
  k.solidBox('handle', 'charcoal', sx, sh + 0.02, sz, sl * 0.7, 0.04, 0.05);
  k.segment('cable', 'rubber', [0, 0.08, cz + run / 2], [sx - sl / 2, sh * 0.3, sz], 0.01, 4);
}

/** The forms drawn here, by the form name a props row gives. */
export const MAST_FORMS = {
  weatherStation,
  verticalWind,
  radioMast,
  handpump,
  deerStand,
  solarPumpStation,
  solarFenceCharger,
  solarSuitcase,
} satisfies Record<string, Draw>;
