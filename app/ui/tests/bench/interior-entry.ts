// The interior editor benchmark's page: the cabin auto-filled, then drag steps of its bed (the
// pointer move: the floor point under it, the fit checks, the power sizing, the fit-out brought up
// to date, the changed pieces of the panels drawn and laid out, and the view rendered) timed in
// Chromium, a steady drag and one that changes what fits at each step, with the checks and the
// sizing alone and a bare render of the same view beside them.
import '../../src/sim/ui/sim.css';
import '../../src/sim/interior/interior.css';
import { Group, HemisphereLight, PerspectiveCamera, Scene, Vector3, WebGLRenderer } from 'three';
import type { DetailRecord } from '../../src/sim/models/detailed';
import type { FitOut } from '../../src/sim/types';
import { BUILTIN_INTERIORS } from '../../src/sim/interior/builtins';
import { InteriorFill } from '../../src/sim/interior/editor';
import { fitIssues } from '../../src/sim/interior/fit';
import { interiorPower, POWER_DEFAULTS } from '../../src/sim/interior/power';
import { spread } from '../../src/lib/bench';

const WARM_UP = 5;
const HOME = 'home0001';

/** Times `step` until the frame it drew is finished (a one-pixel read forces it) and laid out. */
function timed(renderer: WebGLRenderer, step: () => void): number {
  const gl = renderer.getContext();
  const px = new Uint8Array(4);
  const t0 = performance.now();
  step();
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
  void document.body.offsetHeight;
  return performance.now() - t0;
}

function runInteriorBench(rounds: number) {
  const root = document.createElement('div');
  root.className = 'sim-root';
  root.style.cssText = 'position:fixed;inset:0';
  document.body.append(root);
  const renderer = new WebGLRenderer({ antialias: false });
  renderer.setSize(innerWidth, innerHeight);
  renderer.domElement.style.cssText = 'position:absolute;inset:0';
  root.append(renderer.domElement);
  const camera = new PerspectiveCamera(45, innerWidth / innerHeight, 0.1, 500);
  const scene = new Scene();
  scene.add(new HemisphereLight(0xffffff, 0x667755, 2));
  const house = new Group();
  scene.add(house);
  const spec = BUILTIN_INTERIORS.cabin;
  const detail: DetailRecord = {
    roof: [],
    interior: spec,
    spinners: [],
    clips: new Map(),
    movers: [],
  };
  let saved: FitOut | undefined;
  // The step's own work is timed once more with the view's render left out.
  let paint = true;
  const fill = new InteriorFill({
    root,
    world: {
      renderer,
      camera,
      controls: { enabled: true, target: new Vector3(), update: () => camera.lookAt(0, 0, 0) },
    },
    county: () => undefined,
    house: () => ({ object: house, interior: saved, name: 'Shed cabin' }),
    detail: () => detail,
    save: (_uid, fit) => void (saved = fit),
    lotToilet: () => null,
    rackSpot: () => null,
    loadSun: () => Promise.reject(new Error('the sun data source is turned off')),
    placeSearch: () => Promise.resolve(null),
    render: () => {
      if (paint) renderer.render(scene, camera);
    },
    inside: () => undefined,
    toast: () => undefined,
    open: () => undefined,
  });
  fill.enter(HOME);
  camera.lookAt(fill.obj!.localToWorld(new Vector3(0, spec.floor.z, 0)));
  camera.updateMatrixWorld();
  fill.auto();
  const items = fill.fill.items.length;
  const f = spec.floor;
  const mid = { x: (f.x0 + f.x1) / 2, y: (f.y0 + f.y1) / 2 };
  const index = 0;
  const bed = fill.fill.items[index];
  // A steady drag moves the bed one snap step to and fro where its fit stays the same; a crossing
  // one drags it across the floor's middle, where each step changes what fits and which of the
  // panels' sections stand open.
  const home = { x: bed.x, y: bed.y };
  const near = [0.05, 0.1, 0.2]
    .flatMap((d) => [
      { x: home.x + d, y: home.y },
      { x: home.x - d, y: home.y },
      { x: home.x, y: home.y + d },
      { x: home.x, y: home.y - d },
    ])
    .find((p) => sameFit(fill, renderer, camera, [home, p]));
  if (!near) throw new Error('no steady spot beside the bed');
  const steady = dragFigures(
    fill,
    renderer,
    scene,
    camera,
    [home, near],
    rounds,
    (on) => (paint = on),
  );
  const crossing = dragFigures(
    fill,
    renderer,
    scene,
    camera,
    [
      { x: mid.x - 0.3, y: mid.y },
      { x: mid.x + 0.3, y: mid.y },
    ],
    rounds,
    (on) => (paint = on),
  );
  const moved = fill.fill.items[index];
  fill.exit();
  return { items, dragged: moved?.pid ?? '', steady, crossing };
}

/** The screen points of floor points in the editor's view. */
function screenOf(
  fill: InteriorFill,
  renderer: WebGLRenderer,
  camera: PerspectiveCamera,
  floor: { x: number; y: number }[],
) {
  const box = renderer.domElement.getBoundingClientRect();
  return floor.map(({ x, y }) => {
    const p = new Vector3(x, fill.spec!.floor.z, -y).project(camera);
    return { x: box.left + ((p.x + 1) / 2) * box.width, y: box.top + ((1 - p.y) / 2) * box.height };
  });
}

function dragTo(renderer: WebGLRenderer, at: { x: number; y: number }): void {
  renderer.domElement.dispatchEvent(
    new PointerEvent('pointermove', { clientX: at.x, clientY: at.y, pointerId: 1 }),
  );
}

/** Whether dragging the first item between two floor points moves it and leaves every fit as it was. */
function sameFit(
  fill: InteriorFill,
  renderer: WebGLRenderer,
  camera: PerspectiveCamera,
  floor: { x: number; y: number }[],
): boolean {
  fill.drag = { index: 0, dx: 0, dy: 0, moved: true, x: 0, y: 0, id: 1 };
  const seen = screenOf(fill, renderer, camera, floor).map((at) => {
    dragTo(renderer, at);
    const item = fill.fill.items[0];
    return { at: `${item.x},${item.y}`, fit: JSON.stringify(fill.issues) };
  });
  fill.drag = null;
  return seen[0].at !== seen[1].at && seen[0].fit === seen[1].fit;
}

/**
 * Drags the first item between two floor points: each step timed with the view rendered, then
 * once more without the render (the step's own work and the panels' layout), beside the fit
 * checks and sizing alone and a bare render of the same view.
 */
function dragFigures(
  fill: InteriorFill,
  renderer: WebGLRenderer,
  scene: Scene,
  camera: PerspectiveCamera,
  floor: { x: number; y: number }[],
  rounds: number,
  paint: (on: boolean) => void,
) {
  const spec = fill.spec!;
  const screen = screenOf(fill, renderer, camera, floor);
  fill.drag = { index: 0, dx: 0, dy: 0, moved: true, x: 0, y: 0, id: 1 };
  let n = 0;
  const move = () => dragTo(renderer, screen[n++ % 2]);
  const seen = new Set<string>();
  const step: number[] = [];
  const unpainted: number[] = [];
  const checks: number[] = [];
  const bare: number[] = [];
  for (let i = 0; i < WARM_UP + rounds; i++) {
    const ms = timed(renderer, move);
    const item = fill.fill.items[0];
    seen.add(`${item.x},${item.y}`);
    const t0 = performance.now();
    fitIssues(spec, fill.fill.items, fill.fill.fixtures);
    interiorPower(fill.fill, undefined, { ...POWER_DEFAULTS, roofMaxW: fill.roofMaxW() });
    const sized = performance.now() - t0;
    const drawn = timed(renderer, () => renderer.render(scene, camera));
    paint(false);
    const own = timed(renderer, move);
    seen.add(`${item.x},${item.y}`);
    paint(true);
    if (i < WARM_UP) continue;
    unpainted.push(own);
    step.push(ms);
    checks.push(sized);
    bare.push(drawn);
  }
  fill.drag = null;
  return {
    spots: seen.size,
    step: spread(step),
    unpainted: spread(unpainted),
    checks: spread(checks),
    bare: spread(bare),
  };
}

(window as unknown as { runInteriorBench: typeof runInteriorBench }).runInteriorBench =
  runInteriorBench;
