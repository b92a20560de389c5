// The map benchmark's page: the real geometry, canvas, scale and legend, timed in Chromium.
import { geoPath } from 'd3';
import { feature, mesh } from 'topojson-client';
import type { GeometryCollection, Topology } from 'topojson-specification';
import { loadGeo } from '../../src/geo/geo';
import { MapCanvas } from '../../src/map/canvas';
import { metricById, type NumericMetric } from '../../src/map/catalog';
import { numericLegend } from '../../src/map/legend';
import { numericLayer } from '../../src/map/metric-fills';
import { spread, timeMs } from '../../src/lib/bench';

// The canvas records drawing commands and rasterises them on demand: reading one pixel makes the
// work happen inside the timed span.
function flush(canvas: HTMLCanvasElement): void {
  canvas.getContext('2d')?.getImageData(0, 0, 1, 1);
}

// Private steps of the canvas, reached for timing only.
interface CanvasInternals {
  draw(): void;
  drawMoving(): void;
  t: { k: number; x: number; y: number };
  main: HTMLCanvasElement;
  cache: HTMLCanvasElement;
  ox: number;
  oy: number;
  dpr: number;
  w: number;
}

async function run(values: Record<string, number | null>, rounds: number) {
  const geo = await loadGeo();
  const host = document.getElementById('stage') as HTMLElement;
  const canvas = new MapCanvas(host, geo);
  const inner = canvas as unknown as CanvasInternals;
  // The size observer reports on a later frame: the canvases have no size before it does.
  while (inner.w <= 0) await new Promise((r) => requestAnimationFrame(r));
  const metric = metricById('score_overall') as NumericMetric;
  const finite = new Map(
    Object.entries(values).filter((e): e is [string, number] => typeof e[1] === 'number'),
  );
  const layer = numericLayer(metric, finite, 'linear', geo.counties);
  canvas.setFills(layer.fills, false);

  // Full redraw against d3-geo drawing the same features and meshes straight into a canvas.
  const full: number[] = [];
  for (let i = 0; i < rounds; i++) full.push(timeMs(() => (inner.draw(), flush(inner.main))));

  const topology = (await (await fetch('/geo/counties-albers-10m.json')).json()) as Topology;
  const counties = topology.objects.counties as GeometryCollection;
  const features = feature(topology, counties).features;
  const countyMesh = mesh(
    topology,
    counties,
    (a, b) => a !== b && String(a.id).slice(0, 2) === String(b.id).slice(0, 2),
  );
  const stateMesh = mesh(
    topology,
    topology.objects.states as GeometryCollection,
    (a, b) => a !== b,
  );
  const nation = mesh(topology, topology.objects.nation as GeometryCollection);
  const plain = document.createElement('canvas');
  plain.width = inner.main.width;
  plain.height = inner.main.height;
  const ctx = plain.getContext('2d')!;
  const fills = features.map((f) => layer.fills.get(String(f.id).padStart(5, '0')) ?? '#e2d9c6');
  const d3full: number[] = [];
  for (let i = 0; i < rounds; i++) {
    d3full.push(
      timeMs(() => {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.clearRect(0, 0, plain.width, plain.height);
        // The same placement as the map canvas at rest.
        const a = canvas.unitPx;
        ctx.setTransform(a, 0, 0, a, inner.dpr * inner.ox, inner.dpr * inner.oy);
        const path = geoPath(null, ctx);
        features.forEach((f, j) => {
          ctx.beginPath();
          path(f);
          ctx.fillStyle = fills[j];
          ctx.fill();
        });
        for (const [m, color] of [
          [countyMesh, 'rgba(251,248,241,.5)'],
          [stateMesh, 'rgba(29,42,34,.55)'],
          [nation, 'rgba(29,42,34,.6)'],
        ] as const) {
          ctx.beginPath();
          path(m);
          ctx.strokeStyle = color;
          ctx.stroke();
        }
        flush(plain);
      }),
    );
  }

  // Moving: the cached bitmap transformed (one image draw) against a bare draw of that bitmap.
  const moving: number[] = [];
  const bare: number[] = [];
  const mainCtx = inner.main.getContext('2d')!;
  for (let i = 0; i < rounds * 6; i++) {
    const k = 1 + (i % 20) * 0.05;
    inner.t = { k, x: -i % 50, y: -(i % 30) };
    moving.push(timeMs(() => (inner.drawMoving(), flush(inner.main))));
    bare.push(
      timeMs(() => {
        mainCtx.setTransform(1, 0, 0, 1, 0, 0);
        mainCtx.drawImage(
          inner.cache,
          -i % 50,
          -(i % 30),
          inner.cache.width * k,
          inner.cache.height * k,
        );
        flush(inner.main);
      }),
    );
  }
  inner.t = { k: 1, x: 0, y: 0 };

  // Metric switch on the page: scale, fills, rank shares, legend with its histogram.
  const legendHost = document.createElement('div');
  document.body.append(legendHost);
  const switchMs: number[] = [];
  for (let i = 0; i < rounds; i++) {
    switchMs.push(
      timeMs(() => {
        const next = numericLayer(metric, finite, i % 2 ? 'quantile' : 'linear', geo.counties);
        legendHost.replaceChildren(
          numericLegend({
            metric,
            scale: next.scale,
            values: Array.from(finite.values()),
            missing: next.missing,
            estimate: null,
          }),
        );
        flush(legendHost.querySelector('canvas')!);
      }),
    );
  }
  canvas.destroy();
  return {
    full: spread(full),
    d3: spread(d3full),
    moving: spread(moving),
    bare: spread(bare),
    metricSwitch: spread(switchMs),
    dpr: window.devicePixelRatio,
  };
}

(window as unknown as { runMapBench: typeof run }).runMapBench = run;
