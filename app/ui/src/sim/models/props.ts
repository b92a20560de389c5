// Stand-ins for the detailed names without a procedural builder: each row of the props table is
// drawn by its archetype at the row's size, then fitted exactly to the row's box. Plain shapes of
// the kind of thing, at its real size; no product's likeness.
import { WARM_LAMP, type Vec3 } from './palette';
import { partKit, type PartKit } from './kit';
import { ellipsoidPoints, ringPoints } from './faces';
import { convexHull } from './hull';
import {
  PROPS,
  propBox,
  type Archetype,
  type Draw,
  type PropRow,
  type ToolForm,
} from './props-table';
import { TOOL_FORMS } from './props-tools';
import { animal, conifer, door, gable, roundTree, wheel } from './builders/shapes';
import { herdAnimals, herdGrounds } from './builders/herd-animals';
import { HERDS } from '../herd/table';
import { isLampPart, isSolidPart, type Box6, type ModelBuilder, type Part } from './types';

const clampPts = (pts: Vec3[]): Vec3[] => pts.map((p) => [p[0], Math.max(0, p[1]), p[2]]);

/** A door on the front (+z) face and a warm lamp beside it, when the row asks. */
function frontDoor(k: PartKit, row: PropRow, l: number, h: number, w: number, base = 0): void {
  const dh = Math.min(2, (h - base) * 0.7);
  if (row.door)
    door(k, -l * 0.2, w / 2 + 0.02, Math.min(0.9, l * 0.3), dh, true, base, row.lamp ? 1.2 : 0);
  else if (row.lamp) k.light([0, h * 0.6, w / 2 + 0.2], WARM_LAMP, 1);
}

/** A saguaro: a ribbed column with a rounded top and two upturned arms, across x. */
function cactus(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const t = w / 2;
  const column = (x: number, y0: number, y1: number, r: number): void => {
    k.cylY('stem', row.colors[0], x, y0, 0, r, r, y1 - y0, 12);
    k.ball('stem', row.colors[0], [x, y1, 0], r);
    for (let i = 0; i < 10; i++) {
      const a = (i / 10) * Math.PI * 2;
      const at = (y: number): Vec3 => [x + Math.cos(a) * r, y, Math.sin(a) * r];
      k.segment('rib', row.colors[1], at(y0 + r * 0.3), at(y1), r * 0.14, 4);
    }
  };
  column(0, 0, h - t, t);
  const arm = t * 0.7;
  for (const [side, y, top] of [
    [-1, 0.42, 0.78],
    [1, 0.55, 0.86],
  ] as const) {
    const x = side * (l / 2 - arm);
    k.segment('arm', row.colors[0], [0, h * y, 0], [x, h * y, 0], arm, 10);
    k.ball('arm', row.colors[0], [x, h * y, 0], arm);
    column(x, h * y, h * top - arm, arm);
  }
}

/** A hive: legs, a floor with its entrance, two deep boxes and a shallow one, a metal lid. */
function hive(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const legs = h * 0.22;
  for (const x of [-l * 0.42, l * 0.42])
    for (const z of [-w * 0.42, w * 0.42])
      k.solidBox('leg', 'timber', x, legs / 2, z, 0.05, legs, 0.05);
  k.solidBox('floor', 'timber', 0, legs + 0.02, 0.03, l, 0.04, w + 0.06);
  k.solidBox('entrance', 'iron', 0, legs + 0.055, w / 2 - 0.01, l * 0.7, 0.025, 0.02);
  const boxes = [0.3, 0.3, 0.18].map((f) => f * (h - legs - 0.1));
  let y = legs + 0.04;
  boxes.forEach((bh, i) => {
    const color = i % 2 ? row.colors[1] : row.colors[0];
    k.solidBox('box', color, 0, y + bh / 2, 0, l * 0.94, bh - 0.012, w * 0.94);
    k.solidBox('grip', 'iron', 0, y + bh * 0.62, w * 0.47, l * 0.3, bh * 0.12, 0.02);
    y += bh;
  });
  k.solidBox('lid', 'galv', 0, y + 0.03, 0, l, 0.06, w);
}

/** A row of rounded bushes from the ground up, each hung with berries on its sunny faces. */
function bushes(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const n = Math.max(2, Math.round(l / 0.8));
  const step = l / n;
  for (let i = 0; i < n; i++) {
    const x = -l / 2 + step * (i + 0.5);
    const r: Vec3 = [step * 0.62, h * (0.44 + 0.06 * (i % 2)), w / 2];
    k.ball('bush', row.colors[0], [x, r[1], 0], r);
    for (let j = 0; j < 7; j++) {
      const a = (j / 7) * Math.PI * 2 + i;
      const y = r[1] * (0.7 + (0.5 * ((j * 3) % 5)) / 5);
      const s = Math.sqrt(Math.max(0, 1 - ((y - r[1]) / r[1]) ** 2));
      const at: Vec3 = [x + Math.cos(a) * r[0] * s * 0.98, y, Math.sin(a) * r[2] * s * 0.98];
      k.ball('fruit', row.colors[1], at, Math.min(0.07, step * 0.09));
    }
  }
}

/** A broadfork: a row of long tines under a crossbar, two handles rising from its ends. */
function fork(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const bar = h * 0.22;
  const tine = Math.min(0.015, l * 0.03);
  for (let i = 0; i < 5; i++) {
    const x = -l * 0.36 + (l * 0.72 * i) / 4;
    k.segment('tine', row.colors[0], [x, 0, w * 0.2], [x, bar, 0], tine, 5);
  }
  k.segment('bar', row.colors[0], [-l * 0.42, bar, 0], [l * 0.42, bar, 0], tine * 1.6, 6);
  for (const side of [-1, 1]) {
    k.segment(
      'socket',
      row.colors[0],
      [side * l * 0.42, bar, 0],
      [side * l * 0.43, bar + 0.12, 0],
      tine * 1.4,
      6,
    );
    k.segment(
      'handle',
      row.colors[1],
      [side * l * 0.43, bar + 0.1, 0],
      [side * l * 0.5, h, -w * 0.3],
      tine * 1.5,
      6,
    );
  }
}

/** A tripod of three poles over a ring of stones and a fire, a pot hung from its top on a chain. */
function tripod(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const pole = Math.min(0.03, l * 0.04);
  for (let i = 0; i < 3; i++) {
    const a = (i / 3) * Math.PI * 2 + Math.PI / 2;
    k.segment(
      'pole',
      row.colors[0],
      [Math.cos(a) * l * 0.48, 0, Math.sin(a) * w * 0.48],
      [0, h, 0],
      pole,
      5,
    );
  }
  k.segment('chain', row.colors[0], [0, h, 0], [0, h * 0.5, 0], pole * 0.4, 4);
  k.cylY('pot', row.colors[0], 0, h * 0.32, 0, l * 0.16, l * 0.18, h * 0.18, 10);
  for (let i = 0; i < 8; i++) {
    const a = (i / 8) * Math.PI * 2;
    k.ball(
      'stone',
      'stone',
      [Math.cos(a) * l * 0.3, 0.04, Math.sin(a) * w * 0.3],
      [0.07, 0.05, 0.07],
    );
  }
  for (const a of [0.4, 2.5]) {
    const [c, s] = [Math.cos(a) * l * 0.2, Math.sin(a) * w * 0.2];
    k.segment('log', 'trunk', [-c, 0.05, -s], [c, 0.05, s], 0.04, 6);
  }
  k.cylY('fire', row.colors[1], 0, 0.05, 0, l * 0.12, 0.01, h * 0.2, 8, 1);
  if (row.lamp) k.light([0, h * 0.2, 0], WARM_LAMP, 1.2);
}

/** An A-frame of posts with a top beam, a bench seat or a tyre hung from it on two lines. */
function swing(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const post = Math.min(0.06, l * 0.035);
  for (const x of [-l / 2 + post, l / 2 - post]) {
    for (const z of [-w / 2 + post, w / 2 - post])
      k.segment('post', row.colors[0], [x, 0, z], [x, h - post, 0], post, 5);
    k.segment(
      'brace',
      row.colors[0],
      [x, h * 0.3, -w * 0.35],
      [x, h * 0.3, w * 0.35],
      post * 0.7,
      4,
    );
  }
  k.segment('beam', row.colors[0], [-l / 2, h - post, 0], [l / 2, h - post, 0], post * 1.2, 6);
  if (row.form === 'tyre') {
    const r = Math.min(l, w) * 0.2;
    const y = h * 0.25 + r;
    for (const dz of [-r * 0.6, r * 0.6])
      k.segment('rope', 'oat', [0, h - post, dz], [0, y + r * 0.8, dz * 0.5], 0.012, 4);
    for (let i = 0; i < 12; i++) {
      const a = (i / 12) * Math.PI * 2;
      const b = ((i + 1) / 12) * Math.PI * 2;
      k.segment(
        'tyre',
        row.colors[1],
        [0, y + Math.sin(a) * r, Math.cos(a) * r],
        [0, y + Math.sin(b) * r, Math.cos(b) * r],
        r * 0.28,
        6,
      );
    }
    return;
  }
  const seat = h * 0.22;
  const bench = l * 0.55;
  for (const x of [-bench / 2, bench / 2])
    k.segment('chain', 'iron', [x, h - post, 0], [x, seat + 0.3, 0], 0.01, 4);
  k.solidBox('seat', row.colors[1], 0, seat, 0, bench, 0.06, w * 0.4);
  k.turnedBox('back', row.colors[1], [0, seat + 0.25, -w * 0.2], [bench, 0.45, 0.05], [-12, 0, 0]);
}

/** Two sawhorses side by side: a beam each on splayed legs. */
function horses(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const leg = Math.min(0.035, l * 0.03);
  for (const z of [-w * 0.3, w * 0.3]) {
    k.solidBox('beam', row.colors[1], 0, h - 0.05, z, l, 0.1, 0.09);
    for (const x of [-l * 0.38, l * 0.38])
      for (const dz of [-1, 1])
        k.segment('leg', row.colors[0], [x, h - 0.1, z], [x * 1.15, 0, z + dz * w * 0.18], leg, 4);
  }
}

/** Two lawn chairs side by side: a sloped slatted seat, a tall fanned back, wide flat arms. */
function chairs(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const cw = l * 0.4;
  for (const cx of [-l * 0.25, l * 0.25]) {
    for (const x of [cx - cw / 2, cx + cw / 2]) {
      k.solidBox('leg', row.colors[0], x, h * 0.2, w * 0.3, 0.05, h * 0.4, 0.05);
      k.turnedBox(
        'leg',
        row.colors[0],
        [x, h * 0.22, -w * 0.15],
        [0.05, h * 0.44, 0.05],
        [20, 0, 0],
      );
      k.solidBox('arm', row.colors[0], x, h * 0.55, w * 0.05, 0.12, 0.03, w * 0.8);
    }
    k.turnedBox('seat', row.colors[0], [cx, h * 0.36, w * 0.05], [cw, 0.04, w * 0.55], [-8, 0, 0]);
    for (let i = 0; i < 5; i++) {
      const x = cx + (i - 2) * cw * 0.2;
      k.turnedBox(
        'slat',
        row.colors[0],
        [x, h * 0.68, -w * 0.3],
        [cw * 0.16, h * 0.62, 0.03],
        [-22, 0, (i - 2) * -4],
      );
    }
  }
}

/** An open-frame generator: a tube frame, the engine, the fuel tank, the outlet panel, wheels and a handle. */
function generator(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = h * 0.17;
  const tube = Math.min(0.018, w * 0.04);
  const x0 = -l / 2 + r;
  const x1 = l / 2 - 0.03;
  for (const z of [-w / 2 + tube, w / 2 - tube]) {
    k.segment('frame', row.colors[1], [x0, r, z], [x1, 0.03, z], tube, 5);
    k.segment('frame', row.colors[1], [x0, r, z], [x0, h * 0.92, z], tube, 5);
    k.segment('frame', row.colors[1], [x1, 0.03, z], [x1, h * 0.92, z], tube, 5);
    k.segment('frame', row.colors[1], [x0, h * 0.92, z], [x1, h * 0.92, z], tube, 5);
    wheel(k, x0, z + Math.sign(z) * 0.05, r, 0.07);
  }
  k.segment('handle', row.colors[1], [x1, h * 0.92, -w / 2], [x1 + 0.02, h, -w / 2], tube, 5);
  k.segment('handle', row.colors[1], [x1 + 0.02, h, -w / 2], [x1 + 0.02, h, w / 2], tube, 5);
  k.segment('handle', row.colors[1], [x1, h * 0.92, w / 2], [x1 + 0.02, h, w / 2], tube, 5);
  k.solidBox('engine', 'charcoal', -l * 0.05, h * 0.3, 0, l * 0.45, h * 0.42, w * 0.6);
  k.solidBox('alternator', 'steel', l * 0.25, h * 0.3, 0, l * 0.22, h * 0.34, w * 0.5);
  k.solidBox('tank', row.colors[0], 0, h * 0.72, 0, l * 0.7, h * 0.24, w * 0.72);
  k.cylY('cap', 'iron', -l * 0.15, h * 0.84, 0, 0.03, 0.03, 0.03, 8);
  k.solidBox('panel', 'steel', l * 0.28, h * 0.36, w / 2 - 0.04, l * 0.26, h * 0.3, 0.02);
  for (const x of [l * 0.22, l * 0.34])
    k.solidBox('outlet', 'iron', x, h * 0.36, w / 2 - 0.025, 0.04, 0.05, 0.01);
}

const ARCHETYPES: Record<Archetype, Draw> = {
  animal: (k, row, l, h) =>
    animal(k, 0, 0, 0, { len: l, height: h, body: row.colors[0], head: row.colors[1] }),
  gabled: (k, row, l, h, w) => {
    const oh = w * 0.06;
    gable(k, {
      len: l - 2 * oh,
      width: w - 2 * oh,
      wall: h * 0.58,
      ridge: h - 0.1 * h,
      overhang: oh,
      thick: Math.min(0.16, h * 0.05),
      wallColor: row.colors[0],
      roofColor: row.colors[1],
    });
    frontDoor(k, row, l - 2 * oh, h * 0.58, w - 2 * oh);
  },
  shed: (k, row, l, h, w) => {
    const posts: [number, number, number][] = [
      [-l / 2, w / 2, h * 0.82],
      [l / 2, w / 2, h * 0.82],
      [-l / 2, -w / 2, h],
      [l / 2, -w / 2, h],
    ];
    const pr = Math.min(0.07, l * 0.04);
    for (const [x, z, top] of posts)
      k.segment('post', 'post', [x * 0.94, 0, z * 0.9], [x * 0.94, top * 0.96, z * 0.9], pr, 4);
    k.solidBox('wall', row.colors[0], 0, h * 0.45, -w * 0.45, l * 0.94, h * 0.9, 0.05);
    const drop = h * 0.18;
    k.solidFromPoints('roof', row.colors[1], [
      [-l / 2, h, -w / 2],
      [l / 2, h, -w / 2],
      [-l / 2, h - drop, w / 2],
      [l / 2, h - drop, w / 2],
      [-l / 2, h - 0.05, -w / 2],
      [l / 2, h - 0.05, -w / 2],
      [-l / 2, h - drop - 0.05, w / 2],
      [l / 2, h - drop - 0.05, w / 2],
    ]);
    k.solidBox('contents', row.colors[1], 0, h * 0.15, -w * 0.1, l * 0.7, h * 0.3, w * 0.5);
    frontDoor(k, row, l, h, w);
  },
  tank: (k, row, l, h, w) => {
    if (row.form === 'hive') return hive(k, row, l, h, w);
    if (row.form === 'generator') return generator(k, row, l, h, w);
    const base = row.form === 'legs' ? h * 0.4 : 0;
    if (base > 0)
      for (const x of [-l * 0.4, l * 0.4])
        for (const z of [-w * 0.4, w * 0.4])
          k.segment('leg', 'frame', [x, 0, z], [x, base + 0.02, z], Math.min(0.05, l * 0.05), 4);
    const bh = h - base;
    if (row.form === 'box' || row.form === 'legs') {
      k.solidBox('body', row.colors[0], 0, base + bh * 0.45, 0, l, bh * 0.9, w);
      k.solidBox('lid', row.colors[1], 0, base + bh * 0.95, 0, l * 0.96, bh * 0.1, w * 0.96);
    } else {
      const oval = (pts: Vec3[]) => pts.map((p) => [p[0] * (l / 2), p[1], p[2] * (w / 2)] as Vec3);
      k.solidFromPoints('tank', row.colors[0], oval(ringPoints(0, base, 0, 1, 1, bh * 0.9, 14)));
      k.solidFromPoints(
        'lid',
        row.colors[1],
        oval(ringPoints(0, base + bh * 0.9, 0, 0.98, 0.8, bh * 0.1, 14)),
      );
    }
    frontDoor(k, row, l, h, w, base);
  },
  rack: (k, row, l, h, w) => {
    if (row.form === 'fork') return fork(k, row, l, h, w);
    if (row.form === 'bench' || row.form === 'tyre') return swing(k, row, l, h, w);
    if (row.form === 'horses') return horses(k, row, l, h, w);
    if (row.form === 'chairs') return chairs(k, row, l, h, w);
    const t = Math.min(0.06, h * 0.1);
    const lr = Math.min(0.04, Math.min(l, w) * 0.08);
    for (const x of [-l / 2 + lr, l / 2 - lr])
      for (const z of [-w / 2 + lr, w / 2 - lr])
        k.segment('leg', row.colors[1], [x, 0, z], [x, h - t, z], lr, 4);
    k.solidBox('top', row.colors[0], 0, h - t / 2, 0, l, t, w);
    if (h > 0.5) k.solidBox('shelf', row.colors[0], 0, h * 0.3, 0, l * 0.9, t * 0.6, w * 0.85);
    if (h > 1.4) k.solidBox('shelf', row.colors[0], 0, h * 0.62, 0, l * 0.9, t * 0.6, w * 0.85);
    frontDoor(k, row, l, h, w);
  },
  trailer: (k, row, l, h, w) => {
    const r = Math.min(0.4, h * 0.18);
    const tongue = Math.min(1, l * 0.18);
    const bl = l - tongue;
    const cx = -tongue / 2;
    for (const x of bl > 5 ? [cx - bl * 0.3, cx + bl * 0.3] : [cx])
      for (const z of [-w / 2 + 0.12, w / 2 - 0.12]) wheel(k, x, z, r, 0.22);
    k.solidBox('body', row.colors[0], cx, r + 0.1 + (h - r - 0.1) / 2, 0, bl, h - r - 0.1, w * 0.9);
    k.solidBox('frame', 'iron', cx, r + 0.05, 0, bl, 0.1, w * 0.8);
    k.turnedBox('hitch', 'iron', [l / 2 - tongue / 2, r, 0], [tongue, 0.08, 0.08], [0, 0, 0]);
    frontDoor(k, row, bl, h, w * 0.9, r + 0.1);
  },
  mound: (k, row, l, h, w) => {
    if (row.form === 'box') {
      k.solidBox('bed', row.colors[0], 0, h * 0.35, 0, l, h * 0.7, w);
      k.solidBox('top', row.colors[1], 0, h * 0.85, 0, l * 0.9, h * 0.3, w * 0.9);
    } else {
      k.solidFromPoints(
        'mound',
        row.colors[0],
        clampPts(ellipsoidPoints(k.rng, [0, 0, 0], [l / 2, h, w / 2], 40, 0)).concat(
          ringPoints(0, 0, 0, 1, 1, 0, 16).map((p) => [(p[0] * l) / 2, 0, (p[2] * w) / 2] as Vec3),
        ),
      );
      for (let i = 0; i < 4; i++)
        k.ball(
          'plant',
          row.colors[1],
          [(i - 1.5) * l * 0.18, h * 0.82, ((i % 2) - 0.5) * w * 0.2],
          [l * 0.08, h * 0.18, w * 0.08],
        );
    }
    frontDoor(k, row, l * 0.6, h * 0.9, w);
  },
  mast: (k, row, l, h, w) => {
    if (row.form === 'tripod') return tripod(k, row, l, h, w);
    const head = Math.min(h * 0.3, Math.max(l, w) * 0.6);
    k.solidBox('base', 'concrete', 0, 0.05, 0, l * 0.4, 0.1, w * 0.4);
    k.segment('pole', row.colors[0], [0, 0, 0], [0, h - head * 0.5, 0], Math.min(0.08, l * 0.1), 6);
    k.solidBox('head', row.colors[1], 0, h - head / 2, 0, l, head, w, row.lamp ? 1 : 0);
    if (row.lamp) k.light([0, h - head / 2, 0], WARM_LAMP, 1.2);
  },
  tent: (k, row, l, h, w) => {
    if (row.form === 'cone')
      k.solidFromPoints(
        'tent',
        row.colors[0],
        ringPoints(0, 0, 0, l / 2, 0.02, h, 14).map((p) => [p[0], p[1], p[2] * (w / l)] as Vec3),
      );
    else
      k.prism(
        'tent',
        row.colors[0],
        [
          [-w / 2, 0],
          [w / 2, 0],
          [w * 0.05, h],
          [-w * 0.05, h],
        ],
        -l / 2,
        l / 2,
      );
    k.segment('pole', row.colors[1], [0, 0, 0], [0, h * 0.98, 0], Math.min(0.04, l * 0.03), 4);
    frontDoor(k, row, l, h * 0.7, w * 0.5);
  },
  plant: (k, row, l, h, w) => {
    if (row.form === 'cactus') return cactus(k, row, l, h, w);
    if (row.form === 'bushes') return bushes(k, row, l, h, w);
    if (row.colors[0] === 'foliage' && h > 2.5 * l) conifer(k, 0, 0, h, l / 2, 5);
    else
      roundTree(
        k,
        0,
        0,
        h * 0.3,
        Math.min(l / 2, h * 0.45),
        h,
        row.colors[0],
        Math.max(0.04, l * 0.03),
      );
  },
  rock: (k, row, l, h, w) => {
    if (row.form === 'log') {
      k.segment('log', row.colors[0], [-l / 2, h / 2, 0], [l / 2, h / 2, 0], h / 2, 8);
      return;
    }
    if (row.form === 'box') {
      const layers = Math.max(1, Math.round(h / 0.15));
      for (let i = 0; i < layers; i++)
        k.solidBox(
          'layer',
          i % 2 ? row.colors[1] : row.colors[0],
          0,
          (h / layers) * (i + 0.5),
          0,
          l * (1 - i * 0.02),
          h / layers,
          w * (1 - i * 0.02),
        );
      return;
    }
    for (const [x, z, s] of [
      [-0.25, 0, 1],
      [0.22, 0.15, 0.75],
      [0.1, -0.25, 0.6],
    ] as const) {
      k.solidFromPoints(
        'rock',
        row.colors[0],
        clampPts(
          ellipsoidPoints(
            k.rng,
            [x * l, h * 0.35 * s, z * w],
            [l * 0.3 * s, h * 0.65 * s, w * 0.35 * s],
            12,
            0.15,
          ),
        ),
      );
    }
  },
  cart: (k, row, l, h, w) => {
    const r = Math.min(0.35, h * 0.28);
    for (const z of [-w / 2 + 0.08, w / 2 - 0.08]) {
      wheel(k, -l * 0.3, z, r, Math.min(0.2, w * 0.2));
      if (l > 1.6) wheel(k, l * 0.3, z, r, Math.min(0.2, w * 0.2));
    }
    k.solidBox(
      'body',
      row.colors[0],
      0,
      r + (h * 0.55 - r) / 2 + 0.05,
      0,
      l * 0.8,
      h * 0.55 - r,
      w * 0.8,
    );
    k.solidBox('cab', row.colors[0], -l * 0.1, h * 0.78, 0, l * 0.35, h * 0.44, w * 0.7);
    k.segment('handle', 'frame', [l * 0.3, h * 0.5, 0], [l / 2, h * 0.6, 0], 0.03, 4);
    if (row.lamp) k.light([l / 2, h * 0.5, 0], [1, 0.96, 0.86], 1.6, 'headlight');
  },
  enclosure: (k, row, l, h, w) => {
    const n = 16;
    for (let i = 0; i < n; i++) {
      const a = (i / n) * Math.PI * 2;
      const b = ((i + 1) / n) * Math.PI * 2;
      const p: Vec3 = [(Math.cos(a) * l) / 2, 0, (Math.sin(a) * w) / 2];
      const q: Vec3 = [(Math.cos(b) * l) / 2, 0, (Math.sin(b) * w) / 2];
      k.segment('post', 'post', p, [p[0], h, p[2]], 0.05, 4);
      for (const y of [h * 0.45, h * 0.9])
        k.segment('rail', row.colors[0], [p[0], y, p[2]], [q[0], y, q[2]], 0.025, 4);
    }
    k.cylY('ground', row.colors[1], 0, 0, 0, 0.5, 0.5, 0.02, 8);
  },
};

/** The box the solids' hulls span (parts that make no hull do not count). */
function solidsBox(parts: readonly Part[]): Box6 | undefined {
  const b: Box6 = [Infinity, Infinity, Infinity, -Infinity, -Infinity, -Infinity];
  let any = false;
  for (const p of parts) {
    if (!isSolidPart(p) || convexHull(p.pts).length === 0) continue;
    any = true;
    for (const q of p.pts)
      for (let i = 0; i < 3; i++)
        [b[i], b[i + 3]] = [Math.min(b[i], q[i]), Math.max(b[i + 3], q[i])];
  }
  return any ? b : undefined;
}

/** Moves and scales every part, per axis, so the solids span exactly the box. */
export function fitPartsToBox(parts: readonly Part[], box: Box6): Part[] {
  const have = solidsBox(parts);
  if (!have) return parts.slice();
  const map = (q: Vec3): Vec3 =>
    [0, 1, 2].map((i) => {
      const span = have[i + 3] - have[i];
      return span > 0
        ? box[i] + ((q[i] - have[i]) * (box[i + 3] - box[i])) / span
        : (box[i] + box[i + 3]) / 2;
    }) as Vec3;
  return parts.map((p): Part => {
    if (isSolidPart(p)) return { ...p, pts: p.pts.map(map) };
    if (isLampPart(p)) return { ...p, pos: map(p.pos) };
    return p;
  });
}

/** A props row drawn at the row's size, before it is fitted to the row's box. */
export function drawnProp(row: PropRow, rng: () => number): Part[] {
  const k = partKit(rng);
  const [l, h, w] = row.size;
  const draw =
    row.form && Object.hasOwn(TOOL_FORMS, row.form)
      ? TOOL_FORMS[row.form as ToolForm]
      : ARCHETYPES[row.kind];
  draw(k, row, l, h, w);
  return k.parts;
}

/** The stand-in builder of a props-table name, or undefined for other ids. */
/**
 * A row fitted to its box, with the animals of the model's herd where the herd puts them (outside
 * the box where they roam); an animal row is its herd's animal, fitted.
 */
function withHerd(id: string, row: PropRow, rng: () => number): Part[] {
  const k = partKit(rng);
  if (row.kind === 'animal' && Object.hasOwn(HERDS, id)) {
    herdAnimals(k, id);
    return fitPartsToBox(k.parts, propBox(row));
  }
  k.add(fitPartsToBox(drawnProp(row, rng), propBox(row)));
  herdAnimals(k, id);
  herdGrounds(k, id);
  return k.parts;
}

export function propBuilder(id: string): ModelBuilder | undefined {
  if (!Object.hasOwn(PROPS, id)) return undefined;
  const row = PROPS[id];
  return {
    label: row.what.charAt(0).toUpperCase() + row.what.slice(1),
    build: (rng) => withHerd(id, row, rng),
  };
}
