// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import type { CatalogItem, CustomBuild } from '../types';
import { createCatalog } from '../catalog';
import { buildFlowGraph } from '../flowgraph';
import { householdBalance } from '../balance';
import { computeSolvane, waterPerDay } from '../solvane';
import { html, iconMarkup, setHtml } from './html';
import { fullChip, miniChip } from './chips';
import { ALL, BRANDS, renderToolbox, visibleCatalog } from './toolbox';
import {
  clipOfChoice,
  currentChoice,
  customHtml,
  groupCardHtml,
  inspectorHtml,
  kiloBtu,
  personIo,
  type InspectorInput,
} from './inspector';
import { mathHtml, solarTerm, STATUS_WORD, type MathInput } from './math';
import { groundFacts } from '../terrain/info';

const catalog = createCatalog();
const { items: CATALOG, byId } = catalog;

const dom = (markup: { text: string }): HTMLElement => {
  const host = document.createElement('div');
  host.innerHTML = markup.text;
  return host;
};

function lineupItem(
  id: string,
  group: string,
  rank: number,
  extra: Partial<CatalogItem> = {},
): CatalogItem {
  return {
    id,
    name: id,
    category: 'Power',
    price: 100,
    builder: 'battery',
    specs: {},
    inputs: [],
    outputs: [],
    source: 'vendor',
    group,
    rank,
    ...extra,
  };
}

/** The real catalog plus a small maker lineup, two of which repeat ordinary items. */
const LINEUP = [
  lineupItem('v-b', 'home-battery', 2),
  lineupItem('v-a', 'power-station', 2),
  lineupItem('v-c', 'power-station', 1, { rankSources: ['https://example.org/ranks'] }),
  lineupItem('v-nature-s-head', 'compost-toilet', 1, { category: 'Waste' }),
  lineupItem('v-honda-eu2200i-super-quiet', 'generator', 1),
];
const WITH_LINEUP = [...CATALOG, ...LINEUP];

describe('html template', () => {
  it('escapes every inserted text and keeps markup made by the template', () => {
    const name = `<img src=x onerror="alert(1)">&'`;
    const out = html`<b title="${name}">${name}</b>${html`<i>${'a<b'}</i>`}${[1, html`<u>2</u>`, null, false, undefined]}`;
    expect(out.text).toBe(
      '<b title="&lt;img src=x onerror=&quot;alert(1)&quot;&gt;&amp;&#39;">&lt;img src=x onerror=&quot;alert(1)&quot;&gt;&amp;&#39;</b>' +
        '<i>a&lt;b</i>1<u>2</u>',
    );
    const host = document.createElement('div');
    setHtml(host, html`<p>${name}</p>${iconMarkup('<svg></svg>')}`);
    expect(host.querySelector('img')).toBeNull();
    expect(host.querySelector('p')?.textContent).toBe(name);
    expect(host.querySelector('svg')).not.toBeNull();
  });
});

describe('flow chips', () => {
  it('the mini chip shows the amount without "/day" and names the flow, amount and note', () => {
    const chip = dom(
      miniChip({
        flow: 'water',
        perDay: 4,
        unit: 'gal/day',
        label: 'Drinking',
        note: 'per person',
      }),
    ).firstElementChild!;
    expect(chip.textContent).toBe('4 gal');
    expect(chip.getAttribute('title')).toBe('Water · 4 gal/day · per person');
    expect(chip.querySelector('svg')?.getAttribute('width')).toBe('12');
    // an unknown amount leaves the title without it
    expect(dom(miniChip({ flow: 'heat' })).firstElementChild!.getAttribute('title')).toBe('Heat');
  });

  it('the full chip shows label and amount in bold, titled with its own label when it differs', () => {
    const chip = dom(
      fullChip({ flow: 'electricity', perDay: 1200, unit: 'Wh/day', label: 'Solar power' }),
    ).firstElementChild!;
    expect(chip.querySelector('b')?.textContent).toBe('1,200 Wh/day');
    expect(chip.textContent).toBe('Solar power 1,200 Wh/day');
    expect(chip.getAttribute('title')).toBe('Electricity · Solar power · 1,200 Wh/day');
  });
});

describe('toolbox', () => {
  it('a search beats the mark, searching name, vendor, category and outputs', () => {
    const byName = visibleCatalog({ category: 'Water', query: '  BLUETTI pv200 ' }, CATALOG);
    expect(byName.map((i) => i.id)).toEqual(['panel200']);
    const byCategory = visibleCatalog({ category: 'Food', query: 'shelter' }, CATALOG);
    expect(byCategory.length).toBeGreaterThan(0);
    expect(byCategory.some((i) => i.category !== 'Food')).toBe(true);
  });

  it('marks keep their category; "All" hides the lineup duplicates; Brands shows only the lineup, by group then rank', () => {
    expect(
      visibleCatalog({ category: 'Power', query: '' }, CATALOG).every(
        (i) => i.category === 'Power',
      ),
    ).toBe(true);
    const all = visibleCatalog({ category: ALL, query: '' }, WITH_LINEUP).map((i) => i.id);
    expect(all).not.toContain('v-nature-s-head');
    expect(all).not.toContain('v-honda-eu2200i-super-quiet');
    expect(all.slice(-3)).toEqual(['v-c', 'v-a', 'v-b']);
    expect(all.indexOf('v-c')).toBeGreaterThan(all.indexOf('panel200'));
    const brands = visibleCatalog({ category: BRANDS, query: '' }, WITH_LINEUP).map((i) => i.id);
    expect(brands).toEqual(['v-c', 'v-a', 'v-b', 'v-honda-eu2200i-super-quiet', 'v-nature-s-head']);
    expect(visibleCatalog({ category: ALL, query: '' }, CATALOG).some((i) => i.retired)).toBe(
      false,
    );
  });

  it('draws marks, heading, lineup headings and tiles', () => {
    const parts = {
      marks: document.createElement('div'),
      heading: document.createElement('div'),
      tiles: document.createElement('div'),
    };
    const thumbs = new Map([['panel', 'data:image/png;base64,AA==']]);
    renderToolbox(parts, { category: BRANDS, query: '' }, { thumbs, placing: 'v-a' }, WITH_LINEUP);
    const marks = [...parts.marks.querySelectorAll('button')];
    expect(marks.map((b) => b.textContent)).toEqual([
      'All',
      'Shelter',
      'Power',
      'Water',
      'Food',
      'Waste',
      'Heat',
      'Vehicles',
      'Land',
      'Brands',
    ]);
    // some makers carry no cited rank: the shelf tells no revenue ranking
    expect(marks[9].title).toBe('Ten makers in 10 off-grid categories · 5');
    expect(marks[0].title).toBe('All');
    expect(marks[9].getAttribute('aria-pressed')).toBe('true');
    expect(marks[9].querySelector('svg')?.getAttribute('width')).toBe('20');
    expect(parts.heading.textContent).toBe('Brands 5');
    const heads = [...parts.tiles.querySelectorAll('h4')].map((h) => h.textContent);
    // a group with one uncited rank does not carry the revenue words
    expect(heads).toEqual([
      'Power stations · ten makers',
      'Home batteries · ten makers',
      'Generators · ten makers',
      'Composting toilets · ten makers',
    ]);
    // the rank tag shows only on the cited tile
    expect(parts.tiles.querySelector('[data-id="v-c"]')!.textContent).toContain('#1');
    expect(parts.tiles.querySelector('[data-id="v-a"]')!.textContent).not.toContain('#');
    expect(parts.tiles.querySelector('[data-id="v-a"]')!.classList.contains('is-placing')).toBe(
      true,
    );

    const cited = LINEUP.map((i) => ({ ...i, rankSources: ['https://example.org/ranks'] }));
    renderToolbox(parts, { category: BRANDS, query: '' }, { thumbs, placing: null }, [
      ...CATALOG,
      ...cited,
    ]);
    expect(parts.marks.querySelectorAll('button')[9].title).toBe(
      'Top 10 brands in 10 off-grid categories · 5',
    );
    expect(parts.heading.textContent).toBe('Top 10 brands 5');
    expect(parts.tiles.querySelector('h4')!.textContent).toBe(
      'Power stations top 10 makers by revenue',
    );
    expect(parts.tiles.querySelector('[data-id="v-a"]')!.textContent).toContain('#2');

    renderToolbox(parts, { category: 'Power', query: 'zzqq' }, { thumbs, placing: null }, CATALOG);
    expect(parts.tiles.textContent).toBe('Nothing matches “zzqq”.');
    expect(parts.heading.textContent).toBe('Results 0');
    expect([...parts.marks.querySelectorAll('[aria-pressed="true"]')]).toHaveLength(0);

    renderToolbox(parts, { category: 'Power', query: '' }, { thumbs, placing: null }, CATALOG);
    const panel = parts.tiles.querySelector('[data-id="ecoflow220"]')!;
    expect(panel.querySelector('img')?.getAttribute('src')).toBe(thumbs.get('panel'));
    expect(panel.textContent).toContain('KVTH');
    expect(panel.textContent).toContain('$399');
    expect(parts.heading.textContent).toMatch(/^Power \d+$/);
  });
});

const recipe = (parts: number): CustomBuild => ({
  id: 'shed9',
  name: 'Nine-part shed',
  category: 'Shelter',
  builder: 'shed',
  about: 'A shed.',
  hours: 12,
  rate: 45,
  basis: 'Prices from two lumber yards.',
  checked: '2026-10',
  parts: Array.from({ length: parts }, (_, i) => ({
    name: `Part ${i + 1}`,
    qty: i === 0 ? 1 : 2,
    unit: 'pcs',
    each: 10,
    store: 'Yard',
    url: '',
  })),
});

describe('custom build card', () => {
  const item: CatalogItem = {
    id: 'custom:shed9',
    name: 'Nine-part shed',
    category: 'Shelter',
    price: 170,
    builder: 'shed',
    specs: {},
    inputs: [],
    outputs: [],
    source: 'custom',
    custom: recipe(9),
  };

  it('lists eight parts and counts the rest; without a place it asks for one', () => {
    const card = dom(customHtml(item, null, 'diy'));
    expect(card.querySelectorAll('li')).toHaveLength(8);
    expect(card.querySelector('li')!.textContent).toBe('Part 1$10');
    expect(card.querySelectorAll('li')[1].textContent).toBe('Part 2 × 2 pcs$20');
    expect(card.textContent).toContain('…and 1 more on the shopping list');
    expect(card.textContent).toContain(
      'Parts $170 + shipping $0 + sales tax $0 (pick a place for tax) · about 12 h of your own work.',
    );
    expect(card.querySelector('details:not([open]) summary')?.textContent).toBe(
      'Where these numbers come from',
    );
    expect(dom(customHtml(item, null, 'direct')).textContent).toContain(
      ' + a builder, about 12 h at $45/h.',
    );
    expect(dom(customHtml({ ...item, custom: recipe(8) }, null)).textContent).not.toContain(
      'more on the shopping list',
    );
  });
});

describe('inspector', () => {
  // a cabin with its own panels and stove, as the older catalog row had them
  const cabin: CatalogItem = {
    ...byId.get('cabin')!,
    specs: { watts: 600, loadWhDay: 900, roofM2: 19, sleeps: 2, btu: 25000 },
  };
  const base = (over: Partial<InspectorInput> = {}): InspectorInput => ({
    thing: { uid: 'u1', id: 'cabin' },
    item: cabin,
    chores: true,
    animated: false,
    info: false,
    ...over,
  });

  it('names the duplicate key as the platform shows it', () => {
    for (const [mac, label] of [
      [true, 'Duplicate (⌘D)'],
      [false, 'Duplicate (Ctrl D)'],
    ] as const) {
      const card = dom(inspectorHtml(base({ mac }))!);
      expect(card.querySelector('[data-act="duplicate"]')!.textContent).toBe(label);
    }
  });

  it('hides for a thing whose catalog entry is gone', () => {
    expect(inspectorHtml(base({ thing: { uid: 'u9', id: 'gone' }, item: undefined }))).toBeNull();
  });

  it('shows chips and actions in their order', () => {
    const card = dom(
      inspectorHtml(
        base({
          shopUrl: 'https://www.example.com/cabin',
          thing: { uid: 'u1', id: 'cabin', found: 'piers' },
        }),
      )!,
    );
    expect([...card.querySelectorAll('.sim-chip')].map((c) => c.textContent)).toEqual([
      '600 W',
      '25k BTU',
      '2',
      'On piers',
    ]);
    expect(card.querySelector('.sim-chip[title="Sleeps 2"]')).not.toBeNull();
    expect([...card.querySelectorAll('[data-act]')].map((b) => b.textContent)).toEqual([
      'Details',
      'Buy',
      'Rotate 45° (R)',
      'Duplicate (Ctrl D)',
      'Remove (Del)',
    ]);
    expect(card.querySelector('[data-act="buy"]')!.getAttribute('title')).toBe(
      'Open its page at example.com',
    );
    // inputs and outputs as mini chips below the top row
    expect(card.querySelector('.sim-io-line .sim-fchip')).not.toBeNull();
    const open = dom(
      inspectorHtml(
        base({
          info: true,
          warnings: [
            {
              level: 'warn',
              title: 'Too close',
              text: 'Keep 10 ft',
              source: { label: 'Code', url: 'https://e.org' },
            },
          ],
        }),
      )!,
    );
    expect(open.querySelector('[data-act="warnings"]')!.getAttribute('title')).toBe('Too close');
    expect(open.querySelector('[data-act="info"]')!.textContent).toBe('Hide details');
    expect(open.querySelector('.sim-specs')!.textContent).toBe(
      '600 W solar · uses 900 Wh/day · 25,000 BTU/h · sleeps 2 · 19 m² roof',
    );
    expect(open.querySelector('[aria-label="Inputs and outputs"]')).not.toBeNull();
    expect(open.querySelector('a[data-act="source"]')!.getAttribute('title')).toBe('Code');
  });

  it('heat chips keep at most one decimal', () => {
    expect(
      [
        [25000, '25k BTU'],
        [12500, '12.5k BTU'],
        [33333, '33.3k BTU'],
        [999, '1k BTU'],
      ].map(([b]) => kiloBtu(b as number)),
    ).toEqual(['25k BTU', '12.5k BTU', '33.3k BTU', '1k BTU']);
  });

  it('the animation select: chores off shows "Standing"; choices store the right clip', () => {
    const man = byId.get('man')!;
    const off = dom(
      inspectorHtml(
        base({ thing: { uid: 'p', id: 'man' }, item: man, animated: true, chores: false }),
      )!,
    );
    const select = off.querySelector('select')!;
    expect(select.options[select.selectedIndex].textContent).toBe('Standing');
    expect([...select.options].some((o) => o.textContent === 'Doing chores')).toBe(false);
    const on = dom(
      inspectorHtml(
        base({ thing: { uid: 'p', id: 'man' }, item: man, animated: true, chores: true }),
      )!,
    );
    expect(on.querySelector('select')!.options[0].textContent).toBe('Doing chores');
    expect(on.querySelector('.sim-doing')!.textContent).toBe('Getting started');
    const cases: [string, boolean, string | undefined][] = [
      ['Idle', false, undefined],
      ['Idle', true, 'Idle'],
      ['', true, undefined],
      ['Wave', false, 'Wave'],
      ['Wave', true, 'Wave'],
    ];
    expect(cases.map(([c, chores]) => clipOfChoice(c, chores))).toEqual(cases.map((c) => c[2]));
    expect([
      currentChoice(undefined, false),
      currentChoice(undefined, true),
      currentChoice('Milk', false),
    ]).toEqual(['Idle', '', 'Milk']);
  });

  it('the group card totals prices (owned as 0), shows 14 pictures and counts the rest', () => {
    const members = Array.from({ length: 16 }, (_, i) => ({
      uid: 'g' + i,
      item: i === 1 ? { ...cabin, owned: true } : cabin,
    }));
    const card = dom(groupCardHtml(members));
    expect(card.querySelector('b')!.textContent).toBe('16 selected');
    expect(card.querySelector('.sim-cost')!.textContent).toBe('$105,000');
    expect(card.querySelectorAll('.sim-gthumb')).toHaveLength(14);
    expect(card.querySelector('.sim-group-more')!.textContent).toBe('+2');
    expect(card.querySelectorAll('.sim-group-cats span')).toHaveLength(1);
  });
});

function emptyLot(people = 1): MathInput {
  const math = computeSolvane([], [], null, people, waterPerDay('frugal'));
  const graph = buildFlowGraph([], { people, level: 'frugal', math });
  return {
    math,
    graph,
    balance: householdBalance(graph, [], catalog),
    people,
    level: 'frugal',
    count: 0,
    extras: [],
    open: new Set(),
  };
}

describe('math panel', () => {
  it('an empty lot for one person without a county', () => {
    const panel = dom(mathHtml(emptyLot()));
    expect(panel.querySelector('.sim-needs h4')!.textContent).toBe('Daily needs · 1 person');
    expect(panel.querySelector('.sim-needs-s')!.textContent).toBe('6 short');
    expect(panel.querySelector('.sim-needs-s')!.classList.contains('is-fail')).toBe(true);
    expect(panel.textContent).toContain('Peak sun hours assumed 4.5 (no county data).');
    expect(panel.textContent).toContain('Rainfall assumed 30 in/yr (no county data).');
    expect(panel.querySelector('.sim-total p')!.textContent).toBe('0 things on the lot');
    const power = panel.querySelector('[data-key="need:power"]')!;
    expect(power.querySelector('[data-add]')!.textContent).toBe(
      'BLUETTI PV200S 200 W folding solar panel',
    );
    expect(power.querySelector('[data-add]')!.getAttribute('data-add')).toBe('panel200');
    expect(panel.querySelector('.sim-disclaimer')!.textContent).toMatch(
      /^Estimates and advice, not a guarantee\. Prices, sizes/,
    );
    // no terrain facts and no joins: no Ground and no Joining parts
    expect(panel.querySelector('[data-key="ground"]')).toBeNull();
    expect(panel.querySelector('[data-key="joins"]')).toBeNull();
    expect(panel.querySelector('[data-key="people"] summary')!.textContent).toBe(
      'People1 · frugal water',
    );
    expect(panel.querySelector('.sim-person small')!.textContent).toBe('not placed');
  });

  it.each([
    [
      'tiles, county centre',
      {
        where: 'near the middle of Sevier County',
        pct: 3.04,
        toward: 'west',
        drop: 1.5,
        elev: 300,
        src: 'tiles',
        exact: false,
      },
      '3.0 % fall',
      'Real elevation near the middle of Sevier County, about 984 ft above sea level. The lot falls 3.0 % toward the west, 4.9 ft corner to corner. Each system sits on its own leveled pad. Drop your land pin in the plan to see your own ground.',
      'Elevation: Terrain Tiles on AWS (Mapzen/Tilezen); 3DEP and SRTM data courtesy of the U.S. Geological Survey.',
    ],
    [
      'lidar at the pin, with land cover',
      {
        where: 'your land pin',
        pct: 0.3,
        toward: 'north',
        drop: 0.2,
        elev: 10,
        src: '3dep',
        exact: true,
        trees: 35,
        green: 50,
      },
      'nearly flat',
      'Real elevation your land pin, about 33 ft above sea level. The lot falls 0.3 % toward the north, 0.7 ft corner to corner. Each system sits on its own leveled pad. The aerial photo shows about 35 % tree cover and 50 % grass and green ground here; the plants around the lot follow it.',
      'Lot elevation: USGS 3D Elevation Program (3DEP), bare-earth lidar at 1 m where flown, about 10 m elsewhere (public domain); around it: Elevation: Terrain Tiles on AWS (Mapzen/Tilezen); 3DEP and SRTM data courtesy of the U.S. Geological Survey. Plants: USDA National Agriculture Imagery Program, via USGS The National Map (public domain).',
    ],
  ] as const)('the Ground card: %s', (_why, info, value, text, credit) => {
    const panel = dom(
      mathHtml({ ...emptyLot(), ground: groundFacts(info), open: new Set(['ground']) }),
    );
    const card = panel.querySelector('[data-key="ground"]')!;
    expect(card.querySelector('summary')!.textContent).toBe(`Ground${value}`);
    const [p, note] = card.querySelectorAll('p');
    expect(p.textContent).toBe(text);
    expect(note.textContent).toBe(credit);
  });

  it('keeps open sections open and counts extra lines', () => {
    const input = {
      ...emptyLot(2),
      open: new Set(['water', 'need:water']),
      extras: [{ name: 'Raw land', price: 9000 }],
      count: 1,
      presetTotal: '$20k',
    };
    const panel = dom(mathHtml(input));
    expect(panel.querySelector('[data-key="water"]')!.hasAttribute('open')).toBe(true);
    expect(panel.querySelector('[data-key="need:water"]')!.hasAttribute('open')).toBe(true);
    expect(panel.querySelector('[data-key="energy"]')!.hasAttribute('open')).toBe(false);
    expect(panel.querySelector('.sim-total p')!.textContent).toBe(
      '1 thing on the lot · 1 other line item · plan $20k',
    );
    expect(panel.querySelector('[data-key="extras"] [data-extra="0"]')!.textContent).toBe('Remove');
    expect(panel.querySelector('.sim-needs h4')!.textContent).toBe('Daily needs · 2 people');
  });

  it('status words and the solar term', () => {
    expect(STATUS_WORD).toEqual({ pass: 'OK', warn: 'Tight', fail: 'Missing', na: '—' });
    expect(solarTerm(1600, 4.5, 5400)).toBe('1,600 W × 4.5 h × 0.75 = 5,400 Wh');
  });

  it('the person io comes from the graph, and nothing for an unknown uid', () => {
    const man = byId.get('man')!;
    const math = computeSolvane([man], [], null, 1, waterPerDay('frugal'));
    const graph = buildFlowGraph([{ uid: 'm1', item: man }], { people: 1, level: 'frugal', math });
    const io = personIo('m1', graph)!;
    expect(io.inputs.find((l) => l.flow === 'water')?.perDay).toBe(waterPerDay('frugal'));
    expect(io.outputs.length).toBeGreaterThan(0);
    expect(personIo('nobody', graph)).toBeUndefined();
  });
});
