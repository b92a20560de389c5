// Where a catalog item can be bought (`productUrl`) and the referral step every outgoing link of
// the designer passes through (`withAffiliate`). Referral values ship empty: nothing is added.
import { PRICE_CHECKS } from './content/fixes';
import { SITE_URL } from '../lib/config';
import type { CatalogItem } from './types';

export const AFFILIATE_DISCLOSURE = 'Tarnwick may earn a commission from these links.';

/** The base address of the product's own gear pages. */
export const GEAR_BASE_URL = SITE_URL.replace(/\/+$/, '') + '/gear';

/** Per shop domain, its referral query parameters; a parameter with an empty value is not added. */
export const REFERRAL_SHOPS: readonly { domain: string; params: Record<string, string> }[] = [];
/** Campaign parameters added to every link; empty values are not added. */
export const CAMPAIGN_PARAMS: Readonly<Record<string, string>> = {
  utm_source: '',
  utm_medium: '',
  utm_campaign: '',
};

const POOR_QUERY_KEYS = ['k', 'q', 'query', 'search', 'searchterm', 'ntt', 'st'];

/** A host name without a leading "www" label. */
export function bareHost(host: string): string {
  return host.replace(/^www\./i, '');
}

function webUrl(text: unknown): URL | null {
  if (typeof text !== 'string' || text.trim() === '') return null;
  try {
    const u = new URL(text.trim());
    return u.protocol === 'https:' || u.protocol === 'http:' ? u : null;
  } catch {
    return null;
  }
}

/** A search page rather than a product page. */
export function isPoorProductLink(url: URL): boolean {
  const path = url.pathname.toLowerCase();
  if (/^\/s(\/|$)/.test(path) && (url.search !== '' || path.startsWith('/s/'))) return true;
  for (const key of url.searchParams.keys())
    if (POOR_QUERY_KEYS.includes(key.toLowerCase())) return true;
  return /\/search\/?$/.test(path) || (/\/search(\/|$)/.test(path) && url.search !== '');
}

/** The item's best product page: its own page, price sources, shop link, then bundle links. */
export function productUrl(item: CatalogItem): { url: string; host: string } | undefined {
  const sources =
    item.priceSources ??
    (Object.hasOwn(PRICE_CHECKS, item.id) ? PRICE_CHECKS[item.id].sources : []);
  const candidates = [
    item.productUrl,
    ...sources.map((s) => s.url),
    item.affiliate_url,
    ...(item.links ?? []).map((l) => l.url),
  ];
  const urls = candidates.map(webUrl).filter((u): u is URL => u !== null);
  const pick = urls.find((u) => !isPoorProductLink(u)) ?? urls[0];
  return pick ? { url: pick.href, host: bareHost(pick.hostname) } : undefined;
}

/** The link with the shop's referral and campaign parameters that have values. */
export function withAffiliate(link: string): string {
  if (link === '') return '';
  let url: URL;
  try {
    url = new URL(link);
  } catch {
    return link;
  }
  const host = bareHost(url.hostname).toLowerCase();
  const shop = REFERRAL_SHOPS.find((s) => host === s.domain || host.endsWith('.' + s.domain));
  for (const [key, value] of Object.entries({ ...(shop?.params ?? {}), ...CAMPAIGN_PARAMS })) {
    if (value !== '') url.searchParams.set(key, value);
  }
  return url.href;
}

/** The item's gear page: a pack, maker or owned item's own shop link (empty when none), else ours by id. */
export function gearUrl(item: CatalogItem): string {
  if (item.source === 'pack' || item.source === 'vendor' || item.owned)
    return item.affiliate_url ?? '';
  return GEAR_BASE_URL + '/' + encodeURIComponent(item.id);
}
