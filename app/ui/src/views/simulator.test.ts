// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import {
  bannerSummary,
  CLIMATE_FIELDS,
  climateOf,
  countyTable,
  LOADING_TEXT,
  placeHits,
  simulatorView,
  type SimulatorDeps,
} from './simulator';
import type { SimOptions } from '../sim/app/options';
import { locationCard, type LocationCounty } from '../sim/move/helpers/location-card';

function fakeDeps(over: Partial<SimulatorDeps> = {}) {
  const mounted: SimOptions[] = [];
  const logs: string[] = [];
  const sleeps: number[] = [];
  let disposed = 0;
  let reloads = 0;
  const deps: SimulatorDeps = {
    loadDesigner: () =>
      Promise.resolve({
        mountSimulator: (_host: HTMLElement, opts: SimOptions) => {
          mounted.push(opts);
          return () => void disposed++;
        },
      }),
    getCounty: (fips) =>
      fips === '47155'
        ? Promise.resolve({
            fips,
            name: 'Sevier',
            full_name: 'Sevier County',
            state: 'TN',
            lat: 35.8,
          })
        : Promise.reject(new Error('no county')),
    searchPlaces: () => Promise.resolve([]),
    loadAllCounties: () => Promise.resolve([]),
    countyMetrics: () => Promise.resolve({ values: {} }),
    listSystems: () => Promise.resolve([]),
    openExternal: () => undefined,
    canPostBanner: () => false,
    postBanner: () => Promise.resolve(),
    toast: () => undefined,
    sleep: (ms) => {
      sleeps.push(ms);
      return Promise.resolve();
    },
    reload: () => void reloads++,
    log: (m) => logs.push(m),
    ...over,
  };
  return { deps, mounted, logs, sleeps, disposed: () => disposed, reloads: () => reloads };
}

const settle = () => new Promise((r) => setTimeout(r, 0));

describe('the county record', () => {
  it('has the 24 fields, the full name, and null for what is missing', () => {
    const c = climateOf({
      name: 'Sevier',
      full_name: 'Sevier County',
      state: 'TN',
      lat: 35.8,
      terrain: 'mountain',
      extra: 1,
    }) as unknown as Record<string, unknown>;
    expect(Object.keys(c)).toEqual([...CLIMATE_FIELDS]);
    expect(Object.keys(c)).toHaveLength(24);
    expect([c.name, c.state, c.lat, c.terrain, c.rainfall_in, c.hazards, c.pop_density]).toEqual([
      'Sevier County',
      'TN',
      35.8,
      'mountain',
      null,
      null,
      null,
    ]);
    expect([c.lean, c.pres_year]).toEqual([null, null]);
  });

  it("carries the presidential vote's lean and year, so the location card can show them", () => {
    const c = climateOf({ name: 'Sevier', lean: 'R+58', pres_year: 2020 });
    expect(locationCard(c as unknown as LocationCounty).text).toContain('2020 vote lean');
  });
});

describe('place search', () => {
  it('keeps counties and towns with a county code, marking towns', () => {
    expect(
      placeHits([
        { id: 'TN', kind: 'state', label: 'Tennessee', sub: '' },
        { id: '47155', kind: 'county', label: 'Sevier County', sub: 'TN' },
        { id: '47155', kind: 'city', label: 'Gatlinburg', sub: 'Sevier County, TN' },
        { id: 'x-12', kind: 'city', label: 'Nowhere', sub: '' },
      ]),
    ).toEqual([
      { id: '47155', label: 'Sevier County', sub: 'TN' },
      { id: '47155', label: 'Gatlinburg (town)', sub: 'Sevier County, TN' },
    ]);
  });
});

describe('the county table', () => {
  it('fills missing columns from the metric files by code, once, and renames to the full name', async () => {
    let loads = 0;
    const asked: string[] = [];
    const table = countyTable({
      loadAllCounties: () => {
        loads++;
        return Promise.resolve([
          { fips: '47155', name: 'Sevier', full_name: 'Sevier County', lat: 35.8, lng: null },
          { fips: '47001', name: 'Anderson', full_name: null, lat: null, lng: -84.2 },
        ]);
      },
      countyMetrics: (m) => {
        asked.push(m);
        if (m === 'has_zoning') return Promise.reject(new Error('no column'));
        return Promise.resolve({
          values: { '47155': m === 'lng' ? -83.5 : 1, '47001': m === 'lat' ? 36.1 : 2 },
        });
      },
    });
    const rows = await table();
    await table();
    expect(loads).toBe(1);
    expect(asked).toContain('lat');
    expect(rows[0]).toMatchObject({ name: 'Sevier County', lat: 35.8, lng: -83.5 });
    expect(rows[1]).toMatchObject({ name: 'Anderson', lat: 36.1, lng: -84.2 });
  });

  it('drops a failed promise so the next call tries again', async () => {
    let n = 0;
    const table = countyTable({
      loadAllCounties: () =>
        n++ === 0 ? Promise.reject(new Error('No data pack is open')) : Promise.resolve([]),
      countyMetrics: () => Promise.resolve({ values: {} }),
    });
    await expect(table()).rejects.toThrow('No data pack is open');
    await expect(table()).resolves.toEqual([]);
  });
});

describe('the route view', () => {
  it('shows the loading line, then mounts with the county and the query as the host preset', async () => {
    const f = fakeDeps();
    const container = document.createElement('div');
    const cleanup = simulatorView(f.deps)(container, {
      params: [],
      query: { county: '47155', tier: 'basic' },
    });
    expect(container.textContent).toContain(LOADING_TEXT);
    expect(container.querySelector<HTMLElement>('.sim-host')?.dataset.preset).toBe(
      'county=47155&tier=basic',
    );
    await settle();
    expect(f.mounted).toHaveLength(1);
    expect(f.mounted[0].county?.name).toBe('Sevier County');
    expect(f.mounted[0].profileBanner).toBeUndefined();
    expect(container.classList.contains('is-sim')).toBe(true);
    cleanup();
    cleanup();
    expect(f.disposed()).toBe(1);
    expect(container.classList.contains('is-sim')).toBe(false);
  });

  it('mounts without a county when the pack cannot answer, offering the banner only when it can be posted', async () => {
    const f = fakeDeps({ canPostBanner: () => true });
    simulatorView(f.deps)(document.createElement('div'), {
      params: [],
      query: { county: '99999' },
    });
    await settle();
    expect(f.mounted[0].county).toBeUndefined();
    expect(typeof f.mounted[0].profileBanner).toBe('function');
  });

  it('tries once more after 1.5 s, then shows the error and a way to try again', async () => {
    let tries = 0;
    const f = fakeDeps({
      loadDesigner: () => (
        tries++,
        Promise.reject(new Error('Failed to fetch dynamically imported module'))
      ),
    });
    const container = document.createElement('div');
    simulatorView(f.deps)(container, { params: [], query: {} });
    await settle();
    await settle();
    expect([tries, f.sleeps]).toEqual([2, [1500]]);
    expect(container.textContent).toContain('(Failed to fetch dynamically imported module)');
    expect(container.querySelector('h2')?.textContent).toBe("The designer couldn't start.");
    const retry = [...container.querySelectorAll('button')].find(
      (b) => b.textContent === 'Try again',
    );
    retry?.click();
    expect(f.reloads()).toBe(1);
  });

  it('mounts nothing when the view was left before the designer arrived', async () => {
    const f = fakeDeps();
    const cleanup = simulatorView(f.deps)(document.createElement('div'), { params: [], query: {} });
    cleanup();
    await settle();
    expect(f.mounted).toHaveLength(0);
  });
});

describe('the banner summary', () => {
  it.each([
    [
      { acres: 2, people: 2, items: new Array(12).fill({}) },
      '2 acres · 2 people · 12 things placed',
    ],
    [{ acres: 1, people: 3, items: [] }, '1 acre · 3 people'],
    [{}, '1 acre · 2 people'],
  ])('%j', (layout, text) => {
    expect(bannerSummary(layout)).toBe(text);
  });
});
