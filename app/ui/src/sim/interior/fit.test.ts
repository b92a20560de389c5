import { describe, expect, it } from 'vitest';
import type { FitItem } from '../types';
import { BUILTIN_INTERIORS } from './builtins';
import { CO_ALARM_WARNING, fitIssues, needsMet } from './fit';
import { findSpot } from './findspot';
import {
  INTERIOR_NEEDS,
  INTERIOR_PRODUCTS,
  interiorProductsFor,
  productById,
  productSizeText,
} from './products';
import {
  ceilingAt,
  clampToFloor,
  floorArea,
  itemBox,
  parseInteriorSpec,
  scaleSpec,
  type InteriorSpec,
} from './spec';

const spec = (id: string): InteriorSpec => BUILTIN_INTERIORS[id];
const msgs = (s: InteriorSpec, items: FitItem[], fixtures: string[] = [], index = 0) =>
  fitIssues(s, items, fixtures)
    .filter((x) => x.index === index)
    .map((x) => x.msg);

describe('interior specs', () => {
  it('holds the 26 built-in spaces, 16 needs and 34 products with unique ids', () => {
    expect(Object.keys(BUILTIN_INTERIORS)).toHaveLength(26);
    expect(INTERIOR_NEEDS).toHaveLength(16);
    expect(new Set(INTERIOR_PRODUCTS.map((p) => p.id)).size).toBe(34);
    expect(interiorProductsFor('cold').map((p) => p.id)).toEqual([
      'dometic-dmc4101',
      'danby-dff101',
      'dometic-cfx5-55im',
      'bougerv-crd2-52',
    ]);
  });

  it.each([
    ['version 2', '{"v":2,"floor":{"x0":0}}', false],
    ['text that is not JSON', 'not json', false],
    ['no floor', { v: 1 }, false],
    ['version 1 with a floor', JSON.stringify(spec('cabin')), true],
  ])('%s is read as a spec: %s', (_why, input, ok) => {
    expect(parseInteriorSpec(input) !== undefined).toBe(ok);
  });

  it('fills defaults: a round floor gets a cone ceiling, a rectangle a gable, kind hard', () => {
    const round = parseInteriorSpec({ v: 1, floor: { x0: -2, x1: 2, y0: -2, y1: 2 }, round: 2 })!;
    expect([round.profile, round.kind, round.use]).toEqual(['cone', 'hard', 'home']);
    expect(parseInteriorSpec({ v: 1, floor: {} })!.profile).toBe('gable');
  });

  it('scales the floor, the ceilings and openings along their wall; a stretch keeps heights', () => {
    const s = scaleSpec(spec('cabin'), 2, 0.5, 1);
    expect(s.floor).toEqual({ x0: -4.26, x1: 4.26, y0: -0.8, y1: 0.875, z: 0.31 });
    const onX = s.openings.find((o) => o.face === '+X')!;
    const onY = s.openings.find((o) => o.face === '+Y')!;
    expect([onX.w, onX.h, onY.w]).toEqual([0.45, 0.9, 2.4]);
    expect(scaleSpec(spec('belltent'), 2, 3, 1).round).toBe(5);
    expect(scaleSpec(spec('cabin'), 1)).toBe(spec('cabin'));
  });

  it('measures floors and ceilings by profile', () => {
    expect(floorArea(spec('cabin'))).toBeCloseTo(4.26 * 3.35, 6);
    expect(floorArea(spec('yurt'))).toBeCloseTo(Math.PI * 3.05 ** 2, 6);
    const cabin = spec('cabin');
    expect(ceilingAt(cabin, 0.075)).toBeCloseTo(2.8, 6); // the ridge over the middle
    expect(ceilingAt(cabin, 1.75)).toBeCloseTo(2.1, 6);
    expect(ceilingAt(spec('tipi'), 0, 2.35)).toBeCloseTo(0.05, 6);
    expect(ceilingAt(spec('geodome'), 0, 0)).toBeCloseTo(2.45, 6);
    expect(ceilingAt(spec('modular'), 3, 4)).toBe(2.44);
  });

  it('keeps an item on a round floor when clamped', () => {
    const item = { pid: 'litime-12v200', x: 5, y: 5, rot: 0 };
    const yurt = spec('yurt');
    clampToFloor(yurt, item, productById(item.pid)!);
    const b = itemBox(productById(item.pid)!, item, [item], productById);
    for (const [x, y] of [
      [b.x0, b.y0],
      [b.x1, b.y1],
      [b.x0, b.y1],
      [b.x1, b.y0],
    ])
      expect(Math.hypot(x, y)).toBeLessThanOrEqual(yurt.round! + 0.0011);
  });

  it('writes a size in inches and centimetres', () => {
    expect(productSizeText(productById('dometic-dmc4101')!)).toBe(
      '24 x 28 x 60 in · 60 x 70 x 152 cm',
    );
  });
});

describe('fit checks', () => {
  const cabin = spec('cabin');

  it('refuses a product in a shelter it is not for, with its own reason', () => {
    expect(msgs(spec('walltent'), [{ pid: 'dwarf-4kw', x: 0, y: 1.7, rot: 0 }])).toContain(
      productById('dwarf-4kw')!.notFor,
    );
    expect(msgs(cabin, [{ pid: 'winnerwell-nomad-m', x: 0, y: 0, rot: 0 }])).toContain(
      "A tent stove isn't a listed home heater: in a cabin, yurt or tiny house use a listed stove like the Dwarf",
    );
  });

  it('sits a cooktop in its counter at the counter top, with no clearance failure', () => {
    const counter = { pid: 'diy-counter-6ft', x: 0, y: 1.75 - 0.305, rot: 0 };
    const beside = { pid: 'suburban-2burner', x: 1.6, y: 1.5, rot: 0 };
    expect(msgs(cabin, [counter, beside], [], 1)).toContain('Needs to sit in a counter');
    const inside = { ...beside, x: 0.3, y: 1.45 };
    const items = [counter, inside];
    expect(itemBox(productById(inside.pid)!, inside, items, productById).z0).toBeCloseTo(0.91, 9);
    const issues = fitIssues(cabin, items, ['kidde-co-battery']);
    expect(issues.filter((x) => x.level === 'fail' || /clearance/.test(x.msg))).toEqual([]);
  });

  it('finds the centre pole, the low tipi wall and a fridge door facing a wall', () => {
    expect(msgs(spec('belltent'), [{ pid: 'litime-12v200', x: 0, y: 0, rot: 0 }])).toContain(
      'Hits the centre pole',
    );
    const tipi = spec('tipi');
    const stove = { pid: 'cylinder-scout', x: 2.05, y: 0, rot: 0 };
    const b = itemBox(productById(stove.pid)!, stove, [stove], productById);
    const ceiling = Math.round(ceilingAt(tipi, b.y1, b.x1) * 100);
    expect(msgs(tipi, [stove])).toContain(
      `Too tall: 51 cm here, the ceiling is ${ceiling} cm (move it toward the middle)`,
    );
    // Back to +Y, so the door opens toward −Y; its front stands 0.4 m from the −Y wall.
    const fridge = (s: InteriorSpec) => {
      const d = productById('dometic-dmc4101')!.d;
      return { pid: 'dometic-dmc4101', x: 0, y: s.floor.y0 + 0.4 + d / 2, rot: 0 };
    };
    expect(msgs(cabin, [fridge(cabin)])).toContain(
      'Too close to the wall: needs front clearance (Door swing)',
    );
    const tent = spec('walltent');
    expect(msgs(tent, [fridge(tent)])).toContain(
      'Too close to the canvas: needs front clearance (Door swing)',
    );
  });

  it('warns once per burning appliance without a CO alarm; the alarm clears both', () => {
    const items: FitItem[] = [
      { pid: 'diy-counter-6ft', x: 0, y: 1.445, rot: 0 },
      { pid: 'suburban-2burner', x: 0.3, y: 1.45, rot: 0 },
      { pid: 'dwarf-4kw', x: 1.8, y: -1.6 + 0.152 + 0.1205, rot: 180 },
    ];
    expect(fitIssues(cabin, items).filter((x) => x.level === 'fail')).toEqual([]);
    const co = fitIssues(cabin, items).filter((x) => x.msg === CO_ALARM_WARNING);
    expect(co.map((x) => [x.index, x.level])).toEqual([
      [1, 'warn'],
      [2, 'warn'],
    ]);
    const withAlarm = fitIssues(cabin, items, ['kidde-co-battery']);
    expect(withAlarm.filter((x) => x.msg === CO_ALARM_WARNING)).toEqual([]);
  });

  it('reports overlaps on both items, each message once', () => {
    const a = { pid: 'litime-12v200', x: 0, y: 0, rot: 0 };
    const issues = fitIssues(cabin, [a, { ...a }]);
    expect(issues.filter((x) => x.msg.startsWith('Overlaps')).map((x) => x.index)).toEqual([0, 1]);
  });

  it('counts the needs a fit-out meets, through fixtures, panels and a power station', () => {
    const met = needsMet({
      items: [
        { pid: 'winnerwell-nomad-m', x: 0, y: 0, rot: 0 },
        { pid: 'ecoflow-dp3', x: 1, y: 0, rot: 0 },
        { pid: 'nope', x: 1, y: 0, rot: 0 },
      ],
      fixtures: ['kidde-co-battery'],
      solar: { pid: 'renogy-200w', count: 2 },
    });
    expect([...met].sort()).toEqual(
      ['battery', 'charger', 'co', 'cook', 'heat', 'inverter', 'solar'].sort(),
    );
  });
});

describe('finding a spot', () => {
  it('puts a bed in the cabin against the −X end wall', () => {
    const cabin = spec('cabin');
    const bed = productById('zinus-rv-sq')!;
    const spot = findSpot(cabin, [], bed)!;
    expect(spot.rot).toBe(90);
    expect(itemBox(bed, spot, [spot], productById).x0).toBeCloseTo(cabin.floor.x0, 3);
    expect(fitIssues(cabin, [spot]).filter((x) => x.level === 'fail')).toEqual([]);
  });

  it('answers none when every spot adds a failure or the product is not allowed', () => {
    expect(findSpot(spec('outhouse'), [], productById('zinus-rv-sq')!)).toBeUndefined();
    expect(findSpot(spec('walltent'), [], productById('dwarf-4kw')!)).toBeUndefined();
  });

  it('sits a cooktop inside the counter already placed', () => {
    const cabin = spec('cabin');
    const counter = findSpot(cabin, [], productById('diy-counter-6ft')!)!;
    const cook = findSpot(cabin, [counter], productById('suburban-2burner')!)!;
    expect(msgs(cabin, [counter, cook], ['kidde-co-battery'], 1)).toEqual([]);
  });
});
