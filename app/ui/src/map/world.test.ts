// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bus } from '../lib';
import type { GeoIndex } from '../geo/geo';
import type { StateRow } from '../lib/types';
import type { MapArea, MapCallbacks } from './canvas';
import type { CountryEntry } from './intl';
import {
  LEGEND_TITLE,
  mountWorld,
  upperMedianScore,
  usLine,
  type WorldCanvas,
  type WorldDeps,
} from './world';

const entry = (code: string, name: string, iso: string, score: number): CountryEntry => ({
  code,
  name,
  iso,
  regions: 4,
  locals: 1200,
  region: { one: 'Nation', many: 'Nations' },
  local: { one: 'Council area', many: 'Council areas' },
  score,
});
const COUNTRIES = [
  entry('au', 'Australia', '036', 5.2),
  entry('ie', 'Ireland', '372', 4.8),
  entry('uk', 'United Kingdom', '826', 5.4),
];
const area = (id: string, name: string): MapArea => ({
  id,
  fips: id,
  name,
  stateFips: '',
  state: '',
  path: {} as Path2D,
  bbox: [0, 0, 1, 1],
});
// world.json has two geometries for 036 (the mainland and an outlying group) and some without a code.
const AREAS = [
  area('036', 'Australia'),
  area('036', 'Ashmore and Cartier Is.'),
  area('840', 'United States of America'),
  area('', 'Somaliland'),
  area('250', 'France'),
  area('826', 'United Kingdom'),
];
const state = (abbr: string, solvane_score: number | null): StateRow => ({
  abbr,
  fips: null,
  name: abbr,
  solvane_score,
});

interface Mounted {
  container: HTMLElement;
  canvas: {
    fills: Map<string, string | null>[];
    callbacks: MapCallbacks;
    refreshTheme: ReturnType<typeof vi.fn>;
    keepClearOf: ReturnType<typeof vi.fn>;
  };
  pick: ReturnType<typeof vi.fn>;
  cleanup: () => void;
}

async function mount(overrides: Partial<WorldDeps> = {}): Promise<Mounted> {
  const container = document.createElement('div');
  document.body.append(container);
  const fills: Map<string, string | null>[] = [];
  const refreshTheme = vi.fn();
  const keepClearOf = vi.fn();
  let callbacks: MapCallbacks = {};
  const pick = vi.fn();
  const deps: Partial<WorldDeps> = {
    listStates: () =>
      Promise.resolve([
        state('AL', 4.8),
        state('WY', 6.0),
        state('DC', null),
        state('TN', 5.3),
        state('MT', 5.1),
      ]),
    countyCount: () => Promise.resolve(3222),
    listCountries: () => Promise.resolve(COUNTRIES),
    loadWorldGeo: () => Promise.resolve({ counties: AREAS } as unknown as GeoIndex),
    canvas: (_stage, _geo, cb): WorldCanvas => {
      callbacks = cb;
      return {
        element: document.createElement('div'),
        setFills: (f) => fills.push(f),
        refreshTheme,
        zoomBy: vi.fn(),
        reset: vi.fn(),
        keepClearOf,
        destroy: vi.fn(),
      };
    },
    pick,
    ...overrides,
  };
  const cleanup = await mountWorld(container, document.createElement('select'), deps);
  return { container, canvas: { fills, callbacks, refreshTheme, keepClearOf }, pick, cleanup };
}

const click = new MouseEvent('click');

describe('the world view', () => {
  beforeEach(() => document.documentElement.style.setProperty('--cat-good', '#2f6b3a'));
  afterEach(() => {
    document.body.replaceChildren();
    document.documentElement.removeAttribute('style');
  });

  it('scores the US by the upper median of its states and counts none when the call fails', async () => {
    expect(
      upperMedianScore([state('A', 4.8), state('B', 5.1), state('C', 5.3), state('D', 6.0)]),
    ).toBe(5.3);
    expect(upperMedianScore([state('A', null)])).toBeNull();
    const { container } = await mount();
    const first = container.querySelector('.world-entry');
    expect(first?.textContent).toBe('USA5.3');
    expect(first?.getAttribute('title')).toBe('50 states and DC · 3,222 counties');
    const failing = await mount({
      listStates: () => Promise.reject(new Error('no pack')),
      countyCount: () => Promise.reject(new Error('no pack')),
    });
    expect(failing.container.querySelector('.world-entry')?.textContent).toBe('USA—');
    expect(usLine(null)).toBe('50 states and DC');
  });

  it('lists the US first, then the countries by name, with "UK"', async () => {
    const { container, pick } = await mount();
    expect(container.querySelector('h1')?.textContent).toBe(
      'Where in the world could you live freely?',
    );
    expect(container.querySelector('.legend-title')?.textContent).toBe(
      'Countries with Tarnwick guides',
    );
    expect(container.querySelector('.legend-sub')?.textContent).toBe('4');
    const names = Array.from(
      container.querySelectorAll('.world-entry .legend-cat-label'),
      (e) => e.textContent,
    );
    expect(names).toEqual(['USA', 'Australia', 'Ireland', 'UK']);
    (container.querySelectorAll('.world-entry')[3] as HTMLElement).click();
    expect(pick).toHaveBeenCalledWith('uk');
    expect(container.querySelector('.map-note')?.textContent).toBe(
      'Borders: Natural Earth (public domain)',
    );
  });

  it('greens every geometry of a country with guides, both of one code, and opens that country from either', async () => {
    const { canvas, pick } = await mount();
    const fills = canvas.fills[0];
    expect(fills.get('036')).toBe('#2f6b3a');
    expect(fills.get('840')).toBe('#2f6b3a');
    expect(fills.get('826')).toBe('#2f6b3a');
    expect(fills.get('250')).toBe('#d9d3c4');
    expect(fills.get('')).toBe('#d9d3c4');
    canvas.callbacks.onClick?.(AREAS[0], click);
    canvas.callbacks.onClick?.(AREAS[1], click);
    canvas.callbacks.onDblClick?.(AREAS[2], click);
    canvas.callbacks.onClick?.(AREAS[3], click);
    canvas.callbacks.onClick?.(AREAS[4], click);
    expect(pick.mock.calls).toEqual([['au'], ['au'], ['us']]);
  });

  it('says "No guides yet" over a country without guides and the score and line over one with', async () => {
    const { container, canvas } = await mount();
    const tooltip = container.querySelector('.map-tooltip') as HTMLElement;
    canvas.callbacks.onHover?.(AREAS[3], new MouseEvent('pointermove'));
    expect(tooltip.hidden).toBe(false);
    expect(tooltip.textContent).toBe('SomalilandNo guides yet');
    canvas.callbacks.onHover?.(AREAS[1], new MouseEvent('pointermove'));
    expect(tooltip.textContent).toBe(
      'AustraliaSolvane Score 5.24 nations · 1,200 council areasClick to open this country',
    );
    canvas.callbacks.onHover?.(null, new MouseEvent('pointermove'));
    expect(tooltip.hidden).toBe(true);
  });

  it('repaints the fills in the new theme without a cross-fade', async () => {
    const { canvas, cleanup } = await mount();
    document.documentElement.style.setProperty('--cat-good', '#8fd19e');
    bus.emit('theme', 'dark');
    expect(canvas.refreshTheme).toHaveBeenCalledTimes(1);
    expect(canvas.fills).toHaveLength(2);
    expect(canvas.fills[1].get('036')).toBe('#8fd19e');
    cleanup();
    bus.emit('theme', 'light');
    expect(canvas.fills).toHaveLength(2);
  });

  it('rests the map clear of its heading, legend, zoom, note and the help dock', async () => {
    const dock = document.createElement('div');
    dock.className = 'help-dock';
    document.body.append(dock);
    const { canvas } = await mount();
    expect(canvas.keepClearOf).toHaveBeenCalledTimes(1);
    const panels = canvas.keepClearOf.mock.calls[0][0] as HTMLElement[];
    expect(panels.map((p) => p.className)).toEqual([
      'map-head',
      'map-legend',
      'map-zoom',
      'map-note',
      'help-dock',
    ]);
    expect(panels[1].querySelector('.legend-title')?.textContent).toBe(LEGEND_TITLE);
  });

  it('shows why when the world map cannot load', async () => {
    const { container } = await mount({
      loadWorldGeo: () => Promise.reject(new Error('world map 404')),
    });
    expect(container.querySelector('.map-error')?.textContent).toBe(
      "Couldn't load the world map: world map 404",
    );
  });
});
