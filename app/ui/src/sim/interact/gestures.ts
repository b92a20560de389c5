// The rules of selecting and carrying, apart from the pointer: what a Shift-click or a plain
// click does to the selection, what a box adds, which way a turn faces, where riders go.
import { normDeg } from './lot';

export interface Selection {
  /** The primary thing, or null. */
  selected: string | null;
  /** The others selected with it, in order (never the primary). */
  group: string[];
}

export const CLICK_PX = 4;
export const TILE_DRAG_PX = 6;
export const BOX_MIN_PX = 6;
export const TURN_STEP_DEG = 15;
export const DESELECT_RESTORE_MS = 700;
export const QUIET_AFTER_PLACING_MS = 600;

/** Shift on a thing while something is selected: another thing joins or leaves the group; the primary leaves. */
export function shiftClick(sel: Selection, uid: string): Selection {
  if (uid !== sel.selected) {
    const group = sel.group.includes(uid)
      ? sel.group.filter((g) => g !== uid)
      : [...sel.group, uid];
    return { selected: sel.selected, group };
  }
  const [first, ...rest] = sel.group;
  return first === undefined ? { selected: null, group: [] } : { selected: first, group: rest };
}

/** A plain press on a thing: within a group selection it becomes primary; otherwise it is selected alone. */
export function pressThing(sel: Selection, uid: string): Selection {
  if (sel.group.length > 0 && (uid === sel.selected || sel.group.includes(uid))) {
    if (uid === sel.selected) return { selected: uid, group: [...sel.group] };
    const group = sel.group.filter((g) => g !== uid);
    if (sel.selected) group.push(sel.selected);
    return { selected: uid, group };
  }
  return { selected: uid, group: [] };
}

/** A box's things join the current selection, current ones first; the first is primary. */
export function boxSelect(sel: Selection, picked: readonly string[]): Selection {
  const all: string[] = [];
  for (const uid of [sel.selected, ...sel.group, ...picked])
    if (uid && !all.includes(uid)) all.push(uid);
  return { selected: all[0] ?? null, group: all.slice(1) };
}

/** The turn (degrees) that faces a thing at (x, z) toward a ground point; 15° steps unless free. */
export function turnToward(x: number, z: number, px: number, pz: number, free: boolean): number {
  const deg = (Math.atan2(-(pz - z), px - x) * 180) / Math.PI;
  return normDeg(free ? deg : Math.round(deg / TURN_STEP_DEG) * TURN_STEP_DEG);
}

/** A carried rider: its offset in the leader's frame and its turn difference. */
export interface Follower {
  uid: string;
  lx: number;
  lz: number;
  drot: number;
}

const rad = (deg: number): number => (deg * Math.PI) / 180;

/** The rider's offset from a leader at (x, z) turned `rot` degrees. */
export function followerOf(
  leader: { x: number; z: number; rot: number },
  t: { uid: string; x: number; z: number; rot: number },
): Follower {
  const dx = t.x - leader.x;
  const dz = t.z - leader.z;
  const a = rad(leader.rot);
  // a turn of a about y takes local (lx, lz) to (lx cos a + lz sin a, −lx sin a + lz cos a)
  return {
    uid: t.uid,
    lx: dx * Math.cos(a) - dz * Math.sin(a),
    lz: dx * Math.sin(a) + dz * Math.cos(a),
    drot: t.rot - leader.rot,
  };
}

/** Where a rider stands for the leader's new spot and turn. */
export function followerSpot(
  leader: { x: number; z: number; rot: number },
  f: Follower,
): { x: number; z: number; rot: number } {
  const a = rad(leader.rot);
  return {
    x: leader.x + f.lx * Math.cos(a) + f.lz * Math.sin(a),
    z: leader.z - f.lx * Math.sin(a) + f.lz * Math.cos(a),
    rot: normDeg(leader.rot + f.drot),
  };
}

/** What a press on the lot is doing, decided as the pointer moves. */
export type Mode =
  | ''
  | 'place'
  | 'maybe-deselect'
  | 'rotate'
  | 'maybe-drag'
  | 'drag'
  | 'marquee'
  | 'tool'
  | 'sketch';

/** The press under way: where it started, how far the thing sits from it, the state before. */
export interface Pointer {
  mode: Mode;
  x: number;
  y: number;
  offX: number;
  offZ: number;
  before: string;
  id: number;
}
