// Links to land for sale in a county on the listing sites, filtered to cheap land when the budget
// is small. The second site's name and address are a setting: without one its link is left out.
import { stateName } from './states';

export interface LandLink {
  site: string;
  url: string;
}

/** A listing site whose paths take the county-and-state form of `second` below. */
export interface SecondLandSite {
  name: string;
  /** https origin, e.g. "https://listings.example". */
  origin: string;
}

/** Budgets under this add the sites' "under $49,999" filter. */
export const CHEAP_LAND_BELOW = 50_000;

export const LANDWATCH = { name: 'LandWatch', origin: 'https://www.landwatch.com' } as const;
export const ZILLOW = { name: 'Zillow', origin: 'https://www.zillow.com' } as const;

const COUNTY_WORDS = /(county|parish|borough|census area|city)$/i;

/** The county's name as the sites list it: with " County" unless it already ends in such a word. */
export function countyLabel(name: string): string {
  const n = name.trim();
  return COUNTY_WORDS.test(n) ? n : `${n} County`;
}

/** A path piece: lower case, no points or apostrophes, "&" as "and", other runs as "-". */
export function slug(x: string): string {
  return x
    .toLowerCase()
    .replace(/[.'’]/g, '')
    .replace(/&/g, 'and')
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');
}

/** The listing links for a county (its full name), its state code and the household's land budget. */
export function landSaleLinks(
  county: string,
  state: string,
  budget: number,
  second: SecondLandSite | null = null,
): LandLink[] {
  const label = countyLabel(county);
  const cheap = budget > 0 && budget < CHEAP_LAND_BELOW;
  const code = state.toUpperCase();
  const links: LandLink[] = [
    {
      site: LANDWATCH.name,
      url:
        `${LANDWATCH.origin}/${slug(stateName(code) ?? code)}-land-for-sale/${slug(label)}` +
        (cheap ? '/price-under-49999' : ''),
    },
  ];
  if (second) {
    const place = label.replace(/[.'’]/g, '').replace(/ /g, '-');
    links.push({
      site: second.name,
      url: `${second.origin}/${place}-${code}/all-land/${cheap ? 'under-49999/' : ''}`,
    });
  }
  links.push({
    site: ZILLOW.name,
    url: `${ZILLOW.origin}/${slug(label)}-${code.toLowerCase()}/land/`,
  });
  return links;
}
