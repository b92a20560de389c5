// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import type { CatalogItem } from '../types';
import { createCatalog } from '../catalog';
import {
  csvField,
  groupRank,
  shoppingCsv,
  shoppingRows,
  shoppingText,
  type ShoppingGroup,
  type ShoppingInput,
} from './rows';
import { copyShopping, exportPng, pngName, saveCsv, shoppingHtml, EMPTY_LIST } from './dialog';
import { buildItems, type DrawingTakeoff } from './builds';

const { byId } = createCatalog();
const DISCLOSURE = 'Tarnwick may earn a commission from these links.';
const link = (url: string) => url + '?ref=t';

function item(id: string, over: Partial<CatalogItem> = {}): CatalogItem {
  return {
    id,
    name: id,
    category: 'Water',
    price: 10,
    builder: 'crate',
    specs: {},
    inputs: [],
    outputs: [],
    source: 'test',
    ...over,
  };
}

function input(
  items: CatalogItem[],
  things: string[],
  over: Partial<ShoppingInput> = {},
): ShoppingInput {
  const map = new Map(items.map((i) => [i.id, i]));
  return {
    things: things.map((id) => ({ id })),
    itemOf: (t) => map.get(t.id),
    shopUrl: (i) => i.affiliate_url ?? '',
    extras: [],
    ...over,
  };
}

const TOTE: ShoppingGroup[] = [
  [
    'Water',
    [{ name: 'IBC "tote"', vendor: '', qty: 2, unit: 66, unitHigh: 331, url: '', links: [] }],
  ],
];

describe('shopping rows', () => {
  it('counts things per id, skips unknown, owned and unpriced items', () => {
    const items = [
      item('tote', {
        price: 66,
        priceHigh: 331,
        vendor: 'Farm store',
        affiliate_url: 'https://e.org/tote',
        links: [{ label: 'Manual', url: 'https://e.org/m' }],
      }),
      item('mine', { owned: true }),
      item('free', { price: 0 }),
      item('stove', { category: 'Heat & Cooking', price: 500 }),
    ];
    const groups = shoppingRows(input(items, ['stove', 'tote', 'mine', 'free', 'gone', 'tote']));
    expect(groups.map((g) => g[0])).toEqual(['Water', 'Heat & Cooking']);
    expect(groups[0][1]).toEqual([
      {
        name: 'tote',
        vendor: 'Farm store',
        qty: 2,
        unit: 66,
        unitHigh: 331,
        url: 'https://e.org/tote',
        links: [{ label: 'Manual', url: 'https://e.org/m' }],
      },
    ]);
    expect(groups[1][1][0]).toMatchObject({
      qty: 1,
      unit: 500,
      unitHigh: 500,
      vendor: '',
      url: '',
    });
  });

  it('parts-list builds group their parts under "Build: "; two of one kind double the parts', () => {
    const shed =
      byId.get('custom:shed') ??
      item('custom:x', {
        name: 'Shed',
        custom: {
          id: 'x',
          name: 'Shed',
          category: 'Shelter',
          builder: 'shed',
          about: '',
          hours: 1,
          rate: 1,
          basis: '',
          checked: '',
          parts: [
            { name: 'Plank', qty: 3, unit: 'pcs', each: 4, store: 'Yard', url: 'https://y.org/p' },
          ],
        },
      });
    const parts = shed.custom!.parts;
    const groups = shoppingRows(input([shed], [shed.id, shed.id]));
    expect(groups).toHaveLength(1);
    expect(groups[0][0]).toBe('Build: ' + shed.name);
    expect(groups[0][1].map((r) => r.qty)).toEqual(parts.map((p) => p.qty * 2));
    expect(groups[0][1][0]).toMatchObject({
      vendor: parts[0].store,
      unit: parts[0].each,
      unitHigh: parts[0].each,
      links: [],
    });
    // two configured builds registered under their own ids but of one kind fold into one group
    const twin = { ...shed, id: shed.id + '-2' };
    const folded = shoppingRows(input([shed, twin], [shed.id, twin.id]));
    expect(folded).toHaveLength(1);
    expect(folded[0][1].map((r) => r.qty)).toEqual(parts.map((p) => p.qty * 2));
  });

  it('extra lines go to their system or "Other"; a joining part is priced per piece', () => {
    const groups = shoppingRows(
      input([], [], {
        extras: [
          { name: 'Raw land', price: 9000, priceHigh: 12000, system: 'Land' },
          { name: 'Permit', price: 300 },
        ],
        joinParts: [
          {
            name: 'Hose',
            store: 'Depot',
            qty: 3,
            price: 30,
            priceHigh: 45,
            url: 'https://d.org/h',
          },
        ],
      }),
    );
    expect(groups.map((g) => g[0])).toEqual(['Joining parts', 'Land', 'Other']);
    expect(groups[0][1][0]).toMatchObject({ qty: 3, unit: 10, unitHigh: 15, vendor: 'Depot' });
    expect(shoppingCsv([groups[0]], link, DISCLOSURE).split('\n')[1]).toBe(
      '"Joining parts","Hose","Depot","3","10","15","30","45","https://d.org/h?ref=t"',
    );
  });

  it('orders groups by their rank, equal ranks in order of creation', () => {
    const names = [
      'Build: Shed',
      'Other',
      'Solar kit',
      'Land',
      'Camping',
      'Joining parts',
      'Landscape',
      'Shelter',
      'Misc',
      'Power',
    ];
    const sorted = [...names].sort((a, b) => groupRank(a) - groupRank(b));
    expect(sorted).toEqual([
      'Shelter',
      'Power',
      'Landscape',
      'Joining parts',
      'Camping',
      'Land',
      'Solar kit',
      'Misc',
      'Other',
      'Build: Shed',
    ]);
  });
});

describe('text and CSV', () => {
  it('writes the CSV of one row with doubled quotes, line totals and no final line feed', () => {
    expect(shoppingCsv(TOTE, link, DISCLOSURE)).toBe(
      '"System","Item","Vendor","Qty","Unit price (low)","Unit price (high)","Line total (low)","Line total (high)","Link"\n' +
        '"Water","IBC ""tote""","","2","66","331","132","662",""\n' +
        '\n' +
        '"Tarnwick may earn a commission from these links."',
    );
  });

  it('an empty design gives the header, a blank line and the disclosure', () => {
    expect(shoppingCsv([], link, DISCLOSURE)).toBe(
      '"System","Item","Vendor","Qty","Unit price (low)","Unit price (high)","Line total (low)","Line total (high)","Link"\n\n"Tarnwick may earn a commission from these links."',
    );
  });

  it('text that a spreadsheet would run as a formula gets a leading apostrophe', () => {
    const cases: [string | number, string][] = [
      ['=HYPERLINK("x")', `"'=HYPERLINK(""x"")"`],
      ['+1', `"'+1"`],
      ['-2', `"'-2"`],
      ['@SUM', `"'@SUM"`],
      ['\tx', `"'\tx"`],
      ['\rx', `"'\rx"`],
      ['a=b', '"a=b"'],
      [12.5, '"12.5"'],
      ['', '""'],
    ];
    expect(cases.map(([v]) => csvField(v))).toEqual(cases.map((c) => c[1]));
  });

  it('the plain text shows line totals, links with referral values, the total and the disclosure', () => {
    const groups: ShoppingGroup[] = [
      ...TOTE,
      [
        'Power',
        [
          {
            name: 'Panel',
            vendor: 'V',
            qty: 1,
            unit: 99,
            unitHigh: 99,
            url: 'https://p.org',
            links: [],
          },
        ],
      ],
    ];
    expect(shoppingText(groups, link, DISCLOSURE)).toBe(
      [
        'Tarnwick — homestead shopping list',
        '',
        'WATER',
        '  2× IBC "tote" — $132 – $662',
        '',
        'POWER',
        '  Panel — $99  https://p.org?ref=t',
        '',
        'TOTAL $231 – $761',
        '',
        DISCLOSURE,
      ].join('\n'),
    );
  });
});

describe('dialog and files', () => {
  it('the dialog shows line totals, quantity marks, Buy buttons and the empty text', () => {
    const host = document.createElement('div');
    host.innerHTML = shoppingHtml(TOTE, DISCLOSURE).text;
    expect(host.querySelector('h2')!.textContent).toBe('Shopping list');
    expect(host.querySelector('.sim-shop-g h3')!.textContent).toBe('Water$132 – $662');
    expect(host.querySelector('.sim-shop-name i')!.textContent).toBe('×');
    expect(host.querySelector('.sim-shop-price')!.textContent).toBe('$132 – $662');
    expect(host.querySelector('.sim-buy')).toBeNull();
    expect(host.querySelector('.sim-shop-total')!.textContent).toBe('Total$132 – $662');
    expect([...host.querySelectorAll('[data-shop]')].map((b) => b.textContent)).toEqual([
      'Copy list',
      'Save CSV',
    ]);
    expect(host.querySelector('.sim-disclosure')!.textContent).toBe(DISCLOSURE);
    host.innerHTML = shoppingHtml([], DISCLOSURE).text;
    expect(host.querySelector('.sim-shop-empty')!.textContent).toBe(EMPTY_LIST);
  });

  it('copies through the clipboard, falls back to the copy command, and says when both fail', async () => {
    const toast = vi.fn((text: string) => text);
    const writeText = vi.fn(async () => undefined);
    expect(await copyShopping('list', { clipboard: { writeText }, doc: document, toast })).toBe(
      true,
    );
    expect(writeText).toHaveBeenCalledWith('list');
    const refused = {
      writeText: vi.fn(async (): Promise<void> => Promise.reject(new Error('denied'))),
    };
    let copied = '';
    const exec = vi.fn(() => {
      copied =
        (document.activeElement as HTMLTextAreaElement | null)?.value ??
        document.querySelector('textarea')!.value;
      return true;
    });
    Object.defineProperty(document, 'execCommand', { value: exec, configurable: true });
    expect(await copyShopping('fallback', { clipboard: refused, doc: document, toast })).toBe(true);
    expect(copied).toBe('fallback');
    exec.mockReturnValue(false);
    expect(await copyShopping('x', { clipboard: null, doc: document, toast })).toBe(false);
    expect(toast.mock.calls.map((c) => c[0])).toEqual([
      'Shopping list copied',
      'Shopping list copied',
      'Copy failed',
    ]);
    expect(document.querySelector('textarea')).toBeNull();
  });

  it('saves the CSV and the picture under their names', async () => {
    const toast = vi.fn((text: string) => text);
    const save = vi.fn(async () => true);
    expect(await saveCsv('a,b', toast, save)).toBe(true);
    expect(save.mock.calls[0]).toEqual([
      'tarnwick-shopping-list.csv',
      new TextEncoder().encode('a,b'),
      'text/csv',
      { name: 'CSV', extensions: ['csv'] },
    ]);
    expect(toast).toHaveBeenLastCalledWith('Saved shopping list CSV');
    const cancelled = vi.fn(async () => false);
    await saveCsv('a', toast, cancelled);
    expect(toast).toHaveBeenCalledTimes(1);

    expect(pngName(new Date('2026-03-05T23:30:00-08:00'))).toBe(
      'tarnwick-homestead-2026-03-06.png',
    );
    const canvas = document.createElement('canvas');
    const order: string[] = [];
    canvas.toBlob = (cb: BlobCallback) => {
      order.push('blob');
      cb(new Blob([new Uint8Array([137, 80])], { type: 'image/png' }));
    };
    const savePng = vi.fn(async (name: string, bytes: Uint8Array) => {
      order.push(name + ':' + bytes.length);
      return true;
    });
    await exportPng({
      canvas,
      renderNow: () => order.push('render'),
      toast,
      now: () => new Date('2026-03-05T23:30:00-08:00'),
      save: savePng,
    });
    expect(order).toEqual(['render', 'blob', 'tarnwick-homestead-2026-03-06.png:2']);
    expect(toast).toHaveBeenLastCalledWith('Saved a PNG snapshot');
  });
});

describe('drawn builds as cost items', () => {
  it('one item per take-off line, hours on the first; work alone as one item; unreadable drawings none', () => {
    const takeoffs: Record<string, DrawingTakeoff | null> = {
      p1: {
        title: 'Gravel path',
        food: false,
        hours: 6,
        lines: [
          { name: 'Gravel', qty: 2, unit: 'yd³', price: 120, url: 'https://g.org' },
          { name: 'Edging', qty: 40, unit: 'ft', price: 60 },
        ],
      },
      d1: { title: 'Drip irrigation', food: true, hours: 3, lines: [] },
      x: null,
    };
    const builds = [
      { kind: 'path' as const, id: 'p1' },
      { kind: 'drip' as const, id: 'd1' },
      { kind: 'fence' as const, id: 'x' },
    ];
    const items = buildItems(builds, (b) => takeoffs[b.id as string]).map((i) => i.item);
    expect(items.map((i) => [i.id, i.name, i.price, i.diyHours, i.category])).toEqual([
      ['build:p1:0', 'Gravel path: Gravel (2 yd³)', 120, 6, 'Landscape'],
      ['build:p1:1', 'Gravel path: Edging (40 ft)', 60, 0, 'Landscape'],
      ['build:d1:labor', 'Drip irrigation (work only)', 0, 3, 'Food'],
    ]);
    expect(items[0].affiliate_url).toBe('https://g.org');
    expect(items[1].affiliate_url).toBeUndefined();
    expect(buildItems([], () => null)).toEqual([]);
  });
});
