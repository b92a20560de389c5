import { describe, expect, it } from 'vitest';
import { testInputs } from '../move/testing';
import type { FitOut } from '../types';
import { reasonPhrase, tourBeats } from './beats';
import { beatInput, boxAt, thing } from './testing';
import type { HomeModules } from './types';

const SEVIER = { name: 'Sevier County', state: 'TN', rainfall_in: 52 };
const up = { x: 0, y: 1, z: 0 };

function fitOut(pids: string[], fixtures: string[] = [], solar = true): FitOut {
  return {
    items: pids.map((pid) => ({ pid, x: 0, y: 0, rot: 0 })),
    fixtures,
    ...(solar ? { solar: { pid: 'hiwatt-400w', count: 4 } } : {}),
  };
}

const roofOf = (n: number, rack = 0): HomeModules => ({
  roof: n ? { n, at: { x: 0, y: 4, z: 0 }, normal: up } : null,
  rack: rack ? { n: rack, at: { x: 8, y: 1, z: 0 }, normal: up } : null,
});

const texts = (over: Parameters<typeof beatInput>[0]) =>
  tourBeats(beatInput(over)).map((b) => b.text);

describe('tour beats', () => {
  it('a home without fit-out gives the opening, home, walk-along, money and closing', () => {
    const beats = tourBeats(beatInput({ items: [thing('tinyshell', boxAt(0, 0, 7.3, 4, 2.6))] }));
    expect(beats.map((b) => b.text.split(/[,.]/)[0])).toEqual([
      "Here's your homestead",
      'First',
      "It's small",
      'All in',
      'Take a look around',
    ]);
    expect(beats[1].text).toBe(
      'First, we start with a little tiny house, twenty-four feet long and already dried in, turned so the long side catches the winter sun.',
    );
    expect(beats[2].text).toBe("It's small, but it's built right, and it's yours.");
    expect(beats[2].cut).toBe(true);
    expect(beats[3].text).toBe(
      'All in, it comes to about $13,000 to move in. You could move in right away.',
    );
    expect(beats[4].text).toBe("Take a look around. It's all yours to change.");
  });

  it('nothing but people and landscaping gives no beats', () => {
    expect(
      texts({ items: [thing('man'), thing('woman'), thing('kid'), thing('ls:windbreak')] }),
    ).toEqual([]);
  });

  it('opens with the name, the place and the first two reasons', () => {
    const t = texts({
      inputs: testInputs({
        who: ' Ada ',
        acres: 5,
        why: ['Land about $3,100 an acre', 'Strong sun for solar (5.2 kWh): best', 'Low taxes'],
      }),
      county: SEVIER,
      items: [thing('shed')],
    });
    expect(t[0]).toBe(
      "Here's your homestead, Ada. Five acres in Sevier County, Tennessee. We picked it for land at about $3,100 an acre and strong sun for solar.",
    );
    expect(t[t.length - 1]).toBe(
      "Take a look around. It's all yours to change. When you're ready, your plan has land for sale in Sevier County.",
    );
  });

  it.each([
    [{ haveLand: true }, SEVIER, 'On your land in Sevier County, Tennessee.'],
    [{ haveLand: true }, null, 'On your land.'],
    [{ acres: 0.5 }, null, 'One acre.'],
    [{ acres: 20 }, null, '20 acres.'],
  ])('place phrase %o', (answers, county, phrase) => {
    const [opening] = texts({ inputs: testInputs(answers), county, items: [thing('shed')] });
    expect(opening).toBe(`Here's your homestead. ${phrase}`);
  });

  it('two homes with roof panels speak of each home and each roof', () => {
    const home = (x: number) =>
      thing('vtcottage', boxAt(x, 0, 6.7, 5, 5.5), { interior: fitOut([]), pv: roofOf(3) });
    const t = texts({
      inputs: testInputs({ home: 'cabin', grid: 'hybrid' }),
      items: [home(0), home(20)],
    });
    expect(t[1]).toBe(
      "First, there's a home for each family, two of them. Each is a sixteen by twenty cabin kit, with a sleeping loft, turned so the long side catches the winter sun.",
    );
    expect(t.find((s) => s.startsWith('Up on'))).toBe(
      "Up on each roof, three solar panels, about 1.2 kilowatts, power the home. And the grid's still there on cloudy weeks.",
    );
  });

  it('a fitted home is shown inside, then its roof and rack, each arriving by a cut', () => {
    const fit = fitOut(
      ['dwarf-4kw', 'danby-dff101', 'zinus-rv-sq', 'zinus-rv-sq', 'natures-head'],
      ['etokfoks-puck-6', 'litime-12v200'],
    );
    const home = thing('tinyshell', boxAt(0, 0, 7.3, 4, 2.6), { interior: fit, pv: roofOf(2, 1) });
    const beats = tourBeats(beatInput({ items: [home] }));
    const inside = beats.findIndex((b) => b.inside === home.uid);
    expect(beats[inside - 1].text).toBe(
      "It's small, but it's built right. Insulated, dried in, and ready to finish.",
    );
    expect(beats[inside].text).toBe(
      'Inside, a Dwarf wood stove keeps you warm when the frost comes. The fridge, the beds and a composting toilet are all in place, and the batteries are tucked out of the way.',
    );
    expect(beats[inside + 1]).toMatchObject({
      cut: true,
      text: 'Up on the roof, two solar panels charge the batteries. That runs the lights and the fridge.',
    });
    expect(beats[inside + 2]).toMatchObject({
      cut: true,
      text: 'And one more stands on a rack out in the sun beside the house, about 1.2 kilowatts in all.',
    });
  });

  it('water, garden, animals and windbreak beats follow what is placed', () => {
    const t = texts({
      inputs: testInputs({ animals: ['coop', 'goats'], foodShare: 0.35 }),
      county: { ...SEVIER, rainfall_in: 18 },
      householdSize: 4,
      items: [
        ...[0, 1].map((i) => thing('cistern', boxAt(i * 3, 10))),
        thing('ibc', boxAt(12, 10)),
        thing('bed', boxAt(0, -10)),
        thing('bed', boxAt(2, -10)),
        thing('compostbays', boxAt(4, -10)),
        thing('pack:berrypatch', boxAt(6, -10)),
        thing('coop', boxAt(20, 0)),
        thing('goats', boxAt(24, 0)),
        thing('ls:windbreak', boxAt(0, -30, 30, 6, 3)),
      ],
    });
    expect(t).toContain(
      "Out back, two cisterns catch the rain off the roof. About 2,275 gallons stored, about two months of water for four people. It's dry country, so plan on a well too.",
    );
    expect(t).toContain(
      'Out front, in full sun, two raised beds, with the compost right at the end. That grows about 35 percent of your food to start, plus a patch of blueberries.',
    );
    expect(t).toContain(
      'Past the garden, the hens in their coop and two little dairy goats. Their feed and their protection from the local predators are in your plan.',
    );
    expect(t).toContain('On the north side, a row of evergreens breaks the winter wind.');
  });

  it('rain unknown leaves the well out', () => {
    const t = texts({
      county: { ...SEVIER, rainfall_in: null },
      householdSize: 4,
      items: [thing('ibc')],
    });
    expect(t).toContain(
      'Out back, one water tote catches the rain off the roof. About 275 gallons stored, about seven days of water for four people.',
    );
  });

  it.each([
    ['Land about $3,100 an acre (median)', 'land at about $3,100 an acre'],
    ['Mild winters [NOAA]: 40 frost days', 'mild winters'],
    ['  Low taxes  ', 'low taxes'],
  ])('reason %s reads %s', (reason, phrase) => {
    expect(reasonPhrase(reason)).toBe(phrase);
  });
});
