// Stand-ins for garden beds and the things set about them: a raised bed under low hoops, a row of
// fabric grow bags, a tapped maple with its sap bucket and a stone soaking tub. Each draws its
// thing at the row's size, length along x, width along z, front toward +z; the props builder fits
// the result to the row's box.
import type { Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';
import { wheel } from './builders/shapes';

/** The points of a half ellipse over z (−rz…rz, rising to ry) at x, from the ground line at y. */
export function archPoints(x: number, y: number, rz: number, ry: number, n = 10): Vec3[] {
  const pts: Vec3[] = [];
  for (let i = 0; i <= n; i++) {
    const a = (i / n) * Math.PI;
    pts.push([x, y + Math.sin(a) * ry, -Math.cos(a) * rz]);
  }
  return pts;
}

/** A raised bed under low hoops: the board frame and its soil, rows of greens, the hoops, and the film drawn over the back two-thirds. */
function hoopbed(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const bed = 0.3;
  for (const z of [-w / 2 + 0.025, w / 2 - 0.025])
    k.solidBox('board', wood, 0, bed / 2, z, l, bed, 0.05);
  for (const x of [-l / 2 + 0.025, l / 2 - 0.025])
    k.solidBox('board', wood, x, bed / 2, 0, 0.05, bed, w - 0.1);
  k.solidBox('soil', 'soil', 0, bed - 0.04, 0, l - 0.1, 0.04, w - 0.1);
  for (const z of [-w * 0.22, w * 0.22])
    for (let x = -l / 2 + 0.22; x < l / 2 - 0.1; x += 0.3)
      k.ball('greens', 'veg', [x, bed + 0.06, z], [0.12, 0.09, 0.12]);
  const rz = w / 2 - 0.06;
  const ry = h - bed - 0.02;
  const filmEnd = l / 2 - l * 0.36;
  k.solidFromPoints('film', row.colors[1], [
    ...archPoints(-l / 2 + 0.06, bed, rz, ry),
    ...archPoints(filmEnd, bed, rz, ry),
  ]);
  // The film is gathered into a roll where it stops; the hoops show over it and bare beyond.
  const roll = archPoints(filmEnd, bed, rz + 0.01, ry + 0.01);
  for (let i = 0; i + 1 < roll.length; i++)
    k.segment('roll', row.colors[1], roll[i], roll[i + 1], 0.035, 6);
  const hoops = 5;
  for (let j = 0; j < hoops; j++) {
    const x = -l / 2 + 0.08 + ((l - 0.16) * j) / (hoops - 1);
    const arc = archPoints(x, bed, rz + 0.012, ry + 0.012);
    for (let i = 0; i + 1 < arc.length; i++)
      k.segment('hoop', 'galv', arc[i], arc[i + 1], 0.012, 4);
  }
}

/** A row of fabric grow bags, two deep: each a soft pot with its handles, soil, and a leafy plant, some hung with tomatoes. */
function growbags(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const per = Math.max(2, Math.round(l / 0.48));
  const step = l / per;
  const r = Math.min(step, w / 2) / 2 - 0.01;
  const bag = h * 0.56;
  for (let i = 0; i < per; i++)
    for (const [j, z] of [-w / 4, w / 4].entries()) {
      const x = -l / 2 + step * (i + 0.5);
      k.cylY('bag', row.colors[0], x, 0, z, r * 0.92, r, bag, 14);
      for (const s of [-1, 1])
        k.solidBox('handle', row.colors[0], x + s * r, bag - 0.03, z, 0.02, 0.05, 0.08);
      k.cylY('soil', 'soil', x, bag - 0.03, z, r * 0.94, r * 0.94, 0.035, 14);
      const plant: Vec3 = [x, bag + (h - bag) * 0.45, z];
      k.ball('plant', (i + j) % 2 ? row.colors[1] : 'foliage3', plant, [
        r * 0.72,
        (h - bag) * 0.55,
        r * 0.72,
      ]);
      if ((i + j) % 3 === 0)
        for (const a of [0.6, 2.6, 4.4])
          k.ball(
            'fruit',
            'tomato',
            [x + Math.cos(a) * r * 0.55, plant[1] - 0.02, z + Math.sin(a) * r * 0.55],
            0.035,
          );
    }
}

/** A tapped maple: a stretch of trunk, a spout in its bark and the galvanised sap bucket hung from it under its peaked lid. */
function mapleTap(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const r = Math.min(l, w) * 0.36;
  const tz = -w / 2 + r + 0.01;
  k.cylY('trunk', 'bark', 0, 0, tz, r * 1.08, r, h - 0.08, 14);
  k.cylY('trunk', 'bark', 0, h - 0.08, tz, r, r * 0.9, 0.08, 14);
  for (const a of [0.5, 2.2, 3.9, 5.4])
    k.ball(
      'root',
      'bark',
      [Math.cos(a) * r * 0.9, 0.04, tz + Math.sin(a) * r * 0.9],
      [0.12, 0.08, 0.12],
    );
  // The bucket hangs off the front of the trunk from the spout.
  const br = Math.min(l * 0.28, (w / 2 - tz - r) / 2 + 0.05);
  const bz = w / 2 - br - 0.01;
  const top = h * 0.62;
  const tall = h * 0.26;
  k.cylY('bucket', row.colors[0], 0, top - tall, bz, br * 0.82, br, tall, 14);
  k.segment(
    'spile',
    'steel',
    [0, top + 0.03, tz + r - 0.02],
    [0, top + 0.01, bz - br * 0.3],
    0.012,
    6,
  );
  k.prism(
    'lid',
    row.colors[0],
    [
      [bz - br - 0.02, top + 0.03],
      [bz, top + 0.1],
      [bz + br + 0.02, top + 0.03],
      [bz + br + 0.02, top + 0.02],
      [bz - br - 0.02, top + 0.02],
    ],
    -br - 0.02,
    br + 0.02,
  );
  k.cylY('sap', 'oat', 0, top - 0.04, bz, br * 0.96, br * 0.96, 0.01, 14);
}

/** A stone soaking tub: an oval wall of laid stones with flat caps round the rim and the water standing inside. */
function stoneTub(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const [rx, rz] = [l / 2, w / 2];
  const at = (a: number, f: number, y: number): Vec3 => [
    Math.cos(a) * rx * f,
    y,
    Math.sin(a) * rz * f,
  ];
  // The mortared core, then two courses of stones on its face and the caps.
  const core: Vec3[] = [];
  for (let i = 0; i < 20; i++) {
    const a = (i / 20) * Math.PI * 2;
    core.push(at(a, 0.9, 0), at(a, 0.88, h - 0.24));
  }
  k.solidFromPoints('core', 'rock', core);
  const course = (y: number, n: number, phase: number, size: number): void => {
    for (let i = 0; i < n; i++) {
      const a = ((i + phase) / n) * Math.PI * 2;
      const s = size * (0.85 + k.rng() * 0.3);
      k.ball('stone', i % 3 ? row.colors[0] : 'rock', at(a, 0.8, y), [s, s * 0.62, s]);
    }
  };
  course(h * 0.2, 16, 0, 0.19);
  course(h * 0.52, 16, 0.5, 0.17);
  for (let i = 0; i < 14; i++) {
    const a = (i / 14) * Math.PI * 2;
    const c = at(a, 0.86, h - 0.06);
    k.turnedBox('cap', 'concrete', c, [0.34, 0.12, 0.24], [0, -a * (180 / Math.PI) + 90, 0]);
  }
  const water: Vec3[] = [];
  for (let i = 0; i < 20; i++) {
    const a = (i / 20) * Math.PI * 2;
    water.push(at(a, 0.74, h - 0.24), at(a, 0.74, h - 0.18));
  }
  k.solidFromPoints('water', row.colors[1], water);
}

/** A clothesline: two T-posts, two lines strung between their arms, and washing pegged along them. */
function clothesline(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const post = row.colors[1];
  const arm = h - 0.05;
  const ends = [-l / 2 + 0.05, l / 2 - 0.05];
  for (const x of ends) {
    k.solidBox('post', post, x, arm / 2, 0, 0.08, arm, 0.08);
    k.solidBox('arm', post, x, arm + 0.025, 0, 0.08, 0.05, w);
  }
  const lines = [-w / 2 + 0.06, w / 2 - 0.06];
  for (const z of lines) k.segment('line', 'white', [ends[0], arm, z], [ends[1], arm, z], 0.008, 4);
  // Sheets and shirts in turn along both lines.
  const colours = [row.colors[0], 'waterBlue', 'tomato', 'sun', 'sage'];
  const span = ends[1] - ends[0] - 0.4;
  const n = 5;
  lines.forEach((z, j) => {
    for (let i = 0; i < n; i++) {
      const wide = span / n - 0.12;
      const x = ends[0] + 0.2 + (span / n) * (i + 0.5) + (j ? 0.25 : 0);
      const long = i % 2 ? 0.55 : 0.85;
      if (x + wide / 2 > ends[1] - 0.1) continue;
      k.solidBox(
        'washing',
        colours[(i + j * 2) % colours.length],
        x,
        arm - long / 2,
        z,
        wide,
        long,
        0.01,
      );
    }
  });
}

/** A chicken tractor: an A-frame run of wire on a timber base, its one end boarded over, wheels at that end and handles at the other. */
function chickenTractor(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[1];
  const wire = row.colors[0];
  const r = 0.2;
  const x0 = -l / 2 + 0.25;
  const x1 = l / 2 - 0.02;
  for (const z of [-w / 2 + 0.05, w / 2 - 0.05])
    k.solidBox('base', wood, (x0 + x1) / 2, r + 0.05, z, x1 - x0, 0.1, 0.08);
  const top = h - 0.02;
  const ridge = (x: number): [number, number, number][] => [
    [x, r, -w / 2 + 0.05],
    [x, top, 0],
    [x, r, w / 2 - 0.05],
  ];
  // The A-frames, the ridge and the wire over the open part.
  for (const x of [x0 + 0.04, (x0 + x1) / 2, x1 - 0.04]) {
    const [a, b, c] = ridge(x);
    k.segment('rafter', wood, a, b, 0.035, 4);
    k.segment('rafter', wood, b, c, 0.035, 4);
  }
  k.segment('ridge', wood, [x0, top, 0], [x1, top, 0], 0.035, 4);
  const covered = x1 - (x1 - x0) * 0.35;
  for (const side of [-1, 1]) {
    for (let f = 0.15; f < 1; f += 0.17) {
      const y = r + (top - r) * f;
      const z = side * (w / 2 - 0.05) * (1 - f);
      k.segment('wire', wire, [x0, y, z], [covered, y, z], 0.008, 3);
    }
    for (let x = x0 + 0.2; x < covered; x += 0.25)
      k.segment('wire', wire, [x, r, side * (w / 2 - 0.05)], [x, top, 0], 0.008, 3);
    // The boarded end: a roof panel down each slope.
    k.solidFromPoints('cover', 'roof', [
      [covered, top + 0.03, 0],
      [x1 + 0.02, top + 0.03, 0],
      [covered, r, side * (w / 2 - 0.02)],
      [x1 + 0.02, r, side * (w / 2 - 0.02)],
      [covered, r, side * (w / 2 - 0.07)],
      [x1 + 0.02, r, side * (w / 2 - 0.07)],
    ]);
  }
  for (const z of [-w / 2 + 0.06, w / 2 - 0.06]) wheel(k, x1 - 0.3, z, r, 0.08);
  for (const z of [-w * 0.3, w * 0.3])
    k.segment('handle', wood, [x0 + 0.05, r + 0.1, z], [-l / 2, r + 0.2, z], 0.025, 4);
  for (const [x, z] of [
    [x0 + 0.5, -0.2],
    [x0 + 0.9, 0.25],
  ])
    k.ball('hen', 'hen', [x, r + 0.22, z], [0.14, 0.12, 0.09]);
}

/** The forms drawn here, by the form name a props row gives. */
export const GARDEN_FORMS = {
  hoopbed,
  growbags,
  mapleTap,
  stoneTub,
  clothesline,
  chickenTractor,
} satisfies Record<string, Draw>;
