// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { docFixture } from '../design/testing';
import type { DesignMath } from '../design/math';
import { Panels, type PanelsApp } from './component';

/** The designer's panel elements and a real document whose changes reach the math listeners. */
function fakeApp(chores = true) {
  const root = document.createElement('div');
  root.innerHTML =
    '<input class="sim-search"><div class="sim-cats"></div><div class="sim-list-h"></div><div class="sim-tiles"></div><div class="sim-insp" hidden></div><div class="sim-math"></div>';
  document.body.replaceChildren(root);
  const mathListeners = new Set<(m: DesignMath) => void>();
  const fx = docFixture({ changed: (m) => mathListeners.forEach((l) => l(m)) });
  const app: PanelsApp = {
    root,
    catalog: fx.doc.catalog,
    doc: fx.doc,
    thumbs: new Map(),
    mathOpen: new Set(),
    mathListeners,
    selectListeners: new Set(),
    thumbListeners: new Set(),
    wantThumbs: () => undefined,
    parts: new Map(),
    chores,
    opts: {},
    selected: null,
    q: <T extends HTMLElement>(s: string) => root.querySelector<T>(s)!,
    open: () => undefined,
    toast: () => undefined,
  };
  return { app, fx, root };
}

describe('panels in the designer', () => {
  it('a mark click clears the search; a search beats the mark', () => {
    const { app, root } = fakeApp();
    const panels = new Panels(app);
    const search = root.querySelector<HTMLInputElement>('.sim-search')!;
    search.value = 'zzqq';
    search.dispatchEvent(new Event('input'));
    expect(root.querySelector('.sim-tiles')!.textContent).toBe('Nothing matches “zzqq”.');
    root.querySelector<HTMLElement>('[data-cat="Water"]')!.click();
    expect(search.value).toBe('');
    expect(panels.filter).toEqual({ category: 'Water', query: '' });
    expect(root.querySelector('.sim-list-h')!.textContent).toMatch(/^Water \d+$/);
    panels.dispose();
  });

  it('a picture that arrives goes into the tiles already drawn, which stay in place', () => {
    const { app, root } = fakeApp();
    const panels = new Panels(app);
    const tile = root.querySelector<HTMLElement>('.sim-tile[data-id="cabin"]')!;
    const other = root.querySelector<HTMLElement>('.sim-tile:not([data-id="cabin"])')!;
    expect(tile.querySelector('img')).toBeNull();
    const url = 'data:image/png;base64,AAAA';
    (app.thumbs as Map<string, string>).set('cabin', url);
    for (const l of app.thumbListeners) l('cabin', url);
    expect(tile.isConnected).toBe(true);
    expect(tile.querySelector('img')?.getAttribute('src')).toBe(url);
    expect(other.querySelector('img')).toBeNull();
    // A later picture of the same model replaces it.
    for (const l of app.thumbListeners) l('cabin', 'data:image/png;base64,BBBB');
    expect(tile.querySelectorAll('img')).toHaveLength(1);
    expect(tile.querySelector('img')?.getAttribute('src')).toBe('data:image/png;base64,BBBB');
    panels.dispose();
  });

  it('choosing an animation is one history step; chores off, "Standing" stores no clip', () => {
    const { app, fx, root } = fakeApp(false);
    fx.doc.applyLayout(
      { v: 1, acres: 1, people: 1, items: [{ uid: 'm', id: 'man', x: 0, z: 0 }], extras: [] },
      false,
    );
    const panels = new Panels(app);
    app.selected = 'm';
    panels.drawInspector();
    const select = root.querySelector<HTMLSelectElement>('.sim-insp select')!;
    expect(select.options[select.selectedIndex].textContent).toBe('Standing');
    const steps = fx.doc.history;
    select.value = 'Idle';
    select.dispatchEvent(new Event('change', { bubbles: true }));
    expect(fx.doc.state.items[0].clip).toBeUndefined();
    expect(steps.canUndo).toBe(false);
    root.querySelector<HTMLSelectElement>('.sim-insp select')!.value = 'Wave';
    root.querySelector('.sim-insp select')!.dispatchEvent(new Event('change', { bubbles: true }));
    expect(fx.doc.state.items[0].clip).toBe('Wave');
    fx.doc.undo();
    expect(fx.doc.state.items[0].clip).toBeUndefined();
    panels.dispose();
  });

  it('hides the inspector for a thing whose catalog entry is gone; the math panel follows changes and keeps sections open', () => {
    const { app, fx, root } = fakeApp();
    const panels = new Panels(app);
    fx.doc.applyLayout({ v: 1, acres: 1, people: 1, items: [], extras: [] }, false);
    app.selected = 'ghost';
    panels.drawInspector();
    expect(root.querySelector<HTMLElement>('.sim-insp')!.hidden).toBe(true);
    expect(root.querySelector('.sim-needs h4')!.textContent).toBe('Daily needs · 1 person');
    const water = root.querySelector<HTMLDetailsElement>('[data-key="water"]')!;
    water.open = true;
    water.dispatchEvent(new Event('toggle'));
    expect([...app.mathOpen]).toEqual(['water']);
    root.querySelector<HTMLElement>('[data-level="typical"]')!.click();
    expect(fx.doc.state.level).toBe('typical');
    expect(root.querySelector<HTMLDetailsElement>('[data-key="water"]')!.open).toBe(true);
    panels.dispose();
  });
});
