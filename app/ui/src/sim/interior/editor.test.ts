// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  Group,
  Mesh,
  PerspectiveCamera,
  Sprite,
  Vector3,
  type BufferGeometry,
  type Material,
  type MeshStandardMaterial,
  type Object3D,
} from 'three';
import type { DetailRecord } from '../models/detailed';
import { fmtWh } from '../solvane';
import type { FitOut } from '../types';
import { BUILTIN_INTERIORS } from './builtins';
import { InteriorFill, type InteriorFillHost } from './editor';
import { fitIssues } from './fit';
import { MONTHS, type SolarClimate } from './power';
import { drawFitZones, feetInches, renderFitOut } from './render';
import { panelHtml, type PanelView } from './panel';
import { productById } from './products';
import { setHtml } from '../panels/html';

function sunOf(hours: number): SolarClimate {
  const tilted: SolarClimate['tilted'] = { ANN: hours };
  for (const m of MONTHS) tilted[m] = hours;
  return { lat: 40, lon: -105, tilted, flat: tilted, source: 'synthetic' };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

function setup(model: keyof typeof BUILTIN_INTERIORS, over: Partial<InteriorFillHost> = {}) {
  const root = document.createElement('div');
  document.body.appendChild(root);
  const canvas = document.createElement('canvas');
  const object = new Group();
  const detail: DetailRecord = {
    roof: [new Group()],
    interior: BUILTIN_INTERIORS[model],
    spinners: [],
    clips: new Map(),
    movers: [],
  };
  const saved: FitOut[] = [];
  const toasts: string[] = [];
  const host: InteriorFillHost = {
    root,
    world: {
      renderer: { domElement: canvas },
      camera: new PerspectiveCamera(45, 1.5),
      controls: { enabled: true, target: new Vector3(), update: () => undefined },
    },
    county: () => ({ name: 'Boulder', state: 'CO', lat: 40, lng: -105.27 }),
    house: () => ({ object, interior: saved.at(-1), name: 'Shed cabin w/ solar' }),
    detail: () => detail,
    save: (_uid, fit) => void saved.push(fit),
    lotToilet: () => null,
    rackSpot: () => null,
    loadSun: () => Promise.reject(new Error('the sun data source is turned off')),
    placeSearch: () => Promise.resolve(null),
    render: () => undefined,
    inside: () => undefined,
    toast: (t) => void toasts.push(t),
    open: () => undefined,
    ...over,
  };
  const fill = new InteriorFill(host);
  return { fill, root, saved, toasts, detail, host };
}

const text = (root: HTMLElement) =>
  root.querySelector('.fill-ui')?.textContent?.replace(/\s+/g, ' ') ?? '';
const click = (root: HTMLElement, act: string, v?: string) => {
  const sel = v === undefined ? `[data-act="${act}"]` : `[data-act="${act}"][data-v="${v}"]`;
  root.querySelector<HTMLElement>(sel)!.click();
};

let open: InteriorFill[] = [];
afterEach(() => {
  for (const f of open) f.dispose();
  open = [];
  document.body.innerHTML = '';
});

describe('the interior editor', () => {
  it('shows the cabin from inside, offline, and auto-fills it once', async () => {
    const t = setup('cabin');
    open.push(t.fill);
    t.fill.enter('c1');
    expect(t.detail.roof[0].visible).toBe(false);
    expect(t.root.classList.contains('is-filling')).toBe(true);
    await flush();
    const shown = text(t.root);
    expect(shown).toContain('Inside: Shed cabin w/ solar');
    expect(shown).toContain('floor 4.26 x 3.35 m (14.3 m² · 154 ft²) · ceiling 210–280 cm');
    expect(shown).toContain('Power & solar');
    expect(shown).toContain("Couldn't load sun data (the sun data source is turned off).");
    click(t.root, 'auto');
    expect(t.toasts.at(-1)).toMatch(/^Added \d+ items$/);
    expect(t.saved.at(-1)?.items.length).toBeGreaterThan(5);
    expect(t.saved.at(-1)?.solar).toBeUndefined();
    click(t.root, 'auto');
    expect(t.toasts.at(-1)).toBe("Everything's already covered");
    click(t.root, 'done');
    expect(t.detail.roof[0].visible).toBe(true);
    expect(t.root.querySelector('.fill-ui')).toBeNull();
  });

  it("frees each replaced drawing's geometry and own materials, and keeps the panels when nothing they show changed", () => {
    const t = setup('cabin');
    open.push(t.fill);
    t.fill.enter('c1');
    click(t.root, 'auto');
    t.fill.sel = 0;
    t.fill.refresh();
    const object = t.host.house('c1')!.object;
    const drawn = () => {
      const geometries = new Set<BufferGeometry>();
      const materials = new Set<Material>();
      for (const name of ['fitout', 'fit-zones'])
        object.getObjectByName(name)?.traverse((o) => {
          const m = o as Partial<Mesh>;
          if (m.geometry && !(o instanceof Sprite)) geometries.add(m.geometry);
          for (const x of m.material === undefined ? [] : [m.material].flat()) materials.add(x);
        });
      return { geometries, materials };
    };
    const before = drawn();
    const freed = new Set<unknown>();
    for (const x of [...before.geometries, ...before.materials])
      x.addEventListener('dispose', () => freed.add(x));
    const panels = t.root.querySelector('.fill-ui')!.firstElementChild;
    // The bed moves a little where it fits as well: the panels say the same.
    const bed = t.fill.fill.items[0];
    const fits = (dx: number, dy: number) => {
      const moved = t.fill.fill.items.map((it, i) =>
        i ? it : { ...it, x: it.x + dx, y: it.y + dy },
      );
      return fitIssues(t.fill.spec!, moved, t.fill.fill.fixtures).length === t.fill.issues.length;
    };
    const [dx, dy] = [
      [0.05, 0],
      [-0.05, 0],
      [0, 0.05],
      [0, -0.05],
    ].find(([x, y]) => fits(x, y))!;
    bed.x += dx;
    bed.y += dy;
    t.fill.refresh();
    expect(t.root.querySelector('.fill-ui')!.firstElementChild).toBe(panels);
    // A charge controller added draws the fit-out again, the same things in it.
    t.fill.add('victron-mppt-100-50');
    const after = drawn();
    expect(before.geometries.size).toBeGreaterThan(5);
    for (const g of before.geometries) expect(freed.has(g)).toBe(!after.geometries.has(g));
    // Labels and lines own their materials (jsdom draws no labels); the solid colours are shared and stay.
    const own = [...before.materials].filter((m) => !after.materials.has(m));
    const kept = [...before.materials].filter((m) => after.materials.has(m));
    expect(kept.length).toBeGreaterThan(0);
    for (const m of own) expect(freed.has(m)).toBe(true);
    for (const m of kept) expect(freed.has(m)).toBe(false);
  });

  it('swaps a bed in place, and says so when the new one has no room', () => {
    const t = setup('van');
    open.push(t.fill);
    t.fill.enter('v1');
    t.fill.add('zinus-rv-sq');
    // An inch longer, it does not fit where the first bed stood: it moves to a spot that fits.
    t.fill.add('thomaspayne-rv-sq');
    expect(t.fill.fill.items.map((i) => i.pid)).toEqual(['thomaspayne-rv-sq']);
    expect(t.fill.issues.filter((x) => x.level === 'fail')).toEqual([]);
    t.fill.add('zinus-rv-sq');
    const bed = t.fill.fill.items[0];
    t.fill.add('zinus-rv-sq');
    expect(t.fill.fill.items).toEqual([bed]);
    const before = JSON.stringify(t.fill.fill);
    t.fill.add('kamprite-double-cot');
    expect(t.toasts.at(-1)).toBe('No room for the Kamp-Rite Double Kwik-Cot (2 people)');
    expect(JSON.stringify(t.fill.fill)).toBe(before);
  });

  it('takes the panels down to none and asks for a panel again', () => {
    const t = setup('cabin');
    open.push(t.fill);
    t.fill.enter('c1');
    t.fill.add('renogy-200w');
    expect(t.fill.fill.solar).toEqual({ pid: 'renogy-200w', count: 1 });
    click(t.root, 'panels', '-1');
    expect(t.fill.fill.solar).toBeUndefined();
    expect(t.root.querySelector('select[data-act="panel"] option')?.textContent).toBe(
      'Pick a panel',
    );
  });

  it('counts a canvas outhouse on the lot as the wall tent toilet', () => {
    const t = setup('walltent', { lotToilet: () => 'Canvas outhouse' });
    open.push(t.fill);
    t.fill.enter('w1');
    const { total, met } = t.fill.criticalNeeds();
    expect(total).toContain('toilet');
    expect(met.has('toilet')).toBe(true);
    expect(text(t.root)).toContain(
      "On the lot: Canvas outhouse. A toilet doesn't go in the sleeping tent.",
    );
  });

  it('keeps the sun data when a typed place is not found', async () => {
    const placeSearch = vi.fn().mockResolvedValue(null);
    const t = setup('cabin', { loadSun: () => Promise.resolve(sunOf(4)), placeSearch });
    open.push(t.fill);
    t.fill.enter('c1');
    await flush();
    expect(t.fill.sun).toBeDefined();
    const form = t.root.querySelector<HTMLFormElement>('form.fill-where')!;
    form.querySelector<HTMLInputElement>('input')!.value = '99999';
    form.dispatchEvent(new Event('submit', { cancelable: true, bubbles: true }));
    await flush();
    expect(placeSearch).toHaveBeenCalledWith('99999');
    expect(text(t.root)).toContain('Couldn\'t find "99999". Try a town and state, or a ZIP code.');
    expect(t.fill.sun?.tilted.ANN).toBe(4);
    expect(text(t.root)).toContain('Sun on the panels: 4.0 h/day in Jan (darkest)');
  });

  it('turns, removes and leaves by key, and refuses a home still loading', () => {
    const t = setup('cabin');
    open.push(t.fill);
    t.fill.enter('c1');
    t.fill.add('litime-12v200');
    const rot = t.fill.fill.items[0].rot;
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'r' }));
    expect(t.fill.fill.items[0].rot).toBe((rot + 90) % 360);
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Delete' }));
    expect(t.fill.fill.items).toEqual([]);
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(t.fill.active).toBe(false);
    const loading = setup('cabin', { detail: () => undefined });
    open.push(loading.fill);
    loading.fill.enter('c2');
    expect(loading.toasts).toEqual(["It's still loading. Try again in a moment."]);
  });

  it.each([
    [9999, '9,999 Wh'],
    [12340, '12.3 kWh'],
  ])('writes %d Wh as %s', (wh, shown) => {
    expect(fmtWh(wh)).toBe(shown);
  });

  it('writes 1.83 m as 6 ft 0 in', () => {
    expect(feetInches(1.83)).toBe('6 ft 0 in');
  });
});

describe('a drag step', () => {
  /** What a drawing shows: each item's spot, turn and colours and each pipe's pieces, in order. */
  function shown(object: Object3D) {
    const at = (o: Object3D) =>
      o
        .getWorldPosition(new Vector3())
        .toArray()
        .map((v) => v.toFixed(3))
        .join(',');
    object.updateMatrixWorld(true);
    return object
      .getObjectByName('fitout')!
      .children.map((c) => {
        const u = c.userData as { fitIndex?: number; pipeOf?: number };
        const colours: string[] = [];
        c.traverse((o) => {
          if (o instanceof Mesh)
            colours.push((o.material as MeshStandardMaterial).color.getHexString());
        });
        const what = u.fitIndex !== undefined ? `item ${u.fitIndex}` : `pipe ${u.pipeOf}`;
        return {
          what,
          at: at(c),
          turn: c.rotation.y.toFixed(3),
          colours,
          parts: c.children.map(at),
        };
      })
      .sort((a, b) => a.what.localeCompare(b.what));
  }

  const need = (fill: InteriorFill, id: string) =>
    fill.fill.items.findIndex((i) => productById(i.pid)?.need === id);

  // Each step changes the auto-filled cabin as a drag or turn does, then refreshes without saving.
  const steps: [string, (fill: InteriorFill) => void][] = [
    [
      'the bed dropped onto the stove, failing',
      (fill) => {
        const [bed, stove] = [need(fill, 'sleep'), need(fill, 'heat')];
        Object.assign(fill.fill.items[bed], {
          x: fill.fill.items[stove].x,
          y: fill.fill.items[stove].y,
        });
      },
    ],
    [
      'the stove across the floor, its pipe following',
      (fill) => void (fill.fill.items[need(fill, 'heat')].x += 0.5),
    ],
    [
      'the bed turned',
      (fill) => {
        const bed = fill.fill.items[need(fill, 'sleep')];
        bed.rot = (bed.rot + 90) % 360;
      },
    ],
    [
      'the counter moved from under the cooktop, which drops to the floor and fails',
      (fill) => void (fill.fill.items[need(fill, 'kitchen')].y += 0.8),
    ],
  ];

  it.each(steps)(
    '%s: the drawing is brought up to date in place, as a fresh drawing shows it',
    (_name, step) => {
      const t = setup('cabin');
      open.push(t.fill);
      t.fill.enter('c1');
      click(t.root, 'auto');
      const object = t.host.house('c1')!.object;
      const items = () =>
        object.getObjectByName('fitout')!.children.filter((c) => c.userData.fitIndex !== undefined);
      const before = items();
      const was = JSON.stringify(shown(object));
      step(t.fill);
      t.fill.refresh();
      const fresh = new Group();
      renderFitOut(fresh, t.detail, t.fill.fill, false);
      expect(shown(object)).toEqual(shown(fresh));
      expect(JSON.stringify(shown(object))).not.toBe(was);
      expect(items()).toHaveLength(before.length);
      for (const c of items()) expect(before).toContain(c);
    },
  );

  it("moves the selected thing's zones with it, drawing them again only when its fit changes", () => {
    const t = setup('cabin');
    open.push(t.fill);
    t.fill.enter('c1');
    click(t.root, 'auto');
    const bed = need(t.fill, 'sleep');
    t.fill.sel = bed;
    t.fill.refresh();
    const object = t.host.house('c1')!.object;
    const zones = () => object.getObjectByName('fit-zones')!;
    const spots = (g: Object3D) => {
      g.updateMatrixWorld(true);
      return g.children.map((c) =>
        c
          .getWorldPosition(new Vector3())
          .toArray()
          .map((v) => v.toFixed(3)),
      );
    };
    const freshZones = () => {
      const g = new Group();
      drawFitZones(g, t.fill.spec!, t.fill.fill, bed, t.fill.issues);
      return spots(g.getObjectByName('fit-zones')!);
    };
    const first = zones();
    expect(first.children.length).toBeGreaterThan(0);
    const item = t.fill.fill.items[bed];
    const fitAt = (dx: number, dy: number) => {
      const moved = t.fill.fill.items.map((it) =>
        it === item ? { ...it, x: it.x + dx, y: it.y + dy } : it,
      );
      return JSON.stringify(fitIssues(t.fill.spec!, moved, t.fill.fill.fixtures));
    };
    const steady = [
      [0.05, 0],
      [-0.05, 0],
      [0, 0.05],
      [0, -0.05],
    ].find(([dx, dy]) => fitAt(dx, dy) === fitAt(0, 0));
    Object.assign(item, { x: item.x + steady![0], y: item.y + steady![1] });
    t.fill.refresh();
    expect(steady).toBeDefined();
    expect(zones()).toBe(first);
    expect(spots(zones())).toEqual(freshZones());
    const stove = t.fill.fill.items[need(t.fill, 'heat')];
    Object.assign(t.fill.fill.items[bed], { x: stove.x, y: stove.y });
    t.fill.refresh();
    expect(zones()).not.toBe(first);
    expect(spots(zones())).toEqual(freshZones());
  });

  it('redraws only the pieces of the panels that changed, ending as a fresh drawing of them', () => {
    const t = setup('cabin');
    open.push(t.fill);
    t.fill.enter('c1');
    click(t.root, 'auto');
    const ui = t.root.querySelector('.fill-ui')!;
    const right = ui.querySelector('.fill-right');
    const sleep = ui.querySelector('[data-need="sleep"]');
    const cards = sleep!.querySelector('.fill-cards');
    const items = sleep!.querySelector('.fill-items');
    const stove = t.fill.fill.items[need(t.fill, 'heat')];
    Object.assign(t.fill.fill.items[need(t.fill, 'sleep')], { x: stove.x, y: stove.y });
    t.fill.refresh();
    // Drawn afresh, with no product card kept from before.
    const fresh = () => {
      const el = document.createElement('div');
      const view = (t.fill as unknown as { view(): PanelView }).view();
      setHtml(el, panelHtml({ ...view, cards: undefined }));
      return el.innerHTML;
    };
    expect(ui.innerHTML).toBe(fresh());
    expect(ui.querySelector('.fill-right')).toBe(right);
    expect(ui.querySelector('[data-need="sleep"]')).toBe(sleep);
    expect(sleep!.querySelector('.fill-cards')).toBe(cards);
    expect(sleep!.querySelector('.fill-items')).not.toBe(items);
    expect(sleep!.hasAttribute('open')).toBe(true);
    // Its product's card goes back to "Place" once the bed is removed, and to "In the home" again.
    const bed = t.fill.fill.items[need(t.fill, 'sleep')].pid;
    t.fill.remove(need(t.fill, 'sleep'));
    expect(ui.innerHTML).toBe(fresh());
    t.fill.add(bed);
    expect(ui.innerHTML).toBe(fresh());
    expect(ui.querySelector('[data-need="sleep"] .fill-cards')?.textContent).toContain(
      'In the home',
    );
  });
});

describe('the product cards', () => {
  it('are drawn for the space of the home entered, not one entered before', () => {
    const t = setup('cabin');
    open.push(t.fill);
    t.fill.enter('c1');
    t.fill.exit();
    t.detail.interior = BUILTIN_INTERIORS.walltent;
    t.fill.enter('t1');
    const view = (t.fill as unknown as { view(): PanelView }).view();
    const fresh = document.createElement('div');
    setHtml(fresh, panelHtml({ ...view, cards: undefined }));
    expect(t.root.querySelector('.fill-ui')!.innerHTML).toBe(fresh.innerHTML);
    expect(text(t.root)).toContain('Not in a canvas tent');
  });
});

describe('the selection after a thing is put back in its counter', () => {
  it.each([
    ['the cooktop itself', 'cook'],
    ['a thing listed after it', 'after'],
  ])('stays on %s', (_name, selected) => {
    const t = setup('cabin');
    open.push(t.fill);
    t.fill.enter('c1');
    click(t.root, 'auto');
    const items = t.fill.fill.items;
    const needOf = (i: number) => productById(items[i].pid)?.need;
    const cook = items.findIndex((_, i) => needOf(i) === 'cook');
    // The selection is on a thing after the cooktop, so the cooktop's move shifts its index.
    const after = items.findIndex((_, i) => i > cook && needOf(i) !== 'cook');
    expect(after).toBeGreaterThan(cook);
    const pick = selected === 'cook' ? cook : after;
    const pid = items[pick].pid;
    t.fill.sel = pick;
    // Dragged out of its counter and let go: it is put back in a counter, at the list's end.
    const f = t.fill.spec!.floor;
    Object.assign(items[cook], { x: (f.x0 + f.x1) / 2, y: (f.y0 + f.y1) / 2 });
    t.fill.reseat();
    expect(productById(t.fill.fill.items.at(-1)!.pid)?.need).toBe('cook');
    expect(t.fill.fill.items[t.fill.sel].pid).toBe(pid);
  });
});

describe('the ground rack', () => {
  it('takes the panels the roof cannot, keeps its spot for the same count and goes when they fit', () => {
    const asked: number[] = [];
    const { fill, detail } = setup('cabin', {
      rackSpot: (_uid, n) => (asked.push(n), { x: 5, y: 0, z: 0, rot: 0, n }),
    });
    // Six 400 W panels fit on this plan's panel side.
    detail.roofPlan = { length: 6, slope_len: 3, pitch_deg: 30, solar_side: 1 };
    open.push(fill);
    fill.enter('h1');
    fill.fill.solar = { pid: 'hiwatt-400w', count: 10 };
    fill.placeRack();
    expect(fill.fill.solar.ground?.n).toBe(4);
    fill.placeRack();
    expect(asked).toEqual([4]);
    fill.fill.solar.count = 6;
    fill.placeRack();
    expect(fill.fill.solar.ground).toBeUndefined();
  });

  it('puts every panel of a yurt on the rack', () => {
    const { fill } = setup('yurt', { rackSpot: (_uid, n) => ({ x: 5, y: 0, z: 0, rot: 0, n }) });
    open.push(fill);
    fill.enter('h1');
    fill.fill.solar = { pid: 'hiwatt-400w', count: 3 };
    fill.placeRack();
    expect(fill.fill.solar.ground?.n).toBe(3);
  });
});
