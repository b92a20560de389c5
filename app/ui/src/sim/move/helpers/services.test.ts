import { describe, expect, it, vi } from 'vitest';
import { SourceFetch, type SourceTable } from '../../geo/sources';
import {
  FUEL_MODELS,
  FUEL_OPTIONS_ONE,
  FUEL_VEHICLE,
  REVERSE_ANSWER,
  SOIL_TABLE,
  VIN_DECODED,
  VIN_NO_MAKE,
} from './service-fixtures';
import { reverseLookup } from './reverse';
import { soilLookup } from './soil';
import { decodeVin, fuelEconomy } from './vehicles';

const ON: SourceTable = {
  soilData: ['https://soil.test'],
  vehicleData: ['https://vin.test'],
  fuelEconomy: ['https://fuel.test'],
  geocoder: ['https://geo.test'],
};

/** A source table answering each address with the first route whose text it holds. */
function serve(routes: [string, unknown, number?][], table: SourceTable = ON) {
  const fetch = vi.fn(async (url: string) => {
    const hit = routes.find(([part]) => url.includes(part));
    if (!hit) throw new TypeError('network down');
    return new Response(JSON.stringify(hit[1]), { status: hit[2] ?? 200 });
  });
  return {
    fetch,
    sources: new SourceFetch(table, { fetch: fetch as typeof globalThis.fetch, log: () => {} }),
  };
}

const pin = { lat: 35.86891, lon: -83.56112 };

describe('soil lookup', () => {
  it('posts the query for the point and reads the table by its named columns, once per component', async () => {
    const { fetch, sources } = serve([['/Tabular/post.rest', SOIL_TABLE]]);
    const rows = await soilLookup(pin, sources);
    expect(rows).toEqual([
      {
        muname: 'Dewey silt loam, 5 to 12 percent slopes',
        compname: 'Dewey',
        pct: 85,
        drainage: 'Well drained',
        ph: 5.4,
        om: 1.5,
        sand: 21.1,
        silt: 58.4,
        clay: 20.5,
        texture: 'Silt loam',
      },
      {
        muname: 'Dewey silt loam, 5 to 12 percent slopes',
        compname: 'Minvale',
        pct: 10,
        drainage: 'Poorly drained',
        ph: null,
        om: null,
        sand: null,
        silt: null,
        clay: null,
        texture: null,
      },
    ]);
    const [url, init] = fetch.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('https://soil.test/Tabular/post.rest');
    expect(init.method).toBe('POST');
    const body = JSON.parse(String(init.body)) as { query: string; format: string };
    expect(body.format).toBe('JSON+COLUMNNAME');
    expect(body.query).toContain('point(-83.561120 35.868910)');
    expect(body.query).toContain("majcompflag = 'Yes'");
    // the same pin at five decimals is asked once
    await soilLookup({ lat: 35.868911, lon: -83.561121 }, sources);
    expect(fetch).toHaveBeenCalledTimes(1);
  });

  it('fails with the service status, asks again after a failure, and reads no table as no soil', async () => {
    const { fetch, sources } = serve([['/Tabular', { error: 'busy' }, 503]]);
    await expect(soilLookup(pin, sources)).rejects.toThrow('Soil Data Access 503');
    await expect(soilLookup(pin, sources)).rejects.toThrow('Soil Data Access 503');
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(await soilLookup(pin, serve([['/Tabular', {}]]).sources)).toEqual([]);
  });

  it('sends nothing while the source is off', async () => {
    const { fetch, sources } = serve([['/Tabular', SOIL_TABLE]], {});
    await expect(soilLookup(pin, sources)).rejects.toThrow(/off/);
    expect(fetch).not.toHaveBeenCalled();
  });
});

describe('vehicles', () => {
  it.each(['3TMCZ5AN2KM2O2345', 'SHORTVIN', '3TMCZ5AN2KM2123456', 'ABC-DEF-123', ''])(
    'asks nothing for %j',
    async (vin) => {
      const { fetch, sources } = serve([['/DecodeVinValues/', VIN_DECODED]]);
      expect(await decodeVin(vin, sources)).toBeNull();
      expect(fetch).not.toHaveBeenCalled();
    },
  );

  it('decodes 11 to 17 characters in upper case; a result without a make is none', async () => {
    const { fetch, sources } = serve([['/DecodeVinValues/', VIN_DECODED]]);
    expect(await decodeVin(' 3tmcz5an2km212345 ', sources)).toEqual({
      year: 2019,
      make: 'Toyota',
      model: 'Tacoma',
      body: 'Pickup',
      name: '2019 Toyota Tacoma',
    });
    expect(fetch.mock.calls[0][0]).toBe(
      'https://vin.test/api/vehicles/DecodeVinValues/3TMCZ5AN2KM212345?format=json',
    );
    expect(await decodeVin('3TMCZ5AN2KM', sources)).not.toBeNull();
    expect(
      await decodeVin('1FTFW1E50PFA00000', serve([['/Decode', VIN_NO_MAKE]]).sources),
    ).toBeNull();
    await expect(decodeVin('1FTFW1E50PFA00000', serve([]).sources)).rejects.toThrow('network down');
  });

  it('finds the mileage through the model menu (a list) and the options menu (one item)', async () => {
    const { fetch, sources } = serve([
      ['/menu/model', FUEL_MODELS],
      ['/menu/options', FUEL_OPTIONS_ONE],
      ['/vehicle/40937', FUEL_VEHICLE],
    ]);
    expect(await fuelEconomy(2019, 'Toyota', 'tacoma', sources)).toBe(20);
    const urls = fetch.mock.calls.map((c) => String(c[0]));
    expect(urls[0]).toBe('https://fuel.test/ws/rest/vehicle/menu/model?year=2019&make=Toyota');
    expect(urls[1]).toBe(
      'https://fuel.test/ws/rest/vehicle/menu/options?year=2019&make=Toyota&model=Tacoma+2WD',
    );
  });

  it.each([
    ['a model the menu lacks', [['/menu/model', FUEL_MODELS]], 'Corolla'],
    [
      'no mileage on record',
      [
        ['/menu/model', FUEL_MODELS],
        ['/menu/options', FUEL_OPTIONS_ONE],
        ['/vehicle/40937', { comb08: '0' }],
      ],
      'Tundra',
    ],
    ['a service that is down', [], 'Tacoma'],
  ] as [string, [string, unknown][], string][])(
    'gives no mileage for %s',
    async (_why, routes, model) => {
      expect(await fuelEconomy(2019, 'Toyota', model, serve(routes).sources)).toBeNull();
    },
  );
});

describe('reverse lookup', () => {
  it('asks for the address at the pin and reads its county, town and state', async () => {
    const { fetch, sources } = serve([['/reverse', REVERSE_ANSWER]]);
    expect(await reverseLookup(pin, sources)).toEqual({
      county: 'Sevier County',
      city: 'Pittman Center',
      state: 'Tennessee',
    });
    expect(fetch.mock.calls[0][0]).toBe(
      'https://geo.test/reverse?format=json&zoom=8&lat=35.86891&lon=-83.56112',
    );
  });

  it.each([
    ['a failed answer', [['/reverse', {}, 500]]],
    ['an answer without an address', [['/reverse', { error: 'Unable to geocode' }]]],
    ['a service that is down', []],
  ] as [string, [string, unknown, number?][]][])('gives none for %s', async (_why, routes) => {
    expect(await reverseLookup(pin, serve(routes).sources)).toBeNull();
  });
});
