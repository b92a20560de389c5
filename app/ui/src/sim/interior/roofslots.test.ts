import { describe, expect, it } from 'vitest';
import { BUILTIN_INTERIORS } from './builtins';
import { productById } from './products';
import { rackSize, roofPlanCells, stoveFlues } from './roofslots';

const plan = { length: 6, slope_len: 3, pitch_deg: 30, solar_side: 1 };
const hiwatt = { w: 1.72, d: 1.13, pvW: 400 };

describe('roof plan cells', () => {
  it('lays 1.72 x 1.13 m panels long side along the ridge: six cells', () => {
    const c = roofPlanCells(plan, hiwatt);
    expect(c).toMatchObject({ landscape: true, pw: 1.72, ps: 1.13, capacity: 6 });
    expect(c.cells.map((x) => Math.round(Math.abs(x.x) * 100))).toEqual([0, 172, 172, 0, 172, 172]);
    expect(roofPlanCells(plan, { ...hiwatt, pvW: undefined }).capacity).toBe(0);
  });

  it('drops the cells a stove pipe on the panel side blocks; the other side blocks none', () => {
    const s0 = 0.2 + 1.13 / 2;
    const z = -s0 * Math.cos(Math.PI / 6);
    expect(roofPlanCells(plan, hiwatt, [{ x: 0, z }]).capacity).toBe(5);
    expect(roofPlanCells(plan, hiwatt, [{ x: 0, z: -z }]).capacity).toBe(6);
  });

  it('centres four panels in a free first row, else fills the free cells row by row', () => {
    const wide = { ...plan, length: 8 };
    const free = roofPlanCells(wide, hiwatt, [], 4);
    expect(free.cells.map((c) => [Math.round(c.x * 100), c.s > 1 ? 1 : 0])).toEqual([
      [-258, 0],
      [-86, 0],
      [86, 0],
      [258, 0],
    ]);
    const s0 = 0.2 + 1.13 / 2;
    const flue = { x: 0, z: -s0 * Math.cos(Math.PI / 6) };
    const around = roofPlanCells(wide, hiwatt, [flue], 4);
    expect(around.cells.filter((c) => c.s < 1).map((c) => Math.round(Math.abs(c.x) * 100))).toEqual(
      [258, 258],
    );
    expect(around.cells.map((c) => (c.s < 1 ? 0 : 1))).toEqual([0, 0, 1, 1]);
  });
});

describe('ground racks and stove pipes', () => {
  it('sizes a rack of two rows', () => {
    const r = rackSize(10, productById('renogy-200w')!);
    expect(r.cols).toBe(5);
    expect(r.w).toBeCloseTo(7.755, 6);
    expect(r.d).toBeCloseTo(1.645, 3);
    expect(rackSize(0, productById('renogy-200w')!).cols).toBe(1);
  });

  it('finds the pipes of wood stoves, none for a yurt wall flue without a plan', () => {
    const items = [
      { pid: 'dwarf-4kw', x: 1, y: 0.5, rot: 0 },
      { pid: 'dickinson-p12000', x: -1, y: 0, rot: 0 },
    ];
    expect(stoveFlues(BUILTIN_INTERIORS.cabin, items, false)).toEqual([{ x: 1, z: -0.5 }]);
    expect(stoveFlues(BUILTIN_INTERIORS.yurt, items, false)).toEqual([]);
    expect(stoveFlues(BUILTIN_INTERIORS.yurt, items, true)).toHaveLength(1);
  });
});
