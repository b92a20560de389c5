// Where smart fill puts a thing round a home: a distance band and a preferred side by kind (tanks
// against the house, panels on the sunny side, the privy far off, downhill and to the polar east,
// the coop near and uphill, livestock well away, fruit to the west), every candidate checked
// against the siting rules.
import { PANEL_MOUNTS } from '../interior/mounts';
import { placementIssues } from '../rules/check';
import type { PlacementContext, RuleThing } from '../rules/types';
import type { CatalogItem } from '../types';

/** The probe the search moves about. */
export const FILL_PROBE = '__sf';
const RING_STEP_M = 0.8;
const BEARING_STEP_DEG = 12;
const SNAP_M = 0.5;
const EDGE_M = 1;
const SPACE_M = 0.5;
const TESTED = 40;
const SHADE_TESTS = 6;
const DEG = Math.PI / 180;

type Dir = 'none' | 'equatorEast' | 'east' | 'west' | 'polarEast';

interface Pref {
  near: number;
  far: number;
  sunny?: boolean;
  dir: Dir;
  /** Positive prefers lower ground, negative higher. */
  slope: number;
}

const has = (b: string, words: readonly string[]): boolean => words.some((w) => b.includes(w));
const isPanel = (i: CatalogItem): boolean =>
  Object.hasOwn(PANEL_MOUNTS, i.builder) || has(i.builder, ['array', 'panel', 'solar']);

/** The placement preference of an item, first matching row; distances beyond the home's radius. */
export function prefFor(item: CatalogItem): Pref {
  const b = item.builder;
  if (has(b, ['ibc', 'barrel', 'cistern', 'firstflush']))
    return { near: 0.4, far: 3, dir: 'none', slope: 0 };
  if (isPanel(item)) return { near: 5, far: 16, sunny: true, dir: 'none', slope: 0 };
  if (has(b, ['outhouse', 'humanure', 'biotoilet']) || item.id.startsWith('privy:'))
    return { near: 15, far: 40, dir: 'polarEast', slope: 2 };
  if (has(b, ['compost', 'wormbin', 'bsf']))
    return { near: 4, far: 12, dir: 'equatorEast', slope: 0 };
  if (item.category === 'Waste' || has(b, ['toilet', 'biogas']))
    return { near: 9, far: 20, dir: 'none', slope: 1 };
  if (
    has(b, [
      'coop',
      'chickenTractor',
      'eggMobile',
      'quailHutch',
      'duckHouse',
      'turkeyPen',
      'brooder',
    ])
  )
    return { near: 7.6, far: 15, dir: 'equatorEast', slope: -1 };
  if (
    has(b, ['goats', 'pigs', 'sheep', 'dairyCow', 'cattle', 'runInShed', 'hayFeeder', 'roundPen'])
  )
    return { near: 30, far: 60, dir: 'east', slope: 1.5 };
  if (has(b, ['fruitguild', 'fruittree', 'berry']))
    return { near: 9, far: 30, dir: 'west', slope: 0 };
  if (has(b, ['beehive'])) return { near: 8, far: 25, dir: 'equatorEast', slope: 0 };
  if (item.category === 'Food') return { near: 4, far: 14, sunny: true, dir: 'none', slope: 0 };
  if (
    has(b, ['firepit', 'rocket', 'oven', 'smoke', 'burner', 'stove']) &&
    item.category !== 'Shelter'
  )
    return { near: 8, far: 15, dir: 'none', slope: 0 };
  if (['man', 'woman', 'kid'].includes(b)) return { near: 1, far: 4, dir: 'none', slope: 0 };
  return { near: 1.8, far: 6, dir: 'none', slope: 0 };
}

/** The preferred direction in lot coordinates (east is -x, north +z). */
export function dirVector(dir: Dir, lat: number): { x: number; z: number } {
  const s = lat >= 0 ? -1 : 1;
  const r = Math.SQRT1_2;
  switch (dir) {
    case 'equatorEast':
      return { x: -r, z: r * s };
    case 'east':
      return { x: -1, z: 0 };
    case 'west':
      return { x: 1, z: 0 };
    case 'polarEast':
      return { x: -r, z: -r * s };
    default:
      return { x: 0, z: 0 };
  }
}

export interface SpotSearch {
  ctx: PlacementContext;
  home: RuleThing;
  item: CatalogItem;
  half: number;
  /** Half the larger footprint side of a thing, times its scale. */
  radius(item: CatalogItem): number;
  groundAt(x: number, z: number): number;
  random(): number;
  /** The shade of the probe, sampled (panels only). */
  probeShade?(ctx: PlacementContext): PlacementContext['shade'];
  freeSpot(item: CatalogItem): { x: number; z: number };
}

/** The spot for an item round a home: the first of the 40 best candidates that breaks no hard rule. */
export function spotNear(s: SpotSearch): { x: number; z: number } {
  const { ctx, home, item } = s;
  const pref = prefFor(item);
  const r = s.radius(home.item);
  const mine = s.radius(item);
  const c = r + pref.near;
  const u = r + pref.far;
  const dir = dirVector(pref.dir, ctx.lat);
  const sign = ctx.lat >= 0 ? -1 : 1;
  const limit = s.half - EDGE_M;
  const placed = ctx.list.map((t) => ({ x: t.x, z: t.z, r: s.radius(t.item) }));
  const h0 = s.groundAt(home.x, home.z);
  const cands: { x: number; z: number; score: number }[] = [];
  for (let ring = c; ring <= u + 1e-9; ring += RING_STEP_M) {
    for (let deg = 0; deg < 360; deg += BEARING_STEP_DEG) {
      const x = Math.round((home.x + ring * Math.cos(deg * DEG)) / SNAP_M) * SNAP_M;
      const z = Math.round((home.z + ring * Math.sin(deg * DEG)) / SNAP_M) * SNAP_M;
      if (Math.abs(x) > limit - mine || Math.abs(z) > limit - mine) continue;
      if (placed.some((p) => Math.hypot(p.x - x, p.z - z) < p.r + mine + SPACE_M)) continue;
      const d = Math.max(1e-6, Math.hypot(x - home.x, z - home.z));
      const sunny = pref.sunny ? ((z - home.z) * sign) / Math.max(1, d) : 0;
      const toward = ((x - home.x) * dir.x + (z - home.z) * dir.z) / d;
      const slope = (s.groundAt(x, z) - h0) * pref.slope;
      cands.push({
        x,
        z,
        score: (ring - c) * 0.6 - sunny * 4 - toward * 3 + slope * 1.5 + 0.2 * s.random(),
      });
    }
  }
  if (cands.length === 0) return s.freeSpot(item);
  cands.sort((a, b) => a.score - b.score);
  const shaded = !!item.specs.watts && Object.hasOwn(PANEL_MOUNTS, item.builder);
  let shadeTests = 0;
  for (const cand of cands.slice(0, TESTED)) {
    const probe: RuleThing = { uid: FILL_PROBE, item, x: cand.x, z: cand.z, rot: 0 };
    const trial: PlacementContext = { ...ctx, list: [...ctx.list, probe], shade: () => null };
    if (placementIssues(FILL_PROBE, trial).some((i) => i.level === 'fail')) continue;
    if (shaded && s.probeShade && shadeTests < SHADE_TESTS) {
      shadeTests++;
      const lit = { ...trial, shade: s.probeShade(trial) };
      if (
        placementIssues(FILL_PROBE, lit, new Set(['solar-shade'])).some((i) => i.level === 'fail')
      )
        continue;
    }
    return { x: cand.x, z: cand.z };
  }
  return { x: cands[0].x, z: cands[0].z };
}
