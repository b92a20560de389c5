// Tree kinds the user can answer, and the guess of whether a measured tree keeps its needles:
// evidence from its crown shape and density in the lidar, the winter and summer satellite photos
// and the aerial photo's infrared, each with its reason.

export type TreeKind =
  'pine' | 'cedar' | 'oak' | 'maple' | 'sweetgum' | 'poplar' | 'other' | 'gone';

export const TREE_KINDS: readonly { kind: TreeKind; name: string; vid?: string }[] = [
  { kind: 'pine', name: 'Pine', vid: 'vegPonderosa' },
  { kind: 'cedar', name: 'Cedar', vid: 'vegJuniper' },
  { kind: 'oak', name: 'Oak', vid: 'vegOak' },
  { kind: 'maple', name: 'Maple', vid: 'vegMaple' },
  { kind: 'sweetgum', name: 'Sweetgum', vid: 'vegMaple' },
  { kind: 'poplar', name: 'Tulip poplar', vid: 'vegCottonwood' },
  { kind: 'other', name: 'Other', vid: 'vegBirch' },
  { kind: 'gone', name: 'Gone' },
];

export const EVERGREEN: ReadonlySet<TreeKind> = new Set(['pine', 'cedar']);

export type Sureness = 'likely' | 'maybe' | 'unsure';

export interface KindGuess {
  /** Chance of needles (2 decimals). */
  p: number;
  kind: TreeKind;
  sure: Sureness;
  why: string[];
}

/** What is known of a measured tree. */
export interface GuessTree {
  h: number;
  cb?: number;
  stop?: number;
  x: number;
  z: number;
}

/** The leaf season's values at a tree: winter and summer greenness, the scenes' dates and the ratio of the trees around. */
export interface SeasonAt {
  winter: number;
  summer: number;
  wDate: string;
  sDate: string;
  ref: number;
}

const c1 = (x: number): number => Math.max(-1, Math.min(1, x));
const pct = (x: number): number => Math.round(x * 100);
const LEAN = 0.3;

/**
 * The guess for a tree: each piece of evidence adds a score in −1..1 with its weight; the chance
 * of needles is a logistic of their weighted mean (0.5 without any).
 */
export function guessKind(
  tree: GuessTree,
  season: SeasonAt | null,
  photoConifer: boolean | undefined,
  kinds: { needle: TreeKind; broad: TreeKind },
): KindGuess {
  let a = 0;
  let r = 0;
  const why: string[] = [];
  if (tree.cb !== undefined && tree.h > 6) {
    const s = c1((tree.cb - 0.4) / 0.15);
    a += s;
    r += 1;
    const tail =
      s > LEAN
        ? ": high, like a pine's crown on a bare trunk"
        : s < -LEAN
          ? ": low, like an oak's or maple's"
          : '';
    why.push(`Leaves start ${pct(tree.cb)}% of the way up its ${Math.round(tree.h)} m${tail}`);
  }
  if (tree.stop !== undefined) {
    const s = c1((tree.stop - 0.62) / 0.1) * 0.8;
    a += s;
    r += 0.8;
    const tail = s > 0 ? ': dense, like needles' : ': thin, like bare branches';
    why.push(`Its crown stopped ${pct(tree.stop)}% of the laser in the scan${tail}`);
  }
  if (
    season &&
    Number.isFinite(season.winter) &&
    Number.isFinite(season.summer) &&
    season.summer > 0.25
  ) {
    const k = c1((season.winter / season.summer - season.ref) / 0.12);
    const m = Math.max(0, Math.min(1, (season.summer - 0.45) / 0.3));
    if (m >= 0.15) {
      a += k * m;
      r += m;
      const cmp =
        k > 0.3
          ? 'Greener than the trees around it'
          : k < -0.3
            ? 'Browner than the trees around it'
            : 'About as green as the trees around it';
      const tail = k > 0.3 ? ': evergreen' : k < -0.3 ? ': it drops its leaves' : '';
      const mixed = m < 0.6 ? ' (its 10 m square is part lawn or roof, so this counts less)' : '';
      why.push(
        `${cmp} in the ${season.wDate} winter satellite photo, against summer (${season.sDate})${tail}${mixed}`,
      );
    } else
      why.push(
        "The satellite photo's 10 m squares mix it with lawn, road or roof here, so they can't say",
      );
  }
  if (photoConifer !== undefined) {
    a += photoConifer ? 0.7 : -0.7;
    r += 0.7;
    why.push(
      photoConifer
        ? 'Darker in the summer infrared photo, like needles'
        : 'Bright in the summer infrared photo, like broad leaves',
    );
  }
  const p = r > 0 ? 1 / (1 + Math.exp((-2.2 * 1.6 * a) / Math.max(1, r))) : 0.5;
  const sure: Sureness =
    p >= 0.75 || p <= 0.25 ? 'likely' : p >= 0.6 || p <= 0.4 ? 'maybe' : 'unsure';
  return { p: Math.round(p * 100) / 100, kind: p >= 0.5 ? kinds.needle : kinds.broad, sure, why };
}
