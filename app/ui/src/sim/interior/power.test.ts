import { describe, expect, it } from 'vitest';
import type { FitItem, FitOut } from '../types';
import { BUILTIN_INTERIORS } from './builtins';
import { fitIssues, needsMet } from './fit';
import {
  autoFill,
  fitOutPrice,
  interiorPower,
  MONTHS,
  needsForUse,
  POWER_DEFAULTS,
  productForNeed,
  type SolarClimate,
} from './power';
import { productById } from './products';

const at = (pid: string, x = 0, y = 0): FitItem => ({ pid, x, y, rot: 0 });
const fit = (pids: string[], fixtures: string[] = [], solar?: FitOut['solar']): FitOut => ({
  items: pids.map((p, i) => at(p, i)),
  fixtures,
  ...(solar ? { solar } : {}),
});

/** Sun data of the service's shape with every month the same (synthetic). */
function sun(hours: number, dec = hours): SolarClimate {
  const tilted: SolarClimate['tilted'] = { ANN: hours };
  for (const m of MONTHS) tilted[m] = hours;
  tilted.DEC = dec;
  return { lat: 40, lon: -105, tilted, flat: tilted, source: 'synthetic' };
}

describe('power sizing', () => {
  it('12V loads need no inverter; a 120V fridge adds its load over the inverter and the idle draw', () => {
    const dc = interiorPower(fit(['dometic-dmc4101', 'litime-12v200']), undefined);
    expect(dc.needsInverter).toBe(false);
    expect(dc.loads.map((l) => l.supply)).toEqual(['dc']);
    expect(dc.inverter).toMatchObject({ needW: 0, ok: true });

    const ac = interiorPower(fit(['danby-dff101', 'litime-12v200']), undefined);
    const [fridge, idle] = ac.loads;
    expect(fridge.whDay).toBeCloseTo(1205.56, 2);
    expect(fridge.basis).toBe('330 kWh/yr label / 365 x 1.2 for a warm tiny house; ÷ 90% inverter');
    expect(idle).toMatchObject({ supply: 'idle', whDay: 312 });
    expect(ac.notes).toContain('A 120V appliance needs an inverter.');
    expect(ac.status).toBe('fail');
    expect(ac.inverter.needW).toBe(200);
    expect(ac.acSurgeW).toBe(600);
  });

  it('sizes the battery for two sunless days', () => {
    const s = interiorPower(fit(['dometic-dmc4101', 'litime-12v200']), undefined);
    expect(s.dailyWh).toBe(1000);
    expect(s.battery.needWh).toBeCloseTo(2222.2, 1);
    expect(s.battery).toMatchObject({ haveWh: 2560, recommend: 1, count: 1 });
    expect(s.notes.some((n) => n.startsWith('Battery'))).toBe(false);
    expect(interiorPower(fit(['dometic-dmc4101']), undefined).notes).toContain('No battery yet.');
  });

  it('sizes a dark December at half a sun-hour and says so instead of "short"', () => {
    const s = interiorPower(
      fit(['dometic-dmc4101', 'litime-12v200'], [], { pid: 'renogy-200w', count: 1 }),
      sun(4, 0.3),
    );
    expect(s.sun).toEqual({ designMonth: 'DEC', designPsh: 0.5, annualPsh: 4 });
    expect(s.solar.needW).toBeCloseTo(1000 / (0.5 * 0.75), 6);
    expect(s.notes.filter((n) => /sun|Solar/.test(n))).toEqual([
      'Almost no sun in DEC: the panels are sized for half a sun-hour a day; plan on a generator for the dark weeks.',
    ]);
  });

  it.each([
    [3, 1, []],
    [4, 2, ['Needs 2 charge controllers for 800 W of panels.']],
  ])('%i panels of 200 W on one controller: %i wanted', (count, want, notes) => {
    const s = interiorPower(
      fit(['litime-12v200'], ['victron-mppt-100-50'], { pid: 'renogy-200w', count }),
      sun(5),
    );
    expect(s.charger.recommend).toBe(want);
    expect(s.notes.filter((n) => n.includes('controller'))).toEqual(notes);
  });

  it('notes panels beyond the roof, a missing controller and a power station over its input', () => {
    const s = interiorPower(fit(['ecoflow-dp3'], [], { pid: 'hiwatt-400w', count: 7 }), sun(5), {
      ...POWER_DEFAULTS,
      roofMaxW: 1200,
    });
    expect(s.inverter.included).toBe(true);
    expect(s.charger).toMatchObject({ included: true, recommend: 0, count: 1 });
    expect(s.notes).toContain('Only 1200 W fits on the roof; 1600 W needs a ground mount.');
    expect(s.notes).toContain(
      'More panels than the DELTA Pro 3 power station can take (2600 W each).',
    );
    const bare = interiorPower(
      fit(['litime-12v200'], [], { pid: 'renogy-200w', count: 1 }),
      sun(5),
    );
    expect(bare.notes).toContain('Panels need a solar charge controller.');
  });
});

describe('automatic fit-out', () => {
  const cabin = BUILTIN_INTERIORS.cabin;

  it('places only the toilet in an outhouse', () => {
    const r = autoFill(BUILTIN_INTERIORS.outhouse, { items: [], fixtures: [] }, sun(5));
    expect(r.fill).toEqual({
      items: [expect.objectContaining({ pid: 'natures-head' })],
      fixtures: [],
    });
    expect(r.placed).toEqual(["Nature's Head Composting toilet, spider handle"]);
  });

  it('fills a cabin without sun data: no panels, one controller, and nothing more the second time', () => {
    const empty = { items: [], fixtures: [] };
    const r = autoFill(cabin, empty, undefined);
    expect(empty).toEqual({ items: [], fixtures: [] });
    expect(r.fill.solar).toBeUndefined();
    expect(r.fill.fixtures.filter((f) => f === 'victron-mppt-100-50')).toHaveLength(1);
    expect(r.couldNotFit).toEqual([]);
    const met = needsMet(r.fill);
    for (const n of needsForUse(cabin)) expect(met.has(n)).toBe(true);
    expect(
      fitIssues(cabin, r.fill.items, r.fill.fixtures).filter((x) => x.level === 'fail'),
    ).toEqual([]);
    const again = autoFill(cabin, r.fill, undefined);
    expect(again.placed).toEqual([]);
    expect(again.fill).toEqual(r.fill);
  });

  it('with sun data adds panels for the darkest month and enough controllers', () => {
    const r = autoFill(cabin, { items: [], fixtures: [] }, sun(3));
    const s = interiorPower(r.fill, sun(3));
    expect(r.fill.solar?.pid).toBe('renogy-200w');
    expect(s.solar.haveW).toBeGreaterThanOrEqual(s.solar.needW);
    expect(s.charger.count).toBe(s.charger.recommend);
    expect(s.battery.haveWh).toBeGreaterThanOrEqual(s.battery.needWh);
  });

  it('chooses products by the shelter kind', () => {
    const tent = BUILTIN_INTERIORS.walltent;
    expect(productForNeed('heat', tent)?.id).toBe('cylinder-scout');
    expect(productForNeed('cook', tent)?.id).toBe('duxtop-induction');
    expect(productForNeed('cold', BUILTIN_INTERIORS.van)?.id).toBe('dometic-cfx5-55im');
    expect(needsForUse(tent)).not.toContain('toilet');
    expect(needsForUse(BUILTIN_INTERIORS.bathhouse)).toEqual(['toilet', 'hotwater']);
  });

  it('prices the products, panels by their count, unknown ids at nothing', () => {
    const price = fitOutPrice(
      fit(['litime-12v200', 'nope'], ['kidde-co-battery'], { pid: 'renogy-200w', count: 3 }),
    );
    expect(price).toBeCloseTo(679.99 + 40.51 + 3 * 169.99, 6);
    expect(fitOutPrice(undefined)).toBe(0);
    expect(productById('nope')).toBeUndefined();
  });
});
