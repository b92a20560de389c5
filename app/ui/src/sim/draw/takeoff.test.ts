import { describe, expect, it } from 'vitest';
import { pathArea } from './area';
import { FT_TO_M } from '../units';
import { dripTakeoff, fenceTakeoff, pathTakeoff, takeoff } from './takeoff';
import { PATH_WIDTHS, SOURCES } from './materials';
import { readBuild } from './read';
import type { FenceBuild, PathBuild, Pt } from './types';

const ctx = { area: pathArea };
const ft = (x: number, z: number): Pt => [x * FT_TO_M, z * FT_TO_M];

/** A straight path of the given area at the barrow width (one line: no overlap). */
function path(
  type: PathBuild['type'],
  m2: number,
  width: PathBuild['width'] = 'barrow',
): PathBuild {
  const len = m2 / PATH_WIDTHS[width].m;
  return {
    kind: 'path',
    id: 'p',
    type,
    width,
    stops: [],
    lines: [
      [
        [0, 0],
        [len, 0],
      ],
    ],
    style: 'natural',
  };
}

const fence = (pts: Pt[], gates: number, type: FenceBuild['type'] = 'garden'): FenceBuild => ({
  kind: 'fence',
  id: 'f',
  type,
  pts,
  gates,
});

describe('path take-off', () => {
  it('chips over 40 m² are 8.0 cubic yards bought in bulk ($301), not 108 bags ($359.64)', () => {
    const t = pathTakeoff(path('chips', 40), ctx);
    expect(t.facts[1]).toBe('8.0 cubic yards of chips (108 bags of 2 cu ft)');
    expect(t.lines.map((l) => [l.name, l.qty, l.unit, l.price])).toEqual([
      ['Hardwood mulch, bulk', 8, 'cu yd', 256],
      ['Bulk delivery', 1, 'load', 45],
    ]);
    expect(t.lines[1].note).toBe('$20-70 by town');
    expect(t.total).toBe(301);
    expect(t.hours).toBe(5);
    expect(t.sources).toContain(SOURCES.chipDrop);
  });

  it('a short chip path is cheaper in bags than the 3-yard bulk minimum', () => {
    const t = pathTakeoff(path('chips', 5), ctx);
    expect(t.lines.map((l) => [l.name, l.qty])).toEqual([['Wood mulch, 2 cu ft bags', 14]]);
    expect(t.total).toBe(46.62);
  });

  it('gravel: a stone base bought by the half ton with its delivery, top bags, fabric and edging; many bags warn', () => {
    const t = pathTakeoff(path('gravel', 40), ctx);
    expect(t.lines.map((l) => [l.name, l.qty, l.unit])).toEqual([
      ['Crushed stone #57 (base), bulk', 5, 'tons'],
      ['Stone delivery', 1, 'load'],
      ['Top gravel, 0.5 cu ft bags', 72, 'bags'],
      ['Landscape fabric, 4 x 100 ft', 2, 'rolls'],
      ['Steel edging, 8 ft pieces', 37, 'pieces'],
    ]);
    expect(t.facts).toContain('4.6 tons of crushed stone for the base');
    expect(t.hours).toBe(13.3);
    expect(t.warnings).toEqual([]);
    const pea = pathTakeoff(path('pea', 40), ctx);
    expect(pea.lines[0]).toMatchObject({
      name: 'Pea gravel, 0.5 cu ft bags',
      qty: 144,
      price: 826.56,
    });
    expect(pea.warnings).toEqual([
      '144 bags is a lot to haul: about 3.5 tons. Bulk delivery may be easier.',
    ]);
  });

  it('stepping stones every 2 ft, two abreast on a wide path; grass needs nothing; wheelchair width adds the access advice', () => {
    expect(pathTakeoff(path('stones', 10 * FT_TO_M * 0.91), ctx).lines[0].qty).toBe(5);
    const wide = pathTakeoff(path('stones', 10 * FT_TO_M * 1.22, 'cart'), ctx);
    expect(wide.lines[0].qty).toBe(10);
    expect(wide.hours).toBe(1);
    const grass = pathTakeoff(path('grass', 40, 'wheelchair'), ctx);
    expect(grass.lines).toEqual([]);
    expect(grass.hours).toBe(0);
    expect(grass.facts[0]).toBe('108 ft of path, 431 sq ft');
    expect(grass.facts[1]).toMatch(/^Keep it at least 36 in wide/);
    expect(grass.sources).toEqual([SOURCES.access]);
  });

  it('two lines over the same ground count it once', () => {
    const one = pathArea(
      [
        [
          [0, 0],
          [10, 0],
        ],
      ],
      1,
    );
    const twice = pathArea(
      [
        [
          [0, 0],
          [10, 0],
        ],
        [
          [0, 0],
          [10, 0],
        ],
      ],
      1,
    );
    expect(one).toBeCloseTo(10, 5);
    expect(twice).toBeCloseTo(10, 5);
    const crossing = pathArea(
      [
        [
          [0, 0],
          [10, 0],
        ],
        [
          [5, -5],
          [5, 5],
        ],
      ],
      1,
    );
    expect(crossing).toBeGreaterThan(18.5);
    expect(crossing).toBeLessThan(19.5);
  });
});

describe('fence take-off', () => {
  it('a 40 × 40 ft garden fence with one gate', () => {
    const t = fenceTakeoff(fence([ft(0, 0), ft(40, 0), ft(40, 40), ft(0, 40)], 1));
    expect(t.lines.map((l) => [l.name, l.qty, l.unit, l.price])).toEqual([
      ['Welded wire garden fence, 4 ft', 2, 'rolls of 100 ft', 259.98],
      ['Steel T-posts, 6 ft', 15, 'posts', 85.35],
      ['Treated wood posts, 8 ft (corners, braces, gate posts)', 10, 'posts', 169.9],
      ['Tube gate, 12 ft', 1, 'gates', 159.99],
    ]);
    expect(t.total).toBe(675.22);
    expect(t.hours).toBe(16);
    expect(t.facts[0]).toBe('160 ft around, 4 corners, 1 gate');
    expect(t.food).toBe(true);
    expect(t.warnings).toEqual([]);
  });

  it('a 12 ft gate on 13 ft runs does not fit and says so; two posts are not a closed fence', () => {
    const t = fenceTakeoff(fence([ft(0, 0), ft(13, 0), ft(13, 13), ft(0, 13)], 1, 'field'));
    expect(t.warnings).toEqual([
      "1 of the 1 gate didn't fit: a 12 ft gate needs a straight run of 14 ft or more.",
    ]);
    expect(t.lines.some((l) => l.name === 'Tube gate, 12 ft')).toBe(false);
    expect(t.food).toBe(false);
    const open = fenceTakeoff(fence([ft(0, 0), ft(20, 0)], 0));
    expect(open.warnings).toEqual(['Click at least 3 corners to close a fence.']);
    expect(open.facts[0]).toBe('20 ft around, 2 corners, 0 gates');
  });
});

describe('drip take-off', () => {
  const drip = (lift: number) =>
    dripTakeoff({
      kind: 'drip',
      id: 'd',
      source: 't',
      beds: ['a', 'b'],
      lines: [
        [
          [0, 0],
          [10 * FT_TO_M, 0],
        ],
        [
          [0, 0],
          [0, 20 * FT_TO_M],
        ],
      ],
      lift,
    });

  it('a tank on the ground gives 0.6 psi and asks for a 4 ft stand; on a 4 ft stand, 2.4 psi and no warning', () => {
    const ground = drip(0);
    expect(ground.facts).toEqual([
      '30 ft of mainline to 2 beds, 32 ft of emitter tubing',
      'About 0.6 psi from 1.5 ft of head (0.433 psi a foot).',
    ]);
    expect(ground.warnings).toHaveLength(1);
    expect(ground.warnings[0]).toMatch(
      /^A tank on the ground gives about 0\.6 psi; the kit needs 2\./,
    );
    expect(ground.warnings[0]).toMatch(
      /Set the tank on a stand about 4 ft high, or add a small pump\.$/,
    );
    expect(ground.lines.map((l) => l.qty)).toEqual([1, 1, 1]);
    expect(ground.total).toBe(101.92);
    expect(ground.hours).toBe(2);
    const stand = drip(4);
    expect(stand.facts[1]).toBe('About 2.4 psi from 5.5 ft of head (0.433 psi a foot).');
    expect(stand.warnings).toEqual([]);
  });
});

describe('stored drawings', () => {
  it('reads builds whose fields make one and refuses the rest', () => {
    const good = {
      kind: 'fence',
      id: 'f',
      type: 'garden',
      pts: [
        [0, 0],
        [1, 0],
        [1, 1],
      ],
    };
    expect(readBuild(good)).toMatchObject({ gates: 0 });
    expect(readBuild({ ...good, type: 'barbed' })).toBeNull();
    expect(
      readBuild({
        kind: 'path',
        id: 'p',
        type: 'chips',
        width: 'walk',
        stops: [],
        lines: [[[0, 'x']]],
      }),
    ).toBeNull();
    expect(readBuild({ kind: 'drip', id: 'd', source: 't', beds: ['a'], lines: [] })).toMatchObject(
      { lift: 0 },
    );
    const b = readBuild({
      kind: 'path',
      id: 'p',
      type: 'dirt',
      width: 'walk',
      stops: [],
      lines: [
        [
          [0, 0],
          [10, 0],
        ],
      ],
    });
    expect(takeoff(b!, ctx).hours).toBe(0.6);
  });
});
