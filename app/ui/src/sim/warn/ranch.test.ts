import { describe, expect, it } from 'vitest';
import type { PlacementIssue } from '../rules/types';
import { herdChips, LOOSE_RULE, Ranch, type RanchHost } from './ranch';

const THINGS: Record<string, { name: string; builder: string }> = {
  g: { name: 'Nigerian Dwarf goats (pair)', builder: 'goats' },
  k: { name: 'Chicken coop + run', builder: 'coop' },
  c: { name: 'Jersey cow', builder: 'dairyCow' },
  b: { name: 'Raised bed 4×8 (cedar)', builder: 'bed' },
};

function rig(over: Partial<RanchHost> = {}) {
  const r = {
    shown: [] as PlacementIssue[],
    toasts: [] as string[],
    things: { ...THINGS } as Record<string, { name: string; builder: string }>,
    fenced: new Set<string>(),
    t: 0,
    open: false,
  };
  const host: RanchHost = {
    thing: (uid) => r.things[uid] ?? null,
    fenced: (uid) => r.fenced.has(uid),
    quiet: () => false,
    held: () => false,
    off: () => new Set(),
    cardOpen: () => r.open,
    show: (_uid, issue) => r.shown.push(issue),
    toast: (t) => r.toasts.push(t),
    now: () => r.t,
    ...over,
  };
  return { ...r, r, ranch: new Ranch(host) };
}

describe('loose animals', () => {
  it('are reported once per herd until fenced in or removed', () => {
    const { r, ranch } = rig();
    ranch.livestockLoose('g');
    ranch.livestockLoose('g');
    expect(r.shown.map((i) => [i.rule, i.level, i.title])).toEqual([
      [LOOSE_RULE, 'fail', 'The goats got out'],
    ]);
    expect(r.shown[0].acts.map((a) => a.label)).toEqual(['Fence them in', 'Not now']);
    // Fenced in, the herd is forgotten: should it get out again, it is told again.
    r.fenced.add('g');
    ranch.update();
    ranch.livestockLoose('g');
    expect(r.shown).toHaveLength(2);
    delete r.things.g;
    ranch.update();
    expect(ranch.looseTold.size).toBe(0);
  });

  it.each([
    { name: 'during a bulk change or review', over: { quiet: () => true } },
    { name: 'with the rule switched off', over: { off: () => new Set([LOOSE_RULE]) } },
    { name: 'while another card is open', over: { cardOpen: () => true } },
  ])('wait $name', ({ over }) => {
    const { r, ranch } = rig(over);
    ranch.livestockLoose('g');
    expect(r.shown).toEqual([]);
    expect(ranch.looseTold.size).toBe(0);
  });
});

describe('animals in the garden', () => {
  it('toast in their own words, at most once in 90 s', () => {
    const { r, ranch } = rig();
    ranch.livestockGarden('g', 'b');
    r.t = 89_000;
    ranch.livestockGarden('k', 'b');
    r.t = 90_000;
    ranch.livestockGarden('k', 'b');
    r.t = 180_000;
    ranch.livestockGarden('c', 'b');
    expect(r.toasts).toEqual([
      'The goats are eating the raised bed 4×8: a fence between them keeps the garden',
      'The hens are scratching in the raised bed 4×8: fence the garden if you want the seedlings',
      'The cow is eating the raised bed 4×8: a fence between them keeps the garden',
    ]);
  });

  it('stay quiet during a bulk change or review', () => {
    const { r, ranch } = rig({ held: () => true });
    ranch.livestockGarden('g', 'b');
    expect(r.toasts).toEqual([]);
  });
});

describe('the inspector chips', () => {
  it.each([
    { builder: 'goats', fenced: false, chips: { livestock: true, fenced: false } },
    { builder: 'sheep', fenced: true, chips: { livestock: true, fenced: true } },
    { builder: 'coop', fenced: false, chips: { poultry: true } },
    // A chicken tractor keeps its hens penned: neither chip.
    { builder: 'chickenTractor', fenced: false, chips: {} },
    { builder: 'cabin', fenced: false, chips: {} },
  ])('$builder', ({ builder, fenced, chips }) => {
    expect(herdChips(builder, () => fenced)).toEqual(chips);
  });
});
