import { describe, expect, it } from 'vitest';
import { clearRect, type Rect } from './clear-rect';

const US = 975 / 610;
const WORLD = 959 / 426;
const overlaps = (a: Rect, b: Rect) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

// An element of 1024 × 650 (the map at 1100 × 700) with 28 px kept at its edges and a heading
// band across the top.
const BOUNDS: Rect = [28, 28, 996, 622];
const HEADING: Rect = [0, 0, 1024, 92];

describe('clearRect', () => {
  it.each([
    [
      'a tall legend bottom right: the band left of it, below the heading',
      [HEADING, [716, 380, 1024, 650]],
      US,
      [28, 92, 716, 622],
    ],
    [
      'a wide picture beside a legend bottom left: the band above the legend',
      [HEADING, [8, 400, 340, 650]],
      WORLD,
      [28, 92, 996, 400],
    ],
    [
      'a folded legend, short, bottom right: the band above it is the bigger one',
      [HEADING, [716, 570, 1024, 650]],
      US,
      [28, 92, 996, 570],
    ],
    [
      'a zoom panel on the edge does not push the picture into the corner below it for a few pixels',
      [HEADING, [948, 96, 1016, 238], [8, 340, 416, 650]],
      WORLD,
      [28, 92, 948, 340],
    ],
    [
      'a legend along the whole bottom: above it whatever the shape',
      [HEADING, [0, 500, 1024, 650]],
      US,
      [28, 92, 996, 500],
    ],
    [
      'side panels left and right: the gap between them',
      [
        [0, 0, 420, 650],
        [700, 60, 1024, 650],
      ],
      US,
      [420, 28, 700, 622],
    ],
    ['a panel outside the bounds changes nothing', [[1000, 0, 1024, 650]], US, BOUNDS],
  ] as const)('%s', (_reason, obstacles, aspect, expected) => {
    const rect = clearRect(BOUNDS, obstacles, aspect);
    expect(rect).toEqual(expected);
    for (const ob of obstacles) expect(overlaps(rect, ob)).toBe(false);
  });

  it('keeps the whole bounds when the panels leave no clear part (a tiny window)', () => {
    const tiny: Rect = [28, 28, 372, 272];
    const panels: Rect[] = [
      [0, 0, 400, 120],
      [0, 100, 400, 300],
    ];
    expect(clearRect(tiny, panels, US)).toEqual(tiny);
  });

  it('of two bands that show the picture alike, takes the one nearer the middle', () => {
    // A square picture: a 300 × 600 band beside the panel and a 1000 × 300 band above it.
    const bounds: Rect = [0, 0, 1000, 600];
    const rect = clearRect(bounds, [[300, 300, 1000, 600]], 1);
    expect(rect).toEqual([0, 0, 1000, 300]);
  });
});
