// A growing plant as a handful of pieces of five unit shapes, by the crop's look, its size and
// whether it bears or is dead. Positions are in the plant's frame (metres, y up).
import { DEFAULT_LEAF, type CropRecord } from './crop-types';
import type { GrowthStage } from './growth';

export type ShapeKey = 'blob' | 'cone' | 'cyl' | 'ball' | 'box';

export interface Piece {
  shape: ShapeKey;
  x: number;
  y: number;
  z: number;
  sx: number;
  sy: number;
  sz: number;
  /** Turn about the vertical, then tilt about x (radians). */
  yaw: number;
  tilt: number;
  color: string;
}

export const DEAD_LEAF = '#7B5B3A';
export const STAKE = '#8A6A44';
const TASSEL = '#D8C07A';
const TAU = Math.PI * 2;

/** Vine fruit radius (m) by crop. */
const VINE_FRUIT: Readonly<Record<string, number>> = {
  pumpkin: 0.16,
  watermelon: 0.14,
  cantaloupe: 0.08,
};
const VINE_FRUIT_OTHER = 0.09;
const LONG_VINE_FRUIT = new Set(['watermelon', 'wsquash']);
const LONG_BUSH_FRUIT = new Set(['eggplant', 'zucchini']);
const POD_BUSH_FRUIT = new Set(['drybean', 'snapbean']);

interface Draw {
  (): number;
}

function piece(
  shape: ShapeKey,
  color: string,
  at: [number, number, number],
  size: [number, number, number],
  yaw = 0,
  tilt = 0,
): Piece {
  return {
    shape,
    x: at[0],
    y: at[1],
    z: at[2],
    sx: size[0],
    sy: size[1],
    sz: size[2],
    yaw,
    tilt,
    color,
  };
}

interface Ctx {
  crop: CropRecord;
  st: GrowthStage;
  H: number;
  s: number;
  F: number;
  leaf: string;
  fruit: string;
  fruiting: boolean;
  r: () => number;
  draw: Draw;
  blob: (at: [number, number, number], size: [number, number, number], color?: string) => Piece;
  between: (lo: number, hi: number) => number;
  out: Piece[];
}

/** Staked, bush, vine and trellis plants; false for the other looks. */
function tallPieces(c: Ctx): boolean {
  const { crop, H, s, F, fruit, fruiting, r, draw, blob, between, out } = c;
  switch (crop.look) {
    case 'staked': {
      out.push(piece('cyl', STAKE, [0, 0, 0], [0.012, 1.6, 0.012]));
      for (let i = 0; i < 3; i++) {
        const w = 0.09 + 0.07 * s;
        out.push(blob([0.04 * r(), H * s * (0.2 + 0.28 * i), 0.04 * r()], [w, 0.2 * H * s * F, w]));
      }
      if (fruiting)
        for (let i = 0; i < 6; i++) {
          const x = 0.22 * r();
          const y = between(0.25, 0.75);
          out.push(piece('ball', fruit, [x, y, 0.22 * r()], [0.035, 0.035, 0.035]));
        }
      break;
    }
    case 'bush': {
      const e = (0.1 + 0.16 * s) * Math.sqrt(H / 0.6);
      out.push(blob([0, 0.5 * H * s * F, 0], [e, 0.5 * H * s * F, e]));
      if (fruiting)
        for (let i = 0; i < 4; i++) {
          const x = 1.6 * e * r();
          const y = between(0.15, 0.65);
          const at: [number, number, number] = [x, y, 1.6 * e * r()];
          if (LONG_BUSH_FRUIT.has(crop.id))
            out.push(piece('ball', fruit, at, [0.035, 0.09, 0.035], 0, 1.2));
          else if (POD_BUSH_FRUIT.has(crop.id))
            out.push(piece('ball', fruit, at, [0.015, 0.05, 0.015]));
          else out.push(piece('ball', fruit, at, [0.03, 0.03, 0.03]));
        }
      break;
    }
    case 'vine': {
      for (let i = 0; i < 4; i++) {
        const v = (i / 4) * TAU + draw();
        const w = 0.07 + 0.18 * s;
        out.push(
          blob(
            [Math.cos(v) * 0.3 * s, 0.05, Math.sin(v) * 0.3 * s],
            [w, (0.05 + 0.4 * H * s) * F, w],
          ),
        );
      }
      if (fruiting && crop.id !== 'sweetpotato') {
        const f = VINE_FRUIT[crop.id] ?? VINE_FRUIT_OTHER;
        const x = 0.4 * r();
        const z = 0.4 * r();
        out.push(
          piece(
            'ball',
            fruit,
            [x, 0.85 * f, z],
            [f, 0.85 * f, LONG_VINE_FRUIT.has(crop.id) ? 1.5 * f : f],
          ),
        );
      }
      break;
    }
    case 'trellis': {
      const w = 0.06 + 0.04 * s;
      out.push(blob([0, 0.5 * H * s, 0], [w, 0.5 * H * s * F, w]));
      if (fruiting)
        for (let i = 0; i < 3; i++) {
          const x = 0.1 * r();
          const y = between(0.3, 0.8);
          out.push(piece('ball', fruit, [x, y, 0.1 * r()], [0.014, 0.05, 0.014]));
        }
      break;
    }
    default:
      return false;
  }
  return true;
}

/** Rosettes, heads, roots, stalks, alliums, herbs and berries. */
function lowPieces(c: Ctx): void {
  const { crop, st, H, s, F, leaf, fruit, fruiting, r, draw, blob, between, out } = c;
  switch (crop.look) {
    case 'rosette':
    case 'head': {
      const e = (0.05 + 0.11 * s) * Math.sqrt(H / 0.4);
      out.push(blob([0, 0.35 * H * s * F, 0], [0.8 * e, 0.45 * H * s * F, 0.8 * e]));
      for (let i = 0; i < 4; i++) {
        const v = (i / 4) * TAU + draw();
        const p = piece(
          'blob',
          leaf,
          [Math.cos(v) * 0.7 * e, 0.2 * H * s * F, Math.sin(v) * 0.7 * e],
          [0.55 * e, 0.25 * H * s * F, 0.35 * e],
          -v,
        );
        out.push(p);
      }
      if (crop.id === 'chard' && !st.dead)
        for (let i = 0; i < 3; i++) {
          const x = e * r();
          const z = e * r();
          out.push(piece('cyl', fruit, [x, 0, z], [0.008, 0.6 * H * s, 0.008], 0, 0.5 * r()));
        }
      if (crop.look === 'head' && s > 0.5 && !st.dead) {
        const n = (crop.id === 'cabbage' ? 0.11 : 0.07) * s;
        out.push(piece('ball', fruit, [0, 0.5 * H * s, 0], [n, 0.9 * n, n]));
      }
      break;
    }
    case 'root': {
      for (let i = 0; i < 3; i++) {
        const x = 0.02 * r();
        const z = 0.02 * r();
        out.push(piece('cone', leaf, [x, 0, z], [0.025, H * s * F, 0.025], 0, 0.5 * r()));
      }
      if (s > 0.5) {
        const w = 0.022 + 0.01 * s;
        out.push(piece('ball', fruit, [0, 0, 0], [w, 0.022, w]));
      }
      break;
    }
    case 'stalk': {
      out.push(piece('cyl', leaf, [0, 0, 0], [0.016, H * s * F, 0.016]));
      for (let i = 0; i < 4; i++)
        out.push(
          piece(
            'cone',
            leaf,
            [0, H * s * (0.25 + 0.15 * i) * F, 0],
            [0.02, 0.3 * H * s, 0.006],
            i * (Math.PI / 2) + draw(),
            1.1,
          ),
        );
      if (fruiting && crop.id === 'corn') {
        out.push(piece('cone', TASSEL, [0, H * s, 0], [0.03, 0.2, 0.03]));
        out.push(piece('cyl', fruit, [0.03, 0.45 * H, 0], [0.025, 0.18, 0.025], 0, 0.3));
      }
      if (fruiting && crop.id === 'okra')
        for (let i = 0; i < 3; i++) {
          const x = 0.08 * r();
          const y = between(0.4, 0.8);
          out.push(piece('cone', fruit, [x, y, 0.08 * r()], [0.012, 0.08, 0.012]));
        }
      break;
    }
    case 'allium': {
      for (let i = 0; i < 4; i++) {
        const x = 0.015 * r();
        const z = 0.015 * r();
        out.push(piece('cone', leaf, [x, 0, z], [0.012, H * s * F, 0.012], 0, 0.25 * r()));
      }
      if (s > 0.6) out.push(piece('ball', fruit, [0, 0.02, 0], [0.03, 0.028, 0.03]));
      break;
    }
    case 'herb': {
      const e = 0.04 + 0.08 * s;
      out.push(blob([0, e, 0], [e, e, e]));
      break;
    }
    case 'berry': {
      for (let i = 0; i < 2; i++) {
        const x = 0.08 * r();
        const z = 0.08 * r();
        out.push(blob([x, 0.05, z], [0.09 * s + 0.03, 0.05 * s + 0.02, 0.09 * s + 0.03]));
      }
      break;
    }
  }
}

/** The pieces of one plant; `draw` gives numbers in 0..1 in a fixed order. */
export function plantPieces(crop: CropRecord, st: GrowthStage, draw: Draw): Piece[] {
  const H = crop.hM;
  const s = st.s;
  const F = st.dead ? 0.5 : 1;
  const leaf = st.dead ? DEAD_LEAF : (crop.leaf ?? DEFAULT_LEAF);
  const fruit = crop.fruit;
  const fruiting = st.fruit && !st.dead;
  const r = () => draw() - 0.5;
  const blob = (at: [number, number, number], size: [number, number, number], color = leaf) =>
    piece('blob', color, at, size, draw() * TAU);
  const out: Piece[] = [];
  const between = (lo: number, hi: number) => H * (lo + (hi - lo) * draw());
  const c: Ctx = { crop, st, H, s, F, leaf, fruit, fruiting, r, draw, blob, between, out };
  if (!tallPieces(c)) lowPieces(c);
  return out;
}
