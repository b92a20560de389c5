// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { mountWith } from './mount';
import { COMPONENTS, type ComponentEntry, type ComponentId, type SimComponent } from './components';
import {
  builderHooks,
  buildToolsHooks,
  interiorHooks,
  placeHooks,
  PLACE_BY_CLICK_TOAST,
  pulseHooks,
} from './hooks';
import { fakeDeps } from './testing';
import type { CountyClimate, SimOptions } from './options';

const hosts: HTMLElement[] = [];
afterEach(() => {
  for (const h of hosts.splice(0)) h.remove();
});

function mount(opts: SimOptions = {}, parts: Partial<Record<ComponentId, SimComponent>> = {}) {
  const host = document.createElement('div');
  document.body.appendChild(host);
  hosts.push(host);
  const table: ComponentEntry[] = COMPONENTS.map((e) =>
    parts[e.id] ? { id: e.id, create: () => parts[e.id]! } : e,
  );
  return mountWith(host, opts, fakeDeps(), table);
}

describe('interior editor hooks', () => {
  it('answers the home, saves its interior as one step, and finds a toilet on the lot', () => {
    const { app, dispose } = mount();
    const hooks = interiorHooks(app);
    const cabin = app.state.items.find((p) => p.id === 'cabin')!;
    expect(hooks.house(cabin.uid)).toMatchObject({
      name: app.catalog.byId.get('cabin')?.name,
      object: app.objects.get(cabin.uid),
    });
    expect(hooks.house('nope')).toBeNull();
    const steps = app.doc.history.undoStack.length;
    hooks.save(cabin.uid, { items: [], fixtures: ['sink'] });
    expect(app.state.items.find((p) => p.uid === cabin.uid)?.interior).toEqual({
      items: [],
      fixtures: ['sink'],
    });
    expect(app.doc.history.undoStack.length).toBe(steps + 1);
    expect(hooks.lotToilet()).toBeNull();
    app.doc.mutate(
      (s) => void s.items.push({ uid: 'loo00001', id: 'outhouse', x: 5, z: 5, rot: 0 }),
    );
    expect(hooks.lotToilet()).toBe('Composting outhouse');
    dispose();
  });
});

describe('the sun data source', () => {
  it('asks the address the developer setting gives it, and nothing while it is off', async () => {
    const asked: string[] = [];
    const deps = fakeDeps();
    deps.fetch = (input) => {
      asked.push(String(input));
      return Promise.resolve(new Response('{}', { status: 500 }));
    };
    const host = document.createElement('div');
    hosts.push(host);
    const off = mountWith(host, {}, deps);
    await expect(interiorHooks(off.app).loadSun(36, -84)).rejects.toThrow(
      'the sun data source is turned off',
    );
    off.dispose();
    deps.store.set('tarnwick.sim.sources', JSON.stringify({ solarClimate: 'https://sun.test' }));
    const on = mountWith(host, {}, deps);
    await expect(interiorHooks(on.app).loadSun(36, -84)).rejects.toThrow('NASA POWER 500');
    expect(asked).toHaveLength(1);
    expect(asked[0]).toMatch(/^https:\/\/sun\.test\/api\/temporal\/climatology\/point\?/);
    on.dispose();
  });
});

describe('the parcel', () => {
  it('sets the lot from a parcel round the land pin, disabling the acres select, and lets go of it', () => {
    const pin = { lat: 36, lon: -84 };
    const dLat = 31.8 / 110_574;
    const dLon = 20 / (111_320 * Math.cos((36 * Math.PI) / 180));
    let plan: {
      pin: typeof pin;
      parcel: { lat: number; lon: number; ring: [number, number][] };
    } | null = {
      pin,
      parcel: {
        ...pin,
        ring: [
          [36 - dLat, -84 - dLon],
          [36 - dLat, -84 + dLon],
          [36 + dLat, -84 + dLon],
          [36 + dLat, -84 - dLon],
          [36 - dLat, -84 - dLon],
        ],
      },
    };
    const { app, dispose } = mount({ landPlan: () => plan });
    const select = app.q<HTMLSelectElement>('.sim-acres');
    expect(select.disabled).toBe(true);
    expect(select.title).toBe("The lot follows your parcel's outline");
    expect(app.ground.ring).toHaveLength(4);
    expect(app.world.acres).toBeCloseTo(1.0634, 4);
    for (const p of app.state.items) expect(Math.abs(p.x)).toBeLessThanOrEqual(app.world.half);
    plan = null;
    app.loadGround();
    expect(select.disabled).toBe(false);
    expect(select.title).toBe('');
    expect(app.world.acres).toBe(app.state.acres);
    dispose();
  });
});

describe('drawing tool hooks', () => {
  it('keeps drawings inside the lot, records a change once, and no history while re-routing', () => {
    const ground = { x: 1, z: 2 };
    const { app, dispose } = mount({}, { interact: { groundAt: () => ground, pick: () => 'u1' } });
    const hooks = buildToolsHooks(app);
    expect(hooks.bounds().maxX).toBeCloseTo(app.world.half - 0.25, 6);
    expect([hooks.groundAt(0, 0), hooks.pick(0, 0)]).toEqual([ground, 'u1']);
    const steps = app.doc.history.undoStack.length;
    const fence = [
      {
        kind: 'fence' as const,
        pts: [
          [0, 0],
          [4, 0],
        ],
      },
    ];
    hooks.save(fence);
    hooks.save(structuredClone(fence));
    expect(app.doc.history.undoStack.length).toBe(steps + 1);
    app.rerouting = true;
    hooks.save([
      {
        kind: 'fence',
        pts: [
          [0, 0],
          [5, 0],
        ],
      },
    ]);
    expect(app.doc.history.undoStack.length).toBe(steps + 1);
    expect(hooks.builds()[0].pts).toEqual([
      [0, 0],
      [5, 0],
    ]);
    dispose();
  });
});

describe('builder panel hooks', () => {
  it('lists the recipes but the ready-made ones, and starts placing by click with its toast', () => {
    const started: string[] = [];
    const { app, dispose } = mount({}, { interact: { startPlacing: (id) => started.push(id) } });
    const hooks = builderHooks(app);
    const recipes = hooks.recipes().map((i) => i.id);
    expect(recipes.length).toBeGreaterThan(0);
    expect(recipes.every((id) => id.startsWith('custom:'))).toBe(true);
    expect(recipes).not.toContain('custom:outhouse');
    hooks.placeItem('custom:x');
    expect(started).toEqual(['custom:x']);
    expect(app.q('.sim-toast').textContent).toBe(PLACE_BY_CLICK_TOAST);
    expect(hooks.ctx()).toBeNull();
    dispose();
  });
});

describe('place hooks', () => {
  const county = (name: string) => ({ name, state: 'TN', lat: 35 }) as unknown as CountyClimate;

  it('offers pickPlace only with getPlace, and a found place becomes the county', async () => {
    expect(placeHooks(mount().app).pickPlace).toBeUndefined();
    const { app, dispose } = mount({
      getPlace: (id) => Promise.resolve(id === '47155' ? county('Sevier County') : null),
    });
    const hooks = placeHooks(app);
    expect(await hooks.pickPlace?.('00000')).toBe(false);
    expect(await hooks.pickPlace?.('47155')).toBe(true);
    expect(app.q('.sim-county').textContent).toBe('Sevier County, TN');
    expect(app.countyKey).toBe('Sevier County|TN');
    dispose();
  });

  it('finds the main home and turns it as one step', () => {
    const { app, dispose } = mount();
    const hooks = placeHooks(app);
    const home = hooks.mainHome();
    expect(home?.uid).toBe(app.state.items.find((p) => p.id === 'cabin')?.uid);
    hooks.turnHome(home!.uid, 90);
    expect(app.state.items.find((p) => p.uid === home!.uid)?.rot).toBe(90);
    app.doc.undo();
    expect(app.state.items.find((p) => p.uid === home!.uid)?.rot).toBe(0);
    dispose();
  });
});

describe('flow pulse hooks', () => {
  it('has no spot for a thing without a drawn box', () => {
    const { app, dispose } = mount();
    const hooks = pulseHooks(app);
    expect(hooks.at(app.state.items[0].uid)).toBeNull();
    expect(hooks.at('missing')).toBeNull();
    expect(hooks.camera()).toBe(app.world.camera);
    dispose();
  });
});
