import { describe, expect, it } from 'vitest';
import { compassWord } from './compass';

describe('compass words', () => {
  it.each([
    [180, 'south'],
    [90, 'east'],
    [337.5, 'north'],
    [-45, 'north-west'],
  ])('compass word of %d is %s', (az, word) => {
    expect(compassWord(az)).toBe(word);
  });
});
