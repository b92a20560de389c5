// The measured trees as the world and the sun tools use them: each tree's kind (the user's answer,
// else the guess), the plants handed to the world (trees marked gone left out, the others with
// their species when the kind is known well enough), and their crowns as shade casters.
import type { MeasuredPlant } from '../veg/select';
import type { CrownCaster } from './casters';
import { EVERGREEN, TREE_KINDS, type KindGuess, type TreeKind } from './kinds';
import type { LidarResult } from './lidar';
import type { MeasuredTree } from './detect';

/** Trees lower than this cast no shade in the spot search (m). */
const MIN_CASTER_H = 3;
const CB_RANGE = { min: 0.1, max: 0.8, unknown: 0.35 } as const;

const NEEDLE_NAMES: readonly [RegExp, TreeKind][] = [
  [/\bpine\b/i, 'pine'],
  [/\b(cedar|juniper)\b/i, 'cedar'],
];
const BROAD_NAMES: readonly [RegExp, TreeKind][] = [
  [/\boak\b/i, 'oak'],
  [/\bmaple\b/i, 'maple'],
  [/\bsweetgum\b/i, 'sweetgum'],
  [/\bpoplar\b/i, 'poplar'],
];

interface MixList {
  name: string;
  w: number;
}

/** The heaviest entry whose name maps to a kind, else the fallback. */
function heaviest(list: readonly MixList[], names: readonly [RegExp, TreeKind][], or: TreeKind) {
  let best: TreeKind = or;
  let most = -Infinity;
  for (const e of list) {
    const kind = names.find(([re]) => re.test(e.name))?.[1];
    if (kind && e.w > most) [best, most] = [kind, e.w];
  }
  return best;
}

/** The needle and broadleaf kinds the recorded tree mix points to (pine and oak without one). */
export function mixKinds(mix: { conifer: readonly MixList[]; broad: readonly MixList[] } | null): {
  needle: TreeKind;
  broad: TreeKind;
} {
  return {
    needle: heaviest(mix?.conifer ?? [], NEEDLE_NAMES, 'pine'),
    broad: heaviest(mix?.broad ?? [], BROAD_NAMES, 'oak'),
  };
}

export type TreeAnswers = Readonly<Record<string, TreeKind>>;
export type GuessOf = (tree: MeasuredTree) => KindGuess;

/** A tree's kind: the user's answer, else the guess. */
export const kindOf = (t: MeasuredTree, answers: TreeAnswers, guessOf: GuessOf): TreeKind =>
  answers[t.id] ?? guessOf(t).kind;

const vidOf = (kind: TreeKind): string | undefined => TREE_KINDS.find((k) => k.kind === kind)?.vid;

/**
 * The world's measured plants: the photo's plants outside the scan's box, then the scan's trees
 * (gone ones left out; evergreen kinds as conifers; a species once answered or guessed with some
 * sureness) and its shrubs.
 */
export function lidarPlantList(
  lidar: LidarResult,
  photo: readonly MeasuredPlant[],
  answers: TreeAnswers,
  guessOf: GuessOf,
): MeasuredPlant[] {
  const [x0, x1, z0, z1] = lidar.box;
  const out = photo.filter((p) => p.x < x0 || p.x > x1 || p.z < z0 || p.z > z1);
  for (const t of lidar.list) {
    if (t.shrub) {
      out.push({ x: t.x, z: t.z, r: t.r, h: t.h, shrub: true });
      continue;
    }
    const answer = answers[t.id];
    const guess = guessOf(t);
    const kind = answer ?? guess.kind;
    if (kind === 'gone') continue;
    const plant: MeasuredPlant = { x: t.x, z: t.z, r: t.r, h: t.h, conifer: EVERGREEN.has(kind) };
    const vid = answer || guess.sure !== 'unsure' ? vidOf(kind) : undefined;
    if (vid) plant.id = vid;
    out.push(plant);
  }
  return out;
}

/** The scan's trees as shade casters: not shrubs, at least 3 m high, not gone. */
export function lidarCrowns(
  lidar: LidarResult,
  answers: TreeAnswers,
  guessOf: GuessOf,
  groundAt: (x: number, z: number) => number,
): CrownCaster[] {
  const out: CrownCaster[] = [];
  for (const t of lidar.list) {
    if (t.shrub || t.h < MIN_CASTER_H) continue;
    const kind = kindOf(t, answers, guessOf);
    if (kind === 'gone') continue;
    const g = groundAt(t.x, t.z);
    const cb = Number.isFinite(t.cb)
      ? Math.min(CB_RANGE.max, Math.max(CB_RANGE.min, t.cb))
      : CB_RANGE.unknown;
    out.push({
      x: t.x,
      z: t.z,
      y0: g + t.h * cb,
      y1: g + t.h,
      r: t.r,
      id: t.id,
      ever: EVERGREEN.has(kind),
    });
  }
  return out;
}
