// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { mountWith } from './mount';
import { COMPONENTS } from './components';
import { fakeDeps } from './testing';
import { defaultConfig } from '../builds/engine';
import { buildById } from '../builds/table';
import type { PlacedItem } from '../design/types';
import type { CountyClimate } from './options';

const hosts: HTMLElement[] = [];
afterEach(() => {
  for (const h of hosts.splice(0)) h.remove();
});

function mount() {
  const host = document.createElement('div');
  document.body.appendChild(host);
  hosts.push(host);
  const deps = fakeDeps();
  return { ...mountWith(host, {}, deps, COMPONENTS), deps };
}

const thing = (uid: string, id: string) => ({ uid, id, x: 0, z: 0, rot: 0 }) as PlacedItem;

describe('configured builds in the designer', () => {
  it('registers a configuration once as a Build tab item, sized from its model', () => {
    const { app, dispose } = mount();
    const deck = buildById('deck')!;
    const cfg = { ...defaultConfig(deck), dims: { l: 24, w: 16, h: 1 } };
    const id = app.registerCfg(cfg)!;
    expect(id).toMatch(/^cfg:deck:/);
    const item = app.catalog.byId.get(id)!;
    expect(item).toMatchObject({
      vendor: 'Custom build (Build tab)',
      name: 'Ground-level deck, 24 × 16 ft',
    });
    expect(item.stretch).toHaveLength(2);
    expect(item.io).toEqual(app.catalog.byId.get('deck')?.io ?? item.io);
    expect(app.registerCfg(cfg)).toBe(id);
    expect(app.catalog.items.filter((i) => i.id === id)).toHaveLength(1);
    expect(app.registerCfg({ ...cfg, b: 'nope' })).toBeUndefined();
    dispose();
  });

  it('starts placing a new configuration by click on the lot', () => {
    const { app, dispose } = mount();
    const bed = buildById('raisedbed')!;
    app.placeConfig(bed, defaultConfig(bed));
    expect(app.q('.sim-toast').textContent).toBe('Click the lot to place the raised garden bed');
    expect(app.lot()?.placing?.id).toBe('cfg:raisedbed:2h7nr9');
    dispose();
  });

  it('loads saved configurations first and skips an unknown build with a log line', () => {
    const { app, deps, dispose } = mount();
    const bed = defaultConfig(buildById('raisedbed')!);
    app.doc.applyLayout({
      items: [thing('a', 'cfg:raisedbed:2h7nr9')],
      cfgs: {
        'cfg:raisedbed:2h7nr9': bed,
        'cfg:gone:1': { b: 'gone', dims: {}, on: {}, pick: {} },
      },
    });
    expect(app.state.items.map((p) => p.id)).toEqual(['cfg:raisedbed:2h7nr9']);
    expect(app.catalog.byId.get('cfg:raisedbed:2h7nr9')?.price).toBe(459);
    expect(deps.logs.some((l) => l.startsWith('[sim] skipped a saved build'))).toBe(true);
    dispose();
  });

  it('shares one item between two placements; "Update on lot" moves only the one edited', () => {
    const { app, dispose } = mount();
    const bed = buildById('raisedbed')!;
    const id = app.registerCfg(defaultConfig(bed))!;
    app.doc.applyLayout({
      items: [thing('a', id), thing('b', id)],
      cfgs: { [id]: defaultConfig(bed) },
    });
    app.editConfigured('a');
    const panel = app.builderPanel()!;
    expect(panel.editing).toBe('a');
    const pane = app.q('.sim-pane-build');
    expect(pane.hidden).toBe(false);
    panel.setDim('l', 10);
    pane.querySelector<HTMLElement>('[data-act="place"]')!.click();
    const [a, b] = app.state.items;
    expect(a.id).not.toBe(id);
    expect(a.id).toMatch(/^cfg:raisedbed:/);
    expect(b.id).toBe(id);
    expect(app.q('.sim-toast').textContent).toBe('Raised garden bed updated');
    app.doc.undo();
    expect(app.state.items[0].id).toBe(id);
    dispose();
  });

  it('works the Build tab prices out again when the county changes', () => {
    const { app, dispose } = mount();
    app.openTab('build', false);
    const pane = app.q('.sim-pane-build');
    const from = () => pane.querySelector('[data-build="raisedbed"] .bld-from')?.textContent;
    expect(from()).toBe('from $123');
    app.setCounty({ name: 'Los Angeles', state: 'CA' } as unknown as CountyClimate);
    expect(from()).not.toBe('from $123');
    dispose();
  });
});
