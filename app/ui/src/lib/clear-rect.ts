// Where a picture rests when panels float over part of its canvas: the largest rectangle that no
// panel covers, judged by how big it shows a picture of a given shape. The map and the world view
// fit their projection into it; the designer centres its camera on it.

/** A rectangle as [x0, y0, x1, y1], in the canvas's CSS pixels. */
export type Rect = readonly [number, number, number, number];

/** A clear rectangle showing the picture at this share of the biggest size still counts as best. */
export const NEAR_BEST = 0.9;

const width = (r: Rect) => r[2] - r[0];
const height = (r: Rect) => r[3] - r[1];

function overlaps(a: Rect, b: Rect): boolean {
  return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

/** The rectangle grown by `by` on every side. */
export function inflate(r: Rect, by: number): Rect {
  return [r[0] - by, r[1] - by, r[2] + by, r[3] + by];
}

/** The width at which a picture of `aspect` (width / height) fits the rectangle. */
function fittedWidth(r: Rect, aspect: number): number {
  return Math.min(width(r), height(r) * aspect);
}

/** The four rectangles left of, right of, above and below `ob` inside `r` (some may be empty). */
function sidesOf(r: Rect, ob: Rect): Rect[] {
  return [
    [r[0], r[1], Math.min(r[2], ob[0]), r[3]],
    [Math.max(r[0], ob[2]), r[1], r[2], r[3]],
    [r[0], r[1], r[2], Math.min(r[3], ob[1])],
    [r[0], Math.max(r[1], ob[3]), r[2], r[3]],
  ];
}

/**
 * The part of `bounds` clear of every obstacle where a picture of `aspect` (width / height) rests:
 * of the clear rectangles that show it nearly as big as the biggest does (NEAR_BEST), the one
 * whose middle is nearest the middle of `bounds`, so a small panel on one edge does not push the
 * picture into a corner for a few pixels more. Each obstacle that reaches into the rectangle is
 * passed on one of its four sides: a panel in a corner leaves the band beside it or the band above
 * or below it. With no clear part at all (a window smaller than its panels), `bounds` itself: the
 * picture then rests under the panels rather than vanishing.
 */
export function clearRect(bounds: Rect, obstacles: readonly Rect[], aspect: number): Rect {
  const found: Rect[] = [];
  const visit = (r: Rect, i: number): void => {
    if (width(r) <= 0 || height(r) <= 0) return;
    if (i === obstacles.length) {
      found.push(r);
      return;
    }
    const ob = obstacles[i];
    if (!overlaps(r, ob)) visit(r, i + 1);
    else for (const side of sidesOf(r, ob)) visit(side, i + 1);
  };
  visit(bounds, 0);
  if (found.length === 0) return bounds;
  const biggest = Math.max(...found.map((r) => fittedWidth(r, aspect)));
  const cx = (bounds[0] + bounds[2]) / 2;
  const cy = (bounds[1] + bounds[3]) / 2;
  const offMiddle = (r: Rect) => Math.hypot((r[0] + r[2]) / 2 - cx, (r[1] + r[3]) / 2 - cy);
  let best = found[0];
  let bestOff = Infinity;
  for (const r of found) {
    if (fittedWidth(r, aspect) < NEAR_BEST * biggest) continue;
    const off = offMiddle(r);
    if (off < bestOff) {
      best = r;
      bestOff = off;
    }
  }
  return best;
}

/** Whether `r` lies inside `bounds` with no obstacle over any of it. */
export function inView(r: Rect, bounds: Rect, obstacles: readonly Rect[]): boolean {
  const inside = r[0] >= bounds[0] && r[1] >= bounds[1] && r[2] <= bounds[2] && r[3] <= bounds[3];
  return inside && !obstacles.some((ob) => overlaps(r, ob));
}

/**
 * How far to move `shown` so that it lies inside `clear`, the least on each axis: nothing when it
 * does already; centred on an axis where it is larger than `clear`.
 */
export function shiftInto(shown: Rect, clear: Rect): [number, number] {
  const along = (a0: number, a1: number, c0: number, c1: number) => {
    if (a1 - a0 > c1 - c0) return (c0 + c1) / 2 - (a0 + a1) / 2;
    if (a0 < c0) return c0 - a0;
    if (a1 > c1) return c1 - a1;
    return 0;
  };
  return [
    along(shown[0], shown[2], clear[0], clear[2]),
    along(shown[1], shown[3], clear[1], clear[3]),
  ];
}
