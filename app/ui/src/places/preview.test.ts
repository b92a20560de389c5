// The browser preview's marketplace: the sample files filtered in the page, notes and posts held
// for the page's life, and the service's refusals in their exact words.
import { describe, expect, it } from 'vitest';
import { createMarketPreview, hasContactDetails, type SampleFile } from './preview';

const LISTINGS = [
  {
    id: 's1',
    title: 'Sample listing · Ten acres',
    kind: 'land',
    state: 'TN',
    county_fips: '47155',
    power: 'off_grid',
    price_usd: 90000,
    acres: 10,
  },
  {
    id: 's2',
    title: 'Sample listing · Cabin',
    kind: 'cabin',
    state: 'VT',
    county_fips: '50025',
    power: 'hybrid',
    price_usd: null,
    acres: null,
  },
  {
    id: 's3',
    title: 'Sample listing · Pad',
    kind: 'rv',
    state: 'TN',
    county_fips: '47151',
    power: 'on_grid',
    price_usd: 400,
    acres: 1,
  },
];
const COMMUNITIES = [
  {
    slug: 'a',
    state: 'TN',
    status: 'selling',
    kind: 'agrihood',
    dwellings: ['house'],
    sells_land: true,
    short_stays: false,
  },
  {
    slug: 'b',
    state: 'MO',
    status: 'open',
    kind: 'stay',
    dwellings: 'any',
    sells_land: false,
    short_stays: true,
  },
  {
    slug: 'c',
    state: 'TN',
    status: 'planned',
    kind: 'ecovillage',
    dwellings: ['yurt', 'tiny_home'],
    sells_land: false,
    short_stays: false,
  },
];
const POSTS = [
  {
    id: 'p1',
    title: 'Sample post · Land',
    states: ['TN'],
    kinds: ['land'],
    seeking: 'buy',
    status: 'active',
  },
  {
    id: 'p2',
    title: 'Sample post · Anywhere',
    states: [],
    kinds: [],
    seeking: 'rent',
    status: 'active',
  },
];

function preview() {
  const files: Record<SampleFile, unknown> = {
    'listings.json': LISTINGS,
    'agrihoods.json': COMMUNITIES,
    'wanted.json': POSTS,
  };
  const waits: number[] = [];
  let clock = 1_000;
  const market = createMarketPreview({
    load: <T>(name: SampleFile) => Promise.resolve(files[name] as T),
    wait: (ms) => {
      waits.push(ms);
      return Promise.resolve();
    },
    now: () => (clock += 1),
    random: () => 0.5,
  });
  return { market, waits };
}

const NOTE = 'Hello, we keep goats and would like to visit.';

describe('the preview marketplace', () => {
  it('filters the sample listings, counting a missing price and acreage as 0', async () => {
    const { market, waits } = preview();
    const ids = async (f: object) => (await market.getListings(f)).listings.map((l) => l.id);
    expect(await ids({})).toEqual(['s1', 's2', 's3']);
    expect(await ids({ state: 'TN', kind: '' })).toEqual(['s1', 's3']);
    expect(await ids({ max_price: 500 })).toEqual(['s2', 's3']);
    expect(await ids({ min_acres: 1 })).toEqual(['s1', 's3']);
    expect(await ids({ county: '47151', power: 'on_grid' })).toEqual(['s3']);
    expect((await market.getListings({})).next_page).toBeNull();
    // Each answer waits like a network would: between 150 and 700 ms.
    expect(waits.every((ms) => ms >= 150 && ms <= 700)).toBe(true);
  });

  it('filters communities by state, status, kind, a way to live there and a dwelling or any', async () => {
    const { market } = preview();
    const slugs = async (f: object) =>
      (await market.getCommunities(f)).agrihoods.map((c) => c.slug);
    expect(await slugs({ state: 'TN' })).toEqual(['a', 'c']);
    expect(await slugs({ offer: 'short_stays' })).toEqual(['b']);
    expect(await slugs({ dwelling: 'tiny_home' })).toEqual(['b', 'c']);
    expect(await slugs({ status: 'planned', kind: 'ecovillage' })).toEqual(['c']);
  });

  it("refuses notes in the service's words and keeps the one it takes", async () => {
    const { market } = preview();
    await expect(market.inquireListing('s1', 'x'.repeat(19))).rejects.toThrow(
      'Write at least 20 characters so they know who you are.',
    );
    for (const contact of [
      'Write me at wren@example.test any time',
      'Call 555 123 4567 after six please',
      'See www.example.org for photos of us',
    ]) {
      await expect(market.inquireListing('s1', contact)).rejects.toThrow(
        "Notes can't include links, emails or phone numbers yet. Share them once they accept.",
      );
    }
    await market.inquireListing('s1', NOTE);
    await expect(market.inquireListing('s1', NOTE + ' Again.')).rejects.toThrow(
      'You already sent a note about this.',
    );
    // A note on another subject is a new one.
    await market.inquirePost('p1', NOTE);
    expect((await market.getListing('s1')).my_inquiry).toEqual({ status: 'pending', reply: null });
    const { sent, received } = await market.getInquiries();
    expect(received).toEqual([]);
    expect(sent.map((n) => [n.subject_kind, n.subject_title, n.status])).toEqual([
      ['wanted', 'Sample post · Land', 'pending'],
      ['listing', 'Sample listing · Ten acres', 'pending'],
    ]);
  });

  it('refuses changes, accepts, declines and unknown records', async () => {
    const { market } = preview();
    await expect(market.setListingStatus()).rejects.toThrow("Sample listings can't be changed.");
    await expect(market.acceptInquiry()).rejects.toThrow('Preview has no notes to accept.');
    await expect(market.declineInquiry()).rejects.toThrow('Preview has no notes to decline.');
    await expect(market.getPost('nope')).rejects.toThrow('Post not found');
    await expect(market.getListing('nope')).rejects.toThrow('Listing not found');
  });

  it('refuses a post with contact details and keeps a new one in review', async () => {
    const { market } = preview();
    const post = {
      title: 'Land',
      description: '',
      seeking: 'buy',
      timeline: 'year',
      kinds: [],
      states: ['TN'],
      place_note: '',
      budget_max: null,
      min_acres: null,
    };
    await expect(
      market.createPost({ ...post, description: 'mail me: me@example.test' }),
    ).rejects.toThrow(
      "Description can't include links, emails or phone numbers. People reach you through Tarnwick.",
    );
    await expect(market.createPost({ ...post, title: 'see https://example.org' })).rejects.toThrow(
      /^Description can't include links/,
    );
    const made = await market.createPost(post);
    expect([made.status, made.place_note, made.mine]).toEqual(['pending', null, true]);
    expect((await market.myPosts()).posts.map((p) => p.id)).toEqual([made.id]);
    // Posts in review are not listed; the owner may close theirs.
    expect((await market.getPosts({})).posts.map((p) => p.id)).toEqual(['p1', 'p2']);
    expect((await market.closePost(made.id)).status).toBe('closed');
    expect((await market.getPosts({ state: 'MO' })).posts.map((p) => p.id)).toEqual(['p2']);
  });

  it('echoes a new listing as pending with a "mock-" id', async () => {
    const { market } = preview();
    const form = new FormData();
    for (const [k, v] of Object.entries({
      title: 'Ten acres',
      kind: 'land',
      offer: 'sale',
      price_usd: '',
      acres: '2.5',
      state: 'TN',
    }))
      form.append(k, v);
    const made = await market.createListing(form);
    expect(made.id).toMatch(/^mock-\d+$/);
    expect([made.status, made.price_usd, made.acres, made.dwelling_type]).toEqual([
      'pending',
      null,
      2.5,
      'vacant_land',
    ]);
    expect((await market.myListings()).listings).toEqual([made]);
  });
});

describe('contact details', () => {
  it('finds addresses, domains, e-mail and phone numbers, and leaves plain numbers alone', () => {
    const cases: Array<[string, boolean]> = [
      ['ftp://files', true],
      ['WWW.farm', true],
      ['ourfarm.US rocks', true],
      ['goats.io', true],
      ['a@b.co', true],
      ['+1 (555) 123-4567', true],
      ['555.123.4567', true],
      ['We have 12 goats, 3 dogs and 40 acres.', false],
      ['Budget around 120000', false],
      ['Version 2.5 of the plan', false],
    ];
    for (const [text, expected] of cases) expect(hasContactDetails(text), text).toBe(expected);
  });
});
