// @vitest-environment jsdom
// The shared vocabulary: catalogue, political buckets, settlement classes, zoning labels and
// rows, the score pictures and the continuum labels.
import { afterEach, describe, expect, it, vi } from 'vitest';
import fitRules from '../../../../tw-guides/templates/systems-fit.json';
import { politicalBucket } from '../lib/politics';
import type { ZoningRule } from '../lib/types';
import { METRIC_GROUPS, MetricCatalog, metricById } from './catalog';
import { ruccLabel } from './rucc';
import {
  SETTLEMENT_TYPES,
  settlementBadgeHtml,
  settlementCode,
  settlementIconSvg,
} from './settlement';
import { ScoreRing, chipList, scoreBar, tempRange } from './visuals';
import {
  isPermissiveStatus,
  isVerifiedStatus,
  pickZoningRows,
  zoningChip,
  zoningRuleRow,
  zoningStatusLabel,
} from './zoning';

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('catalogue', () => {
  it('lists the 28 pack metrics in order, then one fit metric per rule', () => {
    const ids = MetricCatalog.map((m) => m.id);
    expect(ids.slice(0, 28)).toEqual([
      'score_overall',
      'land_cost_per_acre',
      'home_value',
      'rent_median',
      'income_median',
      'score_tax',
      'score_land',
      'rainfall_in',
      'temp_min_f',
      'temp_max_f',
      'score_solar',
      'score_water',
      'population',
      'pop_density',
      'settlement',
      'age_median',
      'poverty',
      'unemployment',
      'score_pollution',
      'hazards_count',
      'pfas_sites',
      'disasters_10y',
      'thow_status',
      'composting_status',
      'min_sq_ft',
      'score_zoning',
      'pres_rep_pct',
      'politics',
    ]);
    const rules = [...fitRules.systems, ...fitRules.crops, ...fitRules.livestock];
    expect(ids.slice(28)).toEqual(rules.map((r) => 'fit:' + r.id));
    const earthship = metricById('fit:' + fitRules.systems[0].id);
    expect(earthship).toMatchObject({
      kind: 'categorical',
      group: 'Off-grid systems',
      label: fitRules.systems[0].label + ': fit',
      blurb: fitRules.systems[0].what,
      missingLabel: 'No data',
    });
    expect(metricById('fit:' + fitRules.livestock[0].id).group).toBe('Livestock');
    expect(METRIC_GROUPS).toEqual([
      'Solvane',
      'Land & Money',
      'Climate',
      'People',
      'Risk',
      'Zoning',
      'Politics',
      'Off-grid systems',
      'Crops',
      'Livestock',
    ]);
  });

  it('falls back to the Solvane Score for an unknown id', () => {
    expect(metricById('nope').id).toBe('score_overall');
    expect(metricById('rainfall_in').label).toBe('Annual rainfall');
  });

  it.each([
    ['land_cost_per_acre', 12500, '$12.5k'],
    ['rent_median', 950, '$950'],
    ['rainfall_in', 38.25, '38 in'],
    ['temp_min_f', -4.4, '-4°F'],
    ['pop_density', 15300, '15.3k/mi²'],
    ['min_sq_ft', 1000, '1,000 ft²'],
    ['pres_rep_pct', 61.6, '62%'],
    ['score_overall', 7, '7.0'],
    ['rainfall_in', null, '—'],
    ['min_sq_ft', NaN, '—'],
  ])('formats %s %s as %s', (id, value, text) => {
    const m = metricById(id);
    expect(m.kind === 'numeric' && m.fmt(value)).toBe(text);
  });
});

describe('politicalBucket', () => {
  it.each([
    ['R+9.9', 'Moderate'],
    ['R+10', 'Conservative'],
    [' even ', 'Moderate'],
    ['r + 12', 'Conservative'],
    ['D+10', 'Liberal'],
    ['D+9.9', 'Moderate'],
    ['LIBERAL', 'Liberal'],
    ['Lean Democrat', null],
    ['', null],
    [null, null],
  ])('%j → %j', (lean, bucket) => {
    expect(politicalBucket(lean)).toBe(bucket);
  });
});

describe('settlement classes', () => {
  it.each([
    [' Peri-urban ', 'peri_urban'],
    ['PERI URBAN', 'peri_urban'],
    ['peri--urban', 'peri_urban'],
    ['Remote', 'remote'],
    ['city', null],
    ['', null],
    [null, null],
    [3, null],
  ])('settlementCode(%j) is %j', (raw, code) => {
    expect(settlementCode(raw)).toBe(code);
  });

  it('draws its own icon per class and a dashed one for anything else', () => {
    const icons = SETTLEMENT_TYPES.map((t) => settlementIconSvg(t.id));
    expect(new Set(icons).size).toBe(6);
    expect(settlementIconSvg('castle')).toContain('stroke-dasharray');
    expect(settlementIconSvg('rural', 14)).toContain('width="14"');
  });

  it('badges a known class in its colour, titled with its hint', () => {
    const host = document.createElement('div');
    host.innerHTML = settlementBadgeHtml('Rural', { size: 'sm' });
    const badge = host.firstElementChild as HTMLElement;
    expect(badge.className).toBe('st-badge st-sm');
    expect(badge.getAttribute('style')).toBe('--st:var(--st-rural)');
    expect(badge.title).toBe('Rural: 6–40 people per sq mi — farms, small towns, room to breathe');
    expect(badge.querySelector('svg')!.getAttribute('width')).toBe('14');
    expect(badge.textContent).toBe('Rural');
    host.innerHTML = settlementBadgeHtml('remote', { title: false });
    expect((host.firstElementChild as HTMLElement).hasAttribute('title')).toBe(false);
    expect(host.querySelector('svg')!.getAttribute('width')).toBe('16');
    host.innerHTML = settlementBadgeHtml('<b>city</b>');
    const none = host.firstElementChild as HTMLElement;
    expect(none.className).toBe('st-badge st-none st-md');
    expect(none.title).toBe('Settlement type not in this pack yet');
    expect(none.textContent).toBe('—');
  });
});

describe('zoning statuses', () => {
  it.each([
    ['no_regulation', 'zoning_exists', 'No zoning'],
    ['allowed', 'zoning_exists', 'Allowed'],
    ['sometimes', 'septic', 'Required, with exemptions'],
    ['prohibited', 'thow', 'Not allowed'],
    [null, 'thow', 'Not yet verified'],
    ['sometimes', 'thow', 'Conditional'],
    ['conditional', 'zoning_exists', 'Zoned, permissive'],
    ['sometimes', 'zoning_exists', 'Zoned, permissive'],
    ['prohibited', 'building_permit', 'Permits required'],
    ['unknown', 'septic', 'Not yet verified'],
    ['toString', 'septic', 'Not yet verified'],
  ])('%s under %s reads %s', (status, topic, label) => {
    expect(zoningStatusLabel(status, topic)).toBe(label);
  });

  it.each([
    ['allowed', true, true, 'chip-allowed'],
    ['no_regulation', true, true, 'chip-allowed'],
    ['conditional', true, true, 'chip-sometimes'],
    ['sometimes', true, true, 'chip-sometimes'],
    ['prohibited', true, false, 'chip-prohibited'],
    ['unknown', false, false, 'chip-unknown'],
    [null, false, false, 'chip-unknown'],
  ])('%s: verified %s, permissive %s, %s', (status, verified, permissive, chip) => {
    expect(isVerifiedStatus(status)).toBe(verified);
    expect(isPermissiveStatus(status)).toBe(permissive);
    const node = zoningChip(status, 'thow');
    expect(node.className).toBe('chip ' + chip);
    expect(node.querySelector('.chip-hatch') !== null).toBe(!verified);
  });
});

function rule(extra: Partial<ZoningRule>): ZoningRule {
  return {
    jurisdiction: 'county:47155',
    topic: 'thow',
    status: 'allowed',
    value_num: null,
    summary: null,
    quote: null,
    citation: null,
    source_url: null,
    confidence: null,
    verified_by: null,
    verified_at: null,
    ...extra,
  };
}

describe('pickZoningRows', () => {
  it('prefers a verified county rule, then a verified state rule, then what exists', () => {
    const picked = pickZoningRows([
      rule({ topic: 'septic', status: 'unknown', summary: 'county septic' }),
      rule({
        jurisdiction: 'state:TN',
        topic: 'septic',
        status: 'allowed',
        summary: 'state septic',
      }),
      rule({ topic: 'thow', status: 'prohibited', summary: 'county thow' }),
      rule({ jurisdiction: 'state:TN', topic: 'thow', status: 'allowed', summary: 'state thow' }),
      rule({ topic: 'rainwater', status: 'unknown', summary: 'county rain' }),
      rule({ jurisdiction: 'state:TN', topic: 'rainwater', status: null, summary: 'state rain' }),
      rule({
        jurisdiction: 'state:TN',
        topic: 'greywater',
        status: 'unknown',
        summary: 'state grey',
      }),
    ]);
    expect(picked.map((r) => r.summary)).toEqual([
      'county thow',
      'state septic',
      'state grey',
      'county rain',
    ]);
    // A region's rule stands in for a state's.
    const regional = pickZoningRows([
      rule({ jurisdiction: 'county:E06000001', topic: 'adu', status: 'unknown', summary: 'area' }),
      rule({ jurisdiction: 'region:E', topic: 'adu', status: 'allowed', summary: 'region' }),
    ]);
    expect(regional.map((r) => r.summary)).toEqual(['region']);
  });

  it('orders topics by display order, unknown topics last as first met; the last rule of a side wins', () => {
    const picked = pickZoningRows([
      rule({ topic: 'zebra_crossing', summary: 'z' }),
      rule({ topic: 'livestock', summary: 'l' }),
      rule({ topic: 'aardvark', summary: 'a' }),
      rule({ topic: 'thow', summary: 'first' }),
      rule({ topic: 'thow', summary: 'second' }),
    ]);
    expect(picked.map((r) => r.summary)).toEqual(['second', 'l', 'z', 'a']);
    expect(pickZoningRows([])).toEqual([]);
  });
});

describe('zoningRuleRow', () => {
  const text = (node: Element, selector: string) =>
    node.querySelector(selector)?.textContent ?? null;

  it('writes every part of a full state rule', () => {
    const row = zoningRuleRow(
      rule({
        jurisdiction: 'state:TN',
        topic: 'septic',
        status: 'conditional',
        summary: 'Septic needed unless exempt.',
        quote: 'No dwelling shall…',
        citation: 'TCA 68-221',
        source_url: 'https://example.gov/rule',
        confidence: 0.72,
        verified_by: 'human',
        verified_at: '2026-03-01',
      }),
    );
    expect(text(row, '.zr-label')).toBe('Living without septic or sewer');
    expect(text(row, '.zr-hint')).toBe('Even with a composting toilet');
    expect(text(row, '.chip')).toBe('Required, with exemptions');
    expect(row.querySelector('.zr-mark')!.className).toBe('zr-mark zr-sometimes');
    expect(text(row, '.zr-summary')).toBe('Septic needed unless exempt.');
    expect(text(row, '.zr-quote')).toBe('“No dwelling shall…”');
    expect(text(row, '.zr-src')).toBe('TCA 68-221');
    expect(row.querySelector('.zr-conf')!.getAttribute('title')).toBe('Extraction confidence 72%');
    expect(text(row, '.zr-conf-text')).toBe('72% confidence');
    expect(text(row, '.zr-state')).toBe('State law · TN');
    expect(row.querySelector('.zr-state')!.getAttribute('title')).toBe(
      'No county rule found; this is the state-wide rule.',
    );
    expect(text(row, '.zr-by')).toBe('Checked by a person');
    expect(text(row, '.zr-at')).toBe('Verified Mar 2026');
  });

  it.each([
    ['human', 'Checked by a person'],
    ['phone', 'Confirmed by phone'],
    ['ai', 'Extracted by AI'],
    ['llm-v2', 'Extracted by AI'],
  ])('names the checker %s as "%s"', (by, label) => {
    expect(text(zoningRuleRow(rule({ verified_by: by })), '.zr-by')).toBe(label);
  });

  it.each([
    ['allowed', '1,000 sq ft minimum', 'zr-allowed', 'svg'],
    ['unknown', 'Legacy default 1,000 sq ft — unconfirmed', 'zr-unknown', null],
    ['prohibited', '1,000 sq ft minimum', 'zr-prohibited', 'svg'],
  ])('minimum size under status %s reads "%s"', (status, value, mark, icon) => {
    const row = zoningRuleRow(rule({ topic: 'min_sq_ft', status, value_num: 1000 }));
    expect(text(row, '.zr-value')).toBe(value);
    const m = row.querySelector('.zr-mark')!;
    expect(m.className).toBe('zr-mark ' + mark);
    expect(m.querySelector('svg') ? 'svg' : m.textContent === '?' ? null : 'other').toBe(icon);
  });

  it('leaves out what the rule does not have; an unknown topic reads as its words', () => {
    const row = zoningRuleRow(rule({ topic: 'tiny_barns', status: 'unknown' }));
    expect(text(row, '.zr-label')).toBe('tiny barns');
    expect(row.querySelector('.zr-hint')).toBeNull();
    for (const sel of ['.zr-value', '.zr-summary', '.zr-quote', '.zr-foot'])
      expect(row.querySelector(sel), sel).toBeNull();
  });

  it('links its source only for web addresses, opening them outside the app', () => {
    const open = vi.fn();
    vi.stubGlobal('open', open);
    const web = zoningRuleRow(rule({ source_url: 'http://county.example/zoning' }));
    const link = web.querySelector('a.zr-src') as HTMLAnchorElement;
    expect(link.textContent).toBe('Source');
    link.click();
    expect(open).toHaveBeenCalledWith('http://county.example/zoning', '_blank', 'noopener');
    for (const url of ['javascript:alert(1)', 'file:///etc/passwd', 'mailto:a@b.c', 'notaurl']) {
      const row = zoningRuleRow(rule({ source_url: url, citation: 'Code § 1' }));
      expect(row.querySelector('a'), url).toBeNull();
      expect(text(row, '.zr-src')).toBe('Code § 1');
    }
  });
});

describe('score pictures', () => {
  it.each([
    [64, ''],
    [84, 'of 10'],
  ])('a ring of size %i reads "%s" under the value', (size, of) => {
    const ring = ScoreRing(7.25, size);
    expect(ring.className).toBe('ring');
    expect(ring.title).toBe('Solvane Score');
    expect(ring.querySelector('.ring-of')!.textContent).toBe(of);
    expect(ring.querySelector('.ring-val')!.textContent).toBe('7.3');
    expect((ring.querySelector('.ring-val') as HTMLElement).style.fontSize).toBe(
      Math.round(size * 0.28) + 'px',
    );
  });

  it('fills the ring arc to the score share and adds "in" two frames later', async () => {
    const r = 84 / 2 - 6;
    const c = 2 * Math.PI * r;
    const ring = ScoreRing(2.5, 84, 'Land');
    const arc = ring.querySelector('.ring-arc')!;
    expect(Number(arc.getAttribute('stroke-dasharray'))).toBeCloseTo(c);
    expect(Number(arc.getAttribute('stroke-dashoffset'))).toBeCloseTo(c);
    expect(arc.getAttribute('style')).toBe(`--to:${c * 0.75}`);
    expect(ring.title).toBe('Land');
    expect(ring.classList.contains('in')).toBe(false);
    await new Promise((done) =>
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 0))),
    );
    expect(ring.classList.contains('in')).toBe(true);
    const empty = ScoreRing(null, 84);
    expect(empty.querySelector('.ring-val')!.textContent).toBe('—');
    expect(empty.querySelector('.ring-arc')!.getAttribute('style')).toBe(`--to:${c}`);
  });

  it('draws a score bar, a temperature range and chips', () => {
    const bar = scoreBar('Water', 6.4);
    expect((bar.querySelector('.sbar-fill') as HTMLElement).style.width).toBe('64%');
    expect(bar.querySelector('.sbar-val')!.textContent).toBe('6.4');
    expect((scoreBar('Water', null).querySelector('.sbar-fill') as HTMLElement).style.width).toBe(
      '0%',
    );
    const range = tempRange(0, 90)!;
    expect((range.querySelector('.trange-bar') as HTMLElement).style.left).toBe('20%');
    expect((range.querySelector('.trange-bar') as HTMLElement).style.width).toBe('60%');
    expect(range.querySelector('.trange-hi')!.textContent).toBe('90°');
    expect(tempRange(null, 90)).toBeNull();
    expect([...chipList(' wildfire, , flood ').children].map((c) => c.textContent)).toEqual([
      'wildfire',
      'flood',
    ]);
    const none = chipList(null);
    expect([none.className, none.textContent]).toEqual(['muted', '—']);
  });
});

describe('rural-urban continuum', () => {
  it.each([
    [1, 'Metro, 1 million+ people'],
    ['9', 'Nonmetro, under 5,000 urban people, not next to a metro'],
    [6.0, 'Nonmetro, 5,000–20,000 urban people, next to a metro'],
    [0, null],
    [2.5, null],
    ['', null],
    [null, null],
  ])('%j reads %j', (code, label) => {
    expect(ruccLabel(code)).toBe(label);
  });
});
