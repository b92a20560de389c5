// Things growing into a reel shot one after another: homes first, then vegetation outward from
// the subject, then everything else, each with a springy overshoot.
import { isTree } from './scatter';

const HOME_MODELS = new Set([
  'aframe',
  'dome',
  'vtcottage',
  'cabin',
  'containerCabin',
  'turfhouse',
  'hobbit',
  'tinyshell',
  'tinyhouse',
  'modular',
  'yurt',
  'marketrow',
]);
const HOME_PREFIXES = ['den-', 'mueller-', 'deltec-', 'family:'];
const VEG_PARTS = ['veg', 'rocks', 'berry', 'boulders'];
const START = {
  home: { at: 0.06, step: 0.02, most: 0.12 },
  veg: { at: 0.22, span: 0.3 },
  other: { at: 0.56, step: 0.04, most: 0.16 },
};
/** Timeline share over which a thing grows in. */
const GROW = 0.075;
const OVERSHOOT = { cube: 2.70158, square: 1.70158 };
const MIN_SCALE = 0.001;

const bare = (id: string) => id.replace(/^(pack|prop):/, '');

export type PopKind = 'home' | 'veg' | 'other';

export function popKind(id: string): PopKind {
  const b = bare(id);
  if (HOME_MODELS.has(b) || HOME_PREFIXES.some((p) => b.startsWith(p))) return 'home';
  if (isTree(id) || VEG_PARTS.some((p) => b.includes(p))) return 'veg';
  return 'other';
}

/** Each thing's start on the 0..1 timeline, in the order given. */
export function popStarts(
  things: readonly { id: string; x: number; z: number }[],
  subject: { x: number; z: number },
): number[] {
  const kinds = things.map((t) => popKind(t.id));
  const veg = things
    .map((t, i) => ({ i, d: Math.hypot(t.x - subject.x, t.z - subject.z) }))
    .filter(({ i }) => kinds[i] === 'veg')
    .sort((a, b) => a.d - b.d);
  const vegRank = new Map(veg.map(({ i }, rank) => [i, rank]));
  const seen = { home: 0, other: 0 };
  return kinds.map((kind, i) => {
    if (kind === 'veg')
      return START.veg.at + (START.veg.span * (vegRank.get(i) ?? 0)) / Math.max(1, veg.length - 1);
    const s = START[kind];
    return s.at + Math.min(s.most, s.step * seen[kind]++);
  });
}

/** A thing's scale at timeline value b from its start k0: 0 is hidden, then an overshoot to 1. */
export function popScale(b: number, k0: number): number {
  const g = Math.max(0, Math.min(1, (b - k0) / GROW));
  if (g === 0) return 0;
  const e = g - 1;
  return Math.max(MIN_SCALE, 1 + OVERSHOOT.cube * e * e * e + OVERSHOOT.square * e * e);
}
