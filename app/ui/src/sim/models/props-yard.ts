// Stand-ins for the water works and dug-in pieces of a yard: a spring box in its bank, a slow sand
// filter, a bucket water filter, an oval stock trough, a storm shelter under its mound, and the
// satellite dish and the solar tracker's mount on their posts. Each
// draws its thing at the row's size, length along x, width along z, front toward +z; the props
// builder fits the result to the row's box.
import type { Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';
import { ellipsoidPoints, ringPoints } from './faces';

/** The points of a frustum's half on the +z side (front) or the −z side (back). */
function halfRing(y: number, r0: number, r1: number, h: number, front: boolean): Vec3[] {
  return ringPoints(0, y, 0, r0, r1, h, 16)
    .map((p): Vec3 => [p[0], p[1], front ? Math.max(0, p[2]) : Math.min(0, p[2])])
    .filter((p, i, all) => all.findIndex((q) => q.every((v, j) => v === p[j])) === i);
}

/** A spring box: the bank it is dug into, a concrete box with a heavy lid, an outlet and an overflow pipe out the front. */
function springBox(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const concrete = row.colors[0];
  // The hillside rising behind the box, its slope toward the front.
  k.prism(
    'bank',
    'grass',
    [
      [-w / 2, 0],
      [-w / 2, h],
      [-w * 0.1, h * 0.75],
      [w * 0.15, 0],
    ],
    -l / 2,
    l / 2,
  );
  const bl = l * 0.62;
  const bw = w * 0.55;
  const bz = w * 0.08;
  const top = h * 0.72;
  k.solidBox('box', concrete, 0, top / 2, bz, bl, top, bw);
  k.solidBox('lid', row.colors[1], 0, top + 0.04, bz, bl + 0.08, 0.08, bw + 0.08);
  k.segment('handle', 'iron', [-0.12, top + 0.1, bz], [0.12, top + 0.1, bz], 0.015, 4);
  const front = bz + bw / 2;
  k.segment(
    'outlet',
    'rubber',
    [-bl * 0.2, top * 0.25, front],
    [-bl * 0.2, top * 0.25, w / 2],
    0.03,
    8,
  );
  k.segment(
    'overflow',
    'iron',
    [bl * 0.25, top * 0.7, front],
    [bl * 0.25, top * 0.7, w / 2 - 0.05],
    0.035,
    8,
  );
  k.cylY('splash', 'stone', -bl * 0.2, 0, w / 2 - 0.1, 0.12, 0.1, 0.04, 8);
}

/** A slow sand filter: a barrel cut away at the front to show water over sand over gravel, the inlet at the top and the raised outlet. */
function sandFilter(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = Math.min(l, w) / 2 - 0.02;
  const body = h * 0.86;
  k.solidFromPoints('barrel', row.colors[0], halfRing(0, r, r, body, false));
  const layers: [string, number][] = [
    [row.colors[1], 0.22],
    ['oat', 0.42],
    ['water', 0.26],
  ];
  let y = 0;
  for (const [color, share] of layers) {
    k.solidFromPoints('layer', color, halfRing(y, r * 0.97, r * 0.97, body * share, true));
    y += body * share;
  }
  k.solidFromPoints('rim', row.colors[0], halfRing(y, r, r, body - y, true));
  for (const hy of [body * 0.25, body * 0.7])
    k.solidFromPoints('hoop', row.colors[0], halfRing(hy, r + 0.01, r + 0.01, 0.03, false));
  k.cylY('lid', row.colors[0], 0, body, 0, r, r * 0.96, 0.04, 16);
  // The inlet comes over the top; the outlet leaves at the bottom and rises at the front corner
  // to the water line, so the sand stays wet.
  k.segment('inlet', 'iron', [-l / 2 + 0.02, h - 0.03, 0], [0, h - 0.03, 0], 0.025, 6);
  k.segment('inlet', 'iron', [0, h - 0.03, 0], [0, body + 0.04, 0], 0.025, 6);
  const riser: Vec3 = [l / 2 - 0.03, 0.08, w / 2 - 0.03];
  const top: Vec3 = [riser[0], body * 0.85, riser[2]];
  k.segment('outlet', 'iron', [r * 0.7, 0.08, r * 0.7], riser, 0.025, 6);
  k.segment('outlet', 'iron', riser, top, 0.025, 6);
  k.segment('spout', 'iron', top, [top[0] - 0.14, top[1] - 0.03, top[2]], 0.025, 6);
}

/** A bucket water filter: the ceramic pot in an upper bucket over a lower bucket with a tap, on a low stand. */
function ceramicFilter(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = Math.min(l, w) / 2 - 0.03;
  const stand = h * 0.1;
  k.solidBox('stand', 'timber', 0, stand / 2, 0, l, stand, w);
  const lower = h * 0.4;
  k.cylY('bucket', row.colors[1], 0, stand, 0, r * 0.9, r, lower, 16);
  k.cylY('band', 'waterBlue', 0, stand + lower * 0.8, 0, r * 1.01, r * 1.01, 0.02, 16);
  const upper = h * 0.36;
  const y = stand + lower;
  k.cylY('bucket', row.colors[1], 0, y, 0, r * 0.9, r, upper, 16);
  // The clay pot's rim shows above the upper bucket under the lid.
  k.cylY('pot', row.colors[0], 0, y + upper, 0, r * 0.95, r * 0.95, 0.03, 16);
  k.cylY('lid', row.colors[1], 0, y + upper + 0.03, 0, r * 1.02, r * 0.9, 0.03, 16);
  k.cylY('knob', 'waterBlue', 0, y + upper + 0.06, 0, 0.03, 0.025, h - y - upper - 0.06, 8);
  const ty = stand + lower * 0.2;
  k.segment('tap', 'waterBlue', [0, ty, r * 0.9], [0, ty, w / 2 - 0.005], 0.018, 6);
  k.solidBox('tap', 'waterBlue', 0, ty + 0.03, w / 2 - 0.02, 0.02, 0.05, 0.02);
}

/** An oval galvanised stock trough: ribbed walls, a rolled rim and the water standing inside. */
function waterTrough(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const steel = row.colors[0];
  const r = w / 2;
  const half = l / 2 - r;
  const oval = (y: number, grow: number): Vec3[] => {
    const pts: Vec3[] = [];
    for (let i = 0; i <= 24; i++) {
      const a = (i / 24) * Math.PI * 2;
      const x = Math.cos(a) * (r + grow) + Math.sign(Math.cos(a)) * half;
      pts.push([x, y, Math.sin(a) * (r + grow)]);
    }
    return pts;
  };
  const wall = h - 0.04;
  k.solidFromPoints('trough', steel, [...oval(0, -0.01), ...oval(wall * 0.92, 0)]);
  k.solidFromPoints('water', row.colors[1], [
    ...oval(wall * 0.92, -0.03),
    ...oval(wall * 0.95, -0.03),
  ]);
  const ring = (y: number, grow: number, tube: number, name: string): void => {
    const pts = oval(y, grow);
    for (let i = 0; i < pts.length - 1; i++) k.segment(name, steel, pts[i], pts[i + 1], tube, 5);
  };
  ring(h - 0.02, -0.01, 0.02, 'rim');
  for (const f of [0.3, 0.6]) ring(wall * f, 0, 0.015, 'rib');
  // The float valve's box on one end, its feed pipe down the outside.
  k.solidBox('float', steel, l / 2 - r * 0.5, h - 0.02, 0, 0.16, 0.06, 0.2);
  k.segment('feed', 'rubber', [l / 2 - 0.02, h - 0.04, 0], [l / 2 - 0.02, 0.02, 0], 0.02, 6);
}

/** A storm shelter: a grassed mound, a concrete collar and a slanted steel door leading down, a vent pipe with its cap. */
function stormShelter(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const mh = h * 0.72;
  k.solidFromPoints(
    'mound',
    row.colors[0],
    ellipsoidPoints(k.rng, [0, 0, -w * 0.1], [l / 2, mh, w * 0.4], 48, 0)
      .map((p): Vec3 => [p[0], Math.max(0, p[1]), p[2]])
      .concat(
        ringPoints(0, 0, -w * 0.1, 1, 1, 0, 16).map(
          (p) => [(p[0] * l) / 2, 0, p[2] * w * 0.4 - w * 0.1] as Vec3,
        ),
      ),
  );
  // The door frame slopes from the mound's face down to the ground at the front.
  const dl = l * 0.42;
  const z0 = w * 0.18;
  const z1 = w / 2;
  const top = mh * 0.62;
  k.prism(
    'collar',
    row.colors[1],
    [
      [z0 - 0.2, 0],
      [z0 - 0.2, top + 0.06],
      [z0, top + 0.06],
      [z1, 0.12],
      [z1, 0],
    ],
    -dl / 2 - 0.12,
    dl / 2 + 0.12,
  );
  const slope = (Math.atan2(top - 0.1, z1 - z0) * 180) / Math.PI;
  const mid: Vec3 = [0, (top + 0.1) / 2 + 0.05, (z0 + z1) / 2];
  const len = Math.hypot(top - 0.1, z1 - z0);
  for (const s of [-1, 1])
    k.turnedBox(
      'door',
      'iron',
      [(s * dl) / 4, mid[1], mid[2]],
      [dl / 2 - 0.02, 0.04, len * 0.92],
      [slope, 0, 0],
    );
  for (const s of [-1, 1])
    k.turnedBox(
      'handle',
      'galv',
      [s * 0.08, mid[1] + 0.04, mid[2]],
      [0.03, 0.04, 0.2],
      [slope, 0, 0],
    );
  const vent = mh * 0.75;
  k.cylY('vent', 'galv', l * 0.25, vent, -w * 0.15, 0.05, 0.05, h - 0.06 - vent, 10);
  k.cylY('cap', 'galv', l * 0.25, h - 0.06, -w * 0.15, 0.12, 0.04, 0.06, 10);
}

/** A rotation of points about the x axis through (0, y, z) by `deg` degrees, toward +z. */
function tiltX(pts: Vec3[], y: number, z: number, deg: number): Vec3[] {
  const [c, s] = [Math.cos((deg * Math.PI) / 180), Math.sin((deg * Math.PI) / 180)];
  return pts.map(([px, py, pz]): Vec3 => {
    const [dy, dz] = [py - y, pz - z];
    return [px, y + dy * c - dz * s, z + dy * s + dz * c];
  });
}

/** A satellite dish: a round shallow dish on a post, turned up toward the sky, its receiver held out on an arm. */
function satDish(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = Math.min(l, w) / 2 - 0.02;
  const cy = h - r * 0.9;
  k.solidBox('base', 'concrete', 0, 0.04, -w / 2 + 0.15, 0.3, 0.08, 0.3);
  k.segment('post', row.colors[1], [0, 0, -w / 2 + 0.15], [0, cy, -w / 2 + 0.15], 0.04, 8);
  k.segment('mount', row.colors[1], [0, cy, -w / 2 + 0.15], [0, cy, -0.06], 0.035, 6);
  k.solidFromPoints(
    'dish',
    row.colors[0],
    tiltX(ringPoints(0, cy - 0.1, 0, 0.08, r, 0.12, 18), cy, 0, 55),
  );
  const feed: Vec3 = [0, cy + r * 0.2, w / 2 - 0.05];
  k.segment('arm', row.colors[1], [0, cy - r * 0.55, r * 0.15], feed, 0.015, 4);
  k.solidBox('receiver', 'charcoal', feed[0], feed[1], feed[2], 0.08, 0.08, 0.1);
}

/**
 * A pole-mounted solar tracker mount: a stout pole, the drive head, the torque tube and the tilted
 * rails the modules bolt to. Bare: the catalogue's tracker is the mount alone, so it counts no
 * watts and shows no panels.
 */
function solarTracker(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const tilt = 35;
  const rad = (tilt * Math.PI) / 180;
  const d = w / Math.cos(rad);
  const rise = d * Math.sin(rad);
  const cy = h - rise / 2 - 0.03;
  const head = cy - 0.3;
  k.cylY('footing', 'concrete', 0, 0, 0, 0.3, 0.3, 0.1, 10);
  k.segment('pole', row.colors[0], [0, 0, 0], [0, head, 0], 0.12, 10);
  k.solidBox('drive', 'charcoal', 0, head, 0, 0.4, 0.3, 0.35);
  k.segment('tube', row.colors[1], [-l / 2, cy, 0], [l / 2, cy, 0], 0.07, 8);
  k.segment('yoke', row.colors[1], [0, head, 0], [0, cy, 0], 0.08, 6);
  for (let i = 0; i < 6; i++) {
    const x = -l / 2 + 0.03 + ((l - 0.06) * i) / 5;
    k.turnedBox('rail', row.colors[1], [x, cy, 0], [0.05, 0.05, d], [tilt, 0, 0]);
  }
  for (const f of [-0.48, -0.16, 0.16, 0.48]) {
    const y = cy + f * rise;
    k.turnedBox('purlin', row.colors[1], [0, y + 0.05, -f * w], [l, 0.04, 0.06], [tilt, 0, 0]);
  }
}

/** The forms drawn here, by the form name a props row gives. */
export const YARD_FORMS = {
  springBox,
  sandFilter,
  ceramicFilter,
  waterTrough,
  stormShelter,
  satDish,
  solarTracker,
} satisfies Record<string, Draw>;
