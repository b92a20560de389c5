import { describe, expect, it, vi } from 'vitest';
import { BUILTIN_INTERIORS } from '../interior/builtins';
import {
  autoFill,
  interiorPower,
  MONTHS,
  POWER_DEFAULTS,
  type SolarClimate,
} from '../interior/power';
import { productById } from '../interior/products';
import { parseInteriorSpec, scaleSpec, type InteriorSpec } from '../interior/spec';
import { DEVICE_WH } from '../solvane';
import type { FitOut, RackSpot } from '../types';
import { fillHome, ROOF_PANEL, type FillHomeHost, type HomePlan } from './fillhome';

/** Sun data with every month the same except December (synthetic). */
function sun(hours: number, dec = hours): SolarClimate {
  const tilted: SolarClimate['tilted'] = { ANN: hours };
  for (const m of MONTHS) tilted[m] = hours;
  tilted.DEC = dec;
  return { lat: 40, lon: -105, tilted, flat: tilted, source: 'synthetic' };
}

const cabin = parseInteriorSpec(BUILTIN_INTERIORS.cabin)!;
const PLACE = { name: 'Boulder, CO', lat: 40, lon: -105 };

function fakeHost(
  plan: HomePlan | null | undefined,
  rack: RackSpot | null = { x: 5, y: 0, z: 0, rot: 0, n: 0 },
) {
  const stored = new Map<string, FitOut>();
  const host = {
    plan: vi.fn(() => Promise.resolve(plan)),
    rackSpot: vi.fn((_uid: string, n: number) => (rack ? { ...rack, n } : null)),
    store: vi.fn((uid: string, fill: FitOut) => void stored.set(uid, fill)),
    toast: vi.fn(),
  } satisfies FillHomeHost;
  return { host, stored };
}

const planOf = (spec: InteriorSpec, slots: number): HomePlan => ({
  spec,
  roofPlan: false,
  roofSlots: () => slots,
});

const batteries = (fill: FitOut) =>
  fill.items.filter((i) => productById(i.pid)?.need === 'battery').length;
const chargers = (fill: FitOut) =>
  fill.fixtures.filter((id) => productById(id)?.need === 'charger').length;

describe('fillHome', () => {
  it('sizes panels, batteries and charge controllers for the household on the darkest month', async () => {
    const climate = sun(5, 2.5);
    const roofW = 20 * productById(ROOF_PANEL)!.pvW!;
    for (const people of [1, 4, 8]) {
      const { host, stored } = fakeHost(planOf(cabin, 20));
      await fillHome(host, 'c', PLACE, climate, people);
      const fill = stored.get('c')!;
      // The fitter alone on the same plan: what the household's devices are added to.
      const base = autoFill(cabin, { items: [], fixtures: [], loc: PLACE }, climate, roofW).fill;
      const baseSize = interiorPower(base, climate, { ...POWER_DEFAULTS, roofMaxW: roofW });
      const devices = people * DEVICE_WH.typical;
      const panel = productById(base.solar!.pid)!;
      expect(fill.loc).toEqual(PLACE);
      expect(fill.solar!.count).toBe(
        base.solar!.count + Math.ceil(devices / (2.5 * 0.75 * panel.pvW!)),
      );
      const batt = baseSize.battery.product!;
      expect(batteries(fill)).toBe(
        Math.ceil(((baseSize.dailyWh + devices) * 2) / (batt.usable ?? 0.9) / batt.wh!),
      );
      const size = interiorPower(fill, climate, { ...POWER_DEFAULTS, roofMaxW: roofW });
      expect(chargers(fill)).toBe(size.charger.recommend);
      expect(size.battery.haveWh).toBeGreaterThanOrEqual(size.battery.needWh);
      expect(fill.solar!.ground).toBeUndefined();
    }
  });

  it('without sun data only the fitter runs; without a place the fill has none', async () => {
    const { host, stored } = fakeHost(planOf(cabin, 20));
    await fillHome(host, 'c', null, undefined, 6);
    const roofW = 20 * productById(ROOF_PANEL)!.pvW!;
    expect(stored.get('c')).toEqual(
      autoFill(cabin, { items: [], fixtures: [] }, undefined, roofW).fill,
    );
    expect(stored.get('c')!.solar).toBeUndefined();
    expect(host.rackSpot).not.toHaveBeenCalled();
  });

  it.each([
    {
      name: 'a free spot takes the rack',
      rack: { x: 6, y: 0.1, z: 0, rot: 0, n: 0 },
      stored: true,
    },
    { name: 'no free ground keeps the panels counted in the fill only', rack: null, stored: false },
  ])('panels past the roof slots go on a ground rack: $name', async ({ rack, stored: kept }) => {
    const slots = 2;
    const { host, stored } = fakeHost(planOf(cabin, slots), rack);
    await fillHome(host, 'c', PLACE, sun(4), 3);
    const solar = stored.get('c')!.solar!;
    expect(solar.count).toBeGreaterThan(slots);
    expect(host.rackSpot).toHaveBeenCalledWith('c', solar.count - slots, productById(solar.pid));
    if (kept) expect(solar.ground).toEqual({ ...rack, n: solar.count - slots });
    else expect(solar.ground).toBeUndefined();
  });

  it('batteries that find no floor space are named once in the toast', async () => {
    // A shed at four fifths of its size: room for a battery or two, not for twelve people's.
    const small = scaleSpec(parseInteriorSpec(BUILTIN_INTERIORS.shed)!, 0.8, 0.8, 1);
    const climate = sun(3);
    const { host, stored } = fakeHost(planOf(small, 4));
    await fillHome(host, 'c', PLACE, climate, 12);
    const fill = stored.get('c')!;
    const size = interiorPower(fill, climate);
    const batt = size.battery.product!;
    expect(batteries(fill)).toBeGreaterThanOrEqual(1);
    const devices = 12 * DEVICE_WH.typical;
    const want = Math.ceil(((size.dailyWh + devices) * 2) / (batt.usable ?? 0.9) / batt.wh!);
    expect(batteries(fill)).toBeLessThan(want);
    const text = String(host.toast.mock.calls[0][0]);
    expect(text).toMatch(/^Didn't fit inside: /);
    expect(text.split(`${batt.brand} ${batt.model}`)).toHaveLength(2);
  });

  it('a home without a plan toasts and stores nothing; one without an object does nothing', async () => {
    const none = fakeHost(null);
    await fillHome(none.host, 'c', PLACE, sun(4), 2);
    expect(none.host.toast).toHaveBeenCalledWith(
      "Couldn't load the home's floor plan; fill it from the inspector",
    );
    expect(none.host.store).not.toHaveBeenCalled();
    const gone = fakeHost(undefined);
    await fillHome(gone.host, 'c', PLACE, sun(4), 2);
    expect(gone.host.toast).not.toHaveBeenCalled();
    expect(gone.host.store).not.toHaveBeenCalled();
  });
});
