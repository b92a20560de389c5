// The joins benchmark's page: a ground route whose search grid is at the 90,000-cell limit, and
// the join layer brought up to date after one thing moves on the "showcase" lot, timed in
// Chromium with the models' real shapes.
import { createCatalog, PRESETS } from '../../src/sim/catalog';
import { findJoins } from '../../src/sim/joins/finder';
import type { XZ } from '../../src/sim/joins/geometry';
import { JoinLayer, type LayerCtx } from '../../src/sim/joins/layer';
import { CELL_M, groundRoute, MAX_CELLS } from '../../src/sim/joins/route';
import { ShapeCache } from '../../src/sim/joins/shapes';
import { plainSearch } from '../../src/sim/joins/testing';
import type { Placed } from '../../src/sim/joins/snap';
import { lotSide } from '../../src/sim/interact/lot';
import { spread, timeMs } from '../../src/lib/bench';

const WARM_UP = 3;
/** The search area is the ends' box grown by 8 m each way: 104 + 16 = 120 m, 300 cells a side. */
const ROUTE_END_M = 52;
const ROUTE_HALF_M = 70;
const MOVE_M = 1;

/** A route corner to corner of a 120 m search area, round a wall that leaves one way past its end. */
function routeBench(rounds: number) {
  const a = { x: -ROUTE_END_M, z: -ROUTE_END_M };
  const b = { x: ROUTE_END_M, z: ROUTE_END_M };
  const wall: XZ[] = [
    { x: -ROUTE_HALF_M, z: -0.5 },
    { x: 40, z: -0.5 },
    { x: 40, z: 0.5 },
    { x: -ROUTE_HALF_M, z: 0.5 },
  ];
  const side = 2 * ROUTE_END_M + 16;
  const cells = Math.ceil(side / CELL_M) ** 2;
  const via = groundRoute(a, b, [wall], ROUTE_HALF_M).via;
  const samples: number[] = [];
  const plain: number[] = [];
  for (let i = 0; i < rounds + WARM_UP; i++) {
    const ms = timeMs(() => groundRoute(a, b, [wall], ROUTE_HALF_M));
    const peer = timeMs(() => groundRoute(a, b, [wall], ROUTE_HALF_M, plainSearch));
    if (i >= WARM_UP) {
      samples.push(ms);
      plain.push(peer);
    }
  }
  return { cells, limit: MAX_CELLS, via, route: spread(samples), plain: spread(plain) };
}

/** The showcase lot's joins drawn, then one tank moved 1 m (back and forth) and the layer synced. */
function syncBench(rounds: number) {
  const catalog = createCatalog();
  const preset = PRESETS.find((p) => p.id === 'showcase')!;
  const shapes = new ShapeCache();
  const placed: Placed[] = preset.items.flatMap((p, i) => {
    const item = catalog.byId.get(p.id);
    return item ? [{ uid: 'u' + i, item, x: p.x, z: p.z, rot: p.rot ?? 0 }] : [];
  });
  const half = lotSide(preset.acres) / 2;
  const ctxOf = (things: Placed[]): LayerCtx => {
    const byUid = new Map(things.map((p) => [p.uid, p]));
    return {
      get: (uid) => {
        const p = byUid.get(uid);
        return p ? { p, y: 0 } : undefined;
      },
      ground: () => 0,
      all: things.map((p) => ({ p, mounted: false })),
      half,
    };
  };
  const layer = new JoinLayer(shapes.shapeOf);
  let joins = findJoins(placed, shapes.shapeOf);
  layer.sync(joins, ctxOf(placed), false);
  const moved = joins.find((j) => j.kind === 'gutter')?.to ?? placed[0].uid;
  const at = placed.findIndex((p) => p.uid === moved);
  const samples: number[] = [];
  let rebuilt = 0;
  for (let i = 0; i < rounds + WARM_UP; i++) {
    const p = placed[at];
    placed[at] = { ...p, x: p.x + (i % 2 === 0 ? MOVE_M : -MOVE_M) };
    joins = findJoins(placed, shapes.shapeOf);
    const ctx = ctxOf(placed);
    const before = new Map([...layer.live].map(([id, l]) => [id, l.built]));
    const ms = timeMs(() => layer.sync(joins, ctx, false));
    if (i >= WARM_UP) samples.push(ms);
    rebuilt = [...layer.live].filter(([id, l]) => before.get(id) !== l.built).length;
  }
  const kinds = new Map<string, number>();
  for (const j of joins) kinds.set(j.kind, (kinds.get(j.kind) ?? 0) + 1);
  layer.dispose();
  return {
    things: placed.length,
    joins: joins.length,
    kinds: [...kinds].map(([k, n]) => `${n} ${k}`).join(', '),
    rebuilt,
    sync: spread(samples),
  };
}

declare global {
  interface Window {
    runJoinsBench(rounds: number): {
      route: ReturnType<typeof routeBench>;
      sync: ReturnType<typeof syncBench>;
    };
  }
}

window.runJoinsBench = (rounds) => ({ route: routeBench(rounds), sync: syncBench(rounds) });
