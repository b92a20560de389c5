import { describe, expect, it, vi } from 'vitest';
import { lookUpCounty } from './sim-places';

const SAMPLE = {
  '47155': { fips: '47155', full_name: 'Sevier County', state: 'TN', rainfall_in: 55 },
};
const PACK_ROW = { fips: '08111', full_name: 'San Juan County', state: 'CO', rainfall_in: 28 };

describe('county lookup of the designer page', () => {
  it.each([
    ['the sample file holds it', true, '47155', 'Sevier County', 0],
    ['only the pack holds it', true, '08111', 'San Juan County', 1],
    ['the sample file cannot be read', false, '08111', 'San Juan County', 1],
  ])('%s', async (_case, readable, fips, name, packCalls) => {
    const sample = readable ? Promise.resolve(SAMPLE) : Promise.reject(new Error('404'));
    const pack = vi.fn((code: string) =>
      code === '08111' ? Promise.resolve(PACK_ROW) : Promise.reject(new Error('not in this pack')),
    );
    const county = await lookUpCounty(sample, fips, pack);
    expect(county).toMatchObject({ name, fips });
    expect(pack).toHaveBeenCalledTimes(packCalls);
  });

  it('is null when neither has the county (a plain browser has no pack)', async () => {
    const pack = () => Promise.reject(new Error('Available in the desktop app'));
    expect(await lookUpCounty(Promise.resolve(SAMPLE), '53009', pack)).toBeNull();
  });
});
