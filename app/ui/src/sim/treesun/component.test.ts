// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { clearPage, pageHost } from '../app/mount-testing';
import { mountWith } from '../app/mount';
import { COMPONENTS } from '../app/components';
import { fakeDeps } from '../app/testing';
import { isMacPlatform } from '../../lib/shortcuts';
import { undoKeys } from '../ui/template';
import { CLEAR_TIP_OFF, CLEAR_TIP_ON, NO_SCAN, STEP5_WORKING } from './texts';
import { PlaceData } from '../geodata/place-data';
import { castersOf, matchRoofs, scanToast, type TreesApp } from './component';
import type { LidarResult } from './lidar';
import { centreKey, lidarKey } from './las';
import type { RoofShape } from '../geodata/roof-shape';
import { GABLE_PART } from './testing';

/** A measured gable: eave 3 m, ridge 5 m, over an 8 m wide part. */
const GABLE: RoofShape = {
  th: 0,
  eave: 3,
  parts: [GABLE_PART],
  n: 400,
};
const HOUSE_RING: [number, number][] = [
  [-5, -4],
  [5, -4],
  [5, 4],
  [-5, 4],
];

afterEach(clearPage);

function mount() {
  const host = pageHost();
  const deps = fakeDeps();
  const m = mountWith(host, {}, deps, COMPONENTS);
  m.app.doc.applyPreset('__clear');
  // The world's brush: one bush goes when cleared; a pine stands 8 m south of the lot's middle.
  const world = m.app.world as unknown as Record<string, unknown>;
  world.setClearBrush = (on: boolean) => (world.brushCleared = on ? 1 : 0);
  world.vegAll = [{ id: 'vegPonderosa', x: 0, y: 0, z: -8, s: 1, r: 0 }];
  return { ...m, deps };
}

const undo = undoKeys(isMacPlatform()).undo;

describe('the trees-and-sun tools in the designer', () => {
  it('Clear takes the brush off as one undoable change and says so', () => {
    const { app, dispose } = mount();
    const btn = app.q<HTMLButtonElement>('.sim-clear');
    expect(btn.hidden).toBe(false);
    btn.click();
    expect(app.doc.state.clear).toBe(true);
    expect(app.q('.sim-toast').textContent).toBe(
      `Cleared 1 bush, sapling and small tree off the lot; the big trees stay · ${undo} undoes it`,
    );
    expect([btn.getAttribute('aria-pressed'), btn.title]).toEqual(['true', CLEAR_TIP_ON]);
    app.doc.undo();
    expect(app.doc.state.clear).toBeUndefined();
    expect([btn.getAttribute('aria-pressed'), btn.title]).toEqual(['false', CLEAR_TIP_OFF]);
    btn.click();
    btn.click();
    expect(app.q('.sim-toast').textContent).toBe('The brush is back');
    dispose();
  }, 60_000);

  it('the sun map shows on the lot with its key and hides again', () => {
    const { app, deps, dispose } = mount();
    app.q<HTMLButtonElement>('.sim-sunmap').click();
    const scene = app.world.items.parent ?? app.world.items;
    const map = scene.getObjectByName('sun-map');
    expect(map).toBeDefined();
    const key = app.stage.querySelector<HTMLElement>('.sim-sunkey')!;
    // One key on the page: the part's own, no stray copy beside it.
    expect(app.root.querySelectorAll('.sim-sunkey')).toHaveLength(1);
    expect(key.hidden).toBe(false);
    expect(key.textContent).toContain('hours of direct sun a day, April–September');
    expect(key.textContent).toContain('8 h and more: tomatoes, squash, corn');
    expect(deps.logs.some((m) => /^\[sim\] sun map in \d+ ms$/.test(m))).toBe(true);
    key.querySelector<HTMLButtonElement>('.sim-sunkey-close')!.click();
    expect(scene.getObjectByName('sun-map')).toBeUndefined();
    expect(key.hidden).toBe(true);
    dispose();
  }, 60_000);

  it('the dialog says there is no scan, then places an array on the best spot', async () => {
    const { app, deps, dispose } = mount();
    app.q<HTMLButtonElement>('.sim-treesun').click();
    const dlg = app.root.querySelector<HTMLElement>('.sim-treesun-dialog')!;
    expect(dlg.hidden).toBe(false);
    expect(dlg.textContent).toContain(NO_SCAN);
    for (let i = 0; i < 4; i++) dlg.querySelector<HTMLButtonElement>('.sim-treesun-next')!.click();
    expect(dlg.textContent).toContain(STEP5_WORKING);
    deps.timers.advance(50);
    await vi.waitFor(() => expect(dlg.querySelector('.sim-treesun-put')).not.toBeNull());
    const put = dlg.querySelectorAll<HTMLButtonElement>('.sim-treesun-put');
    expect(dlg.textContent).toMatch(/^.*A · \d+% of full sun/s);
    put[0].click();
    expect(app.doc.state.items.map((p) => p.id)).toEqual(['array']);
    expect(app.q('.sim-toast').textContent).toMatch(
      new RegExp(
        `^A 1\\.6 kW array where it gets \\d+% of full sun, facing south · ${undo} undoes it$`,
      ),
    );
    dispose();
  }, 60_000);

  it("an exact pin's photo plants become the world's plants; a scan that finds nothing reads none", async () => {
    const { app, dispose } = mount();
    const place = app.ground.place as PlaceData;
    const set = vi.fn();
    (app.world as unknown as { setPlants: unknown }).setPlants = set;
    const plants = {
      half: 305,
      list: [{ x: 1, z: 2, r: 3, shrub: false }],
      share: 0.1,
      paved: { n: 1, data: new Uint8Array(1) },
    };
    place.measured!.photoPlants(plants);
    expect(set).toHaveBeenLastCalledWith(plants);
    let current = true;
    void place.measured!.scan(
      35.7,
      -83.5,
      [-50, 50, -50, 50],
      () => false,
      [],
      () => current,
    );
    expect(place.measured!.info()).toMatchObject({ state: 'loading', n: 0 });
    // The lidar sources are off in this build: the scan answers nothing.
    await vi.waitFor(() => expect(place.measured!.info()?.state).toBe('none'));
    current = false;
    dispose();
    expect(place.measured).toBeNull();
  }, 60_000);

  it.each([
    [2019, 'the lot', 0, 'From the 2019 USGS lidar scan: 2 trees on the lot as tall as measured'],
    [null, 'the parcel', 0, 'From the USGS lidar scan: 2 trees on the parcel as tall as measured'],
    [
      2019,
      'the lot',
      1,
      'From the 2019 USGS lidar scan: 2 trees on the lot as tall as measured, and 1 roof as built',
    ],
    [
      2019,
      'the lot',
      3,
      'From the 2019 USGS lidar scan: 2 trees on the lot as tall as measured, and 3 roofs as built',
    ],
  ])('the scan toast, flown %s, on %s with %s roofs', (year, where, roofs, text) => {
    const tree = (x: number, shrub = false) => ({
      id: `${x},0`,
      x,
      z: 0,
      r: 2,
      h: 12,
      shrub,
      cb: 0.4,
      stop: 0.5,
    });
    const lidar = {
      project: 'TN_2019',
      year,
      list: [tree(0), tree(5), tree(9, true), tree(90)],
      roofs: {},
      box: [-100, 100, -100, 100],
      points: 900,
    } as unknown as LidarResult;
    expect(scanToast(lidar, (x) => x < 50, where, roofs)).toBe(text);
  });

  it('a building whose centre matches a measured roof takes it and shades from half way up its roof', () => {
    const other: [number, number][] = [
      [20, 0],
      [30, 0],
      [30, 10],
      [20, 10],
    ];
    const context = {
      buildings: [
        { ring: HOUSE_RING, area: 80, wall: 2.7, roof: 'hip' },
        { ring: other, area: 100, wall: 3, roof: 'flat' },
      ],
    };
    const lidar = { roofs: { [centreKey(HOUSE_RING)]: GABLE } } as unknown as LidarResult;
    expect(matchRoofs(context, lidar)).toBe(1);
    expect(context.buildings.map((b) => 'lid' in b)).toEqual([true, false]);
    const app = { world: { context, heightAt: () => 10, vegAll: [] } } as unknown as TreesApp;
    // Ground 10 m + (ridge 5 + eave 3) / 2; the flat one keeps its wall + 0.3 m.
    expect(castersOf(app).prisms.map((p) => p.top)).toEqual([14, 13.3]);
  });

  it('a stored scan fills the dialog; a tree marked gone is stored in the design, leaves the plants and comes back on undo', async () => {
    const { app, deps, dispose } = mount();
    const place = app.ground.place as PlaceData;
    const set = vi.fn();
    (app.world as unknown as { setPlants: unknown }).setPlants = set;
    const box: [number, number, number, number] = [-50, 50, -50, 50];
    const tree = (id: string, x: number, h: number) => ({
      id,
      x,
      z: 0,
      r: 3,
      h,
      shrub: false,
      cb: 0.7,
      stop: 0.8,
    });
    const lidar = {
      project: 'TN_Sevier_2019',
      year: 2019,
      list: [tree('0,0', 0, 20), tree('9,0', 9, 12)],
      roofs: { [centreKey(HOUSE_RING)]: GABLE },
      box,
      points: 500,
    };
    deps.store.set(lidarKey(35.7, -83.5, box, []), JSON.stringify(lidar));
    const world = app.world as unknown as { context: unknown; rebuildContext: () => void };
    const house = { ring: HOUSE_RING, area: 80, wall: 2.7, roof: 'hip' };
    world.context = { buildings: [house] };
    const redraw = vi.fn();
    world.rebuildContext = redraw;
    place.measured!.photoPlants({
      half: 305,
      list: [],
      share: 0,
      paved: { n: 1, data: new Uint8Array(1) },
    });
    void place.measured!.scan(
      35.7,
      -83.5,
      box,
      () => false,
      [],
      () => true,
    );
    await vi.waitFor(() => expect(place.measured!.info()?.state).toBe('ready'));
    expect(app.q('.sim-toast').textContent).toBe(
      'From the 2019 USGS lidar scan: 2 trees on the lot as tall as measured, and 1 roof as built',
    );
    expect(house).toHaveProperty('lid', GABLE);
    expect(redraw).toHaveBeenCalledTimes(1);
    const plantIds = () =>
      (set.mock.lastCall![0] as { list: { x: number }[] }).list.map((p) => p.x);
    expect(plantIds()).toEqual([0, 9]);
    app.q<HTMLButtonElement>('.sim-treesun').click();
    const dlg = app.root.querySelector<HTMLElement>('.sim-treesun-dialog')!;
    expect(dlg.textContent).toContain('shows 2 trees on your parcel, the tallest 20 m (66 ft)');
    const scene = app.world.items.parent ?? app.world.items;
    expect(scene.getObjectByName('trees-sun-marks')!.children.map((c) => c.name)).toEqual([
      '1·20m',
      '2·12m',
    ]);
    dlg.querySelector<HTMLButtonElement>('.sim-treesun-next')!.click();
    dlg.querySelector<HTMLButtonElement>('.sim-treesun-next')!.click();
    const pick = dlg.querySelector<HTMLSelectElement>('[aria-label="Tree 1 is a"]')!;
    pick.value = 'gone';
    pick.dispatchEvent(new Event('change'));
    expect(app.doc.state.trees).toEqual({ '0,0': 'gone' });
    expect(plantIds()).toEqual([9]);
    app.doc.undo();
    expect(app.doc.state.trees).toBeUndefined();
    expect(plantIds()).toEqual([0, 9]);
    dispose();
  }, 60_000);
});
