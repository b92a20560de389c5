// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import {
  BoxGeometry,
  Group,
  Mesh,
  MeshBasicMaterial,
  PerspectiveCamera,
  Plane,
  Vector3,
  type Object3D,
} from 'three';
import { createCatalog } from '../catalog';
import { GHOST_UID, LotInteraction, type LotHost } from './controller';
import { emptyLayout, type DesignLayout, type PlacedItem } from '../design/types';
import { lotLimit, lotSide } from './lot';
import { LotPush } from '../terrain/lot-push';

const { byId } = createCatalog();
const SIZE = 600;

/** A lot seen from straight above, 60 m across the canvas; things are 1 m boxes tagged with their uid. */
class FakeLot {
  state: DesignLayout = { ...emptyLayout(), people: 2, acres: 1 };
  undo: string[] = [];
  toasts: string[] = [];
  layer = new Group();
  objects = new Map<string, Object3D>();
  canvas = document.createElement('canvas');
  root = document.createElement('div');
  camera = new PerspectiveCamera(2 * Math.atan(30 / 50) * (180 / Math.PI), 1, 0.1, 500);
  t = 0;
  uid = 0;
  doorToggles = 0;
  host: LotHost;

  constructor() {
    this.camera.position.set(0, 50, 0);
    this.camera.up.set(0, 0, -1);
    this.camera.lookAt(0, 0, 0);
    this.camera.updateMatrixWorld();
    this.canvas.getBoundingClientRect = () => new DOMRect(0, 0, SIZE, SIZE);
    this.root.getBoundingClientRect = () => new DOMRect(0, 0, SIZE, SIZE);
    this.root.append(this.canvas);
    document.body.append(this.root);
    document.elementFromPoint = () => this.canvas;
    const material = new MeshBasicMaterial();
    this.host = {
      root: this.root,
      canvas: this.canvas,
      camera: this.camera,
      controls: { enabled: true, target: new Vector3(), update: () => undefined },
      rayGround: (ray) => ray.intersectPlane(new Plane(new Vector3(0, 1, 0), 0), new Vector3()),
      ghostMaterial: material,
      layer: this.layer,
      state: () => this.state,
      snapshot: () => JSON.stringify(this.state),
      commit: (before) => {
        if (before === JSON.stringify(this.state)) return false;
        this.undo.push(before);
        return true;
      },
      mutate: (change) => {
        const before = JSON.stringify(this.state);
        change(this.state);
        this.sync();
        return this.host.commit(before);
      },
      newUid: () => 'n' + ++this.uid,
      sync: () => this.sync(),
      object: (uid) => this.objects.get(uid),
      itemOf: (id) => byId.get(id),
      footprint: () => 1,
      makeModel: () => new Mesh(new BoxGeometry(1, 1, 1), material),
      limit: () => lotLimit(this.state.acres),
      halfLot: () => lotSide(this.state.acres) / 2,
      view: () => '3d',
      toast: (text) => this.toasts.push(text),
      render: () => undefined,
      selected: () => undefined,
      seat: (uid) => this.seat(uid),
      clickMover: () => {
        this.doorToggles++;
        return true;
      },
      now: () => this.t,
      frame: () => () => undefined,
    };
  }

  seat(uid: string): void {
    const t = this.state.items.find((i) => i.uid === uid);
    const o = this.objects.get(uid);
    if (t && o) {
      o.position.set(t.x, 0.5, t.z);
      o.updateMatrixWorld();
    }
  }

  sync(): void {
    for (const t of this.state.items) {
      if (!this.objects.has(t.uid)) {
        const m = new Mesh(new BoxGeometry(1, 1, 1), new MeshBasicMaterial());
        m.userData.uid = t.uid;
        this.objects.set(t.uid, m);
      }
      this.seat(t.uid);
    }
    for (const uid of [...this.objects.keys()])
      if (!this.state.items.some((t) => t.uid === uid)) this.objects.delete(uid);
  }

  put(...things: PlacedItem[]): void {
    this.state.items.push(...things);
    this.sync();
  }

  undoOnce(): void {
    this.state = JSON.parse(this.undo.pop()!) as DesignLayout;
    this.sync();
  }
}

/** Screen point of a lot position (x, z). */
const at = (x: number, z: number): [number, number] => [SIZE / 2 + x * 10, SIZE / 2 + z * 10];

function pointer(
  type: string,
  [x, y]: [number, number],
  opts: { shift?: boolean; buttons?: number } = {},
): PointerEvent {
  return new PointerEvent(type, {
    clientX: x,
    clientY: y,
    button: 0,
    buttons: opts.buttons ?? (type === 'pointerup' ? 0 : 1),
    shiftKey: opts.shift ?? false,
    bubbles: true,
    pointerId: 1,
  });
}

function click(lot: FakeLot, p: [number, number], shift = false): void {
  lot.canvas.dispatchEvent(pointer('pointerdown', p, { shift }));
  lot.canvas.dispatchEvent(pointer('pointerup', p, { shift }));
}

function drag(lot: FakeLot, from: [number, number], to: [number, number], shift = false): void {
  lot.canvas.dispatchEvent(pointer('pointerdown', from, { shift }));
  lot.canvas.dispatchEvent(
    pointer('pointermove', [(from[0] + to[0]) / 2, (from[1] + to[1]) / 2], { shift }),
  );
  lot.canvas.dispatchEvent(pointer('pointermove', to, { shift }));
  lot.canvas.dispatchEvent(pointer('pointerup', to, { shift }));
}

describe('working on the lot', () => {
  let lot: FakeLot;
  let lotUi: { bar: HTMLElement; box: HTMLElement };
  let act: LotInteraction;

  beforeEach(() => {
    document.body.replaceChildren();
    lot = new FakeLot();
    lotUi = { bar: document.createElement('div'), box: document.createElement('div') };
    act = new LotInteraction(lot.host, lotUi);
    act.bindCanvas();
    lot.put(
      { uid: 'a', id: 'cabin', x: -10, z: 0, rot: 0 },
      { uid: 'b', id: 'ibc', x: 0, z: 0, rot: 0 },
      { uid: 'c', id: 'barrel', x: 10, z: 0, rot: 0 },
    );
  });

  it('Shift-clicks build and shrink the selection', () => {
    click(lot, at(-10, 0));
    expect(act.sel).toEqual({ selected: 'a', group: [] });
    click(lot, at(0, 0), true);
    click(lot, at(10, 0), true);
    expect(act.sel).toEqual({ selected: 'a', group: ['b', 'c'] });
    click(lot, at(-10, 0), true);
    expect(act.sel).toEqual({ selected: 'b', group: ['c'] });
    click(lot, at(20, 20));
    expect(act.sel).toEqual({ selected: null, group: [] });
  });

  it('a box over nothing keeps the selection; over three selects them, Delete removes them in one step', () => {
    click(lot, at(0, 0));
    drag(lot, at(-20, 10), at(20, 20), true);
    expect(lot.toasts.pop()).toBe('Nothing in that box');
    expect(act.sel.selected).toBe('b');
    drag(lot, at(-15, -5), at(15, 5), true);
    expect(lot.toasts.pop()).toBe('3 selected · drag one to move them together · Del removes them');
    expect(act.sel).toEqual({ selected: 'b', group: ['a', 'c'] });
    act.deleteSelected();
    expect(lot.toasts.pop()).toBe('Removed 3 things');
    expect(lot.state.items).toEqual([]);
    lot.undoOnce();
    expect(lot.state.items.map((t) => t.uid)).toEqual(['a', 'b', 'c']);
  });

  it('dragging carries what rides on the thing; one undo puts all back', () => {
    lot.put({ uid: 'p', id: 'panel200', x: -9, z: 0, rot: 0, mount: { on: 'a', y: 3, tilt: 20 } });
    drag(lot, at(-10, 0), at(-4, 6));
    const moved = (uid: string) => lot.state.items.find((t) => t.uid === uid)!;
    expect([moved('a').x, moved('a').z]).toEqual([-4, 6]);
    expect([moved('p').x, moved('p').z]).toEqual([-3, 6]);
    expect(lot.undo).toHaveLength(1);
    lot.undoOnce();
    expect([moved('a').x, moved('p').x]).toEqual([-10, -9]);
  });

  it('while the drawing tool captures it follows the hover; a press it takes pauses orbiting until released', () => {
    const seen: string[] = [];
    let takes = false;
    lot.host.toolCapturing = () => true;
    lot.host.toolClick = (x, y) => void seen.push(`click ${x},${y}`);
    lot.host.toolPointer = (phase, x, y) => {
      seen.push(`${phase} ${x},${y}`);
      return phase === 'press' && takes;
    };
    lot.canvas.dispatchEvent(pointer('pointermove', [5, 5], { buttons: 0 }));
    click(lot, [7, 7]);
    expect(lot.host.controls.enabled).toBe(true);
    takes = true;
    lot.canvas.dispatchEvent(pointer('pointerdown', [10, 10]));
    expect(lot.host.controls.enabled).toBe(false);
    lot.canvas.dispatchEvent(pointer('pointermove', [40, 10]));
    lot.canvas.dispatchEvent(pointer('pointerup', [40, 10]));
    expect(lot.host.controls.enabled).toBe(true);
    expect(seen).toEqual([
      'hover 5,5',
      'press 7,7',
      'click 7,7',
      'press 10,10',
      'drag 40,10',
      'release 40,10',
    ]);
    expect(act.sel.selected).toBeNull();
  });

  it('a thing clicked under the inspector is eased up to just above it; one in sight stays put', () => {
    const frames: ((ms: number) => void)[] = [];
    lot.host.frame = (fn) => {
      frames.push(fn);
      return () => undefined;
    };
    // the inspector over the lower third of the canvas
    lot.host.selectionPanel = () => new DOMRect(100, 400, 400, 200);
    click(lot, at(0, 0));
    expect(frames).toHaveLength(0);
    lot.put({ uid: 'd', id: 'crate', x: 0, z: 15, rot: 0 });
    click(lot, at(0, 15));
    expect(act.sel.selected).toBe('d');
    for (let ms = 0; frames.length > 0; ms += 400) frames.shift()!(ms);
    lot.camera.updateMatrixWorld();
    const shown = new Vector3(0, 0.5, 15).project(lot.camera);
    expect(((1 - shown.y) / 2) * SIZE).toBeCloseTo(400 - 48, -1);
    expect(lot.host.controls.target.z).toBeGreaterThan(4);
    expect(lot.undo).toHaveLength(0);
  });

  it('a press and release on a thing is a click: it may toggle a door and records no history', () => {
    click(lot, at(0, 0));
    expect(lot.doorToggles).toBe(1);
    expect(lot.undo).toHaveLength(0);
  });

  it('turning by the handle records one step; R turns riders along', () => {
    lot.put({ uid: 'p', id: 'panel200', x: -9, z: 0, rot: 0, mount: { on: 'a', y: 3, tilt: 20 } });
    click(lot, at(-10, 0));
    act.rotateSelected(90);
    const p = lot.state.items.find((t) => t.uid === 'p')!;
    expect(lot.state.items.find((t) => t.uid === 'a')!.rot).toBe(90);
    expect(p.rot).toBe(90);
    expect(p.x).toBeCloseTo(-10, 9);
    expect(p.z).toBeCloseTo(-1, 9);
    expect(lot.undo).toHaveLength(1);
  });

  it('a double click right after a clearing click brings the selection back; placing clicks quiet it', () => {
    click(lot, at(0, 0), false);
    click(lot, at(10, 0), true);
    click(lot, at(20, 20));
    expect(act.sel.selected).toBeNull();
    lot.t += 300;
    lot.canvas.dispatchEvent(
      new MouseEvent('dblclick', { clientX: at(20, 20)[0], clientY: at(20, 20)[1] }),
    );
    expect(act.sel).toEqual({ selected: 'b', group: ['c'] });
    click(lot, at(20, 20));
    lot.t += 800;
    lot.canvas.dispatchEvent(
      new MouseEvent('dblclick', { clientX: at(20, 20)[0], clientY: at(20, 20)[1] }),
    );
    expect(act.sel.selected).toBeNull();
  });

  it('placing by click: the bar, a thing at the spot, Shift to keep placing', () => {
    act.startPlacing('ibc', false);
    const name = byId.get('ibc')!.name;
    expect(lotUi.bar.textContent).toBe(
      `Placing ${name} · click the lot · Shift-click to place more · Esc to stop`,
    );
    expect(lotUi.bar.querySelector('b')!.textContent).toBe(name);
    expect(lot.root.classList.contains('is-placing')).toBe(true);
    click(lot, at(5.2, -7.1), true);
    expect(act.placing).not.toBeNull();
    click(lot, at(6, 8));
    expect(act.placing).toBeNull();
    expect(lot.root.classList.contains('is-placing')).toBe(false);
    expect(lot.state.items.slice(3).map((t) => [t.id, t.x, t.z])).toEqual([
      ['ibc', 5, -7],
      ['ibc', 6, 8],
    ]);
    expect(act.sel.selected).toBe(lot.state.items[4].uid);
    act.startPlacing('ibc', true);
    expect(lotUi.bar.textContent).toBe(`Placing ${name} · click the lot`);
    act.startPlacing('no-such-thing', false);
    expect(act.placing).toBeNull();
  });

  it('a snap spot near the pointer takes the ghost, the drop and a carry, and names the join by the pointer', () => {
    const docks: string[] = [];
    // a spot 1 m north of anything within 3 m of the cabin at (-10, 0), mounted for a panel
    lot.host.snapSpot = (moving, x, z) =>
      Math.hypot(x + 10, z) < 3
        ? {
            x: -10,
            z: 1,
            rot: 90,
            label: `Joins ${moving.uid ?? 'new'}`,
            ...(moving.id === 'panel200' ? { mount: { on: 'a', y: 2.5, tilt: 20 } } : {}),
          }
        : null;
    lot.host.dock = (text) => docks.push(text);
    const snapped: string[][] = [];
    lot.host.snapped = (uids) => snapped.push([...uids]);
    const previews: (string | null)[] = [];
    lot.host.previewJoins = (moving) =>
      previews.push(moving.map((m) => `${m.uid}@${m.x},${m.z}`).join(' '));
    lot.host.clearPreview = () => previews.push(null);
    act.startPlacing('panel200', false);
    lot.canvas.dispatchEvent(pointer('pointermove', at(-11, 1), { buttons: 0 }));
    expect(act.ghost!.position.y).toBe(2.5);
    // on a host standing on raised ground the ghost stands where the mount puts it
    lot.host.mountY = (m) => 1.25 + m.y;
    lot.canvas.dispatchEvent(pointer('pointermove', at(-11, 1.2), { buttons: 0 }));
    expect(act.ghost!.position.y).toBe(3.75);
    expect(docks.at(-1)).toBe('Joins new');
    // the joins the ghost would make are previewed at its spot
    expect(previews.at(-1)).toBe(`${GHOST_UID}@-10,1`);
    click(lot, at(-11, 1));
    expect(lot.state.items.at(-1)).toMatchObject({
      x: -10,
      z: 1,
      rot: 90,
      mount: { on: 'a', y: 2.5, tilt: 20 },
    });
    expect(docks.at(-1)).toBe('');
    // carried near the cabin the barrel takes the spot; carried away it leaves it and the label hides
    expect(previews.at(-1)).toBeNull();
    previews.length = 0;
    drag(lot, at(10, 0), at(-9, 0));
    expect(lot.state.items.find((t) => t.uid === 'c')).toMatchObject({ x: -10, z: 1, rot: 90 });
    expect(docks).toContain('Joins c');
    // the spot caught once (the middle of the drag was out of reach); previewed, then cleared
    expect(snapped).toEqual([['c']]);
    expect(previews).toEqual(['c@0.5,0', 'c@-10,1', null]);
    drag(lot, at(-10, 1), at(5, 5));
    expect(lot.state.items.find((t) => t.uid === 'c')).toMatchObject({ x: 5, z: 5 });
    expect(docks.at(-1)).toBe('');
  });

  it('adds at a free spot with a toast; people step up by the model that is fewer', () => {
    lot.state.items = [];
    lot.sync();
    act.addItemAuto('panel200');
    expect(lot.toasts.pop()).toBe('Added BLUETTI PV200S 200 W folding solar panel');
    expect(lot.state.items.map((t) => [t.id, t.x, t.z])).toEqual([['panel200', 1.5, 2]]);
    lot.put(
      { uid: 'm1', id: 'man', x: 20, z: 20, rot: 0 },
      { uid: 'm2', id: 'man', x: 22, z: 20, rot: 0 },
      { uid: 'w1', id: 'woman', x: 24, z: 20, rot: 0 },
    );
    act.changePeople(1);
    expect(lot.state.people).toBe(4);
    expect(lot.state.items.at(-1)!.id).toBe('woman');
    lot.state.people = 12;
    const count = lot.state.items.length;
    act.changePeople(1);
    expect(lot.state.items.length).toBe(count);
  });

  it('the handle turns the thing toward the pointer in 15° steps, one step in history', () => {
    click(lot, at(-10, 0));
    drag(lot, at(-8.15, 0), at(-10, -5));
    expect(lot.state.items.find((t) => t.uid === 'a')!.rot).toBe(90);
    expect(lot.undo).toHaveLength(1);
  });

  it('a double click on a thing selects its system; alone it says it is not joined', () => {
    lot.canvas.dispatchEvent(
      new MouseEvent('dblclick', { clientX: at(10, 0)[0], clientY: at(10, 0)[1] }),
    );
    expect(act.sel).toEqual({ selected: 'c', group: [] });
    expect(lot.toasts.pop()).toBe(`${byId.get('barrel')!.name} isn't joined to anything yet`);
  });

  it('duplicates beside the original and selects the copy', () => {
    click(lot, at(0, 0));
    act.duplicateSelected();
    const copy = lot.state.items.at(-1)!;
    expect([copy.id, copy.x, copy.z]).toEqual(['ibc', 2, 0.5]);
    expect(act.sel.selected).toBe(copy.uid);
  });

  it('a cabin carried onto a tank pushes it aside in the same step: the hint glows it, one undo puts both back', () => {
    // the cabin's model is 4 m square, everything else 1 m
    const push = new LotPush({
      items: () => lot.state.items,
      itemOf: (id) => byId.get(id),
      boxOf: (id) => ({ cx: 0, cz: 0, hw: id === 'cabin' ? 2 : 0.5, hd: id === 'cabin' ? 2 : 0.5 }),
      half: () => lotSide(lot.state.acres) / 2,
      limit: () => lotLimit(lot.state.acres),
    });
    const glows: string[][] = [];
    const plays: string[] = [];
    lot.host.groundHint = (movers, ignore) =>
      glows.push(movers ? LotPush.glowing(push.plan(movers, ignore)) : []);
    lot.host.applyPush = (uids, ignore) => {
      const done = push.apply(lot.state.items, uids, ignore, '⌘Z');
      return done && { toast: done.toast, play: () => plays.push(done.toast) };
    };
    drag(lot, at(-10, 0), at(-1, 0));
    // while carried over the tank the tank glows; put down, the glow goes
    expect(glows).toContainEqual(['b']);
    expect(glows.at(-1)).toEqual([]);
    const tank = lot.state.items.find((t) => t.uid === 'b')!;
    expect(tank.x).toBeGreaterThanOrEqual(1 + 0.5 + 0.3 - 1e-9);
    const text = `Moved out of the way: ${byId.get('ibc')!.name} · ⌘Z puts it back`;
    expect(lot.toasts.at(-1)).toBe(text);
    expect(plays).toEqual([text]);
    expect(lot.undo).toHaveLength(1);
    lot.undoOnce();
    expect(lot.state.items.map((t) => [t.uid, t.x, t.z])).toEqual([
      ['a', -10, 0],
      ['b', 0, 0],
      ['c', 10, 0],
    ]);
    // placing half over the barrel: the thing and the push are one step
    act.startPlacing('cabin', false);
    click(lot, at(8, 0));
    expect(lot.state.items.find((t) => t.uid === 'c')!.x).toBeGreaterThanOrEqual(10.8 - 1e-9);
    expect(lot.undo).toHaveLength(1);
    lot.undoOnce();
    expect(lot.state.items.map((t) => [t.uid, t.x])).toEqual([
      ['a', -10],
      ['b', 0],
      ['c', 10],
    ]);
  });

  it('a thing held by a join spot pushes nothing aside: it sits against its neighbour on purpose', () => {
    const applied: string[][] = [];
    const hinted: (string | null)[] = [];
    lot.host.applyPush = (uids) => {
      applied.push([...uids]);
      return null;
    };
    lot.host.groundHint = (movers) => hinted.push(movers ? movers[0].uid : null);
    lot.host.snapSpot = (_m, x, z) =>
      Math.hypot(x - 10, z) < 3 ? { x: 10, z: 0.8, rot: 0, label: 'Joins the barrel' } : null;
    act.startPlacing('ibc', false);
    click(lot, at(10.5, 1));
    expect(applied).toEqual([]);
    expect(hinted.filter((h) => h !== null)).toEqual([]);
    // away from any spot the placed thing makes room as usual
    act.startPlacing('ibc', false);
    click(lot, at(-20, 20));
    expect(applied).toHaveLength(1);
    expect(hinted).toContain(GHOST_UID);
  });
});
