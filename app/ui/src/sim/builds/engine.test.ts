import { describe, expect, it } from 'vitest';
import { customBuildCost } from '../landed';
import {
  buildHours,
  buildItem,
  buildMeasures,
  buildName,
  buildParts,
  buildSpecs,
  cfgId,
  chosenOption,
  currentStyle,
  defaultConfig,
  fittingOptions,
  formatDim,
  partQty,
  pickStyle,
  visibleSlots,
  whFromText,
  type BuildConfig,
  type BuildOption,
  type BuildSlot,
  type ConfigurableBuild,
} from './engine';
import { tinyhome } from './table/tinyhome';
import { rainwater } from './table/rainwater';
import { raisedbed } from './table/raisedbed';

const slotOf = (b: ConfigurableBuild, id: string): BuildSlot => b.slots.find((s) => s.id === id)!;
const opt = (id: string, tier: 1 | 2 | 3, extra: Partial<BuildOption> = {}): BuildOption => ({
  id,
  label: id,
  note: '',
  tier,
  parts: [
    { name: id, each: tier * 10, unit: 'each', covers: 1, store: 's', url: '', ship: 'local' },
  ],
  ...extra,
});
/** A small round build: a required cover bound to sizes and an optional extra. */
const roundBuild: ConfigurableBuild = {
  id: 'round',
  name: 'Round',
  category: 'Shelter',
  builder: 'yurt',
  about: '',
  size: { shape: 'round', d: [12, 30, 16, 2], h: [6, 7, 6.5, 0.5] },
  slots: [
    {
      id: 'cover',
      label: 'Cover',
      measure: 'one',
      options: [opt('vinyl', 1), opt('canvas', 2), opt('maker16', 3, { fits: [16, 16] })],
    },
    {
      id: 'extra',
      label: 'Extra',
      measure: 'one',
      optional: true,
      options: [opt('a', 1), opt('b', 2)],
    },
  ],
  hours: { base: 1, per: 0, measure: 'one' },
  rate: 10,
  basis: '',
  checked: '',
};
const cfgOf = (b: ConfigurableBuild, patch: Partial<BuildConfig>): BuildConfig => ({
  ...defaultConfig(b),
  ...patch,
});

describe('the three fully given builds with no place', () => {
  const cases = [
    // build, name, lines, hours, DIY, Pro built, cheapest DIY
    [tinyhome, 'Tiny home, 20 × 8.5 ft · on wheels', 26, 759, 17055, 70185, 12200],
    [rainwater, 'Rainwater catchment, 1,100 gal', 21, 12, 2201, 2921, 947],
    [raisedbed, 'Raised garden bed, 8 × 4 ft', 7, 7, 459, 809, 123],
  ] as const;
  it.each(cases)(
    '%#: default name, lines, hours and prices',
    (b, name, lines, hours, diy, pro, cheap) => {
      const cfg = defaultConfig(b);
      const item = buildItem(b, cfg);
      expect(item.name).toBe(name);
      expect(item.parts).toHaveLength(lines);
      expect(item.hours).toBe(hours);
      expect(customBuildCost(item)).toMatchObject({ diy, direct: pro });
      const cheapest = buildItem(b, { ...cfg, pick: pickStyle(b, cfg, 'cheap') });
      expect(customBuildCost(cheapest).diy).toBe(cheap);
    },
  );

  it('picks the balanced options named for the tiny home, hidden foundation included', () => {
    expect(defaultConfig(tinyhome).pick).toEqual({
      trailer: 'arc20',
      foundation: 'piers',
      framing: 'wood2x6',
      sheathing: 'plywood',
      wrap: 'tyvek',
      siding: 'lp',
      roofing: 'architectural',
      insulation: 'rockwool',
      windows: 'lowe',
      door: 'steelglass',
      interior: 'cedarplank',
      flooring: 'pine',
      wiring: 'ac120',
      plumbing: 'pexpush',
    });
  });

  it('gives the sizing facts Solvane Math reads', () => {
    expect(buildSpecs(tinyhome, defaultConfig(tinyhome))).toEqual({
      floorFt2: 170,
      sleeps: 2,
      loadWhDay: 1500,
      roofM2: 15.8,
    });
    expect(buildSpecs(rainwater, defaultConfig(rainwater))).toEqual({ gallons: 1100 });
    expect(buildSpecs(raisedbed, defaultConfig(raisedbed))).toEqual({ kcalDay: 25, food: true });
  });

  it('leaves the load off a wired home whose wiring is left out', () => {
    const cfg = defaultConfig(tinyhome);
    expect(
      buildSpecs(tinyhome, { ...cfg, pick: { ...cfg.pick, wiring: null } }).loadWhDay,
    ).toBeUndefined();
  });
});

describe('cfgId', () => {
  const bed: BuildConfig = {
    b: 'raisedbed',
    dims: { l: 8, w: 4, h: 1 },
    on: {},
    pick: {
      bottom: 'hardwarecloth',
      corners: 'steelbrackets',
      fill: 'bulk',
      sides: 'metalkit',
      watering: 'dripkit',
    },
  };
  it('hashes the canonical text; toggle and pick order do not count, dims order does', () => {
    expect(cfgId(bed)).toBe('cfg:raisedbed:2h7nr9');
    const reordered = { ...bed, pick: Object.fromEntries(Object.entries(bed.pick).reverse()) };
    expect(cfgId(reordered)).toBe('cfg:raisedbed:2h7nr9');
    const on = { ...bed, on: { b: true, a: false } };
    expect(cfgId(on)).toBe(cfgId({ ...bed, on: { a: false, b: true } }));
    expect(cfgId({ ...bed, dims: { w: 4, l: 8, h: 1 } })).not.toBe('cfg:raisedbed:2h7nr9');
    expect(cfgId({ ...bed, pick: { ...bed.pick, hidden: 'x' } })).not.toBe(cfgId(bed));
  });
  it('is the default configuration of the raised bed', () => {
    expect(cfgId(defaultConfig(raisedbed))).toBe('cfg:raisedbed:2h7nr9');
    expect(buildItem(raisedbed, defaultConfig(raisedbed)).id).toBe('raisedbed:2h7nr9');
  });
});

describe('quantities and measures', () => {
  it.each([
    // need, covers, units, why
    [16, 1, 16, 'an exact multiple'],
    [16.0000004, 1, 16, 'float noise above a multiple does not round up'],
    [16.01, 1, 17, 'a real excess buys one more'],
    [0.001, 5, 1, 'any positive need buys one'],
    [0, 5, 0, 'no need, nothing'],
    [5, 0, 0, 'a part that covers nothing is not bought'],
  ])('partQty(%s, %s) = %s: %s', (need, covers, qty) => {
    expect(partQty(need, covers)).toBe(qty);
  });

  it('measures a 20 × 8.5 × 9 ft box', () => {
    const m = buildMeasures(tinyhome, { l: 20, w: 8.5, h: 9 });
    expect(m).toMatchObject({ floor: 170, wall: 513, perim: 57, openings: 6, one: 1 });
    expect(m.roof).toBeCloseTo(265.65, 6);
    expect(m.vol).toBeCloseTo(56.67, 2);
  });

  it('rounds openings half up and keeps at least two', () => {
    expect(buildMeasures(tinyhome, { l: 8, w: 4.5, h: 1 }).openings).toBe(3); // perim 25
    expect(buildMeasures(tinyhome, { l: 2, w: 2, h: 1 }).openings).toBe(2);
  });

  it('counts a missing dimension as 0', () => {
    expect(buildMeasures(tinyhome, { l: 20 })).toMatchObject({ floor: 0, wall: 0 });
  });
});

describe('slots and options', () => {
  it('swaps trailer and foundation with the wheels toggle, keeping the foundation pick', () => {
    const cfg = defaultConfig(tinyhome);
    const ids = (c: BuildConfig) => visibleSlots(tinyhome, c).map((s) => s.id);
    expect(ids(cfg)).toContain('trailer');
    expect(ids(cfg)).not.toContain('foundation');
    const off = { ...cfg, on: { wheels: false } };
    expect(ids(off)).toContain('foundation');
    expect(ids(off)).not.toContain('trailer');
    expect(buildParts(tinyhome, off).some((l) => l.slot === 'foundation')).toBe(true);
    expect(off.pick.foundation).toBe('piers');
  });

  it('falls back to a fitting option of the picked tier, else the first, keeping the pick', () => {
    const cover = slotOf(roundBuild, 'cover');
    const at = (d: number, pick: string | null) =>
      chosenOption(
        roundBuild,
        cover,
        cfgOf(roundBuild, { dims: { d, h: 6.5 }, pick: { cover: pick } }),
      )?.id;
    expect(at(16, 'maker16')).toBe('maker16');
    expect(at(18, 'maker16')).toBe('vinyl'); // no tier-3 cover at 18 ft: the first fitting one
    expect(at(18, 'canvas')).toBe('canvas');
    expect(at(18, 'gone')).toBe('vinyl');
    expect(at(18, null)).toBe('vinyl'); // a required slot set to none takes the first fitting
  });

  it('leaves an optional slot empty with no key or an explicit null', () => {
    const extra = slotOf(roundBuild, 'extra');
    const base = defaultConfig(roundBuild);
    expect(chosenOption(roundBuild, extra, { ...base, pick: { cover: 'vinyl' } })).toBeUndefined();
    expect(chosenOption(roundBuild, extra, { ...base, pick: { extra: null } })).toBeUndefined();
    expect(chosenOption(roundBuild, extra, { ...base, pick: { extra: 'b' } })?.id).toBe('b');
  });

  it('offers the nearest options when none fits', () => {
    const tight: BuildSlot = {
      id: 'kit',
      label: 'Kit',
      measure: 'one',
      options: [
        opt('far', 1, { fits: [24, 30] }),
        opt('near', 2, { fits: [16, 20] }),
        opt('near2', 1, { fits: [16, 24] }),
      ],
    };
    expect(fittingOptions(roundBuild, tight, { d: 12 }).map((o) => o.id)).toEqual([
      'near',
      'near2',
    ]);
  });

  it('never gives under one hour, even when option hours save more than the rest', () => {
    const fast: ConfigurableBuild = {
      ...roundBuild,
      slots: [
        { id: 'x', label: 'X', measure: 'one', options: [opt('quick', 1, { hours: -5000 })] },
      ],
    };
    expect(buildHours(fast, defaultConfig(fast))).toBe(1);
  });
});

describe('pick styles', () => {
  it('reports "cheap" for a configuration that is both the cheap and the natural picks', () => {
    const b: ConfigurableBuild = {
      ...roundBuild,
      slots: [
        {
          id: 'x',
          label: 'X',
          measure: 'one',
          options: [opt('straw', 1, { natural: true }), opt('foam', 2)],
        },
      ],
    };
    const cfg = cfgOf(b, { pick: { x: 'straw' } });
    expect(pickStyle(b, cfg, 'natural')).toEqual({ x: 'straw' });
    expect(currentStyle(b, cfg)).toBe('cheap');
  });

  it('leaves optional slots empty when cheapest and fills them when premium', () => {
    const cfg = defaultConfig(roundBuild);
    expect(pickStyle(roundBuild, cfg, 'cheap')).toEqual({ cover: 'vinyl', extra: null });
    expect(pickStyle(roundBuild, cfg, 'premium')).toEqual({ cover: 'maker16', extra: 'b' });
    expect(pickStyle(roundBuild, cfg, 'natural')).toEqual({ cover: 'canvas', extra: null });
  });
});

describe('texts', () => {
  it.each([
    [8.5, '8.5'],
    [5.8, '5.8'],
    [20, '20'],
    [2.125, '2.13'],
    [6.1, '6.1'],
  ])('formatDim(%s) = %s', (x, text) => {
    expect(formatDim(x)).toBe(text);
  });

  it('names counted builds in the singular for one', () => {
    const count: ConfigurableBuild = {
      ...roundBuild,
      size: { shape: 'count', n: [1, 8, 2, 1], nLabel: 'people' },
    };
    expect(buildName(count, cfgOf(count, { dims: { n: 1 } }))).toBe('Round, 1 person');
    expect(buildName(count, cfgOf(count, { dims: { n: 3 } }))).toBe('Round, 3 people');
  });
});

describe('whFromText', () => {
  it.each([
    ['5.12 kWh', 5120],
    ['2,048 Wh', 2048],
    ['LiFePO4 200Ah 12V', 2400],
    ['100Ah 51.2V', 5120],
    ['a 30 A fuse', 0],
  ])('%s gives %s Wh', (text, wh) => {
    expect(whFromText(text)).toBe(wh);
  });
});
