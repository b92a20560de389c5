// The lot benchmark's page: the panels rebuilt whole after one change on the showcase lot, and one
// carry step (a pointer move while dragging a thing that carries riders) against a bare ground
// raycast, timed in Chromium.
import '../../src/sim/ui/sim.css';
import {
  BoxGeometry,
  Group,
  Mesh,
  MeshBasicMaterial,
  PerspectiveCamera,
  Plane,
  Raycaster,
  Vector2,
  Vector3,
  type Object3D,
} from 'three';
import { createCatalog, PRESETS } from '../../src/sim/catalog';
import { inMode } from '../../src/sim/pricemode';
import { computeDesignMath } from '../../src/sim/design/math';
import { emptyLayout, type DesignLayout } from '../../src/sim/design/types';
import { setHtml } from '../../src/sim/panels/html';
import '../../src/sim/panels/panels.css';
import { inspectorHtml } from '../../src/sim/panels/inspector';
import { mathHtml } from '../../src/sim/panels/math';
import { renderToolbox, ALL } from '../../src/sim/panels/toolbox';
import { LotInteraction } from '../../src/sim/interact/controller';
import { frameAllView } from '../../src/sim/interact/frame';
import { lotLimit, lotSide } from '../../src/sim/interact/lot';
import { LotPush } from '../../src/sim/terrain/lot-push';
import { spread } from '../../src/lib/bench';

const WARM_UP = 5;
const catalog = createCatalog();
const { byId } = catalog;

function showcase(): DesignLayout {
  const preset = PRESETS.find((p) => p.id === 'showcase')!;
  return {
    ...emptyLayout(),
    acres: preset.acres,
    people: preset.people,
    preset: preset.id,
    extras: preset.extras.map((x) => ({ ...x })),
    items: preset.items.map((p, i) => ({
      uid: 'u' + i,
      id: p.id,
      x: p.x,
      z: p.z,
      rot: p.rot ?? 0,
    })),
  };
}

interface Split {
  math: number;
  inspector: number;
  toolbox: number;
  layout: number;
}

function panelsRound(
  state: DesignLayout,
  els: Record<string, HTMLElement>,
  change: number,
  split: Split,
): number {
  const t0 = performance.now();
  // one change: the first thing moves by half a metre
  state.items[0].x += change % 2 === 0 ? 0.5 : -0.5;
  const dm = computeDesignMath(state, catalog, {});
  setHtml(
    els.math,
    mathHtml({
      math: dm.math,
      balance: dm.balance,
      graph: dm.graph,
      people: dm.people,
      level: state.level,
      count: state.items.length,
      extras: state.extras,
      open: new Set(['checks', 'people', 'energy', 'water', 'heat']),
    }),
  );
  const t1 = performance.now();
  const thing = state.items.find((t) => byId.has(t.id))!;
  const markup = inspectorHtml({
    thing,
    item: inMode(byId.get(thing.id)!),
    chores: true,
    animated: false,
    info: true,
    graph: dm.graph,
  });
  if (markup) setHtml(els.insp, markup);
  const t2 = performance.now();
  renderToolbox(
    { marks: els.cats, heading: els.head, tiles: els.tiles },
    { category: ALL, query: '' },
    { thumbs: new Map(), placing: null },
    catalog.items,
  );
  const t3 = performance.now();
  // the rebuilt panels laid out, as the next frame would need them
  void document.body.offsetHeight;
  const t4 = performance.now();
  split.math += t1 - t0;
  split.inspector += t2 - t1;
  split.toolbox += t3 - t2;
  split.layout += t4 - t3;
  return t4 - t0;
}

function carryBench(rounds: number) {
  const state = showcase();
  // the first home carries two panels on its roof
  const home = state.items.find((t) => byId.get(t.id)?.category === 'Shelter') ?? state.items[0];
  state.items.push(
    {
      uid: 'r1',
      id: 'panel200',
      x: home.x + 1,
      z: home.z,
      rot: 0,
      mount: { on: home.uid, y: 3, tilt: 20 },
    },
    {
      uid: 'r2',
      id: 'panel200',
      x: home.x - 1,
      z: home.z,
      rot: 0,
      mount: { on: home.uid, y: 3, tilt: 20 },
    },
  );
  const canvas = document.createElement('canvas');
  canvas.style.cssText = 'position:fixed;inset:0;width:100%;height:100%';
  const root = document.createElement('div');
  root.className = 'sim-root';
  root.append(canvas);
  document.body.append(root);
  const rect = canvas.getBoundingClientRect();
  const camera = new PerspectiveCamera(45, rect.width / rect.height, 0.1, 2000);
  const objects = new Map<string, Object3D>();
  const layer = new Group();
  const material = new MeshBasicMaterial();
  const geometry = new BoxGeometry(2, 2, 2);
  for (const t of state.items) {
    const m = new Mesh(geometry, material);
    m.userData.uid = t.uid;
    m.position.set(t.x, 1, t.z);
    m.updateMatrixWorld();
    objects.set(t.uid, m);
    layer.add(m);
  }
  const half = lotSide(state.acres) / 2;
  const view = frameAllView(
    [...objects.values()].map((o) => ({
      min: { x: o.position.x - 1, y: 0, z: o.position.z - 1 },
      max: { x: o.position.x + 1, y: 2, z: o.position.z + 1 },
    })),
    half,
  );
  camera.position.set(view.camera.x, view.camera.y, view.camera.z);
  camera.lookAt(view.target.x, view.target.y, view.target.z);
  camera.updateMatrixWorld();
  const ground = new Plane(new Vector3(0, 1, 0), 0);
  let t = 0;
  // each step also marks the ground under the carried things and plans what they would push
  const push = new LotPush({
    items: () => state.items,
    itemOf: (id) => byId.get(id),
    boxOf: () => ({ cx: 0, cz: 0, hw: 1, hd: 1 }),
    half: () => half,
    limit: () => lotLimit(state.acres),
  });
  let hints = 0;
  const lot = new LotInteraction(
    {
      root,
      canvas,
      camera,
      controls: { enabled: true, target: new Vector3(), update: () => undefined },
      rayGround: (ray) => ray.intersectPlane(ground, new Vector3()),
      ghostMaterial: material,
      layer,
      state: () => state,
      snapshot: () => JSON.stringify(state),
      commit: () => true,
      mutate: (fn) => {
        fn(state);
        return true;
      },
      newUid: () => 'n' + t,
      sync: () => undefined,
      object: (uid) => objects.get(uid),
      itemOf: (id) => byId.get(id),
      footprint: () => 1.5,
      makeModel: () => new Mesh(geometry, material),
      limit: () => lotLimit(state.acres),
      halfLot: () => half,
      view: () => '3d',
      toast: () => undefined,
      render: () => undefined,
      selected: () => undefined,
      seat: (uid) => {
        const th = state.items.find((x) => x.uid === uid)!;
        const o = objects.get(uid)!;
        o.position.set(th.x, 1, th.z);
        o.rotation.y = (th.rot * Math.PI) / 180;
        o.updateMatrixWorld();
      },
      now: () => t++,
      frame: () => () => undefined,
      groundHint: (movers, ignore) => {
        if (!movers) return;
        const plan = push.plan(movers, ignore);
        if (push.hint(movers, plan)) hints++;
        LotPush.glowing(plan);
      },
    },
    { bar: document.createElement('div'), box: document.createElement('div') },
  );
  lot.bindCanvas();
  const start = new Vector3(home.x, 1, home.z).project(camera);
  const sx = rect.left + ((start.x + 1) / 2) * rect.width;
  const sy = rect.top + ((1 - start.y) / 2) * rect.height;
  const ev = (type: string, x: number, y: number) =>
    new PointerEvent(type, {
      clientX: x,
      clientY: y,
      button: 0,
      buttons: type === 'pointerup' ? 0 : 1,
      pointerId: 1,
      bubbles: true,
    });
  canvas.dispatchEvent(ev('pointerdown', sx, sy));
  canvas.dispatchEvent(ev('pointermove', sx + 10, sy));
  if (lot.followers.length !== 2)
    throw new Error(`the carry took ${lot.followers.length} riders, not 2`);
  const homeX = home.x;
  const riderX = state.items.find((x) => x.uid === 'r1')!.x;
  const raycaster = new Raycaster();
  const steps: number[] = [];
  const bare: number[] = [];
  // the clock's grain is 0.1 ms: each sample times a batch of moves
  const batch = 200;
  for (let i = 0; i < rounds + WARM_UP; i++) {
    const points = Array.from({ length: batch }, (_, k) => [
      sx + 12 + ((i * batch + k) % 40) * 3,
      sy + (k % 7) * 2,
    ]);
    let t0 = performance.now();
    for (const [x, y] of points) canvas.dispatchEvent(ev('pointermove', x, y));
    const step = (performance.now() - t0) / batch;
    t0 = performance.now();
    for (const [x, y] of points) {
      const r = canvas.getBoundingClientRect();
      raycaster.setFromCamera(
        new Vector2(((x - r.left) / r.width) * 2 - 1, -((y - r.top) / r.height) * 2 + 1),
        camera,
      );
      raycaster.ray.intersectPlane(ground, new Vector3());
    }
    const peer = (performance.now() - t0) / batch;
    if (i >= WARM_UP) {
      steps.push(step);
      bare.push(peer);
    }
  }
  // a carry that moved nothing would time only the event dispatch
  const rider = state.items.find((x) => x.uid === 'r1')!;
  if (home.x === homeX || rider.x === riderX)
    throw new Error('the carry steps moved neither the home nor its riders');
  if (hints === 0) throw new Error('the carry steps marked no ground');
  canvas.dispatchEvent(ev('pointerup', sx, sy));
  root.remove();
  return { things: state.items.length, step: spread(steps), bare: spread(bare) };
}

function panelsBench(rounds: number) {
  const state = showcase();
  const root = document.createElement('div');
  root.className = 'sim-root';
  root.innerHTML =
    '<div class="sim-drawer"><div class="sim-cats"></div><div class="sim-list-h"></div><div class="sim-tiles"></div></div><div class="sim-right"><div class="sim-math"></div></div><div class="sim-insp"></div>';
  document.body.append(root);
  const q = (s: string) => root.querySelector<HTMLElement>(s)!;
  const els = {
    math: q('.sim-math'),
    insp: q('.sim-insp'),
    cats: q('.sim-cats'),
    head: q('.sim-list-h'),
    tiles: q('.sim-tiles'),
  };
  const samples: number[] = [];
  const split: Split = { math: 0, inspector: 0, toolbox: 0, layout: 0 };
  for (let i = 0; i < rounds + WARM_UP; i++) {
    if (i === WARM_UP) Object.assign(split, { math: 0, inspector: 0, toolbox: 0, layout: 0 });
    const ms = panelsRound(state, els, i, split);
    if (i >= WARM_UP) samples.push(ms);
  }
  for (const k of Object.keys(split) as (keyof Split)[]) split[k] /= rounds;
  const tiles = els.tiles.querySelectorAll('.sim-tile').length;
  root.remove();
  return { things: state.items.length, tiles, panels: spread(samples), split };
}

declare global {
  interface Window {
    runLotBench(rounds: number): {
      panels: ReturnType<typeof panelsBench>;
      carry: ReturnType<typeof carryBench>;
    };
  }
}

window.runLotBench = (rounds) => ({ panels: panelsBench(rounds), carry: carryBench(rounds * 4) });
