// A county's research links: the encyclopedia, home and land listings, and camping hosts near its
// centre, each on an https host from the settings.
import { LINK_HOSTS } from '../lib/config';
import type { Row } from '../lib/types';

export type LinkId =
  'wikipedia' | 'zillow' | 'landwatch' | 'hipcamp' | 'harvesthosts' | 'boondockers';

export interface ResearchLink {
  /** Also names the link's icon. */
  id: LinkId;
  label: string;
  url: string;
}

const DC = '11001';
const VIRGINIA = '51';
// Virginia's independent cities carry county codes from 500 on.
const VIRGINIA_CITY_FROM = 500;

/** Counties that are cities, by the city's own name. */
const CITY_PLACES: Readonly<Record<string, string>> = {
  [DC]: 'Washington',
  '24510': 'Baltimore',
  '29510': 'St. Louis',
  '32510': 'Carson City',
};

/** Encyclopedia titles that are not "place, state". */
const TITLES: Readonly<Record<string, string>> = {
  [DC]: 'Washington,_D.C.',
  '24510': 'Baltimore',
  '29510': 'St._Louis',
};

const NAME_ENDINGS = [' city and borough', ' municipality', ' municipio'];
const NAME_START = 'Municipality of ';
const VIRGINIA_CITY_ENDING = ' city';
const COORD_DECIMALS = 4;

function text(v: unknown): string {
  return typeof v === 'string' ? v.trim() : '';
}

/** The name a county's place goes by on the listing sites. */
export function placeName(code: string, fullName: string): string {
  const city = CITY_PLACES[code];
  if (city) return city;
  const part = Number(code.slice(2));
  if (
    code.startsWith(VIRGINIA) &&
    part >= VIRGINIA_CITY_FROM &&
    fullName.endsWith(VIRGINIA_CITY_ENDING)
  ) {
    return fullName.slice(0, -VIRGINIA_CITY_ENDING.length);
  }
  const ending = NAME_ENDINGS.find((e) => fullName.endsWith(e));
  if (ending) return fullName.slice(0, -ending.length);
  if (fullName.startsWith(NAME_START)) return fullName.slice(NAME_START.length);
  return fullName;
}

/** Lower-case a–z and 0–9 words joined by "-": accents, apostrophes and dots dropped. */
export function slug(value: string): string {
  return value
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .replace(/['’‘.]/g, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');
}

/** The encyclopedia title: "Place,_State" with ' ? & # and non-ASCII characters percent-encoded. */
export function encyclopediaTitle(code: string, place: string, stateName: string): string {
  const fixed = TITLES[code];
  if (fixed) return fixed;
  const title = (place + ', ' + stateName).replace(/ /g, '_');
  return Array.from(title, (ch) =>
    /['?&#]/.test(ch) || ch.charCodeAt(0) > 0x7f ? encodeURIComponent(ch).replace(/'/g, '%27') : ch,
  ).join('');
}

/** A coordinate with at most four decimals and no trailing zeros. */
export function coordText(v: number): string {
  const text = String(Number(v.toFixed(COORD_DECIMALS)));
  return text === '-0' ? '0' : text;
}

function finite(v: unknown): v is number {
  return typeof v === 'number' && Number.isFinite(v);
}

/** The research links of a county, in order; none without a name or a state name. */
export function countyLinks(county: Row, stateName: string | null | undefined): ResearchLink[] {
  const name = text(county.full_name) || text(county.name);
  const state = text(stateName);
  if (!name || !state) return [];
  const code = text(county.fips);
  const place = placeName(code, name);
  const stateCode = text(county.state).toLowerCase();
  const land = 'https://' + LINK_HOSTS.landwatch + '/' + slug(state) + '-land-for-sale';
  const links: ResearchLink[] = [
    {
      id: 'wikipedia',
      label: 'Wikipedia',
      url: 'https://' + LINK_HOSTS.wikipedia + '/wiki/' + encyclopediaTitle(code, place, state),
    },
    {
      id: 'zillow',
      label: 'Zillow',
      url: 'https://' + LINK_HOSTS.zillow + '/' + slug(place) + '-' + stateCode + '/',
    },
    { id: 'landwatch', label: 'LandWatch', url: code === DC ? land : land + '/' + slug(place) },
  ];
  if (finite(county.lat) && finite(county.lng)) {
    const lat = coordText(county.lat);
    const lng = coordText(county.lng);
    links.push(
      {
        id: 'hipcamp',
        label: 'Hipcamp',
        url: `https://${LINK_HOSTS.hipcamp}/en-US/search?lat=${lat}&lng=${lng}`,
      },
      {
        id: 'harvesthosts',
        label: 'Harvest Hosts',
        url: `https://${LINK_HOSTS.harvesthosts}/discover?latitude=${lat}&longitude=${lng}`,
      },
    );
  }
  links.push({
    id: 'boondockers',
    label: 'Boondockers Welcome',
    url: 'https://' + LINK_HOSTS.boondockers + '/searchhosts/',
  });
  return links;
}
