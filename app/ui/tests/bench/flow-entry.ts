// The flow view's benchmark page: the "showcase" preset's flow graph drawn by FlowView in a
// window-sized host, timed in Chromium: an update after the amounts changed (the labels, texts
// and pieces whose look changed), the same graph drawn whole in a new view as its peer, an update
// after a selection (two cards), and one wheel-zoom step.
import '../../src/sim/flow/flow.css';
import { createCatalog, PRESETS } from '../../src/sim/catalog';
import { buildFlowGraph, type FlowGraph, type PlacedThing } from '../../src/sim/flowgraph';
import { computeSolvane } from '../../src/sim/solvane';
import { FlowView, type FlowViewHooks } from '../../src/sim/flow/view';
import { spread, timeMs } from '../../src/lib/bench';

const WARM_UP = 3;
/** One wheel notch's zoom factor about the pointer. */
const WHEEL_STEP = Math.exp(-100 * 0.0022);
const COUNTY = { temp_min_f: 18, temp_max_f: 88, rainfall_in: 38, solar_kwh_m2_day: 4.6 };

function showcaseGraph() {
  const catalog = createCatalog();
  const preset = PRESETS.find((p) => p.id === 'showcase')!;
  const placed: PlacedThing[] = preset.items.flatMap((p, i) => {
    const item = catalog.byId.get(p.id);
    return item ? [{ uid: 'u' + i, item }] : [];
  });
  const math = computeSolvane(
    placed.map((p) => p.item),
    [],
    COUNTY,
    preset.people,
  );
  return buildFlowGraph(placed, { county: COUNTY, level: 'frugal', people: preset.people, math });
}

/** The graph with every amount a little larger: a recompute after the household changed. */
function scaled(graph: FlowGraph, f: number): FlowGraph {
  const port = <T extends { qty?: number }>(p: T): T =>
    p.qty === undefined ? p : { ...p, qty: p.qty * f };
  return {
    ...graph,
    edges: graph.edges.map(port),
    nodes: graph.nodes.map((n) => ({ ...n, ins: n.ins.map(port), outs: n.outs.map(port) })),
  };
}

/** The graph drawn whole in a new view of the same size, timed with its layout read back. */
function wholeDraw(graph: FlowGraph, hooks: FlowViewHooks): number {
  const host = document.createElement('div');
  host.style.cssText = 'position:fixed;inset:0';
  document.body.append(host);
  const view = new FlowView(host, hooks);
  const ms = timeMs(() => {
    view.update(graph, null);
    void host.getBoundingClientRect().width;
  });
  view.dispose();
  host.remove();
  return ms;
}

function run(rounds: number) {
  const graph = showcaseGraph();
  const graphs = [graph, scaled(graph, 1.01)];
  const uids = graph.nodes.flatMap((n) => (n.uid ? [n.uid] : [])).slice(0, 2);
  const host = document.createElement('div');
  host.style.cssText = 'position:fixed;inset:0';
  document.body.append(host);
  const hooks = {
    select: () => undefined,
    open3d: () => undefined,
    thumb: () => undefined,
    insets: () => ({ l: 0, r: 0, t: 0, b: 0 }),
    now: () => performance.now(),
  };
  const view = new FlowView(host, hooks);
  const update: number[] = [];
  const whole: number[] = [];
  let redrawn = 0;
  const select: number[] = [];
  const zoom: number[] = [];
  // the layout is read back as the browser would before the next frame
  const frame = (fn: () => void) =>
    timeMs(() => {
      fn();
      void host.getBoundingClientRect().width;
    });
  for (let i = 0; i < rounds + WARM_UP; i++) {
    const current = graphs[i % 2];
    const u = frame(() => {
      redrawn = view.update(current, null);
    });
    const s = frame(() => view.update(current, uids[i % 2]));
    // in, then back out: from the fitted scale a step stays above the scale that hides labels
    const z = frame(() => view.zoomAt(400, 300, i % 2 === 0 ? 1 / WHEEL_STEP : WHEEL_STEP));
    const w = wholeDraw(current, hooks);
    if (i >= WARM_UP) {
      whole.push(w);
      update.push(u);
      select.push(s);
      zoom.push(z);
    }
  }
  const drawn = host.querySelectorAll('.sim-flow-edge').length;
  view.dispose();
  host.remove();
  return {
    nodes: graph.nodes.length,
    edges: drawn,
    redrawn,
    update: spread(update),
    whole: spread(whole),
    select: spread(select),
    zoom: spread(zoom),
  };
}

declare global {
  interface Window {
    runFlowBench(rounds: number): ReturnType<typeof run>;
  }
}

window.runFlowBench = run;
