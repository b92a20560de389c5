import { describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import type { DecodedImage } from '../terrain/tiles';
import {
  coverAt,
  coverClass,
  LAND_COVER_FAILED,
  landCoverLoader,
  landCoverOf,
  naipUrl,
  tintAt,
} from './aerial';

/** An image of w × h pixels painted by `at` (column, row from the top-left, west to east). */
function image(w: number, h: number, at: (x: number, y: number) => number[]): DecodedImage {
  const data = new Uint8ClampedArray(w * h * 4);
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) data.set([...at(x, y), 255], (y * w + x) * 4);
  return { width: w, height: h, data };
}

describe('the aerial photo', () => {
  it('asks for the square round a point in Web Mercator, 0.3 m a pixel', () => {
    const u = new URL(naipUrl('https://img.test', { lat: 0, lon: 0 }, 100));
    expect(u.pathname).toBe('/arcgis/rest/services/USGSNAIPImagery/ImageServer/exportImage');
    expect(Object.fromEntries(u.searchParams)).toEqual({
      bbox: '-50.0,-50.0,50.0,50.0',
      bboxSR: '3857',
      imageSR: '3857',
      size: '334,334',
      format: 'jpg',
      f: 'image',
    });
    // Away from the equator the Mercator square widens by 1 / cos(lat); pixels are clamped.
    const north = new URL(naipUrl('https://img.test', { lat: 60, lon: 0 }, 20));
    const [x0, , x1] = north.searchParams.get('bbox')!.split(',').map(Number);
    expect(x1 - x0).toBeCloseTo(40, 1);
    expect(north.searchParams.get('size')).toBe('256,256');
  });

  it.each([
    // [pixel, class, why]
    [[20, 40, 90], 'water', 'dark and blue'],
    [[40, 70, 40], 'tree', 'dark and green: a tree before it is green'],
    [[120, 160, 100], 'green', 'lit green'],
    [[200, 180, 150], 'bare', 'bright and warm'],
    [[2, 2, 1], null, 'black: no data'],
    [[255, 255, 255], null, 'white: no data'],
    [[128, 128, 128], null, 'mid grey is none of them'],
  ])('%j → %s (%s)', (px, cls, _why) => {
    expect(coverClass(px[0], px[1], px[2])).toBe(cls);
  });

  it('counts shares per cell and tints from linear colour; west is +x, north +z', () => {
    // 40 × 40 pixels over ±20 m, 10 m cells: trees in the north-west quarter, grass elsewhere.
    const img = image(40, 40, (x, y) => (x < 20 && y < 20 ? [40, 70, 40] : [120, 160, 100]));
    const c = landCoverOf(img, 20, 10)!;
    expect(c.n).toBe(4);
    expect(coverAt(c, 'tree', 15, 15)).toBeCloseTo(1);
    expect(coverAt(c, 'green', -15, -15)).toBeCloseTo(1);
    expect(coverAt(c, 'tree', 0, 15)).toBeCloseTo(0.5);
    expect(coverAt(c, 'tree', 25, 0)).toBeNaN();
    expect(c.treeShare).toBeCloseTo(0.25);
    expect(c.greenShare).toBeCloseTo(0.75);
    // The far south-east cell's 5 × 5 blur holds its own three green cells' neighbours only.
    const t = tintAt(c, -15, -15)!;
    expect(t[1]).toBeCloseTo(((160 / 255) ** 2.2 * 8 + (70 / 255) ** 2.2) / 9, 5);
    expect(tintAt(c, 30, 0)).toBeNull();
  });

  it('gives no cover when more than 60 % of the photo is blank', () => {
    const mostly = image(100, 1, (x) => (x < 61 ? [0, 0, 0] : [120, 160, 100]));
    expect(landCoverOf(mostly, 50, 10)).toBeNull();
    const some = image(100, 1, (x) => (x < 59 ? [0, 0, 0] : [120, 160, 100]));
    expect(landCoverOf(some, 50, 10)).not.toBeNull();
  });

  it('loads the cover once per place, logs one line on failure and asks nothing while off', async () => {
    const grass = image(640, 640, () => [120, 160, 100]);
    const fetch = vi.fn(async (_url: string | URL | Request) => new Response(new ArrayBuffer(8)));
    const log = vi.fn();
    const on = landCoverLoader({
      sources: new SourceFetch({ aerialImage: ['https://img.test'] }, { fetch, log }),
      decode: async () => grass,
      log,
    });
    const [a, b] = await Promise.all([on(35.7, -83.5, 200), on(35.7, -83.5, 200)]);
    expect(a).toBe(b);
    expect(a!.n).toBe(100);
    expect(fetch).toHaveBeenCalledTimes(1);
    const u = new URL(String(fetch.mock.calls[0][0]));
    expect(u.searchParams.get('size')).toBe('640,640');
    expect(await on(51.5, 0, 200)).toBeNull();
    expect(fetch).toHaveBeenCalledTimes(1);

    const offFetch = vi.fn();
    const offLog = vi.fn();
    const off = landCoverLoader({
      sources: new SourceFetch({}, { fetch: offFetch, log: offLog }),
      decode: async () => grass,
      log: offLog,
    });
    expect(await off(35.7, -83.5, 200)).toBeNull();
    expect(offFetch).not.toHaveBeenCalled();
    expect(offLog).toHaveBeenCalledWith(LAND_COVER_FAILED, expect.anything());
  });
});
