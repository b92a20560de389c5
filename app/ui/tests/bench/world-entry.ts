// The world benchmark's page: the country loader against a bare JSON.parse of the same text, the
// world map's pan and zoom frames, and the area drawer's opening, timed in Chromium.
import { loadWorldGeo } from '../../src/geo/geo';
import { MapCanvas } from '../../src/map/canvas';
import { AreaProfileDrawer, closeAreaDrawer } from '../../src/map/area-drawer';
import {
  countryFromData,
  loadCountry,
  resetCountryCache,
  type CountryData,
} from '../../src/map/intl';
import { entriesByIso, worldEntries, worldFills } from '../../src/map/world';
import { spread, timeMs, timeMsAsync } from '../../src/lib/bench';

// The canvas records drawing commands and rasterises them on demand: reading one pixel makes the
// work happen inside the timed span.
function flush(canvas: HTMLCanvasElement): void {
  canvas.getContext('2d')?.getImageData(0, 0, 1, 1);
}

/** Rounds run first and not counted (the engine compiles the code on them). */
const WARM_UP = 5;
/** Loads per timed sample. */
const BATCH = 10;

// Private steps of the canvas, reached for timing only.
interface CanvasInternals {
  draw(): void;
  drawMoving(): void;
  t: { k: number; x: number; y: number };
  main: HTMLCanvasElement;
  w: number;
}

async function run(rounds: number) {
  // The loader: its file answered from memory, so the figure is the loader's own work (reading
  // the body as JSON and building the records), set against parsing the same text bare.
  // The body is answered as the bytes a server would send, encoded once beforehand.
  const text = await (await fetch('/data/intl-2026/au.json')).text();
  const bytes = new TextEncoder().encode(text);
  const realFetch = window.fetch.bind(window);
  window.fetch = (input: RequestInfo | URL, init?: RequestInit) =>
    String(input).endsWith('/au.json')
      ? Promise.resolve(new Response(bytes, { status: 200 }))
      : realFetch(input, init);
  // Each sample is a batch of loads (the page's clock ticks in tenths of a millisecond).
  const load: number[] = [];
  const parse: number[] = [];
  let areas = 0;
  for (let i = 0; i < WARM_UP + rounds; i++) {
    const loadMs = await timeMsAsync(async () => {
      for (let j = 0; j < BATCH; j++) {
        resetCountryCache();
        areas = (await loadCountry('au')).areas.length;
      }
    });
    const parseMs = timeMs(() => {
      for (let j = 0; j < BATCH; j++) JSON.parse(text);
    });
    if (i < WARM_UP) continue;
    load.push(loadMs / BATCH);
    parse.push(parseMs / BATCH);
  }
  window.fetch = realFetch;
  const viaResponse: number[] = [];
  const build: number[] = [];
  const parsed = JSON.parse(text) as CountryData;
  for (let i = 0; i < WARM_UP + rounds; i++) {
    const a = await timeMsAsync(async () => {
      for (let j = 0; j < BATCH; j++) JSON.parse(await new Response(bytes).text());
    });
    const b = timeMs(() => {
      for (let j = 0; j < BATCH; j++) countryFromData(parsed);
    });
    if (i < WARM_UP) continue;
    viaResponse.push(a / BATCH);
    build.push(b / BATCH);
  }

  // The world map: pan frames (the cached bitmap moved) and zoom settles (a full redraw at the new scale).
  const geo = await loadWorldGeo();
  const host = document.getElementById('stage') as HTMLElement;
  const canvas = new MapCanvas(host, geo);
  const inner = canvas as unknown as CanvasInternals;
  while (inner.w <= 0) await new Promise((r) => requestAnimationFrame(r));
  const entries = worldEntries(5, 3222, [
    {
      code: 'au',
      name: 'Australia',
      iso: '036',
      regions: 8,
      locals: 544,
      region: { one: 'State', many: 'States' },
      local: { one: 'Council area', many: 'Council areas' },
      score: 5,
    },
  ]);
  canvas.setFills(worldFills(geo.counties, entriesByIso(entries)), false);
  inner.draw();
  // Frames during a gesture move the cached bitmap: panning shifts it, zooming scales it.
  const pan: number[] = [];
  const zoom: number[] = [];
  for (let i = 0; i < rounds * 6; i++) {
    inner.t = { k: 2, x: -(i % 60) * 4, y: -(i % 40) * 3 };
    pan.push(timeMs(() => (inner.drawMoving(), flush(inner.main))));
    inner.t = { k: 1 + (i % 30) * 0.1, x: -(i % 30) * 20, y: -(i % 30) * 10 };
    zoom.push(timeMs(() => (inner.drawMoving(), flush(inner.main))));
  }
  // The redraw once a gesture has settled, at a new scale each time.
  const settle: number[] = [];
  for (let i = 0; i < rounds; i++) {
    inner.t = { k: 1 + i * 0.15, x: -i * 25, y: -i * 12 };
    settle.push(timeMs(() => (inner.draw(), flush(inner.main))));
  }
  canvas.destroy();

  // The drawer: built, laid out and styled for its first frame.
  const au = await loadCountry('au');
  const codes = au.areas.map((a) => a.fips);
  const drawer: number[] = [];
  for (let i = 0; i < WARM_UP + rounds; i++) {
    const ms = timeMs(() => {
      AreaProfileDrawer(au, codes[(i * 37) % codes.length]);
      // Style and layout of the opened drawer, as its first frame needs them.
      (document.querySelector('.intl-drawer') as HTMLElement).getBoundingClientRect();
    });
    if (i >= WARM_UP) drawer.push(ms);
    closeAreaDrawer();
  }
  return {
    viaResponse: spread(viaResponse),
    build: spread(build),
    areas,
    load: spread(load),
    parse: spread(parse),
    pan: spread(pan),
    zoom: spread(zoom),
    settle: spread(settle),
    drawer: spread(drawer),
    bytes: bytes.length,
  };
}

(window as unknown as { runWorldBench: typeof run }).runWorldBench = run;
