// @vitest-environment jsdom
// The finder's route views against a fake bridge: load failures, the compare grid and the state page.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TarnwickShell } from '../shell';
import { fakeShell, rejectWith } from '../../tests/fake-shell';

type Views = { explore: typeof import('./explore'); state: typeof import('./state') };

async function load(shell: TarnwickShell): Promise<Views> {
  vi.resetModules();
  window.__TARNWICK__ = shell;
  vi.stubGlobal(
    'fetch',
    vi.fn(() => Promise.reject(new Error('offline'))),
  );
  return { explore: await import('./explore'), state: await import('./state') };
}

function text(node: Element | null): string {
  return (node?.textContent ?? '').replace(/\s+/g, ' ').trim();
}

const NOTES = {
  columns: { land_cost_per_acre: ['m'] },
  derived: [],
  modelled: ['land_cost_per_acre', 'home_value', 'rent_median'],
  sources: [],
};

function county(fips: string, extra: Record<string, unknown>) {
  return {
    fips,
    state: 'AL',
    name: fips,
    full_name: 'County ' + fips,
    zoning: [],
    cities: [],
    pfas: [],
    disasters: [],
    elections: [],
    rank: null,
    ...extra,
  };
}

beforeEach(() => {
  document.body.replaceChildren();
  localStorage.clear();
});
afterEach(() => {
  delete window.__TARNWICK__;
  vi.unstubAllGlobals();
});

describe('Explore', () => {
  it.each([
    [
      'a failing load',
      'disk I/O error',
      undefined,
      "Couldn't load counties: disk I/O error",
      false,
    ],
    ['no pack', 'No data pack is open', 'no_pack', null, true],
  ] as const)('shows %s', async (_what, error, code, message, nopack) => {
    const { explore } = await load(
      fakeShell((cmd) =>
        cmd === 'library_status'
          ? Promise.resolve({ active_year: 2026, free: false, packs: [], server: '' })
          : rejectWith(error, code),
      ),
    );
    const box = document.createElement('div');
    await explore.Explore(box, { params: [], query: {} });
    if (message) expect(text(box.querySelector('.ex-error'))).toBe(message);
    expect(box.querySelector('.nopack') !== null).toBe(nopack);
  });

  it('compares the listed counties, tagging estimates and marking the best values', async () => {
    localStorage.setItem('tarnwick.compare', JSON.stringify(['01001', '01003', '09999']));
    const counties: Record<string, unknown> = {
      '01001': county('01001', {
        land_cost_per_acre: 3000,
        score_overall: 7,
        poverty: 12,
        lean: 'R+30',
        thow_status: 'allowed',
      }),
      '01003': county('01003', { land_cost_per_acre: 3000, score_overall: 5, poverty: 12 }),
    };
    const shell = fakeShell((cmd, args) => {
      if (cmd === 'library_status')
        return Promise.resolve({ active_year: 2026, free: false, packs: [], server: '' });
      if (cmd === 'list_states')
        return Promise.resolve([{ abbr: 'AL', fips: '01', name: 'Alabama' }]);
      if (cmd === 'get_state')
        return Promise.resolve({ abbr: 'AL', name: 'Alabama', counties: [], zoning: [] });
      if (cmd === 'county_metrics')
        return Promise.resolve({ metric: args.metric, min: null, max: null, values: {} });
      if (cmd === 'county_categories') return Promise.resolve({ field: args.field, values: {} });
      if (cmd === 'pack_notes') return Promise.resolve(NOTES);
      if (cmd === 'get_county')
        return counties[String(args.fips)]
          ? Promise.resolve(counties[String(args.fips)])
          : rejectWith('not found');
      return rejectWith('unexpected ' + cmd);
    });
    const { explore } = await load(shell);
    const box = document.createElement('div');
    await explore.Explore(box, { params: [], query: { tab: 'compare' } });
    expect([...box.querySelectorAll('.cmp-name')].map(text)).toEqual([
      'County 01001',
      'County 01003',
    ]);
    expect(text(box.querySelector('.tab-count'))).toBe('3');
    const cells = [...box.querySelectorAll('.cmp-cell')];
    const rowOf = (label: string) => {
      const i = cells.findIndex(
        (c) => c.classList.contains('cmp-label') && text(c).replace(/est\.$/, '') === label,
      );
      return cells.slice(i, i + 3);
    };
    const score = rowOf('Solvane Score');
    expect(score.map(text)).toEqual(['Solvane Score', '7.0', '5.0']);
    expect(score.map((c) => c.classList.contains('cmp-best'))).toEqual([false, true, false]);
    const land = rowOf('Land / acre');
    expect(land[0].querySelector('.est')).not.toBeNull();
    expect(land.slice(1).map((c) => c.classList.contains('cmp-best'))).toEqual([false, false]);
    expect(rowOf('Political lean').map(text)).toEqual(['Political lean', 'Conservative', '—']);
  });
});

describe('StatePage', () => {
  it('shows the error text when the state cannot be read, with a way back', async () => {
    const { state } = await load(fakeShell(() => rejectWith('not found')));
    const box = document.createElement('div');
    await state.StatePage(box, { params: ['ZZ'], query: {} });
    expect([...box.querySelectorAll('.empty-state > *')].map(text)).toEqual([
      'State not found',
      'not found',
      'Back to the states',
    ]);
    expect(box.querySelector('.empty-state a')!.getAttribute('href')).toBe('#/explore?tab=states');
  });

  it('sums the state’s counties and ranks them', async () => {
    const counties = [
      {
        fips: '01001',
        name: 'A',
        full_name: 'A County',
        score_overall: 8,
        land_cost_per_acre: 2000,
        population: 6_986_032,
        thow_status: 'allowed',
      },
      {
        fips: '01003',
        name: 'B',
        full_name: 'B County',
        score_overall: 2,
        land_cost_per_acre: 4000,
        population: 50,
        thow_status: 'unknown',
      },
      {
        fips: '01005',
        name: 'C',
        full_name: 'C County',
        score_overall: null,
        land_cost_per_acre: null,
        population: null,
        thow_status: 'prohibited',
      },
    ];
    const description = 'One.\n\nTwo.\n\nThree.';
    const { state } = await load(
      fakeShell((cmd) =>
        cmd === 'get_state'
          ? Promise.resolve({
              abbr: 'AL',
              name: 'Alabama',
              fips: '01',
              description,
              counties,
              zoning: [],
            })
          : cmd === 'pack_notes'
            ? Promise.resolve(NOTES)
            : rejectWith('unexpected ' + cmd),
      ),
    );
    const box = document.createElement('div');
    await state.StatePage(box, { params: ['AL'], query: {} });
    expect([...box.querySelectorAll('.st-stats .stat')].map(text)).toEqual([
      'Counties3',
      // The whole figure, as the pack's description prints it ("home to 6,986,082 people").
      'Population6,986,082',
      'Median land / acreest.$4,000',
      'THOW rules verified2 of 3',
    ]);
    expect([...box.querySelectorAll('.st-ranked-head > *')].map(text)).toEqual([
      'Counties, ranked',
      'Average score 5.0',
    ]);
    expect([...box.querySelectorAll('.st-desc p')].map(text)).toEqual(['One.', 'Two.']);
    box.querySelector<HTMLButtonElement>('.st-desc .link-btn')?.click();
    expect([...box.querySelectorAll('.st-desc p')].map(text)).toEqual(['One.', 'Two.', 'Three.']);
    expect([...box.querySelectorAll('.vt-row strong')].map(text)).toEqual([
      'A County',
      'B County',
      'C County',
    ]);
  });
});
