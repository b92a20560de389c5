import { describe, expect, it } from 'vitest';
import type { CatalogItem } from '../types';
import { HISTORY_LIMIT } from './history';
import { heldToast } from './normalise';
import { storedItemCount } from './snapshot';
import { AUTOSAVE_KEY, SUMMARY_KEY, type DesignLayout, type DesignSummary } from './types';
import { docFixture } from './testing';
import { readSaved, saveOnDevice } from './saved';
import type { SolvaneMathResult } from '../solvane';

const thing = (id: string, x = 0, z = 0, more: Record<string, unknown> = {}) => ({
  uid: '',
  id,
  x,
  z,
  rot: 0,
  ...more,
});

describe('loading a stored document', () => {
  const cases: [string, Record<string, unknown>, Partial<DesignLayout>][] = [
    ['acres 3 rounds up to the next lot', { acres: 3 }, { acres: 5 }],
    ['acres 20 is the largest lot', { acres: 20 }, { acres: 10 }],
    ['acres 0.1 is a quarter acre', { acres: 0.1 }, { acres: 0.25 }],
    ['acres 0, missing or text is one acre', { acres: 'big' }, { acres: 1 }],
    ['people 0 loads as one', { people: 0 }, { people: 1 }],
    ['people 30 loads as twelve', { people: 30 }, { people: 12 }],
    ['people 2.5 rounds, then clamps', { people: 2.5 }, { people: 3 }],
    ['people 12.6 rounds to 13, clamped to 12', { people: 12.6 }, { people: 12 }],
    ['an unknown level keeps the current one', { level: 'lavish' }, { level: 'frugal' }],
    ['level typical is kept', { level: 'typical' }, { level: 'typical' }],
    ['an unknown landscape is dropped', { biome: 'moon', biomeFor: 'X|Y' }, { biome: undefined }],
  ];
  it.each(cases)('%s', (_name, doc, want) => {
    const { doc: d } = docFixture();
    d.applyLayout({ v: 1, items: [], ...doc });
    for (const [k, v] of Object.entries(want)) expect(d.state[k as keyof DesignLayout]).toEqual(v);
  });

  it('normalises every field of a placed thing', () => {
    const { doc } = docFixture();
    doc.applyLayout({
      items: [
        {
          uid: 'keepme01',
          id: 'cabin',
          x: 3,
          z: 'north',
          rot: null,
          clip: '',
          owner: 'fam1',
          found: 'stem',
          interior: { items: [] },
        },
        {
          id: 'panel200',
          x: 1,
          z: 2,
          rot: 45,
          mount: { on: 'keepme01', y: 3.2 },
          found: 'concrete',
          clip: 'Wave',
        },
        { id: 'panel200', mount: { on: 'keepme01', y: 'high' } },
        { uid: 'x', x: 1 },
        'junk',
      ],
    });
    const [a, b, c] = doc.state.items;
    expect(doc.state.items).toHaveLength(3);
    expect(a).toEqual({
      uid: 'keepme01',
      id: 'cabin',
      x: 3,
      z: 0,
      rot: 0,
      owner: 'fam1',
      found: 'stem',
    });
    expect(b).toMatchObject({
      x: 1,
      z: 2,
      rot: 45,
      clip: 'Wave',
      mount: { on: 'keepme01', y: 3.2, tilt: 0 },
    });
    expect(b.found).toBeUndefined();
    expect(b.uid).toMatch(/^[0-9a-z]{8}$/);
    expect(c.mount).toBeUndefined();
  });

  it('keeps the text lists within their rules', () => {
    const { doc } = docFixture();
    const done = Array.from({ length: 450 }, (_, i) => `task${i}`);
    doc.applyLayout({
      seasonDone: [...done.slice(0, 2), 7, ...done.slice(2)],
      unjoined: ['a|b', 3],
      trees: { t1: 'oak', t2: 'palm' },
      builds: [{ kind: 'fence', pts: [] }, { kind: 'wall' }],
      garden: { bedKcal: 100, rowKcal: Number.NaN },
      clear: 'yes',
    });
    expect(doc.state.seasonDone).toHaveLength(400);
    expect(doc.state.seasonDone?.[2]).toBe('task2');
    expect(doc.state.unjoined).toEqual(['a|b']);
    expect(doc.state.trees).toEqual({ t1: 'oak' });
    expect(doc.state.builds).toEqual([{ kind: 'fence', pts: [] }]);
    expect(doc.state.garden).toBeUndefined();
    expect(doc.state.clear).toBeUndefined();
  });

  it('holds back unknown things with a toast, keeps them through save and reload, and loads them once known', () => {
    const f = docFixture();
    f.doc.applyLayout({
      items: [thing('cabin'), thing('future-yurt', 4, 4), thing('pack:notyet', 1, 1)],
    });
    expect(f.doc.state.items.map((p) => p.id)).toEqual(['cabin', 'pack:notyet']);
    expect(f.doc.state.held?.items.map((p) => p.id)).toEqual(['future-yurt']);
    expect(f.logs).toContain('[sim] kept back');
    expect(f.timers.map((t) => t.ms)).toEqual([1500]);
    expect(f.toasts).toEqual([]);
    f.timers[0].fn();
    expect(f.toasts).toEqual([
      "One saved thing couldn't load. It's kept with the lot and will come back once it can.",
    ]);
    expect(heldToast(3)).toBe(
      "3 saved things couldn't load. It's kept with the lot and will come back once it can.",
    );

    const saved = f.store.get(AUTOSAVE_KEY)!;
    const again = docFixture();
    again.doc.applyLayout(JSON.parse(saved), false);
    expect(again.doc.state.held?.items.map((p) => p.id)).toEqual(['future-yurt']);

    const third = docFixture();
    const { catalog } = third.doc;
    catalog.register({
      ...(catalog.byId.get('cabin') as CatalogItem),
      id: 'future-yurt',
      name: 'Future yurt',
    });
    third.doc.applyLayout(JSON.parse(again.store.get(AUTOSAVE_KEY)!), false);
    expect(third.doc.state.items.map((p) => p.id)).toEqual(['cabin', 'pack:notyet', 'future-yurt']);
    expect(third.doc.state.held).toBeUndefined();
    expect(third.timers).toEqual([]);
  });

  it('registers saved configurations, skipping a failing one, with top-level ones winning', () => {
    const registered: string[] = [];
    const f = docFixture({
      registerConfig: (id, c) => {
        if (c.b === 'bad') throw new Error('no such build');
        registered.push(`${id}:${String(c.b)}`);
      },
    });
    const cfg = (b: string) => ({ b, dims: {}, on: {}, pick: {} });
    f.doc.applyLayout({
      cfgs: { 'cfg:a': cfg('top'), 'cfg:b': cfg('bad'), 'cfg:c': { b: 'nodims' } },
      held: { items: [], cfgs: { 'cfg:a': cfg('held'), 'cfg:d': cfg('heldonly') } },
    });
    expect(registered.sort()).toEqual(['cfg:a:top', 'cfg:d:heldonly']);
    expect(f.logs).toEqual(['[sim] skipped a saved build']);
  });

  it('reads the view fields', () => {
    const { doc } = docFixture();
    expect(doc.applyLayout({ time: 6.6, doy: 40.4 })).toMatchObject({ time: 6.6, doy: 40 });
    const odd = doc.applyLayout({ time: '6', doy: 367 });
    expect([odd.time, odd.doy]).toEqual([undefined, undefined]);
    expect(doc.applyLayout({ doy: 0 }).doy).toBeUndefined();
  });
});

describe('presets', () => {
  it('starts from the stage 5 lot', () => {
    const f = docFixture();
    expect(f.doc.applyPreset('kvth-stage5', false)).toBe(true);
    const s = f.doc.state;
    expect([s.items.length, s.acres, s.people, s.preset]).toEqual([13, 1, 2, 'kvth-stage5']);
    expect(s.extras.map((e) => e.name)).toEqual(['Raw land (owner-financed)']);
    expect(new Set(s.items.map((p) => p.uid)).size).toBe(13);
    expect(s.items[0].interior?.items[0].pid).toBe('natures-head');
    expect(f.toasts).toEqual(['Stage 5: Land + Cabin · $12.5k – $35k']);
    expect(f.doc.applyPreset('no-such-plan')).toBe(false);
  });

  it('gives a preset deep copies, so changing the lot leaves the preset as it was', () => {
    const f = docFixture();
    f.doc.applyPreset('kvth-stage5');
    f.doc.state.items[0].interior!.items[0].x = 99;
    f.doc.state.extras[0].price = 1;
    const g = docFixture();
    g.doc.applyPreset('kvth-stage5');
    expect(g.doc.state.items[0].interior!.items[0].x).toBe(1.904);
    expect(g.doc.state.extras[0].price).toBe(2500);
  });

  it('empties the lot for "__clear", keeping acres and people, as one undo step', () => {
    const f = docFixture();
    f.doc.applyPreset('kvth-stage5', false);
    f.doc.mutate((s) => {
      s.acres = 5;
      s.people = 4;
    });
    f.doc.applyPreset('__clear');
    expect(f.doc.state).toMatchObject({ acres: 5, people: 4, items: [], extras: [] });
    expect(f.doc.state.preset).toBeUndefined();
    f.doc.undo();
    expect(f.doc.state.items).toHaveLength(13);
  });
});

describe('history', () => {
  it('keeps the last 200 steps: 201 undos after 201 changes leave the state after change 1', () => {
    const f = docFixture();
    for (let i = 1; i <= HISTORY_LIMIT + 1; i++)
      f.doc.mutate((s) => void s.items.push(thing('cabin', i)));
    for (let i = 0; i <= HISTORY_LIMIT; i++) f.doc.undo();
    expect(f.doc.state.items.map((p) => p.x)).toEqual([1]);
    expect(f.doc.history.canUndo).toBe(false);
    expect(f.doc.history.redoStack).toHaveLength(HISTORY_LIMIT);
    // 402 snapshots of a lot that grows to 201 things: over a second on a busy machine.
  }, 20_000);

  it('records nothing for an unchanged snapshot, and a change after undo empties redo', () => {
    const f = docFixture();
    f.doc.mutate((s) => void s.items.push({ ...thing('cabin', 2), uid: 'aaaaaaaa' }));
    expect(f.doc.mutate((s) => (s.items[0].x = 2))).toBe(false);
    expect(f.doc.history.undoStack).toHaveLength(1);
    f.doc.mutate((s) => (s.items[0].x = 3));
    f.doc.undo();
    expect(f.doc.state.items[0].x).toBe(2);
    expect(f.doc.history.canRedo).toBe(true);
    f.doc.mutate((s) => (s.items[0].z = 1));
    expect(f.doc.history.canRedo).toBe(false);
    f.doc.redo();
    expect(f.doc.state.items[0]).toMatchObject({ x: 2, z: 1 });
  });

  it('drops on restore the optional fields the text lacks, and says when acres moved', () => {
    const f = docFixture();
    f.doc.applyLayout({ items: [] }, false);
    f.doc.mutate((s) => {
      s.acres = 5;
      s.biome = 'desert';
      s.biomeFor = 'Sevier County|TN';
      s.trees = { t1: 'oak' };
      s.held = { items: [thing('gone')], cfgs: {} };
    });
    f.calls.length = 0;
    f.doc.undo();
    expect(f.doc.state).not.toHaveProperty('biome');
    expect(f.doc.state).not.toHaveProperty('biomeFor');
    expect(f.doc.state).not.toHaveProperty('trees');
    expect(f.doc.state).not.toHaveProperty('held');
    expect(f.calls.slice(0, 3)).toEqual(['restored:acres', 'sync', 'history:01']);
  });

  it('waits while a bulk operation runs', () => {
    let busy = false;
    const f = docFixture({ busy: () => busy });
    f.doc.mutate((s) => (s.people = 5));
    busy = true;
    f.doc.undo();
    expect(f.doc.state.people).toBe(5);
    busy = false;
    f.doc.undo();
    expect(f.doc.state.people).toBe(2);
  });
});

describe('snapshot and autosave', () => {
  it('writes the fields in document order and leaves out empty optional ones', () => {
    const f = docFixture({
      configOf: (id) =>
        id === 'cabin' ? { b: 'shed', dims: { w: 3 }, on: {}, pick: {} } : undefined,
    });
    f.doc.applyLayout({
      held: { items: [thing('future')] },
      seasonDone: ['a'],
      trees: { t: 'oak' },
      clear: true,
      joined: ['x'],
      garden: { bedKcal: 1, rowKcal: 2 },
      builds: [{ kind: 'path' }],
      biome: 'desert',
      biomeFor: 'K|S',
      level: 'typical',
      preset: 'p',
      extras: [],
      items: [
        {
          id: 'cabin',
          found: 'piers',
          mount: { on: 'q', y: 1 },
          uid: 'u1',
          owner: 'o',
          clip: 'Idle',
          rot: 4,
          z: 2,
          x: 1,
        },
      ],
      people: 3,
      acres: 1,
    });
    const keys = Object.keys(JSON.parse(f.doc.snapshot()) as object);
    expect(keys).toEqual([
      'v',
      'acres',
      'people',
      'items',
      'extras',
      'preset',
      'level',
      'biome',
      'biomeFor',
      'builds',
      'garden',
      'joined',
      'cfgs',
      'clear',
      'trees',
      'seasonDone',
      'held',
    ]);
    const snap = JSON.parse(f.doc.snapshot()) as DesignLayout;
    expect(Object.keys(snap.items[0])).toEqual([
      'uid',
      'id',
      'x',
      'z',
      'rot',
      'clip',
      'owner',
      'mount',
      'found',
    ]);
    expect(snap.held?.items.map((p) => p.id)).toEqual(['future']);
    const empty = docFixture().doc.snapshot();
    expect(empty).toBe('{"v":1,"acres":1,"people":2,"items":[],"extras":[],"level":"frugal"}');
  });

  it('adds the time and a fixed day, and writes nothing in review mode', () => {
    const f = docFixture({ viewSave: () => ({ time: 14.5, doy: 200 }) });
    f.doc.mutate((s) => (s.people = 3));
    expect(JSON.parse(f.store.get(AUTOSAVE_KEY)!)).toMatchObject({
      people: 3,
      time: 14.5,
      doy: 200,
    });
    const r = docFixture({ review: () => true });
    r.doc.applyPreset('showcase');
    r.doc.mutate((s) => (s.people = 3));
    expect(r.store.get(AUTOSAVE_KEY)).toBeNull();
    expect(r.store.get(SUMMARY_KEY)).not.toBeNull();
  });
});

describe('the summary', () => {
  const summaryOf = (f: ReturnType<typeof docFixture>) =>
    JSON.parse(f.store.get(SUMMARY_KEY)!) as DesignSummary<SolvaneMathResult>;

  it('counts what the autosave holds after every kind of change', () => {
    const f = docFixture();
    const steps: [string, () => void][] = [
      ['preset', () => f.doc.applyPreset('kvth-stage5')],
      ['add', () => f.doc.mutate((s) => void s.items.push(thing('man', 3, 3)))],
      ['undo', () => f.doc.undo()],
      ['redo', () => f.doc.redo()],
      ['held load', () => f.doc.applyLayout({ items: [thing('cabin'), thing('unknown-x')] })],
      ['clear', () => f.doc.applyPreset('__clear')],
    ];
    for (const [name, step] of steps) {
      step();
      const s = summaryOf(f);
      expect([name, s.v, s.items]).toEqual([name, 1, storedItemCount(f.store.get(AUTOSAVE_KEY))]);
    }
  });

  it('groups lines by id and price, leaves people out and counts the household', () => {
    const f = docFixture();
    f.doc.applyPreset('kvth-stage5');
    f.doc.mutate((s) => s.items.push(thing('man', 1, 1), thing('woman', 2, 2), thing('kid', 3, 3)));
    const s = summaryOf(f);
    expect(s.people).toBe(5);
    expect(s.items).toBe(16);
    expect(s.lines.find((l) => l.id === 'pine')?.qty).toBe(2);
    expect(s.lines.some((l) => ['man', 'woman', 'kid'].includes(l.id))).toBe(false);
    expect(s.extras).toEqual([
      {
        name: 'Raw land (owner-financed)',
        price: 2500,
        priceHigh: 2500,
        vendor: null,
        system: 'Land',
      },
    ]);
    expect(s.preset).toBe('kvth-stage5');
  });

  it.each([
    [1, '40 Wh/day'],
    [2, '80 Wh/day'],
  ])('an empty lot for %i people is short of power by %s', (people, short) => {
    const f = docFixture();
    f.doc.applyLayout({ people, level: 'frugal', items: [] }, false);
    const power = summaryOf(f).math.checks.find((c) => c.key === 'power');
    expect(power).toEqual({
      key: 'power',
      label: 'Power',
      status: 'fail',
      detail: `Short: ${short} short — about 1 × 200 W panel at 4.5 sun-h.`,
    });
  });
});

describe('designs on this device', () => {
  it('saves "cabin" over "Cabin" under the new spelling, keeping its client id', () => {
    const f = docFixture();
    const layout = { ...f.doc.state, time: 12.5 };
    const first = saveOnDevice(f.store, 'Cabin', layout, 1_700_000_000_000, f.hooks.random);
    expect(first.cid).toMatch(/^l-[0-9a-z]+-[0-9a-z]{6}$/);
    expect(first.cid.split('-')[1]).toBe((1_700_000_000_000).toString(36));
    saveOnDevice(f.store, 'Other', layout, 1_700_000_000_500, f.hooks.random);
    const again = saveOnDevice(
      f.store,
      'cabin',
      { ...layout, people: 6 },
      1_700_000_001_000,
      f.hooks.random,
    );
    const all = readSaved(f.store);
    expect(Object.keys(all).sort()).toEqual(['Other', 'cabin']);
    expect(again.cid).toBe(first.cid);
    expect(all.cabin.people).toBe(6);
    expect(all.Other.cid).not.toBe(first.cid);
  });

  it('reads unreadable or wrong-shaped storage as no designs', () => {
    for (const text of ['{not json', '[1,2]', '"x"']) {
      const f = docFixture();
      f.store.set('tarnwick.sim.layouts', text);
      expect(readSaved(f.store)).toEqual({});
    }
  });
});
