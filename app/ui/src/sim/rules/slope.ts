// Ground that is not flat under a thing: how much it drops across the thing's base, what it would
// stand on (blocks, a post platform, skids, a stem wall or piers) and how tall the tallest support
// gets, with the code or guide behind each kind.
import type { Foundation } from '../design/types';
import { BLOCK_EXTRA_M, CLEARANCE_M, groundUnder, type Footprint } from '../terrain/foundations';
import { capital } from './names';
import { RULE_SOURCES, type SourceKey } from './sources';
import type { PlacementIssue } from './types';
import { M_TO_FT } from '../units';

export type FoundationKind = Exclude<Foundation, 'grade'>;

interface KindRow {
  kind: FoundationKind;
  builders: readonly string[];
  button: string;
  src: SourceKey;
}

const MAX_DROP_M = 0.25;
const MAX_SLOPE = 0.05;
const STEEP_SLOPE = 1 / 3;
const ENGINEERED_BLOCKS_M = 1.22;
const DOUBLE_STACK_M = 0.91;
const CODE_POST_M = 4.27;
const BRACED_POST_M = 1.22;

export const FOUNDATION_KINDS: readonly KindRow[] = [
  {
    kind: 'blocks',
    builders: ['tinyhouse', 'rvtrailer', 'squaredrop', 'teardrop', 'wombat', 'utilityTrailer'],
    button: 'Level it on blocks',
    src: 'thow',
  },
  {
    kind: 'platform',
    builders: ['yurt', 'belltent', 'walltent', 'geodome', 'domehome', 'tipi', 'deck'],
    button: 'Build a post platform',
    src: 'deck',
  },
  {
    kind: 'skids',
    builders: [
      'shed',
      'outhouse',
      'canvasouthouse',
      'coop',
      'greenhouse',
      'smokehouse',
      'woodshed',
      'rabbitHutch',
      'sauna',
      'cattlePanelHoop',
      'batteryShed',
    ],
    button: 'Set it on skids and blocks',
    src: 'irc',
  },
  {
    kind: 'stem',
    builders: ['modular'],
    button: 'Build a stepped stem wall',
    src: 'irc',
  },
  {
    kind: 'piers',
    builders: [
      'cabin',
      'vtcottage',
      'aframe',
      'containerCabin',
      'bathhouse',
      'summerKitchen',
      'barn',
      'treehouse',
    ],
    button: 'Build it on piers',
    src: 'deck',
  },
];

export function foundationKind(builder: string): FoundationKind | null {
  return FOUNDATION_KINDS.find((k) => k.builders.includes(builder))?.kind ?? null;
}

/** Feet with one decimal below 10 ft, whole above. */
export function heightFt(metres: number): string {
  const ft = metres * M_TO_FT;
  return ft < 10 ? ft.toFixed(1) : String(Math.round(ft));
}

function kindText(kind: FoundationKind, tallest: number): string {
  const t = heightFt(tallest);
  switch (kind) {
    case 'blocks':
      return `Level it on blocks: stacks of concrete block on 16 in pads about every 8 ft down each side, the tallest about ${t} ft${
        tallest > ENGINEERED_BLOCKS_M
          ? ' (more than a double stack allows: use engineered piers there)'
          : tallest > DOUBLE_STACK_M
            ? ' (double stacks)'
            : ''
      }. Corner jacks steady it but don't carry it.`;
    case 'platform':
      return `A deck platform on posts: 6x6 posts on concrete footings below the frost line, beams and joists, the tallest post about ${t} ft${
        tallest > CODE_POST_M
          ? ' (over the 14 ft the code allows: an engineer designs it)'
          : tallest > BRACED_POST_M
            ? ' with knee braces'
            : ''
      }.`;
    case 'skids':
      return `Treated skids on solid concrete blocks, shimmed level, the tallest stack about ${t} ft. A detached shed under 600 sq ft with eaves 10 ft or lower needn't sit below the frost line (IRC R403.1.4.1), but stacks over about 3 ft want real piers.`;
    case 'stem':
      return `A concrete stem wall on footings stepped down the slope (footing tops level, steps where the ground drops, at least 12 in below undisturbed ground and the frost line), the tallest wall about ${t} ft. Vent or condition the crawlspace.`;
    case 'piers':
      return `Pier and beam: concrete footings below the frost line, 6x6 posts and beams up to the floor, the tallest post about ${t} ft${
        tallest > CODE_POST_M
          ? ' (past 14 ft an engineer designs it)'
          : tallest > BRACED_POST_M
            ? ', with knee braces'
            : ''
      }. Wood within 18 in of the soil is pressure-treated (IRC R317).`;
  }
}

export interface GroundSpread {
  lowest: number;
  highest: number;
  drop: number;
  slope: number;
}

/** The ground under a base rectangle: its lowest and highest points, drop and slope. */
export function groundSpread(
  f: Footprint,
  heightAt: (x: number, z: number) => number,
): GroundSpread {
  const { lowest, highest } = groundUnder(f, heightAt);
  const drop = highest - lowest;
  return { lowest, highest, drop, slope: drop / Math.max(1, 2 * f.hw, 2 * f.hd) };
}

/**
 * The "not-flat" issue of a thing on this ground, or null when the ground is flat enough or the
 * builder has no foundation kind. The caller skips things with a foundation, mounted things and
 * the rule when it is switched off or kept.
 */
export function slopeIssueFor(
  uid: string,
  builder: string,
  spread: GroundSpread,
): PlacementIssue | null {
  const row = FOUNDATION_KINDS.find((k) => k.builders.includes(builder));
  if (!row) return null;
  if (!(spread.drop > MAX_DROP_M || spread.slope > MAX_SLOPE)) return null;
  const tallest = spread.drop + CLEARANCE_M[row.kind] + (row.kind === 'blocks' ? BLOCK_EXTRA_M : 0);
  const pct = Math.round(spread.slope * 100);
  const steep =
    spread.slope > STEEP_SLOPE
      ? ` At ${pct}% the ground is steeper than 1:3, where the code adds setbacks from the slope (IRC R403.1.7): get a geotechnical engineer.`
      : '';
  return {
    rule: 'not-flat',
    uid,
    level: 'check',
    icon: 'mountain',
    title: `Not flat: ${heightFt(spread.drop)} ft of drop across it (${pct}%)`,
    text: `${capital(kindText(row.kind, tallest))}${steep} This is an estimate from code summaries: your building department, a licensed contractor or an engineer decides the real foundation.`,
    acts: [
      { id: 'found', label: row.button },
      { id: 'cancel', label: 'Cancel' },
      { id: 'grade', label: 'Level the ground' },
    ],
    src: RULE_SOURCES[row.src],
  };
}
