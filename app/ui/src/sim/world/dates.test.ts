import { describe, expect, it } from 'vitest';
import { clockLabel, dayLabel, dayOfYear } from './dates';
import { contourReference, contourStepFor } from './contours';

describe('date and clock labels', () => {
  it.each([
    [0, '12:00 AM'],
    [12.5, '12:30 PM'],
    [14.5, '2:30 PM'],
    [11.999, '12:00 PM'],
    [23.99, '11:59 PM'],
    [24, '12:00 AM'],
    [-1, '11:00 PM'],
    [6.6, '6:36 AM'],
  ])('clockLabel(%d) is %s', (hour, label) => {
    expect(clockLabel(hour)).toBe(label);
  });

  it.each([
    [1, 'Jan 1'],
    [172, 'Jun 21'],
    [171.6, 'Jun 21'],
    [365, 'Dec 31'],
  ])('dayLabel(%d) is %s', (doy, label) => {
    expect(dayLabel(doy)).toBe(label);
  });

  it.each([
    [new Date(2025, 0, 1, 0, 0), 1],
    [new Date(2025, 0, 1, 23, 59), 1],
    [new Date(2025, 5, 21, 12), 172],
    [new Date(2024, 11, 31, 18), 366],
    [new Date(2025, 11, 31, 1), 365],
  ])('dayOfYear(%s) is %i', (date, doy) => {
    expect(dayOfYear(date)).toBe(doy);
  });
});

describe('contours', () => {
  it.each([
    [123.4, 1, 3.4, 'heavy lines on multiples of 5 m'],
    [-2, 1, 3, 'below sea level stays non-negative'],
    [123.4, 0, 123.4, 'off: the elevation itself'],
    [7.3, 0.5, 2.3, 'half-metre steps: heavy every 2.5 m'],
  ])('reference for %d at step %d is %d (%s)', (elev0, step, ref) => {
    expect(contourReference(elev0, step)).toBeCloseTo(ref, 9);
  });

  it.each([
    [null, 0.25, 'flat lot counts as 3 m'],
    [1, 0.1, 'gentle'],
    [14, 1, 'exactly 14 steps'],
    [14.1, 2, 'just over'],
    [500, 5, 'steeper than any step fits'],
  ] as [number | null, number, string][])('step for a range of %s m is %d (%s)', (range, step) => {
    expect(contourStepFor(range)).toBe(step);
  });
});
