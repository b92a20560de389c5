import { describe, expect, it } from 'vitest';
import type { CatalogItem } from '../types';
import { connectLists, declineEntries, detachLists, findJoins, joinRule, riders } from './finder';
import { mergeJoinParts, partLine, pvExtraParts } from './parts';
import { networkBalance } from './balance';
import type { ItemShape } from './shapes';
import type { Placed } from './snap';
import type { Join } from './types';
import { CABIN_SHAPE, catalogItem as get, UNIT_SHAPE } from './testing';

/** Every thing a 1 m square 1.2 m high, but the cabin: a 6 by 4.4 m gabled roof, eaves 2.4 m up along x. */
const gabled: ItemShape = {
  ...CABIN_SHAPE,
  ridge: { axis: 'x', c: 0, y: 3.5, lo: -2.2, hi: 2.2, a0: -3, a1: 3, prof: [] },
};
const shapeOf = (item: CatalogItem): ItemShape => (item.builder === 'cabin' ? gabled : UNIT_SHAPE);

const at = (uid: string, id: string | CatalogItem, x: number, z = 0, rot = 0): Placed => ({
  uid,
  item: typeof id === 'string' ? get(id) : id,
  x,
  z,
  rot,
});
const cabin = at('c', 'cabin', 0, 0);
const only = (joins: Join[], kind: string): Join => {
  const js = joins.filter((j) => j.kind === kind);
  expect(js).toHaveLength(1);
  return js[0];
};
const qty = (j: Join | { parts: Join['parts'] }, key: string) =>
  j.parts.find((p) => p.key === key)?.qty;

describe('finding joins', () => {
  it('a tank by the eave joins by gutter within 4 m; farther only by hand, up to 40 m', () => {
    // tank footprint 3 m beyond the cabin's
    expect(findJoins([cabin, at('t', 'ibc', 0, 2.2 + 3.5)], shapeOf).map((j) => j.id)).toEqual([
      'gutter:c>t',
    ]);
    const far = [cabin, at('t', 'ibc', 0, 2.2 + 5.5)];
    expect(findJoins(far, shapeOf)).toEqual([]);
    const hand = findJoins(far, shapeOf, [], ['gutter:c>t']);
    expect(hand.map((j) => [j.id, j.manual])).toEqual([['gutter:c>t', true]]);
    expect(findJoins([cabin, at('t', 'ibc', 0, 2.2 + 41)], shapeOf, [], ['gutter:c>t'])).toEqual(
      [],
    );
  });

  it.each([
    // d 3.0: pipe 2.1 m (7 ft) on one post
    [3.0, ', 7 ft of pipe on 1 post', 0, 1],
    // d 1.8: no posts; 0.9 m of pipe still bends the spout a third time
    [1.8, '', 3, 0],
    // d 1.2: pipe 0.3 m, two elbows
    [1.2, '', 2, 0],
  ])('gutter at d %f: label tail "%s", elbows %i, posts %i', (d, tail, elbows, posts) => {
    const g = only(findJoins([cabin, at('t', 'ibc', 0.4, 2.2 + d)], shapeOf), 'gutter');
    expect(g.label).toBe('Gutter + leaf eater + first flush' + tail);
    expect(g.posts).toBe(posts);
    if (posts === 0) expect(qty(g, 'elbow')).toBe(elbows);
    else expect(qty(g, 'concrete80')).toBe(1);
    // the first gutter on the eave hangs it: 6 m is 19.7 ft, two lengths and ten hangers
    expect([g.hang, qty(g, 'gutter'), qty(g, 'hanger'), qty(g, 'endcaps')]).toEqual([
      true,
      2,
      10,
      1,
    ]);
    expect(g.at).toBeCloseTo(0.4, 6);
  });

  it.each([
    // gap, cable, its price, conduit, buried, hours
    [1.8, 'pv10', 27.28, undefined, undefined, 0.3],
    [5.5, 'pv30', 34.99, 3, true, 1 + 6.7 / 6],
  ])('a panel %f m from a battery takes %s', (g, cable, price, conduit, buried, hours) => {
    const j = only(
      findJoins([at('p', 'panel200', 0), at('b', 'delta3classic', 1 + g)], shapeOf),
      'pv',
    );
    expect(j.parts[0]).toMatchObject({ key: cable, qty: 1, price });
    expect(qty(j, 'xt60')).toBe(1);
    expect(qty(j, 'conduit')).toBe(conduit);
    if (conduit) expect(j.parts.find((p) => p.key === 'conduit')?.price).toBeCloseTo(30.96, 2);
    expect(j.buried === true).toBe(buried === true);
    expect(j.hours).toBeCloseTo(hours, 9);
  });

  it.each([
    [6.0, 'hose25', 1, 13.97],
    [6.1, 'hose50', 1, 19.61],
    [14.5, 'hose50', 2, 39.22],
  ])('a hose across %f m is %s × %i', (g, key, n, price) => {
    const j = only(findJoins([at('w', 'ibc', 0), at('s', 'shower', 1 + g)], shapeOf), 'hose');
    expect(j.parts[0]).toMatchObject({ key, qty: n, price });
    expect(qty(j, 'ibcAdapter')).toBe(1);
  });

  it.each([
    [13, 'cord50'],
    [14, 'cord100'],
  ])('a cord across %i m is %s', (g, key) => {
    const j = only(
      findJoins([at('b', 'delta3classic', 0), at('y', 'yurt', 1 + g)], shapeOf),
      'cord',
    );
    expect(j.parts.map((p) => p.key)).toEqual([key]);
  });

  it.each([
    [2.0000001, 2],
    [2.01, 3],
    [0.2, 1],
  ])('a part line for %f counts %i', (amount, n) => {
    expect(partLine('gutter', amount)).toMatchObject({ qty: n, price: Math.round(n * 899) / 100 });
  });

  it('two totes side by side: one bank, one gutter, one link with both adapters and the whole pipe', () => {
    const roof: CatalogItem = { ...get('cabin'), specs: { ...get('cabin').specs, roofM2: 20 } };
    const placed = [at('c', roof, 0, 0), at('t1', 'ibc', 0, 3.2), at('t2', 'ibc', 1.5, 3.2)];
    const joins = findJoins(placed, shapeOf);
    expect(joins.map((j) => j.kind)).toEqual(['gutter', 'link']);
    const link = only(joins, 'link');
    expect([qty(link, 'ibcLink'), qty(link, 'fem2'), qty(link, 'tee2')]).toEqual([2, 2, 2]);
    expect(link.lenM).toBeCloseTo(1.85, 6);
    expect(qty(link, 'pvc2')).toBe(1);
    const items = new Map(placed.map((p) => [p.uid, p.item]));
    const bal = networkBalance({ items, joins, psh: 4.5, rainIn: 30 });
    expect(bal.get('t2')).toMatchObject({ kind: 'tank', cap: 550 });
    expect(bal.get('t1')!.supply).toBeCloseTo(11.02, 2);
    expect(bal.get('t2')!.supply).toBeCloseTo(11.02, 2);
  });

  it('three panels on one delta: a combiner and ties, the Y branches and all but one XT60 taken back', () => {
    const placed = [
      at('b', 'delta3classic', 0),
      at('p1', 'panel200', 2),
      at('p2', 'panel200', 4),
      at('p3', 'panel200', -2),
    ];
    const joins = findJoins(placed, shapeOf);
    const extra = pvExtraParts(joins, {
      mountOf: () => undefined,
      placed,
      shapeOf,
      door: () => null,
    });
    const lines = new Map(extra.map((p) => [p.key, p.qty]));
    expect([
      lines.get('combiner'),
      lines.get('zipties'),
      lines.get('ybranch'),
      lines.get('xt60'),
    ]).toEqual([1, 1, -2, -2]);
    const merged = mergeJoinParts(joins, extra);
    expect(merged.find((p) => p.key === 'ybranch')).toBeUndefined();
    expect(merged.find((p) => p.key === 'xt60')?.qty).toBe(1);
    expect(merged.find((p) => p.key === 'staples')?.qty).toBe(1);
  });

  it('a battery inside the home whose roof carries its panels takes a gland; outside, a weatherhead and conduit', () => {
    const inside = [cabin, at('b', 'delta3classic', 1, 0.5), at('p', 'panel200', 0, 1)];
    const joins = findJoins(inside, shapeOf);
    const input = {
      mountOf: (u: string) => (u === 'p' ? 'c' : undefined),
      shapeOf,
      door: () => null,
    };
    expect(pvExtraParts(joins, { ...input, placed: inside }).map((p) => p.key)).toEqual(['gland']);
    const outside = [cabin, at('b', 'delta3classic', 0, 5), at('p', 'panel200', 0, 1)];
    const keys = pvExtraParts(findJoins(outside, shapeOf), { ...input, placed: outside }).map(
      (p) => p.key,
    );
    expect(keys).toEqual(['weatherhead', 'conduit', 'lb', 'straps', 'staples']);
  });

  it('joinRule tries both ways and knows each kind', () => {
    expect(joinRule(at('t', 'ibc', 0), cabin)?.id).toBe('gutter:c>t');
    expect(joinRule(at('s', 'shower', 0), at('w', 'wellpump', 3))?.id).toBe('hose:w>s');
    expect(joinRule(at('p', 'pond', 0), at('t', 'ibc', 3))?.kind).toBe('overflow');
    expect(joinRule(at('g', 'greywater', 0), at('s', 'shower', 3))?.id).toBe('drain:s>g');
    expect(joinRule(at('a', 'ibc', 0), at('b', 'ibc', 1))).toBeNull();
  });
});

describe('connection state', () => {
  const placed = [
    cabin,
    at('t', 'ibc', 0, 3.2),
    at('b', 'delta3classic', 8, 0),
    at('p', 'panel200', 10, 0),
  ];

  it('a detached join stays off; joining it by hand, or the carry dropping its entry, brings it back', () => {
    let lists = detachLists({ joined: [], unjoined: [] }, 'gutter:c>t');
    expect(findJoins(placed, shapeOf, lists.unjoined, lists.joined).map((j) => j.id)).toEqual([
      'pv:p>b',
    ]);
    lists = connectLists(lists, { id: 'gutter:c>t', kind: 'gutter', from: 'c', to: 't' });
    expect(lists).toEqual({ joined: ['gutter:c>t'], unjoined: [] });
    expect(findJoins(placed, shapeOf, lists.unjoined, lists.joined).map((j) => j.id)).toContain(
      'gutter:c>t',
    );
  });

  it('one hand-made join of a kind per end: a new roof for the tank replaces the old', () => {
    const lists = connectLists(
      { joined: ['gutter:c>t', 'pv:p>b'], unjoined: ['item:t'] },
      {
        id: 'gutter:d>t',
        kind: 'gutter',
        from: 'd',
        to: 't',
      },
    );
    expect(lists).toEqual({ joined: ['pv:p>b', 'gutter:d>t'], unjoined: [] });
  });

  it('declining a moved tank keeps all its joins off; an unmoved pair is declined by its join', () => {
    const joins = findJoins(placed, shapeOf);
    const entries = declineEntries(joins, ['t']);
    expect(entries).toEqual(['item:t', 'pv:p>b']);
    expect(findJoins(placed, shapeOf, ['item:t']).map((j) => j.id)).toEqual(['pv:p>b']);
  });

  it('riders: the gutter tank, its linked twin and what is mounted go with the roof', () => {
    const joins = findJoins([cabin, at('t1', 'ibc', 0, 3.2), at('t2', 'ibc', 1.5, 3.2)], shapeOf);
    expect(riders('c', joins, new Map([['p', 'c']])).sort()).toEqual(['p', 't1', 't2']);
    expect(riders('t1', joins, new Map())).toEqual([]);
  });
});
