// @vitest-environment jsdom
// The placement check of a panel beside a cabin among 30 other things, with full and with coarse
// shade sampling (median ms and rays cast per check); smart fill of a cabin for 4 people on an
// empty acre, end to end; and the worst case of moving a thing to a passing spot (no spot passes),
// against its 1.5 s budget. Prints the figures and the aims (50 ms, 15 ms, 3 s, 1.5 s).
import { BoxGeometry, Group, Mesh, MeshBasicMaterial, PerspectiveCamera } from 'three';
import { afterAll, bench, describe } from 'vitest';
import { mountWith } from '../app/mount';
import { COMPONENTS } from '../app/components';
import { fakeDeps } from '../app/testing';
import { createCatalog } from '../catalog';
import { MemoryStore } from '../design/testing';
import { emptyLayout, type DesignLayout } from '../design/types';
import type { ItemShape } from '../joins/shapes';
import { NO_LAND_DATA } from '../rules/land';
import { placementIssues } from '../rules/check';
import type { CatalogItem } from '../types';
import { NO_GARDEN_SUN } from './context';
import { Warnings, MOVE_BUDGET_MS } from './warnings';

const HOOK_MS = 180_000;
const ROUNDS = 15;
const unit: ItemShape = { minX: -0.5, maxX: 0.5, minZ: -0.5, maxZ: 0.5, maxY: 1.2, eaves: [] };
const cabin: ItemShape = { minX: -3, maxX: 3, minZ: -2.2, maxZ: 2.2, maxY: 3.5, eaves: [] };

function seeded(seed: number): () => number {
  let x = seed;
  return () => (x = (x * 16807) % 2147483647) / 2147483647;
}

function rig(items: DesignLayout['items']) {
  const catalog = createCatalog();
  const state: DesignLayout = { ...emptyLayout(), items };
  const objects = new Map<string, Mesh>();
  const shapeOf = (item: CatalogItem) => (item.builder === 'cabin' ? cabin : unit);
  for (const p of items) {
    const s = shapeOf(catalog.byId.get(p.id)!);
    const m = new Mesh(
      new BoxGeometry(s.maxX - s.minX, s.maxY, s.maxZ - s.minZ),
      new MeshBasicMaterial(),
    );
    m.position.set(p.x, s.maxY / 2, p.z);
    m.updateMatrixWorld();
    objects.set(p.uid, m);
  }
  const w = new Warnings({
    catalog,
    state: () => state,
    mutate: (c) => (c(state), true),
    undo: () => {},
    newUid: () => 'n',
    lat: () => 38,
    half: () => 31.8,
    shapeOf,
    joins: () => [],
    objects: () => objects,
    scenery: () => [],
    natural: () => null,
    groundAt: () => 0,
    footOf: () => null,
    land: () => NO_LAND_DATA,
    garden: () => NO_GARDEN_SUN,
    predators: () => [],
    quiet: () => false,
    headOf: () => undefined,
    homeFloors: () => [],
    select: () => {},
    toast: () => {},
    open: () => {},
    later: () => {},
    now: () => performance.now(),
    random: () => 0.5,
    camera: () => new PerspectiveCamera(),
    stageSize: () => ({ width: 800, height: 600 }),
    render: () => {},
    undoKey: () => 'Ctrl Z',
    store: new MemoryStore(),
    offKey: 'k',
    card: document.createElement('div'),
    scene: new Group(),
  });
  return { w, state };
}

const median = (xs: number[]): number => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function showcaseLot() {
  const rnd = seeded(11);
  const items: DesignLayout['items'] = [
    { uid: 'c', id: 'cabin', x: 0, z: 0, rot: 0 },
    { uid: 'p', id: 'panel200', x: 0, z: -5, rot: 0 },
  ];
  const ids = ['shed', 'ibc', 'coop', 'bed', 'barrel', 'firepit', 'outhouse', 'firewood'];
  for (let i = 0; i < 30; i++)
    items.push({
      uid: `t${i}`,
      id: ids[i % ids.length],
      x: (rnd() - 0.5) * 50,
      z: (rnd() - 0.5) * 50,
      rot: 0,
    });
  return rig(items);
}

/** Median ms and rays of a panel's check on a fresh lot (an empty shade cache) per round. */
function checkPanel(coarse: boolean): { ms: number; rays: number } {
  const times: number[] = [];
  const rays: number[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    const { w } = showcaseLot();
    const t = performance.now();
    placementIssues('p', w.pctx(coarse));
    times.push(performance.now() - t);
    rays.push(w.shadeStats.rays);
  }
  return { ms: median(times), rays: median(rays) };
}

async function smartFillSeconds(): Promise<number> {
  const host = document.createElement('div');
  document.body.appendChild(host);
  const { app, dispose } = mountWith(host, {}, fakeDeps(), COMPONENTS);
  app.doc.applyPreset('__clear');
  app.doc.mutate((s) => s.items.push({ uid: 'c', id: 'cabin', x: 0, z: 0, rot: 0 }));
  const part = app.parts.get('smartFill') as { run(uid: string, n: number): Promise<void> };
  const t = performance.now();
  await part.run('c', 4);
  const s = (performance.now() - t) / 1000;
  dispose();
  host.remove();
  return s;
}

function worstMove(): number {
  // Wells everywhere: no spot within reach keeps the outhouse 100 ft from all of them.
  const items: DesignLayout['items'] = [{ uid: 'o', id: 'outhouse', x: 0, z: 0, rot: 0 }];
  for (let i = -3; i <= 3; i++)
    for (let j = -3; j <= 3; j++)
      if (i || j) items.push({ uid: `w${i}${j}`, id: 'wellpump', x: i * 9, z: j * 9, rot: 0 });
  const { w } = rig(items);
  w.checkPlacement('o');
  const open = w.warnOpen!;
  const t = performance.now();
  w.warnMove(open);
  return performance.now() - t;
}

afterAll(async () => {
  const full = checkPanel(false);
  const coarse = checkPanel(true);
  const fill = await smartFillSeconds();
  const move = worstMove();
  const line = (what: string, fig: string, peer: string, aim: string, met: boolean) =>
    process.stdout.write(
      `AIM\t${what}\t${fig}\t${peer}\t-\t-\t${aim}\t${met ? 'met' : 'MISSED'}\n`,
    );
  line(
    'checkPlacement of a panel, full shade (jsdom)',
    full.ms.toFixed(2),
    `${full.rays} rays`,
    '<= 50 ms',
    full.ms <= 50,
  );
  line(
    'checkPlacement of a panel, coarse shade (jsdom)',
    coarse.ms.toFixed(2),
    `${coarse.rays} rays`,
    '<= 15 ms',
    coarse.ms <= 15,
  );
  line('runSmartFill, cabin and 4 people on an acre (s)', fill.toFixed(2), '-', '< 3 s', fill < 3);
  line(
    'warnMove worst case (no spot passes)',
    move.toFixed(0),
    '-',
    `<= ${MOVE_BUDGET_MS} ms + one probe`,
    move <= MOVE_BUDGET_MS + 100,
  );
}, HOOK_MS);

describe('placement checks', () => {
  bench('placement check of a panel, full shade', () => void checkPanel(false), {
    time: 200,
    iterations: 1,
  });
});
