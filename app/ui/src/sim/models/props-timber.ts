// Stand-ins for garden and yard timberwork: tables, arches, racks and feeders built of posts and
// rails. Each draws its thing at the row's size, length along x, width along z, front toward +z;
// the props builder fits the result to the row's box.
import type { Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';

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

/** A covered lumber rack: posts with cantilever arms holding boards at three levels, a sloped roof over them. */
function lumberRack(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const board = row.colors[1];
  const posts = 3;
  const back = -w / 2 + 0.06;
  const roofLow = h * 0.72;
  for (let i = 0; i < posts; i++) {
    const x = -l / 2 + 0.06 + (i * (l - 0.12)) / (posts - 1);
    k.solidBox('post', wood, x, roofLow / 2, back, 0.1, roofLow, 0.1);
    k.segment('brace', wood, [x, 0, w / 2 - 0.05], [x, h * 0.35, back], 0.025, 4);
    for (let j = 0; j < 3; j++) {
      const y = 0.3 + j * h * 0.26;
      k.solidBox('arm', wood, x, y, 0, 0.07, 0.07, w - 0.05);
    }
    k.segment('rafter', wood, [x, roofLow, back], [x, h - 0.05, w / 2], 0.03, 4);
  }
  // Boards on each level, staggered so their ends show.
  for (let j = 0; j < 3; j++) {
    const y = 0.3 + j * h * 0.26 + 0.035;
    for (let b = 0; b < 4; b++) {
      const len = l - 0.1 - (b % 2) * 0.35;
      k.solidBox(
        'board',
        board,
        (b % 2) * 0.17 - 0.02,
        y + 0.02 + (b % 2) * 0.04,
        -w * 0.3 + b * w * 0.17,
        len,
        0.04,
        w * 0.15,
      );
    }
  }
  // The roof rises from the back posts over the arms' ends, shedding rain behind the rack.
  k.turnedBox(
    'roof',
    'roof',
    [0, (h + roofLow) / 2 + 0.04, 0],
    [l, 0.04, w + 0.06],
    [Math.atan((h - roofLow) / w) * (180 / Math.PI), 0, 0],
  );
}

/** The timberwork forms, by the form name a props row gives. */
/** Bays of gapped boards, open at the front, a heap of compost in each: one bay per whole 1.2 m of length. */
function slattedBays(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const bays = Math.max(1, Math.floor(l / 1.2));
  const bay = l / bays;
  const post = 0.05;
  const boards = 5;
  const board = (h / boards) * 0.6;
  const wall = (x0: number, z0: number, x1: number, z1: number): void => {
    for (let i = 0; i < boards; i++) {
      const y = (h / boards) * (i + 0.5);
      const [cx, cz] = [(x0 + x1) / 2, (z0 + z1) / 2];
      k.solidBox(
        'board',
        row.colors[0],
        cx,
        y,
        cz,
        Math.max(0.025, x1 - x0),
        board,
        Math.max(0.025, z1 - z0),
      );
    }
  };
  const back = -w / 2 + post;
  wall(-l / 2, back, l / 2, back);
  for (let i = 0; i <= bays; i++) {
    const x = -l / 2 + post / 2 + ((l - post) * i) / bays;
    wall(x, back, x, w / 2);
    for (const z of [back, w / 2 - post / 2])
      k.solidBox('post', row.colors[0], x, h / 2, z, post, h, post);
  }
  for (let i = 0; i < bays; i++)
    k.ball(
      'heap',
      row.colors[1],
      [-l / 2 + bay * (i + 0.5), h * 0.3, 0],
      [bay * 0.38, h * 0.3, w * 0.35],
    );
}

/** A portable band sawmill: the track on its legs, a log dogged on the bunks, and the orange head astride it with its band wheel housing and engine. */
function sawmill(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const head = row.colors[0];
  const metal = row.colors[1];
  const rail = 0.45;
  const gauge = w * 0.3;
  for (const z of [-gauge, gauge]) k.solidBox('rail', metal, 0, rail, z, l, 0.08, 0.07);
  for (let i = 0; i < 5; i++) {
    const x = -l / 2 + 0.1 + ((l - 0.2) * i) / 4;
    k.solidBox('bunk', metal, x, rail + 0.06, 0, 0.09, 0.06, gauge * 2 + 0.1);
    for (const z of [-gauge, gauge]) k.solidBox('leg', metal, x, rail / 2, z, 0.07, rail, 0.07);
  }
  const lr = 0.24;
  const [x0, x1] = [-l / 2 + 0.4, l * 0.12];
  k.segment('log', 'bark', [x0, rail + 0.09 + lr, 0], [x1, rail + 0.09 + lr, 0], lr, 12);
  k.segment(
    'logEnd',
    'logEnd',
    [x1, rail + 0.09 + lr, 0],
    [x1 + 0.01, rail + 0.09 + lr, 0],
    lr * 0.94,
    12,
  );
  // The head: two posts astride the track, the housing across them, the engine on top.
  const hx = l * 0.28;
  const housing = h - 0.62;
  for (const z of [-w / 2 + 0.1, w / 2 - 0.1]) {
    k.solidBox('carriage', metal, hx, rail + 0.08, z * 0.72, 0.5, 0.1, 0.12);
    k.solidBox('column', head, hx, (rail + housing) / 2, z, 0.12, housing - rail, 0.12);
  }
  k.solidBox('housing', head, hx, housing + 0.12, 0, 0.3, 0.36, w - 0.04);
  for (const z of [-w / 2 + 0.3, w / 2 - 0.3])
    k.segment(
      'wheelCover',
      head,
      [hx - 0.17, housing + 0.12, z],
      [hx + 0.17, housing + 0.12, z],
      0.28,
      14,
    );
  k.solidBox('blade', 'steel', hx, housing - 0.12, 0, 0.04, 0.04, w - 0.3);
  k.solidBox('engine', 'charcoal', hx, h - 0.16, -w * 0.15, 0.42, 0.32, 0.42);
  k.cylY('tank', 'charcoal', hx, h - 0.2, w * 0.2, 0.1, 0.1, 0.2, 10);
  k.segment(
    'handle',
    metal,
    [hx + 0.15, housing + 0.2, w * 0.3],
    [hx + 0.55, housing + 0.1, w * 0.3],
    0.02,
    4,
  );
}

/** A treehouse: a trunk with its branches and crown, a railed platform on knee braces round it, a small hut on the platform and a ladder up. */
function treehouse(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const bark = row.colors[1];
  const deck = h * 0.45;
  k.cylY('trunk', bark, 0, 0, 0, 0.34, 0.24, h * 0.72, 10);
  for (const [a, up] of [
    [0.4, 0.8],
    [2.3, 0.72],
    [4.1, 0.76],
  ]) {
    const tip: Vec3 = [Math.cos(a) * l * 0.3, h * up, Math.sin(a) * w * 0.3];
    k.segment('branch', bark, [0, h * 0.62, 0], tip, 0.09, 6);
    k.ball('crown', 'foliage2', tip, [l * 0.2, h * 0.1, w * 0.2]);
  }
  k.ball('crown', 'foliage', [0, h * 0.86, 0], [l * 0.48, h * 0.14, w * 0.48]);
  const half = Math.min(l, w) * 0.34;
  k.solidBox('platform', wood, 0, deck, 0, 2 * half, 0.1, 2 * half);
  for (const [sx, sz] of [
    [1, 0],
    [-1, 0],
    [0, 1],
    [0, -1],
  ])
    k.segment(
      'brace',
      wood,
      [sx * 0.3, deck - 1, sz * 0.3],
      [sx * half * 0.8, deck - 0.05, sz * half * 0.8],
      0.05,
      4,
    );
  // Rails on three sides; the ladder comes up at the front.
  for (const [x, z] of [
    [-half, -half],
    [half, -half],
    [half, half],
    [-half, half],
  ])
    k.solidBox('post', wood, x, deck + 0.5, z, 0.07, 0.9, 0.07);
  k.solidBox('rail', wood, 0, deck + 0.9, -half, 2 * half, 0.06, 0.05);
  for (const x of [-half, half]) k.solidBox('rail', wood, x, deck + 0.9, 0, 0.05, 0.06, 2 * half);
  const hx = -half * 0.35;
  const hz = -half * 0.3;
  k.solidBox('hut', 'barn', hx, deck + 0.75, hz, half * 1.1, 1.4, half * 1.1);
  k.prism(
    'roof',
    'roof',
    [
      [hz - half * 0.65, deck + 1.4],
      [hz + half * 0.65, deck + 1.4],
      [hz, deck + 2],
    ],
    hx - half * 0.62,
    hx + half * 0.62,
  );
  k.solidBox('door', 'door', hx, deck + 0.55, hz + half * 0.56, 0.5, 0.9, 0.04);
  const lz = half + 0.35;
  for (const x of [half * 0.3, half * 0.3 + 0.45])
    k.segment('ladder', wood, [x, 0, w / 2 - 0.05], [x, deck + 0.05, lz - 0.3], 0.035, 4);
  for (let i = 1; i < 8; i++) {
    const f = i / 8;
    const z = w / 2 - 0.05 + (lz - 0.3 - (w / 2 - 0.05)) * f;
    k.segment('rung', wood, [half * 0.3, deck * f, z], [half * 0.3 + 0.45, deck * f, z], 0.025, 4);
  }
}

export const TIMBER_FORMS = {
  treehouse,
  slattedBays,
  bikeRack,
  picnicTable,
  pergola,
  trellisArch,
  canoeRack,
  hayFeeder,
  lumberRack,
  sawmill,
} satisfies Record<string, Draw>;
