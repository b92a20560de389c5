import { describe, expect, it, vi } from 'vitest';
import {
  EXPORT_PREVIEW_NOTE,
  createPreview,
  hazardsCount,
  normalizeCounty,
  type SampleName,
} from './preview';
import { politicalBucket } from './politics';

const STATES = [
  { abbr: 'TN', fips: '47', name: 'Tennessee' },
  { abbr: 'VT', fips: '50', name: 'Vermont' },
  { abbr: 'KY', fips: '21', name: 'Kentucky' },
];

const COUNTIES: Record<string, Record<string, unknown>> = {
  '47001': {
    state: 'TN',
    name: 'Anderson',
    full_name: 'Anderson County',
    score_overall: 6.1,
    hazards: 'Minimal',
    thow_status: 'sometimes',
    age_median: 0,
    lean: 'R+28',
  },
  '47003': {
    state: 'TN',
    name: 'Bedford',
    full_name: 'Bedford County',
    score_overall: 7.4,
    hazards: 'Tornado, , Flood',
    min_sq_ft: 400,
    composting_status: 'allowed',
  },
  '47005': {
    state: 'TN',
    name: 'Benton',
    full_name: 'Benton County',
    score_overall: 7.4,
    hazards: '',
    lean: 'even',
  },
  '47007': {
    state: 'TN',
    name: 'Bledsoe',
    full_name: 'Bledsoe County',
    score_overall: null,
    hazards: null,
    politics: 'Liberal',
    lean: 'D+2',
  },
  '50001': {
    state: 'VT',
    name: 'Addison',
    full_name: 'Addison County',
    score_overall: 8.0,
    min_sq_ft: 120,
    rainfall_in: 'n/a',
  },
  '21001': { state: 'KY', name: 'Adair', full_name: 'Adair County', score_overall: 5.0 },
  '99001': { state: 'ZZ', name: 'Tnland', full_name: 'Tnland County' },
};

const ZONING = {
  'county:47001': [{ jurisdiction: 'county:47001', topic: 'thow', status: 'allowed' }],
  'state:TN': [{ jurisdiction: 'state:TN', topic: 'min_sq_ft', status: 'conditional' }],
};

function fixture(files: Partial<Record<SampleName, unknown>>, failing: SampleName[] = []) {
  const fetcher = vi.fn(async (url: string) => {
    const name = url.replace('/sample/', '') as SampleName;
    if (failing.includes(name) || !(name in files)) return new Response('missing', { status: 404 });
    return new Response(JSON.stringify(files[name]), {
      headers: { 'Content-Type': 'application/json' },
    });
  });
  const waits: number[] = [];
  const preview = createPreview(fetcher, async (ms) => {
    waits.push(ms);
  });
  return { preview, fetcher, waits };
}

const full = () =>
  fixture({
    'counties.json': COUNTIES,
    'states.json': STATES,
    'zoning.json': ZONING,
    'systems.json': [{ id: 's1' }],
  });

describe('sample files', () => {
  it('fetches each file once, from /sample/', async () => {
    const { preview, fetcher } = full();
    await Promise.all([
      preview.countyMetrics('score_overall'),
      preview.getCounty('47001'),
      preview.search('ben'),
    ]);
    await preview.getState('TN');
    const urls = fetcher.mock.calls.map((c) => c[0]).sort();
    expect(urls).toEqual(['/sample/counties.json', '/sample/states.json', '/sample/zoning.json']);
  });

  it('fails with the file name when a file cannot be loaded', async () => {
    const { preview } = fixture({ 'states.json': STATES }, ['counties.json']);
    await expect(preview.getCounty('47001')).rejects.toEqual(
      new Error('Could not load sample/counties.json'),
    );
    await expect(preview.listSystems()).rejects.toEqual(
      new Error('Could not load sample/systems.json'),
    );
  });

  it('drops a failed load so that the next call fetches again', async () => {
    const body: Partial<Record<SampleName, unknown>> = {
      'counties.json': COUNTIES,
      'states.json': STATES,
      'zoning.json': ZONING,
    };
    const down = new Set<string>(['counties.json', 'zoning.json']);
    const fetcher = vi.fn(async (url: string) => {
      const name = url.replace('/sample/', '') as SampleName;
      if (down.has(name)) throw new TypeError('Failed to fetch');
      return new Response(JSON.stringify(body[name]));
    });
    const preview = createPreview(fetcher, async () => {});
    await expect(preview.getCounty('47001')).rejects.toEqual(
      new Error('Could not load sample/counties.json'),
    );
    await expect(preview.countyMetrics('score_overall')).rejects.toEqual(
      new Error('Could not load sample/counties.json'),
    );
    down.delete('counties.json');
    // the zoning file still fails: it reads as empty, and is asked for again later
    expect((await preview.getCounty('47001')).zoning).toHaveLength(6);
    down.delete('zoning.json');
    expect((await preview.getCounty('47001')).zoning.map((z) => z.jurisdiction)).toEqual([
      'county:47001',
      'state:TN',
    ]);
    await preview.getCounty('47003');
    const calls = fetcher.mock.calls.map((c) => c[0]);
    expect(calls.filter((u) => u === '/sample/counties.json')).toHaveLength(3);
    expect(calls.filter((u) => u === '/sample/zoning.json')).toHaveLength(2);
  });

  it('treats a missing zoning file as empty', async () => {
    const { preview } = fixture({ 'counties.json': COUNTIES, 'states.json': STATES });
    const county = await preview.getCounty('47003');
    expect(county.zoning.map((z) => z.topic)).toEqual([
      'thow',
      'composting_toilet',
      'min_sq_ft',
      'rainwater',
      'offgrid_power',
      'camping_own_land',
    ]);
  });
});

describe('normalised county rows', () => {
  it('applies every rule', () => {
    const row = normalizeCounty('47001', {
      fips: 'wrong',
      age_median: 0,
      thow_status: 'sometimes',
      composting_status: 'sometimes',
      lean: 'R+28',
    });
    expect(row.fips).toBe('47001');
    expect(row.age_median).toBeNull();
    expect(row.thow_status).toBe('conditional');
    expect(row.composting_status).toBe('conditional');
    for (const k of ['pfas_sites', 'disasters_10y', 'pres_rep_pct', 'settlement', 'rucc'])
      expect(row[k]).toBeNull();
    expect(row.politics).toBe('Conservative');
  });

  it('keeps a given politics and leaves politics absent without a lean', () => {
    expect(normalizeCounty('1', { lean: 'R+30', politics: 'Moderate' }).politics).toBe('Moderate');
    expect('politics' in normalizeCounty('1', {})).toBe(false);
    expect(normalizeCounty('1', { age_median: 41.2 }).age_median).toBe(41.2);
  });
});

describe('politicalBucket', () => {
  it.each([
    [null, null],
    ['', null],
    ['LIBERAL', 'Liberal'],
    ['moderate', 'Moderate'],
    ['Conservative', 'Conservative'],
    [' Even ', 'Moderate'],
    ['R+10', 'Conservative'],
    ['D+9.9', 'Moderate'],
    ['d + 12.5', 'Liberal'],
    ['R+9', 'Moderate'],
    ['R+', null],
    ['Swing', null],
    ['R+1e3', null],
  ])('%j → %j', (lean, want) => {
    expect(politicalBucket(lean)).toBe(want);
  });
});

describe('preview metrics and categories', () => {
  it.each([
    [null, null],
    ['', null],
    ['Minimal', 0],
    ['  minimal ', 0],
    ['Tornado, , Flood', 2],
    ['Wildfire', 1],
    [',,', 0],
  ])('hazards %j count %j', (text, want) => {
    expect(hazardsCount(text)).toBe(want);
  });

  it('answers hazards_count per county with min and max', async () => {
    const { preview } = full();
    const m = await preview.countyMetrics('hazards_count');
    expect(m.metric).toBe('hazards_count');
    expect(m.values['47001']).toBe(0);
    expect(m.values['47003']).toBe(2);
    expect(m.values['47005']).toBeNull();
    expect(m.values['47007']).toBeNull();
    expect([m.min, m.max]).toEqual([0, 2]);
  });

  it('counts only finite numbers', async () => {
    const { preview } = full();
    const m = await preview.countyMetrics('rainfall_in');
    expect(Object.values(m.values).every((v) => v === null)).toBe(true);
    expect([m.min, m.max]).toEqual([null, null]);
    const s = await preview.countyMetrics('score_overall');
    expect([s.min, s.max]).toEqual([5, 8]);
    expect(s.values['47007']).toBeNull();
  });

  it('reads lean for politics, falling back to politics', async () => {
    const { preview } = full();
    const c = await preview.countyCategories('politics');
    expect(c.values['47001']).toBe('R+28');
    expect(c.values['47007']).toBe('D+2');
    expect(c.values['21001']).toBeNull();
    const t = await preview.countyCategories('min_sq_ft');
    expect(t.field).toBe('min_sq_ft');
    expect(t.values['47003']).toBe('400');
  });
});

describe('preview county profile', () => {
  it('fails for a county that is not in the sample', async () => {
    const { preview } = full();
    await expect(preview.getCounty('99999')).rejects.toEqual(
      new Error('County 99999 is not in this pack'),
    );
  });

  it('ranks within the state, ties sharing a rank', async () => {
    const { preview } = full();
    expect((await preview.getCounty('47003')).rank).toBe(1);
    expect((await preview.getCounty('47005')).rank).toBe(1);
    expect((await preview.getCounty('47001')).rank).toBe(3);
    expect((await preview.getCounty('47007')).rank).toBeNull();
    expect((await preview.getCounty('50001')).rank).toBe(1);
  });

  it('lists county rules before state rules and adds empty lists', async () => {
    const { preview } = full();
    const c = await preview.getCounty('47001');
    expect(c.zoning.map((z) => z.jurisdiction)).toEqual(['county:47001', 'state:TN']);
    expect(c.cities).toEqual([]);
    expect(c.pfas).toEqual([]);
    expect(c.disasters).toEqual([]);
    expect(c.elections).toEqual([]);
    expect(c.thow_status).toBe('conditional');
  });

  it('makes six rows from the county summary when no rule is known', async () => {
    const { preview } = fixture({
      'counties.json': COUNTIES,
      'states.json': STATES,
      'zoning.json': {},
    });
    const rows = (await preview.getCounty('47003')).zoning;
    const byTopic = Object.fromEntries(rows.map((r) => [r.topic, r]));
    expect(
      rows.every(
        (r) =>
          r.jurisdiction === 'county:47003' &&
          r.quote === null &&
          r.citation === null &&
          r.source_url === null &&
          r.verified_at === null,
      ),
    ).toBe(true);
    expect(byTopic.thow).toMatchObject({
      status: 'unknown',
      summary: null,
      confidence: null,
      value_num: null,
    });
    expect(byTopic.composting_toilet).toMatchObject({
      status: 'allowed',
      summary: 'Allowed in some unincorporated areas; conditions vary by zone.',
      confidence: 0.4,
    });
    expect(byTopic.min_sq_ft).toMatchObject({
      status: 'conditional',
      value_num: 400,
      confidence: 0.4,
    });
    const vt = Object.fromEntries(
      (await preview.getCounty('50001')).zoning.map((r) => [r.topic, r]),
    );
    expect(vt.min_sq_ft).toMatchObject({ status: 'unknown', value_num: 120, summary: null });
    const anderson = Object.fromEntries(
      (await preview.getCounty('47001')).zoning.map((r) => [r.topic, r]),
    );
    expect(anderson.thow.status).toBe('conditional');
  });

  it('does not call a prohibited rule allowed', async () => {
    const { preview } = fixture({
      'counties.json': {
        '1': { state: 'TN', name: 'X', full_name: 'X County', thow_status: 'prohibited' },
      },
      'states.json': STATES,
    });
    const thow = (await preview.getCounty('1')).zoning[0];
    expect(thow).toMatchObject({
      topic: 'thow',
      status: 'prohibited',
      summary: null,
      confidence: 0.4,
    });
  });
});

describe('preview state profile', () => {
  it('fails for an unknown code, matched exactly', async () => {
    const { preview } = full();
    await expect(preview.getState('XX')).rejects.toEqual(new Error('State XX is not in this pack'));
    await expect(preview.getState('tn')).rejects.toEqual(new Error('State tn is not in this pack'));
  });

  it('reduces and orders the counties, unscored last, lean always null', async () => {
    const { preview } = full();
    const s = await preview.getState('TN');
    expect(s.name).toBe('Tennessee');
    expect(s.counties.map((c) => c.fips)).toEqual(['47003', '47005', '47001', '47007']);
    expect(Object.keys(s.counties[0]).sort()).toEqual([
      'composting_status',
      'fips',
      'full_name',
      'land_cost_per_acre',
      'lean',
      'name',
      'population',
      'rainfall_in',
      'rucc',
      'score_overall',
      'score_zoning',
      'settlement',
      'thow_status',
    ]);
    expect(s.counties.every((c) => c.lean === null)).toBe(true);
    expect(s.zoning.map((z) => z.topic)).toEqual(['min_sq_ft']);
  });

  it('gives three unknown rows without state rules', async () => {
    const { preview } = full();
    const s = await preview.getState('VT');
    expect(s.zoning.map((z) => [z.topic, z.status, z.summary])).toEqual([
      ['thow', 'unknown', null],
      ['composting_toilet', 'unknown', null],
      ['min_sq_ft', 'unknown', null],
    ]);
  });
});

describe('preview search', () => {
  it('ranks the state whose code equals the query first', async () => {
    const { preview } = full();
    const hits = await preview.search('tn');
    expect(hits[0]).toEqual({ kind: 'state', id: 'TN', label: 'Tennessee', sub: 'State' });
    // a county whose short name starts with the query comes after; its unknown state shows its code
    expect(hits[1]).toEqual({ kind: 'county', id: '99001', label: 'Tnland County', sub: 'ZZ' });
  });

  it('orders by score then label', async () => {
    const { preview } = full();
    const hits = await preview.search(' Ad ');
    expect(hits.map((h) => h.label)).toEqual(['Adair County', 'Addison County']);
    expect(hits[0].sub).toBe('Kentucky');
    const ky = await preview.search('ky');
    expect(ky[0].id).toBe('KY');
    const e = await preview.search('e');
    // states: name starts (1) before contains (3); counties: short name starts (2) before contains (4)
    const kinds = e.map((h) => `${h.kind}:${h.label}`);
    expect(kinds.indexOf('state:Tennessee')).toBeLessThan(kinds.indexOf('state:Vermont'));
  });

  it('answers [] for a blank query without loading anything', async () => {
    const { preview, fetcher } = full();
    expect(await preview.search('   ')).toEqual([]);
    expect(fetcher).not.toHaveBeenCalled();
  });

  it('answers at most 30 hits', async () => {
    const many: Record<string, unknown> = {};
    for (let i = 0; i < 45; i++)
      many[String(10000 + i)] = { state: 'TN', name: `Oak ${i}`, full_name: `Oak ${i} County` };
    const { preview } = fixture({ 'counties.json': many, 'states.json': STATES });
    const hits = await preview.search('oak');
    expect(hits.length).toBe(30);
  });
});

describe('preview library and exports', () => {
  it('reports two uninstalled packs and no active year', () => {
    const { preview } = full();
    const s = preview.libraryStatus();
    expect(s.active_year).toBeNull();
    expect(s.packs).toEqual([
      { installed: false, pack_id: 'us-2026', year: 2026 },
      { installed: false, pack_id: 'us-2025', year: 2025 },
    ]);
    expect(s.server).toMatch(/^https:\/\//);
  });

  it('counts the sample for openPack', async () => {
    const { preview } = full();
    expect(await preview.openPack(2026)).toEqual({
      counts: { cities: 0, counties: 7, states: 3 },
      year: 2026,
    });
  });

  it.each([
    ['guide:state:tn', 14],
    ['guide:state:VT', 11],
    ['guide:county:47001', 8],
  ])(
    'exportGuide %s counts %d pages after 900 ms and says it wrote nothing',
    async (sku, pages) => {
      const { preview, waits } = full();
      const r = await preview.exportGuide(sku, '~/Downloads/g.pdf');
      expect(waits).toEqual([900]);
      expect(r).toEqual({
        path: '~/Downloads/g.pdf',
        pages,
        preview: true,
        note: EXPORT_PREVIEW_NOTE,
      });
      expect(r.note).toMatch(/no file was written/);
    },
  );
});

describe('the shipped sample files', async () => {
  const files = {
    'counties.json': (await import('../../public/sample/counties.json')).default,
    'states.json': (await import('../../public/sample/states.json')).default,
    'zoning.json': (await import('../../public/sample/zoning.json')).default,
    'systems.json': (await import('../../public/sample/systems.json')).default,
    'listings.json': (await import('../../public/sample/listings.json')).default,
  };

  it('hold county rows keyed by their code, each in a listed state', async () => {
    const { preview } = fixture(files);
    const counties = await preview.counties();
    const states = new Set((await preview.listStates()).map((s) => s.abbr));
    expect(counties.has('47155')).toBe(true);
    for (const [code, row] of counties) {
      expect(row.fips).toBe(code);
      expect(code).toMatch(/^\d{5}$/);
      expect(states.has(row.state)).toBe(true);
      expect(typeof row.full_name).toBe('string');
    }
  });

  it('answer a search and a state profile', async () => {
    const { preview } = fixture(files);
    expect((await preview.search('tn'))[0]).toMatchObject({ kind: 'state', id: 'TN' });
    const tn = await preview.getState('TN');
    expect(tn.counties.length).toBeGreaterThan(0);
  });

  it('mark every listing as a sample', () => {
    for (const l of files['listings.json'] as Array<{ title: string; id: string }>) {
      expect(l.title).toMatch(/^Sample listing/);
      expect(l.id).toMatch(/^sample-/);
    }
  });
});
