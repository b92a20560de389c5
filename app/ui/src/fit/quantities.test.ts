// One figure, one text: a temperature or a rainfall reads the same in the map's legend and
// tooltip, the finder's cells, the drawer's tiles and the fit notes.
import { describe, expect, it } from 'vitest';
import { valueText } from './fit';
import { metricById } from '../map/catalog';
import { formatPeople, formatRain, formatTemperature, NO_VALUE } from '../lib/format';

function catalogText(id: string, v: number | null): string {
  const metric = metricById(id);
  if (metric.kind !== 'numeric') throw new Error(id + ' is not numeric');
  return metric.fmt(v);
}

describe('one formatter per quantity', () => {
  it.each([
    // A value that rounds to zero from below never reads "-0".
    [-0.3, '0°F'],
    [36.24, '36°F'],
    // Halves round up, as the drawer's tiles always did.
    [25.5, '26°F'],
    [-12.6, '-13°F'],
    [null, NO_VALUE],
  ])('temperature %s reads %s in every view', (v, text) => {
    expect(formatTemperature(v)).toBe(text);
    expect(catalogText('temp_min_f', v)).toBe(text);
    expect(catalogText('temp_max_f', v)).toBe(text);
    if (v !== null) expect(valueText(v, 'temp_min_f') + '°F').toBe(text);
  });

  it.each([
    [38.25, '38 in'],
    [44.5, '45 in'],
    [0.2, '0 in'],
    [null, NO_VALUE],
  ])('rainfall %s reads %s in every view', (v, text) => {
    expect(formatRain(v)).toBe(text);
    expect(catalogText('rainfall_in', v)).toBe(text);
    if (v !== null) expect(valueText(v, 'rainfall_in') + ' in').toBe(text);
  });

  it('keeps one decimal in a fit note about any other figure', () => {
    expect(valueText(5.26, 'solar_kwh_m2_day')).toBe('5.3');
    expect(valueText(12345.6)).toBe('12,346');
  });

  it.each([
    [501_634, '501.6k people'],
    [812, '812 people'],
    [null, NO_VALUE],
  ])('people %s read %s', (v, text) => {
    expect(formatPeople(v)).toBe(text);
  });
});
