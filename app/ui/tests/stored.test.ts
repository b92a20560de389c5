// @vitest-environment jsdom
// Every stored record of the user's, damaged in the ways storage gets damaged: the page reads on,
// the bad value is kept under `<key>.unreadable` as it was, nothing else changes, the user is told
// once, and a later save leaves the kept copy alone.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const OTHER_KEY = 'tarnwick.compare';
const OTHER_TEXT = '["47155"]';

/** A fresh page: modules (and so the words already said) start again. */
async function page() {
  vi.resetModules();
  const storage = await import('../src/lib/storage');
  const heard: string[] = [];
  const said: string[] = [];
  storage.onUnreadable((key, text) => {
    heard.push(key);
    said.push(text);
  });
  return { storage, heard, said };
}

beforeEach(() => localStorage.clear());
afterEach(() => localStorage.clear());

interface StoreCase {
  name: string;
  key: string;
  /** Reads the store as the page does. */
  read: () => Promise<unknown>;
  /** Saves something new through the store's own writer. */
  save: () => Promise<void>;
  /** Whole values that can't be read at all. */
  damaged: [string, string][];
}

const truncated = (text: string) => text.slice(0, Math.floor(text.length / 2));
const plan = JSON.stringify({ v: 1, started: true, name: 'Ada', why: { motives: ['quiet'] } });
const design = JSON.stringify({ Cabin: { v: 1, acres: 1, people: 2, items: [], savedAt: 5 } });

const STORES: StoreCase[] = [
  {
    name: 'the plan',
    key: 'tarnwick.plan',
    read: async () => (await import('../src/plan/model')).loadPlan(),
    save: async () => {
      const m = await import('../src/plan/model');
      m.savePlan({ ...m.loadPlan(), name: 'New' });
    },
    damaged: [
      ['truncated JSON', truncated(plan)],
      ['null', 'null'],
      ['an array for an object', '[1,2,3]'],
      ['an unknown future version', JSON.stringify({ v: 2, name: 'From the future' })],
    ],
  },
  {
    name: 'the journey',
    key: 'tarnwick.journey',
    read: async () => (await import('../src/lib/journey')).readJourney(),
    save: async () => {
      const m = await import('../src/plan/model');
      m.savePlan(m.loadPlan());
    },
    damaged: [
      ['truncated JSON', '{"why":["quiet"'],
      ['null', 'null'],
      ['an array for an object', '["why"]'],
    ],
  },
  {
    name: 'saved designs',
    key: 'tarnwick.sim.layouts',
    read: async () => {
      const [{ readSaved }, { pageTextStore }] = await Promise.all([
        import('../src/sim/design/saved'),
        import('../src/lib/storage'),
      ]);
      return readSaved(pageTextStore());
    },
    save: async () => {
      const [{ saveOnDevice }, { pageTextStore }, { docFixture }] = await Promise.all([
        import('../src/sim/design/saved'),
        import('../src/lib/storage'),
        import('../src/sim/design/testing'),
      ]);
      saveOnDevice(pageTextStore(), 'New', { ...docFixture().doc.state, time: 12 }, 9);
    },
    damaged: [
      ['truncated JSON', truncated(design)],
      ['null', 'null'],
      ['an array for an object', '[{"v":1}]'],
    ],
  },
  {
    name: 'the compare list',
    key: OTHER_KEY,
    read: async () => (await import('../src/county/compare')).getCompare(),
    save: async () => (await import('../src/county/compare')).addToCompare('01001'),
    damaged: [
      ['truncated JSON', '["47155",'],
      ['null', 'null'],
      ['an object for an array', '{"0":"47155"}'],
    ],
  },
  {
    name: 'the Explore filters',
    key: 'tarnwick.explore',
    read: async () => (await import('../src/explore/filters')).readFilters(),
    save: async () => {
      const m = await import('../src/explore/filters');
      m.writeFilters({ ...m.readFilters(), q: 'oak' });
    },
    damaged: [
      ['truncated JSON', '{"q":"oa'],
      ['null', 'null'],
      ['an array for an object', '[]'],
    ],
  },
  {
    name: 'saved places',
    key: 'tarnwick.places.saved',
    read: async () => (await import('../src/places/parts')).savedKeys(),
    save: async () => void (await import('../src/places/parts')).toggleSaved('c-oak'),
    damaged: [
      ['truncated JSON', '["c-oak","l-'],
      ['null', 'null'],
      ['an object for an array', '{"c-oak":true}'],
    ],
  },
  {
    name: 'the theme',
    key: 'tarnwick.theme.v2',
    read: async () => (await import('../src/lib/theme')).storedTheme(),
    save: async () => (await import('../src/lib/theme')).setTheme('dark'),
    damaged: [
      ['truncated JSON', '"da'],
      ['null', 'null'],
      ['a word of no theme', '"sepia"'],
    ],
  },
  {
    name: 'the map settings',
    key: 'tarnwick.map',
    read: async () => (await import('../src/map/settings')).readMapSettings(),
    save: async () => (await import('../src/map/settings')).showCountry('ca'),
    damaged: [
      ['truncated JSON', '{"metric":"score_ov'],
      ['null', 'null'],
      ['an array for an object', '["score_overall"]'],
    ],
  },
  {
    name: 'the map layers',
    key: 'tarnwick.map.layers',
    read: async () => (await import('../src/map/layers')).loadLayerPrefs(),
    save: async () => {
      const m = await import('../src/map/layers');
      m.saveLayerPrefs({ ...m.loadLayerPrefs(), roads: true });
    },
    damaged: [
      ['truncated JSON', '{"roads":tr'],
      ['null', 'null'],
      ['an array for an object', '[true]'],
    ],
  },
];

describe.each(STORES)('$name, unreadable whole', (store) => {
  it.each(store.damaged)(
    '%s: kept aside as it was, told once, kept through a save',
    async (_why, text) => {
      const { storage, heard, said } = await page();
      localStorage.setItem(store.key, text);
      // Another store beside it is never touched.
      const other = store.key === OTHER_KEY ? 'tarnwick.explore' : OTHER_KEY;
      const otherText = other === OTHER_KEY ? OTHER_TEXT : '{"q":"x"}';
      localStorage.setItem(other, otherText);
      await store.read();
      await store.read();
      expect(localStorage.getItem(store.key + storage.UNREADABLE_SUFFIX)).toBe(text);
      expect(heard).toEqual([store.key]);
      // A record set aside whole is never told as a part of it that was reset.
      expect(said[0]).not.toMatch(/^(Part of|Some of your Explore)/);
      expect(localStorage.getItem(other)).toBe(otherText);
      await store.save();
      expect(localStorage.getItem(store.key + storage.UNREADABLE_SUFFIX)).toBe(text);
      expect(localStorage.getItem(store.key)).not.toBeNull();
      expect(heard).toEqual([store.key]);
    },
  );
});

describe('field by field and entry by entry', () => {
  it.each([
    ['motives a string', { why: { motives: 'quiet' } }, ['why', 'motives'], []],
    ['adults a word', { who: { adults: 'two' } }, ['who', 'adults'], 1],
    ['launch a list', { how: { launch: [true] } }, ['how', 'launch'], {}],
    ['a whole section null', { where: null }, ['where', 'shortlist'], []],
  ])(
    'a plan with %s: that field reset, the rest kept, the record kept aside',
    async (_why, bad, path, reset) => {
      const { storage, heard, said } = await page();
      const text = JSON.stringify({ v: 1, name: 'Ada', title: 'Hill farm', extra: 7, ...bad });
      localStorage.setItem('tarnwick.plan', text);
      const { loadPlan } = await import('../src/plan/model');
      const got = loadPlan() as unknown as Record<string, Record<string, unknown>>;
      expect(got[path[0]][path[1]]).toEqual(reset);
      expect([got.name, got.title, got.extra]).toEqual(['Ada', 'Hill farm', 7]);
      expect(localStorage.getItem('tarnwick.plan' + storage.UNREADABLE_SUFFIX)).toBe(text);
      expect(heard).toEqual(['tarnwick.plan']);
      expect(said[0]).toMatch(/^Part of your plan couldn't be read and was reset/);
    },
  );

  it('a plan that only lacks fields takes their defaults without a word', async () => {
    const { heard } = await page();
    localStorage.setItem('tarnwick.plan', JSON.stringify({ v: 1, name: 'Ada' }));
    const { loadPlan } = await import('../src/plan/model');
    expect(loadPlan()).toMatchObject({ name: 'Ada', who: { adults: 1 } });
    expect(heard).toEqual([]);
    expect(localStorage.getItem('tarnwick.plan.unreadable')).toBeNull();
  });

  it('one null design among good ones: the good ones stay in "Your designs", the null goes aside', async () => {
    const { storage, heard } = await page();
    const good = { v: 1, acres: 1, people: 2, items: [{ id: 'cabin' }], savedAt: 5, cid: 'l-1-a' };
    localStorage.setItem(
      'tarnwick.sim.layouts',
      JSON.stringify({ Cabin: good, Broken: null, Odd: { v: 1, items: 'x' } }),
    );
    const { readSaved } = await import('../src/sim/design/saved');
    expect(Object.keys(readSaved(storage.pageTextStore()))).toEqual(['Cabin']);
    expect(JSON.parse(localStorage.getItem('tarnwick.sim.layouts.unreadable')!)).toEqual({
      Broken: null,
      Odd: { v: 1, items: 'x' },
    });
    expect(JSON.parse(localStorage.getItem('tarnwick.sim.layouts')!)).toEqual({ Cabin: good });
    expect(heard).toEqual(['tarnwick.sim.layouts']);
  });

  it.each([
    [
      'map settings with a mode of no kind',
      'tarnwick.map',
      { metric: 'water_score', mode: 'spiral', state: 'TN', country: 'us' },
      async () => (await import('../src/map/settings')).readMapSettings(),
      { metric: 'water_score', mode: 'linear', state: 'TN', country: 'us' },
    ],
    [
      'map layers with one switch a word',
      'tarnwick.map.layers',
      { satellite: true, roads: 'yes', np: true, nf: false, sp: false },
      async () => (await import('../src/map/layers')).loadLayerPrefs(),
      { satellite: true, roads: false, np: true, nf: false, sp: false },
    ],
  ])(
    '%s: that field reset, the rest kept, the record kept aside',
    async (_why, key, bad, read, want) => {
      const { heard } = await page();
      const text = JSON.stringify(bad);
      localStorage.setItem(key, text);
      expect(await read()).toEqual(want);
      expect(localStorage.getItem(key + '.unreadable')).toBe(text);
      expect(heard).toEqual([key]);
    },
  );

  it('saved places keep the hearts that read', async () => {
    const { heard } = await page();
    localStorage.setItem('tarnwick.places.saved', '["c-oak",{"k":1},"l-9"]');
    const { savedKeys } = await import('../src/places/parts');
    expect([...savedKeys()]).toEqual(['c-oak', 'l-9']);
    expect(localStorage.getItem('tarnwick.places.saved.unreadable')).toBe('[{"k":1}]');
    expect(heard).toEqual(['tarnwick.places.saved']);
  });

  it('a compare list keeps the codes that read', async () => {
    const { heard } = await page();
    localStorage.setItem(OTHER_KEY, '["47155",7,null,"01001"]');
    const { getCompare } = await import('../src/county/compare');
    expect(getCompare()).toEqual(['47155', '01001']);
    expect(localStorage.getItem(OTHER_KEY + '.unreadable')).toBe('[7,null]');
    expect(heard).toEqual([OTHER_KEY]);
  });
});

describe('no room to keep a copy aside', () => {
  it('a value too large to copy stays where it is and nothing is saved over it', async () => {
    const { storage, heard } = await page();
    // Over half of this store's room: its copy can't be written beside it.
    const huge = '{"Cabin":' + 'x'.repeat(3_000_000);
    localStorage.setItem('tarnwick.sim.layouts', huge);
    const store = storage.pageTextStore();
    const { readSaved, saveOnDevice } = await import('../src/sim/design/saved');
    const { docFixture } = await import('../src/sim/design/testing');
    expect(readSaved(store)).toEqual({});
    saveOnDevice(store, 'New', { ...docFixture().doc.state, time: 12 }, 9);
    expect(localStorage.getItem('tarnwick.sim.layouts')).toBe(huge);
    expect(storage.isHeld('tarnwick.sim.layouts')).toBe(true);
    expect(heard).toEqual(['tarnwick.sim.layouts']);
  });
});
