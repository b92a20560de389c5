import { describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import type { DecodedImage } from '../terrain/tiles';
import {
  leafSeasonLoader,
  ndviGrid,
  SEASON_FAILED,
  seasonAt,
  seasonPixels,
  seasonRange,
  seasonRef,
} from './leaf-season';

/** An n × n picture whose red channel holds greenness `at(col, row)` (−1..1), all opaque. */
function picture(n: number, at: (col: number, row: number) => number): DecodedImage {
  const data = new Uint8ClampedArray(n * n * 4);
  for (let row = 0; row < n; row++)
    for (let col = 0; col < n; col++)
      data.set([Math.round(((at(col, row) + 1) / 2) * 255), 0, 0, 255], (row * n + col) * 4);
  return { width: n, height: n, data };
}

const NOW = Date.UTC(2026, 11, 18);

/** The catalogue and image service: scenes only in the ranges listed, pictures by item. */
function services(scenes: Record<string, string>, pictures: Record<string, DecodedImage>) {
  const bodies: Record<string, unknown>[] = [];
  const fetch = vi.fn(async (url: string | URL | Request, init?: RequestInit) => {
    const u = new URL(String(url));
    if (u.hostname === 'stac.test') {
      const body = JSON.parse(String(init?.body)) as { datetime: string };
      bodies.push(body);
      const id = scenes[body.datetime];
      const features = id ? [{ id, properties: { datetime: `${id.slice(-10)}T16:00:00Z` } }] : [];
      return Response.json({ features });
    }
    return new Response(u.searchParams.get('item') ?? '');
  });
  const log = vi.fn();
  const load = leafSeasonLoader({
    sources: new SourceFetch(
      { satelliteCatalogue: ['https://stac.test'], satelliteImages: ['https://img.test'] },
      { fetch, log },
    ),
    decode: async (b) => {
      const item = new TextDecoder().decode(b);
      if (!pictures[item]) throw new Error('no such picture');
      return pictures[item];
    },
    now: () => NOW,
    log,
  });
  return { load, fetch, bodies, log };
}

describe('the leaf season', () => {
  it('finds the clearest winter a year back and this summer, and reads both pictures', async () => {
    const n = seasonPixels(100);
    expect(n).toBe(20);
    // Summer green everywhere; in winter the east half stays green (needles), the west browns.
    const summer = picture(n, () => 0.8);
    const winter = picture(n, (col) => (col < n / 2 ? 0.2 : 0.76));
    const s = services(
      {
        [seasonRange([12, 1, 2, 28], 2025)]: 'w-2025-01-20',
        [seasonRange([6, 1, 8, 31], 2026)]: 's-2026-07-04',
      },
      { 'w-2025-01-20': winter, 's-2026-07-04': summer },
    );
    const got = (await s.load(35.7, -83.5, 100))!;
    expect([got.wDate, got.sDate, got.n]).toEqual(['2025-01-20', '2026-07-04', 20]);
    // Half the well-green pixels keep 0.95 of their summer green, half 0.25: the median between.
    expect(got.ref).toBeCloseTo((0.25 + 0.95) / 2, 1);
    // +x is west: the west half browned, the east half (−x) stayed green.
    expect(seasonAt(got, 50, 0)!.winter).toBeCloseTo(0.2, 1);
    expect(seasonAt(got, -50, 0)!.winter).toBeCloseTo(0.76, 1);
    expect(seasonAt(got, 150, 0)).toBeNull();
    const search = s.bodies[0];
    expect(search).toMatchObject({
      collections: ['sentinel-2-l2a'],
      intersects: { type: 'Point', coordinates: [-83.5, 35.7] },
      query: { 'eo:cloud_cover': { lt: 5 } },
      limit: 1,
    });
    // Winter 2026 had no clear scene: 2025's was asked next, and nothing further back.
    expect(s.bodies.map((b) => b.datetime)).toEqual(
      expect.arrayContaining([
        seasonRange([12, 1, 2, 28], 2026),
        seasonRange([12, 1, 2, 28], 2025),
      ]),
    );
    expect(s.bodies).toHaveLength(3);
    const img = new URL(
      String(s.fetch.mock.calls.find(([u]) => String(u).includes('img.test'))![0]),
    );
    expect(img.pathname).toMatch(
      /^\/api\/data\/v1\/item\/bbox\/-83\.\d+,35\.\d+,-83\.\d+,35\.\d+\/20x20\.png$/,
    );
    expect(Object.fromEntries(img.searchParams)).toMatchObject({
      collection: 'sentinel-2-l2a',
      expression: '(B08-B04)/(B08+B04)',
      rescale: '-1,1',
      asset_as_band: 'true',
    });
  });

  it('swaps the seasons south of the equator, and gives up after three years without a scene', async () => {
    const s = services({}, {});
    expect(await s.load(-33.9, 151.2, 100)).toBeNull();
    expect(s.log).toHaveBeenCalledWith(SEASON_FAILED, expect.anything());
    const asked = s.bodies.map((b) => b.datetime as string);
    expect(asked).toHaveLength(6);
    expect(asked.filter((d) => d.includes('-06-01'))).toHaveLength(3);
    expect(asked).toContain('2023-12-01T00:00:00Z/2024-02-28T23:59:59Z');
  });

  it('reads transparent pixels as empty and takes the default ratio with too few green pixels', () => {
    const img = picture(8, () => 0.5);
    img.data[3] = 0;
    const g = ndviGrid(img, 8);
    expect(Number.isNaN(g[0])).toBe(true);
    expect(g[1]).toBeCloseTo(0.5, 1);
    const few = new Float32Array([0.9, 0.9, 0.2]);
    expect(seasonRef(new Float32Array([0.1, 0.1, 0.1]), few)).toBe(0.7);
  });
});
