// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { locationCard, ruleStatus, taxPercent, type LocationCounty } from './location-card';

function paint(county: LocationCounty | null, sunHours?: number) {
  const el = document.createElement('div');
  el.innerHTML = locationCard(county, { sunHours }).text;
  const tiles: Record<string, [string | null | undefined, string | null]> = Object.fromEntries(
    [...el.querySelectorAll('.lc-tile')].map((t) => [
      t.querySelector('small')?.textContent ?? '',
      [
        t.querySelector('b')?.textContent,
        /is-(\w+)/.exec(t.querySelector('.dp-dot')?.className ?? '')?.[1] ?? null,
      ],
    ]),
  );
  return { el, tiles, groups: [...el.querySelectorAll('.lc-group h4')].map((h) => h.textContent) };
}

const SEVIER = {
  name: 'Sevier County',
  state: 'TN',
  settlement: 'peri_urban',
  terrain: 'Mountains',
  score_overall: 6.84,
  score_land: 5.1,
  score_solar: 0.2,
  rainfall_in: 51.6,
  temp_min_f: 26,
  freeze_months: 3,
  land_cost_per_acre: 18250,
  property_tax_rate: 0.0054,
  thow_status: 'conditional',
  composting_status: 'needs_permit',
  crime_violent: 260,
  crime_violent_us: 380,
  pfas_sites: 2,
  hazards: 'Flood, Winter storm; Wildfire',
};

describe('the location card', () => {
  it('shows the county, its score bars and the tiles whose fields it has', () => {
    const { el, tiles, groups } = paint(SEVIER, 4.46);
    expect(el.querySelector('.lc-head')?.textContent?.replace(/\s+/g, ' ').trim()).toBe(
      'Sevier CountyTN · Mountains · Edge of town Change',
    );
    expect(el.querySelector('.lc-score b')?.textContent).toBe('6.8');
    const bars = [...el.querySelectorAll('.lc-bars li')];
    expect(
      bars.map((b) => [b.getAttribute('title'), (b.querySelector('i') as HTMLElement).style.width]),
    ).toEqual([
      ['Land: 5.1 of 10', '51%'],
      ['Sun: 0.2 of 10', '4%'],
    ]);
    expect(groups).toEqual(['Climate', 'Money', 'Rules', 'Safety']);
    expect(tiles).toMatchObject({
      'full sun a day': ['4.5 h', null],
      'rain a year': ['52 in', null],
      'months of frost': ['3', null],
      'property tax': ['0.54%', null],
      'tiny house on wheels': ['Conditional', 'check'],
      'composting toilet': ['Needs permit', 'unknown'],
      'violent crimes per 100k': ['260 (US 380)', 'ok'],
      'PFAS sites': ['2', 'check'],
    });
    expect(tiles['snow a year']).toBeUndefined();
    expect([...el.querySelectorAll('.lc-chip')].map((c) => c.textContent)).toEqual([
      'Flood',
      'Winter storm',
      'Wildfire',
    ]);
  });

  it.each([
    [380, 'ok'],
    [570, 'check'],
    [571, 'no'],
  ])('violent crime %d against the US 380 is %s', (crime, dot) => {
    expect(
      paint({ crime_violent: crime, crime_violent_us: 380 }).tiles['violent crimes per 100k']?.[1],
    ).toBe(crime <= 380 ? 'ok' : dot);
  });

  it.each([
    [{ lean: 'R+58', pres_year: 2020 }, { '2020 vote lean': ['R+58', null] }],
    [{ lean: 'D+3' }, { 'vote lean': ['D+3', null] }],
    [{ lean: '', pres_year: 2020 }, {}],
  ])('the vote lean of %j', (county, want) => {
    const { tiles } = paint(county);
    expect(Object.fromEntries(Object.entries(tiles).filter(([k]) => k.includes('vote')))).toEqual(
      want,
    );
  });

  it('asks for a county without one, names an unnamed one, and keeps its text as text', () => {
    expect(paint(null).el.textContent).toContain('No place picked yet.');
    expect(paint({ state: 'TN' }).el.querySelector('.lc-head b')?.textContent).toBe('This county');
    const evil = paint({ name: '<img src=x onerror=alert(1)>', soil_type: '<b>x</b>' });
    expect(evil.el.querySelector('img, .lc-tile b b')).toBeNull();
    expect(evil.tiles.soil?.[0]).toBe('<b>x</b>');
  });

  it.each([
    ['allowed', 'Allowed'],
    ['No_Regulation', 'No rules'],
    ['prohibited', 'Not allowed'],
  ])('status %s reads %s', (status, word) => {
    expect(ruleStatus(status).word).toBe(word);
  });

  it('reads tax rates above 0.2 as percents already', () => {
    expect([taxPercent(0.0054), taxPercent(0.54), taxPercent(1.2)]).toEqual([
      '0.54%',
      '0.54%',
      '1.20%',
    ]);
  });
});
