import { describe, expect, it } from 'vitest';
import type { ItemShape } from '../joins/shapes';
import { catalogItem as get, UNIT_SHAPE } from '../joins/testing';
import type { CatalogItem } from '../types';
import { placementIssues, shadowReach } from './check';
import { fireItems, fireZoneIssues } from './fire';
import { landIssuesFor, NO_LAND_DATA } from './land';
import { lengthText, M_PER_FT, theName } from './names';
import { groundSpread, slopeIssueFor } from './slope';
import type { PlacementContext, RuleThing, ShadeResult } from './types';
import { cropSuns } from '../garden/crops';

/** Every thing a 1 m square 1.2 m high, but the cabin: 6 by 4.4 m, 3.5 m high, eaves along x. */
const cabinShape: ItemShape = {
  minX: -3,
  maxX: 3,
  minZ: -2.2,
  maxZ: 2.2,
  maxY: 3.5,
  eaves: [{ axis: 'x', side: 1, off: 2.2, y: 2.4, a0: -3, a1: 3 }],
};
const shapeOf = (item: CatalogItem): ItemShape =>
  item.builder === 'cabin' ? cabinShape : UNIT_SHAPE;
const at = (uid: string, id: string, x: number, z = 0): RuleThing => ({
  uid,
  item: get(id),
  x,
  z,
  rot: 0,
});
const ctx = (list: RuleThing[], more: Partial<PlacementContext> = {}): PlacementContext => ({
  list,
  shapeOf,
  joins: [],
  lat: 38,
  extras: [],
  predators: [],
  shade: () => null,
  sun: () => null,
  crops: [],
  ...more,
});
const ft = (n: number): number => n * M_PER_FT;
/** A 1 m thing this far (footprint to footprint) east of the cabin's side. */
const offCabin = (uid: string, id: string, gapM: number): RuleThing => at(uid, id, 3 + 0.5 + gapM);

describe('setbacks', () => {
  it('a fire pit 24 ft from the cabin is too close, from either side; 25.1 ft is not', () => {
    const list = [at('c', 'cabin', 0), offCabin('p', 'firepit', ft(24))];
    const [pit] = placementIssues('p', ctx(list));
    expect(pit).toMatchObject({
      rule: 'fire-building',
      level: 'fail',
      other: 'c',
      title: 'Too close to the shed cabin',
    });
    expect(pit.text).toBe(
      'The stone fire pit is 24 ft (7.3 m) from the shed cabin. Keep it at least 25 ft (7.6 m) away. Sparks and heat carry: an open fire needs room around it.',
    );
    expect(pit.ring).toEqual({ uid: 'p', r: ft(25), tone: 'warn' });
    const [cabin] = placementIssues('c', ctx(list));
    expect(cabin.text).toContain('Keep them at least 25 ft (7.6 m) apart.');
    expect(cabin.ring?.uid).toBe('p');
    expect(
      placementIssues('p', ctx([at('c', 'cabin', 0), offCabin('p', 'firepit', ft(25.1))])),
    ).toEqual([]);
  });

  it('an outhouse 40 ft from a well breaks both privy rules, the hard one first; touching is "right up against"', () => {
    const far = placementIssues(
      'o',
      ctx([at('w', 'wellpump', 0), at('o', 'outhouse', 1 + ft(40))]),
    );
    expect(far.map((i) => [i.rule, i.level])).toEqual([
      ['privy-water', 'fail'],
      ['privy-water-far', 'check'],
    ]);
    const touching = placementIssues('o', ctx([at('w', 'wellpump', 0), at('o', 'outhouse', 1.05)]));
    expect(touching[0].text).toMatch(
      /^The composting outhouse is right up against the hand well pump\./,
    );
    expect(placementIssues('o', ctx([at('o', 'outhouse', 0)]), new Set(['fire-building']))).toEqual(
      [],
    );
    expect(placementIssues('nobody', ctx([]))).toEqual([]);
  });
});

describe('names and lengths', () => {
  it.each([
    ['Rain barrel (50 gal)', 'the rain barrel'],
    ['EcoFlow DELTA Pro', 'EcoFlow DELTA Pro'],
    ['Solar + battery', 'the solar and battery'],
    ['your well', 'your well'],
    ['Shed cabin 12×14 with porch (shed kit)', 'the shed cabin'],
    ['IBC tote 275 gal (new, food-grade)', 'the IBC tote'],
    ['Chicken coop + run (4–8 hens)', 'the chicken coop'],
    ['Reliance Aqua-Tainer 7 gal', 'Reliance Aqua-Tainer'],
    ['Raised bed, 4 ft wide', 'the raised bed'],
  ])('%s → %s', (name, want) => expect(theName(name)).toBe(want));

  it('writes feet and metres, one decimal below 9.95 m', () => {
    expect(lengthText(ft(25))).toBe('25 ft (7.6 m)');
    expect(lengthText(ft(100))).toBe('100 ft (30 m)');
    expect(lengthText(ft(24), 'down')).toBe('24 ft (7.3 m)');
    expect(lengthText(-1)).toBe('0 ft (0.0 m)');
  });
});

describe('solar shade', () => {
  const shaded = (loss: number, by: string | null, panelX = 6) => {
    const shade = (uid: string): ShadeResult | null => (uid === 'p' ? { loss, by } : null);
    return placementIssues('p', ctx([at('c', 'cabin', 0), at('p', 'panel200', panelX)], { shade }));
  };
  it('9% says nothing, 29% is a check, 30% fails', () => {
    expect(shaded(0.09, 'c')).toEqual([]);
    expect(shaded(0.29, 'c')[0].level).toBe('check');
    expect(shaded(0.3, 'c')[0].level).toBe('fail');
  });
  it('blames the cabin with the winter-noon shadow, its own roof with the ridge, or nothing', () => {
    const [other] = shaded(0.4, 'c');
    expect(other.title).toBe('In the shade of the shed cabin');
    expect(other.text).toContain(
      `keep it about ${lengthText(shadowReach(3.5, 38))} out from the shed cabin`,
    );
    expect(other.ring).toMatchObject({ uid: 'c', tone: 'warn' });
    const [roof] = shaded(0.4, 'c', 1);
    expect(roof.text).toMatch(
      /to the shed cabin's own roof\. .*put it on the other side of the ridge\.$/,
    );
    expect(roof.ring).toBeUndefined();
    expect(shaded(0.4, null)[0].text).toMatch(/to shade\. Move it into open sun\.$/);
  });
});

describe('gardens, predators and toilets', () => {
  it('a garden 30 m from a tote offers a pump and enough hose; a hose join or its own line quiets it', () => {
    const list = [at('t', 'ibc', 0), at('g', 'bed', 1 + 30)];
    const [issue] = placementIssues('g', ctx(list));
    const n = Math.ceil((30 / M_PER_FT + 10) / 50);
    expect(issue).toMatchObject({ rule: 'garden-water', level: 'check' });
    expect(issue.acts.find((a) => a.id === 'pump')?.label).toBe(
      `Add a hose and pump · $${Math.round(69.99 + n * 19.61)}`,
    );
    expect(issue.text).toContain(`and ${n * 50} ft of hose.`);
    expect(
      placementIssues('g', ctx(list, { joins: [{ kind: 'hose', from: 't', to: 'g' }] })),
    ).toEqual([]);
    const extra = { name: 'pump', price: 70, system: 'Watering', for: 'g' };
    expect(placementIssues('g', ctx(list, { extras: [extra] }))).toEqual([]);
    expect(placementIssues('g', ctx([at('g', 'bed', 0)]))[0].title).toBe('No water for it yet');
  });

  it('predators speak only with names and a coop without a guard line', () => {
    const list = [at('k', 'coop', 0)];
    expect(placementIssues('k', ctx(list))).toEqual([]);
    const [issue] = placementIssues('k', ctx(list, { predators: ['Raccoon', 'Coyote'] }));
    expect(issue.text).toMatch(/^Raccoons and coyotes are recorded within 40 km/);
    expect(issue.acts.map((a) => a.label)).toEqual([
      'An automatic coop door ($140)',
      'Hardware cloth on the run ($90)',
      'Electric netting for free-range ($369)',
      "They're safe as they are",
    ]);
    const guard = { name: 'door', price: 140, system: 'Predators', for: 'k', guard: 'coopdoor' };
    expect(placementIssues('k', ctx(list, { predators: ['raccoons'], extras: [guard] }))).toEqual(
      [],
    );
  });

  it('a composting toilet in the open offers the two enclosures and the home; an outhouse does not', () => {
    const [issue] = placementIssues('t', ctx([at('t', 'natureshead', 0)]));
    expect(issue.title).toBe('A toilet out in the open');
    expect(issue.acts.map((a) => a.id)).toEqual(['privycanvas', 'privywood', 'inhome']);
    expect(placementIssues('t', ctx([at('t', 'outhouse', 0)]))).toEqual([]);
  });
});

describe('ground, land and fire zones', () => {
  it('a tiny house on 0.61 m of drop wants double stacks of about 3.6 ft', () => {
    const corners = { cx: 4, cz: 1.3, hw: 4, hd: 1.3, yaw: 0 };
    const spread = groundSpread(corners, (x) => (0.61 * x) / 8);
    const issue = slopeIssueFor('t', 'tinyhouse', spread);
    expect(issue?.text).toMatch(
      /the tallest about 3\.6 ft \(double stacks\)\. Corner jacks steady it but don't carry it\./,
    );
    expect(issue?.acts.map((a) => a.label)).toEqual([
      'Level it on blocks',
      'Cancel',
      'Level the ground',
    ]);
    const high = slopeIssueFor('t', 'tinyhouse', { ...spread, drop: 0.8 });
    expect(high?.text).toContain('(more than a double stack allows: use engineered piers there)');
    expect(
      slopeIssueFor(
        't',
        'tinyhouse',
        groundSpread(corners, () => 0),
      ),
    ).toBeNull();
    expect(slopeIssueFor('t', 'firepit', spread)).toBeNull();
  });

  it('land issues need their data', () => {
    const corners = [
      { x: -1, z: -1 },
      { x: 1, z: -1 },
      { x: 1, z: 1 },
      { x: -1, z: 1 },
    ];
    expect(landIssuesFor('a', corners, NO_LAND_DATA)).toEqual([]);
    const ring = [
      { x: 10, z: 10 },
      { x: 20, z: 10 },
      { x: 20, z: 20 },
    ];
    const issues = landIssuesFor('a', corners, {
      buildings: { contains: (x, z) => x > 0.5 && z > 0.5, fromCounty: true },
      parcel: { ring },
    });
    expect(issues.map((i) => i.rule)).toEqual(['real-building', 'off-parcel']);
    expect(issues[0].text).toMatch(/^The county's map shows a building/);
  });

  it('fire zones report nothing without a home, and a woodpile near one fails', () => {
    const pile = { uid: 'w', item: get('firewood'), x: 5, z: 0, rot: 0 };
    const items = (list: (typeof pile)[]) => fireItems(list, shapeOf, () => null);
    expect(fireZoneIssues(items([pile]))).toEqual([]);
    const issues = fireZoneIssues(
      items([{ uid: 'c', item: get('cabin'), x: 0, z: 0, rot: 0 }, pile]),
    );
    expect(issues.map((i) => [i.uid, i.level])).toEqual([['w', 'fail']]);
    expect(issues[0].text).toMatch(/ is 5 ft from the shed cabin\. Move wood piles to Zone 2/);
  });
});

describe("garden sun with the garden's crops", () => {
  const src = { label: 'Garden crops', url: 'https://example.org/' };
  it.each([
    [4.5, 'check', 'In part shade'],
    [3, 'fail', 'Too shady to grow much'],
  ])('a bed with %s hours of sun against 8 in the open: %s', (hours, level, title) => {
    const sun = () => ({ hours, open: 8, cause: 'the trees around it', src });
    const [issue] = placementIssues('g', ctx([at('g', 'bed', 0)], { sun, crops: cropSuns() }));
    expect(issue).toMatchObject({ rule: 'garden-sun', level, title });
    // The leafy greens that take 3 to 4 hours do well; the fruiting crops want more.
    const [want, fine] = issue.text.split(' want more than that. ');
    expect(want).toContain('Potatoes, sweet potatoes, winter squash, sweet corn and ');
    expect(fine).toMatch(/^Kale, collards, spinach, leaf lettuce and \d+ more will still do well/);
    // Every one of the 32 crops is told, one side or the other.
    const more = (t: string) => 4 + Number(/and (\d+) more/.exec(t)?.[1]);
    expect(more(want) + more(fine)).toBe(32);
  });
});
