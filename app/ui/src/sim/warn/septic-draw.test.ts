import { Box3, Group, Mesh, MeshBasicMaterial, Vector3 } from 'three';
import { describe, expect, it } from 'vitest';
import { SEPTIC_LAYOUT as L, SepticDrawings, septicDrawing } from './septic-draw';

/** Ground that rises 0.1 m per metre toward +x. */
const slope = (x: number): number => 0.1 * x;

const named = (g: Group, part: string, name: string): Mesh[] =>
  (g.getObjectByName(part)!.children as Mesh[]).filter((m) => m.name === name);

const centre = (m: Mesh): Vector3 => new Box3().setFromObject(m).getCenter(new Vector3());

describe('septic drawing', () => {
  it.each([
    // Turned 0°: the layout's x axis is the lot's +x. Turned 90°: it points to −z.
    { rot: 0, axis: [1, 0] },
    { rot: 90, axis: [0, -1] },
  ])('traces the layout on the ground, turned $rot°', ({ rot, axis }) => {
    const g = septicDrawing({ x: 2, z: 3, rot }, null, slope);
    g.updateMatrixWorld(true);
    const along = (v: Vector3) => (v.x - 2) * axis[0] + (v.z - 3) * axis[1];
    expect(named(g, 'soil', 'trench')).toHaveLength(L.trenches.length);
    // Every strip vertex lies 2 cm over the ground under it.
    for (const m of g.getObjectByName('soil')!.children as Mesh[]) {
      const pos = m.geometry.getAttribute('position');
      for (let i = 0; i < pos.count; i++)
        expect(pos.getY(i)).toBeCloseTo(slope(pos.getX(i)) + 0.02, 5);
    }
    const risers = named(g, 'above', 'riser').map((m) => along(centre(m)));
    expect(risers.sort((a, b) => a - b)).toEqual([
      expect.closeTo(L.risers[0], 5),
      expect.closeTo(L.risers[1], 5),
    ]);
    const ports = named(g, 'above', 'port').map((m) => Math.round(along(centre(m)) * 10) / 10);
    expect(ports.sort((a, b) => a - b)).toEqual([4.2, 4.2, 4.2, 18, 18, 18]);
    expect(along(centre(named(g, 'above', 'cleanout')[0]))).toBeCloseTo(L.cleanOut, 5);
    expect(along(centre(named(g, 'above', 'lid')[0]))).toBeCloseTo(L.box, 5);
  });

  it.each([
    {
      name: 'a home 10 m off gets a pipe run to it',
      home: { x: -14, z: 0, r: 2 },
      run: 10 - 2 - 0.3,
    },
    { name: 'a home right at the clean-out gets none', home: { x: -6.5, z: 0, r: 2.3 }, run: 0 },
  ])('the house pipe: $name', ({ home, run }) => {
    const g = septicDrawing({ x: 0, z: 0, rot: 0 }, home, () => 0);
    const pipe = named(g, 'soil', 'house');
    if (run === 0) {
      expect(pipe).toHaveLength(0);
      return;
    }
    const box = new Box3().setFromObject(pipe[0]);
    // From the clean-out at −4 m toward the home, stopping short of its walls.
    expect(box.max.x).toBeCloseTo(L.cleanOut, 5);
    expect(box.min.x).toBeCloseTo(L.cleanOut - run, 5);
  });

  it('the x-ray shows the buried parts through the ground at their depths', () => {
    const g = septicDrawing({ x: 0, z: 0, rot: 0 }, null, slope);
    g.updateMatrixWorld(true);
    const ray = g.getObjectByName('xray')!;
    expect(ray.visible).toBe(false);
    for (const m of ray.children as Mesh[]) {
      const mat = m.material as MeshBasicMaterial;
      expect([mat.depthTest, mat.opacity]).toEqual([false, 0.55]);
    }
    const tank = new Box3().setFromObject(named(g, 'xray', 'tank')[0]);
    expect(tank.max.y).toBeCloseTo(-0.6, 5);
    expect(tank.min.y).toBeCloseTo(-2, 5);
    const chambers = named(g, 'xray', 'chamber').map((m) => new Box3().setFromObject(m));
    const mid = (L.trench.x0 + L.trench.x1) / 2;
    for (const c of chambers) {
      expect(c.max.y).toBeCloseTo(slope(mid) - 0.3, 5);
      expect(c.max.z - c.min.z).toBeCloseTo(0.86, 5);
    }
    expect(named(g, 'xray', 'pipe').length).toBe(4 + L.trenches.length);
  });

  it('redraws a system only when it or its home moves, drops removed ones, x-rays the selected one', () => {
    const scene = new Group();
    const d = new SepticDrawings(scene);
    const home = { x: -12, z: 0, r: 2 };
    const a = { uid: 'a', place: { x: 0, z: 0, rot: 0 }, home };
    const b = { uid: 'b', place: { x: 0, z: 20, rot: 0 }, home };
    d.update([a, b], () => 0);
    const first = d.drawing('a');
    d.update([a, b], () => 0);
    expect(d.drawing('a')).toBe(first);
    d.update([{ ...a, home: { ...home, x: -14 } }, b], () => 0);
    expect(d.drawing('a')).not.toBe(first);
    expect(first!.parent).toBeNull();
    d.select('b');
    expect(d.drawing('a')!.getObjectByName('xray')!.visible).toBe(false);
    expect(d.drawing('b')!.getObjectByName('xray')!.visible).toBe(true);
    d.update([a], () => 0);
    expect(d.drawing('b')).toBeUndefined();
    expect(scene.children).toHaveLength(1);
  });
});
