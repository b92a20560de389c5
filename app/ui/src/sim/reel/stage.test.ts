// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { Vector3, type PerspectiveCamera } from 'three';
import { clearPage, mountOnPage } from '../app/mount-testing';
import { fakeDeps } from '../app/testing';
import { captureShots } from './capture';
import { designerStage, REEL_PROP_NOTE, shotItem } from './stage';
import type { CountyClimate } from '../app/options';

afterEach(() => {
  clearPage();
  document.head.querySelector('meta[name="tarnwick-token"]')?.remove();
});

const SAN_JUAN = { name: 'San Juan', state: 'CO', lat: 37.78, lng: -107.67 } as CountyClimate;

/** The fake world with what filming drives: looks, film mode, pixel ratio, size, the sun. */
function filmable<W extends object>(world: W) {
  const w = Object.assign(world, {
    look: 'photo',
    worldGrid: false,
    floraOff: true,
    cinema: false,
    sunOverride: null as Vector3 | null,
    ratio: 2,
    size: [1380, 880] as [number, number],
    li: { day: 1, sunDir: [0, 1, 0] as [number, number, number] },
    setLook(this: { look: string }, l: string) {
      this.look = l;
    },
    setWorldGrid(this: { worldGrid: boolean }, on: boolean) {
      this.worldGrid = on;
    },
    setFlora(this: { floraOff: boolean }, on: boolean) {
      this.floraOff = !on;
    },
    setCinema(this: { cinema: boolean }, on: boolean) {
      this.cinema = on;
    },
    setTime(this: { time: number }, hour: number) {
      this.time = hour;
    },
    resize(this: { size: [number, number] }) {
      this.size = [1380, 880];
    },
  });
  const r = (world as { renderer: Record<string, unknown> }).renderer;
  Object.assign(r, {
    getPixelRatio: () => w.ratio,
    setPixelRatio: (k: number) => (w.ratio = k),
    setSize: (x: number, y: number) => (w.size = [x, y]),
  });
  (r.domElement as HTMLCanvasElement).toBlob = (done) =>
    done(new Blob([new Uint8Array([0xff, 0xd8, 0xff, 0xd9])], { type: 'image/jpeg' }));
  return w;
}

describe('the designer as the capture stage', () => {
  it('uploads each JPEG frame with the run token, lays out the shot, and puts the scene back as it was', async () => {
    const deps = fakeDeps();
    const { app } = mountOnPage(deps, {
      getPlace: async (fips) => (fips === '08111' ? SAN_JUAN : null),
    });
    const world = filmable(app.world);
    const camera = world.camera as PerspectiveCamera;
    world.camera.position.set(9, 8, 7);
    camera.fov = 50;
    const token = document.createElement('meta');
    token.name = 'tarnwick-token';
    token.content = 'run-token';
    document.head.appendChild(token);
    const posts: { url: string; init: RequestInit }[] = [];
    const fetchFn = (async (url: string, init: RequestInit) => {
      posts.push({ url, init });
      return new Response(null, { status: 204 });
    }) as typeof fetch;
    let during: Record<string, unknown> = {};
    const stage = {
      ...designerStage(app, fetchFn),
      wait: async () => {},
      whenDetailed: async () => {
        during = {
          look: world.look,
          grid: world.worldGrid,
          flora: !world.floraOff,
          review: app.review,
          doy: world.doy,
          time: world.time,
        };
      },
    };
    const lines = await captureShots(stage, { shots: ['aframe-mtn'] });

    expect(lines).toEqual(['aframe-mtn: 136 frames']);
    expect(posts).toHaveLength(136);
    posts.forEach(({ url, init }, k) => {
      expect(url).toBe(`/api/frame?shot=aframe-mtn&i=${k}`);
      expect(init.method).toBe('POST');
      expect((init.body as Blob).type).toBe('image/jpeg');
      expect((init.headers as Record<string, string>)['x-tarnwick-token']).toBe('run-token');
    });
    // Staged: the county, its landscape, the things and the plain look with the grid, vegetation off.
    expect(app.opts.county).toBe(SAN_JUAN);
    expect(during).toEqual({
      look: 'plain',
      grid: true,
      flora: false,
      review: true,
      doy: 175,
      time: 18.3,
    });
    expect(app.state.items.filter((p) => p.id === 'pack:aframe')).toHaveLength(1);
    expect(app.state.items.length).toBeGreaterThan(50);
    expect(app.catalog.byId.get('prop:vegShrub')?.note).toBe(REEL_PROP_NOTE);
    // Afterwards: looks, film mode, renderer and camera as before; the marks and snow gone.
    expect([world.look, world.worldGrid, world.floraOff, world.cinema]).toEqual([
      'photo',
      false,
      true,
      false,
    ]);
    expect([world.ratio, world.size]).toEqual([2, [1380, 880]]);
    expect(world.camera.position.toArray()).toEqual([9, 8, 7]);
    expect(camera.fov).toBe(50);
    expect(app.marks).toEqual({ tourClear: null, sightClear: [] });
    expect(app.time.snowOverride).toBeNull();
    expect(app.loop.isRunning).toBe(true);
    expect(
      [...app.objects.values()].every((o) => o.visible && o.scale.equals(new Vector3(1, 1, 1))),
    ).toBe(true);
  });

  it("notes a county that doesn't load and keeps the one before", async () => {
    const { app } = mountOnPage(fakeDeps(), { county: SAN_JUAN, getPlace: async () => null });
    filmable(app.world);
    const stage = {
      ...designerStage(app, async () => new Response()),
      wait: async () => {},
    };
    expect(await captureShots(stage, { shots: ['snow-valley'], frames: 2 })).toEqual([
      "snow-valley: 2 frames (county didn't load)",
    ]);
    expect(app.opts.county).toBe(SAN_JUAN);
  });

  it.each([
    ['cabin@1.5', 'cabin', 1.5],
    ['prop:turfhouse', 'turfhouse', 1],
  ])('%s stands for a %s model at scale %d', (id, builder, scale) => {
    const { app } = mountOnPage(fakeDeps());
    const item = shotItem(id, app.catalog.byId)!;
    expect([item.id, item.builder, item.scale ?? 1]).toEqual([id, builder, scale]);
  });

  it('an unknown id stands for nothing', () => {
    const { app } = mountOnPage(fakeDeps());
    expect(shotItem('nothing@2', app.catalog.byId)).toBeNull();
    expect(shotItem('nothing', app.catalog.byId)).toBeNull();
  });
});
