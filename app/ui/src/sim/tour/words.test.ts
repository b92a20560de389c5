import { describe, expect, it } from 'vitest';
import { moneyPhrase, moveText, powerPhrase, waterDuration } from './words';

describe('the guide’s words', () => {
  it.each([
    [1275, 4, 'close to a month'],
    [275, 4, 'about seven days'],
    [1000, 2, 'about two months'],
    [2000, 1, 'a few months'],
    [100, 10, 'about a day'],
    [275, 1, 'close to a month'],
    [150, 1, 'about two weeks'],
    [80, 1, 'about eight days'],
    [500, 0, 'about two months'],
  ])('%d gallons for %d people last %s', (gallons, people, text) => {
    expect(waterDuration(gallons, people)).toBe(text);
  });

  it.each([
    [123_456, '$123,000'],
    [12_500, '$13,000'],
    [950, '$950'],
    [9_999.6, '$10,000'],
    [9_500, '$9,500'],
    [1_234_567, '$1,235,000'],
  ])('%d reads %s', (amount, text) => {
    expect(moneyPhrase(amount)).toBe(text);
  });

  it.each([
    [0, 'You could move in right away.'],
    [14, "You could be living here in a few weeks, and the rest gets paid off while you're here."],
    [45, 'in about a month,'],
    [120, 'in about four months,'],
    [365.25, 'in about a year,'],
    [700, 'in about 1.9 years,'],
    [null, 'Your plan shows what to change to get you here sooner.'],
  ])('%s days: %s', (days, text) => {
    expect(moveText(days)).toContain(text);
  });

  it.each([
    [1000, 'one kilowatt'],
    [1600, '1.6 kilowatts'],
    [800, '800 watts'],
    [404, '400 watts'],
    [null, null],
  ])('%s W reads %s', (watts, text) => {
    expect(powerPhrase(watts)).toBe(text);
  });
});
