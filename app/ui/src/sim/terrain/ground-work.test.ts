import { describe, expect, it } from 'vitest';
import type { Foundation } from '../design/types';
import { CLEARANCE_M, foundExtra, foundJob, supports, type FoundJob } from './foundations';
import { overlap, planPush, pushToast, type PushThing } from './push';
import { Ground, padsKey, shaderRing } from './ground';
import { gnoise } from './ground-paint';
import { Terrain } from './terrain';
import { gridOf } from './testing';
import { biomeById } from '../world/biomes';
import type { LandCover } from '../geodata/aerial';
import type { Mesh } from 'three';
import { footAt, LotPush, shoveAt } from './lot-push';
import { foundationBoxes } from './found-mesh';
import type { PlacedItem } from '../design/types';

/** A job with chosen tallest support and perimeter (P = 4 × (hw + hd)). */
function job(kind: Foundation, tallest: number, hw = 3, hd = 2): FoundJob {
  return {
    uid: 'a',
    kind,
    cx: 0,
    cz: 0,
    hw,
    hd,
    yaw: 0,
    floorY: 0,
    tallest,
    lowest: 0,
    highest: 0,
  };
}

describe('foundations', () => {
  it.each([
    // [kind, supports, tallest, half sizes (P = 20 for 3 × 2), price, text, why]
    [
      'blocks',
      6,
      0.5,
      280,
      'Leveling: 6 block stacks on pads, 4 stabilizer jacks',
      'stacks priced by height',
    ],
    ['skids', 4, 0.3, 208, 'Skids on 4 block stacks', 'skids priced per stack'],
    [
      'stem',
      0,
      0.6,
      4677,
      'Stepped stem wall, 66 ft around, to 2.0 ft tall',
      'a wall priced by length and height',
    ],
    [
      'piers',
      6,
      1,
      628,
      'Pier and beam: 6 footings, 6x6 posts to 3.3 ft, beams',
      'footings and beams',
    ],
    [
      'platform',
      6,
      1,
      628,
      'Post platform: 6 footings, 6x6 posts to 3.3 ft, beams',
      'as piers, its own name',
    ],
  ] as const)('%s: %d supports, %d m tall → $%d', (kind, n, tallest, price, text, _why) => {
    const x = foundExtra(job(kind, tallest), 'Cabin', n)!;
    expect(x.price).toBe(price);
    expect(x.priceHigh).toBe(1.5 * price);
    expect(x.name).toBe(`Cabin: ${text} (estimate)`);
    expect(x.vendor).toBe('Lumber yard / home center');
    expect(x.system).toBe('Foundations');
  });

  it('builds nothing to buy on grade', () => {
    expect(foundExtra(job('grade', 0), 'Shed', 4)).toBeNull();
  });

  it.each([
    ['piers', 6, 4, 4, 3, 'lines both ways every 2.4 m'],
    ['piers', 4, 6, 4, 3, 'the longer side counts, whichever way it runs'],
    ['blocks', 6, 4, 4, 2, 'blocks: two lines inside the long edges, inset 0.45 m'],
    ['skids', 2.4, 2, 3, 2, 'skids on a short base: spacing at most half the length'],
  ] as const)('%s on %d × %d m: %d × %d supports (%s)', (kind, w, d, along, across, _why) => {
    const s = supports(job(kind, 1, w / 2, d / 2));
    expect(s).toHaveLength(along * across);
    // Every support stands on the base.
    for (const p of s) {
      expect(Math.abs(p.x)).toBeLessThanOrEqual(w / 2);
      expect(Math.abs(p.z)).toBeLessThanOrEqual(d / 2);
    }
  });

  it('stands the floor above the highest ground, counting the support from the lowest', () => {
    const slope = (x: number) => 0.1 * x;
    const f = { cx: 0, cz: 0, hw: 3, hd: 2, yaw: 0 };
    expect(CLEARANCE_M).toMatchObject({
      piers: 0.46,
      platform: 0.46,
      stem: 0.3,
      skids: 0.2,
      blocks: 0,
    });
    const piers = foundJob('a', 'piers', f, slope);
    expect(piers.floorY).toBeCloseTo(0.3 + 0.46, 6);
    expect(piers.tallest).toBeCloseTo(0.6 + 0.46, 6);
    expect(foundJob('a', 'blocks', f, slope).tallest).toBeCloseTo(0.6 + 0.5, 6);
  });
});

const thing = (
  uid: string,
  x: number,
  z: number,
  w: number,
  d: number,
  more: Partial<PushThing> = {},
): PushThing => ({
  uid,
  x,
  z,
  hw: w / 2,
  hd: d / 2,
  rot: 0,
  ...more,
});

describe('foundation parts', () => {
  // Ground falling 0.2 m per metre toward +x under a 6 × 4 m base.
  const ground = (x: number) => -0.2 * x;
  const raised = (kind: Foundation): FoundJob =>
    foundJob('a', kind, { cx: 0, cz: 0, hw: 3, hd: 2, yaw: 0 }, ground);
  const top = (b: { y: number; h: number }) => b.y + b.h / 2;
  const bottom = (b: { y: number; h: number }) => b.y - b.h / 2;

  it('a stem wall runs round the base in about 0.6 m pieces from 0.15 m below ground to the floor', () => {
    const j = raised('stem');
    const parts = foundationBoxes(j, ground);
    expect(parts).toHaveLength(2 * 10 + 2 * 7);
    for (const b of parts) {
      expect(top(b)).toBeCloseTo(j.floorY, 9);
      expect(bottom(b)).toBeCloseTo(ground(b.x) - 0.15, 9);
      expect(Math.min(b.w, b.d)).toBe(0.2);
    }
  });

  it('block stacks reach the floor, cross every other course, and go two wide when tall', () => {
    const j = raised('blocks');
    const parts = foundationBoxes(j, ground);
    const blocks = parts.filter((b) => b.w === 0.39);
    expect(Math.max(...blocks.map(top))).toBeCloseTo(j.floorY, 9);
    // the downhill stacks stand taller than 0.91 m: two blocks a course
    const low = blocks.filter((b) => b.x > 2);
    const courses = new Map<string, number>();
    for (const b of low) courses.set(b.y.toFixed(3), (courses.get(b.y.toFixed(3)) ?? 0) + 1);
    expect(Math.max(...courses.values())).toBeGreaterThanOrEqual(2);
    expect(new Set(blocks.map((b) => b.yaw.toFixed(3)))).toEqual(new Set(['0.000', '1.571']));
    // pads under each stack and four jacks
    expect(parts.filter((b) => b.w === 0.41)).toHaveLength(supports(j).length);
    expect(parts.filter((b) => b.w === 0.05)).toHaveLength(4);
  });

  it('piers stand footings and posts to 0.12 m under the floor, braced when tall; a platform adds its deck', () => {
    const j = raised('platform');
    const parts = foundationBoxes(j, ground);
    const n = supports(j).length;
    expect(parts.filter((b) => b.w === 0.6)).toHaveLength(n);
    const posts = parts.filter((b) => b.w === 0.14);
    expect(posts).toHaveLength(n);
    for (const p of posts) expect(top(p)).toBeCloseTo(j.floorY - 0.12, 9);
    const braces = parts.filter((b) => b.tilt);
    expect(braces.length).toBe(posts.filter((p) => p.h > 1.22).length);
    expect(braces.length).toBeGreaterThan(0);
    expect(parts.filter((b) => b.w === 6.3 && b.d === 4.3)).toHaveLength(1);
  });
});

describe('pushing things aside', () => {
  it('puts a small bucket inside a shed without pushing it', () => {
    const bucket = thing('bucket', 0, 0, 0.7, 0.7);
    const shed = thing('shed', 0, 0, 3, 2.5, { shelter: true });
    const plan = planPush([bucket], [shed], 30);
    expect(plan).toEqual({ pushes: [], under: [] });
  });

  it('slides a cabin dropped half onto a larger barn off it, and leaves the barn', () => {
    const cabin = thing('cabin', 2, 0, 4, 4, { shelter: true });
    const barn = thing('barn', -3, 0, 8, 8, { shelter: true });
    const plan = planPush([cabin], [barn], 30);
    expect(plan.under).toEqual(['barn']);
    expect(plan.pushes).toEqual([]);
    expect(plan.self?.onto).toBe('barn');
    // Off the barn, away from it (+x), and clear of it within the 0.06 m the overlap test allows.
    const slid = { ...cabin, x: cabin.x + plan.self!.dx, z: cabin.z + plan.self!.dz };
    expect(plan.self!.dx).toBeGreaterThan(0);
    expect(overlap(slid, barn)?.depth ?? 0).toBeLessThanOrEqual(0.06);
  });

  it('pushes small things out along the overlap, deepest first, clear of each other', () => {
    const tank = thing('tank', 0, 0, 3, 3);
    const a = thing('a', 1.2, 0, 1, 1);
    const b = thing('b', -1.4, 0.2, 0.6, 0.6);
    const plan = planPush([tank], [a, b], 30);
    expect(plan.under.sort()).toEqual(['a', 'b']);
    expect(plan.pushes.map((p) => p.uid)).toEqual(['a', 'b']);
    const pa = plan.pushes[0];
    expect(pa.x).toBeGreaterThanOrEqual(1.5 + 0.5 + 0.3 - 0.06 - 1e-9);
    expect(plan.pushes[1].x).toBeLessThan(-1.5);
  });

  it('keeps mounted things and decks out of it', () => {
    const tank = thing('tank', 0, 0, 2, 2);
    const onRoof = thing('panel', 0, 0, 1, 1, { mounted: true });
    const deck = thing('deck', 0, 0, 5, 5, { deck: true });
    expect(planPush([tank], [onRoof, deck], 30).under).toEqual([]);
    expect(planPush([thing('cabin', 0, 0, 4, 4, { shelter: true })], [deck], 30).under).toEqual([
      'deck',
    ]);
    expect(planPush([onRoof], [tank], 30).under).toEqual([]);
  });

  it.each([
    [undefined, ['Tank'], 'Moved out of the way: Tank · ⌘Z puts it back'],
    [undefined, ['Tank', 'Barrel'], 'Moved out of the way: Tank and Barrel · ⌘Z puts them back'],
    [undefined, ['a', 'b', 'c'], 'Moved out of the way: 3 things · ⌘Z puts them back'],
    ['Barn', [], 'Slid off the Barn · ⌘Z undoes it'],
    [null, [], 'Slid off the one under it · ⌘Z undoes it'],
    ['Barn', ['Tank'], 'Slid off the Barn; moved out of the way: Tank · ⌘Z undoes it'],
  ] as const)('toast: slid off %s, moved %j', (off, moved, text) => {
    expect(pushToast(off, moved, '⌘Z')).toBe(text);
  });
});

describe('pushing on the lot', () => {
  // Models: a 8 m barn, a 4 m cabin, 1 m tanks; the cabin's box sits 1 m east of its origin.
  const SIZES: Record<string, [number, number, number]> = {
    barn: [4, 4, 0],
    cabin: [2, 2, 1],
    tank: [0.5, 0.5, 0],
    panel: [0.5, 0.5, 0],
  };
  const NAMES: Record<string, string> = { barn: 'Barn', cabin: 'Cabin', tank: 'Tank' };
  const lotOf = (items: PlacedItem[]) =>
    new LotPush({
      items: () => items,
      itemOf: (id) =>
        NAMES[id]
          ? ({ id, name: NAMES[id], category: id === 'tank' ? 'Water' : 'Shelter' } as never)
          : undefined,
      boxOf: (id) => {
        const [hw, hd, cx] = SIZES[id] ?? [0.5, 0.5, 0];
        return { cx, cz: 0, hw, hd };
      },
      half: () => 30,
      limit: () => 29.5,
    });

  it('turns a model box with its thing (the box centre turns about the origin)', () => {
    const f = footAt({ cx: 1, cz: 0, hw: 2, hd: 1 }, 5, 5, 90);
    expect([f.cx, f.cz, f.yaw]).toEqual([5 + Math.cos(Math.PI / 2), 4, Math.PI / 2]);
  });

  it('pushes two tanks and what rides on one aside, names them, and shoves each a little later', () => {
    const items: PlacedItem[] = [
      { uid: 'c', id: 'cabin', x: -1, z: 0, rot: 0 },
      { uid: 't1', id: 'tank', x: 1, z: 0.5, rot: 0 },
      { uid: 't2', id: 'tank', x: -1, z: -0.5, rot: 0 },
      { uid: 'p', id: 'panel', x: 1, z: 0.5, rot: 0, mount: { on: 't1', y: 1, tilt: 0 } },
    ];
    const push = lotOf(items);
    const plan = push.plan([items[0]], new Set());
    expect(plan.under.sort()).toEqual(['t1', 't2']);
    expect(LotPush.glowing(plan).sort()).toEqual(['t1', 't2']);
    const hint = push.hint([items[0]], plan)!;
    expect(hint.ok).toBe(false);
    expect(hint.blocks).toHaveLength(2);
    expect(hint.foot).toMatchObject({ cx: 0, cz: 0, hw: 2, hd: 2 });
    const done = push.apply(items, ['c'], new Set(), '⌘Z')!;
    expect(done.toast).toBe('Moved out of the way: Tank and Tank · ⌘Z puts them back');
    const t1 = items[1];
    const rider = items[3];
    // the panel rides along with its tank
    expect([rider.x - t1.x, rider.z - t1.z]).toEqual([0, 0]);
    expect(done.moves.map((m) => m.uid)).toEqual(expect.arrayContaining(['t1', 't2', 'p']));
    const [first, second] = done.moves.filter((m) => m.uid !== 'p');
    expect(second.delay - first.delay).toBeCloseTo(0.07, 9);
    expect(shoveAt(first, 0)).toEqual({ x: first.fromX, z: first.fromZ });
    expect(shoveAt(first, first.delay + 1)).toEqual({ x: first.x, z: first.z });
    // nothing under the cabin any more
    expect(push.plan([items[0]], new Set()).under).toEqual([]);
  });

  it('slides a cabin off a barn, naming the barn, within the lot', () => {
    const items: PlacedItem[] = [
      { uid: 'b', id: 'barn', x: 25, z: 0, rot: 0 },
      { uid: 'c', id: 'cabin', x: 26.5, z: 0, rot: 0 },
    ];
    const done = lotOf(items).apply(items, ['c'], new Set(), 'Ctrl Z')!;
    expect(done.toast).toBe('Slid off the Barn · Ctrl Z undoes it');
    expect(items[0]).toMatchObject({ x: 25, z: 0 });
    expect(Math.abs(items[1].x)).toBeLessThanOrEqual(29.5);
    expect(done.moves).toHaveLength(1);
  });
});

describe('the ground shader inputs', () => {
  it('cuts a parcel ring to at most 48 points (every ceil(n / 48)-th) and clears one of fewer than 3', () => {
    const ring = Array.from({ length: 120 }, (_, i): [number, number] => [
      Math.cos(i / 19),
      Math.sin(i / 19),
    ]);
    expect(shaderRing(ring)).toHaveLength(40);
    expect(shaderRing(ring.slice(0, 48))).toHaveLength(48);
    expect(shaderRing(ring.slice(0, 2))).toEqual([]);
    expect(shaderRing(null)).toEqual([]);
  });

  it('tells pads apart to 2 decimals of place and size and 3 of turn and level', () => {
    const pad = { x: 1.001, z: 2, hw: 1, hd: 1, rot: 0.1, y: 3, skirt: 1 };
    expect(padsKey([pad])).toBe(padsKey([{ ...pad, x: 1.004, skirt: 2 }]));
    expect(padsKey([pad])).not.toBe(padsKey([{ ...pad, y: 3.002 }]));
  });
});

/** A land cover of one tint over ±half metres (no shares: only the tint is read here). */
function plainCover(half: number, tint: [number, number, number]): LandCover {
  const n = 4;
  const cells = new Float32Array(n * n);
  return {
    half,
    n,
    d: (2 * half) / n,
    tree: cells,
    green: cells,
    bare: cells,
    water: cells,
    tint: new Float32Array(n * n * 3).map((_, k) => tint[k % 3]),
    treeShare: 0,
    greenShare: 0,
  };
}

describe('the ground tinted from land cover', () => {
  it('mixes the fine tint in near the lot, the wide one where the fine grid ends, and lets go', () => {
    const flat = () => 100;
    const t = new Terrain(
      36,
      -84,
      gridOf(201, 1, flat),
      gridOf(41, 400, flat),
      gridOf(11, 6000, flat),
      100,
      'tiles',
    );
    const ground = new Ground(t, biomeById('appalachian'), 31.8, 1);
    const near = ground.group.getObjectByName('ground-near') as Mesh;
    const pos = near.geometry.getAttribute('position');
    const col = near.geometry.getAttribute('color');
    const vertexAt = (x: number, z: number) => {
      for (let k = 0; k < pos.count; k++)
        if (Math.abs(pos.getX(k) - x) < 1e-3 && Math.abs(pos.getZ(k) - z) < 1e-3) return k;
      throw new Error(`no vertex at ${x}, ${z}`);
    };
    const rgb = (k: number) => [col.getX(k), col.getY(k), col.getZ(k)];
    const centre = vertexAt(0, 0);
    const edge = vertexAt(-70, 0);
    const before = [rgb(centre), rgb(edge)];
    ground.setCover(plainCover(60, [0.2, 0.1, 0.05]), plainCover(2500, [0.05, 0.1, 0.2]));
    // Centre: the fine tint, lifted, at 0.82 × (1 − 0.35) inside the lot; 70 m out: past the fine
    // grid, the wide tint at 0.75. The soft noise multiplies both.
    const expected = (was: number[], tint: number[], gain: number[], w: number, x: number) =>
      was.map(
        (c, i) => c * (1 - w) + (tint[i] * gain[i] + 0.01) * w * (0.94 + 0.12 * gnoise(x / 40, 0)),
      );
    const got = [rgb(centre), rgb(edge)];
    const want = [
      expected(before[0], [0.2, 0.1, 0.05], [1.25, 1.22, 1.15], 0.82 * 0.65, 0),
      expected(before[1], [0.05, 0.1, 0.2], [1.2, 1.18, 1.12], 0.75, -70),
    ];
    got.flat().forEach((v, i) => expect(v).toBeCloseTo(want.flat()[i], 5));
    ground.setCover(null, null);
    [rgb(centre), rgb(edge)].flat().forEach((v, i) => expect(v).toBeCloseTo(before.flat()[i], 6));
  });
});
