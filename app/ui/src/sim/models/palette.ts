// The shared colours, the seeded random generator and the small vector helpers every model
// builder uses. Colours are stored as sRGB text and converted once to linear triples.

/** A linear-light colour, each channel 0..1. */
export type Rgb = [number, number, number];
/** A point or direction in model space: x and z horizontal, y up, metres. */
export type Vec3 = [number, number, number];

export const PALETTE = {
  ground: '#6F9E50',
  grass: '#78A85A',
  foliage: '#3E7A4C',
  foliage2: '#4C8C55',
  foliage3: '#64A060',
  veg: '#7DB45A',
  soil: '#5A3F2C',
  compost: '#4A3526',
  tomato: '#D0583A',
  bloom: '#B583C4',
  timber: '#B98A57',
  plank: '#A2713F',
  trunk: '#6E4A2E',
  bark: '#5C3F2B',
  logEnd: '#D8B07A',
  cedar: '#B5653E',
  terracotta: '#C2673F',
  barn: '#A9533A',
  sage: '#7FA08A',
  oat: '#E3D6B8',
  canvas: '#EBE1C6',
  canvasDark: '#D3C29C',
  roof: '#3F6B4E',
  slate: '#5E676B',
  trim: '#F1ECDD',
  door: '#B8503A',
  steel: '#BABDB6',
  galv: '#9BA29E',
  frame: '#4A4E4B',
  charcoal: '#33363A',
  iron: '#2A2C2C',
  white: '#EEEBE2',
  poly: '#E6E8DF',
  orange: '#E07B39',
  cell: '#2E4C7C',
  cellLine: '#8EA6C2',
  glass: '#9DCFE0',
  film: '#E4EFE6',
  screen: '#8FE0D4',
  water: '#6FA9C9',
  waterBlue: '#3E78AE',
  barrel: '#3F6A93',
  ibc: '#ECEDE5',
  propane: '#EDEBE3',
  sun: '#E8B64C',
  ember: '#F2C46B',
  flame: '#E8843A',
  lamp: '#FFE9B0',
  concrete: '#B5B0A5',
  stone: '#A39A8A',
  rock: '#8E8D86',
  mountain: '#71869A',
  snow: '#E8ECEF',
  car: '#5B7A99',
  tire: '#2A2C2B',
  hub: '#C9CCC6',
  camper: '#EFEDE6',
  wombat: '#C99A62',
  van: '#E8E2D2',
  leaf: '#58B47C',
  hen: '#F3EDE0',
  hen2: '#B9733F',
  comb: '#C8442F',
  seat: '#B8503A',
  table: '#D8B27A',
  bag: '#2F4A3A',
  rubber: '#3A3D3B',
  copper: '#B9744A',
  cob: '#BE9670',
  victron: '#3B6EA8',
  pig: '#E0AC96',
} as const;

export type PaletteName = keyof typeof PALETTE;

/** Material roles of the builders that draw from a differently named palette entry. */
export const ROLE_COLORS: Readonly<Record<string, PaletteName>> = {
  wall: 'terracotta',
  roof: 'roof',
  chimney: 'galv',
  deck: 'timber',
  post: 'trunk',
  door: 'door',
  glass: 'glass',
  step: 'concrete',
  foliage: 'foliage',
  rock: 'rock',
  battery: 'charcoal',
  jug: 'waterBlue',
  lid: 'charcoal',
  wood: 'timber',
  metal: 'slate',
  pump: 'roof',
  cage: 'galv',
  green: 'roof',
  crate: 'timber',
};

/** The warm colour of porch and door lamps. */
export const WARM_LAMP: Rgb = [1, 0.72, 0.38];

export const DEG = Math.PI / 180;

const GAMMA = 2.2;

/** "#rrggbb" to linear [r, g, b]: each channel over 255 raised to 2.2. */
export function linearColor(hex: string): Rgb {
  const n = parseInt(hex.slice(1, 7), 16);
  return [((n >> 16) & 255) / 255, ((n >> 8) & 255) / 255, (n & 255) / 255].map(
    (c) => c ** GAMMA,
  ) as Rgb;
}

/** Linear [r, g, b] to CSS "rgb(r g b)"; a text passes through unchanged. */
export function cssRgb(color: Rgb | string): string {
  if (typeof color === 'string') return color;
  const ch = (c: number) => Math.round(Math.min(1, Math.max(0, c)) ** (1 / GAMMA) * 255);
  return `rgb(${ch(color[0])} ${ch(color[1])} ${ch(color[2])})`;
}

/** The palette as linear triples, made on first use. */
let linearPalette: Record<PaletteName, Rgb> | undefined;
export function linearPaletteTable(): Readonly<Record<PaletteName, Rgb>> {
  if (!linearPalette) {
    const out = {} as Record<PaletteName, Rgb>;
    for (const k of Object.keys(PALETTE) as PaletteName[]) out[k] = linearColor(PALETTE[k]);
    linearPalette = out;
  }
  return linearPalette;
}

/** A palette entry, a builder role or a literal colour, as a linear triple (a fresh copy). */
export function colorOf(c: string | Rgb): Rgb {
  if (Array.isArray(c)) return [c[0], c[1], c[2]];
  const name = c;
  if (name.startsWith('#')) return linearColor(name);
  const table = linearPaletteTable();
  const key = (Object.hasOwn(table, name) ? name : ROLE_COLORS[name]) as PaletteName | undefined;
  if (!key) throw new Error(`no palette colour "${name}"`);
  const v = table[key];
  return [v[0], v[1], v[2]];
}

/** Mulberry32: a fast 32-bit generator, numbers in [0, 1). */
export function seededRandom(seed: number): () => number {
  let a = seed | 0;
  return () => {
    a = (a + 0x6d2b79f5) | 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const PARK_MILLER_MOD = 2147483647;
const PARK_MILLER_MUL = 16807;

/** Park–Miller: state × 16807 mod 2³¹ − 1, answering state / (2³¹ − 1); a seed of 0 counts as 1. */
export function parkMiller(seed: number): () => number {
  let state = Math.abs(Math.floor(seed)) % PARK_MILLER_MOD || 1;
  return () => {
    state = (state * PARK_MILLER_MUL) % PARK_MILLER_MOD;
    return state / PARK_MILLER_MOD;
  };
}

/** FNV-1a over the text's UTF-16 code units, as an unsigned 32-bit number. */
export function fnv1a(text: string): number {
  let h = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h >>> 0;
}

/** The per-model offset a model id's shapes and facet shades are seeded from. */
export function modelOffset(id: string): number {
  return fnv1a(id) % 997;
}

/** The seed a model id's builder runs with. */
export function modelSeed(id: string): number {
  return modelOffset(id) * 7919 + 13;
}

export const sub = (a: Vec3, b: Vec3): Vec3 => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
export const add = (a: Vec3, b: Vec3): Vec3 => [a[0] + b[0], a[1] + b[1], a[2] + b[2]];
export const scale = (a: Vec3, k: number): Vec3 => [a[0] * k, a[1] * k, a[2] * k];
export const dot = (a: Vec3, b: Vec3): number => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
export const cross = (a: Vec3, b: Vec3): Vec3 => [
  a[1] * b[2] - a[2] * b[1],
  a[2] * b[0] - a[0] * b[2],
  a[0] * b[1] - a[1] * b[0],
];
export const length = (a: Vec3): number => Math.hypot(a[0], a[1], a[2]);
/** The unit vector along a; the zero vector stays zero. */
export function normalize(a: Vec3): Vec3 {
  const l = length(a);
  return l > 0 ? [a[0] / l, a[1] / l, a[2] / l] : [0, 0, 0];
}
