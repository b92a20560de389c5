// Used buying: the searches for an item on an auction site, a marketplace and the reuse stores,
// and what to check before paying for it.
import type { MoveInputs } from '../types';
import { KM_PER_MILE, SEARCH_WORDS, USED_SITES, USED_TIP_ELSE, USED_TIPS } from './used-table';
import type { Ref } from './types';

export type UsedOptions = NonNullable<MoveInputs['used']>;

export interface UsedLink {
  label: string;
  url: string;
}

const ZIP = /^\d{5}$/;

/** The words to search for: the name without parenthesised parts or "<n> ×" counts, six at most. */
export function usedSearchText(name: string): string {
  return name
    .replace(/\([^)]*\)/g, ' ')
    .replace(/\d+\s*×/g, ' ')
    .split(/\s+/)
    .filter(Boolean)
    .slice(0, SEARCH_WORDS)
    .join(' ');
}

function siteUrl(site: { base: string; path: string }, query: Record<string, string>): string {
  const url = new URL(site.base + site.path);
  const q = new URLSearchParams(query).toString();
  if (q) url.search = q;
  return url.href;
}

/** The auction site's and the marketplace's searches for the item, and the reuse stores' finder. */
export function usedSearchLinks(name: string, used: UsedOptions): UsedLink[] {
  const text = usedSearchText(name);
  const zip = used.zip && ZIP.test(used.zip) ? used.zip : null;
  const auction: Record<string, string> = { _nkw: text, LH_ItemCondition: '3000' };
  if (zip)
    Object.assign(auction, {
      LH_PrefLoc: '99',
      _stpos: zip,
      _sadis: String(used.miles),
      _fspt: '1',
      LH_LPickup: '1',
      _sop: '7',
    });
  return [
    {
      label: USED_SITES.auction.label + (zip ? ' nearby' : ''),
      url: siteUrl(USED_SITES.auction, auction),
    },
    {
      label: USED_SITES.marketplace.label,
      url: siteUrl(USED_SITES.marketplace, {
        query: text,
        itemCondition: 'used_like_new,used_good',
        radius: String(Math.round(used.miles * KM_PER_MILE)),
      }),
    },
    {
      label: USED_SITES.restore.label,
      url: siteUrl(USED_SITES.restore, zip ? { zip } : {}),
    },
  ];
}

/** What to check before buying the item used, with its source when it has one. */
export function usedTip(name: string): { text: string; src?: Ref } {
  const lower = name.toLowerCase();
  const tip = USED_TIPS.find((t) => t.words.some((w) => lower.includes(w)));
  if (!tip) return { text: USED_TIP_ELSE };
  return tip.src ? { text: tip.text, src: tip.src } : { text: tip.text };
}
