import { describe, expect, it } from 'vitest';
import { placeGates } from './fence';
import { FT_TO_M } from '../units';
import { smartOutline, traceLoop, type Thing } from './outline';

const lot = { minX: -60, maxX: 60, minZ: -60, maxZ: 60 };
const box = (id: string, x: number, z: number, hw: number, hd: number, home = false): Thing => ({
  id,
  x,
  z,
  r: Math.hypot(hw, hd),
  hw,
  hd,
  rot: 0,
  home,
});
const GROW = 10 * FT_TO_M;

describe('Smart fill outline', () => {
  it('a compact settlement is fenced by a plain rectangle 10 ft out from everything', () => {
    const things = [
      box('home', 0, 0, 4, 3, true),
      box('shed', 6, 0, 1.5, 1.5),
      box('tote', 2, 4, 0.6, 0.6),
    ];
    const o = smartOutline(things, lot)!;
    expect(o.plain).toBe(true);
    expect(o.pts).toHaveLength(4);
    expect(o.leftOut).toBe(0);
    const xs = o.pts.map((p) => p[0]);
    const zs = o.pts.map((p) => p[1]);
    // The box is every thing grown 10 ft, to within a cell of 1 ft.
    const near = (v: number, want: number): void =>
      expect(Math.abs(v - want)).toBeLessThanOrEqual(FT_TO_M);
    near(Math.min(...xs), -4 - GROW);
    near(Math.max(...xs), 7.5 + GROW);
    near(Math.min(...zs), -3 - GROW);
    near(Math.max(...zs), 4.6 + GROW);
  });

  it('a settlement in an L leaves its big empty corner out, with a gate by the home door', () => {
    const things = [
      box('home', 0, 0, 4, 3, true),
      box('s1', 16, 0, 2, 2),
      box('s2', 30, 0, 2, 2),
      box('s3', 0, 16, 2, 2),
      box('s4', 0, 30, 2, 2),
    ];
    const o = smartOutline(things, lot)!;
    expect(o.plain).toBe(false);
    expect(o.pts).toHaveLength(6);
    expect(o.leftOutM2).toBeGreaterThan(200);
    // No thing's grown footprint is cut by the notch: every thing's centre is inside the outline.
    const inside = (x: number, z: number): boolean => {
      let c = false;
      for (let i = 0, j = o.pts.length - 1; i < o.pts.length; j = i++) {
        const [ax, az] = o.pts[i];
        const [bx, bz] = o.pts[j];
        if (az > z !== bz > z && x < ((bx - ax) * (z - az)) / (bz - az) + ax) c = !c;
      }
      return c;
    };
    for (const t of things) expect(inside(t.x, t.z)).toBe(true);
    expect(inside(25, 25)).toBe(false);
    const door: [number, number] = [0, -3.6];
    const [gate] = placeGates(o.pts, 1, door);
    const mid = [(gate.a[0] + gate.b[0]) / 2, (gate.a[1] + gate.b[1]) / 2];
    expect(Math.hypot(mid[0] - door[0], mid[1] - door[1])).toBeLessThan(GROW + 1);
  });

  it('a far thing is left outside; nothing on the lot gives no outline', () => {
    const o = smartOutline([box('home', 0, 0, 4, 3, true), box('far', 55, 55, 1, 1)], lot)!;
    expect(o.leftOut).toBe(1);
    expect(smartOutline([], lot)).toBeNull();
  });
});

describe('tracing kept cells', () => {
  const grid = (rows: string[]) => (i: number, j: number) => rows[j]?.[i] === '#';
  const all = { i0: 0, j0: 0, i1: 5, j1: 5 };

  it('traces one loop of corners, and refuses two areas or a pinch', () => {
    expect(traceLoop(grid(['###', '###']), all)).toEqual([
      [0, 0],
      [3, 0],
      [3, 2],
      [0, 2],
    ]);
    expect(traceLoop(grid(['##', '#.']), all)).toHaveLength(6);
    expect(traceLoop(grid(['#.#']), all)).toBeNull();
    expect(traceLoop(grid(['#.', '.#']), all)).toBeNull();
  });
});
