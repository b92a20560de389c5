// @vitest-environment jsdom
// The roadmap stops' pictures: which things show under which stop, and at most four with the rest
// counted on the stop.
import { describe, expect, it } from 'vitest';
import { stopPictures } from './stop-pictures';
import { testInputs } from '../testing';
import { roadmapGraphic } from '../helpers/roadmap-graphic';
import type { CatalogItem } from '../../types';
import type { PlacedForRoad } from '../roadmap';
import type { Family } from '../types';

const thing = (id: string, over: Partial<CatalogItem> = {}, owner?: string): PlacedForRoad => ({
  item: {
    id,
    name: id,
    category: 'Power',
    price: 100,
    builder: id,
    specs: {},
    inputs: [],
    outputs: [],
    ...over,
  } as CatalogItem,
  ...(owner ? { owner } : {}),
});
const thumb = (b: string) => (b === 'drawless' ? undefined : `data:image/png;base64,${b}`);
const fam = (id: string): Family => ({ id, name: id, adults: 2, kids: 0, savings: 0, monthly: 0 });

describe('stop pictures', () => {
  const placed = [
    thing('panel'),
    thing('tank', { category: 'Water' }),
    thing('had', { owned: true }),
    thing('free', { price: 0 }),
    thing('drawless'),
    thing('build:f1:0', { source: 'build', builder: 'crate' }),
    thing('join:j1:0', { source: 'join', builder: 'crate' }),
    thing('mine', {}, 'b'),
    thing('theirs', {}, 'a'),
  ];
  it.each<[string, Parameters<typeof testInputs>[0], Record<string, string[]>]>([
    [
      'a household: every priced thing still to buy that has a picture',
      {},
      { power: ['panel', 'mine', 'theirs'], water: ['tank'] },
    ],
    [
      'a clan family: its own under its stops, the shared under the shared stops',
      { household: 'village', money: 'clan', families: [fam('a'), fam('b')], viewFamily: 'b' },
      { 's-power': ['panel'], 's-water': ['tank'], power: ['mine'] },
    ],
    [
      'a one-pot village: everything under the pot’s stops',
      { household: 'village', money: 'pooled', families: [fam('a'), fam('b')] },
      { power: ['panel', 'mine', 'theirs'], water: ['tank'] },
    ],
  ])('%s', (_, over, want) => {
    const pics = stopPictures(placed, testInputs(over), thumb);
    const names = Object.fromEntries(
      Object.entries(pics).map(([k, v]) => [k, v.map((u) => u.split(',')[1])]),
    );
    expect(names).toEqual(want);
  });

  it('shows four pictures on a stop and counts the rest', () => {
    const el = document.createElement('div');
    const pics = { power: ['1', '2', '3', '4', '5', '6'].map((n) => `data:image/png;base64,${n}`) };
    const rm = {
      steps: [{ id: 'power', title: 'Power', cost: 100, lines: [], month: 0, deps: [] }],
      upfront: 100,
      moveInMonth: 0,
      doneMonth: 0,
      shortBy: 0,
    };
    el.innerHTML = roadmapGraphic({
      rm: rm as unknown as Parameters<typeof roadmapGraphic>[0]['rm'],
      funds: 0,
      monthly: 0,
      log: [],
      pics,
      today: new Date(2026, 11, 17),
    }).text;
    const stop = el.querySelector('[data-step="power"] .rg-pics')!;
    expect(stop.querySelectorAll('img')).toHaveLength(4);
    expect(stop.querySelector('.rg-more')?.textContent).toBe('+2');
  });
});
