import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import { mercatorOf, placeAt } from '../geo/metres';
import { lazLoader, lazRecords, PointBuffer, readRecords } from './laz';
import { LIDAR_FAILED, LIDAR_INDEX_PATH, loadLidar, projectsAt, type LidarDeps } from './lidar';
import { centreKey, lidarKey } from './las';

const WASM = readFileSync(createRequire(import.meta.url).resolve('laz-perf/lib/web/laz-perf.wasm'));
const WASM_URL = 'https://page.test/laz-perf.wasm';

interface Pt {
  x: number;
  y: number;
  z: number;
  cls: number;
}

const SCALE = 0.01;

/** An uncompressed LAS file of the points: format 1 (LAS 1.2) or 6 (LAS 1.4). */
function lasFile(points: readonly Pt[], format: 1 | 6, offset: readonly number[]): Uint8Array {
  const headerSize = format === 6 ? 375 : 227;
  const len = format === 6 ? 30 : 28;
  const bytes = new Uint8Array(headerSize + points.length * len);
  const v = new DataView(bytes.buffer);
  bytes.set([76, 65, 83, 70]);
  bytes[24] = 1;
  bytes[25] = format === 6 ? 4 : 2;
  v.setUint16(94, headerSize, true);
  v.setUint32(96, headerSize, true);
  bytes[104] = format;
  v.setUint16(105, len, true);
  v.setUint32(107, format === 6 ? 0 : points.length, true);
  for (let k = 0; k < 3; k++) {
    v.setFloat64(131 + 8 * k, SCALE, true);
    v.setFloat64(155 + 8 * k, offset[k], true);
  }
  if (format === 6) v.setBigUint64(247, BigInt(points.length), true);
  points.forEach((p, i) => {
    const at = headerSize + i * len;
    [p.x, p.y, p.z].forEach((c, k) =>
      v.setInt32(at + 4 * k, Math.round((c - offset[k]) / SCALE), true),
    );
    if (format === 6) bytes[at + 16] = p.cls;
    else bytes[at + 15] = p.cls | 0x40;
  });
  return bytes;
}

const wasmFetch: typeof fetch = async () => new Response(WASM);

describe('point tiles through laz-perf', () => {
  const pts: Pt[] = [
    { x: 1000.25, y: 2000.5, z: 301.75, cls: 2 },
    { x: 1003.1, y: 2001.2, z: 312.4, cls: 5 },
    { x: 1090, y: 2090, z: 305, cls: 6 },
  ];

  it.each([1, 6] as const)('decodes format %i to the points written, inside the box', async (f) => {
    const laz = lazLoader({ fetch: wasmFetch, wasmUrl: WASM_URL });
    const buf = new PointBuffer();
    const file = lasFile(pts, f, [1000, 2000, 300]);
    readRecords(lazRecords(await laz.get(), file), (x) => x < 1050, buf);
    expect(buf.n).toBe(2);
    for (let i = 0; i < 2; i++) {
      expect([buf.x[i], buf.y[i], buf.z[i]]).toEqual([
        expect.closeTo(pts[i].x, 6),
        expect.closeTo(pts[i].y, 6),
        expect.closeTo(pts[i].z, 6),
      ]);
      expect(buf.cls[i]).toBe(pts[i].cls);
    }
  });

  it('stops at the cap and counts what it left', async () => {
    const laz = lazLoader({ fetch: wasmFetch, wasmUrl: WASM_URL });
    const buf = new PointBuffer(2);
    const mod = await laz.get();
    readRecords(lazRecords(mod, lasFile(pts, 1, [1000, 2000, 300])), () => true, buf);
    readRecords(lazRecords(mod, lasFile(pts, 6, [1000, 2000, 300])), () => true, buf);
    expect([buf.n, buf.over]).toEqual([2, 4]);
  });
});

// A place in Tennessee, a 30 m box round it, a 12 m cone-shaped tree 6 m west and 5 m north.
const LAT = 35.8;
const LON = -83.5;
const BOX = [-15, 15, -15, 15] as const;
const M = mercatorOf(LAT, LON);
const GROUND_Y = 300;

/** A 10 × 8 m house of the scan, gabled across z: eave 3 m, ridge 5 m. */
const HOUSE: [number, number][] = [
  [-13, -12],
  [-3, -12],
  [-3, -4],
  [-13, -4],
];

/** The scan's points in Web Mercator: ground every 0.5 m, a cone tree and a gabled house. */
function scanPoints(): Pt[] {
  const out: Pt[] = [];
  const at = (x: number, z: number, h: number, cls: number) => {
    const p = placeAt(x, z, LAT, LON);
    const m = mercatorOf(p.lat, p.lon);
    out.push({ x: m.x, y: m.y, z: GROUND_Y + h, cls });
  };
  for (let x = -15; x < 15; x += 0.5) for (let z = -15; z < 15; z += 0.5) at(x, z, 0, 2);
  for (let a = -4; a <= 4; a += 0.25)
    for (let b = -4; b <= 4; b += 0.25) {
      const d = Math.hypot(a, b);
      if (d <= 4) at(6 + a, 5 + b, 12 * (1 - d / 4), 5);
    }
  for (let x = -12.8; x < -3; x += 0.4)
    for (let z = -11.8; z < -4; z += 0.4) at(x, z, 3 + 0.5 * (4 - Math.abs(z + 8)), 6);
  return out;
}

const square = (x0: number, y0: number, s: number) => [
  [
    [x0, y0],
    [x0 + s, y0],
    [x0 + s, y0 + s],
    [x0, y0 + s],
    [x0, y0],
  ],
];

const INDEX = {
  type: 'FeatureCollection',
  features: [
    {
      properties: { name: 'TN_Smokies_2015', url: 'https://pc.test/TN_Smokies_2015/ept.json' },
      geometry: { type: 'Polygon', coordinates: square(LON - 0.1, LAT - 0.1, 0.2) },
    },
    {
      properties: { name: 'TN_East_B1_2019', url: 'https://pc.test/TN_East_B1_2019/ept.json' },
      geometry: {
        type: 'MultiPolygon',
        coordinates: [square(0, 0, 1), square(LON - 0.05, LAT - 0.05, 0.1)],
      },
    },
    {
      properties: { name: 'TN_Plain_2022', url: 'http://pc.test/TN_Plain_2022/ept.json' },
      geometry: { type: 'Polygon', coordinates: square(LON - 0.1, LAT - 0.1, 0.2) },
    },
    {
      properties: { name: 'KY_2023', url: 'https://pc.test/KY_2023/ept.json' },
      geometry: { type: 'Polygon', coordinates: square(LON + 1, LAT + 1, 0.2) },
    },
  ],
};

/** The project's files: the index cube puts the box in child 1-0-0-0, whose hierarchy is its own file. */
function projectFiles(dataType = 'laszip'): Record<string, () => Response> {
  const pts = scanPoints();
  const half = Math.ceil(pts.length / 2);
  const offset = [M.x, M.y, GROUND_Y];
  const json = (v: unknown) => () => Response.json(v);
  const base = 'https://pc.test/TN_East_B1_2019/';
  return {
    [`${base}ept.json`]: json({
      bounds: [M.x - 100, M.y - 100, 0, M.x + 300, M.y + 300, 400],
      dataType,
      srs: { authority: 'EPSG', horizontal: '3857' },
    }),
    [`${base}ept-hierarchy/0-0-0-0.json`]: json({ '0-0-0-0': half, '1-0-0-0': -1, '1-1-1-0': 9 }),
    [`${base}ept-hierarchy/1-0-0-0.json`]: json({ '1-0-0-0': pts.length - half, '2-0-0-0': 0 }),
    [`${base}ept-data/0-0-0-0.laz`]: () =>
      new Response(lasFile(pts.slice(0, half), 6, offset).slice().buffer),
    [`${base}ept-data/1-0-0-0.laz`]: () =>
      new Response(lasFile(pts.slice(half), 1, offset).slice().buffer),
  };
}

function memoryStore(refuse = false) {
  const m = new Map<string, string>();
  return {
    map: m,
    get: (k: string) => m.get(k) ?? null,
    set: (k: string, v: string) => {
      if (refuse) throw new DOMException('full', 'QuotaExceededError');
      m.set(k, v);
    },
    remove: (k: string) => void m.delete(k),
  };
}

function lidarDeps(files: Record<string, () => Response>, store = memoryStore()) {
  const asked: string[] = [];
  const fetchFn = vi.fn(async (input: RequestInfo | URL) => {
    const url = String(input);
    asked.push(url);
    if (url === WASM_URL) return new Response(WASM);
    const f = files[url];
    return f ? f() : new Response('', { status: 404 });
  }) as unknown as typeof fetch;
  const log = vi.fn();
  const deps: LidarDeps = {
    sources: new SourceFetch({ lidarIndex: ['https://index.test'] }, { fetch: fetchFn, log }),
    fetch: fetchFn,
    laz: lazLoader({ fetch: fetchFn, wasmUrl: WASM_URL }),
    store,
    log,
  };
  return { deps, asked, log, store };
}

const withIndex = (files: Record<string, () => Response>, index: () => Response) => ({
  [`https://index.test${LIDAR_INDEX_PATH}`]: index,
  ...files,
});

describe('loading the lidar scan', () => {
  it('reads the newest https project covering the place, measures its tree and roof and keeps no points', async () => {
    const { deps, asked, store } = lidarDeps(withIndex(projectFiles(), () => Response.json(INDEX)));
    // The second building reaches out of the box: it gets no roof.
    const outside: [number, number][] = [
      [10, -2],
      [20, -2],
      [20, 4],
      [10, 4],
    ];
    const buildings = [{ ring: HOUSE }, { ring: outside }];
    const r = await loadLidar(LAT, LON, BOX, () => false, buildings, deps);
    expect(r).toMatchObject({ project: 'TN_East_B1_2019', year: 2019, box: [...BOX] });
    const trees = r!.list.filter((t) => !t.shrub);
    expect(trees).toHaveLength(1);
    expect(trees[0].x).toBeCloseTo(6, 0);
    expect(trees[0].z).toBeCloseTo(5, 0);
    expect(trees[0].h).toBeGreaterThan(10);
    expect(asked.some((u) => u.includes('1-1-1-0') || u.includes('http:'))).toBe(false);
    expect(Object.keys(r!.roofs)).toEqual([centreKey(HOUSE)]);
    const roof = r!.roofs[centreKey(HOUSE)];
    expect(roof.eave).toBeCloseTo(3, 0);
    expect(Math.max(...roof.parts[0].segs.map((g) => Math.max(g.h0, g.h1)))).toBeCloseTo(5, 0);
    const stored = store.map.get(lidarKey(LAT, LON, BOX, [HOUSE, outside]))!;
    expect(JSON.parse(stored)).toEqual(r);
    expect(stored.length).toBeLessThan(2500);
    const again = lidarDeps({}, store);
    expect(await loadLidar(LAT, LON, BOX, () => false, buildings, again.deps)).toEqual(r);
    expect(again.asked).toEqual([]);
  });

  it('answers a refused write all the same', async () => {
    const { deps } = lidarDeps(
      withIndex(projectFiles(), () => Response.json(INDEX)),
      memoryStore(true),
    );
    expect(await loadLidar(LAT, LON, BOX, () => false, [], deps)).not.toBeNull();
  });

  it.each([
    [
      'the index fails',
      withIndex(projectFiles(), () => new Response('', { status: 503 })),
      'lidar index 503',
    ],
    [
      'a tile fails',
      withIndex(
        {
          ...projectFiles(),
          'https://pc.test/TN_East_B1_2019/ept-data/1-0-0-0.laz': () =>
            new Response('', { status: 500 }),
        },
        () => Response.json(INDEX),
      ),
      'lidar tile 500',
    ],
  ])('answers null and logs once when %s', async (_, files, why) => {
    const { deps, log } = lidarDeps(files);
    expect(await loadLidar(LAT, LON, BOX, () => false, [], deps)).toBeNull();
    expect(log).toHaveBeenCalledWith(LIDAR_FAILED, why);
  });

  it('answers null without a project here or in another point format, and fetches no tiles', async () => {
    for (const [lat, files] of [
      [LAT + 5, projectFiles()],
      [LAT, projectFiles('binary')],
    ] as const) {
      const { deps, asked } = lidarDeps(withIndex(files, () => Response.json(INDEX)));
      expect(await loadLidar(lat, LON, BOX, () => false, [], deps)).toBeNull();
      expect(asked.some((u) => u.includes('ept-data'))).toBe(false);
    }
  });

  it('orders covering projects newest first and reads no plain-http address', () => {
    expect(projectsAt(INDEX, LAT, LON).map((p) => [p.name, p.year])).toEqual([
      ['TN_East_B1_2019', 2019],
      ['TN_Smokies_2015', 2015],
    ]);
  });
});
