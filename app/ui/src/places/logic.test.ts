// The marketplace's pure pieces: price text, grades and state medians, queries, member-typed
// addresses, share links, place cards with their fit reasons, the places filter and sort, the
// route mirror of the filters and the search box's reading of a state.
import { describe, expect, it } from 'vitest';
import {
  applyFilters,
  communityCard,
  fitReasons,
  listingCard,
  normalise,
  sortCards,
  type PlaceCard,
  type PlaceFilters,
} from './cards';
import { filtersFromRoute, routeOf } from './filters';
import {
  gradeLetter,
  median,
  mediansByState,
  priceText,
  safePhoto,
  shareAddress,
  shareLink,
  webAddress,
} from './helpers';
import { websiteProblem } from './listing-form';
import { postFacts } from './market-parts';
import { addState } from './post-form';
import { searchTarget, homeQuery } from './places';
import {
  dwellingLabel,
  singularKind,
  statusChipText,
  type Community,
  type Listing,
} from './records';
import { queryString } from './service';

const NO_PLAN = { state: null, dwelling: null };

function listing(over: Partial<Listing> = {}): Listing {
  return {
    id: 'l1',
    kind: 'land',
    title: 'Sample listing · Ten acres',
    price_usd: 50000,
    offer: 'sale',
    acres: 10,
    state: 'TN',
    county_fips: '47155',
    place: 'Sevier County',
    lat: 35.8,
    lng: -83.5,
    photos: [],
    power: 'off_grid',
    water: null,
    road: null,
    zoning: null,
    dwelling_type: 'vacant_land',
    description: 'Creek and woods',
    website: null,
    status: 'active',
    created_at: '2026-01-01T00:00:00Z',
    seller: null,
    mine: false,
    my_inquiry: null,
    inquiry_count: 0,
    ...over,
  };
}

function community(over: Partial<Community> = {}): Community {
  return {
    id: 'ah-oak',
    slug: 'oak',
    name: 'Oak Commons',
    place: 'Knox County',
    state: 'TN',
    lat: 36,
    lng: -84,
    kind: 'agrihood',
    kind_label: 'Agrihood',
    status: 'selling',
    status_label: 'Homes available',
    dwellings: ['house'],
    sells_land: true,
    ...over,
  };
}

const filters = (over: Partial<PlaceFilters> = {}): PlaceFilters => ({
  text: '',
  mode: '',
  state: '',
  how: '',
  type: '',
  power: '',
  maxPrice: null,
  minAcres: null,
  sort: 'newest',
  ...over,
});

describe('price text and grades', () => {
  it('names the price, or "Ask" and "Visit" without one', () => {
    expect(priceText(listing({ price_usd: null }))).toBe('Ask');
    expect(priceText(listing({ price_usd: null, kind: 'community' }))).toBe('Visit');
    expect(priceText(listing({ price_usd: 1200, offer: 'rent' }))).toBe('$1,200');
    expect(priceText(listing({ price_usd: 0 }))).toBe('$0');
  });

  it('turns scores into letters at 6.5, 5.5, 4.5 and 3.5', () => {
    const cases: Array<[number | null, string | null]> = [
      [10, 'A'],
      [6.5, 'A'],
      [6.49, 'B'],
      [5.5, 'B'],
      [4.5, 'C'],
      [3.5, 'D'],
      [3.49, 'F'],
      [0, 'F'],
      [null, null],
      [Number.NaN, null],
    ];
    for (const [score, letter] of cases) expect(gradeLetter(score), String(score)).toBe(letter);
  });

  it('takes the true median of each state, skipping values that are not numbers', () => {
    expect(median([4, 5, 6, 7])).toBe(5.5);
    expect(median([7, 1, 4])).toBe(4);
    expect(median([])).toBeNull();
    const medians = mediansByState({
      '47001': 4,
      '47002': 5,
      '47003': 6,
      '47004': 7,
      '50001': 'n/a',
      '50002': null,
      '99001': 9,
    });
    expect(medians.get('TN')).toBe(5.5);
    expect(gradeLetter(medians.get('TN'))).toBe('B');
    expect(medians.has('VT')).toBe(false);
    expect(medians.size).toBe(1);
  });
});

describe('queries', () => {
  it('carries only the filters that are set', () => {
    expect(queryString({ state: '', kind: 'land', max_price: null })).toBe('?kind=land');
    expect(queryString({})).toBe('');
    expect(queryString({ max_price: 150000, min_acres: 2.5, page: 1 })).toBe(
      '?max_price=150000&min_acres=2.5&page=1',
    );
    expect(queryString({ state: 'a&b=c' })).toBe('?state=a%26b%3Dc');
  });

  it('asks the service for homes by state, a home kind, price, acres and power', () => {
    expect(
      homeQuery(filters({ state: 'TN', type: 'h:cabin', maxPrice: 9000, power: 'hybrid' })),
    ).toEqual({
      state: 'TN',
      kind: 'cabin',
      max_price: 9000,
      min_acres: null,
      power: 'hybrid',
      page: 1,
    });
    expect(homeQuery(filters({ type: 'c:agrihood' })).kind).toBeNull();
  });
});

describe('member-typed addresses and pictures', () => {
  it('opens only absolute http(s) addresses', () => {
    const cases: Array<[unknown, string | null]> = [
      ['https://example.org/farm', 'https://example.org/farm'],
      ['http://example.org', 'http://example.org/'],
      ['javascript:alert(1)', null],
      ['ftp://example.org/x', null],
      ['example.org', null],
      ['/listings/mine', null],
      ['', null],
      [null, null],
    ];
    for (const [url, expected] of cases) expect(webAddress(url), String(url)).toBe(expected);
  });

  it('keeps https photos and "fig:" names only', () => {
    expect(safePhoto('fig:cabin')).toBe('fig:cabin');
    expect(safePhoto('https://img.example.org/a.jpg')).toBe('https://img.example.org/a.jpg');
    for (const bad of [
      'http://img.example.org/a.jpg',
      'javascript:alert(1)',
      'data:image/png;base64,xx',
      '',
      7,
    ]) {
      expect(safePhoto(bad), String(bad)).toBeNull();
    }
  });

  it('refuses a new listing website that is not https', () => {
    expect(websiteProblem('')).toBeNull();
    expect(websiteProblem('https://example.org')).toBeNull();
    expect(websiteProblem('http://example.org')).not.toBeNull();
    expect(websiteProblem('example.org')).not.toBeNull();
  });
});

describe('share links', () => {
  const env = {
    desktop: false,
    appUrl: 'https://tarnwick.app/app/',
    pageUrl: 'http://localhost:5173/#/places/c/oak',
  };

  it('point at the web application inside the shell and at this page in a browser', () => {
    expect(shareAddress('/places/c/oak', { ...env, desktop: true })).toBe(
      'https://tarnwick.app/app/#/places/c/oak',
    );
    expect(shareAddress('/places/c/oak', env)).toBe('http://localhost:5173/#/places/c/oak');
  });

  it('use the share sheet when there is one, else the clipboard', async () => {
    const copied: string[] = [];
    const copy = async (t: string) => {
      copied.push(t);
    };
    expect(
      await shareLink('Oak', '/places/c/oak', { ...env, share: async () => undefined, copy }),
    ).toBe('shared');
    expect(copied).toEqual([]);
    expect(await shareLink('Oak', '/places/c/oak', { ...env, copy })).toBe('copied');
    expect(copied).toEqual(['http://localhost:5173/#/places/c/oak']);
    const abort = Object.assign(new Error('closed'), { name: 'AbortError' });
    expect(await shareLink('Oak', '/x', { ...env, share: () => Promise.reject(abort), copy })).toBe(
      'shared',
    );
    expect(
      await shareLink('Oak', '/x', { ...env, share: () => Promise.reject(new Error('no')), copy }),
    ).toBe('copied');
    expect(
      await shareLink('Oak', '/x', { ...env, copy: () => Promise.reject(new Error('denied')) }),
    ).toBe('failed');
    expect(await shareLink('Oak', '/x', env)).toBe('failed');
  });
});

describe('vocabularies', () => {
  it('makes kind labels singular and names dwellings and statuses', () => {
    expect(['land', 'cabin', 'tiny_home', 'rv', 'community', 'castle'].map(singularKind)).toEqual([
      'Land',
      'Cabin',
      'Tiny home',
      'RV',
      'Community',
      'castle',
    ]);
    expect(dwellingLabel('any')).toBe('Any home type');
    expect(dwellingLabel('earthbuilt')).toBe('Earth-built');
    expect(dwellingLabel('igloo')).toBe('igloo');
    expect(statusChipText('declined')).toBe('Passed');
    expect(statusChipText('archived')).toBe('archived');
  });

  it('writes the "looking for" facts line', () => {
    const base = { states: [], kinds: [], budget_max: null, min_acres: null, seeking: 'buy' };
    expect(postFacts(base)).toBe('Anywhere · Any kind of place');
    expect(
      postFacts({
        ...base,
        states: ['TN', 'KY'],
        kinds: ['cabin', 'rv'],
        budget_max: 800,
        min_acres: 5,
        seeking: 'rent',
      }),
    ).toBe('TN, KY · Cabin, RV · up to $800/mo · 5+ acres');
  });

  it('keeps one chip per state and at most five', () => {
    let picked: string[] = [];
    for (const s of ['TN', 'TN', 'KY', 'VA', 'NC', 'GA', 'AL']) picked = addState(picked, s);
    expect(picked).toEqual(['TN', 'KY', 'VA', 'NC', 'GA']);
    expect(addState(['TN'], '')).toEqual(['TN']);
  });
});

describe('place cards', () => {
  it("gives room for the plan's home and its state as fit reasons", () => {
    expect(fitReasons({ state: 'TN', kind: 'rv' }, { state: 'TN', dwelling: 'van' })).toEqual([
      "In your plan's state",
      'Room for your van',
    ]);
    expect(fitReasons({ state: 'VT', kind: 'rv' }, { state: 'TN', dwelling: 'rv' })).toEqual([
      'Room for your camper',
    ]);
    expect(
      fitReasons({ state: 'TN', dwellings: 'any' }, { state: null, dwelling: 'earthship' }),
    ).toEqual(['Room for your earth-built home']);
    expect(
      fitReasons({ state: 'TN', dwellings: ['house'] }, { state: null, dwelling: 'yurt' }),
    ).toEqual([]);
    expect(
      fitReasons({ state: 'TN', kind: 'land' }, { state: null, dwelling: 'spaceship' }),
    ).toEqual([]);
  });

  it('builds a listing card: sample prefix cut, rent per month, how and type', () => {
    const card = listingCard(
      listing({ offer: 'rent', price_usd: 1200, kind: 'cabin', photos: ['javascript:x'] }),
      NO_PLAN,
    );
    expect(card.title).toBe('Ten acres');
    expect([card.priceMain, card.priceSub, card.kindLabel]).toEqual(['$1,200', '/ month', 'Cabin']);
    expect([...card.how]).toEqual(['rent']);
    expect([...card.types]).toEqual(['h:cabin']);
    expect(card.art).toEqual({ photo: null, alt: 'Ten acres' });
    expect([...listingCard(listing({ listing_type: 'subdivide' }), NO_PLAN).how].sort()).toEqual([
      'buy',
      'split',
    ]);
    expect([...listingCard(listing({ kind: 'community' }), NO_PLAN).types]).toEqual([
      'c:intentional',
    ]);
    // The card's route keeps an id with a slash or a blank in one path segment.
    expect(listingCard(listing({ id: 'a/b c' }), NO_PLAN).href).toBe('/listings/a%2Fb%20c');
  });

  it('builds a community card: ways to live there, facts, types', () => {
    const card = communityCard(
      community({
        rents_land: true,
        membership: true,
        homes: 40,
        opened: 2019,
        dwellings: ['house', 'cabin', 'yurt', 'dome'],
      }),
      NO_PLAN,
    );
    expect(card.priceMain).toBe('Sells land/homes · Rents lots');
    expect(card.facts).toEqual(['40 homes', 'since 2019', 'Houses, Cabins, Yurts']);
    expect([...card.how].sort()).toEqual(['buy', 'join', 'rent']);
    expect(card.types.has('c:agrihood') && card.types.has('d:dome')).toBe(true);
    expect(communityCard(community({ kind: 'stay', dwellings: 'any' }), NO_PLAN).priceMain).toBe(
      'Book a stay',
    );
    expect(communityCard(community({ sells_land: false }), NO_PLAN).priceMain).toBe(
      'Ask about joining',
    );
    expect(normalise('  Café—Ökodorf, Taos! ')).toBe('cafe okodorf taos');
  });
});

describe('filter and sort', () => {
  const homes = [
    listingCard(
      listing({ id: 'a', price_usd: 90000, acres: 20, created_at: '2026-03-01' }),
      NO_PLAN,
    ),
    listingCard(
      listing({ id: 'b', price_usd: null, acres: null, created_at: '2026-02-01' }),
      NO_PLAN,
    ),
    listingCard(
      listing({
        id: 'c',
        price_usd: 30000,
        acres: 2,
        kind: 'rv',
        state: 'VT',
        created_at: '2026-01-01',
      }),
      NO_PLAN,
    ),
  ];
  const communities = [
    communityCard(
      community({
        slug: 'tiny',
        dwellings: ['tiny_home'],
        kind: 'tiny_home',
        kind_label: 'Tiny home village',
      }),
      NO_PLAN,
    ),
    communityCard(community({ slug: 'any', dwellings: 'any', name: 'Any Village' }), NO_PLAN),
    communityCard(
      community({ slug: 'houses', dwellings: ['house'], name: 'Houses Only' }),
      NO_PLAN,
    ),
    communityCard(
      community({
        slug: 'stay',
        kind: 'stay',
        kind_label: 'Try it out: stay',
        short_stays: true,
        name: 'A Stay',
      }),
      NO_PLAN,
    ),
  ];
  const keys = (f: Partial<PlaceFilters>, saved: Set<string> = new Set()) =>
    applyFilters(filters(f), homes, communities, saved, new Map()).map((c) => c.key);

  it('keeps communities that allow the dwelling or any', () => {
    expect(new Set(keys({ type: 'd:tiny_home' }))).toEqual(new Set(['c-tiny', 'c-any']));
  });

  it('drops communities and priceless homes under a maximum price on the everything tab', () => {
    expect(keys({ maxPrice: 100000 })).toEqual(['l-a', 'l-c']);
    expect(keys({ minAcres: 5 })).toEqual(['l-a']);
    // Other tabs leave communities to their own filters.
    expect(keys({ mode: 'communities', maxPrice: 100000 })).toEqual([
      'c-any',
      'c-houses',
      'c-tiny',
    ]);
  });

  it('splits communities and stays into their tabs and shows saved keys only', () => {
    expect(keys({ mode: 'stays' })).toEqual(['c-stay']);
    expect(keys({ mode: 'homes', state: 'VT' })).toEqual(['l-c']);
    expect(keys({ mode: 'saved' }, new Set(['l-b', 'c-any', 'l-gone']))).toEqual(['l-b', 'c-any']);
  });

  it('matches every search word in the normalised text', () => {
    expect(keys({ text: 'creek WOODS' })).toEqual(['l-a', 'l-b', 'l-c']);
    expect(keys({ text: 'village any' })).toEqual(['c-any']);
  });

  it('sorts prices with missing ones last, both ways', () => {
    const order = (sort: PlaceFilters['sort']) =>
      sortCards(homes, sort, new Map()).map((c: PlaceCard) => c.key);
    expect(order('price_asc')).toEqual(['l-c', 'l-a', 'l-b']);
    expect(order('price_desc')).toEqual(['l-a', 'l-c', 'l-b']);
    expect(order('newest')).toEqual(['l-a', 'l-b', 'l-c']);
  });

  it('puts more fit reasons first, then homes, then the better state', () => {
    const plan = { state: 'VT', dwelling: 'van' };
    const cards = [
      listingCard(listing({ id: 'tn', state: 'TN' }), plan),
      communityCard(community({ slug: 'vt', state: 'VT', dwellings: ['rv'] }), plan),
      listingCard(listing({ id: 'vt', state: 'VT', kind: 'rv' }), plan),
      communityCard(community({ slug: 'tn2', state: 'NM', name: 'Zed' }), plan),
      communityCard(community({ slug: 'tn3', state: 'MO', name: 'Abe' }), plan),
    ];
    const sorted = sortCards(
      cards,
      'fit',
      new Map([
        ['NM', 6],
        ['MO', 4],
      ]),
    ).map((c) => c.key);
    expect(sorted).toEqual(['l-vt', 'c-vt', 'l-tn', 'c-tn2', 'c-tn3']);
  });
});

describe('filters in the route', () => {
  it('reads the agrihoods path as the communities tab and writes it back as such', () => {
    const f = filtersFromRoute(
      'agrihoods',
      { state: 'tx', kind: 'cabin', max: '5000', sort: 'price_asc' },
      NO_PLAN,
    );
    expect(f).toMatchObject({
      mode: 'communities',
      state: 'TX',
      type: 'h:cabin',
      maxPrice: 5000,
      sort: 'price_asc',
    });
    expect(routeOf(f)).toBe('/places/communities?state=TX&type=h%3Acabin&max=5000&sort=price_asc');
  });

  it('defaults the sort to fit with a plan, to newest without, and writes neither', () => {
    expect(filtersFromRoute(undefined, {}, { state: 'TN', dwelling: null }).sort).toBe('fit');
    const f = filtersFromRoute(undefined, { sort: 'bogus', acres: '-3' }, NO_PLAN);
    expect(f.sort).toBe('newest');
    expect(f.minAcres).toBeNull();
    expect(routeOf(f)).toBe('/places');
  });
});

describe('the search box', () => {
  const states = [
    { abbr: 'TX', name: 'Texas' },
    { abbr: 'NM', name: 'New Mexico' },
  ];
  it('reads a state name or code as the state filter and anything else as words', () => {
    const cases: Array<[string, ReturnType<typeof searchTarget>]> = [
      ['texas', { state: 'TX' }],
      ['tx', { state: 'TX' }],
      [' TX ', { state: 'TX' }],
      ['new-mexico', { state: 'NM' }],
      ['zz', { text: 'zz' }],
      ['  taos farm ', { text: 'taos farm' }],
      ['', { text: '' }],
    ];
    for (const [input, expected] of cases)
      expect(searchTarget(input, states), input).toEqual(expected);
  });
});

describe('the pin map', async () => {
  const { circlesPath, nearestPin, pinSize, stateScale } = await import('./pinmap');

  it('sizes pins by the square root of the scale', () => {
    expect(pinSize(1, false)).toEqual({ r: 5.5, stroke: 1.6 });
    expect(pinSize(4, true)).toEqual({ r: 4.5, stroke: 0.8 });
  });

  it('fits a state to 85% of the frame within scales 1 to 8', () => {
    expect(stateScale([0, 0, 97.5, 30])).toBe(8);
    expect(stateScale([0, 0, 195, 61])).toBeCloseTo(4.25);
    expect(stateScale([0, 0, 975, 610])).toBe(1);
  });

  it('draws each pin as a closed circle and finds the nearest within a radius, the later on top', () => {
    const pins = [
      { x: 10, y: 20 },
      { x: 12, y: 20 },
      { x: 100, y: 100 },
    ];
    expect(circlesPath(pins.slice(0, 1), 5)).toBe('M5 20a5 5 0 1 0 10 0a5 5 0 1 0 -10 0');
    // The ends stay one rounded diameter apart whatever the radius.
    expect(circlesPath([{ x: 703.04, y: 344.52 }], 2.36)).toBe(
      'M700.6 344.5a2.4 2.4 0 1 0 4.8 0a2.4 2.4 0 1 0 -4.8 0',
    );
    expect(nearestPin(pins, 11, 20, 5)).toBe(pins[1]);
    expect(nearestPin(pins, 99, 99, 5)).toBe(pins[2]);
    expect(nearestPin(pins, 50, 50, 5)).toBeNull();
  });
});

describe('the web application address setting', () => {
  it('defaults to the site address and "/app/"', async () => {
    const { APP_URL, SITE_URL } = await import('../lib/config');
    expect(APP_URL).toBe(SITE_URL.replace(/\/+$/, '') + '/app/');
    expect(
      shareAddress('/places/c/oak', {
        desktop: true,
        appUrl: APP_URL,
        pageUrl: 'tarnwick://localhost/#/plan',
      }),
    ).toBe(SITE_URL.replace(/\/+$/, '') + '/app/#/places/c/oak');
  });
});
