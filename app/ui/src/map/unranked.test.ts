// Why the score map leaves counties grey: the legend's lines and the tooltip's reasons.
import { describe, expect, it } from 'vitest';
import { NOT_RANKED_SMALL, NOT_RANKED_THIN } from '../lib/score';
import { missingLines, unrankedReasons } from './unranked';

describe('unranked counties', () => {
  it('names the reason of each county without a score whose population is known', () => {
    const scores = new Map([['48001', 5.5]]);
    const people = new Map([
      ['48001', 500],
      ['48301', 64],
      ['48269', 2500],
    ]);
    expect([...unrankedReasons(scores, people)]).toEqual([
      ['48301', NOT_RANKED_SMALL],
      ['48269', NOT_RANKED_THIN],
    ]);
  });

  it('counts the grey areas by reason, "No data" last, every geometry once', () => {
    const areas = [
      { id: 'a', fips: '48301' },
      { id: 'b', fips: '48999' },
      { id: 'c', fips: '48001' },
      { id: 'd', fips: '48269' },
      { id: 'e', fips: '48301' },
    ];
    const fills = new Map<string, string | null>([
      ['a', null],
      ['b', null],
      ['c', '#123456'],
      ['d', null],
    ]);
    const reasons = new Map([
      ['48301', NOT_RANKED_SMALL],
      ['48269', NOT_RANKED_THIN],
    ]);
    expect(missingLines(areas, fills, reasons)).toEqual([
      { text: NOT_RANKED_SMALL, count: 2 },
      { text: NOT_RANKED_THIN, count: 1 },
      { text: 'No data', count: 1 },
    ]);
  });
});
