// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { clearPage, pageHost } from '../app/mount-testing';
import { Group, Object3D } from 'three';
import { mountWith } from '../app/mount';
import { fakeDeps } from '../app/testing';
import { Motion, motionOf } from './motion';

afterEach(clearPage);

function scene() {
  const root = new Group();
  const obj = new Object3D();
  root.add(obj);
  const motion = new Motion({ now: () => 0, random: () => 0.5, texture: () => null });
  return { obj, motion };
}

describe('motion', () => {
  it('a drop from 1 m lasts 0.70 s, bounces twice and puffs once; idle ticks answer false', () => {
    const { obj, motion } = scene();
    expect(motion.tick(0.016)).toBe(false);
    obj.position.set(0, 1, 0);
    motion.drop(obj, 0, 0, 0, 1);
    const heights: number[] = [];
    let t = 0;
    while (motion.busy(obj)) {
      motion.tick(0.005);
      t += 0.005;
      heights.push(obj.position.y);
    }
    expect(t).toBeCloseTo(0.7, 2);
    // rises after touching down: two visible bounces
    let bounces = 0;
    for (let i = 1; i + 1 < heights.length; i++)
      if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1] && heights[i] > 0.02)
        bounces++;
    expect(bounces).toBe(2);
    expect(motion.puffs).toBe(1);
    expect(obj.position.y).toBe(0);
    expect(obj.scale.y).toBe(1);
    // the dust settles, then nothing moves
    for (let i = 0; i < 200 && motion.tick(0.016); i++);
    expect(motion.tick(0.016)).toBe(false);
  });

  it('carrying lifts and grows the thing; landing starts above its place; a shove hops it over', () => {
    const { obj, motion } = scene();
    motion.pick(obj, 1);
    motion.carry(obj, 2, 0, 0);
    for (let i = 0; i < 60; i++) motion.tick(0.016);
    expect(obj.position.x).toBeCloseTo(2, 2);
    expect(obj.position.y).toBeCloseTo(0.42, 2);
    expect(obj.scale.x).toBeCloseTo(1.03, 2);
    motion.stopAll();
    expect(obj.position.toArray()).toEqual([2, 0, 0]);
    motion.land(obj, 2, 0.1);
    expect(obj.position.y).toBeCloseTo(1.6, 6);
    motion.shove(obj, 4, 0, 0, 1, 0);
    let top = 0;
    while (motion.busy(obj)) {
      motion.tick(0.01);
      top = Math.max(top, obj.position.y);
    }
    expect(top).toBeGreaterThan(0.3);
    expect(obj.position.x).toBe(4);
  });
});

describe('motion in the designer', () => {
  function mount() {
    const host = pageHost();
    const { app } = mountWith(host, {}, fakeDeps());
    app.doc.applyLayout({ v: 1, acres: 1, people: 1, items: [] }, false);
    return { app, lot: app.lot()!, motion: motionOf(app)! };
  }

  it('undo and redo stop every motion at once; a removed thing is forgotten', () => {
    const { app, lot, motion } = mount();
    const first = lot.addItem('ibc', 2, 2, 0, true)!;
    const a = app.objects.get(first)!;
    expect(motion.busy(a)).toBe(true);
    // an undo of another step still stops the landing: the tote stands at its spot, full size
    app.doc.mutate((s) => {
      s.people = 2;
    });
    app.doc.undo();
    expect(motion.busy(a)).toBe(false);
    expect(a.position.toArray()).toEqual([2, 0, 2]);
    expect(a.scale.toArray()).toEqual([1, 1, 1]);
    // undo takes a second tote away mid-landing: the motion lets go of it
    const second = lot.addItem('ibc', -3, 1, 0, true)!;
    const b = app.objects.get(second)!;
    expect(b.position.y).toBeGreaterThan(1);
    app.doc.undo();
    expect(app.objects.has(second)).toBe(false);
    expect(motion.objects()).not.toContain(b);
    app.doc.redo();
    expect(app.objects.get(second)!.position.toArray()).toEqual([-3, 0, 1]);
  });
});
