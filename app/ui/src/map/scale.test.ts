// @vitest-environment jsdom
// Colour ramps, the metric scale and the score colours.
import { afterEach, describe, expect, it } from 'vitest';
import type { Metric } from './catalog';
import { metricById } from './catalog';
import {
  buildScale,
  categoryColorOf,
  rampColors,
  resolveCssColor,
  scoreColor,
  scoreInk,
} from './scale';

function numeric(extra: Partial<Extract<Metric, { kind: 'numeric' }>> = {}): Metric {
  return {
    kind: 'numeric',
    id: 'x',
    label: 'X',
    group: 'G',
    direction: 'higher',
    fmt: String,
    ...extra,
  };
}

afterEach(() => {
  document.documentElement.removeAttribute('style');
});

describe('ramps', () => {
  it.each(['good', 'neutral', 'diverging'] as const)(
    '%s: 256 hex samples from its first stop to its last',
    (name) => {
      const colors = rampColors(name);
      expect(colors).toHaveLength(256);
      expect(colors.every((c) => /^#[0-9a-f]{6}$/.test(c))).toBe(true);
      expect(rampColors(name)).toBe(colors);
    },
  );

  it('interpolates linearly in RGB between evenly spread stops', () => {
    const good = rampColors('good');
    expect(good[0]).toBe('#9e3f33');
    expect(good[255]).toBe('#2f5d3a');
    // Sample 85 sits at 1/3, exactly the third stop of seven (2/6).
    expect(good[85]).toBe('#c98a4e');
    expect(rampColors('diverging')[0]).toBe('#3b5a87');
    expect(rampColors('neutral')[255]).toBe('#d3dcd4');
  });
});

describe('buildScale', () => {
  it('with one distinct value puts every county at the ramp start (the end when reversed)', () => {
    const up = buildScale(numeric(), [4, 4, 4]);
    expect([up.lo, up.hi, up.min, up.max]).toEqual([4, 5, 4, 4]);
    expect(up.t(4)).toBe(0);
    expect(up.color(4)).toBe(rampColors('good')[0]);
    const down = buildScale(numeric({ direction: 'lower' }), [4, 4]);
    expect(down.reversed).toBe(true);
    expect(down.color(4)).toBe(rampColors('good')[255]);
  });

  it('with no values spans 0 to 1 and colours nothing missing', () => {
    const s = buildScale(numeric(), { a: null, b: 'text', c: NaN, d: Infinity });
    expect([s.min, s.max]).toEqual([0, 1]);
    for (const v of [null, undefined, 'text', NaN, Infinity]) expect(s.color(v)).toBeNull();
  });

  it('in quantile mode counts only the breaks a value exceeds', () => {
    const values = Array.from({ length: 71 }, (_, i) => i);
    const s = buildScale(numeric(), values, 'quantile');
    expect(s.breaks).toEqual([10, 20, 30, 40, 50, 60]);
    // Equal to the first break: not greater, so the lowest class.
    expect(s.t(10)).toBeCloseTo(0.5 / 7);
    expect(s.t(10.01)).toBeCloseTo(1.5 / 7);
    expect(s.t(70)).toBeCloseTo(6.5 / 7);
    expect(s.mode).toBe('quantile');
  });

  it('maps the 2nd to 98th percentile linearly, clamping the tails', () => {
    const values = Array.from({ length: 101 }, (_, i) => i);
    const s = buildScale(numeric(), values);
    expect([s.lo, s.hi]).toEqual([2, 98]);
    expect(s.t(50)).toBeCloseTo(0.5);
    expect(s.t(0)).toBe(0);
    expect(s.t(100)).toBe(1);
  });

  it('colours a skewed metric on a log scale, unless its 2nd percentile is negative', () => {
    const positive = Array.from({ length: 101 }, (_, i) => i * i);
    const log = buildScale(numeric({ skewed: true }), positive);
    const mid = Math.log10(2500 + 1);
    expect(log.t(2500)).toBeCloseTo(
      (mid - Math.log10(log.lo + 1)) / (Math.log10(log.hi + 1) - Math.log10(log.lo + 1)),
    );
    const withNegative = positive.map((v) => v - 200);
    const linear = buildScale(numeric({ skewed: true }), withNegative);
    expect(linear.lo).toBeLessThan(0);
    expect(linear.t(linear.lo + (linear.hi - linear.lo) / 4)).toBeCloseTo(0.25);
  });

  it('centres a diverging metric on its midpoint', () => {
    const s = buildScale(metricById('pres_rep_pct'), [30, 45, 50, 60, 90]);
    expect(s.rampName).toBe('diverging');
    expect((s.lo + s.hi) / 2).toBe(50);
    expect(s.t(50)).toBeCloseTo(0.5);
    expect(s.t(s.hi)).toBe(1);
    expect(s.t(s.lo)).toBe(0);
    // Values all on the midpoint still make a scale one unit either side.
    const flat = buildScale(metricById('pres_rep_pct'), [50, 50]);
    expect([flat.lo, flat.hi]).toEqual([49, 51]);
  });

  it('chooses the ramp by the metric', () => {
    expect(buildScale(metricById('population'), [1, 2]).rampName).toBe('neutral');
    expect(buildScale(metricById('score_overall'), [1, 2]).rampName).toBe('good');
    expect(buildScale(metricById('land_cost_per_acre'), [1, 2]).reversed).toBe(true);
  });
});

describe('score colours', () => {
  it('sit from 8 % into the good ramp', () => {
    expect(scoreColor(0)).toBe(rampColors('good')[20]);
    expect(scoreColor(10)).toBe('#2f5d3a');
    expect(scoreColor(12)).toBe('#2f5d3a');
    expect(scoreColor(null)).toBe('var(--muted)');
    expect(scoreColor(NaN)).toBe('var(--muted)');
  });

  it.each([
    [0, '#fbf8f1'],
    [2, '#fbf8f1'],
    [5, '#1d2a22'],
    [7.5, '#1d2a22'],
    [10, '#fbf8f1'],
    [null, 'var(--ink)'],
  ])('ink on score %s is %s', (score, ink) => {
    expect(scoreInk(score)).toBe(ink);
  });
});

describe('category colours', () => {
  it('resolve custom properties on the document root, "#888" when unset', () => {
    document.documentElement.style.setProperty('--cat-good', ' #123456 ');
    expect(resolveCssColor('var(--cat-good)')).toBe('#123456');
    expect(resolveCssColor('var(--nothing-here)')).toBe('#888');
    expect(resolveCssColor('#93a061')).toBe('#93a061');
  });

  it('normalise the raw value and leave unknown values uncoloured', () => {
    document.documentElement.style.setProperty('--cat-mid', '#d9a441');
    document.documentElement.style.setProperty('--pol-red', '#b5524a');
    const thow = categoryColorOf(metricById('thow_status'));
    expect(thow('sometimes')).toBe('#d9a441');
    expect(thow('unknown')).toBeNull();
    expect(thow('')).toBeNull();
    expect(thow('banned')).toBeNull();
    expect(thow(null)).toBeNull();
    const politics = categoryColorOf(metricById('politics'));
    expect(politics('R+25')).toBe('#b5524a');
    expect(politics('Lean Democrat')).toBeNull();
    expect(categoryColorOf(metricById('score_overall'))('5')).toBeNull();
  });
});
