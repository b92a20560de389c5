import { describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import { loadTreeMix, pickSpecies, TREE_RECORDS_FAILED, treeMixOf } from './tree-mix';

const PINE = 2684241;
const OAK = 2877951;
const HICKORY = 3054287;
const SAGUARO = 3084368;

describe('the recorded tree mix', () => {
  it('needs 5 records; weighs √count, summed per plant and scale, heaviest first', () => {
    expect(
      treeMixOf(
        new Map([
          [PINE, 2],
          [OAK, 2],
        ]),
        35.7,
        -83.5,
      ),
    ).toBeNull();
    const mix = treeMixOf(
      new Map([
        [PINE, 16],
        [OAK, 9],
        [HICKORY, 16],
      ]),
      35.7,
      -83.5,
    )!;
    expect(mix.records).toBe(41);
    expect(mix.conifer).toEqual([{ id: 'vegPonderosa', w: 4, s: 1.05, name: 'pine' }]);
    // Oak and hickory both draw as the same oak: one entry of 3 + 4.
    expect(mix.broad).toEqual([{ id: 'vegOak', w: 7, s: 1, name: 'oak' }]);
    expect(mix.coniferShare).toBeCloseTo(4 / 11);
  });

  it.each([
    // [lat, lon, saguaro counted, why]
    [32.2, -111, true, 'Tucson is inside its box'],
    [35.2, -111.6, false, 'north of 34.6°'],
    [32.7, -117.1, false, 'west of −115°'],
  ])('saguaro at (%f, %f) counted: %s (%s)', (lat, lon, counted, _why) => {
    const mix = treeMixOf(
      new Map([
        [SAGUARO, 25],
        [OAK, 25],
      ]),
      lat,
      lon,
    )!;
    expect(mix.broad.some((e) => e.id === 'vegSaguaro')).toBe(counted);
  });

  it.each([
    [0, 'a'],
    [0.49, 'a'],
    [0.51, 'b'],
    [0.99, 'b'],
    [1, 'b'],
  ])('pickSpecies at u = %f → %s', (u, id) => {
    expect(
      pickSpecies(
        [
          { id: 'a', w: 1 },
          { id: 'b', w: 1 },
        ],
        u,
      )?.id,
    ).toBe(id);
  });

  it('asks the records service per place with every genus, and logs one line when off', async () => {
    const fetch = vi.fn(async (_url: string | URL | Request) =>
      Response.json({
        facets: [{ field: 'GENUS_KEY', counts: [{ name: String(PINE), count: 25 }] }],
      }),
    );
    const log = vi.fn();
    const on = {
      sources: new SourceFetch({ speciesRecords: ['https://gbif.test'] }, { fetch, log }),
      log,
    };
    const mix = await loadTreeMix(35.7012, -83.5, on);
    await loadTreeMix(35.7049, -83.5, on);
    expect(mix?.conifer[0].id).toBe('vegPonderosa');
    expect(fetch).toHaveBeenCalledTimes(1);
    const u = new URL(String(fetch.mock.calls[0][0]));
    expect(u.pathname).toBe('/v1/occurrence/search');
    expect(u.searchParams.get('decimalLatitude')).toBe('35.58,35.82');
    expect(u.searchParams.getAll('genusKey')).toHaveLength(55);
    const offLog = vi.fn();
    const off = { sources: new SourceFetch({}, { fetch, log: offLog }), log: offLog };
    expect(await loadTreeMix(35.7, -83.5, off)).toBeNull();
    expect(offLog).toHaveBeenCalledWith(TREE_RECORDS_FAILED, expect.anything());
  });
});
