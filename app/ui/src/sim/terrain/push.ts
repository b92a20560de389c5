// Making room where a thing is put down: what it overlaps, whether it slides off something bigger
// than itself, and where the smaller things it lands on are pushed. Pure: footprints in, moves out.

/** A placed thing's footprint as the push sees it. */
export interface PushThing {
  uid: string;
  x: number;
  z: number;
  /** Half sizes and turn (radians, the models' turn). */
  hw: number;
  hd: number;
  rot: number;
  /** Mounted things neither move nor block. */
  mounted?: boolean;
  shelter?: boolean;
  deck?: boolean;
}

export interface PushPlan {
  pushes: { uid: string; x: number; z: number }[];
  /** Every thing a mover overlaps. */
  under: string[];
  /** The movers' own slide off something at least nearly as big as they are. */
  self?: { dx: number; dz: number; onto: string };
}

/** Overlaps shallower than this (m) do not count. */
const MIN_DEPTH_M = 0.06;
/** A thing this share of the mover's area or more is not pushed: the mover slides off it. */
const BIG_SHARE = 0.8;
/** Pushed things clear the mover by this much more than the overlap. */
const PUSH_CLEAR_M = 0.3;
const SEARCH_MAX_M = 14;
const SEARCH_STEP_M = 0.25;
const SEARCH_TURNS = 24;
const SEARCH_TURN_DEG = 15;
/** Small movers (m²) ignore shelters: a bucket goes inside a shed. */
const SMALL_MOVER_M2 = 1;

const area = (t: PushThing): number => 4 * t.hw * t.hd;

/** The two axes of a footprint in world x, z. */
function axes(t: PushThing): [number, number][] {
  const c = Math.cos(t.rot);
  const s = Math.sin(t.rot);
  return [
    [c, -s],
    [s, c],
  ];
}

function radiusOn(t: PushThing, ax: number, az: number): number {
  const [[ux, uz], [vx, vz]] = axes(t);
  return t.hw * Math.abs(ax * ux + az * uz) + t.hd * Math.abs(ax * vx + az * vz);
}

/**
 * How deeply two footprints overlap (separating axes), and the axis of least overlap pointing
 * from `a` to `b`; null when they are apart.
 */
export function overlap(
  a: PushThing,
  b: PushThing,
): { depth: number; ax: number; az: number } | null {
  const dx = b.x - a.x;
  const dz = b.z - a.z;
  let best: { depth: number; ax: number; az: number } | null = null;
  for (const [ax, az] of [...axes(a), ...axes(b)]) {
    const d = dx * ax + dz * az;
    const depth = radiusOn(a, ax, az) + radiusOn(b, ax, az) - Math.abs(d);
    if (depth <= 0) return null;
    if (!best || depth < best.depth) {
      const sign = d < 0 ? -1 : 1;
      best = { depth, ax: ax * sign, az: az * sign };
    }
  }
  return best;
}

const deep = (a: PushThing, b: PushThing): boolean => (overlap(a, b)?.depth ?? 0) > MIN_DEPTH_M;

const at = (t: PushThing, x: number, z: number): PushThing => ({ ...t, x, z });

const inside = (t: PushThing, limit: number): boolean => {
  const rx = radiusOn(t, 1, 0);
  const rz = radiusOn(t, 0, 1);
  return Math.abs(t.x) + rx <= limit + 1e-9 && Math.abs(t.z) + rz <= limit + 1e-9;
};

/**
 * The first shift from `from` (m) outward, in 0.25 m steps up to 14 m and at each distance 24
 * directions alternately round the way out (0, +15°, −15°, +30°, …), for which `ok` holds.
 */
function search(
  from: number,
  ax: number,
  az: number,
  ok: (dx: number, dz: number) => boolean,
): { dx: number; dz: number } | null {
  const base = Math.atan2(az, ax);
  for (let dist = from; dist <= SEARCH_MAX_M + 1e-9; dist += SEARCH_STEP_M) {
    for (let k = 0; k < SEARCH_TURNS; k++) {
      const step = Math.ceil(k / 2) * (k % 2 === 1 ? 1 : -1);
      const a = base + (step * SEARCH_TURN_DEG * Math.PI) / 180;
      const dx = Math.cos(a) * dist;
      const dz = Math.sin(a) * dist;
      if (ok(dx, dz)) return { dx, dz };
    }
  }
  return null;
}

/**
 * Where things go when `movers` are put down among `others` on a lot whose things keep within
 * ±`limit`. Mounted things are left out; decks count only for a shelter, and shelters not for a
 * mover of 1 m² or less.
 */
export function planPush(
  movers: readonly PushThing[],
  others: readonly PushThing[],
  limit: number,
): PushPlan {
  const moving = movers.filter((m) => !m.mounted);
  const plan: PushPlan = { pushes: [], under: [] };
  if (moving.length === 0) return plan;
  const shelterMoving = moving.some((m) => m.shelter);
  const small = !shelterMoving && Math.max(...moving.map(area)) <= SMALL_MOVER_M2;
  const counted = others.filter(
    (o) => !o.mounted && (shelterMoving || !o.deck) && !(small && o.shelter),
  );

  const hits: { other: PushThing; depth: number; ax: number; az: number; big: boolean }[] = [];
  for (const o of counted) {
    let hit: { depth: number; ax: number; az: number; big: boolean } | null = null;
    for (const m of moving) {
      const ov = overlap(m, o);
      if (!ov || ov.depth <= MIN_DEPTH_M) continue;
      if (!hit || ov.depth > hit.depth) hit = { ...ov, big: area(o) >= BIG_SHARE * area(m) };
    }
    if (hit) hits.push({ other: o, ...hit });
  }
  plan.under = hits.map((h) => h.other.uid);
  if (hits.length === 0) return plan;

  let placed = moving;
  const bigs = hits.filter((h) => h.big);
  if (bigs.length > 0) {
    const worst = bigs.reduce((a, b) => (b.depth > a.depth ? b : a));
    // Away from the big thing: the overlap axis points from the mover to it.
    const shift = search(worst.depth / 2, -worst.ax, -worst.az, (dx, dz) =>
      moving.every((m) => {
        const s = at(m, m.x + dx, m.z + dz);
        return inside(s, limit) && bigs.every((b) => !deep(s, b.other));
      }),
    );
    if (shift) {
      plan.self = { ...shift, onto: worst.other.uid };
      placed = moving.map((m) => at(m, m.x + shift.dx, m.z + shift.dz));
    }
  }

  // The small things still under the movers, deepest first.
  const pushed = new Map<string, PushThing>();
  const small_ = hits
    .filter((h) => !h.big && placed.some((m) => deep(m, h.other)))
    .sort((a, b) => b.depth - a.depth);
  for (const h of small_) {
    const o = h.other;
    const blockers = (): PushThing[] => [
      ...placed,
      ...counted.filter((c) => c.uid !== o.uid && !pushed.has(c.uid)),
      ...pushed.values(),
    ];
    const shift = search(h.depth + PUSH_CLEAR_M, h.ax, h.az, (dx, dz) => {
      const s = at(o, o.x + dx, o.z + dz);
      return inside(s, limit) && blockers().every((b) => !deep(s, b));
    }) ?? { dx: h.ax * (h.depth + PUSH_CLEAR_M), dz: h.az * (h.depth + PUSH_CLEAR_M) };
    const moved = at(o, o.x + shift.dx, o.z + shift.dz);
    pushed.set(o.uid, moved);
    plan.pushes.push({ uid: o.uid, x: moved.x, z: moved.z });
  }
  return plan;
}

/** "a", "a and b", or "<n> things". */
function namesOf(names: readonly string[]): string {
  if (names.length > 2) return `${names.length} things`;
  return names.join(' and ');
}

/**
 * The word after a push: a slide off something ("one under it" when its name is unknown), with
 * or without things moved out of the way, or only the things moved; `undo` is the undo key's label.
 */
export function pushToast(
  slidOff: string | null | undefined,
  moved: readonly string[],
  undo: string,
): string {
  if (slidOff !== undefined) {
    const what = slidOff ?? 'one under it';
    if (moved.length === 0) return `Slid off the ${what} · ${undo} undoes it`;
    return `Slid off the ${what}; moved out of the way: ${namesOf(moved)} · ${undo} undoes it`;
  }
  return `Moved out of the way: ${namesOf(moved)} · ${undo} puts ${moved.length === 1 ? 'it' : 'them'} back`;
}
