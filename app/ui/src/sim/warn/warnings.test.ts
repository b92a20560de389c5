// @vitest-environment jsdom
import { Group, Mesh, PerspectiveCamera, type BufferAttribute } from 'three';
import { describe, expect, it } from 'vitest';
import { createCatalog } from '../catalog';
import { MemoryStore } from '../design/testing';
import { emptyLayout } from '../design/types';
import type { DesignLayout, PlacedItem } from '../design/types';
import type { ItemShape } from '../joins/shapes';
import { BUILTIN_INTERIORS } from '../interior/builtins';
import { productById } from '../interior/products';
import { isClass } from '../rules/classes';
import { M_PER_FT } from '../rules/names';
import { NO_LAND_DATA } from '../rules/land';
import type { PlacementIssue } from '../rules/types';
import type { CatalogItem } from '../types';
import { animalWord, GardenPacer, gardenNotice } from './animals';
import { NO_GARDEN_SUN } from './context';
import { feedMonth, feedOf } from './feed';
import { toiletInHomePlan } from './inhome';
import { SEPTIC_ID } from './toilets';
import { loadWarnOff, overlapDepth, Warnings, type WarnHost } from './warnings';

const unit: ItemShape = { minX: -0.5, maxX: 0.5, minZ: -0.5, maxZ: 0.5, maxY: 1.2, eaves: [] };
const cabin: ItemShape = { minX: -3, maxX: 3, minZ: -2.2, maxZ: 2.2, maxY: 3.5, eaves: [] };

interface Rig {
  w: Warnings;
  state: DesignLayout;
  toasts: string[];
  store: MemoryStore;
  later: (() => void)[];
  undos: number;
  selected: string | null;
  host: WarnHost;
}

function rig(
  items: Omit<PlacedItem, 'rot'>[],
  opts: Partial<WarnHost> & { store?: MemoryStore; lotHalf?: number; slope?: number } = {},
): Rig {
  const { lotHalf, slope: tilt, ...over } = opts;
  const catalog = createCatalog();
  const r = {
    state: { ...emptyLayout(), items: items.map((p) => ({ rot: 0, ...p })) },
    toasts: [] as string[],
    store: over.store ?? new MemoryStore(),
    later: [] as (() => void)[],
    undos: 0,
  } as Rig;
  let uid = 0;
  const slope = tilt ?? 0;
  const host: WarnHost = {
    catalog,
    state: () => r.state,
    mutate: (change) => {
      change(r.state);
      return true;
    },
    undo: () => r.undos++,
    newUid: () => `n${++uid}`,
    lat: () => 38,
    half: () => lotHalf ?? 31.8,
    shapeOf: (item: CatalogItem) => (item.builder === 'cabin' ? cabin : unit),
    joins: () => [],
    objects: () => new Map(),
    scenery: () => [],
    natural: () => (slope ? (x: number) => slope * x : null),
    groundAt: (x) => slope * x,
    footOf: (p) => ({ cx: p.x, cz: p.z, hw: 0.5, hd: 0.5, yaw: 0 }),
    land: () => NO_LAND_DATA,
    garden: () => NO_GARDEN_SUN,
    predators: () => [],
    quiet: () => false,
    headOf: () => undefined,
    homeFloors: (except) =>
      r.state.items.flatMap((p) => {
        const item = catalog.byId.get(p.id)!;
        const spec = BUILTIN_INTERIORS[item.builder];
        if (p.uid === except || !spec || !isClass(item, 'home')) return [];
        return [{ uid: p.uid, name: item.name, x: p.x, z: p.z, spec, interior: p.interior }];
      }),
    select: (uid) => (r.selected = uid),
    toast: (t) => r.toasts.push(t),
    open: () => {},
    later: (_ms, fn) => r.later.push(fn),
    now: () => 0,
    random: () => 0.5,
    camera: () => new PerspectiveCamera(),
    stageSize: () => ({ width: 800, height: 600 }),
    render: () => {},
    undoKey: () => '⌘Z',
    store: r.store,
    offKey: 'tarnwick.sim.warnOff',
    card: document.createElement('div'),
    scene: new Group(),
    ...over,
  };
  r.host = host;
  r.w = new Warnings(host);
  return r;
}

const ft = (n: number) => n * M_PER_FT;
const click = (r: Rig, act: string) => {
  const open = r.w.warnOpen;
  if (!open) throw new Error('no card');
  r.w.act(act, open);
};

describe('feed', () => {
  it('six hens eat a bag a month and a bit', () => {
    expect(feedOf('coop')?.text).toBe(
      "6 hens eat about 1.5 lb a day: a 50 lb bag every 33 days, about $18 a month (Producer's Pride 16% Layer Pellets, 50 lb, $19.49 at Tractor Supply).",
    );
    expect(feedOf('dairyCow')?.text).toMatch(
      /^A Jersey cow eats about 25 lb a day: a 50 lb bale of hay every 2 days/,
    );
    expect(feedOf('goats', 5)?.head).toBe(5);
    expect(feedMonth([{ builder: 'coop' }, { builder: 'goats' }])?.what).toBe(
      '6 hens, 2 Nigerian Dwarf goats',
    );
    expect(feedMonth([{ builder: 'cabin' }])).toBeNull();
  });

  it('names animals and paces garden notices', () => {
    expect(
      [
        'Nigerian Dwarf goats (pair)',
        'Kunekune pigs',
        'Jersey cow',
        'Chicken coop + run',
        'Bees',
      ].map(animalWord),
    ).toEqual(['goats', 'pigs', 'cow', 'hens', 'animals']);
    expect(gardenNotice('cow', 'Raised bed (4×8)', false)).toBe(
      'The cow is eating the raised bed: a fence between them keeps the garden',
    );
    let t = 0;
    const pacer = new GardenPacer(() => t);
    expect(pacer.allow()).toBe(true);
    t = 89_000;
    expect(pacer.allow()).toBe(false);
    t = 91_000;
    expect(pacer.allow()).toBe(true);
  });
});

describe('the card and its remedies', () => {
  it('checks 750 ms later, shows the fail first and the count of more', () => {
    const r = rig([
      { uid: 'w', id: 'wellpump', x: 0, z: 0 },
      { uid: 'o', id: 'outhouse', x: 1 + ft(40), z: 0 },
    ]);
    r.w.checkSoon('o');
    expect(r.w.warnOpen).toBeNull();
    r.later.forEach((f) => f());
    expect(r.w.warnOpen?.issue.rule).toBe('privy-water');
    expect(r.host.card.textContent).toContain('+1 more under');
    expect(r.w.warnRing).not.toBeNull();
  });

  it('keep holds until the thing moves; off holds across sessions and the inspector still lists it', () => {
    const store = new MemoryStore();
    const r = rig(
      [
        { uid: 'w', id: 'wellpump', x: 0, z: 0 },
        { uid: 'o', id: 'outhouse', x: 1 + ft(40), z: 0 },
      ],
      { store },
    );
    r.w.checkPlacement('o');
    click(r, 'keep');
    expect(r.w.warnOpen).toBeNull();
    r.w.checkPlacement('o');
    expect(r.w.warnOpen).toBeNull();
    r.w.checkSoon('o');
    r.later.forEach((f) => f());
    expect(r.w.warnOpen?.issue.rule).toBe('privy-water');
    click(r, 'off');
    expect(r.toasts.at(-1)).toBe("Won't warn about that again");
    expect(loadWarnOff(store, 'tarnwick.sim.warnOff')).toEqual(new Set(['privy-water']));
    const again = rig(
      [
        { uid: 'w', id: 'wellpump', x: 0, z: 0 },
        { uid: 'o', id: 'outhouse', x: 1 + ft(40), z: 0 },
      ],
      { store },
    );
    again.w.checkPlacement('o');
    expect(again.w.warnOpen?.issue.rule).toBe('privy-water-far');
    expect(again.w.inspectorFacts('o').warnings.map((x) => x.level)).toEqual(['fail', 'warn']);
  });

  it('puts a composting toilet in a canvas privy for its price', () => {
    const r = rig([{ uid: 't', id: 'natureshead', x: 0, z: 0 }]);
    const before = r.host.catalog.byId.get('natureshead')!.price;
    r.w.checkPlacement('t');
    click(r, 'privycanvas');
    const id = r.state.items[0].id;
    expect(id).toBe('privy:canvas:natureshead');
    expect(r.host.catalog.byId.get(id)!.price).toBeCloseTo(before + 199.95, 2);
    expect(r.toasts.at(-1)).toMatch(/is in a canvas privy now · \+\$199\.95 · ⌘Z undoes it$/);
    r.w.checkPlacement('t');
    expect(r.w.warnOpen).toBeNull();
  });

  it('adds a pump and two lengths of hose as two lines', () => {
    const r = rig([
      { uid: 't', id: 'ibc', x: 0, z: 0 },
      { uid: 'g', id: 'bed', x: 1 + 10, z: 0 },
    ]);
    r.w.addPump({ uid: 'g', issue: { other: 'missing' } as never, all: [] });
    expect(r.state.extras.map((e) => [e.name, e.price, e.for])).toEqual([
      ['SEAFLO 33-series diaphragm water pump, 12 V, 3 GPM, 45 psi', 69.99, 'g'],
      ['Drinking-water hose, 50 ft (Camco TastePURE) × 2', 39.22, 'g'],
    ]);
    expect(r.toasts.at(-1)).toBe('Added a 12 V pump and 100 ft of hose · $109 · ⌘Z undoes it');
  });

  it('a guard line quiets the predators', () => {
    const r = rig([{ uid: 'k', id: 'coop', x: 0, z: 0 }], { predators: () => ['raccoons'] });
    r.w.checkPlacement('k');
    click(r, 'coopdoor');
    expect(r.toasts.at(-1)).toBe('Added an automatic coop door · $140 · ⌘Z undoes it');
    r.w.checkPlacement('k');
    expect(r.w.warnOpen).toBeNull();
  });

  it('moves a fire pit clear of the cabin as one change', () => {
    const r = rig([
      { uid: 'c', id: 'cabin', x: 0, z: 0 },
      { uid: 'p', id: 'firepit', x: 6, z: 0 },
    ]);
    r.w.checkPlacement('p');
    click(r, 'move');
    expect(r.toasts.at(-1)).toMatch(/^Moved \d+ ft · ⌘Z puts it back$/);
    expect(r.w.issuesFor('p')).toEqual([]);
  });
});

describe('septic', () => {
  it('lies downhill of the home when it fits, and nothing is added on a lot too small', () => {
    const r = rig(
      [
        { uid: 'c', id: 'cabin', x: 0, z: 0 },
        { uid: 'f', id: 'flushtoilet', x: 5, z: 5 },
      ],
      { slope: 0.1 },
    );
    r.w.ensureSeptic('c');
    const sep = r.state.items.find((p) => p.id === SEPTIC_ID);
    expect(sep).toBeDefined();
    // The ground falls toward -x: the system's own axis points away from the home, downhill.
    expect(sep!.x).toBeLessThan(0);
    expect(Math.abs(Math.cos((sep!.rot * Math.PI) / 180) + 1)).toBeLessThan(0.2);
    const small = rig(
      [
        { uid: 'c', id: 'cabin', x: 0, z: 0 },
        { uid: 'f', id: 'flushtoilet', x: 3, z: 3 },
      ],
      { lotHalf: 10 },
    );
    small.w.ensureSeptic('c');
    expect(small.state.items.some((p) => p.id === SEPTIC_ID)).toBe(false);
    expect(small.toasts.at(-1)).toMatch(/\(about 72 × 15 ft\)$/);
  });

  it.each([
    {
      name: 'a composting toilet goes into the cabin, no septic',
      toilet: 'natureshead',
      part: 'natures-head',
      septic: false,
    },
    {
      name: 'a flush toilet goes into the cabin with a septic system',
      toilet: 'flushtoilet',
      part: 'cadet-pro-flush',
      septic: true,
    },
  ])('toilet in the home: $name', ({ toilet, part, septic }) => {
    const r = rig([
      { uid: 'c', id: 'cabin', x: 0, z: 0 },
      { uid: 'b', id: 'bathhouse', x: 30, z: 0 },
      { uid: 't', id: toilet, x: 8, z: 0 },
    ]);
    r.w.toiletInHome('t');
    const cabin = r.state.items.find((p) => p.uid === 'c')!;
    expect(r.state.items.some((p) => p.uid === 't')).toBe(false);
    // The nearer home takes it; the interior fitter put it on its floor.
    expect(cabin.interior?.items.map((i) => i.pid)).toEqual([part]);
    expect(r.state.items.find((p) => p.uid === 'b')!.interior).toBeUndefined();
    expect(r.selected).toBe('c');
    const name = r.host.catalog.byId.get(toilet)!.name;
    expect(r.toasts).toContain(
      `${name} is in the ${r.host.catalog.byId.get('cabin')!.name} now (open its interior to move it) · ⌘Z undoes it`,
    );
    expect(r.state.items.some((p) => p.id === SEPTIC_ID)).toBe(septic);
  });

  it.each([
    {
      name: 'a toilet with no floor-plan part',
      items: [{ uid: 't', id: 'luggableloo', x: 8, z: 0 }],
      toast: "doesn't go in a home's floor plan: put it in an enclosure instead",
    },
    {
      name: 'a flush toilet and only a tent',
      items: [
        { uid: 'h', id: 'belltent', x: 0, z: 0 },
        { uid: 't', id: 'flushtoilet', x: 8, z: 0 },
      ],
      toast: 'A flush toilet needs a hard-walled home or a bathhouse on the lot',
    },
    {
      name: 'a composting toilet and only a tent',
      items: [
        { uid: 'h', id: 'belltent', x: 0, z: 0 },
        { uid: 't', id: 'natureshead', x: 8, z: 0 },
      ],
      toast: 'No home on the lot can take it (in a tent, a toilet goes in its own enclosure)',
    },
  ])('toilet in the home refused: $name', ({ items, toast }) => {
    const r = rig(items);
    const before = JSON.stringify(r.state);
    r.w.toiletInHome('t');
    expect(r.toasts.at(-1)).toContain(toast);
    expect(JSON.stringify(r.state)).toBe(before);
  });

  it('a home with no floor left is named; the toilet stays on the lot', () => {
    // An outhouse's floor holds one toilet: a second finds no spot.
    const spec = BUILTIN_INTERIORS.outhouse;
    const full = { items: [{ pid: 'natures-head', x: 0, y: 0, rot: 0 }], fixtures: [] };
    const home = { uid: 'o', name: 'Outhouse', x: 0, z: 0, spec, interior: full };
    const plan = toiletInHomePlan('natureshead', { x: 3, z: 0 }, [home]);
    expect(plan).toEqual({ kind: 'no-room', home });
    expect(
      toiletInHomePlan('natureshead', { x: 3, z: 0 }, [{ ...home, interior: undefined }]).kind,
    ).toBe('ok');
  });

  it('a floor plan holding a flush toilet, or one on the lot, needs a septic system; nothing else does', () => {
    const plain = rig([{ uid: 'c', id: 'cabin', x: 0, z: 0 }]);
    plain.w.ensureSeptic('c');
    expect(plain.state.items.some((p) => p.id === SEPTIC_ID)).toBe(false);
    const plumbed = rig([{ uid: 'c', id: 'cabin', x: 0, z: 0 }]);
    expect(productById('cadet-pro-flush')?.septic).toBe(true);
    plumbed.state.items[0].interior = {
      items: [{ pid: 'cadet-pro-flush', x: 1, y: 0, rot: 0 }],
      fixtures: [],
    };
    plumbed.w.ensureSeptic();
    expect(plumbed.state.items.filter((p) => p.id === SEPTIC_ID)).toHaveLength(1);
    plumbed.w.ensureSeptic('c');
    expect(plumbed.state.items.filter((p) => p.id === SEPTIC_ID)).toHaveLength(1);
  });

  it('measures footprint overlap on the separating axes', () => {
    const sq = (x: number) => [
      { x: x - 1, z: -1 },
      { x: x + 1, z: -1 },
      { x: x + 1, z: 1 },
      { x: x - 1, z: 1 },
    ];
    expect(overlapDepth(sq(0), sq(1.5))).toBeCloseTo(0.5);
    expect(overlapDepth(sq(0), sq(3))).toBe(0);
  });
});

describe('warning ring', () => {
  it('lies on sloping ground at every vertex, band and disc', () => {
    const r = rig([{ uid: 'c', id: 'cabin', x: 3, z: -2 }], { slope: 0.1 });
    const issue = { uid: 'c', ring: { uid: 'c', r: 2, tone: 'warn' } } as PlacementIssue;
    r.w.drawRing(issue);
    const ring = r.host.scene.getObjectByName('warn-ring')!;
    ring.updateMatrixWorld(true);
    for (const name of ['band', 'disc']) {
      const mesh = ring.getObjectByName(name) as Mesh;
      const pos = mesh.geometry.getAttribute('position') as BufferAttribute;
      let worst = 0;
      for (let i = 0; i < pos.count; i++) {
        const x = pos.getX(i) + ring.position.x;
        worst = Math.max(worst, Math.abs(pos.getY(i) + ring.position.y - (0.1 * x + 0.12)));
      }
      expect(worst, name).toBeLessThan(1e-5);
    }
  });
});
