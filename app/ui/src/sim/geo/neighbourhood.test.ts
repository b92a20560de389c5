import { describe, expect, it } from 'vitest';
import { biomeById } from '../world/biomes';
import { lotHalf } from '../world/lot';
import { sceneryLayout } from '../scenery/build';
import { BUILT_KINDS } from '../scenery/flora-kinds';
import { blockedCells, neighbourhoodBlock, type NeighbourhoodGround } from './neighbourhood';

/** A made-up neighbourhood: one 10 m square house, a 6 m road along x, one pole. */
const AROUND: NeighbourhoodGround = {
  r: 305,
  buildings: [
    {
      ring: [
        [60, 60],
        [70, 60],
        [70, 70],
        [60, 70],
      ],
    },
  ],
  roads: [
    {
      pts: [
        [-200, -80],
        [200, -80],
      ],
      w: 6,
    },
  ],
  infra: [{ x: 30, z: -30 }],
};

describe('the ground a neighbourhood takes', () => {
  it.each([
    [65, 65, true, 'under the house'],
    [71, 65, true, 'within the margin + 0.5 m of its wall'],
    [72, 65, false, 'past it'],
    [0, -77, true, 'within half the road and the margin'],
    [0, -76, false, 'beside the road'],
    [31, -31, true, 'the 3 × 3 cells round the pole'],
    [33, -30, false, 'beyond them'],
    [5000, -80, false, 'outside the grid nothing is blocked'],
  ])('(%d, %d) blocked: %s (%s)', (x, z, want) => {
    expect(blockedCells(AROUND)(x, z)).toBe(want);
  });

  it('reads only a neighbourhood as one, and makes its cells once', () => {
    expect(neighbourhoodBlock(null)).toBeNull();
    expect(neighbourhoodBlock({ r: 305 })).toBeNull();
    const block = neighbourhoodBlock(AROUND)!;
    expect(block.r).toBe(305);
    expect(neighbourhoodBlock(AROUND)).toBe(block);
  });

  it("keeps the scenery's houses and fences beyond its radius + 250 m, and flora off its cells", () => {
    const half = lotHalf(1);
    const biome = biomeById('smalltown');
    const q = { near: 0.8, far: 0.5 };
    const free = sceneryLayout(biome, half, q).flora;
    const near = (kind: string) => BUILT_KINDS.has(kind);
    const builtClose = (bands: typeof free.bands) =>
      bands
        .filter((b) => near(b.kind))
        .flatMap((b) => b.items.filter((i) => Math.hypot(i.x, i.z) < 555));
    expect(builtClose(free.bands).length).toBeGreaterThan(0);
    const everywhere = { r: 305, blocked: (x: number) => x > 0 };
    const kept = sceneryLayout(biome, half, q, null, everywhere).flora;
    expect(builtClose(kept.bands)).toEqual([]);
    for (const b of kept.bands) for (const i of b.items) expect(i.x, b.kind).toBeLessThanOrEqual(0);
    for (const p of kept.veg) expect(p.x).toBeLessThanOrEqual(0);
  });
});
