// The twelve procedural trees: conifers, broadleaves, an open pine and multi-stem trees, each
// built into one mesh with a colour and a leaf anchor per vertex, and their seasonal material
// (leaves that shrink and turn in autumn, spring freshness, wind sway and snow).
import { BufferAttribute, BufferGeometry, Color, Group, Mesh, MeshStandardMaterial } from 'three';
import {
  add,
  cross,
  dot,
  length,
  linearColor,
  normalize,
  scale,
  seededRandom,
  sub,
  type Rgb,
  type Vec3,
} from './palette';
import { SEASON_UNIFORMS, WIND_TIME } from './uniforms';
import { SNOW_COLOR } from './surface';

export const TREE_COLORS = {
  bark: '#6E4A2E',
  barkRed: '#9C5E38',
  barkGray: '#7C766C',
  barkWhite: '#E4E0D4',
  barkAspen: '#CFD3C2',
  barkMark: '#2C2B28',
  needles: '#2E5A3C',
  needles2: '#3A6A46',
  needles3: '#355F3F',
  spruce: '#2A4C38',
  pinyon: '#4C6C44',
  juniper: '#5A7860',
  juniper2: '#6A8668',
  oak: '#4A6A30',
  oak2: '#58783A',
  maple: '#4E7A34',
  maple2: '#5E8A3E',
  birch: '#7C9E46',
  aspen: '#8CAA4C',
  aspen2: '#9CB65A',
  cotton: '#668C40',
  cotton2: '#76984A',
} as const;
type TreeColor = keyof typeof TREE_COLORS;

/** Autumn colours of the deciduous trees; the others are evergreen. */
export const FALL_COLORS: Readonly<Record<string, string>> = {
  vegMaple: '#D4512A',
  vegOak: '#B8692E',
  vegCottonwood: '#DDBA40',
  vegBirch: '#DDBF55',
  vegAspen: '#E8B82A',
};
export const DEFAULT_FALL = '#B8862E';
/** The lowest top height a tree reports (m). */
const MIN_TOP = 0.5;

interface ConiferSpec {
  form: 'conifer';
  height: number;
  trunkR: number;
  tiers: number;
  bare: number;
  narrow: number;
  droop: number;
  spire: number;
  stubs: number;
}
interface BroadleafSpec {
  form: 'broadleaf';
  height: number;
  trunkR: number;
  clear: number;
  crownR: number;
  limbs: number;
  clumps: number;
  squash: number;
  marks?: boolean;
}
interface MultiSpec {
  form: 'multi';
  trunkR: number;
  stems: [number, number, number][];
  clumps: [number, number, number, number][];
  squash: number;
}
interface PonderosaSpec {
  form: 'ponderosa';
  height: number;
  trunkR: number;
  topR: number;
}
type TreeSpec = (ConiferSpec | BroadleafSpec | MultiSpec | PonderosaSpec) & {
  tones: TreeColor[];
  bark: TreeColor;
  seed: number;
};

export const TREE_SPECS: Readonly<Record<string, TreeSpec>> = {
  pine: {
    form: 'conifer',
    height: 5,
    trunkR: 0.17,
    tiers: 7,
    bare: 0.9,
    narrow: 1.22,
    droop: 0.13,
    spire: 0.35,
    stubs: 4,
    tones: ['needles', 'needles2', 'needles3'],
    bark: 'bark',
    seed: 5,
  },
  pineTall: {
    form: 'conifer',
    height: 7.5,
    trunkR: 0.255,
    tiers: 9,
    bare: 1.35,
    narrow: 1.22,
    droop: 0.13,
    spire: 0.525,
    stubs: 4,
    tones: ['needles', 'needles2', 'needles3'],
    bark: 'bark',
    seed: 17,
  },
  vegFir: {
    form: 'conifer',
    height: 12,
    trunkR: 0.24,
    tiers: 9,
    bare: 1,
    narrow: 1,
    droop: 0.2,
    spire: 0.6,
    stubs: 3,
    tones: ['needles', 'needles2', 'needles3'],
    bark: 'bark',
    seed: 7,
  },
  vegSpruce: {
    form: 'conifer',
    height: 14,
    trunkR: 0.26,
    tiers: 11,
    bare: 1.4,
    narrow: 0.8,
    droop: 0.34,
    spire: 0.9,
    stubs: 4,
    tones: ['spruce', 'needles', 'spruce'],
    bark: 'bark',
    seed: 5,
  },
  vegPonderosa: {
    form: 'ponderosa',
    height: 13.2,
    trunkR: 0.34,
    topR: 0.09,
    tones: ['needles', 'needles2', 'needles3'],
    bark: 'barkRed',
    seed: 3,
  },
  vegPinyon: {
    form: 'multi',
    trunkR: 0.16,
    squash: 0.78,
    tones: ['pinyon', 'needles2', 'pinyon'],
    bark: 'barkGray',
    seed: 9,
    stems: [
      [0.15, 0.05, 2.2],
      [0.5, -0.2, 1.8],
      [-0.4, 0.3, 1.7],
    ],
    clumps: [
      [1.1, 2.1, 0.1, 1],
      [-0.2, 2.6, 1, 1],
      [-0.9, 2.1, -0.4, 0.95],
      [0.4, 2.5, -0.9, 0.95],
      [0.1, 3.3, 0.1, 1.25],
      [0.8, 3, 0.7, 0.8],
    ],
  },
  vegJuniper: {
    form: 'multi',
    trunkR: 0.13,
    squash: 0.86,
    tones: ['juniper', 'juniper2'],
    bark: 'barkGray',
    seed: 21,
    stems: [
      [0.5, -0.15, 1.7],
      [-0.45, -0.3, 1.4],
      [0.1, 0.45, 2.2],
    ],
    clumps: [
      [0.55, 0.85, -0.2, 0.9],
      [-0.5, 1.2, -0.35, 1],
      [0.15, 1.75, 0.5, 1],
      [0, 2.5, -0.05, 0.85],
      [0.6, 2.05, 0.3, 0.7],
      [-0.35, 0.7, 0.2, 0.75],
      [-0.1, 1.6, -0.6, 0.7],
    ],
  },
  vegOak: {
    form: 'broadleaf',
    height: 9,
    trunkR: 0.36,
    clear: 2.6,
    crownR: 5,
    limbs: 5,
    clumps: 12,
    squash: 0.62,
    tones: ['oak', 'oak2'],
    bark: 'bark',
    seed: 11,
  },
  vegMaple: {
    form: 'broadleaf',
    height: 11,
    trunkR: 0.3,
    clear: 3.2,
    crownR: 3.8,
    limbs: 5,
    clumps: 12,
    squash: 0.85,
    tones: ['maple', 'maple2'],
    bark: 'bark',
    seed: 21,
  },
  vegCottonwood: {
    form: 'broadleaf',
    height: 14,
    trunkR: 0.48,
    clear: 3.6,
    crownR: 5.6,
    limbs: 6,
    clumps: 13,
    squash: 0.7,
    tones: ['cotton', 'cotton2'],
    bark: 'barkGray',
    seed: 33,
  },
  vegBirch: {
    form: 'broadleaf',
    height: 10,
    trunkR: 0.15,
    clear: 3.4,
    crownR: 2.2,
    limbs: 4,
    clumps: 9,
    squash: 1.05,
    marks: true,
    tones: ['birch', 'aspen'],
    bark: 'barkWhite',
    seed: 41,
  },
  vegAspen: {
    form: 'broadleaf',
    height: 11,
    trunkR: 0.14,
    clear: 4,
    crownR: 2,
    limbs: 4,
    clumps: 9,
    squash: 1.15,
    marks: true,
    tones: ['aspen', 'aspen2'],
    bark: 'barkAspen',
    seed: 51,
  },
};

const tone = (c: TreeColor): Rgb => linearColor(TREE_COLORS[c]);
const mul = (c: Rgb, k: number): Rgb => [c[0] * k, c[1] * k, c[2] * k];
const mix = (a: Rgb, b: Rgb, t: number): Rgb => [
  a[0] + (b[0] - a[0]) * t,
  a[1] + (b[1] - a[1]) * t,
  a[2] + (b[2] - a[2]) * t,
];

interface BarkMarks {
  color: Rgb;
  chance: number;
}

/** Collects triangles with a colour and a leaf anchor per vertex, oriented away from a point. */
class TreeMeshBuilder {
  pos: number[] = [];
  nor: number[] = [];
  col: number[] = [];
  anc: number[] = [];
  constructor(readonly rng: () => number) {}
  range(a: number, b: number): number {
    return a + (b - a) * this.rng();
  }
  tri(a: Vec3, b: Vec3, c: Vec3, color: Rgb, away: Vec3, anchor?: Vec3): void {
    let n = normalize(cross(sub(b, a), sub(c, a)));
    const centre = scale(add(add(a, b), c), 1 / 3);
    if (dot(n, sub(centre, away)) < 0) {
      [b, c] = [c, b];
      n = scale(n, -1);
    }
    for (const p of [a, b, c]) {
      this.pos.push(...p);
      this.nor.push(...n);
      this.col.push(...color);
      if (anchor) this.anc.push(anchor[0], anchor[1], anchor[2], 1);
      else this.anc.push(0, 0, 0, 0);
    }
  }
  quad(a: Vec3, b: Vec3, c: Vec3, d: Vec3, color: Rgb, away: Vec3): void {
    this.tri(a, b, c, color, away);
    this.tri(a, c, d, color, away);
  }
  /** A tapered tube with a flat cap at B. */
  tube(
    A: Vec3,
    B: Vec3,
    r0: number,
    r1: number,
    sides: number,
    bark: Rgb,
    marks?: BarkMarks,
  ): void {
    const axis = sub(B, A);
    const len = length(axis);
    if (len <= 0) return;
    const dir = scale(axis, 1 / len);
    const helper: Vec3 = Math.abs(dir[1]) < 0.9 ? [0, 1, 0] : [1, 0, 0];
    const u = normalize(cross(dir, helper));
    const v = cross(dir, u);
    const segs = len > 3 ? 3 : len > 1 ? 2 : 1;
    const ring = (t: number): Vec3[] => {
      const c = add(A, scale(axis, t));
      const r = r0 + (r1 - r0) * t;
      return Array.from({ length: sides }, (_, i) => {
        const a = (i / sides) * Math.PI * 2;
        return add(c, add(scale(u, Math.cos(a) * r), scale(v, Math.sin(a) * r)));
      });
    };
    let lower = ring(0);
    for (let s = 1; s <= segs; s++) {
      const upper = ring(s / segs);
      const mid = add(A, scale(axis, (s - 0.5) / segs));
      for (let i = 0; i < sides; i++) {
        const j = (i + 1) % sides;
        const color =
          marks && this.rng() < marks.chance ? marks.color : mul(bark, this.range(0.84, 1.08));
        this.quad(lower[i], lower[j], upper[j], upper[i], color, mid);
      }
      lower = upper;
    }
    const inside = sub(B, scale(dir, Math.max(0.01, len * 0.05)));
    for (let i = 0; i < sides; i++)
      this.tri(lower[i], lower[(i + 1) % sides], B, mul(bark, 0.9), inside);
  }
  /** A leaf clump: a lumpy, squashed icosahedron whose faces are shaded by height and reach. */
  clump(centre: Vec3, R: number, squash: number, color: Rgb, detailed: boolean): void {
    const t = (1 + Math.sqrt(5)) / 2;
    let verts: Vec3[] = [
      [-1, t, 0],
      [1, t, 0],
      [-1, -t, 0],
      [1, -t, 0],
      [0, -1, t],
      [0, 1, t],
      [0, -1, -t],
      [0, 1, -t],
      [t, 0, -1],
      [t, 0, 1],
      [-t, 0, -1],
      [-t, 0, 1],
    ].map((p) => normalize(p as Vec3));
    let faces: [number, number, number][] = [
      [0, 11, 5],
      [0, 5, 1],
      [0, 1, 7],
      [0, 7, 10],
      [0, 10, 11],
      [1, 5, 9],
      [5, 11, 4],
      [11, 10, 2],
      [10, 7, 6],
      [7, 1, 8],
      [3, 9, 4],
      [3, 4, 2],
      [3, 2, 6],
      [3, 6, 8],
      [3, 8, 9],
      [4, 9, 5],
      [2, 4, 11],
      [6, 2, 10],
      [8, 6, 7],
      [9, 8, 1],
    ];
    if (detailed) {
      const mids = new Map<string, number>();
      const midpoint = (a: number, b: number): number => {
        const key = a < b ? `${a},${b}` : `${b},${a}`;
        let m = mids.get(key);
        if (m === undefined) {
          m = verts.length;
          verts = [...verts, normalize(scale(add(verts[a], verts[b]), 0.5))];
          mids.set(key, m);
        }
        return m;
      };
      faces = faces.flatMap(([a, b, c]) => {
        const ab = midpoint(a, b);
        const bc = midpoint(b, c);
        const ca = midpoint(c, a);
        return [
          [a, ab, ca],
          [b, bc, ab],
          [c, ca, bc],
          [ab, bc, ca],
        ] as [number, number, number][];
      });
    }
    const pts = verts.map((p) => {
      const k = R * this.range(0.74, 1.16);
      return [centre[0] + p[0] * k, centre[1] + p[1] * k * squash, centre[2] + p[2] * k] as Vec3;
    });
    const centreReach = Math.hypot(centre[0], centre[2]);
    for (const [a, b, c] of faces) {
      const fc = scale(add(add(pts[a], pts[b]), pts[c]), 1 / 3);
      const u = Math.max(-1, Math.min(1, (fc[1] - centre[1]) / (R * squash)));
      const outward = Math.hypot(fc[0], fc[2]) - centreReach;
      const shade =
        0.62 +
        0.28 * (u / 2 + 0.5) +
        Math.max(-0.12, Math.min(0.12, (0.14 * outward) / R)) +
        this.range(-0.05, 0.05);
      let c3 = mul(color, shade);
      if (u > 0.55) c3 = mix(c3, mul(color, 1.22), (u - 0.55) / 0.45);
      else if (u < -0.4) c3 = mul(color, (0.5 * shade) / 0.62);
      this.tri(pts[a], pts[b], pts[c], c3, centre, centre);
    }
  }
  geometry(): BufferGeometry {
    const g = new BufferGeometry();
    g.setAttribute('position', new BufferAttribute(new Float32Array(this.pos), 3));
    g.setAttribute('normal', new BufferAttribute(new Float32Array(this.nor), 3));
    g.setAttribute('color', new BufferAttribute(new Float32Array(this.col), 3));
    g.setAttribute('anchor', new BufferAttribute(new Float32Array(this.anc), 4));
    g.computeBoundingBox();
    g.computeBoundingSphere();
    return g;
  }
}

/** Trunk with root collar and buttresses; answers its top. */
function trunk(
  b: TreeMeshBuilder,
  H: number,
  r0: number,
  r1: number,
  lean: [number, number],
  bark: Rgb,
  marks?: BarkMarks,
): Vec3 {
  const top: Vec3 = [lean[0], H, lean[1]];
  b.tube([0, 0, 0], top, r0, r1, 8, bark, marks);
  b.tube([0, -0.08, 0], [0, Math.min(0.55, 0.07 * H), 0], 1.55 * r0, 1.02 * r0, 8, mul(bark, 0.92));
  for (let i = 0; i < 5; i++) {
    const a = (i * 72 * Math.PI) / 180 + b.range(-0.3, 0.3);
    const out = r0 * b.range(2, 2.6);
    const up = r0 * b.range(1.1, 1.6);
    const dirOf = (ang: number, r: number, y: number): Vec3 => [
      Math.cos(ang) * r,
      y,
      Math.sin(ang) * r,
    ];
    const foot = dirOf(a, out, 0);
    const left = dirOf(a - 0.35, r0 * 0.95, 0);
    const right = dirOf(a + 0.35, r0 * 0.95, 0);
    const high = dirOf(a, r0 * 0.9, up);
    const c = mul(bark, b.range(0.8, 0.95));
    const away: Vec3 = [0, up * 0.3, 0];
    b.tri(foot, left, high, c, away);
    b.tri(foot, high, right, c, away);
  }
  return top;
}

function conifer(
  b: TreeMeshBuilder,
  s: ConiferSpec & { tones: TreeColor[]; bark: TreeColor },
  detailed: boolean,
): void {
  const bark = tone(s.bark);
  const H = s.height;
  trunk(b, 0.88 * H, s.trunkR, 0.22 * s.trunkR, [0, 0], bark);
  const C = H - s.bare;
  const n = detailed ? s.tiers : Math.max(3, Math.round(0.6 * s.tiers));
  if (detailed) {
    for (let i = 0; i < s.stubs; i++) {
      const a = b.range(0, Math.PI * 2);
      const y = s.bare * b.range(0.35, 0.95);
      const len = (b.range(0.25, 0.6) * s.trunkR) / 0.2;
      b.tube(
        [0, y, 0],
        [Math.cos(a) * len, y - len * 0.15, Math.sin(a) * len],
        0.18 * s.trunkR,
        0.06 * s.trunkR,
        4,
        mul(bark, 0.85),
      );
    }
  }
  const pointsBase = detailed ? 13 : 8;
  for (let c = 0; c < n; c++) {
    const l = c / Math.max(1, n - 1);
    const y0 = s.bare + (c * 0.9 * C) / n;
    const th = (1.7 * C) / n;
    const R = (1 - 0.84 * l) * 0.33 * C * s.narrow;
    const m = Math.max(6, Math.round(pointsBase * (0.75 + 0.25 * (1 - l))));
    const col = mul(tone(s.tones[c % s.tones.length]), b.range(0.94, 1.06));
    const cx = b.range(-0.04, 0.04) * R;
    const cz = b.range(-0.04, 0.04) * R;
    const apexY = y0 + th + (c === n - 1 ? s.spire : 0);
    star(b, [cx, y0, cz], R, th, m, s.droop, apexY, col);
  }
}

/** A drooping star tier: tips, inner and mid rings, and an apex. */
function star(
  b: TreeMeshBuilder,
  c: Vec3,
  R: number,
  th: number,
  m: number,
  droop: number,
  apexY: number,
  col: Rgb,
): void {
  const at = (a: number, r: number, y: number): Vec3 => [
    c[0] + Math.cos(a) * r,
    y,
    c[2] + Math.sin(a) * r,
  ];
  const tips: Vec3[] = [];
  const inner: Vec3[] = [];
  const mid: Vec3[] = [];
  for (let i = 0; i < m; i++) {
    const a = (i / m) * Math.PI * 2;
    const ah = ((i + 0.5) / m) * Math.PI * 2;
    tips.push(at(a, R * b.range(0.84, 1.14), c[1] - droop * R * b.range(0.55, 1)));
    inner.push(at(ah, R * b.range(0.5, 0.62), c[1] + b.range(0.06, 0.16) * th));
    mid.push(at(a, R * b.range(0.38, 0.47), c[1] + b.range(0.48, 0.58) * th));
  }
  const apex: Vec3 = [c[0], apexY, c[2]];
  const under: Vec3 = [c[0], c[1], c[2]];
  const away: Vec3 = [c[0], c[1] + th * 0.3, c[2]];
  const shadeOf = (p: Vec3, q: Vec3, r: Vec3): Rgb => {
    const n = normalize(cross(sub(q, p), sub(r, p)));
    const up = Math.abs(n[1]);
    const facingUp = dot(n, sub(scale(add(add(p, q), r), 1 / 3), away)) * n[1] >= 0 ? up : -up;
    return mul(col, 0.56 + (1.25 - 0.56) * (facingUp * 0.5 + 0.5));
  };
  for (let i = 0; i < m; i++) {
    const j = (i + 1) % m;
    const faces: [Vec3, Vec3, Vec3][] = [
      [tips[i], inner[i], mid[i]],
      [inner[i], mid[j], mid[i]],
      [tips[j], mid[j], inner[i]],
      [mid[i], mid[j], apex],
    ];
    for (const f of faces) b.tri(f[0], f[1], f[2], shadeOf(...f), away);
    b.tri(tips[i], inner[i], under, mul(col, 0.56), [c[0], c[1] + th, c[2]]);
    b.tri(inner[i], tips[j], under, mul(col, 0.56), [c[0], c[1] + th, c[2]]);
  }
}

function broadleaf(
  b: TreeMeshBuilder,
  s: BroadleafSpec & { tones: TreeColor[]; bark: TreeColor },
  detailed: boolean,
): void {
  const bark = tone(s.bark);
  const marks = s.marks ? { color: tone('barkMark'), chance: 0.16 } : undefined;
  const H = s.height;
  const span = H - s.clear;
  const top = trunk(b, s.clear + 0.38 * span, s.trunkR, 0.6 * s.trunkR, [0, 0], bark, marks);
  const Y = s.clear + 0.55 * span;
  const clumps: [Vec3, number][] = [];
  for (let i = 0; i < s.limbs; i++) {
    const a = (i * 2 * Math.PI) / s.limbs + b.range(-0.3, 0.3);
    const from: Vec3 = [0, s.clear + (top[1] - s.clear) * b.range(0, 0.7), 0];
    const reach = s.crownR * b.range(0.45, 0.72);
    const tip: Vec3 = [Math.cos(a) * reach, Y + b.range(-0.1, 0.28) * span, Math.sin(a) * reach];
    b.tube(from, tip, 0.55 * s.trunkR, 0.2 * s.trunkR, 6, bark, marks);
    clumps.push([tip, s.crownR * b.range(0.4, 0.55)]);
    if (detailed) {
      const f = b.range(0.45, 0.65);
      const start = add(from, scale(sub(tip, from), f));
      const turn = a + (b.rng() < 0.5 ? -1 : 1) * b.range(0.5, 0.9);
      const end: Vec3 = [
        start[0] + Math.cos(turn) * reach * 0.45,
        start[1] + b.range(0.08, 0.2) * span,
        start[2] + Math.sin(turn) * reach * 0.45,
      ];
      b.tube(start, end, 0.22 * s.trunkR, 0.08 * s.trunkR, 5, bark, marks);
      clumps.push([end, s.crownR * b.range(0.4, 0.55) * 0.75]);
    }
  }
  clumps.push([[top[0], top[1] + 0.24 * span, top[2]], 0.6 * s.crownR]);
  for (let i = 0; i < Math.max(0, s.clumps - s.limbs - 1); i++) {
    const a = b.range(0, Math.PI * 2);
    const r = s.crownR * b.range(0.2, 0.6);
    clumps.push([
      [Math.cos(a) * r, Y + b.range(-0.05, 0.38) * span, Math.sin(a) * r],
      s.crownR * b.range(0.32, 0.46),
    ]);
  }
  clumps.forEach(([c, r], i) =>
    b.clump(c, r, s.squash, tone(s.tones[i % s.tones.length]), detailed),
  );
}

function ponderosa(
  b: TreeMeshBuilder,
  s: PonderosaSpec & { tones: TreeColor[]; bark: TreeColor },
  detailed: boolean,
): void {
  const bark = tone(s.bark);
  const marks = { color: mul(bark, 0.7), chance: 0.25 };
  trunk(b, s.height, s.trunkR, s.topR, [0, 0], bark, marks);
  for (let i = 0; i < 12; i++) {
    const y = 5.8 + 0.62 * i;
    const a = 2.4 * i + b.range(-0.25, 0.25);
    const reach = 3.1 * (1 - i / 15) + 0.4;
    const tip: Vec3 = [Math.cos(a) * reach, y + 0.9, Math.sin(a) * reach];
    b.tube([0, y, 0], tip, 0.1, 0.04, 5, bark);
    b.clump(tip, 1.5 - 0.06 * i, 0.62, tone(i % 2 ? s.tones[1] : s.tones[0]), detailed);
    if (detailed && i % 3 === 1) {
      b.clump(
        [Math.cos(a) * reach * 0.6, y + 0.9 * 0.6 + 0.3, Math.sin(a) * reach * 0.6],
        0.8,
        0.7,
        tone(s.tones[2]),
        detailed,
      );
    }
  }
  if (detailed) {
    for (let i = 0; i < 5; i++) {
      const y = b.range(2.5, 5.2);
      const a = b.range(0, Math.PI * 2);
      const len = b.range(0.3, 0.7);
      b.tube(
        [0, y, 0],
        [Math.cos(a) * len, y - 0.05, Math.sin(a) * len],
        0.05,
        0.02,
        4,
        mul(bark, 0.7),
      );
    }
  }
}

function multiStem(
  b: TreeMeshBuilder,
  s: MultiSpec & { tones: TreeColor[]; bark: TreeColor },
  detailed: boolean,
): void {
  const bark = tone(s.bark);
  for (const [x, z, h] of s.stems) {
    b.tube([0, -0.05, 0], [x, h, z], s.trunkR, 0.3 * s.trunkR, detailed ? 7 : 5, bark);
  }
  s.clumps.forEach(([x, y, z, r], i) =>
    b.clump([x, y, z], r, s.squash, tone(s.tones[i % s.tones.length]), detailed),
  );
}

export interface TreeMesh {
  geometry: BufferGeometry;
  material: MeshStandardMaterial;
  /** The tree's top height (m), at least 0.5. */
  top: number;
}

/** Builds a tree's mesh (uncached). */
export function buildTreeGeometry(id: string, detailed: boolean): BufferGeometry {
  const s = TREE_SPECS[id];
  if (!s) throw new Error(`no tree "${id}"`);
  const b = new TreeMeshBuilder(seededRandom(s.seed));
  if (s.form === 'conifer') conifer(b, s, detailed);
  else if (s.form === 'broadleaf') broadleaf(b, s, detailed);
  else if (s.form === 'ponderosa') ponderosa(b, s, detailed);
  else multiStem(b, s, detailed);
  return b.geometry();
}

export interface TreeMaterialOptions {
  top: number;
  /** Autumn colour; evergreen trees pass none. */
  fall?: string;
  deciduous: boolean;
}

/** The seasonal tree material: vertex colours, wind sway, leaves that fall and turn, snow on top. */
export function treeMaterial(o: TreeMaterialOptions): MeshStandardMaterial {
  const m = new MeshStandardMaterial({ vertexColors: true, roughness: 0.86, metalness: 0 });
  const fall = new Color(o.fall ?? DEFAULT_FALL);
  m.onBeforeCompile = (shader) => {
    Object.assign(shader.uniforms, SEASON_UNIFORMS, {
      uTime: WIND_TIME,
      uTop: { value: o.top },
      uFallColor: { value: fall },
    });
    const define = o.deciduous ? '#define TREE_DECIDUOUS\n' : '';
    shader.vertexShader = define + shader.vertexShader;
    shader.fragmentShader = define + shader.fragmentShader;
    shader.vertexShader = shader.vertexShader
      .replace(
        '#include <common>',
        `#include <common>
attribute vec4 anchor;
uniform float uTime; uniform float uTop; uniform float uLeaf;
varying float vLeafHash; varying float vIsLeaf; varying vec3 vTreeN;`,
      )
      .replace(
        '#include <begin_vertex>',
        `#include <begin_vertex>
#ifdef USE_INSTANCING
vec3 treeOrigin = (modelMatrix * instanceMatrix * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
vTreeN = normalize(mat3(modelMatrix) * mat3(instanceMatrix) * objectNormal);
#else
vec3 treeOrigin = (modelMatrix * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
vTreeN = normalize(mat3(modelMatrix) * objectNormal);
#endif
vLeafHash = fract(sin(dot(1.7 * anchor.xyz + treeOrigin, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
vIsLeaf = anchor.w;
#ifdef TREE_DECIDUOUS
if (anchor.w > 0.5) {
  float leafK = clamp((uLeaf - 0.35 * vLeafHash) / 0.65, 0.0, 1.0);
  transformed = anchor.xyz + (transformed - anchor.xyz) * leafK;
}
#endif
float swayF = clamp(transformed.y / uTop, 0.0, 1.0);
float swayP = 0.13 * treeOrigin.x + 0.07 * treeOrigin.z;
float sway = (0.7 * sin(0.9 * uTime + swayP) + 0.3 * sin(1.7 * uTime + 2.1 * swayP)) * (0.6 + 0.4 * sin(0.21 * uTime + swayP));
transformed.x += 0.006 * uTop * swayF * swayF * sway;
transformed.z += 0.0036 * uTop * swayF * swayF * sway;`,
      );
    shader.fragmentShader = shader.fragmentShader
      .replace(
        '#include <common>',
        `#include <common>
uniform float uFall; uniform float uFresh; uniform float uSnow; uniform vec3 uFallColor;
varying float vLeafHash; varying float vIsLeaf; varying vec3 vTreeN;`,
      )
      .replace(
        '#include <color_fragment>',
        `#include <color_fragment>
#ifdef TREE_DECIDUOUS
if (vIsLeaf > 0.5) {
  float leafLuma = dot(diffuseColor.rgb, vec3(0.299, 0.587, 0.114));
  vec3 fallCol = uFallColor * clamp(leafLuma / 0.27, 0.55, 1.25) * (0.88 + 0.3 * vLeafHash);
  diffuseColor.rgb = mix(diffuseColor.rgb, fallCol, clamp(uFall * (0.55 + 0.45 * vLeafHash), 0.0, 1.0));
  diffuseColor.rgb = mix(diffuseColor.rgb, diffuseColor.rgb * vec3(1.06, 1.16, 0.78), 0.6 * uFresh);
}
#endif
diffuseColor.rgb = mix(diffuseColor.rgb, ${SNOW_COLOR}, uSnow * smoothstep(0.35, 0.8, vTreeN.y));`,
      );
  };
  m.customProgramCacheKey = () => (o.deciduous ? 'tree-deciduous' : 'tree');
  return m;
}

const treeCache = new Map<string, TreeMesh>();

/** The cached tree mesh of an id at a detail flag. */
export function treeMesh(id: string, detailed: boolean): TreeMesh {
  const key = `${id}|${detailed ? 1 : 0}`;
  const known = treeCache.get(key);
  if (known) return known;
  const geometry = buildTreeGeometry(id, detailed);
  const top = Math.max(MIN_TOP, geometry.boundingBox?.max.y ?? 0);
  const fall = Object.hasOwn(FALL_COLORS, id) ? FALL_COLORS[id] : undefined;
  const t: TreeMesh = {
    geometry,
    material: treeMaterial({ top, fall, deciduous: fall !== undefined }),
    top,
  };
  treeCache.set(key, t);
  return t;
}

/** A new tree object: a group named after the id holding one shadow-casting mesh. */
export function treeObject(id: string, detailed: boolean): Group {
  const t = treeMesh(id, detailed);
  const g = new Group();
  g.name = id;
  const mesh = new Mesh(t.geometry, t.material);
  mesh.name = `${id}_tree`;
  mesh.castShadow = true;
  mesh.receiveShadow = true;
  g.add(mesh);
  return g;
}

export function isTreeId(id: string): boolean {
  return Object.hasOwn(TREE_SPECS, id);
}

/** Frees the cached tree meshes and materials. */
export function disposeTrees(): void {
  for (const t of treeCache.values()) {
    t.geometry.dispose();
    t.material.dispose();
  }
  treeCache.clear();
}
