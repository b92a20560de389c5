import { describe, expect, it } from 'vitest';
import type { CatalogItem } from '../types';
import { chipOf, chosenCard, connectionCards, numS } from './cards';
import { catalogItem as get, joinContext as ctx, testJoin as join } from './testing';

/** A corded load drawing `wh` a day. */
const load = (name: string, wh: number): CatalogItem => ({
  ...get('yurt'),
  name,
  specs: { ...get('yurt').specs, loadWhDay: wh },
});

describe('connection cards', () => {
  it('a battery short of charge powers the first load and names the second with the panels to add', () => {
    const c = ctx(
      {
        b: get('delta3classic'),
        p: get('panel200'),
        l1: load('Lamp shed', 500),
        l2: load('Well shed', 500),
      },
      [join('pv', 'p', 'b'), join('cord', 'b', 'l1'), join('cord', 'b', 'l2')],
    );
    const [card] = connectionCards('b', c);
    expect(card.tone).toBe('short');
    expect(card.say).toBe('Powers 1 of 2. Well shed needs 325 Wh a day more: add 1 × 200 W panel.');
    expect(card.outs.map((o) => [o.qty, o.state])).toEqual([
      ['500 Wh/day', 'ok'],
      ['500 Wh/day', 'part'],
    ]);
    expect(chipOf(card, true).text).toBe('1/2 powered');
    expect(card.add).toEqual(['out']);
  });

  it('a battery with nothing joined is not connected, with a "+" on both sides', () => {
    const [card] = connectionCards('b', ctx({ b: get('delta3classic') }, []));
    expect(card.tone).toBe('info');
    expect(card.add).toEqual(['in', 'out']);
    expect(chipOf(card, true)).toEqual({ text: 'Not connected', tone: 'info' });
  });

  it('a load on an uncharged battery is partly covered and its card is short', () => {
    const c = ctx({ b: get('delta3classic'), l: load('Lamp shed', 500) }, [join('cord', 'b', 'l')]);
    const [card] = connectionCards('l', c);
    expect(card.tone).toBe('short');
    expect(card.ins[0].state).toBe('part');
    expect(card.say).toBe(
      'The EcoFlow Delta 3 Classic comes up 500 Wh a day short for this: add 1 × 400 W panel to it.',
    );
  });

  it('two totes with one gutter: the bank of 2 and the roof’s share', () => {
    const roof: CatalogItem = { ...get('cabin'), specs: { ...get('cabin').specs, roofM2: 20 } };
    const c = ctx({ c: roof, t1: get('ibc'), t2: get('ibc') }, [
      join('gutter', 'c', 't1'),
      join('link', 't1', 't2'),
    ]);
    const [card] = connectionCards('t2', c);
    expect(card.tone).toBe('info');
    expect(card.say).toBe(
      'Rain brings about 11 gal a day on average. The bank of 2 holds 550 gal.',
    );
    expect(card.ins.map((n) => n.qty)).toEqual(['+11 gal/day']);
    expect(card.me.name).toBe(`${get('ibc').name} (bank of 2)`);
    expect(chipOf(card, false).text).toBe('OK');
    // the roof's own card says where its rain goes
    const rain = connectionCards('c', c).find((k) => k.title === 'Rain')!;
    expect(rain.say).toBe(
      `Its 20 m² (215 sq ft) roof sheds about 11 gal a day on average (30 in a year) into the ${get('ibc').name}.`,
    );
  });

  it('an unused cylinder holds its propane; a user fed by a well is told the ground decides', () => {
    const [gas] = connectionCards('g', ctx({ g: get('propane20') }, []));
    expect([gas.tone, gas.say]).toEqual([
      'info',
      'Holds about 20 lb of propane; nothing draws from it yet.',
    ]);
    const c = ctx({ w: get('wellpump'), s: get('shower') }, [join('hose', 'w', 's')]);
    const water = connectionCards('s', c).find((k) => k.flow === 'water')!;
    expect(water.say).toBe(
      `Gets 3 gal a day from the ${get('wellpump').name}. A well or spring has no tank to run dry: what it gives depends on the ground.`,
    );
    expect(water.tone).toBe('ok');
  });

  it('people get no cards; the chosen tab wins, else the first short card', () => {
    expect(connectionCards('m', ctx({ m: get('man') }, []))).toEqual([]);
    const cards = connectionCards('c', ctx({ c: get('camplux-pump') }, []));
    expect(cards.map((k) => k.title)).toEqual(['Power', 'Water', 'Gas', 'Greywater']);
    expect(chosenCard(cards, 'Gas')?.title).toBe('Gas');
    expect(chosenCard(cards, null)?.title).toBe('Power');
  });

  it.each([
    [0.25, '0.25'],
    [0.5, '0.5'],
    [1.04, '1'],
    [2.5, '2.5'],
    [12.4, '12'],
    [1234.5, '1,235'],
  ])('S text of %f is "%s"', (v, text) => {
    expect(numS(v)).toBe(text);
  });
});
