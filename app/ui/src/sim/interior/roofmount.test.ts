// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { clearPage, pageHost } from '../app/mount-testing';
import { Group, Mesh, Vector3, type Object3D } from 'three';
import { COMPONENTS } from '../app/components';
import { mountWith } from '../app/mount';
import { fakeDeps } from '../app/testing';
import { motionOf } from '../joins/motion';
import { joinsOf } from '../joins/ops';
import { loadedNear } from '../models/detailed';
import { mountLook, refreshedMount, ROOF_MODULE } from './roofmount';
import { nearObject } from './testing';

afterEach(() => {
  clearPage();
  loadedNear.delete('cabin');
});

const drawn = (o: Object3D): boolean => o.layers.isEnabled(0);

/** The direction the module's cells tilt down toward, in the panel's frame. */
function downhill(obj: Object3D): Vector3 {
  const cells = obj.getObjectByName(ROOF_MODULE)!;
  cells.updateMatrixWorld(true);
  const top = cells.children[0].children[0];
  const toPanel = (v: Vector3) => v.applyMatrix4(top.matrixWorld);
  const mid = toPanel(new Vector3(0, 0, 0));
  const end = toPanel(new Vector3(1, 0, 0));
  return end.sub(mid);
}

describe('a roof-mounted panel', () => {
  it('takes its height and tilt from the roof point; none keeps the mount', () => {
    const m = { on: 'h', y: 3, tilt: 10 };
    expect(refreshedMount(m, { y: 3.4, tilt: 26.6 })).toEqual({ on: 'h', y: 3.42, tilt: 26.6 });
    expect(refreshedMount(m, null)).toBe(m);
  });

  it('shows a flat module at the tilt in place of its stand, and the stand again off the roof', () => {
    const obj = new Group();
    const stand = new Mesh();
    const later = new Mesh();
    obj.add(stand);
    const placed: { mount?: { on: string; y: number; tilt: number } } = {
      mount: { on: 'h', y: 3, tilt: 30 },
    };
    const roof = { w: 1.72, d: 1.13, face: '+x' };
    mountLook(placed, obj, roof);
    const module = obj.getObjectByName(ROOF_MODULE)!;
    expect(drawn(stand)).toBe(false);
    module.traverse((o) => expect(drawn(o)).toBe(true));
    // +x faces down the slope: the module's slope runs down toward +x at 30°.
    const d = downhill(obj);
    expect(d.x).toBeGreaterThan(0);
    expect(Math.atan2(-d.y, d.x) * (180 / Math.PI)).toBeCloseTo(30, 6);
    // A part arriving later (the detailed model) is hidden too; the same tilt keeps the module.
    obj.add(later);
    mountLook(placed, obj, roof);
    expect(obj.getObjectByName(ROOF_MODULE)).toBe(module);
    expect(drawn(later)).toBe(false);
    placed.mount!.tilt = 18.04;
    mountLook(placed, obj, { ...roof, face: '-z' });
    expect(obj.getObjectByName(ROOF_MODULE)).not.toBe(module);
    const z = downhill(obj);
    expect(z.z).toBeLessThan(0);
    expect(Math.abs(z.x)).toBeLessThan(1e-9);
    delete placed.mount;
    mountLook(placed, obj, roof);
    expect(obj.getObjectByName(ROOF_MODULE)).toBeUndefined();
    expect([drawn(stand), drawn(later)]).toEqual([true, true]);
  });

  it('in the designer: sits on its host and lies flat; the stand-only panel keeps its stand', () => {
    const host = pageHost();
    // The cabin's roof as its loaded model has it.
    loadedNear.set('cabin', nearObject('cabin'));
    const { app, dispose } = mountWith(host, {}, fakeDeps(), COMPONENTS);
    app.doc.mutate((s) => (s.items = [{ uid: 'home0001', id: 'cabin', x: 0, z: 0, rot: 0 }]));
    // Where the roof snapping puts a 400 W panel dragged over the roof's side.
    const spot = [1, -1]
      .map((k) => joinsOf(app)!.snap({ uid: null, id: 'solar400' }, 0, k * 1.2))
      .find((s) => s?.mount)!;
    expect(spot.mount!.tilt).toBeGreaterThan(10);
    const { x, z, rot } = spot;
    app.doc.mutate((s) => {
      s.items.push(
        { uid: 'panel001', id: 'solar400', x, z, rot, mount: { on: 'home0001', y: 9, tilt: 0 } },
        { uid: 'panel002', id: 'panel200', x, z, rot, mount: { on: 'home0001', y: 9, tilt: 0 } },
      );
    });
    const panel = app.objects.get('panel001')!;
    const mount = app.state.items.find((p) => p.uid === 'panel001')!.mount!;
    // The roof under the panel set its height and tilt; the object stands on the host at it.
    expect(mount.y).toBeCloseTo(spot.mount!.y, 6);
    expect(mount.tilt).toBeCloseTo(spot.mount!.tilt, 6);
    expect(panel.position.y).toBeCloseTo(app.objects.get('home0001')!.position.y + mount.y, 9);
    expect(panel.getObjectByName(ROOF_MODULE)).toBeDefined();
    expect(app.objects.get('panel002')!.getObjectByName(ROOF_MODULE)).toBeUndefined();
    // On raised ground the home stands higher, and a carried rider goes where its host's roof is.
    const onGround = app.ground.baseY.bind(app.ground);
    app.ground.baseY = (p) => (p.uid === 'home0001' ? 1.5 : onGround(p));
    app.doc.mutate((s) => (s.people = 2));
    const home = app.objects.get('home0001')!;
    expect(home.position.y).toBeCloseTo(1.5, 9);
    expect(panel.position.y).toBeCloseTo(1.5 + mount.y, 9);
    const lot = app.lot()!;
    lot.select('home0001');
    lot.beginCarry();
    lot.carryTo(
      app.state.items.find((p) => p.uid === 'home0001')!,
      2,
      0,
    );
    expect(motionOf(app)!.targetOf(panel)!.y).toBeCloseTo(1.5 + mount.y, 9);
    lot.endCarry();
    app.doc.mutate((s) => delete s.items[1].mount);
    expect(panel.getObjectByName(ROOF_MODULE)).toBeUndefined();
    dispose();
  });
});
