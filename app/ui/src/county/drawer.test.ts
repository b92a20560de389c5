// @vitest-environment jsdom
// The county drawer against a fake bridge: stale answers, closing, the sections' texts, the
// estimate tags and source captions, and the failures.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TarnwickShell } from '../shell';
import { fakeShell as fakeShellOf, rejectWith } from '../../tests/fake-shell';

const NOTES = {
  columns: {
    rainfall_in: ['noaa-normals'],
    temp_min_f: ['noaa-normals'],
    race_white: ['census-2020'],
    land_cost_per_acre: ['model'],
  },
  derived: ['score_land'],
  modelled: ['land_cost_per_acre', 'home_value', 'rent_median'],
  sources: [
    { id: 'noaa-normals', name: 'NOAA 1981–2010 station normals' },
    { id: 'census-2020', name: 'Census 2020' },
    { id: 'model', name: 'Our model' },
  ],
};
const EMPTY_NOTES = { columns: {}, derived: [], modelled: [], sources: [] };

function rule(topic: string, status: string) {
  return {
    jurisdiction: 'county:01001',
    topic,
    status,
    value_num: null,
    summary: null,
    quote: null,
    citation: null,
    source_url: null,
    confidence: null,
    verified_by: null,
    verified_at: null,
  };
}

function county(code: string, extra: Record<string, unknown> = {}) {
  return {
    fips: code,
    state: 'AL',
    name: 'Autauga',
    full_name: 'Autauga County',
    score_overall: 6.2,
    score_land: 5,
    land_cost_per_acre: 4200,
    home_value: 180000,
    rent_median: 900,
    rainfall_in: 52,
    temp_min_f: 34,
    race_white: 70,
    race_black: 20,
    race_hispanic: 3,
    demo_year: 2020,
    zoning: [],
    cities: [],
    pfas: [],
    disasters: [],
    elections: [],
    rank: 3,
    ...extra,
  };
}

interface Fake {
  shell: TarnwickShell;
  answers: Map<string, () => Promise<unknown>>;
  notes: unknown;
}

function fakeShell(): Fake {
  const fake: Fake = { answers: new Map(), notes: NOTES, shell: null as unknown as TarnwickShell };
  fake.shell = fakeShellOf((cmd: string, args: Record<string, unknown>) => {
    if (cmd === 'list_states')
      return Promise.resolve([
        { abbr: 'AL', fips: '01', name: 'Alabama' },
        { abbr: 'VA', fips: '51', name: 'Virginia' },
      ]);
    if (cmd === 'pack_notes') return Promise.resolve(fake.notes);
    if (cmd === 'get_county') {
      const answer = fake.answers.get(String(args.fips));
      return answer ? answer() : rejectWith('not found');
    }
    return rejectWith('unexpected ' + cmd);
  });
  return fake;
}

async function setup(fake: Fake) {
  vi.resetModules();
  window.__TARNWICK__ = fake.shell;
  vi.stubGlobal(
    'fetch',
    vi.fn(() => Promise.reject(new Error('offline'))),
  );
  const drawer = await import('./drawer');
  const { bus } = await import('../lib/bus');
  const host = document.createElement('div');
  document.body.append(host);
  const d = drawer.mountCountyDrawer(host);
  return { d, bus, body: () => host.querySelector('.drawer-body') as HTMLElement };
}

async function settle(): Promise<void> {
  for (let i = 0; i < 10; i++) await new Promise((r) => setTimeout(r, 0));
}

function text(node: Element | null): string {
  return (node?.textContent ?? '').replace(/\s+/g, ' ').trim();
}

function sectionByHead(body: HTMLElement, head: string): HTMLElement {
  const found = [...body.querySelectorAll<HTMLElement>('.dr-section')].find((s) =>
    text(s.querySelector('.dr-head')).startsWith(head),
  );
  if (!found) throw new Error('no section ' + head);
  return found;
}

beforeEach(() => {
  document.body.replaceChildren();
});
afterEach(() => {
  delete window.__TARNWICK__;
  vi.unstubAllGlobals();
});

describe('county drawer', () => {
  it('shows only the second of two quick openings, the first answering last', async () => {
    const fake = fakeShell();
    let releaseFirst: () => void = () => undefined;
    fake.answers.set(
      '01001',
      () =>
        new Promise(
          (r) => (releaseFirst = () => r(county('01001', { full_name: 'First County' }))),
        ),
    );
    fake.answers.set('01003', () =>
      Promise.resolve(county('01003', { full_name: 'Second County' })),
    );
    const { d, bus, body } = await setup(fake);
    bus.emit('county:open', '01001');
    expect(body().querySelectorAll('.sk-bar')).toHaveLength(6);
    bus.emit('county:open', '01003');
    // The second opening draws first (its answer may wait on the drawer's lazily loaded parts)…
    await vi.waitFor(() => expect(text(body().querySelector('.dr-title'))).toBe('Second County'));
    // …and the first answer, arriving after it, changes nothing.
    releaseFirst();
    await settle();
    expect(text(body().querySelector('.dr-title'))).toBe('Second County');
    expect(d.isOpen()).toBe(true);
  });

  it('closes on Escape and on a route, each time announcing it once', async () => {
    const fake = fakeShell();
    fake.answers.set('01001', () => Promise.resolve(county('01001')));
    const { d, bus } = await setup(fake);
    const closed = vi.fn();
    bus.on('county:closed', closed);
    for (const close of [
      () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })),
      () => bus.emit('route'),
    ]) {
      bus.emit('county:open', '01001');
      await settle();
      close();
      expect([d.isOpen(), d.element.hidden]).toEqual([false, true]);
      close();
    }
    expect(closed).toHaveBeenCalledTimes(2);
  });

  it('leaves Escape to an open dialog', async () => {
    const fake = fakeShell();
    fake.answers.set('01001', () => Promise.resolve(county('01001')));
    const { d, bus } = await setup(fake);
    bus.emit('county:open', '01001');
    document.body.append(
      Object.assign(document.createElement('div'), { className: 'modal-backdrop' }),
    );
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(d.isOpen()).toBe(true);
  });

  it('counts verified rules and explains the rest', async () => {
    const fake = fakeShell();
    fake.answers.set('01001', () =>
      Promise.resolve(
        county('01001', {
          zoning: [rule('thow', 'allowed'), rule('adu', 'unknown'), rule('composting', 'unknown')],
        }),
      ),
    );
    const { bus, body } = await setup(fake);
    bus.emit('county:open', '01001');
    await settle();
    const rules = sectionByHead(body(), 'Can I live here?');
    expect(text(rules.querySelector('.dr-aside'))).toBe('1 of 3 verified');
    expect(text(rules.querySelector('.note-hatch'))).toBe(
      "2 of these rules haven't been verified for Autauga County yet. We're researching the county code; until then, check with the planning office.",
    );
  });

  it('reads election shares as fractions and places a lean on the spectrum', async () => {
    const fake = fakeShell();
    fake.answers.set('01001', () =>
      Promise.resolve(
        county('01001', {
          elections: [
            { year: 2016, rep: 0.5 },
            { year: 2020, rep: 0.62 },
          ],
          lean: 'R+24',
        }),
      ),
    );
    fake.answers.set('01003', () => Promise.resolve(county('01003', { lean: 'R+50' })));
    fake.answers.set('01005', () => Promise.resolve(county('01005', { lean: 'Moderate' })));
    const { bus, body } = await setup(fake);
    bus.emit('county:open', '01001');
    await settle();
    const legend = [...sectionByHead(body(), 'Politics').querySelectorAll('.vote-legend span')].map(
      text,
    );
    expect(legend).toEqual(['D 38%', '2020 presidential · R+24', 'R 62%']);
    const cases: Array<[string, string, string]> = [
      ['01003', '95%', 'R+50'],
      ['01005', '50%', 'Leans moderate'],
    ];
    for (const [code, left, label] of cases) {
      bus.emit('county:open', code);
      await settle();
      const politics = sectionByHead(body(), 'Politics');
      expect(politics.querySelector<HTMLElement>('.spectrum-dot')?.style.left).toBe(left);
      expect(text(politics.querySelectorAll('.vote-legend span')[1])).toBe(label);
    }
  });

  it('tags the modelled tiles and names the pack’s own sources', async () => {
    const fake = fakeShell();
    fake.answers.set('01001', () => Promise.resolve(county('01001')));
    const { bus, body } = await setup(fake);
    bus.emit('county:open', '01001');
    await settle();
    const tagged = [...body().querySelectorAll('.stat')]
      .filter((s) => s.querySelector('.est'))
      .map((s) => text(s.querySelector('.stat-label')).replace(/est\.$/, ''));
    expect(tagged).toEqual(['Land / acre', 'Home value', 'Median rent']);
    expect(text(sectionByHead(body(), 'Score breakdown').querySelector('.dr-derived'))).toBe(
      'Built partly from modelled estimates.',
    );
    expect(text(sectionByHead(body(), 'Climate & weather').querySelector('.dr-caption'))).toBe(
      'NOAA 1981–2010 station normals',
    );
    expect(text(sectionByHead(body(), 'Who lives here').querySelector('.fine'))).toMatch(
      /^Census 2020\. Race groups are non-Hispanic/,
    );
    const safety = sectionByHead(body(), 'Safety');
    expect(text(safety.querySelector('.muted'))).toBe('Not in this pack');
    expect(safety.textContent).not.toContain('County Health Rankings');
  });

  it('explains the score by the pack’s blend and says what the pack lacks', async () => {
    const fake = fakeShell();
    fake.notes = {
      ...NOTES,
      score: {
        method: 'Percentiles, then a weighted mean.',
        weights: { score_land: 0.5, score_water: 0.3, score_zoning: 0.2 },
        neutral: ['score_zoning'],
      },
      filled: { age_median: 0, score_zoning: 0, score_land: 3000, temp_min_f: 3100 },
    };
    const unknownState = { ...rule('thow', 'unknown'), jurisdiction: 'state:AL' };
    fake.answers.set('01001', () =>
      Promise.resolve(
        county('01001', {
          score_overall: null,
          population: 64,
          rank: null,
          score_water: 4.1,
          zoning: [unknownState, rule('septic', 'unknown'), rule('adu', 'unknown')],
        }),
      ),
    );
    const { bus, body } = await setup(fake);
    bus.emit('county:open', '01001');
    await settle();
    const scores = sectionByHead(body(), 'Score breakdown');
    const bars = [...scores.querySelectorAll('.sbar')].map((b) => [
      text(b.querySelector('.sbar-label')),
      text(b.querySelector('.sbar-val')),
    ]);
    expect(bars).toEqual([
      ['Land cost50%', '5.0'],
      ['Water30%', '4.1'],
      ['Rules and building code20%', 'neutral (no data)'],
    ]);
    expect(text(scores.querySelector('.dr-caption'))).toBe(
      'Weighted 0–10 blend of land cost 50%, water 30%; neutral (no data), counted as 5: rules and building code 20%.',
    );
    expect(text(scores.querySelector('.dr-method p'))).toBe('Percentiles, then a weighted mean.');
    // Unranked, and said why.
    expect(text(body().querySelector('.dr-unranked'))).toBe('Not ranked: fewer than 1,000 people');
    expect(text(body().querySelector('.dr-hero .ring-of'))).toBe('not ranked');
    // A column the pack holds for no county; the "—" stays for one county's gap.
    const tiles = Object.fromEntries(
      [...body().querySelectorAll('.stat')].map((t) => [
        text(t.querySelector('.stat-label')).replace(/est\.$/, ''),
        text(t.querySelector('.stat-value')),
      ]),
    );
    expect([tiles['Median age'], tiles.Poverty]).toEqual(['Not in this pack', '—']);
    // No rule researched: one line, the rows behind a disclosure, no "State law" tag.
    const rules = body().querySelector('.dr-rules')!;
    expect(text(rules.querySelector('.note-hatch'))).toBe(
      'None of the 3 rules has been researched for Autauga County yet: check with the planning office before you buy.',
    );
    expect(text(rules.querySelector('details > summary'))).toBe('Show the 3 rules');
    expect(rules.querySelectorAll('details .zr')).toHaveLength(3);
    expect(rules.querySelector('.zr-state')).toBeNull();
  });

  it('tags a row with state law only where a state rule decides it', async () => {
    const fake = fakeShell();
    const stateRule = { ...rule('septic', 'allowed'), jurisdiction: 'state:AL' };
    fake.answers.set('01001', () =>
      Promise.resolve(county('01001', { zoning: [stateRule, rule('thow', 'unknown')] })),
    );
    const { bus, body } = await setup(fake);
    bus.emit('county:open', '01001');
    await settle();
    const rules = body().querySelector('.dr-rules')!;
    expect(rules.querySelector('details')).toBeNull();
    expect([...rules.querySelectorAll('.zr-state')].map(text)).toEqual(['State law · AL']);
  });

  it('keeps its own captions for a pack without notes', async () => {
    const fake = fakeShell();
    fake.notes = EMPTY_NOTES;
    fake.answers.set('01001', () => Promise.resolve(county('01001')));
    const { bus, body } = await setup(fake);
    bus.emit('county:open', '01001');
    await settle();
    expect(body().querySelector('.est')).toBeNull();
    expect(text(sectionByHead(body(), 'Climate & weather').querySelector('.dr-caption'))).toBe(
      'NOAA 1995–2024 averages',
    );
    expect(text(sectionByHead(body(), 'Who lives here').querySelector('.fine'))).toMatch(
      /^Census ACS 5-year estimates 2016–2020\. Race/,
    );
    expect(text(sectionByHead(body(), 'Safety'))).toContain(
      'Source: County Health Rankings & Roadmaps (FBI Uniform Crime Reporting violent crime; CDC NCHS homicides)',
    );
  });

  it('shows the fourteen parts in order, the fit sections among them', async () => {
    const fake = fakeShell();
    fake.answers.set('01001', () => Promise.resolve(county('01001', { lat: 32.5, lng: -86.6 })));
    const { bus, body } = await setup(fake);
    bus.emit('county:open', '01001');
    await settle();
    const heads = [...body().querySelectorAll('.dr-head')].map(text);
    expect(heads).toEqual([
      'Explore this county',
      'Can I live here?0 of 0 verified',
      'Off-grid systems',
      'What grows here',
      'Livestock',
      'Score breakdown',
      'Climate & weather',
      'Risk',
      'Who lives here',
      'Safety',
      'Politics',
      'Cities & towns',
    ]);
    expect(body().querySelectorAll('.dr-link')).toHaveLength(6);
    expect(body().querySelector('.fit-tile')?.getAttribute('title')).toBeTruthy();
  });

  it.each([
    [
      'an unknown code',
      () => rejectWith('not found'),
      "This county isn't in the current pack. not found",
      false,
    ],
    ['no pack', () => rejectWith('No data pack is open', 'no_pack'), null, true],
  ] as const)('shows the failure for %s', async (_what, answer, note, nopack) => {
    const fake = fakeShell();
    fake.answers.set('99999', answer);
    const { bus, body } = await setup(fake);
    bus.emit('county:open', '99999');
    await settle();
    if (note) expect(text(body().querySelector('.note-hatch'))).toBe(note);
    expect(body().querySelector('.nopack-compact') !== null).toBe(nopack);
  });
});
