// Marketplace search links for items that have no product page of their own.

/** The marketplace's search page; the phrase goes in the query key `k`. */
export const MARKETPLACE_SEARCH_URL = 'https://www.amazon.com/s';

export function marketSearchUrl(phrase: string): string {
  return MARKETPLACE_SEARCH_URL + '?k=' + encodeURIComponent(phrase);
}
