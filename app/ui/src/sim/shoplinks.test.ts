import { describe, expect, it } from 'vitest';
import type { CatalogItem } from './types';
import { GEAR_BASE_URL, gearUrl, isPoorProductLink, productUrl, withAffiliate } from './shoplinks';

const item = (over: Partial<CatalogItem>): CatalogItem => ({
  id: 'x-test',
  name: 'X',
  category: 'Power',
  price: 1,
  builder: 'crate',
  specs: {},
  inputs: [],
  outputs: [],
  source: 'homestead',
  ...over,
});

describe('product links', () => {
  it.each([
    ['https://www.amazon.com/s?k=solar+panel', true],
    ['https://shop.example/search?q=x', true],
    ['https://shop.example/find?searchTerm=x', true],
    ['https://shop.example/search', true],
    ['https://shop.example/products/search-light', false],
    ['https://shop.example/p/123', false],
  ])('%s is a search page: %s', (u, poor) => {
    expect(isPoorProductLink(new URL(u))).toBe(poor);
  });

  it('prefers the first real product page, falls back to a search page, and skips what is not a web address', () => {
    expect(
      productUrl(
        item({
          productUrl: 'ftp://x',
          affiliate_url: 'https://www.amazon.com/s?k=x',
          links: [{ label: 'a', url: 'https://www.maker.example/p/1' }],
        }),
      ),
    ).toEqual({ url: 'https://www.maker.example/p/1', host: 'maker.example' });
    expect(productUrl(item({ affiliate_url: 'https://www.amazon.com/s?k=x' }))?.host).toBe(
      'amazon.com',
    );
    expect(productUrl(item({ affiliate_url: 'javascript:alert(1)' }))).toBeUndefined();
  });

  it('adds nothing while every referral value is empty, and passes odd input through', () => {
    expect(withAffiliate('https://www.amazon.com/dp/B0?x=1')).toBe(
      'https://www.amazon.com/dp/B0?x=1',
    );
    expect(withAffiliate('')).toBe('');
    expect(withAffiliate('not a url')).toBe('not a url');
  });
});

describe('gear pages', () => {
  it.each([
    [
      'a pack system keeps its shop link',
      { source: 'pack', affiliate_url: 'https://shop.example/p/1' },
      'https://shop.example/p/1',
    ],
    ['a maker item without a link answers empty', { source: 'vendor' }, ''],
    [
      'an owned thing keeps its link',
      { owned: true, affiliate_url: 'https://shop.example/p/2' },
      'https://shop.example/p/2',
    ],
    [
      'any other item gets our gear page, its id encoded',
      { id: 'custom:shed 9' },
      GEAR_BASE_URL + '/custom%3Ashed%209',
    ],
  ])('%s', (_why, over, want) => {
    expect(gearUrl(item(over))).toBe(want);
  });
});
