// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  MapCanvas,
  restingPlacement,
  safeRect,
  type CanvasHost,
  type MapArea,
  type MapGeo,
  type MapRegion,
} from './canvas';
import type { RoadPaths } from './layers';

// Paths are opaque to the canvas: tagged objects stand in for Path2D.
const path = (name: string) => ({ name }) as unknown as Path2D;
const nameOf = (p: unknown) => (p as { name?: string } | undefined)?.name ?? '';

function square(id: string, x0: number, y0: number, size: number, state = 'AA'): MapArea {
  return {
    id,
    fips: id,
    name: 'County ' + id,
    stateFips: '01',
    state,
    path: path(id),
    bbox: [x0, y0, x0 + size, y0 + size],
  };
}

/** Two counties side by side in one state; the hit test is by box. */
function fakeGeo(): MapGeo {
  const counties = [square('01001', 100, 100, 100), square('01003', 200, 100, 100)];
  const region: MapRegion = {
    fips: '01',
    abbr: 'AA',
    name: 'Alpha',
    path: path('state-01'),
    bbox: [100, 100, 300, 200],
  };
  const wide: MapRegion = {
    fips: '02',
    abbr: 'BB',
    name: 'Beta',
    path: path('state-02'),
    bbox: [400, 50, 900, 550],
  };
  return {
    counties,
    states: [region, wide],
    stateMesh: path('stateMesh'),
    countyMesh: path('countyMesh'),
    nation: path('nation'),
    byFips: { '01001': [counties[0]], '01003': [counties[1]] },
    hitTest: (x, y) =>
      counties.find((c) => x >= c.bbox[0] && x <= c.bbox[2] && y >= c.bbox[1] && y <= c.bbox[3]) ??
      null,
  };
}

interface Stroke {
  path: string;
  style: string;
  width: number;
}

/** A 2D context that records strokes; every other call is accepted and ignored. */
function recordingContext(strokes: Stroke[]): CanvasRenderingContext2D {
  const state: Record<string | symbol, unknown> = {};
  return new Proxy(state, {
    get(target, key) {
      if (key === 'stroke') {
        return (p: unknown) =>
          strokes.push({
            path: nameOf(p),
            style: String(target.strokeStyle),
            width: Number(target.lineWidth),
          });
      }
      if (key in target) return target[key];
      return () => undefined;
    },
    set(target, key, value) {
      target[key] = value;
      return true;
    },
  }) as unknown as CanvasRenderingContext2D;
}

/** Frames and timers advanced by hand on one clock. */
function fakeHost(size: { w: number; h: number }, strokes: Stroke[] = []) {
  let now = 0;
  let nextId = 1;
  const frames = new Map<number, (t: number) => void>();
  const timers = new Map<number, { at: number; fn: () => void }>();
  const contexts = new Map<HTMLCanvasElement, CanvasRenderingContext2D>();
  const host: CanvasHost = {
    raf: (fn) => {
      frames.set(nextId, fn);
      return nextId++;
    },
    cancelRaf: (id) => frames.delete(id),
    setTimeout: (fn, ms) => {
      timers.set(nextId, { at: now + ms, fn });
      return nextId++;
    },
    clearTimeout: (id) => timers.delete(id),
    now: () => now,
    dpr: () => 1,
    observeSize: (_el, cb) => {
      cb(size.w, size.h);
      return () => undefined;
    },
    context: (canvas) => {
      let ctx = contexts.get(canvas);
      if (!ctx) {
        ctx = recordingContext(canvas.classList.contains('map-main') ? strokes : []);
        contexts.set(canvas, ctx);
      }
      return ctx;
    },
  };
  /** Moves the clock on by `ms` in 16 ms frames, running due frames and timers. */
  const advance = (ms: number) => {
    const end = now + ms;
    while (now < end) {
      now = Math.min(end, now + 16);
      const due = Array.from(frames.entries());
      frames.clear();
      for (const [, fn] of due) fn(now);
      for (const [id, t] of Array.from(timers.entries())) {
        if (t.at <= now) {
          timers.delete(id);
          t.fn();
        }
      }
    }
  };
  return { host, advance };
}

let live: MapCanvas[] = [];
afterEach(() => {
  for (const c of live) c.destroy();
  live = [];
  document.body.replaceChildren();
});

function makeCanvas(size = { w: 1380, h: 880 }, callbacks = {}, strokes: Stroke[] = []) {
  const { host, advance } = fakeHost(size, strokes);
  const container = document.createElement('div');
  document.body.appendChild(container);
  const canvas = new MapCanvas(container, fakeGeo(), callbacks, host);
  live.push(canvas);
  return { canvas, advance, over: container.querySelector('canvas.map-over') as HTMLCanvasElement };
}

/** The page point showing a frame point (the element sits at the page origin in jsdom). */
function pointer(canvas: MapCanvas, fx: number, fy: number, dx = 0) {
  const [x, y] = canvas.toScreen(fx, fy);
  return { clientX: x + dx, clientY: y, bubbles: true };
}

describe('MapCanvas zoom', () => {
  it('builds three canvases with the overlay on top', () => {
    const { canvas } = makeCanvas();
    expect(Array.from(canvas.element.children).map((c) => c.className)).toEqual([
      'map-main',
      'map-snap',
      'map-over',
    ]);
    expect(canvas.element.className).toBe('map-canvas');
  });

  it('stops zooming in at 48 and zooming out at 1', () => {
    const { canvas, advance } = makeCanvas();
    canvas.animateTo(40);
    advance(700);
    expect(canvas.zoomK).toBeCloseTo(40, 6);
    canvas.zoomBy(1.8);
    advance(700);
    expect(canvas.zoomK).toBe(48);
    canvas.reset();
    advance(700);
    expect(canvas.zoomK).toBe(1);
    canvas.zoomBy(1 / 1.8);
    advance(700);
    expect(canvas.zoomK).toBe(1);
  });

  it('keeps the frame point under the element centre while zooming by a factor', () => {
    const { canvas, advance } = makeCanvas();
    const before = canvas.toFrame(690, 440);
    canvas.zoomBy(1.8);
    advance(300);
    const during = canvas.toFrame(690, 440);
    advance(400);
    const after = canvas.toFrame(690, 440);
    for (const p of [during, after]) {
      expect(p[0]).toBeCloseTo(before[0], 6);
      expect(p[1]).toBeCloseTo(before[1], 6);
    }
    expect(canvas.zoomK).toBeCloseTo(1.8, 6);
  });

  it.each([
    // Wide elements keep the left 320 px for the legend; narrow ones keep only 24.
    [1200, 800, 320, (320 + 1200 - 76) / 2],
    [900, 700, 24, (24 + 900 - 24) / 2],
  ])('fits a region in an element %i wide into the safe rectangle', (w, h, left, centreX) => {
    expect(safeRect(w, h)[0]).toBe(left);
    const { canvas } = makeCanvas({ w, h });
    const geo = canvas.geo;
    canvas.focusState(geo.states[1], false);
    const [x0, y0, x1, y1] = geo.states[1].bbox;
    const [cx] = canvas.toScreen((x0 + x1) / 2, (y0 + y1) / 2);
    expect(cx).toBeCloseTo(centreX, 6);
    // The region fills 92% of the tighter side of the safe rectangle.
    const [sx0, sy0, sx1, sy1] = safeRect(w, h);
    const [ax, ay] = canvas.toScreen(x0, y0);
    const [bx, by] = canvas.toScreen(x1, y1);
    expect(Math.max((bx - ax) / (sx1 - sx0), (by - ay) / (sy1 - sy0))).toBeCloseTo(0.92, 6);
  });

  it('rests the frame inside the margins of the element', () => {
    const p = restingPlacement(1380, 880, 28, 92, 28);
    expect(p.s).toBeCloseTo(Math.min((1380 - 56) / 975, (880 - 120) / 610), 9);
    expect(p.ox).toBeCloseTo((1380 - 975 * p.s) / 2, 9);
  });
});

describe('MapCanvas clicks', () => {
  it('delivers a click on an area 230 ms later, and none after a drag of 5 px', () => {
    const onClick = vi.fn();
    const { canvas, advance, over } = makeCanvas(undefined, { onClick });
    over.dispatchEvent(new MouseEvent('pointerdown', pointer(canvas, 150, 150)));
    over.dispatchEvent(new MouseEvent('click', { ...pointer(canvas, 150, 150, 5), detail: 1 }));
    advance(400);
    expect(onClick).not.toHaveBeenCalled();

    over.dispatchEvent(new MouseEvent('pointerdown', pointer(canvas, 150, 150)));
    over.dispatchEvent(new MouseEvent('click', { ...pointer(canvas, 150, 150, 4), detail: 1 }));
    advance(200);
    expect(onClick).not.toHaveBeenCalled();
    advance(48);
    expect(onClick).toHaveBeenCalledTimes(1);
    expect((onClick.mock.calls[0][0] as MapArea).id).toBe('01001');
  });

  it('never delivers the single click of a double-click', () => {
    const onClick = vi.fn();
    const onDblClick = vi.fn();
    const { canvas, advance, over } = makeCanvas(undefined, { onClick, onDblClick });
    const at = pointer(canvas, 250, 150);
    over.dispatchEvent(new MouseEvent('pointerdown', at));
    over.dispatchEvent(new MouseEvent('click', { ...at, detail: 1 }));
    advance(100);
    over.dispatchEvent(new MouseEvent('pointerdown', at));
    over.dispatchEvent(new MouseEvent('click', { ...at, detail: 2 }));
    over.dispatchEvent(new MouseEvent('dblclick', { ...at, detail: 2 }));
    advance(1000);
    expect(onClick).not.toHaveBeenCalled();
    expect(onDblClick).toHaveBeenCalledTimes(1);
    expect((onDblClick.mock.calls[0][0] as MapArea).id).toBe('01003');
    // Off the map a double-click reports no area.
    over.dispatchEvent(new MouseEvent('dblclick', { ...pointer(canvas, 600, 20), detail: 2 }));
    expect(onDblClick.mock.calls[1][0]).toBeNull();
  });

  it('ignores a click off every area', () => {
    const onClick = vi.fn();
    const { canvas, advance, over } = makeCanvas(undefined, { onClick });
    over.dispatchEvent(new MouseEvent('click', { ...pointer(canvas, 600, 20), detail: 1 }));
    advance(400);
    expect(onClick).not.toHaveBeenCalled();
  });
});

describe('MapCanvas roads', () => {
  const roads: RoadPaths = { interstate: path('interstate'), us: path('us'), other: path('other') };

  it.each([
    // A small element at zoom 1: under 0.6 CSS pixels per frame unit.
    [{ w: 400, h: 300 }, 1, ['interstate', 'interstate']],
    [{ w: 400, h: 300 }, 2, ['us', 'interstate', 'interstate']],
    [{ w: 400, h: 300 }, 6, ['other', 'us', 'interstate', 'interstate']],
  ])('on an element of %j at zoom %i strokes %j', (size, k, expected) => {
    const strokes: Stroke[] = [];
    const { canvas, advance } = makeCanvas(size, {}, strokes);
    canvas.animateTo(k);
    advance(700);
    canvas.setLayers({ roads });
    strokes.length = 0;
    advance(20);
    const roadStrokes = strokes.filter((s) => ['interstate', 'us', 'other'].includes(s.path));
    expect(roadStrokes.map((s) => s.path)).toEqual(expected);
    // The casing is drawn wider than the line over it.
    const [casing, line] = roadStrokes.slice(-2);
    expect(casing.width).toBeGreaterThan(line.width);
  });
});
