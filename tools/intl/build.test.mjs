// The country data builder on a tiny country: two regions, three areas and a few places, one just
// off the coast and one far out at sea.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { writeCountries, builtAt } from './build.mjs';
import { countryTable } from './table.mjs';
import { ESTIMATES } from './document.mjs';
import { blend, settlementOf, upperMedian } from './model.mjs';

// Squares written the GeoJSON way round (counter-clockwise), as most sources are.
const square = (x0, y0, x1, y1) => ({
  type: 'Polygon',
  coordinates: [
    [
      [x0, y0],
      [x1, y0],
      [x1, y1],
      [x0, y1],
      [x0, y0],
    ],
  ],
});
const STATES = [
  ['1', 'AAA', 'Alpha'],
  ['2', 'BBB', 'Beta'],
];
const ENTRY = {
  name: 'Testland',
  topology: 'tl-test',
  attribution: 'Test boundaries (public domain).',
  states: [
    { id: '1', code: 'AAA', name: 'Alpha' },
    { id: '2', code: 'BBB', name: 'Beta' },
  ],
  counties: [
    { id: '1001', state: '1', name: 'West', source: 'W' },
    { id: '1002', state: '1', name: 'East', source: 'E' },
    { id: '2001', state: '2', name: 'North', source: 'N' },
  ],
};
const FEATURES = [
  { id: '1001', state: '1', name: 'West', source: 'W', geometry: square(0, 0, 1, 1) },
  { id: '1002', state: '1', name: 'East', source: 'E', geometry: square(1, 0, 2, 1) },
  { id: '2001', state: '2', name: 'North', source: 'N', geometry: square(0, 1, 2, 2) },
];
const city = (cityId, name, featureCode, population, lng, lat) => ({
  cityId,
  name,
  country: 'TL',
  featureCode,
  adminCode: '',
  population,
  loc: { type: 'Point', coordinates: [lng, lat] },
});
const CITIES = [
  city(1, 'Alphaville', 'PPLA', 5000, 0.5, 0.5),
  city(2, 'Eastport', 'PPL', 3000, 1.5, 0.5),
  city(3, 'Shoreham', 'PPL', 2000, 1.5, -0.05), // 5.6 km off East's southern edge
  city(4, 'Farout', 'PPL', 9000, 1.5, -0.5), // 55 km out: dropped
  city(5, 'Oldtown', 'PPLH', 7000, 0.5, 1.5), // historical: left out
  city(6, 'Westside', 'PPLX', 100000, 0.4, 0.4), // a section of Alphaville: left out
  city(7, 'Northam', 'PPLC', 8000, 0.5, 1.5),
  city(8, 'Elsewhere', 'PPL', 4000, 0.5, 0.5), // another country's place
  city(9, 'Nofigure', 'PPL', 0, 1.5, 0.5), // no population figure: left out
  city(10, 'Hamlet', 'PPLA', 999, 1.5, 1.5), // under 1,000 people: left out
  city(11, 'EASTPORT', 'PPL', 2500, 1.6, 0.6), // Eastport listed again: counted once, the larger
];
CITIES[7].country = 'XX';
const FACTS = {
  tl: {
    iso: '999',
    alpha2: 'TL',
    currency: 'EUR',
    region: ['Shire', 'Shires'],
    local: ['Parish', 'Parishes'],
    firstLevel: true,
  },
};
const REGISTRY = { countries: { tl: ENTRY } };
const SOURCES = { tl: { features: FEATURES, states: STATES } };

function build(env = { SOURCE_DATE_EPOCH: '1767225600' }) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'intl-test-'));
  try {
    writeCountries({
      out,
      sources: SOURCES,
      registry: REGISTRY,
      cities: CITIES,
      env,
      countries: FACTS,
    });
    return Object.fromEntries(
      fs
        .readdirSync(out)
        .sort()
        .map((f) => [f, fs.readFileSync(path.join(out, f))]),
    );
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
}

test("areas carry the registry's ids, names and regions, with figures from their outlines", () => {
  const doc = JSON.parse(build()['tl.json']);
  const rows = doc.counties.rows.map((r) =>
    Object.fromEntries(doc.counties.cols.map((c, i) => [c, r[i]])),
  );
  assert.deepEqual(
    rows.map((r) => [r.fips, r.state, r.name]),
    [
      ['1001', 'AAA', 'West'],
      ['1002', 'AAA', 'East'],
      ['2001', 'BBB', 'North'],
    ],
  );
  assert.deepEqual(
    doc.states.map((s) => [s.abbr, s.fips, s.name]),
    [
      ['AAA', '1', 'Alpha'],
      ['BBB', '2', 'Beta'],
    ],
  );
  // A degree square at the equator is about 4,773 sq mi; its centre is its centroid.
  assert.ok(Math.abs(rows[0].area_sq_mi - 4773) < 10, `area ${rows[0].area_sq_mi}`);
  assert.ok(Math.abs(rows[0].lat - 0.5) < 0.01 && Math.abs(rows[0].lng - 0.5) < 0.01);
  assert.ok(rows[2].area_sq_mi > 1.99 * rows[0].area_sq_mi);
  for (const r of rows) assert.equal(r.rucc, null);
});

test('places go to the area holding them, a coastal one to the nearest area within 10 km', () => {
  const doc = JSON.parse(build()['tl.json']);
  assert.deepEqual(doc.towns, {
    AAA: [
      ['Alphaville', '1001', 5000],
      ['Eastport', '1002', 3000],
      ['Shoreham', '1002', 2000],
    ],
    BBB: [['Northam', '2001', 8000]],
  });
  const population = Object.fromEntries(doc.counties.rows.map((r) => [r[0], r[7]]));
  assert.deepEqual(population, { 1001: 5000, 1002: 5000, 2001: 8000 });
  assert.deepEqual(
    doc.states.map((s) => [s.population, s.capital]),
    [
      [10000, 'Alphaville'],
      [8000, 'Northam'],
    ],
  );
});

test('regions that are not first-level divisions have no capital', () => {
  const table = countryTable({
    cc: 'tl',
    entry: ENTRY,
    features: FEATURES,
    states: STATES,
    places: [{ id: 1, name: 'Seat', kind: 'PPLA', population: 2000, lng: 0.5, lat: 0.5 }],
    firstLevel: false,
  });
  assert.deepEqual(
    table.regions.map((r) => r.capital),
    [null, null],
  );
});

test('index counts match the file; estimates are listed and money, climate and rules stay empty', () => {
  const files = build();
  const index = JSON.parse(files['index.json']);
  const doc = JSON.parse(files['tl.json']);
  assert.equal(index.year, 2026);
  assert.deepEqual(
    index.countries.map((c) => [c.code, c.iso, c.regions, c.locals, c.region.many, c.local.one]),
    [['tl', '999', 2, 3, 'Shires', 'Parish']],
  );
  assert.equal(index.countries[0].score, upperMedian(doc.states.map((s) => s.solvane_score)));
  for (const column of [
    'population',
    'pop_density',
    'settlement',
    'solar_kwh_m2_day',
    'score_solar',
    'score_community',
    'score_overall',
  ]) {
    assert.equal(typeof doc.estimates[column], 'string', column);
  }
  assert.deepEqual(doc.estimates, ESTIMATES);
  // The score's method reads in the legend's words, never as column names.
  assert.doesNotMatch(doc.estimates.score_overall, /score_|_/);
  assert.match(doc.estimates.score_overall, /sun 22\.2% and room \(low density\) 11\.1%/);
  const model = doc.sources.find((s) => s.id === 'tarnwick-model');
  assert.deepEqual(model.columns.sort(), Object.keys(ESTIMATES).sort());
  assert.ok(doc.sources.some((s) => s.name === ENTRY.attribution));
  assert.ok(doc.sources.some((s) => /GeoNames/.test(s.name)));
  assert.ok(doc.counties.avg_cols.length >= 20);
  const avg = (code, column) => doc.counties.avg[code][doc.counties.avg_cols.indexOf(column)];
  for (const column of [
    'land_cost_per_acre',
    'home_value',
    'income_median',
    'rent_median',
    'rainfall_in',
    'temp_min_f',
    'score_tax',
    'score_zoning',
  ]) {
    assert.equal(avg('AAA', column), null, column);
  }
  for (const s of doc.states) {
    assert.equal(avg(s.abbr, 'score_overall'), s.solvane_score);
    assert.deepEqual([s.median_score, s.weighted_score], [s.solvane_score, s.solvane_score]);
    assert.deepEqual(
      [s.summary, s.local_note, s.rules_checked_at, s.property_tax_rate, s.csi_total],
      [null, null, null, null, null],
    );
  }
  assert.deepEqual(doc.zoning, { AAA: [], BBB: [] });
});

test('two runs give the same bytes, and SOURCE_DATE_EPOCH sets built_at', () => {
  const a = build();
  const b = build();
  assert.deepEqual(Object.keys(a), ['index.json', 'tl.json']);
  for (const f of Object.keys(a)) assert.ok(a[f].equals(b[f]), f);
  assert.equal(JSON.parse(a['tl.json']).built_at, '2026-01-01T00:00:00Z');
  assert.equal(builtAt({ SOURCE_DATE_EPOCH: '0' }), '1970-01-01T00:00:00Z');
  assert.throws(() => builtAt({ SOURCE_DATE_EPOCH: 'soon' }), /SOURCE_DATE_EPOCH/);
});

test('a source that disagrees with the registry stops the build, naming the area', () => {
  const cases = [
    [
      'an area moved to another region',
      FEATURES.map((f) => (f.id === '1002' ? { ...f, state: '2' } : f)),
      STATES,
      /area 1002 .*region 2/,
    ],
    [
      'a changed source code',
      FEATURES.map((f) => (f.id === '2001' ? { ...f, source: 'N2' } : f)),
      STATES,
      /area 2001 .*source code N2/,
    ],
    [
      'an area the registry lacks',
      [...FEATURES, { ...FEATURES[0], id: '1003', name: 'Extra' }],
      STATES,
      /area 1003 \(Extra\) .*not in/,
    ],
    ['an area the source lacks', FEATURES.slice(0, 2), STATES, /area 2001 \(North\) .*missing/],
    [
      'a renamed region code',
      FEATURES,
      [
        ['1', 'AAA', 'Alpha'],
        ['2', 'BBX', 'Beta'],
      ],
      /regions .*differ/,
    ],
  ];
  for (const [why, features, states, message] of cases) {
    assert.throws(
      () =>
        countryTable({ cc: 'tl', entry: ENTRY, features, states, places: [], firstLevel: true }),
      (e) => /^tl: /.test(e.message) && message.test(e.message),
      why,
    );
  }
});

test("the free pack's rules: density bands, the upper median and the blend", () => {
  const bands = [
    [null, null],
    [5.9, 'remote'],
    [6, 'rural'],
    [39.9, 'rural'],
    [40, 'peri_urban'],
    [200, 'suburban'],
    [800, 'urban'],
    [2500, 'megacity'],
  ];
  for (const [density, want] of bands) assert.equal(settlementOf(density), want, String(density));
  assert.equal(upperMedian([6.0, 4.8, 5.3, 5.1]), 5.3);
  assert.equal(upperMedian([]), null);
  // Only the neutral parts known: the neutral 5.
  assert.equal(blend({}), 5);
  // Sun 10 and room 0 with the neutral parts: (0.2·5 + 0.1·5 + 0.1·10 + 0.05·0) / 0.45.
  assert.equal(blend({ score_solar: 10, score_community: 0 }), 5.6);
});
