import { describe, expect, it } from 'vitest';
import { Group, LOD, Vector3, type Object3D } from 'three';
import { BUILTIN_INTERIORS } from './builtins';
import type { DetailRecord } from '../models/detailed';
import { meshRoofSlots, roofSlotCount, roofSlotsFromMesh } from './meshslots';
import { productById } from './products';
import { renderFitOut } from './render';
import { nearObject } from './testing';
import { roofPlanCells } from './roofslots';

const renogy = productById('renogy-200w')!;

/** A placed home with its loaded detail. */
function home(id: string, scale = 1): { obj: Object3D; detail: DetailRecord } {
  const obj = new Group();
  obj.userData.modelId = id;
  obj.scale.setScalar(scale);
  obj.position.set(5, 0, -3);
  obj.rotation.y = 0.7;
  const lod = new LOD();
  lod.addLevel(nearObject(id), 0);
  obj.add(lod);
  const detail: DetailRecord = { lod, roof: [], spinners: [], clips: new Map(), movers: [] };
  return { obj, detail };
}

describe('roof slots from a model mesh', () => {
  it("lays panels on the cabin's roof, in the roof plane and clear of its edges", () => {
    const { obj, detail } = home('cabin');
    const found = meshRoofSlots(obj, detail, renogy, [])!;
    expect(found.slots.length).toBeGreaterThanOrEqual(2);
    const n = found.normal;
    expect(n.y).toBeGreaterThan(0.3);
    expect(n.y).toBeLessThan(0.995);
    // Every panel lies in the plane (its up axis is the face's normal), lifted off it alike.
    const offs = found.slots.map((s) => s.p.dot(n));
    for (const s of found.slots) {
      const up = new Vector3(0, 1, 0).applyQuaternion(s.q);
      expect(up.dot(n)).toBeCloseTo(1, 5);
    }
    expect(Math.max(...offs) - Math.min(...offs)).toBeLessThan(1e-6);
    // Panels do not overlap: centres at least a panel's narrow side apart.
    for (let i = 0; i < found.slots.length; i++)
      for (let j = i + 1; j < found.slots.length; j++)
        expect(found.slots[i].p.distanceTo(found.slots[j].p)).toBeGreaterThan(
          Math.min(found.pw, found.ps),
        );
    // The home's place and turn on the lot do not move its slots; its scale does.
    const moved = home('cabin');
    moved.obj.position.set(-20, 0, 40);
    moved.obj.rotation.y = -2;
    const again = meshRoofSlots(moved.obj, moved.detail, { w: renogy.w, d: renogy.d + 1e-6 }, []);
    expect(again!.slots).toHaveLength(found.slots.length);
    again!.slots.forEach((s, i) => expect(s.p.distanceTo(found.slots[i].p)).toBeLessThan(1e-4));
    const big = home('cabin', 1.5);
    const scaled = roofSlotsFromMesh('cabin', big.detail.lod!.levels[0].object, big.obj, renogy);
    expect(scaled.slots.length).toBeGreaterThan(found.slots.length);
  });

  it('is cached per model, scale, panel size and stove pipes', () => {
    const { obj, detail } = home('cabin');
    const a = meshRoofSlots(obj, detail, renogy, []);
    expect(meshRoofSlots(obj, detail, renogy, [])).toBe(a);
    expect(meshRoofSlots(obj, detail, renogy, [{ x: 0.3, z: 0.2 }])).not.toBe(a);
  });

  it('a stove pipe through the panel face takes the slots around it', () => {
    const { obj, detail } = home('cabin');
    const free = meshRoofSlots(obj, detail, renogy, [])!;
    const at = free.slots[0].p;
    const piped = meshRoofSlots(obj, detail, renogy, [{ x: at.x, z: at.z }])!;
    expect(piped.slots.length).toBeLessThan(free.slots.length);
    expect(piped.slots.some((s) => s.p.distanceTo(at) < 0.05)).toBe(false);
  });

  it('gives none for roofs that hold no panels, a plan, an unloaded model or no product', () => {
    const yurt = home('yurt');
    expect(meshRoofSlots(yurt.obj, yurt.detail, renogy, [])).toBeUndefined();
    expect(roofSlotCount(yurt.obj, yurt.detail, renogy, [])).toBe(0);
    const { obj, detail } = home('cabin');
    expect(meshRoofSlots(obj, detail, undefined, [])).toBeUndefined();
    expect(roofSlotCount(obj, detail, undefined, [])).toBe(0);
    const facet = { ...detail, lod: undefined };
    expect(meshRoofSlots(obj, facet, renogy, [])).toBeUndefined();
    const plan = { length: 6, slope_len: 3, pitch_deg: 30, solar_side: 1 };
    const planned = { ...detail, roofPlan: plan };
    expect(meshRoofSlots(obj, planned, renogy, [])).toBeUndefined();
    expect(roofSlotCount(obj, planned, renogy, [])).toBe(roofPlanCells(plan, renogy).capacity);
    expect(roofSlotCount(obj, detail, renogy, [])).toBe(
      meshRoofSlots(obj, detail, renogy, [])!.slots.length,
    );
  });

  it('draws the panels the roof takes in its slots and the rest on the rack', () => {
    const { obj, detail } = home('cabin');
    detail.interior = BUILTIN_INTERIORS.cabin;
    const slots = meshRoofSlots(obj, detail, renogy, [])!.slots.length;
    const ground = { x: 6, y: 0, z: 0, rot: 0, n: 10 - slots };
    renderFitOut(obj, detail, {
      items: [],
      fixtures: [],
      solar: { pid: renogy.id, count: 10, ground },
    });
    const onRack = { roof: 0, rack: 0 };
    obj.getObjectByName('fitout')!.traverse((o) => {
      if (o.name === 'fit-panel') onRack[o.parent?.name === 'fit-rack' ? 'rack' : 'roof']++;
    });
    expect(onRack).toEqual({ roof: slots, rack: 10 - slots });
  });
});
