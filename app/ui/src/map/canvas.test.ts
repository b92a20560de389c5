// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { clearRect, inflate, type Rect } from '../lib/clear-rect';
import {
  FRAME_BOX,
  MapCanvas,
  PANEL_GAP,
  REST_PAD,
  restingPlacement,
  type CanvasHost,
  type MapArea,
  type MapGeo,
  type MapRegion,
} from './canvas';
import type { BaseJob, BasePainter, BasePicture } from '../geo/base-paint';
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
      // Pictures put up count as strokes named after what was drawn: a tagged bitmap or a canvas.
      if (key === 'drawImage') {
        return (image: unknown) =>
          strokes.push({
            path: 'image ' + (nameOf(image) || (image as Element).tagName.toLowerCase()),
            style: '',
            width: 0,
          });
      }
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

/** Frames and timers advanced by hand on one clock; panels stand where `panels` says. */
function fakeHost(size: { w: number; h: number }, strokes: Stroke[] = []) {
  let now = 0;
  let nextId = 1;
  const panels = new Map<HTMLElement, Rect | null>();
  const sizeCallbacks = new Map<HTMLElement, () => void>();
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
    observeSize: (element, cb) => {
      const report = () => {
        const r = panels.get(element);
        if (r === undefined) cb(size.w, size.h);
        else cb(r ? r[2] - r[0] : 0, r ? r[3] - r[1] : 0);
      };
      sizeCallbacks.set(element, report);
      report();
      return () => sizeCallbacks.delete(element);
    },
    rectIn: (element) => panels.get(element) ?? null,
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
  /** A panel standing at `rect` (null: hidden); an observed one reports its new size. */
  const placePanel = (element: HTMLElement, rect: Rect | null) => {
    panels.set(element, rect);
    sizeCallbacks.get(element)?.();
  };
  /**
   * A panel that takes a new size now and reports it after the next frame's callbacks, as size
   * observers do in a browser.
   */
  const resizePanelLate = (element: HTMLElement, rect: Rect | null) => {
    panels.set(element, rect);
    const report = sizeCallbacks.get(element);
    frames.set(nextId++, () => frames.set(nextId++, () => report?.()));
  };
  return { host, advance, placePanel, resizePanelLate };
}

let live: MapCanvas[] = [];
afterEach(() => {
  for (const c of live) c.destroy();
  live = [];
  document.body.replaceChildren();
});

function makeCanvas(
  size = { w: 1380, h: 880 },
  callbacks = {},
  strokes: Stroke[] = [],
  geo = fakeGeo(),
) {
  const { host, advance, placePanel, resizePanelLate } = fakeHost(size, strokes);
  const container = document.createElement('div');
  document.body.appendChild(container);
  const canvas = new MapCanvas(container, geo, callbacks, host);
  live.push(canvas);
  return {
    canvas,
    advance,
    placePanel,
    resizePanelLate,
    over: container.querySelector('canvas.map-over') as HTMLCanvasElement,
  };
}

/** Where a frame box shows on the element now. */
function onScreen(canvas: MapCanvas, box: Rect): Rect {
  const [x0, y0] = canvas.toScreen(box[0], box[1]);
  const [x1, y1] = canvas.toScreen(box[2], box[3]);
  return [x0, y0, x1, y1];
}

const overlaps = (a: Rect, b: Rect) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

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
    // [element, legend, reason]
    [
      { w: 1200, h: 800 },
      [876, 500, 1176, 720],
      'a legend bottom right: the region fits beside it',
    ],
    [{ w: 900, h: 700 }, [24, 420, 324, 660], 'a legend bottom left: the region fits above it'],
    [{ w: 900, h: 700 }, null, 'no legend: the region fits the element less its edges'],
  ] as const)('fits a region in an element of %j with legend %j (%s)', (size, legend, _reason) => {
    const { canvas, placePanel } = makeCanvas(size);
    const panel = document.createElement('aside');
    const heading = document.createElement('header');
    placePanel(heading, [0, 0, size.w, 80]);
    placePanel(panel, legend);
    canvas.keepClearOf([heading, panel]);
    const geo = canvas.geo;
    const box = geo.states[1].bbox;
    canvas.focusState(geo.states[1], false);
    const shown = onScreen(canvas, box);
    const obstacles = [[0, 0, size.w, 80] as Rect, ...(legend ? [legend] : [])];
    for (const ob of obstacles) expect(overlaps(shown, inflate(ob, PANEL_GAP))).toBe(false);
    // Centred in the clear part, filling 92% of its tighter side.
    const bounds: Rect = [REST_PAD, REST_PAD, size.w - REST_PAD, size.h - REST_PAD];
    const clear = clearRect(
      bounds,
      obstacles.map((ob) => inflate(ob, PANEL_GAP)),
      (box[2] - box[0]) / (box[3] - box[1]),
    );
    expect((shown[0] + shown[2]) / 2).toBeCloseTo((clear[0] + clear[2]) / 2, 6);
    expect((shown[1] + shown[3]) / 2).toBeCloseTo((clear[1] + clear[3]) / 2, 6);
    const fill = Math.max(
      (shown[2] - shown[0]) / (clear[2] - clear[0]),
      (shown[3] - shown[1]) / (clear[3] - clear[1]),
    );
    expect(fill).toBeCloseTo(0.92, 6);
  });

  it.each([
    // [rect, box, reason]
    [[28, 92, 1352, 852], FRAME_BOX, 'the whole frame in a wide rectangle: the height binds'],
    [[28, 92, 700, 852], FRAME_BOX, 'the whole frame in a narrow rectangle: the width binds'],
    [[340, 92, 1000, 400], [8, 92, 967, 518], 'an extent off the frame origin, centred'],
  ] as const)('rests %j showing %j (%s)', (rect, box, _reason) => {
    const p = restingPlacement(rect, box);
    const x0 = p.ox + box[0] * p.s;
    const y0 = p.oy + box[1] * p.s;
    const x1 = p.ox + box[2] * p.s;
    const y1 = p.oy + box[3] * p.s;
    expect((x0 + x1) / 2).toBeCloseTo((rect[0] + rect[2]) / 2, 9);
    expect((y0 + y1) / 2).toBeCloseTo((rect[1] + rect[3]) / 2, 9);
    // Inside the rectangle and touching it on the side that binds.
    expect(x0).toBeGreaterThanOrEqual(rect[0] - 1e-9);
    expect(y0).toBeGreaterThanOrEqual(rect[1] - 1e-9);
    expect(Math.max((x1 - x0) / (rect[2] - rect[0]), (y1 - y0) / (rect[3] - rect[1]))).toBeCloseTo(
      1,
      9,
    );
  });

  it('rests the frame clear of its panels, and settles again when the legend folds or hides', () => {
    const size = { w: 1024, h: 650 };
    const { canvas, placePanel } = makeCanvas(size);
    const heading = document.createElement('header');
    const legend = document.createElement('aside');
    const headingRect: Rect = [0, 0, 1024, 76];
    placePanel(heading, headingRect);
    placePanel(legend, [716, 380, 1000, 620]);
    canvas.keepClearOf([heading, legend]);
    const tall = onScreen(canvas, FRAME_BOX);
    expect(overlaps(tall, inflate([716, 380, 1000, 620], PANEL_GAP))).toBe(false);
    expect(overlaps(tall, inflate(headingRect, PANEL_GAP))).toBe(false);
    // The element's data-projection says where the frame shows.
    const [scale, x, y] = (canvas.element.dataset.projection ?? '').split(' ').map(Number);
    expect(x + scale * FRAME_BOX[2]).toBeCloseTo(tall[2], 2);
    expect(y + scale * FRAME_BOX[3]).toBeCloseTo(tall[3], 2);

    // Folded to its heading line: the band above it shows the frame bigger.
    placePanel(legend, [716, 572, 1000, 620]);
    const folded = onScreen(canvas, FRAME_BOX);
    expect(folded[2] - folded[0]).toBeGreaterThan(tall[2] - tall[0]);
    expect(overlaps(folded, inflate([716, 572, 1000, 620], PANEL_GAP))).toBe(false);

    // Hidden: only the heading and the edges are kept clear.
    placePanel(legend, null);
    const free = onScreen(canvas, FRAME_BOX);
    expect(free[3]).toBeCloseTo(size.h - REST_PAD, 6);
    expect(free[1]).toBeGreaterThanOrEqual(76 + PANEL_GAP - 1e-6);
    expect(canvas.zoomK).toBe(1);
  });

  it('keeps the size on screen of a zoomed map when a panel changes', () => {
    const { canvas, advance, placePanel } = makeCanvas({ w: 1024, h: 650 });
    const legend = document.createElement('aside');
    placePanel(legend, [716, 380, 1000, 620]);
    canvas.keepClearOf([legend]);
    canvas.animateTo(6);
    advance(700);
    const unit = canvas.unitPx;
    placePanel(legend, [716, 572, 1000, 620]);
    expect(canvas.unitPx).toBeCloseTo(unit, 6);
    expect(canvas.zoomK).toBeLessThan(6);
  });
});

describe('MapCanvas selected county', () => {
  it.each([
    // [selected, reason]
    ['01003', 'the selected county is moved into what the drawer leaves, at the same size'],
    [null, 'with nothing selected the map keeps what the user looked at, the county beside it'],
  ] as const)(
    'a map zoomed with a county at its right edge, narrowed by a drawer, selected %s (%s)',
    (selected, _reason) => {
      const { canvas, advance } = makeCanvas({ w: 1380, h: 880 });
      const box = canvas.geo.byFips['01003'][0].bbox;
      canvas.animateTo(3, { x: 1200, y: 440 }, [250, 150]);
      advance(700);
      const before = onScreen(canvas, box);
      expect(before[0]).toBeLessThan(1380);
      expect(before[2]).toBeGreaterThan(1380);
      canvas.setSelected(selected);
      canvas.resize(900, 880);
      const after = onScreen(canvas, box);
      expect(after[2] - after[0]).toBeCloseTo(before[2] - before[0], 6);
      if (selected) {
        expect(after[0]).toBeGreaterThanOrEqual(REST_PAD - 1e-6);
        expect(after[2]).toBeLessThanOrEqual(900 - REST_PAD + 1e-6);
      } else expect(after[2]).toBeGreaterThan(900);
    },
  );
});

const draws = (canvas: MapCanvas) => Number(canvas.element.dataset.draws ?? 0);

describe('MapCanvas drawing', () => {
  it('draws a load once: nothing before the fills, then one drawing with the panels placed', () => {
    const { canvas, advance, placePanel, resizePanelLate } = makeCanvas({ w: 1024, h: 650 });
    const legend = document.createElement('aside');
    placePanel(legend, [716, 380, 1000, 620]);
    canvas.keepClearOf([legend]);
    advance(500);
    expect(draws(canvas)).toBe(0);
    // The fills arrive with a legend of another size, reported after the next frame.
    canvas.setFills({ '01001': '#335577' });
    resizePanelLate(legend, [716, 572, 1000, 620]);
    advance(500);
    expect(draws(canvas)).toBe(1);
    expect(overlaps(onScreen(canvas, FRAME_BOX), inflate([716, 572, 1000, 620], PANEL_GAP))).toBe(
      false,
    );
  });

  it('draws an animation of its own once at its end, with no settle drawing after it', () => {
    const { canvas, advance } = makeCanvas();
    canvas.setFills({});
    advance(20);
    expect(draws(canvas)).toBe(1);
    canvas.animateTo(4);
    advance(400);
    expect(draws(canvas)).toBe(1);
    advance(1000);
    expect(canvas.zoomK).toBeCloseTo(4, 6);
    expect(draws(canvas)).toBe(2);
    canvas.focusState(canvas.geo.states[1], false);
    advance(1000);
    expect(draws(canvas)).toBe(3);
  });
});

/** A painter whose jobs wait until the test answers them. */
function heldPainter() {
  const jobs: { job: BaseJob; answer: (p: BasePicture | null) => void; fail: () => void }[] = [];
  const painter: BasePainter = {
    paint: (job) =>
      new Promise((resolve, reject) =>
        jobs.push({ job, answer: resolve, fail: () => reject(new Error('no painter')) }),
      ),
  };
  return { painter, jobs };
}

/** A picture of tagged bitmaps that counts its closings. */
function tagged(name: string) {
  const closed: string[] = [];
  const bitmap = (part: string) =>
    ({ name: `${part} ${name}`, close: () => closed.push(part) }) as unknown as ImageBitmap;
  return { picture: { lower: bitmap('lower'), upper: null }, closed };
}

/** Lets the promise callbacks of answered jobs run. */
const settle = () => new Promise((r) => setTimeout(r, 0));

describe('MapCanvas with a painter', () => {
  it('puts up only the picture of the latest ask for the view still shown, the old one standing in', async () => {
    const strokes: Stroke[] = [];
    const { painter, jobs } = heldPainter();
    const { canvas, advance } = makeCanvas(undefined, {}, strokes, { ...fakeGeo(), painter });
    canvas.setFills({ '01001': '#335577' });
    advance(20);
    canvas.setFills({ '01001': '#aa0000' });
    advance(20);
    expect(jobs.map((j) => j.job.fills)).toEqual([
      ['#335577', null],
      ['#aa0000', null],
    ]);
    // The first answer arrives after the second ask: dropped and closed.
    const first = tagged('first');
    jobs[0].answer(first.picture);
    await settle();
    expect(draws(canvas)).toBe(0);
    expect(first.closed).toEqual(['lower']);
    const second = tagged('second');
    jobs[1].answer(second.picture);
    await settle();
    expect(draws(canvas)).toBe(1);
    expect(canvas.element.dataset.painter).toBe('worker');
    expect(strokes.map((s) => s.path)).toContain('image lower second');
    // The page drew none of the base map itself.
    expect(strokes.filter((s) => ['countyMesh', 'stateMesh', 'nation'].includes(s.path))).toEqual(
      [],
    );
    // Asked again, then moved before the answer: the picture is for a view no longer shown.
    canvas.setFills({ '01001': '#00aa00' });
    advance(20);
    canvas.focusState(canvas.geo.states[1], false);
    const moved = tagged('moved');
    jobs[2].answer(moved.picture);
    await settle();
    expect(moved.closed).toEqual(['lower']);
    expect(draws(canvas)).toBe(1);
    // Until the next picture comes, the last one stands in, scaled from the cache.
    strokes.length = 0;
    advance(20);
    expect(jobs).toHaveLength(4);
    expect(jobs[3].job.focus).toBe(1);
    expect(strokes.map((s) => s.path)).toEqual(['image canvas']);
    jobs[3].answer(tagged('focused').picture);
    await settle();
    expect(draws(canvas)).toBe(2);
  });

  it('draws the map itself from the first failure on', async () => {
    const strokes: Stroke[] = [];
    const { painter, jobs } = heldPainter();
    const { canvas, advance } = makeCanvas(undefined, {}, strokes, { ...fakeGeo(), painter });
    canvas.setFills({ '01001': '#335577' });
    advance(20);
    jobs[0].fail();
    await settle();
    expect(draws(canvas)).toBe(1);
    expect(canvas.element.dataset.painter).toBe('page');
    expect(strokes.map((s) => s.path)).toEqual(
      expect.arrayContaining(['countyMesh', 'stateMesh', 'nation']),
    );
    canvas.setFills({ '01001': '#aa0000' });
    advance(20);
    expect(jobs).toHaveLength(1);
    expect(draws(canvas)).toBe(2);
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
    canvas.setFills({});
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
