// Stand-ins for the farmyard's stores, pens and haulers: a cross-stacked pile of hay bales, a
// slatted corn crib on its piers, a round pen of pipe panels with its gate, and an open utility
// trailer with mesh sides and a ramp gate. Each draws its thing at the row's size, length along
// x, width along z, front toward +z; the props builder fits the result to the row's box.
import type { Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';
import { wheel } from './builders/shapes';

/** A small square bale's height, width and length (m), each stretched a little to fill the stack. */
const BALE_H = 0.36;
const BALE_W = 0.46;
const BALE_LEN = 1;
/** A crib's slat and the gap between slats (m). */
const SLAT = 0.08;
const SLAT_GAP = 0.07;
/** Panels round a pen, and the rails in each. */
const PEN_PANELS = 14;
/** The ears' yellow. */
const CORN = '#E8A92E';
const PEN_RAILS = 5;

/** One bale centred at (x, y, z), `along` x or z, with its two twines round the long way. */
function bale(
  k: PartKit,
  c: Vec3,
  len: number,
  wide: number,
  alongX: boolean,
  hay: string,
  twine: string,
): void {
  const [sx, sz] = alongX ? [len, wide] : [wide, len];
  k.solidBox('bale', hay, c[0], c[1], c[2], sx - 0.03, BALE_H - 0.02, sz - 0.03);
  for (const f of [-0.25, 0.25]) {
    const [dx, dz] = alongX ? [0, f * wide] : [f * wide, 0];
    const [tx, tz] = alongX ? [len - 0.02, 0.012] : [0.012, len - 0.02];
    k.solidBox('twine', twine, c[0] + dx, c[1], c[2] + dz, tx, BALE_H - 0.012, tz);
  }
}

/** A stack of small square bales, each layer laid across the one below, the top layer part used. */
function baleStack(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const layers = Math.max(1, Math.round(h / BALE_H));
  const bh = h / layers;
  const hays = [row.colors[0], '#D9C58E'];
  for (let layer = 0; layer < layers; layer++) {
    const y = bh * (layer + 0.5);
    const alongX = layer % 2 === 0;
    // A layer lies in rows of bales; bales run along x in even layers and along z in odd ones.
    const [runs, across] = alongX ? [l, w] : [w, l];
    const perRun = Math.max(1, Math.round(runs / BALE_LEN));
    const rows = Math.max(1, Math.round(across / BALE_W));
    const len = runs / perRun;
    const wide = across / rows;
    for (let r = 0; r < rows; r++)
      for (let b = 0; b < perRun; b++) {
        // The top layer has been eaten into from the front corner.
        if (layer === layers - 1 && r >= rows - (alongX ? 2 : 1) && b === perRun - 1) continue;
        const u = -runs / 2 + len * (b + 0.5);
        const v = -across / 2 + wide * (r + 0.5);
        const c: Vec3 = alongX ? [u, y, v] : [v, y, u];
        bale(k, c, len, wide, alongX, hays[(r + b + layer) % 2], row.colors[1]);
      }
  }
}

/** A corn crib: four piers and a floor, slatted walls flaring out toward the top with the yellow ears showing between the slats, a plank door and a metal gable roof. */
function cornCrib(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const base = 0.4;
  const flare = 0.12;
  const eave = h * 0.74;
  const roofOver = 0.12;
  const l0 = l - 2 * roofOver - 2 * flare;
  const w0 = w - 2 * roofOver - 2 * flare;
  for (const x of [-l0 / 2 + 0.12, l0 / 2 - 0.12])
    for (const z of [-w0 / 2 + 0.12, w0 / 2 - 0.12])
      k.solidBox('pier', 'concrete', x, (base - 0.1) / 2, z, 0.22, base - 0.1, 0.22);
  k.solidBox('floor', 'trunk', 0, base - 0.05, 0, l0 + 0.06, 0.1, w0 + 0.06);
  // The ears fill the crib to most of its height, inside the slats.
  const fill = base + (eave - base) * 0.85;
  k.solidFromPoints('corn', CORN, [
    ...([-1, 1] as const).flatMap((sx) =>
      ([-1, 1] as const).flatMap((sz): Vec3[] => [
        [(sx * l0) / 2 - sx * 0.02, base, (sz * w0) / 2 - sz * 0.02],
        [sx * (l0 / 2 + flare * 0.8), fill, sz * (w0 / 2 + flare * 0.8)],
      ]),
    ),
  ]);
  const rise = eave - base;
  const slats = Math.floor(rise / (SLAT + SLAT_GAP));
  for (let i = 0; i < slats; i++) {
    const y = base + (SLAT + SLAT_GAP) * i + SLAT / 2 + 0.03;
    const out = flare * ((y - base) / rise);
    const hl = l0 / 2 + out;
    const hw = w0 / 2 + out;
    for (const s of [-1, 1]) {
      k.solidBox('slat', wood, 0, y, s * (hw + 0.015), 2 * hl + 0.06, SLAT, 0.03);
      k.solidBox('slat', wood, s * (hl + 0.015), y, 0, 0.03, SLAT, 2 * hw);
    }
  }
  // Corner posts lean out with the walls.
  for (const sx of [-1, 1])
    for (const sz of [-1, 1])
      k.segment(
        'post',
        'trunk',
        [(sx * l0) / 2, base, (sz * w0) / 2],
        [sx * (l0 / 2 + flare), eave, sz * (w0 / 2 + flare)],
        0.05,
        4,
      );
  const dw = Math.min(0.7, l0 * 0.35);
  const dz = w0 / 2 + flare / 2 + 0.05;
  k.solidBox('door', 'plank', 0, (base + eave) / 2, dz, dw, rise * 0.8, 0.04);
  for (const y of [base + rise * 0.25, base + rise * 0.72])
    k.solidBox('hinge', 'iron', -dw * 0.3, y, dz + 0.03, dw * 0.45, 0.04, 0.02);
  const hw = w0 / 2 + flare + roofOver;
  const hl = l0 / 2 + flare + roofOver;
  for (const s of [-1, 1])
    k.prism(
      'roof',
      row.colors[1],
      [
        [s * hw, eave - 0.05],
        [s * hw, eave - 0.01],
        [0, h],
        [0, h - 0.05],
      ],
      -hl,
      hl,
    );
  k.prism(
    'gable',
    wood,
    [
      [-hw + roofOver, eave],
      [hw - roofOver, eave],
      [0, h - 0.07],
    ],
    -hl + roofOver,
    hl - roofOver,
  );
}

/** A round pen: pipe panels of rails between short uprights in a ring on a sand floor, one panel a gate with its latch. */
function roundPen(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const metal = row.colors[0];
  k.cylY('floor', row.colors[1], 0, 0, 0, l / 2 - 0.15, l / 2 - 0.15, 0.03, 36);
  const at = (i: number, y: number): Vec3 => {
    const a = (i / PEN_PANELS) * Math.PI * 2 + Math.PI / 2 + Math.PI / PEN_PANELS;
    return [(Math.cos(a) * l) / 2, y, (Math.sin(a) * w) / 2];
  };
  for (let i = 0; i < PEN_PANELS; i++) {
    const [a, b] = [at(i, 0), at(i + 1, 0)];
    k.segment('upright', metal, a, [a[0], h, a[2]], 0.045, 6);
    const gate = i === 0;
    const top = gate ? h : h * 0.94;
    for (let r = 0; r < PEN_RAILS; r++) {
      const y = 0.25 + ((top - 0.3) * r) / (PEN_RAILS - 1);
      k.segment('rail', metal, [a[0], y, a[2]], [b[0], y, b[2]], 0.032, 5);
    }
    // Each panel has an upright in its middle; the gate a diagonal brace and a latch.
    const m: Vec3 = [(a[0] + b[0]) / 2, 0.25, (a[2] + b[2]) / 2];
    k.segment('stay', metal, m, [m[0], top - 0.05, m[2]], 0.025, 5);
    if (gate) {
      k.segment('brace', metal, [a[0], 0.25, a[2]], [b[0], top - 0.05, b[2]], 0.03, 5);
      k.solidBox('latch', 'iron', b[0], top * 0.6, b[2] + 0.05, 0.12, 0.1, 0.12);
    }
  }
}

/** An open utility trailer: a plank bed on a steel frame, low mesh sides under a top rail, the ramp gate up at the back, fenders over one axle, an A-frame tongue with its jack and coupler. */
function utilityTrailer(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const metal = row.colors[0];
  const r = 0.28;
  const tongue = 1;
  const bedL = l - tongue;
  const x0 = -l / 2;
  const x1 = x0 + bedL;
  const cx = (x0 + x1) / 2;
  const deck = r * 2 - 0.02;
  const bw = w - 0.42;
  for (const s of [-1, 1]) wheel(k, cx, s * (w / 2 - 0.11), r, 0.2);
  // The fenders as arched covers over each wheel, drawn across z.
  for (const s of [-1, 1])
    k.solidFromPoints('fender', metal, [
      ...[-r - 0.1, -r * 0.6, r * 0.6, r + 0.1].flatMap((dx, i): Vec3[] => {
        const y = i === 0 || i === 3 ? deck : deck + 0.13;
        return [
          [cx + dx, y, s * (bw / 2 + 0.01)],
          [cx + dx, y, s * (w / 2)],
        ];
      }),
    ]);
  k.solidBox('frame', 'iron', cx, deck - 0.06, 0, bedL, 0.1, bw);
  const boards = 6;
  for (let i = 0; i < boards; i++) {
    const z = -bw / 2 + (bw * (i + 0.5)) / boards;
    k.solidBox('deck', 'plank', cx, deck + 0.015, z, bedL - 0.04, 0.03, bw / boards - 0.015);
  }
  const rail = deck + 0.42;
  for (const s of [-1, 1]) {
    const z = s * (bw / 2);
    k.segment('topRail', metal, [x0, rail, z], [x1, rail, z], 0.025, 4);
    for (let x = x0 + 0.1; x < x1; x += 0.12)
      k.segment('mesh', metal, [x, deck, z], [x, rail, z], 0.007, 3);
    k.segment('meshBar', metal, [x0, deck + 0.2, z], [x1, deck + 0.2, z], 0.007, 3);
    for (const x of [x0 + 0.03, x1 - 0.03, cx])
      k.segment('stake', metal, [x, deck, z], [x, rail, z], 0.022, 4);
  }
  k.segment('frontRail', metal, [x1, rail, -bw / 2], [x1, rail, bw / 2], 0.025, 4);
  for (let z = -bw / 2 + 0.1; z < bw / 2; z += 0.12)
    k.segment('mesh', metal, [x1, deck, z], [x1, rail, z], 0.007, 3);
  // The ramp gate stands up at the back, taller than the sides.
  const gate = h - 0.02;
  for (const z of [-bw / 2, bw / 2])
    k.segment('gateFrame', metal, [x0, deck, z], [x0, gate, z], 0.025, 4);
  k.segment('gateFrame', metal, [x0, gate, -bw / 2], [x0, gate, bw / 2], 0.025, 4);
  for (let z = -bw / 2 + 0.1; z < bw / 2; z += 0.1)
    k.segment('gateMesh', metal, [x0, deck, z], [x0, gate, z], 0.008, 3);
  for (const y of [deck + (gate - deck) / 3, deck + ((gate - deck) * 2) / 3])
    k.segment('gateBar', metal, [x0, y, -bw / 2], [x0, y, bw / 2], 0.008, 3);
  for (const s of [-1, 1])
    k.solidBox(
      'taillight',
      'tomato',
      x0 - 0.03,
      deck - 0.05,
      s * (bw / 2 - 0.08),
      0.04,
      0.06,
      0.12,
    );
  // The tongue's two beams meet at the coupler; the jack stands on its foot.
  const tip: Vec3 = [l / 2 - 0.12, deck - 0.08, 0];
  for (const s of [-1, 1])
    k.segment('tongue', 'iron', [x1, deck - 0.06, s * bw * 0.4], tip, 0.04, 4);
  k.solidBox('coupler', 'iron', l / 2 - 0.08, deck - 0.04, 0, 0.16, 0.1, 0.1);
  const jx = x1 + 0.4;
  k.segment('jack', 'iron', [jx, 0.08, bw * 0.12], [jx, deck + 0.1, bw * 0.12], 0.035, 6);
  k.cylY('jackFoot', 'iron', jx, 0, bw * 0.12, 0.08, 0.08, 0.06, 8);
}

/** A flat hay wagon: a plank deck on two axles, a ladder rack at its front, a tongue, and two layers of bales aboard. */
function hayWagon(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const r = 0.38;
  const tongue = 0.9;
  const x0 = -l / 2;
  const x1 = l / 2 - tongue;
  const deck = r * 2 + 0.08;
  for (const x of [x0 + 0.6, x1 - 0.6]) {
    for (const s of [-1, 1]) wheel(k, x, s * (w / 2 - 0.1), r, 0.18);
    k.segment('axle', 'iron', [x, r, -w / 2 + 0.15], [x, r, w / 2 - 0.15], 0.04, 6);
  }
  k.solidBox('frame', 'iron', (x0 + x1) / 2, deck - 0.1, 0, x1 - x0 - 0.2, 0.1, w * 0.5);
  const boards = 7;
  for (let i = 0; i < boards; i++) {
    const z = -w / 2 + 0.02 + ((w - 0.04) * (i + 0.5)) / boards;
    k.solidBox(
      'deck',
      wood,
      (x0 + x1) / 2,
      deck - 0.02,
      z,
      x1 - x0,
      0.05,
      (w - 0.04) / boards - 0.02,
    );
  }
  // The ladder rack stands up at the front of the deck.
  const rx = x1 - 0.05;
  for (const z of [-w / 2 + 0.06, w / 2 - 0.06])
    k.solidBox('rack', wood, rx, (deck + h) / 2, z, 0.08, h - deck, 0.08);
  for (let y = deck + 0.3; y < h; y += 0.3) k.solidBox('rung', wood, rx, y, 0, 0.06, 0.06, w - 0.1);
  k.solidBox('rung', wood, rx, h - 0.04, 0, 0.08, 0.08, w);
  const tip: Vec3 = [l / 2 - 0.05, r + 0.05, 0];
  for (const s of [-1, 1]) k.segment('tongue', 'iron', [x1 - 0.6, r, s * w * 0.3], tip, 0.035, 4);
  const len = (x1 - x0 - 0.25) / 4;
  for (let layer = 0; layer < 2; layer++)
    for (let b = 0; b < 4 - layer; b++)
      for (let z = 0; z < 4; z++) {
        const x = x0 + 0.1 + len * (b + 0.5 + layer * 0.5);
        const c: Vec3 = [x, deck + BALE_H * (layer + 0.5), -w / 2 + 0.17 + (w - 0.34) * (z / 3)];
        bale(k, c, len, (w - 0.3) / 4, true, row.colors[1], 'cedar');
      }
}

/** The forms drawn here, by the form name a props row gives. */
export const FARM_FORMS = {
  hayWagon,
  baleStack,
  cornCrib,
  roundPen,
  utilityTrailer,
} satisfies Record<string, Draw>;
