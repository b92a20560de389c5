// @vitest-environment jsdom
// The county finder: the all-counties load, the filters, the states' figures, the compare rules,
// the virtual table and the views' failures, against fake commands.
import { beforeEach, describe, expect, it } from 'vitest';
import type { CategoryValues, LibraryStatus, MetricValues, Row, StateRow } from '../lib/types';
import { COMPARE_KEY, getCompare } from '../county/compare';
import {
  loadAllCounties,
  NUMERIC_COLUMNS,
  TEXT_COLUMNS,
  type CountyRow,
  type CountySources,
} from './counties';
import {
  bestCells,
  DEFAULT_FILTERS,
  EXPLORE_KEY,
  filterOffer,
  readFilters,
  rowFilter,
  stateSummaries,
  type ExploreFilters,
} from './filters';
import { resultCount, toggleCompare } from './explore';
import {
  cutColumns,
  moreColumnsText,
  movedRow,
  scoreChip,
  sortRows,
  STICK_LEFT,
  stickyOffsets,
  tableMinWidth,
  visibleRange,
  VirtualTable,
} from './table';

function row(fips: string, extra: Partial<CountyRow> = {}): CountyRow {
  const base: Record<string, unknown> = {
    fips,
    name: fips,
    full_name: 'County ' + fips,
    state: 'AL',
    lat: null,
    lng: null,
    politics: null,
  };
  for (const c of NUMERIC_COLUMNS) base[c] = null;
  for (const c of TEXT_COLUMNS) base[c] = null;
  return { ...(base as CountyRow), ...extra };
}

const OPEN: LibraryStatus = { active_year: 2026, free: false, packs: [], server: '' };

function sources(over: Partial<CountySources> = {}): CountySources {
  return {
    libraryStatus: () => Promise.resolve(OPEN),
    listStates: () =>
      Promise.resolve([
        { abbr: 'AL', fips: '01', name: 'Alabama' },
        { abbr: 'AK', fips: '02', name: 'Alaska' },
        { abbr: 'AZ', fips: '04', name: 'Arizona' },
      ] as StateRow[]),
    getState: (abbr) => {
      if (abbr === 'AK') return Promise.reject('not found');
      const counties: Row[] =
        abbr === 'AL'
          ? [
              {
                fips: '01003',
                name: 'Baldwin',
                full_name: 'Baldwin County',
                rucc: 3,
                thow_status: 'allowed',
              },
              { fips: '01001', name: 'Autauga', full_name: null, rucc: 2 },
            ]
          : [{ fips: '04001', name: 'Apache', full_name: 'Apache County', terrain: 'Desert' }];
      return Promise.resolve({ counties });
    },
    countyMetrics: (metric) => {
      if (metric === 'rucc')
        return Promise.resolve({
          metric,
          min: null,
          max: null,
          values: { '01001': 1 },
        } as MetricValues);
      if (metric === 'poverty') return Promise.reject('no such column');
      return Promise.resolve({
        metric,
        min: null,
        max: null,
        values: { '01001': 10, '01003': '7.5', '04001': null },
      } as MetricValues);
    },
    categoricalValues: (field) => {
      if (field === 'terrain') return Promise.reject('unknown field terrain');
      return Promise.resolve({
        field,
        values: { '01001': field === 'lean' ? 'R+30' : 'x', '01003': null },
      } as CategoryValues);
    },
    ...over,
  };
}

describe('loadAllCounties', () => {
  it('builds one row per county of every answered state, in order, with fallbacks', async () => {
    const calls: string[] = [];
    const s = sources();
    const counting: CountySources = {
      ...s,
      getState: (a) => (calls.push('state ' + a), s.getState(a)),
      countyMetrics: (m) => (calls.push('metric ' + m), s.countyMetrics(m)),
      categoricalValues: (f) => (calls.push('field ' + f), s.categoricalValues(f)),
    };
    const rows = await loadAllCounties(counting, false);
    expect(rows.map((r) => [r.fips, r.state, r.full_name])).toEqual([
      ['01003', 'AL', 'Baldwin County'],
      ['01001', 'AL', 'Autauga'],
      ['04001', 'AZ', 'Apache County'],
    ]);
    expect(calls.filter((c) => c.startsWith('state'))).toHaveLength(3);
    expect(calls.filter((c) => c.startsWith('metric'))).toHaveLength(21);
    expect(calls.filter((c) => c.startsWith('field'))).toHaveLength(6);
    const [baldwin, autauga, apache] = rows;
    // A numeric text reads as a number; a failed column is null; rucc falls back to the entry.
    expect([baldwin.population, baldwin.poverty, baldwin.rucc, autauga.rucc]).toEqual([
      7.5,
      null,
      3,
      1,
    ]);
    // Text columns: the column call, else the entry's own value; terrain failed, so Apache keeps its own.
    expect([
      baldwin.thow_status,
      autauga.thow_status,
      apache.terrain,
      autauga.lean,
      autauga.politics,
    ]).toEqual(['allowed', 'x', 'Desert', 'R+30', 'Conservative']);
    expect([apache.lat, apache.lng]).toEqual([null, null]);
  });

  it('fails with the no-pack text when no pack is open and the free data is off', async () => {
    const closed = sources({
      libraryStatus: () => Promise.resolve({ ...OPEN, active_year: null }),
    });
    await expect(loadAllCounties(closed, false)).rejects.toMatchObject({
      message: 'No data pack is open',
      code: 'no_pack',
    });
    const free = sources({
      libraryStatus: () => Promise.resolve({ ...OPEN, active_year: null, free: true }),
    });
    expect(await loadAllCounties(free, false)).toHaveLength(3);
  });
});

describe('states and compare figures', () => {
  it('averages the scores and takes the upper middle land value', () => {
    const rows = [2, 4, 6, 8].map((score, i) =>
      row('0100' + String(i), {
        score_overall: score,
        land_cost_per_acre: [4000, 1000, 3000, 2000][i],
        population: i === 0 ? null : 10,
        rainfall_in: 40,
        thow_status: i < 2 ? 'prohibited' : 'unknown',
      }),
    );
    const [al] = stateSummaries(
      [
        { abbr: 'AL', name: 'Alabama' },
        { abbr: 'AK', name: 'Alaska' },
      ],
      rows,
    );
    expect(al).toEqual({
      abbr: 'AL',
      name: 'Alabama',
      n: 4,
      avg: 5,
      land: 3000,
      pop: 30,
      rain: 40,
      verified: 2,
    });
    expect(stateSummaries([{ abbr: 'AK', name: 'Alaska' }], rows)).toEqual([]);
  });

  it.each([
    ['four equal values', [5, 5, 5, 5], 'high', [false, false, false, false]],
    ['two equal best values', [7, 3, 7, 5], 'high', [true, false, true, false]],
    ['lowest is best', [7, 3, null, 5], 'low', [false, true, false, false]],
    ['one value only', [7, null, null, null], 'high', [false, false, false, false]],
    ['no direction', [1, 2, 3, 4], null, [false, false, false, false]],
  ] as const)('highlights %s', (_what, values, better, marks) => {
    expect(bestCells(values, better)).toEqual(marks);
  });
});

describe('filters', () => {
  beforeEach(() => localStorage.clear());

  const f = (over: Partial<ExploreFilters>): ExploreFilters => ({
    ...DEFAULT_FILTERS,
    politics: [],
    settlement: [],
    ...over,
  });

  it('keeps a county without rainfall at 0 and drops it at 5; missing values fail active bounds', () => {
    const dry = row('01001', {
      rainfall_in: null,
      land_cost_per_acre: null,
      pop_density: null,
      score_overall: null,
    });
    const offer = filterOffer([dry]);
    const cases: Array<[Partial<ExploreFilters>, boolean]> = [
      [{ minRain: 0 }, true],
      [{ minRain: 5 }, false],
      [{ maxLand: 3 }, false],
      [{ maxDensity: 0 }, false],
      [{ minScore: 0.5 }, false],
      [{ politics: ['Moderate'] }, false],
      [{ settlement: ['rural'] }, false],
    ];
    for (const [over, kept] of cases)
      expect(rowFilter(f(over), offer)(dry), JSON.stringify(over)).toBe(kept);
    const wet = row('01003', {
      rainfall_in: 5,
      land_cost_per_acre: 3000,
      pop_density: 5,
      settlement: 'Rural',
      full_name: 'Baldwin County',
    });
    expect(
      rowFilter(
        f({ minRain: 5, maxLand: 3, maxDensity: 0, settlement: ['rural'], q: 'baldWIN' }),
        offer,
      )(wet),
    ).toBe(true);
    expect(rowFilter(f({ maxLand: 2 }), offer)(wet)).toBe(false);
  });

  it('hides the tiny-home toggle of a pack without statuses and ignores a stored true', () => {
    localStorage.setItem(EXPLORE_KEY, JSON.stringify({ thow: true, minRain: 'lots' }));
    const stored = readFilters();
    expect([stored.thow, stored.minRain, stored.maxLand]).toEqual([true, 0, 10]);
    const rows = [row('01001', { thow_status: 'unknown' }), row('01003', { thow_status: null })];
    const offer = filterOffer(rows);
    expect(offer).toEqual({ thow: false, composting: false });
    expect(rows.filter(rowFilter(stored, offer))).toHaveLength(2);
    const allowing = filterOffer([...rows, row('01005', { thow_status: 'no_regulation' })]);
    expect(rows.filter(rowFilter(stored, allowing))).toHaveLength(0);
    localStorage.setItem(EXPLORE_KEY, '[1,2]');
    expect(readFilters()).toEqual(DEFAULT_FILTERS);
  });

  it('groups the result count', () => {
    expect(resultCount(1234, 3144)).toBe('1,234 of 3,144 counties');
  });
});

describe('compare ticks', () => {
  beforeEach(() => localStorage.clear());

  it('toasts on a fifth county and keeps four', () => {
    for (const c of ['a', 'b', 'c', 'd']) expect(toggleCompare(c)).toBe(true);
    expect(toggleCompare('e')).toBe(false);
    expect(getCompare()).toEqual(['a', 'b', 'c', 'd']);
    expect(document.querySelector('.toast')?.textContent).toContain(
      'You can compare up to 4 counties.',
    );
    expect(toggleCompare('b')).toBe(true);
    expect(JSON.parse(localStorage.getItem(COMPARE_KEY) ?? '')).toEqual(['a', 'c', 'd']);
  });
});

describe('VirtualTable', () => {
  it('sorts missing values last in either direction, stably', () => {
    const rows = [
      row('a', { land_cost_per_acre: 300 }),
      row('b'),
      row('c', { land_cost_per_acre: 100 }),
      row('d'),
      row('e', { land_cost_per_acre: 300 }),
    ];
    const land = (r: CountyRow) => r.land_cost_per_acre;
    expect(sortRows(rows, land, false).map((r) => r.fips)).toEqual(['c', 'a', 'e', 'b', 'd']);
    expect(sortRows(rows, land, true).map((r) => r.fips)).toEqual(['a', 'e', 'c', 'b', 'd']);
    expect(
      sortRows(
        [row('x', { full_name: 'b' }), row('y', { full_name: 'A' })],
        (r) => r.full_name,
        false,
      ).map((r) => r.fips),
    ).toEqual(['y', 'x']);
  });

  it('measures its minimum width and the rows in view', () => {
    expect(tableMinWidth(['24px', 'minmax(160px,1.4fr)', '1fr'])).toBe(24 + 160 + 40 + 2 * 12 + 32);
    expect(visibleRange(0, 38, 0, 44, 3000)).toEqual([0, Math.ceil(600 / 44) + 8]);
    expect(visibleRange(38 + 44 * 100, 38, 440, 44, 3000)).toEqual([92, 118]);
    expect(visibleRange(38 + 44 * 2999, 38, 440, 44, 3000)).toEqual([2991, 3000]);
  });

  it('draws only the visible rows and eight either side, and flips the sort on a second click', async () => {
    const rows = Array.from({ length: 500 }, (_, i) =>
      row(String(i).padStart(5, '0'), { score_overall: i % 10 }),
    );
    const clicked: string[] = [];
    const table = VirtualTable<CountyRow>({
      rows,
      height: 440,
      onRow: (r) => clicked.push(r.fips),
      sortKey: 'score',
      columns: [
        { key: 'rank', label: '#', width: '40px', render: (_r, i) => String(i + 1) },
        {
          key: 'score',
          label: 'Solvane',
          width: '76px',
          sort: (r) => r.score_overall,
          render: (r) => scoreChip(r.score_overall),
        },
      ],
    });
    document.body.append(table.el);
    Object.defineProperty(table.el, 'clientHeight', { value: 440, configurable: true });
    table.refresh();
    const drawn = () => [...table.el.querySelectorAll<HTMLElement>('.vt-row')];
    expect(drawn()).toHaveLength(10 + 8);
    // A short scroll keeps the rows still in view (the same elements) and adds the new ones in
    // table order.
    const tenth = drawn()[10];
    table.el.scrollTop = 44 * 12;
    table.el.dispatchEvent(new Event('scroll'));
    await new Promise((r) => requestAnimationFrame(() => r(null)));
    expect(drawn()).toContain(tenth);
    const tops = drawn().map((r) => parseFloat(r.style.top));
    expect(tops).toEqual([...tops].sort((a, b) => a - b));
    expect(tops[0]).toBe((12 - 8) * 44);
    // A far scroll shows the new rows in the elements of those gone out of view, whole: each
    // cell holds its own row's rendering, nothing of the row the element showed before.
    const before = new Set(drawn());
    table.el.scrollTop = 44 * 200;
    table.el.dispatchEvent(new Event('scroll'));
    await new Promise((r) => requestAnimationFrame(() => r(null)));
    expect(drawn().length).toBeLessThanOrEqual(10 + 16 + 1);
    expect(drawn()[0].style.top).toBe(`${String((200 - 8) * 44)}px`);
    expect(drawn().filter((r) => !before.has(r))).toEqual([]);
    const sorted = sortRows(rows, (r) => r.score_overall, true);
    for (const line of drawn()) {
      const at = Number(line.dataset.index);
      const [rank, score] = [...line.children].map((c) => c.textContent);
      expect([rank, score], `row ${String(at)}`).toEqual([
        String(at + 1),
        scoreChip(sorted[at].score_overall).textContent,
      ]);
      expect(line.children).toHaveLength(2);
    }
    drawn()[0].click();
    expect(clicked).toHaveLength(1);
    const head = table.el.querySelector<HTMLButtonElement>('.vt-sort');
    expect(head?.getAttribute('aria-sort')).toBe('descending');
    head?.click();
    expect(table.el.querySelector('.vt-sort')?.getAttribute('aria-sort')).toBe('ascending');
    expect(table.el.querySelector('.vt-row .score-chip')?.textContent).toBe('0.0');
    table.setRows([]);
    expect(table.el.querySelector('.vt-empty')?.textContent).toBe('Nothing matches.');
  });

  it('keeps the leading sticky columns in place, each after the ones before it', () => {
    const cases: Array<[string, Array<{ width: string; sticky?: boolean }>, Array<number | null>]> =
      [
        [
          'the finder: tick, outline and name stay, each cell taking in the gap before it',
          [
            { width: '24px', sticky: true },
            { width: '34px', sticky: true },
            { width: 'minmax(148px,1.4fr)', sticky: true },
            { width: '76px' },
          ],
          [0, 16 + 24, 16 + 24 + 12 + 34, null],
        ],
        // A sticky column after one that scrolls would cover the columns passing beneath it.
        [
          'only the leading run',
          [{ width: '40px', sticky: true }, { width: '60px' }, { width: '60px', sticky: true }],
          [0, null, null],
        ],
        ['none', [{ width: '40px' }, { width: '60px' }], [null, null]],
      ];
    for (const [why, columns, offsets] of cases)
      expect(stickyOffsets(columns), why).toEqual(offsets);
    const table = VirtualTable<CountyRow>({
      rows: [row('00001')],
      columns: [
        { key: 'cmp', label: '', width: '24px', sticky: true, render: () => 'x' },
        { key: 'name', label: 'County', width: '148px', sticky: true, render: (r) => r.fips },
        { key: 'rain', label: 'Rain', width: '64px', render: () => '1 in' },
      ],
    });
    const cells = [...table.el.querySelectorAll<HTMLElement>('.vt-row .vt-cell')];
    expect(
      cells.map((c) => [c.classList.contains('vt-stick'), c.style.getPropertyValue(STICK_LEFT)]),
    ).toEqual([
      [true, '0px'],
      [true, '40px'],
      [false, ''],
    ]);
    // The last sticky column draws the edge the others scroll under, in the head as in the rows.
    expect(table.el.querySelectorAll('.vt-head .vt-stick-end')).toHaveLength(1);
    expect(cells[1].classList.contains('vt-stick-end')).toBe(true);
  });

  it('names the columns cut off at the right edge', () => {
    const head = (label: string, left: number, right: number) => ({ label, left, right });
    const headers = [head('County', 60, 208), head('Rain', 220, 284), head('Lean', 296, 388)];
    const cases: Array<[string, number, string[]]> = [
      ['all in view', 400, []],
      ['a column ending a pixel past the edge still counts as shown', 389, []],
      ['one cut', 350, ['Lean']],
      ['two cut, in order', 250, ['Rain', 'Lean']],
    ];
    for (const [why, edge, cut] of cases) expect(cutColumns(headers, edge), why).toEqual(cut);
    expect([moreColumnsText(1), moreColumnsText(4)]).toEqual(['1 more column', '4 more columns']);
  });

  it('moves the row that holds the Tab stop by key, within the rows', () => {
    const cases: Array<[string, number, number | null]> = [
      ['ArrowDown', 5, 6],
      ['ArrowUp', 5, 4],
      ['ArrowUp', 0, 0],
      ['ArrowDown', 499, 499],
      ['PageDown', 5, 15],
      ['PageUp', 5, 0],
      ['PageDown', 495, 499],
      ['Home', 300, 0],
      ['End', 3, 499],
      ['Tab', 5, null],
      ['a', 5, null],
    ];
    for (const [key, at, want] of cases)
      expect(movedRow(key, at, 500, 10), `${key} from ${at}`).toBe(want);
    expect(movedRow('ArrowDown', 0, 0, 10)).toBeNull();
  });

  it('takes the keyboard: Enter opens, Space toggles, arrows move, and the focused row stays drawn', async () => {
    const rows = Array.from({ length: 500 }, (_, i) => row(String(i).padStart(5, '0')));
    const opened: string[] = [];
    const toggled: string[] = [];
    const table = VirtualTable<CountyRow>({
      rows,
      height: 440,
      onRow: (r) => opened.push(r.fips),
      onRowToggle: (r) => toggled.push(r.fips),
      columns: [{ key: 'code', label: 'Code', width: '80px', render: (r) => r.fips }],
    });
    document.body.append(table.el);
    Object.defineProperty(table.el, 'clientHeight', { value: 440, configurable: true });
    table.refresh();
    const stops = () =>
      [...table.el.querySelectorAll<HTMLElement>('.vt-row[tabindex="0"]')].map(
        (r) => r.textContent,
      );
    const focused = () => (document.activeElement as HTMLElement).textContent;
    const key = (k: string) =>
      document.activeElement!.dispatchEvent(
        new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }),
      );
    const scrollTo = async (top: number) => {
      table.el.scrollTop = top;
      table.el.dispatchEvent(new Event('scroll'));
      await new Promise((r) => requestAnimationFrame(() => r(null)));
    };

    // Before the keyboard comes in, the one Tab stop follows the top of the view.
    expect(stops()).toEqual(['00000']);
    await scrollTo(44 * 40);
    expect(stops()).toEqual(['00040']);

    table.el.querySelector<HTMLElement>('.vt-row[tabindex="0"]')!.focus();
    key('ArrowDown');
    key('ArrowDown');
    expect(focused()).toBe('00042');
    expect(stops()).toEqual(['00042']);
    key('Enter');
    key(' ');
    expect([opened, toggled]).toEqual([['00042'], ['00042']]);

    // Scrolled far away, the focused row is still drawn and focused, after the rows in view.
    await scrollTo(44 * 300);
    expect(focused()).toBe('00042');
    const drawnRows = [...table.el.querySelectorAll<HTMLElement>('.vt-row')];
    expect(drawnRows[0].textContent).toBe('00042');
    // Drawn anew (a compare tick changed), the focus stays on its row.
    table.refresh();
    expect(focused()).toBe('00042');
    key('End');
    expect(focused()).toBe('00499');
    expect(table.el.scrollTop).toBeGreaterThan(44 * 480);
  });
});
