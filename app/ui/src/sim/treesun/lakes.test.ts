import { describe, expect, it } from 'vitest';
import { InstancedMesh, Matrix4, Scene, Vector3 } from 'three';
import { floodCells, LAKE_NAME, lakeTools } from './lakes';

/** Two bowls 200 m apart with a ridge between, each 0.9 m deep at 28.5 m from its centre. */
const bowls = (x: number, z: number): number =>
  Math.min(Math.hypot(x, z), Math.hypot(x - 200, z)) ** 2 / 900;

describe('capture lakes', () => {
  it('floods the low ground round the start and never jumps a ridge into the next hollow', () => {
    const cells = floodCells(bowls, 0, 0, 2500, 6);
    expect(cells.length).toBeGreaterThan(50);
    for (const [x, z] of cells) expect(Math.hypot(x, z)).toBeLessThanOrEqual(28.5);
    expect(cells.some(([x]) => x > 100)).toBe(false);
  });

  it('stops at the radius on flat ground', () => {
    const cells = floodCells(() => 4, 10, -10, 50, 10);
    expect(cells.length).toBeGreaterThan(60);
    for (const [x, z] of cells) expect(Math.hypot(x - 10, z + 10)).toBeLessThanOrEqual(50);
  });

  it('lays the tiles 0.35 m above the start and takes them all away again', () => {
    const scene = new Scene();
    const tools = lakeTools(scene, bowls);
    const n = tools.addLake(0, 0, 2500, 6) + tools.addLake(200, 0, 2500, 6);
    const lakes = scene.children.filter((c) => c.name === LAKE_NAME) as InstancedMesh[];
    expect(lakes).toHaveLength(2);
    expect(lakes.reduce((s, m) => s + m.count, 0)).toBe(n);
    const m = new Matrix4();
    lakes[0].getMatrixAt(0, m);
    expect(new Vector3().setFromMatrixPosition(m).y).toBeCloseTo(0.35);
    tools.clearLakes();
    expect(scene.children).toEqual([]);
  });
});
