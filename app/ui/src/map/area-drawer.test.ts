// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AreaProfileDrawer, areaDrawerElement, closeAreaDrawer } from './area-drawer';
import { countryFromData } from './intl';
import { countryData } from './fixtures/intl-country';

const country = countryFromData(countryData());
const escape = () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
const body = () => areaDrawerElement()?.querySelector('.intl-profile') as HTMLElement;
const headings = () => Array.from(body().querySelectorAll('h3'), (h) => h.firstChild?.textContent);

describe('the area drawer', () => {
  beforeEach(() => {
    document.body.replaceChildren();
    const main = document.createElement('main');
    document.body.append(main);
  });
  afterEach(() => closeAreaDrawer());

  it('shows every section in order, with the estimates marked and the sources last', () => {
    AreaProfileDrawer(country, '3013');
    const aside = areaDrawerElement();
    expect(aside?.className).toBe('drawer intl-drawer open');
    expect(aside?.getAttribute('aria-label')).toBe('Area profile');
    expect(aside?.hidden).toBe(false);
    expect(body().querySelector('.dr-title')?.textContent).toBe('Tokyo');
    expect(body().querySelector('.dr-place-line')?.textContent).toBe('Kantō, Japan');
    expect(body().querySelector('.dr-hero')?.textContent?.toLowerCase()).toContain(
      '3013prefecture profile',
    );
    // The settlement class is drawn from the estimated population: no size word is claimed.
    expect(Array.from(body().querySelectorAll('.dr-chips .chip'), (c) => c.textContent)).toEqual([
      '10.5M people est.',
      '845 sq mi',
    ]);
    // No climate figure for Tokyo: no Climate section.
    expect(headings()).toEqual(['Score breakdown', 'Can I live here?', 'Towns', 'Kantō']);
    // Only the figures the file holds for Tokyo: its region has no money, age or rain figure.
    expect(Array.from(body().querySelectorAll('.stat-label'), (s) => s.textContent)).toEqual([
      'Density',
      'Sun',
    ]);
    expect(Array.from(body().querySelectorAll('.stat-value'), (s) => s.textContent)).toEqual([
      '12.5k/mi² est.',
      '5.0 kWh/m²/day est.',
    ]);
    // The parts are named as the legend and the county drawer name them.
    const parts = Array.from(
      body().querySelectorAll('.sbar-label'),
      (l) => l.firstChild?.textContent,
    );
    expect(parts.length).toBeGreaterThan(0);
    for (const part of parts) expect(['Sun', 'Room (low density)']).toContain(part);
    expect(body().textContent).not.toContain('—');
    expect(body().textContent).toContain('Rules across Kantō');
    expect(body().textContent).toContain('No region-wide rules in the guide data.');
    expect(body().textContent).toContain(
      "Each prefecture's own rules, with the number to call, are in its PDF guide.",
    );
    expect(Array.from(body().querySelectorAll('.dr-towns li'), (li) => li.textContent)).toEqual([
      'Tokyo8.3M',
      'Hachiōji579.4k',
    ]);
    expect(body().lastElementChild?.textContent).toBe(
      'Sources: Test boundaries (MLIT); GeoNames places (CC BY 4.0).',
    );
    expect(body().querySelector('.dr-sources')?.className).toContain('fine');
    // The ring's score is an estimate; an unmarked figure (area) has no tag.
    expect(body().querySelector('.dr-ring .est')).not.toBeNull();
  });

  it("lists the region's rules, note, capital and check date; money in the country's currency", () => {
    vi.spyOn(navigator, 'language', 'get').mockReturnValue('en-US');
    AreaProfileDrawer(country, '5027');
    expect(body().querySelectorAll('.dr-rule-list > *')).toHaveLength(1);
    expect(body().textContent).toContain('Kinki summary.');
    expect(body().textContent).toContain('Ask the town hall.');
    expect(body().textContent).toContain('Main town');
    expect(body().textContent).toContain('Rules checked 2026-02-01.');
    expect(
      Array.from(body().querySelectorAll('.stat-value'), (s) => s.textContent).slice(0, 2),
    ).toEqual(['¥1M', '¥85,000/mo']);
    expect(headings()).not.toContain('Towns');
    vi.restoreAllMocks();
  });

  it('leaves out every tile, bar and climate line of a region without averages', () => {
    AreaProfileDrawer(country, '9047');
    expect(body().querySelector('.dr-title')?.textContent).toBe('Lonely Isle');
    expect(body().querySelector('.ring-val')?.textContent).toBe('—');
    expect(body().querySelector('.stat-value, .sbar-val, .trange')).toBeNull();
    expect(headings()).not.toContain('Score breakdown');
    expect(headings()).not.toContain('Climate');
    expect(body().querySelector('.est')).toBeNull();
  });

  it('closes on Escape and on its button, calling the close callback once', () => {
    const closed = vi.fn();
    AreaProfileDrawer(country, '3013', closed);
    escape();
    expect(areaDrawerElement()?.hidden).toBe(true);
    expect(areaDrawerElement()?.classList.contains('open')).toBe(false);
    escape();
    expect(closed).toHaveBeenCalledTimes(1);
    AreaProfileDrawer(country, '3014', closed);
    (
      areaDrawerElement()?.querySelector('button[aria-label="Close profile"]') as HTMLElement
    ).click();
    expect(closed).toHaveBeenCalledTimes(2);
  });

  it('runs a pending close callback before the next opening, and does nothing for an unknown code', () => {
    const first = vi.fn();
    const second = vi.fn();
    AreaProfileDrawer(country, '3013', first);
    AreaProfileDrawer(country, '3014', second);
    expect(first).toHaveBeenCalledTimes(1);
    expect(second).not.toHaveBeenCalled();
    AreaProfileDrawer(country, 'nope', vi.fn());
    expect(second).not.toHaveBeenCalled();
    expect(body().querySelector('.dr-title')?.textContent).toBe('Kanagawa');
    closeAreaDrawer();
    expect(second).toHaveBeenCalledTimes(1);
  });
});
