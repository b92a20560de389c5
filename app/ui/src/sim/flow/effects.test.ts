import { describe, expect, it } from 'vitest';
import { networkBalance, type NetBalance } from '../joins/balance';
import type { CatalogItem } from '../types';
import { energyText, fillFraction, galText, pulsesFor, type RingFx } from './effects';
import { catalogItem as get, joinContext as ctx, testJoin as join } from '../joins/testing';

const withSpecs = (id: string, specs: CatalogItem['specs']): CatalogItem => ({
  ...get(id),
  specs: { ...get(id).specs, ...specs },
});
/** A thing that takes `gal` of water a day. */
const user = (gal: number): CatalogItem => ({
  ...get('yurt'),
  io: { inputs: [{ flow: 'water', perDay: gal }], outputs: [] },
});

describe('what a change shows', () => {
  it('writes energy and gallons as the tags do', () => {
    expect([675, 1000, 1550, 12345.6].map(energyText)).toEqual([
      '675 Wh',
      '1 kWh',
      '1.6 kWh',
      '12.3 kWh',
    ]);
    expect([11.02, 4.0, 0.45, 2.25].map(galText)).toEqual(['11', '4', '0.5', '2.3']);
  });

  it('a new solar cable, gutter and hose each send a pulse labelled with what it carries', () => {
    const c = ctx(
      {
        p: get('panel200'),
        p2: withSpecs('panel200', { watts: 0, windWhDay: 1550 }),
        b: get('delta3classic'),
        roof: withSpecs('cabin', { roofM2: 20 }),
        t: get('ibc'),
        u: user(4),
      },
      [],
    );
    const joins = [
      join('pv', 'p', 'b'),
      join('pv', 'p2', 'b'),
      join('gutter', 'roof', 't'),
      join('hose', 't', 'u'),
    ];
    const c2 = { ...c, joins };
    const fx = pulsesFor(new Map(), new Map(), joins, c2);
    expect(
      fx.map((f) => f.kind === 'pulse' && [f.from, f.to, f.tone, f.icon, f.label, f.at]),
    ).toEqual([
      ['p', 'b', 'power', 'sun', '+675 Wh/day', 'from'],
      ['p2', 'b', 'power', 'sun', '+1.6 kWh/day', 'from'],
      ['roof', 't', 'water', 'rain', '+11 gal/day', 'from'],
      ['t', 'u', 'water', 'water', '4 gal/day', undefined],
    ]);
  });

  it('a cord to a load that draws nothing carries no label', () => {
    const c = ctx({ b: get('delta3classic'), l: withSpecs('yurt', { loadWhDay: 0 }) }, []);
    const [p] = pulsesFor(new Map(), new Map(), [join('cord', 'b', 'l')], c);
    expect(p).toMatchObject({ kind: 'pulse', tone: 'drain', icon: 'power', label: '' });
  });

  it('a battery whose balance moved shows a ring from the old fill to the new', () => {
    const items = { p: get('panel200'), b: get('delta3classic') };
    const before = networkBalance(ctx(items, []));
    const joins = [join('pv', 'p', 'b')];
    const after = networkBalance(ctx(items, joins));
    const ring = pulsesFor(before, after, joins, ctx(items, joins)).find(
      (f) => f.kind === 'ring',
    ) as RingFx;
    const cap = get('delta3classic').specs.wh!;
    expect(ring).toMatchObject({ uid: 'b', from: 0, tone: 'power', icon: 'sun' });
    expect(ring.to).toBeCloseTo(Math.min(1, 675 / cap));
    expect(ring.label).toBe(`fills ${Math.round(ring.to * 100)}% a day`);
    // Unchanged balances show nothing.
    expect(pulsesFor(after, after, [], ctx(items, joins))).toEqual([]);
  });

  it("a tank's ring is a month of its balance against its capacity, between −1 and 1; a bank rings once", () => {
    const tank = (supply: number, need: number, cap: number): NetBalance => ({
      kind: 'tank',
      supply,
      need,
      cap,
      bank: ['t1', 't2'],
    });
    expect(fillFraction(tank(10, 4, 275))).toBeCloseTo((6 * 30) / 275);
    expect(fillFraction(tank(50, 0, 275))).toBe(1);
    expect(fillFraction(tank(0, 50, 275))).toBe(-1);
    expect(fillFraction(tank(5, 0, 0))).toBe(0);
    const after = new Map([
      ['t1', tank(0, 3, 550)],
      ['t2', tank(0, 3, 550)],
    ]);
    const fx = pulsesFor(new Map(), after, [], ctx({}, []));
    expect(fx).toEqual([
      {
        kind: 'ring',
        uid: 't1',
        from: 0,
        to: (-3 * 30) / 550,
        tone: 'drain',
        center: '−16%',
        icon: 'water',
        label: 'short 3 gal/day',
      },
    ]);
  });
});
