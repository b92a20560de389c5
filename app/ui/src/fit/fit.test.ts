// @vitest-environment jsdom
// The fit model: the rule file against the reference table, factor scores, results and reasons,
// the shared inputs of the fit layers and the layer values.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import ruleFile from '../../../../tw-guides/templates/systems-fit.json';
import reference from './fixtures/rule-table.json';
import type { TarnwickShell } from '../shell';
import { fakeShell } from '../../tests/fake-shell';
import {
  CROPS,
  evaluate,
  LIVESTOCK,
  levels,
  scores,
  SYSTEMS,
  type FitRecord,
  type FitRule,
} from './fit';

type FitModule = typeof import('./fit');

const RULE_KEYS = ['id', 'label', 'model', 'what', 'factors', 'cap'];
const FACTOR_KEYS = ['field', 'weight', 'good', 'ok', 'fair', 'bad', 'match', 'veto', 'say'];

function inOrder(keys: string[], order: string[]): boolean {
  const positions = keys.map((k) => order.indexOf(k));
  return positions.every((p, i) => p >= 0 && (i === 0 || p > positions[i - 1]));
}

function rule(id: string): FitRule {
  const found = [...SYSTEMS, ...CROPS, ...LIVESTOCK].find((r) => r.id === id);
  if (!found) throw new Error('no rule ' + id);
  return found;
}

describe('the rule file', () => {
  it('holds the 34 rules of the reference table, field for field and in key order', () => {
    expect(Object.keys(ruleFile)).toEqual([
      '_about',
      'derived',
      'levels',
      'systems',
      'crops',
      'livestock',
      'scores',
    ]);
    expect(Object.keys(ruleFile.derived)).toEqual(['solar_est', 'rolling_pct']);
    for (const group of ['systems', 'crops', 'livestock'] as const) {
      expect(ruleFile[group]).toEqual(reference[group]);
      for (const r of ruleFile[group] as unknown as Record<string, unknown>[]) {
        expect(inOrder(Object.keys(r), RULE_KEYS), `${String(r.id)} keys`).toBe(true);
        for (const f of r.factors as Record<string, unknown>[])
          expect(inOrder(Object.keys(f), FACTOR_KEYS), `${String(r.id)}.${String(f.field)}`).toBe(
            true,
          );
      }
    }
    expect([SYSTEMS.length, CROPS.length, LIVESTOCK.length]).toEqual([11, 15, 8]);
    expect(new Set([...SYSTEMS, ...CROPS, ...LIVESTOCK].map((r) => r.id)).size).toBe(34);
    expect(levels).toEqual([
      { id: 'great', min: 0.85, label: 'Great fit' },
      { id: 'good', min: 0.58, label: 'Good fit' },
      { id: 'possible', min: 0.3, label: 'Possible' },
      { id: 'poor', min: 0, label: 'Poor fit' },
    ]);
    expect(scores).toEqual({ good: 1, ok: 0.6, fair: 0.3 });
  });
});

// A one-factor rule isolates a factor of a real rule, so its score is the rule's score.
function onlyFactor(id: string, field: string): FitRule {
  const r = rule(id);
  return { ...r, cap: undefined, factors: r.factors.filter((f) => f.field === field) };
}

describe('evaluate', () => {
  // [what, rules, record, score, level, label, reasons]
  const cases: Array<
    [string, FitRule[], FitRecord, number | null, string | null, string, string[] | null]
  > = [
    [
      'earthship rain 25 in is good',
      [onlyFactor('earthship', 'rainfall_in')],
      { rainfall_in: 25 },
      1,
      'great',
      'Great fit',
      null,
    ],
    [
      'earthship rain 30 in is ok',
      [onlyFactor('earthship', 'rainfall_in')],
      { rainfall_in: 30 },
      0.6,
      'good',
      'Good fit',
      null,
    ],
    [
      'earthship rain 39 in is fair',
      [onlyFactor('earthship', 'rainfall_in')],
      { rainfall_in: 39 },
      0.3,
      'possible',
      'Possible',
      null,
    ],
    [
      'earthship rain 41 in scores 0',
      [onlyFactor('earthship', 'rainfall_in')],
      { rainfall_in: 41 },
      0,
      'poor',
      'Poor fit',
      null,
    ],
    // Veto ignored: 41 in only costs the rain factor's weight (summers 90°F, 2 freezing months count).
    [
      'earthship at 41 in rain is not vetoed',
      [rule('earthship')],
      { rainfall_in: 41, temp_max_f: 90, freeze_months: 2 },
      2 / 5,
      'possible',
      'Possible',
      null,
    ],
    [
      'wind on Plains is capped at good',
      [rule('wind')],
      { terrain: 'Plains' },
      0.8,
      'good',
      'Good fit',
      ['Plains (terrain only)'],
    ],
    [
      'root cellar: Coastal plain is bad',
      [onlyFactor('root_cellar', 'terrain')],
      { terrain: 'Coastal plain' },
      0,
      'poor',
      'Poor fit',
      null,
    ],
    [
      'root cellar: Hills pass a bad-only list',
      [onlyFactor('root_cellar', 'terrain')],
      { terrain: 'Hills' },
      1,
      'great',
      'Great fit',
      null,
    ],
    [
      'citrus 0 freezing months',
      [onlyFactor('citrus', 'freeze_months')],
      { freeze_months: 0 },
      1,
      'great',
      'Great fit',
      null,
    ],
    [
      'citrus 0.3 freezing months',
      [onlyFactor('citrus', 'freeze_months')],
      { freeze_months: 0.3 },
      0.6,
      'good',
      'Good fit',
      null,
    ],
    [
      'solar panels in the sun',
      [rule('solar_panels')],
      { lat: 30, rainfall_in: 20, snowfall_in: 10 },
      1,
      'great',
      'Great fit',
      ['sun 5.7 kWh/m²/day', '10 in snow'],
    ],
    [
      'yurt in a hard winter',
      [rule('yurt')],
      { temp_min_f: 0, rainfall_in: 50, snowfall_in: 100 },
      (0.6 * 2 + 0.6 * 2 + 0) / 5,
      'possible',
      'Possible',
      ['100 in snow', '0°F winter nights'],
    ],
    [
      'tiny home: no rule written out',
      [rule('tiny_home')],
      { thow_status: 'no_regulation', temp_min_f: 20 },
      1,
      'great',
      'Great fit',
      ['county rule: no rule', '20°F winter nights'],
    ],
    [
      'tiny home: unknown status is skipped',
      [rule('tiny_home')],
      { thow_status: 'unknown', temp_min_f: 5 },
      0.6,
      'good',
      'Good fit',
      ['5°F winter nights'],
    ],
    [
      'tiny home: empty status is skipped',
      [rule('tiny_home')],
      { thow_status: '', temp_min_f: -10 },
      0,
      'poor',
      'Poor fit',
      ['-10°F winter nights'],
    ],
    ['an empty record has no data', [rule('garden')], {}, null, null, 'No data', []],
    [
      'lat without rain gives no sun figure',
      [rule('solar_panels')],
      { lat: 30, snowfall_in: 10 },
      1,
      'great',
      'Great fit',
      ['10 in snow'],
    ],
    [
      'land cost grouped, settlement as words',
      [rule('cattle')],
      { land_cost_per_acre: 4500.4, settlement: 'peri_urban', rainfall_in: 10 },
      (0 + 1 + 0.6 * 2) / 5,
      'possible',
      'Possible',
      ['10 in rain', 'peri urban county'],
    ],
    [
      'words without match must match exactly',
      [onlyFactor('cattle', 'settlement')],
      { settlement: 'rural ' },
      0,
      'poor',
      'Poor fit',
      null,
    ],
  ];

  it.each(cases)('%s', (_what, rules, record, score, level, label, reasons) => {
    const [result] = evaluate(record, rules);
    if (score === null) expect(result.score).toBeNull();
    else expect(result.score).toBeCloseTo(score, 10);
    expect([result.level, result.levelLabel]).toEqual([level, label]);
    if (reasons) expect(result.reasons).toEqual(reasons);
  });

  it('puts strengths first from 0.58 and weaknesses first below it', () => {
    const made = (want: number): FitRule => ({
      id: 'x',
      label: 'X',
      model: 'x',
      what: '',
      factors: [
        { field: 'a', weight: 1, good: [1, 1], ok: [2, 2], fair: [3, 3], say: 'a {v}' },
        { field: 'b', weight: 1, good: [1, 1], say: 'b {v}' },
      ],
      cap: want,
    });
    const high = evaluate({ a: 1, b: 1 }, [made(0.58)])[0];
    expect([high.score, high.level, high.reasons]).toEqual([0.58, 'good', ['a 1', 'b 1']]);
    const mixed = { a: 2, b: 1 };
    const good = evaluate(mixed, [made(0.58)])[0];
    expect([good.level, good.reasons]).toEqual(['good', ['b 1', 'a 2']]);
    const possible = evaluate(mixed, [made(0.5799)])[0];
    expect([possible.score, possible.level, possible.reasons]).toEqual([
      0.5799,
      'possible',
      ['a 2', 'b 1'],
    ]);
  });

  it('sorts by score, no data last, equal scores in rule order', () => {
    const plain = (id: string, field: string): FitRule => ({
      id,
      label: id,
      model: id,
      what: '',
      factors: [{ field, weight: 1, good: [1, null], say: '{v}' }],
    });
    const rules = [
      plain('none', 'missing'),
      plain('zero', 'low'),
      plain('first', 'hi'),
      plain('second', 'hi'),
    ];
    expect(evaluate({ low: 0, hi: 5 }, rules).map((r) => r.system.id)).toEqual([
      'first',
      'second',
      'zero',
      'none',
    ]);
  });

  it('does not change the record it is given', () => {
    const record = { lat: 30, rainfall_in: 20 };
    evaluate(record, SYSTEMS);
    expect(record).toEqual({ lat: 30, rainfall_in: 20 });
  });
});

async function loadFit(shell: TarnwickShell): Promise<FitModule> {
  vi.resetModules();
  window.__TARNWICK__ = shell;
  return await import('./fit');
}

const TWO = { '01001': 0, '01003': 0 };

function packAnswers(overrides: Record<string, () => Promise<unknown>> = {}) {
  return (cmd: string, args: Record<string, unknown>): Promise<unknown> => {
    const field = String(args.metric ?? args.field);
    const custom = overrides[field];
    if (custom) return custom();
    if (cmd === 'county_metrics') {
      const values: Record<string, number | null> = {
        ...TWO,
        '01001': field === 'temp_min_f' ? 30 : 20,
        '01003': null,
      };
      return Promise.resolve({ metric: field, min: null, max: null, values });
    }
    if (cmd === 'county_categories')
      return Promise.resolve({
        field,
        values: {
          '01001': field === 'terrain' ? 'Plains' : null,
          '01005': field === 'thow_status' ? 'allowed' : null,
        },
      });
    return Promise.reject('unexpected ' + cmd);
  };
}

describe('fit layers', () => {
  beforeEach(() => {
    delete window.__TARNWICK__;
  });
  afterEach(() => {
    delete window.__TARNWICK__;
  });

  it('rates each county with one rule; an unknown rule gives null everywhere', async () => {
    const shell = fakeShell(packAnswers());
    const fit = await loadFit(shell);
    const wind = await fit.fitLayerValues('fit:wind');
    // 01003 has no value at all, so it is not among the inputs.
    expect(wind).toEqual({ field: 'fit:wind', values: { '01001': 'good', '01005': null } });
    expect(await fit.fitLayerValues('fit:nope')).toEqual({
      field: 'fit:nope',
      values: { '01001': null, '01005': null },
    });
    // Twelve columns, asked once for both layers.
    expect(vi.mocked(shell.invoke).mock.calls).toHaveLength(12);
  });

  it('gives every layer the level the full evaluation gives', async () => {
    const fit = await loadFit(fakeShell(packAnswers()));
    const inputs = await fit.fitInputs();
    for (const r of fit.ALL_RULES) {
      const layer = await fit.fitLayerValues('fit:' + r.id);
      for (const [code, record] of inputs)
        expect(layer.values[code], `${r.id} ${code}`).toBe(fit.evaluate(record, [r])[0].level);
    }
  });

  it('leaves a failing field out and keeps the others', async () => {
    const shell = fakeShell(packAnswers({ thow_status: () => Promise.reject('no such column') }));
    const fit = await loadFit(shell);
    const inputs = await fit.fitInputs();
    expect(inputs.get('01001')).toEqual(
      expect.objectContaining({ terrain: 'Plains', temp_min_f: 30 }),
    );
    expect([...inputs.values()].some((r) => 'thow_status' in r)).toBe(false);
    expect((await fit.fitLayerValues('fit:tiny_home')).values['01001']).toBe('great');
  });

  it('loads again after a failure and after a pack is opened', async () => {
    let fail = true;
    const base = packAnswers();
    const shell = fakeShell((cmd, args) => {
      if (cmd === 'open_pack')
        return Promise.resolve({ counts: { cities: 0, counties: 0, states: 0 }, year: 2026 });
      return fail ? Promise.reject('No data pack is open') : base(cmd, args);
    });
    const fit = await loadFit(shell);
    await expect(fit.fitInputs()).rejects.toEqual(new Error('No data pack is open'));
    fail = false;
    const first = await fit.fitInputs();
    expect(first.size).toBe(2);
    expect(await fit.fitInputs()).toBe(first);
    const { openPack } = await import('../lib/bridge');
    await openPack(2026);
    expect(await fit.fitInputs()).not.toBe(first);
  });
});
