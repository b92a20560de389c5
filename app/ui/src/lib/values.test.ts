import { describe, expect, it } from 'vitest';
import { finiteOrNull, textOrNull } from './values';

describe('finiteOrNull', () => {
  it.each([
    // [value, expected, reason]
    [0, 0, 'zero is a value'],
    [-2.5, -2.5, 'negative fractions pass'],
    [NaN, null, 'NaN is no number'],
    [Infinity, null, 'infinity is no measurement'],
    ['12', null, 'numeric text is not converted'],
    [null, null, 'null stays null'],
    [undefined, null, 'missing is null'],
  ] as const)('%s → %s (%s)', (v, expected, _reason) => {
    expect(finiteOrNull(v)).toBe(expected);
  });
});

describe('textOrNull', () => {
  it.each([
    ['Ada County', 'Ada County', 'text passes unchanged'],
    [' x ', ' x ', 'surrounding space is kept'],
    ['', null, 'empty text is missing'],
    ['  \t', null, 'white space only is missing'],
    [3, null, 'numbers are not text'],
    [null, null, 'null stays null'],
  ] as const)('%j → %j (%s)', (v, expected, _reason) => {
    expect(textOrNull(v)).toBe(expected);
  });
});
