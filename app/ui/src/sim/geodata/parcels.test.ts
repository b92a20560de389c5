import { describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import { parcelRing } from '../terrain/parcel';
import { PARCEL_SERVICES } from './parcel-services';
import { addressWhere, findParcel, landParcel, PARCEL_FAILED, parcelNames } from './parcels';

const henry = PARCEL_SERVICES[0];
const PIN = { lat: 33.45, lon: -84.15 };

/** A square ring of side 2·h degrees round a point, [lon, lat] pairs, closed. */
const square = (lon: number, lat: number, h: number): [number, number][] => [
  [lon - h, lat - h],
  [lon + h, lat - h],
  [lon + h, lat + h],
  [lon - h, lat + h],
  [lon - h, lat - h],
];

describe('county parcels', () => {
  it('lists the counties with a service', () => {
    expect(parcelNames()).toEqual(['Henry County, GA']);
  });

  it.each([
    // [address, where clause or null (the point query), why]
    ['12 Main St', "HOUSE_NUMB = '12' AND STREETNAME LIKE 'MAIN%'", 'number and street word'],
    [
      "12 O'Brien Rd; DROP",
      "HOUSE_NUMB = '12' AND STREETNAME LIKE 'OBRIEN%'",
      'only 12 and OBRIEN',
    ],
    ['12a North Elm Avenue', "HOUSE_NUMB = '12A' AND STREETNAME LIKE 'ELM%'", 'compass words go'],
    ["12 Elm'; DROP TABLE x", null, 'a semicolon is no part of a street word'],
    ['12; DROP TABLE x', null, 'a number with a semicolon is no house number'],
    ['12 Road', null, 'nothing left once road words go'],
    ['Main Street', null, 'no house number'],
  ])('%j → %s (%s)', (address, where, _why) => {
    expect(addressWhere(address, henry)).toBe(where);
  });

  /** A parcel service answering by the query's `where` or point. */
  function service(byWhere: object[], byPoint: object[] | number) {
    const asked: URLSearchParams[] = [];
    const fetch = vi.fn(async (url: string | URL | Request) => {
      const u = new URL(String(url));
      expect(u.pathname).toBe('/server/rest/services/Parcels/MapServer/12/query');
      asked.push(u.searchParams);
      if (u.searchParams.has('where')) return Response.json({ features: byWhere });
      return typeof byPoint === 'number'
        ? new Response('', { status: byPoint })
        : Response.json({ features: byPoint });
    });
    const log = vi.fn();
    const sources = new SourceFetch({ countyLayers: ['https://gis.test'] }, { fetch, log });
    return { asked, fetch, log, deps: { sources, log } };
  }

  it('takes the nearest feature by address, its largest ring, its record link and label', async () => {
    const small = square(PIN.lon, PIN.lat, 0.0001);
    const big = square(PIN.lon + 0.0002, PIN.lat, 0.0004);
    const s = service(
      [
        {
          attributes: {
            PARCEL_NO: '045-01',
            FULLADDRES: '12 MAIN ST',
            ACREAGE_1: 3.456,
            QPublic: '<a href="https://records.test/045-01">card</a>',
          },
          geometry: { rings: [small, big] },
        },
      ],
      [],
    );
    const p = (await findParcel(PIN.lat, PIN.lon, '12 Main St', s.deps))!;
    expect(s.asked).toHaveLength(1);
    expect(s.asked[0].get('outFields')).toBe(
      'HOUSE_NUMB,STREETNAME,FULLADDRES,ACREAGE_1,PARCEL_NO,QPublic',
    );
    expect(s.asked[0].get('outSR')).toBe('4326');
    expect(p).toMatchObject({
      id: '045-01',
      address: '12 MAIN ST',
      acres: 3.46,
      record: 'https://records.test/045-01',
      src: { label: 'Henry County GIS, tax parcels' },
    });
    expect(p.ring).toHaveLength(5);
    expect(p.center.lon).toBeCloseTo(PIN.lon + 0.0002, 7);
    // The ring as the lot's: metres round its centre, 0.0004° of latitude ≈ 44 m.
    const ring = parcelRing(landParcel(p), p.center)!;
    expect(Math.max(...ring.map(([, z]) => z))).toBeCloseTo(0.0004 * 110_574, 1);
  });

  it('falls back to the point query; ignores a parcel 0.06° away; an http record link is dropped', async () => {
    const far = { attributes: {}, geometry: { rings: [square(PIN.lon, PIN.lat + 0.06, 0.001)] } };
    const near = {
      attributes: { QPublic: '<a href="http://records.test/1">card</a>' },
      geometry: { rings: [square(PIN.lon, PIN.lat, 0.001)] },
    };
    const s = service([far], [far, near]);
    const p = await findParcel(PIN.lat, PIN.lon, '7 Elm St', s.deps);
    expect(s.asked.map((q) => q.get('geometryType'))).toEqual([null, 'esriGeometryPoint']);
    expect(s.asked[1].get('geometry')).toBe(`${PIN.lon},${PIN.lat}`);
    expect(p?.record).toBeUndefined();
    expect(p?.center.lat).toBeCloseTo(PIN.lat, 7);
    const alone = service([], [far]);
    expect(await findParcel(PIN.lat, PIN.lon, '', alone.deps)).toBeNull();
  });

  it('asks nothing outside a service box; a failed status logs one line and answers null', async () => {
    const s = service([], 503);
    expect(await findParcel(35.7, -83.5, '12 Main St', s.deps)).toBeNull();
    expect(s.fetch).not.toHaveBeenCalled();
    expect(await findParcel(PIN.lat, PIN.lon, 'no number', s.deps)).toBeNull();
    expect(s.log).toHaveBeenCalledWith(
      PARCEL_FAILED,
      expect.objectContaining({ message: 'parcel service 503' }),
    );
  });
});
