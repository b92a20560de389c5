import { describe, expect, it } from 'vitest';
import { buildFlowGraph, nodeHeight, type FlowGraph, type PlacedThing } from './flowgraph';
import { householdBalance } from './balance';
import { computeSolvane } from './solvane';
import { createCatalog } from './catalog';
import type { CatalogItem, CountyClimate } from './types';

const catalog = createCatalog();

const get = (id: string) => {
  const it = catalog.byId.get(id);
  if (!it) throw new Error(id);
  return it;
};

function design(
  ids: (string | CatalogItem)[],
  opts: {
    people?: number;
    county?: CountyClimate;
    roofM2?: number;
    level?: 'frugal' | 'typical';
  } = {},
) {
  const items = ids.map((x) => (typeof x === 'string' ? get(x) : x));
  const placed: PlacedThing[] = items.map((item, i) => ({ uid: String(i + 1), item }));
  const people = Math.max(
    1,
    opts.people ?? 1,
    items.filter((i) => ['man', 'woman', 'kid'].includes(i.id)).length,
  );
  const math = computeSolvane(
    items,
    [],
    opts.county ?? null,
    people,
    4,
    opts.roofM2 === undefined ? {} : { roofM2: opts.roofM2 },
  );
  const graph = buildFlowGraph(placed, {
    county: opts.county ?? null,
    level: opts.level ?? 'frugal',
    people: opts.people ?? 1,
    math,
  });
  return { graph, items, rows: householdBalance(graph, items, catalog) };
}

const edge = (g: FlowGraph, from: string, to: string, flow: string, hauled = false) =>
  g.edges.find((e) => e.id === `${from}>${to}>${flow}${hauled ? '>h' : ''}`);
const dangle = (g: FlowGraph, node: string, flow: string) =>
  g.dangles.filter((d) => d.node === node && d.flow === flow);
const thing = (id: string, over: Partial<CatalogItem>): CatalogItem => ({
  ...get(id),
  ...over,
  specs: { ...get(id).specs, ...(over.specs ?? {}) },
});

describe('the empty lot', () => {
  const { graph, rows } = design([]);

  it('has one ghost adult with its needs', () => {
    expect(graph.people).toHaveLength(1);
    const p = graph.people[0];
    expect(p).toMatchObject({
      id: 'ghost:1',
      name: 'Adult',
      sub: 'Not placed in 3D yet',
      ghost: true,
      col: 4,
      glyph: 'person',
    });
    expect(p.ins.map((x) => x.flow)).toEqual(['electricity', 'water', 'heat', 'food', 'shelter']);
    expect(p.outs.map((x) => x.flow)).toEqual(['compost', 'greywater', 'blackwater', 'labor']);
    expect(graph.heatDesign).toBe(2400);
    expect(p.person!.heatBtuH).toBe(2400);
  });

  it('marks every unmet need and surplus', () => {
    expect(graph.dangles.map((d) => [d.side, d.flow, d.kind, d.text])).toEqual([
      ['in', 'electricity', 'short', '40 Wh short'],
      ['out', 'greywater', 'unrouted', '2.9 gal unrouted'],
      ['in', 'water', 'short', '4 gal short'],
      ['in', 'food', 'short', 'No way to cook'],
      ['in', 'heat', 'short', '2,400 BTU/h short'],
      ['in', 'shelter', 'short', 'No bed'],
      ['out', 'blackwater', 'short', '3.4 lb · no toilet'],
      ['out', 'labor', 'spare', '4 h free'],
    ]);
    expect(graph.dangles.every((d) => d.node === 'ghost:1')).toBe(true);
  });

  it('buys food and composts scraps', () => {
    expect(edge(graph, 'market', 'ghost:1', 'food', true)).toMatchObject({
      qty: 2300,
      label: 'groceries',
      hauled: true,
    });
    expect(edge(graph, 'ghost:1', 'pile', 'compost')).toMatchObject({ qty: 0.5 });
    expect(graph.nodes.find((n) => n.id === 'market')!.outs[0].label).toBe('Food');
    expect(graph.cookers).toBe(0);
  });

  it('reads six rows with their tags, details and suggestions', () => {
    expect(
      rows.map((r) => [
        r.key,
        r.status,
        r.tag,
        r.detail,
        r.suggest.map((s) => `${s.id}: ${s.why}`),
      ]),
    ).toEqual([
      [
        'water',
        'short',
        'Short',
        '4 gal/day short — nothing stores or supplies water.',
        ['aquatainer: carry water', 'wellpump: a well ends hauling'],
      ],
      [
        'food',
        'short',
        'No stove',
        '2,300 kcal a day but nothing to cook on.',
        ['gosunsport: solar oven, no fuel', 'gasone: quick butane burner'],
      ],
      [
        'power',
        'short',
        'Short',
        '40 Wh/day short — about 1 × 200 W panel at 4.5 sun-h.',
        ['panel200: ≈1 needed', 'delta3classic: store a day of power'],
      ],
      [
        'heat',
        'short',
        'Short',
        '2,400 BTU/h short of the 2,400 BTU/h winter load (25°F lows, assumed).',
        ['littlebuddy: 3,800 BTU/h propane'],
      ],
      [
        'shelter',
        'short',
        'Short',
        '1 person has no bed.',
        ['belltent: sleeps 4, under $1k', 'cabin: shed cabin kit'],
      ],
      [
        'sanitation',
        'short',
        'No toilet',
        '3.4 lb/day of humanure has nowhere to go.',
        ['luggableloo: $22 bucket toilet', 'natureshead: urine-diverting'],
      ],
    ]);
  });

  it('lays out the three columns in use', () => {
    expect(graph.colX).toEqual([0, null, null, null, 288, 576]);
    const p = graph.people[0];
    expect(p.h).toBe(nodeHeight(5, 4));
    expect(p.h).toBe(231);
    expect([p.x, p.y]).toEqual([288, -115.5]);
    expect(graph.nodes.find((n) => n.id === 'pile')).toMatchObject({ x: 576, h: 73 });
    // widest in-dangle text on the person, "2,400 BTU/h short"
    expect(graph.bounds.x0).toBe(
      Math.min(0, 288 - (40 + 6.16 * '2,400 BTU/h short'.length + 22)) - 16,
    );
    expect(graph.bounds.y0).toBe(-115.5 - 44);
    expect(graph.bounds.y1).toBe(115.5 + 12);
  });
});

describe('the graph', () => {
  it('hides Landscape things and draws no item nodes for them', () => {
    const { graph } = design(['pine', 'rocks', 'fence']);
    expect(graph.hidden).toEqual(['Pine tree', 'Boulders', 'Split-rail fence (8 ft)']);
    expect(graph.nodes.filter((n) => n.kind === 'item')).toHaveLength(0);
  });

  it('routes panel → battery → loads', () => {
    const { graph } = design(['panel200', 'delta3classic', 'fridge']);
    expect(edge(graph, 'u:1', 'u:2', 'electricity')!.qty).toBeCloseTo(675, 9);
    expect(edge(graph, 'u:2', 'u:3', 'electricity')!.qty).toBe(250);
    expect(edge(graph, 'u:2', 'ghost:1', 'electricity')!.qty).toBe(40);
    expect(edge(graph, 'u:1', 'u:3', 'electricity')).toBeUndefined();
    expect(edge(graph, 'sun', 'u:1', 'sunlight')).toMatchObject({ label: '4.5 sun-h' });
    expect(dangle(graph, 'u:2', 'electricity')).toEqual([
      expect.objectContaining({ side: 'out', kind: 'spare', text: '+385 Wh spare' }),
    ]);
    const battery = graph.nodes.find((n) => n.id === 'u:2')!;
    expect(battery.ins[0]).toMatchObject({ flow: 'electricity', label: 'Charge' });
    expect(battery.outs[0]).toMatchObject({
      flow: 'electricity',
      label: 'Battery',
      qty: 1024,
      unit: 'Wh',
      status: 'spare',
    });
    expect(battery.col).toBe(2);
  });

  it('routes straight from panels to loads without a battery', () => {
    const { graph } = design(['panel200', 'fridge', 'chestfreezer']);
    expect(edge(graph, 'u:1', 'u:2', 'electricity')!.qty).toBe(250);
    expect(edge(graph, 'u:1', 'u:3', 'electricity')!.qty).toBeCloseTo(425, 9);
    expect(dangle(graph, 'u:3', 'electricity')[0].text).toBe('175 Wh short');
    expect(dangle(graph, 'ghost:1', 'electricity')[0].text).toBe('40 Wh short');
    expect(graph.totals.electricity).toMatchObject({ demand: 890, short: 215, consumers: 3 });
  });

  it('splits water between two tanks by size', () => {
    const { graph, rows } = design(['ibc', 'barrel']);
    expect(edge(graph, 'market', 'u:1', 'water', true)!.qty).toBeCloseTo((4 * 275) / 330, 9);
    expect(edge(graph, 'market', 'u:2', 'water', true)!.qty).toBeCloseTo((4 * 55) / 330, 9);
    expect(edge(graph, 'u:1', 'ghost:1', 'water')!.qty).toBeCloseTo((4 * 275) / 330, 9);
    expect(edge(graph, 'market', 'u:1', 'water', true)!.label).toBe('hauled');
    expect(rows[0]).toMatchObject({
      status: 'tight',
      tag: 'Hauled',
      detail: '4 gal a day hauled in — 330 gal stored lasts 82 days between refills.',
    });
  });

  it('says under a day when the store is small', () => {
    const jug = thing('aquatainer', { specs: { gallons: 2 } });
    const { rows } = design([jug]);
    expect(rows[0].detail).toBe(
      '4 gal a day hauled in — 2 gal stored lasts under a day between refills.',
    );
  });

  it('catches rain from the roof into the tote', () => {
    const { graph, rows } = design(['cabin', 'ibc'], { roofM2: 19 });
    const rain = graph.nodes.find((n) => n.id === 'rain')!;
    expect(rain).toMatchObject({ name: 'Rain', sub: '30 in/yr on 19 m² roof', col: 0 });
    expect(edge(graph, 'rain', 'u:2', 'water')!.qty).toBeCloseTo(3822.4 / 365, 2);
    expect(rows[0]).toMatchObject({
      status: 'met',
      tag: 'Met',
      detail: '10.5 gal a day from rain.',
    });
  });

  it('reuses greywater on a bed and lowers its water take', () => {
    const { graph } = design(['bed', 'man']);
    expect(edge(graph, 'u:2', 'u:1', 'greywater')!.qty).toBeCloseTo(2.9, 9);
    const bed = graph.nodes.find((n) => n.id === 'u:1')!;
    expect(bed.ins.find((p) => p.flow === 'water')!.qty).toBeCloseTo(0.1, 9);
    expect(graph.totals.water!.demand).toBeCloseTo(4 + 0.1, 9);
    expect(dangle(graph, 'u:2', 'greywater')).toHaveLength(0);
  });

  it('drops the water take when greywater covers it', () => {
    const { graph } = design(['bed', 'man', 'woman']);
    const bed = graph.nodes.find((n) => n.id === 'u:1')!;
    expect(bed.ins.some((p) => p.flow === 'water' && p.label === 'Irrigation')).toBe(false);
    expect(graph.totals.water!.demand).toBe(8);
  });

  it('names people of one kind in order and counts ghosts after them', () => {
    const { graph } = design(['man', 'man', 'kid'], { people: 4 });
    expect(graph.people.map((p) => [p.id, p.name])).toEqual([
      ['u:1', 'Adult (him) 1'],
      ['u:2', 'Adult (him) 2'],
      ['u:3', 'Child'],
      ['ghost:4', 'Adult'],
    ]);
  });

  it('gives a dwelling with panels its own roof solar node', () => {
    const shack = thing('cabin', { specs: { watts: 400 } });
    const { graph } = design([shack, 'fridge']);
    const pv = graph.nodes.find((n) => n.id === 'u:1:pv')!;
    expect(pv).toMatchObject({
      name: 'Roof solar',
      sub: '400 W on the shed cabin 12×14 with porch (shed kit)',
      col: 1,
      glyph: 'sunlight',
    });
    expect(edge(graph, 'sun', 'u:1:pv', 'sunlight')).toBeTruthy();
    expect(edge(graph, 'sun', 'u:1', 'sunlight')).toBeUndefined();
    expect(edge(graph, 'u:1:pv', 'u:2', 'electricity')!.qty).toBe(250);
    const van = design([thing('van', { specs: { watts: 1200 } })]).graph.nodes.find(
      (n) => n.id === 'u:1:pv',
    )!;
    expect(van.sub).toBe('1200 W on the camper van conversion');
  });

  it('cooks through the stove and sends hot water to people', () => {
    const { graph, rows } = design(['woodstove', 'coop', 'shower']);
    expect(graph.cookers).toBe(1);
    expect(edge(graph, 'u:2', 'u:1', 'food')!.qty).toBe(300);
    expect(edge(graph, 'market', 'u:1', 'food', true)!.qty).toBe(2000);
    expect(edge(graph, 'u:1', 'ghost:1', 'food')!.qty).toBe(2300);
    expect(
      graph.nodes.find((n) => n.id === 'u:1')!.outs.find((p) => p.flow === 'food')!.label,
    ).toBe('Meals');
    expect(edge(graph, 'u:3', 'ghost:1', 'heat')).toMatchObject({ label: 'hot water' });
    expect(edge(graph, 'market', 'u:2', 'food', true)).toMatchObject({ label: 'layer feed' });
    expect(rows[1]).toMatchObject({
      status: 'tight',
      tag: 'Bought',
      detail: '13 % grown — 2,000 kcal a day from groceries (≈$7/day, USDA Thrifty Food Plan).',
    });
    expect(rows[1].suggest.map((s) => s.id)).toEqual(['bed', 'greenhouse']);
  });

  it('buys fuel for a vehicle without a market line', () => {
    const ebike = get('ebike');
    const truck = thing('car', { id: 'truck', io: { inputs: [], outputs: [] }, specs: {} });
    const { graph } = design([ebike, truck]);
    expect(edge(graph, 'market', 'u:2', 'fuel', true)).toMatchObject({ label: 'fuel' });
    expect(edge(graph, 'market', 'u:1', 'fuel', true)).toBeUndefined();
  });

  it('makes a firewood row short when nothing stores or makes firewood', () => {
    const { rows } = design(['woodstove']);
    const fuel = rows.find((r) => r.key === 'fuel')!;
    expect(fuel).toMatchObject({
      label: 'Firewood',
      status: 'short',
      tag: 'Short',
      detail: '30 lb/day short — nothing stores or supplies it.',
    });
    expect(fuel.suggest.map((s) => s.id)).toEqual(['firewood']);
    expect(rows.find((r) => r.key === 'gas')).toBeUndefined();
    const heat = rows.find((r) => r.key === 'heat')!;
    expect(heat).toMatchObject({
      status: 'tight',
      tag: 'No fuel',
      detail: 'Heaters cover 2,400 BTU/h but firewood runs short.',
    });
  });

  it('buys cooking gas into a tank and suggests the digester when short', () => {
    const { rows } = design(['littlebuddy', 'propane20']);
    expect(rows.find((r) => r.key === 'gas')).toMatchObject({
      status: 'tight',
      tag: 'Bought',
      detail: '0.7 lb a day bought · 20 lb stored lasts 28 days.',
    });
    const short = design(['littlebuddy']).rows.find((r) => r.key === 'gas')!;
    expect(short).toMatchObject({
      status: 'short',
      detail: '0.7 lb/day short — nothing stores or supplies it.',
    });
    expect(short.suggest.map((s) => s.id)).toEqual(['propane20', 'puxin']);
  });
});

describe('household balance', () => {
  it('meets power with panels and a battery, and marks mild winters', () => {
    const { rows } = design(['array', 'powerwall', 'yurt'], {
      county: { temp_min_f: 60, temp_max_f: 90 },
    });
    expect(rows[2]).toMatchObject({
      status: 'met',
      tag: 'Met',
      detail: '5,400 Wh made · 440 Wh used a day · 5,000 Wh battery (11.4 days).',
      suggest: [],
    });
    expect(rows[3]).toMatchObject({
      status: 'met',
      tag: 'Mild',
      detail: 'Winter lows near 60°F — little heating needed.',
    });
    expect(rows[4]).toMatchObject({ status: 'met', detail: 'Sleeps 4 · 1 person.' });
  });

  it('flags power with no battery', () => {
    const { rows } = design(['array']);
    expect(rows[2]).toMatchObject({
      status: 'tight',
      tag: 'No battery',
      detail: '5,400 Wh made a day but nothing stores it for the night.',
    });
    expect(rows[2].suggest.map((s) => s.id)).toEqual(['delta3classic']);
  });

  it('suggests the array for a big gap', () => {
    const { rows } = design([thing('fridge', { specs: { loadWhDay: 5000 } })]);
    expect(rows[2].detail).toBe('5,040 Wh/day short — about 8 × 200 W panel at 4.5 sun-h.');
    expect(rows[2].suggest.map((s) => s.id)).toEqual(['panel200', 'delta3classic', 'array']);
  });

  it('suggests the custom replacement of a retired item', () => {
    catalog.registerCustomBuilds();
    const { rows } = design(['natureshead', 'man']);
    const san = rows[5];
    expect(san).toMatchObject({
      status: 'tight',
      tag: 'Greywater',
      detail: 'Toilet handles 3.4 lb a day · 2.9 gal greywater a day is unrouted.',
    });
    expect(san.suggest).toEqual([
      {
        id: 'custom:greywater',
        name: 'Laundry-to-landscape greywater system',
        why: 'water trees with it',
      },
    ]);
    // placing the replacement counts as placing the greywater basin
    const done = design(['natureshead', 'man', 'custom:greywater']);
    expect(done.rows[5].suggest).toEqual([]);
  });

  it('serves two with a toilet of an unlisted id', () => {
    const odd = thing('natureshead', { id: 'constructor', builder: 'toString' });
    const { graph } = design([odd]);
    expect(
      graph.nodes.find((n) => n.id === 'u:1')!.ins.find((p) => p.flow === 'blackwater')!.qty,
    ).toBeCloseTo(2 * 3.38, 9);
  });

  it('reports a toilet that is too small', () => {
    const { rows } = design(['natureshead'], { people: 3 });
    expect(rows[5]).toMatchObject({
      status: 'short',
      tag: 'Too small',
      detail:
        'The toilet handles 6.8 lb a day; 3.4 lb/day more needs a second toilet or a bigger one.',
    });
  });

  it('counts beds against people', () => {
    const { rows } = design(['wombat'], { people: 3 });
    expect(rows[4]).toMatchObject({
      status: 'tight',
      tag: 'Short',
      detail: '1 person has no bed.',
    });
    expect(design([], { people: 2 }).rows[4].detail).toBe('2 people have no bed.');
  });
});
