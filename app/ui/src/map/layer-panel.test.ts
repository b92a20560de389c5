// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MapLayers } from './canvas';
import { layerPanel, type LayerTarget } from './layer-panel';
import type { LayerLoaders, ParkLayer, RoadPaths, SatelliteRes } from './layers';

const ALL = new Set(['satellite@2x.jpg', 'satellite@4x.jpg', 'roads.topo.json', 'parks.topo.json']);

class Target implements LayerTarget {
  unitPx = 1;
  layers: Partial<MapLayers> = {};
  setLayers(patch: Partial<MapLayers>) {
    this.layers = { ...this.layers, ...patch };
  }
}

/** Loaders that answer from a table: a layer listed as failing rejects like the real ones. */
function fakeLoaders(failing: string[] = []) {
  const asked: string[] = [];
  const roads = { interstate: {}, us: {}, other: {} } as unknown as RoadPaths;
  const parks = { byClass: {}, shapes: [], hitTest: () => null } as unknown as ParkLayer;
  const loaders: LayerLoaders = {
    index: () => Promise.resolve(ALL),
    loadSatellite: (res: SatelliteRes) => {
      asked.push(`satellite@${res}x.jpg`);
      return failing.includes('satellite')
        ? Promise.reject(new Error(`satellite@${res}x.jpg failed to load`))
        : Promise.resolve({
            image: {} as CanvasImageSource,
            extent: [-64, 0, 976, 610] as const,
            res,
          });
    },
    loadRoads: () => {
      asked.push('roads');
      return failing.includes('roads')
        ? Promise.reject(new Error('roads: HTTP 404'))
        : Promise.resolve(roads);
    },
    loadParks: () => {
      asked.push('parks');
      return failing.includes('parks')
        ? Promise.reject(new Error('parks: HTTP 404'))
        : Promise.resolve(parks);
    },
  };
  return { loaders, asked, roads, parks };
}

const flush = () => new Promise((r) => setTimeout(r, 0));
const row = (panel: HTMLElement, key: string) =>
  panel.querySelector(`[data-layer="${key}"]`) as HTMLElement;
const status = (panel: HTMLElement, key: string) =>
  row(panel, key).querySelector('.layer-status')?.textContent;
function flip(panel: HTMLElement, key: string) {
  const input = row(panel, key).querySelector('input') as HTMLInputElement;
  input.checked = !input.checked;
  input.dispatchEvent(new Event('change'));
}

beforeEach(() => localStorage.clear());
afterEach(() => document.body.replaceChildren());

describe('layer panel', () => {
  it('is absent when the build ships no layer file', () => {
    const { loaders } = fakeLoaders();
    expect(
      layerPanel({ target: new Target(), loaders, files: new Set(), onCredits: () => undefined }),
    ).toBeNull();
  });

  it('offers a switch only for each layer the build ships', () => {
    const { loaders } = fakeLoaders();
    const panel = layerPanel({
      target: new Target(),
      loaders,
      files: new Set(['parks.topo.json']),
      onCredits: () => undefined,
    })!;
    const keys = Array.from(panel.element.querySelectorAll('[data-layer]')).map(
      (n) => (n as HTMLElement).dataset.layer,
    );
    expect(keys).toEqual(['np', 'nf', 'sp']);
    expect(panel.element.querySelector('.layer-head')?.textContent).toBe('Parks & public land');
  });

  it('marks a roads file that answers 404 "Unavailable" and credits only the layers that loaded', async () => {
    const { loaders } = fakeLoaders(['roads']);
    const credits = vi.fn();
    const target = new Target();
    const panel = layerPanel({ target, loaders, files: ALL, onCredits: credits })!;
    document.body.append(panel.element);
    panel.apply();
    flip(panel.element, 'roads');
    expect(status(panel.element, 'roads')).toBe('Loading…');
    flip(panel.element, 'np');
    await flush();
    expect(status(panel.element, 'roads')).toBe('Unavailable');
    expect(status(panel.element, 'np')).toBe('');
    expect(target.layers.roads ?? null).toBeNull();
    expect(target.layers.parkOn).toEqual({ np: true, nf: false, sp: false });
    expect(credits).toHaveBeenLastCalledWith('Parks: USGS PAD-US 4.1');
    expect(JSON.parse(localStorage.getItem('tarnwick.map.layers')!)).toMatchObject({
      roads: true,
      np: true,
    });
  });

  it('loads the sharp image at once when switched on at high zoom and keeps it when zooming out', async () => {
    const { loaders, asked } = fakeLoaders();
    const target = new Target();
    target.unitPx = 3;
    const panel = layerPanel({ target, loaders, files: ALL, onCredits: () => undefined })!;
    flip(panel.element, 'satellite');
    await flush();
    expect(asked).toEqual(['satellite@4x.jpg']);
    expect(target.layers.satellite?.res).toBe(4);
    target.unitPx = 1;
    panel.onZoom();
    flip(panel.element, 'satellite');
    flip(panel.element, 'satellite');
    await flush();
    expect(asked.filter((a) => a === 'satellite@2x.jpg')).toEqual([]);
    expect(target.layers.satellite?.res).toBe(4);
  });

  it('trades the coarse image for the sharp one once the map is zoomed in', async () => {
    const { loaders, asked } = fakeLoaders();
    const target = new Target();
    const panel = layerPanel({ target, loaders, files: ALL, onCredits: () => undefined })!;
    flip(panel.element, 'satellite');
    await flush();
    expect(target.layers.satellite?.res).toBe(2);
    target.unitPx = 2.4;
    panel.onZoom();
    await flush();
    expect(asked).toEqual(['satellite@2x.jpg']);
    target.unitPx = 2.5;
    panel.onZoom();
    await flush();
    expect(asked).toEqual(['satellite@2x.jpg', 'satellite@4x.jpg']);
    expect(target.layers.satellite?.res).toBe(4);
  });

  it('applies the stored choices and closes on a press outside', async () => {
    localStorage.setItem('tarnwick.map.layers', JSON.stringify({ sp: true }));
    const { loaders, parks } = fakeLoaders();
    const target = new Target();
    const panel = layerPanel({ target, loaders, files: ALL, onCredits: () => undefined })!;
    document.body.append(panel.element);
    panel.apply();
    await flush();
    expect(target.layers.parks).toBe(parks);
    expect((row(panel.element, 'sp').querySelector('input') as HTMLInputElement).checked).toBe(
      true,
    );
    const button = panel.element.querySelector('button')!;
    const dialog = panel.element.querySelector('.layer-panel') as HTMLElement;
    button.click();
    expect(dialog.hidden).toBe(false);
    dialog.dispatchEvent(new Event('pointerdown', { bubbles: true }));
    expect(dialog.hidden).toBe(false);
    document.body.dispatchEvent(new Event('pointerdown', { bubbles: true }));
    expect(dialog.hidden).toBe(true);
    panel.destroy();
  });
});
