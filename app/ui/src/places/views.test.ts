// @vitest-environment jsdom
// The marketplace pages inside the desktop shell: every call goes to the service (stubbed fetch),
// member text stays text, addresses open only as web pages, and the pages keep their rules.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// The service's address comes from the shell; the pack commands run on the preview's sample
// files, answered below beside the service.
vi.mock('../lib/bridge', async (original) => ({
  ...(await original<typeof import('../lib/bridge')>()),
  isDesktop: true,
  isBrowser: false,
  shell: { api: 'http://svc.test' },
}));

const { bus, setSession } = await import('../lib');
const { Listings } = await import('./listings');
const { Places } = await import('./places');
const { CommunityPage } = await import('./community');
const { NETWORK_ERROR_TEXT, UNREADABLE_REPLY_TEXT } = await import('../lib/api');
const { underThisPin, ruleText } = await import('./pin-panel');
const { SAVED_KEY } = await import('./parts');

type Answer = { status: number; body?: unknown; text?: string };
type Route = (init: RequestInit) => Answer;
const ok =
  (body: unknown): Route =>
  () => ({ status: 200, body });

const SAMPLES: Record<string, Route> = {
  'GET /sample/states.json': ok([{ abbr: 'TN', fips: '47', name: 'Tennessee' }]),
  'GET /sample/counties.json': ok({
    '47001': { state: 'TN', name: 'Anderson', full_name: 'Anderson County', score_overall: 6 },
  }),
};

/** Answers service calls by "METHOD /path?query" (and the sample files); records the service calls. */
function service(routes: Record<string, Route>) {
  const calls: Array<{ key: string; body: unknown }> = [];
  routes = { ...SAMPLES, ...routes };
  vi.stubGlobal('fetch', (url: string, init: RequestInit = {}) => {
    const key = `${init.method ?? 'GET'} ${url.replace('http://svc.test/api/v1', '')}`;
    if (!key.includes(' /sample/')) calls.push({ key, body: init.body });
    const route = routes[key];
    const answer = route ? route(init) : { status: 404, body: { error: 'Not found' } };
    const text = answer.text ?? (answer.body === undefined ? '' : JSON.stringify(answer.body));
    return Promise.resolve(
      new Response(answer.status === 204 ? null : text, { status: answer.status }),
    );
  });
  return calls;
}

const settle = async () => {
  for (let i = 0; i < 8; i += 1) await vi.advanceTimersByTimeAsync(50);
};
const texts = (sel: string) =>
  Array.from(document.querySelectorAll(sel), (n) => n.textContent ?? '');
const button = (label: string) =>
  Array.from(document.querySelectorAll('button')).find((b) => b.textContent?.trim() === label);

const LISTING = {
  id: 'lst 7',
  kind: 'cabin',
  title: 'Cabin by the creek',
  price_usd: 1200,
  offer: 'rent',
  acres: 3,
  state: 'VT',
  county_fips: null,
  place: 'Windham County',
  lat: null,
  lng: null,
  photos: ['javascript:alert(1)'],
  power: 'hybrid',
  water: 'Well',
  road: null,
  zoning: null,
  dwelling_type: 'tiny_home',
  description: 'Line one <b>bold?</b>\nLine two',
  website: 'https://example.org/cabin',
  status: 'active',
  created_at: '2026-11-01T00:00:00Z',
  seller: { name: 'Oskar', member_since: '2025-04-12' },
  mine: false,
  my_inquiry: null,
  inquiry_count: 0,
};

function signIn(): void {
  setSession({
    token: 'tok',
    user: { id: 1, name: 'Wren', email: 'w@example.test', avatar_url: null },
    expiresAt: Date.now() + 3600_000,
  } as never);
}

let view: HTMLElement;
const opened: string[] = [];
beforeEach(() => {
  // Outside the shell's own opener, web addresses open through the window.
  vi.stubGlobal('open', (url: string) => {
    opened.push(url);
    return null;
  });
  vi.useFakeTimers();
  vi.stubGlobal('requestAnimationFrame', (fn: FrameRequestCallback) => setTimeout(() => fn(0), 0));
  view = document.createElement('main');
  document.body.append(view);
  opened.length = 0;
});
afterEach(async () => {
  document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  await vi.advanceTimersByTimeAsync(10_000);
  setSession(null);
  localStorage.clear();
  document.body.replaceChildren();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('one listing', () => {
  it('shows member text as text, a rental per month, and opens only a web address', async () => {
    service({ 'GET /listings/lst%207': ok(LISTING) });
    Listings(view, { params: ['lst%207'], query: {} });
    await settle();
    expect(view.querySelector('.mk-title')?.textContent).toBe('Cabin by the creek');
    expect(view.querySelector('.mk-price')?.textContent).toBe('$1,200 / month');
    const description = view.querySelector('.mk-main .mk-text')!;
    expect(description.textContent).toBe('Line one <b>bold?</b>\nLine two');
    expect(description.querySelector('b')).toBeNull();
    // A photo that is not https or "fig:" shows the default figure.
    expect(view.querySelector<HTMLImageElement>('.mk-photo img')!.getAttribute('src')).toContain(
      '/fig/default.webp',
    );
    expect(texts('.mk-facts dt')).toEqual(['Type', 'Acres', 'Power', 'Water', 'Dwelling']);
    expect(texts('.mk-facts dd')).toEqual(['Cabin', '3', 'Hybrid', 'Well', 'tiny home']);
    button("Seller's website")!.click();
    await settle();
    expect(opened).toEqual(['https://example.org/cabin']);
  });

  it('shows no website button for an address that is not http(s)', async () => {
    for (const website of ['javascript:alert(1)', 'ftp://example.org/x', 'example.org']) {
      service({ 'GET /listings/x': ok({ ...LISTING, id: 'x', website }) });
      Listings(view, { params: ['x'], query: {} });
      await settle();
      expect(button("Seller's website"), website).toBeUndefined();
    }
  });

  it('refuses a 19-character note in the page and sends one of 20', async () => {
    signIn();
    const calls = service({
      'GET /listings/x': ok({ ...LISTING, id: 'x' }),
      'POST /listings/x/inquire': () => ({ status: 201, body: { ok: true } }),
    });
    Listings(view, { params: ['x'], query: {} });
    await settle();
    const box = view.querySelector<HTMLTextAreaElement>('.mk-note textarea')!;
    box.value = '   ' + 'x'.repeat(19) + '  ';
    box.dispatchEvent(new Event('input'));
    expect(view.querySelector('.mk-counter')?.textContent).toBe('24 / 800');
    button('Send note')!.click();
    await settle();
    expect(view.querySelector('.mk-note .mk-error')?.textContent).toBe(
      'Write at least 20 characters so they know who you are.',
    );
    expect(calls.filter((c) => c.key.startsWith('POST'))).toEqual([]);
    box.value = 'x'.repeat(20);
    button('Send note')!.click();
    await settle();
    const sent = calls.filter((c) => c.key === 'POST /listings/x/inquire');
    expect(sent.map((c) => JSON.parse(String(c.body)) as unknown)).toEqual([
      { note: 'x'.repeat(20) },
    ]);
    expect(view.querySelector('.mk-note h3')?.textContent).toBe('Note sent. Waiting for a reply.');
  });

  it('shows a service refusal word for word and lets the member try again', async () => {
    signIn();
    const refusal =
      "Notes can't include links, emails or phone numbers yet. Share them once they accept.";
    service({
      'GET /listings/x': ok({ ...LISTING, id: 'x' }),
      'POST /listings/x/inquire': () => ({ status: 422, body: { error: refusal } }),
    });
    Listings(view, { params: ['x'], query: {} });
    await settle();
    view.querySelector<HTMLTextAreaElement>('.mk-note textarea')!.value =
      'Call me on five five five, thanks a lot';
    button('Send note')!.click();
    await settle();
    expect(view.querySelector('.mk-note .mk-error')?.textContent).toBe(refusal);
    expect(button('Send note')!.disabled).toBe(false);
  });

  it("shows one's own listing without a note panel or a report button", async () => {
    service({ 'GET /listings/x': ok({ ...LISTING, id: 'x', mine: true }) });
    Listings(view, { params: ['x'], query: {} });
    await settle();
    expect(view.querySelector('.mk-own h3')?.textContent).toBe('This is your listing');
    expect(view.querySelector('.mk-note')).toBeNull();
    expect(view.querySelector('.mk-report')).toBeNull();
  });

  it('shows the state of a note already sent, with the reply after acceptance', async () => {
    service({
      'GET /listings/x': ok({
        ...LISTING,
        id: 'x',
        my_inquiry: { status: 'accepted', reply: 'Come Saturday.' },
      }),
    });
    Listings(view, { params: ['x'], query: {} });
    await settle();
    expect(view.querySelector('.mk-note h3')?.textContent).toBe('They accepted your note');
    expect(view.querySelector('.mk-reply')?.textContent).toBe('Come Saturday.');
    expect(view.querySelector('.mk-note textarea')).toBeNull();
  });

  it('reports a listing with the chosen reason and trimmed details; a refusal keeps the dialog', async () => {
    signIn();
    let refuse = true;
    const calls = service({
      'GET /listings/x': ok({ ...LISTING, id: 'x' }),
      'POST /listings/x/report': () =>
        refuse
          ? { status: 429, body: { error: 'Too many reports today.' } }
          : { status: 201, body: { ok: true } },
    });
    Listings(view, { params: ['x'], query: {} });
    await settle();
    view.querySelector<HTMLButtonElement>('.mk-report')!.click();
    await settle();
    const dialog = document.querySelector<HTMLElement>('.modal')!;
    expect(dialog.querySelector('h2')?.textContent).toBe('Report this');
    const reasons = Array.from(dialog.querySelectorAll<HTMLInputElement>('input[type="radio"]'));
    expect(reasons.map((r) => [r.value, r.checked])).toEqual([
      ['scam', true],
      ['spam', false],
      ['harassment', false],
      ['inappropriate', false],
      ['other', false],
    ]);
    reasons[1].checked = true;
    dialog.querySelector<HTMLTextAreaElement>('textarea')!.value = '  Same ad on every page.  ';
    const send = Array.from(dialog.querySelectorAll('button')).find(
      (b) => b.textContent === 'Send report',
    )!;
    send.click();
    await settle();
    expect(texts('.toast-msg')).toContain('Too many reports today.');
    expect(send.disabled).toBe(false);
    refuse = false;
    send.click();
    await settle();
    const sent = calls
      .filter((c) => c.key === 'POST /listings/x/report')
      .map((c) => JSON.parse(String(c.body)) as unknown);
    expect(sent.at(-1)).toEqual({ reason: 'spam', details: 'Same ad on every page.' });
    expect(texts('.toast-msg')).toContain("Thanks. We'll take a look.");
    expect(
      document.querySelector('.modal-backdrop.in, .modal-backdrop:not(.in) .modal'),
    ).toBeNull();
  });

  it('names a listing that failed to load', async () => {
    service({});
    Listings(view, { params: ['nope'], query: {} });
    await settle();
    expect(view.querySelector('h1')?.textContent).toBe('Listing not found');
    expect(view.querySelector('.mk-error')?.textContent).toBe('Not found');
  });
});

describe('members-only posts', () => {
  it('shows the members gate signed out and re-opens the route after sign-in', async () => {
    service({
      'POST /session': () => ({
        status: 200,
        body: {
          token: 't',
          user: { id: 1, name: 'Wren', email: 'w@example.test', avatar_url: null },
          expires_in: 3600,
          expires_at: Date.now() + 3600_000,
        },
      }),
    });
    const refreshed = vi.fn();
    const off = bus.on('route:refresh', refreshed);
    Listings(view, { params: ['wanted'], query: {} });
    expect(view.querySelector('.mk-gate h2')?.textContent).toBe('Members only');
    button('Sign in')!.click();
    await settle();
    const dialog = document.querySelector('.modal')!;
    dialog.querySelector<HTMLInputElement>('input[name="email"]')!.value = 'w@example.test';
    dialog.querySelector<HTMLInputElement>('input[name="password"]')!.value = 'hearth-and-field';
    dialog.querySelector('form')!.dispatchEvent(new Event('submit', { cancelable: true }));
    await settle();
    expect(refreshed).toHaveBeenCalledTimes(1);
    off();
  });

  it('re-opens a gated route once when the member signs in from the top bar', async () => {
    service({});
    const refreshed = vi.fn();
    const off = bus.on('route:refresh', refreshed);
    const cleanup = Listings(view, { params: ['mine'], query: {} });
    expect(view.querySelector('.mk-gate p')?.textContent).toBe(
      'Sign in to see your listings and notes.',
    );
    signIn();
    signIn();
    expect(refreshed).toHaveBeenCalledTimes(1);
    cleanup();
    off();
  });

  it('loads posts with the chosen filters and says when none match', async () => {
    signIn();
    const calls = service({
      'GET /wanted': ok({ posts: [], next_page: null }),
      'GET /wanted?seeking=rent': ok({ posts: [], next_page: null }),
    });
    Listings(view, { params: ['wanted'], query: {} });
    await settle();
    expect(view.querySelector('.mk-posts')?.textContent).toBe('No posts match yet.');
    const goal = view.querySelector<HTMLSelectElement>('select[aria-label="Goal"]')!;
    goal.value = 'rent';
    goal.dispatchEvent(new Event('change'));
    await settle();
    expect(calls.map((c) => c.key)).toEqual(['GET /wanted', 'GET /wanted?seeking=rent']);
  });
});

describe('the new listing form', () => {
  it('refuses a website that is not https under its field, with no request', async () => {
    const calls = service({ 'POST /listings': () => ({ status: 201, body: { id: 'n' } }) });
    Listings(view, { params: ['new'], query: {} });
    await settle();
    const set = (name: string, value: string) => {
      const control = view.querySelector<HTMLInputElement | HTMLSelectElement>(`[name="${name}"]`)!;
      if (
        control instanceof HTMLSelectElement &&
        !Array.from(control.options).some((o) => o.value === value)
      ) {
        control.append(new Option(value, value));
      }
      control.value = value;
    };
    set('title', 'Ten acres');
    set('state', 'TN');
    set('place', 'Scott County');
    set('description', 'Meadow');
    set('website', 'http://example.org');
    view.querySelector('form')!.dispatchEvent(new Event('submit', { cancelable: true }));
    await settle();
    expect(view.querySelector('.mk-form .mk-error')?.textContent).toBe(
      'Use an address that starts with https://',
    );
    expect(calls.filter((c) => c.key === 'POST /listings')).toEqual([]);
    set('website', 'https://example.org');
    view.querySelector('form')!.dispatchEvent(new Event('submit', { cancelable: true }));
    await settle();
    const posted = calls.filter((c) => c.key === 'POST /listings');
    expect(posted).toHaveLength(1);
    const form = posted[0].body as FormData;
    expect([
      form.get('title'),
      form.get('state'),
      form.get('website'),
      form.get('price_usd'),
    ]).toEqual(['Ten acres', 'TN', 'https://example.org', '']);
  });
});

describe('your listings and notes', () => {
  const note = (over: object) => ({
    id: 'n1',
    subject_kind: 'listing',
    subject_id: 'x',
    subject_title: 'Cabin',
    note: 'Hello there, we would love to visit.',
    reply: null,
    status: 'pending',
    member: { name: 'Wren' },
    conversation_id: null,
    sent: false,
    created_at: '2026-11-01T00:00:00Z',
    responded_at: null,
    ...over,
  });

  it('accepts a note with a reply, then shows "You: " and no more buttons', async () => {
    signIn();
    const calls = service({
      'GET /inquiries': ok({ received: [note({})], sent: [] }),
      'GET /listings/mine': ok({ listings: [] }),
      'GET /wanted/mine': ok({ posts: [] }),
      'POST /inquiries/n1/accept': ok(
        note({ status: 'accepted', reply: 'Saturday works.', conversation_id: 9 }),
      ),
    });
    Listings(view, { params: ['mine'], query: {} });
    await settle();
    view.querySelector<HTMLTextAreaElement>('.mk-inq textarea')!.value = '  Saturday works.  ';
    button('Accept')!.click();
    await settle();
    expect(
      JSON.parse(String(calls.find((c) => c.key === 'POST /inquiries/n1/accept')!.body)),
    ).toEqual({ reply: 'Saturday works.' });
    const row = view.querySelector('.mk-inq')!;
    expect(row.querySelector('.mk-reply')?.textContent).toBe('You: Saturday works.');
    expect(row.querySelector('button')).toBeNull();
    expect(row.textContent).toContain('Accepted. Carry on in your Tarnwick messages.');
    expect(texts('.toast-msg')).toContain('Accepted.');
  });

  it('asks before deleting a listing, then removes its row', async () => {
    signIn();
    const listing = { ...LISTING, id: 'x', mine: true, inquiry_count: 2 };
    const calls = service({
      'GET /inquiries': ok({ received: [], sent: [] }),
      'GET /listings/mine': ok({ listings: [listing] }),
      'GET /wanted/mine': ok({ posts: [] }),
      'DELETE /listings/x': () => ({ status: 204 }),
    });
    const asked: string[] = [];
    let answer = false;
    vi.stubGlobal('confirm', (text: string) => {
      asked.push(text);
      return answer;
    });
    Listings(view, { params: ['mine'], query: {} });
    await settle();
    expect(view.querySelector('.mk-mine-row p')?.textContent).toBe(
      '$1,200 · Windham County · 2 notes',
    );
    button('Delete')!.click();
    await settle();
    expect(asked).toEqual(['Delete this listing? Notes about it are deleted too.']);
    expect(calls.some((c) => c.key === 'DELETE /listings/x')).toBe(false);
    answer = true;
    button('Delete')!.click();
    await settle();
    expect(view.querySelector('.mk-mine-row')).toBeNull();
    expect(view.textContent).toContain('Nothing listed. List your property');
  });

  it('closes a post and toasts the congratulations; a refused change toasts its text', async () => {
    signIn();
    const post = {
      id: 'p1',
      title: 'Land with water',
      description: '',
      seeking: 'buy',
      timeline: 'year',
      kinds: [],
      states: ['TN'],
      place_note: null,
      budget_max: null,
      min_acres: null,
      status: 'active',
      member: null,
      mine: true,
      my_inquiry: null,
      inquiry_count: 1,
      created_at: '2026-11-01T00:00:00Z',
    };
    service({
      'GET /inquiries': ok({ received: [], sent: [] }),
      'GET /listings/mine': ok({ listings: [{ ...LISTING, id: 'x', mine: true }] }),
      'GET /wanted/mine': ok({ posts: [post] }),
      'PATCH /wanted/p1': ok({ ...post, status: 'closed' }),
      'PATCH /listings/x': () => ({
        status: 422,
        body: { error: "A listing in review can't change yet." },
      }),
    });
    Listings(view, { params: ['mine'], query: {} });
    await settle();
    button('I found a place, close it')!.click();
    await settle();
    expect(texts('.toast-msg')).toContain('Closed. Congratulations!');
    expect(button('I found a place, close it')).toBeUndefined();
    button('Mark rented')!.click();
    await settle();
    expect(texts('.toast-msg')).toContain("A listing in review can't change yet.");
  });
});

describe('places', () => {
  const HOME = {
    ...LISTING,
    id: 'h1',
    lat: 36,
    lng: -84,
    state: 'TN',
    photos: ['fig:cabin'],
    title: 'Hillside cabin',
  };
  const COMMUNITY = {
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
  };

  it('rewrites the agrihoods path to the communities tab and loads no homes there', async () => {
    const calls = service({ 'GET /agrihoods': ok({ agrihoods: [COMMUNITY] }) });
    const routes: string[] = [];
    Places(view, { params: ['agrihoods'], query: {} }, { replaceRoute: (h) => routes.push(h) });
    await settle();
    expect(routes.at(-1)).toBe('#/places/communities');
    expect(view.querySelector('.pl-tab[aria-current="page"]')?.textContent).toBe('Communities');
    expect(texts('.pc-title')).toEqual(['Oak Commons']);
    expect(calls.some((c) => c.key.startsWith('GET /listings'))).toBe(false);
  });

  it('fetches homes again only when their server-side filters change', async () => {
    const calls = service({
      'GET /agrihoods': ok({ agrihoods: [COMMUNITY] }),
      'GET /listings?page=1': ok({ listings: [HOME], next_page: null }),
      'GET /listings?state=TN&page=1': ok({ listings: [HOME], next_page: null }),
    });
    Places(view, { params: [], query: {} }, { replaceRoute: () => undefined });
    await settle();
    const pick = (label: string, value: string) => {
      const select = view.querySelector<HTMLSelectElement>(`select[aria-label="${label}"]`)!;
      if (!Array.from(select.options).some((o) => o.value === value))
        select.append(new Option(value, value));
      select.value = value;
      select.dispatchEvent(new Event('change'));
    };
    pick('How', 'rent');
    await settle();
    pick('Sort', 'price_desc');
    await settle();
    pick('State', 'TN');
    await settle();
    pick('How', '');
    await settle();
    expect(calls.filter((c) => c.key.startsWith('GET /listings')).map((c) => c.key)).toEqual([
      'GET /listings?page=1',
      'GET /listings?state=TN&page=1',
    ]);
    // The state's median county score shows as its grade on the cards.
    expect(texts('.pc-grade .grade')).toEqual(['B', 'B']);
  });

  it('removes a card from the saved tab as soon as its heart is tapped', async () => {
    localStorage.setItem(SAVED_KEY, JSON.stringify(['c-oak', 'l-gone']));
    service({
      'GET /agrihoods': ok({ agrihoods: [COMMUNITY] }),
      'GET /listings?page=1': ok({ listings: [HOME], next_page: null }),
    });
    Places(view, { params: ['saved'], query: {} }, { replaceRoute: () => undefined });
    await settle();
    expect(texts('.pc-title')).toEqual(['Oak Commons']);
    view.querySelector<HTMLButtonElement>('.pc .heart')!.click();
    expect(view.querySelector('.pc')).toBeNull();
    expect(view.querySelector('.pl-empty h3')?.textContent).toBe('Nothing matches yet');
    expect(JSON.parse(localStorage.getItem(SAVED_KEY)!)).toEqual(['l-gone']);
    expect(texts('.toast-msg')).toContain('Removed from Saved.');
  });

  it('reads a submitted state name into the state filter and empties the box', async () => {
    service({
      'GET /agrihoods': ok({ agrihoods: [COMMUNITY] }),
      'GET /listings?page=1': ok({ listings: [], next_page: null }),
    });
    const routes: string[] = [];
    Places(view, { params: [], query: {} }, { replaceRoute: (h) => routes.push(h) });
    await settle();
    const box = view.querySelector<HTMLInputElement>('.pl-search-input')!;
    for (const input of ['tennessee', 'tn']) {
      box.value = input;
      view
        .querySelector('form.pl-search')!
        .dispatchEvent(new Event('submit', { cancelable: true }));
      await settle();
      expect(box.value).toBe('');
      expect(routes.at(-1)).toBe('#/places?state=TN');
      view.querySelector<HTMLButtonElement>('.pl-state-chip')!.click();
      await settle();
      expect(routes.at(-1)).toBe('#/places');
    }
  });

  // Each page with its data out of reach: the reason and Try again, never "not found", "0 places"
  // or "Nothing matches yet"; Try again with the service back shows the page.
  const down: Answer = { status: 503, text: '<html><body>Service Unavailable</body></html>' };
  const garbled: Answer = { status: 200, text: '<!doctype html><p>Sign in to the Wi-Fi</p>' };
  it.each([
    [
      'the communities tab',
      () => Places(view, { params: ['communities'], query: {} }, { replaceRoute: () => undefined }),
      'GET /agrihoods',
      down,
      { agrihoods: [COMMUNITY] },
      NETWORK_ERROR_TEXT,
      '.pc-title',
    ],
    [
      'the homes tab',
      () => Places(view, { params: ['homes'], query: {} }, { replaceRoute: () => undefined }),
      'GET /listings?page=1',
      garbled,
      { listings: [HOME], next_page: null },
      "Couldn't load homes and land. " + UNREADABLE_REPLY_TEXT,
      '.pc-title',
    ],
    [
      'a community',
      () => CommunityPage(view, { params: ['oak'], query: {} }),
      'GET /agrihoods',
      down,
      { agrihoods: [COMMUNITY] },
      NETWORK_ERROR_TEXT,
      '.cp-main .page-title',
    ],
    [
      'a listing',
      () => Listings(view, { params: ['h1'], query: {} }),
      'GET /listings/h1',
      { status: 502, text: '' },
      HOME,
      NETWORK_ERROR_TEXT,
      '.mk-title',
    ],
    [
      "a listing, in the service's own words",
      () => Listings(view, { params: ['h1'], query: {} }),
      'GET /listings/h1',
      { status: 503, body: { error: 'Down for upkeep until noon' } },
      HOME,
      'Down for upkeep until noon',
      '.mk-title',
    ],
  ])(
    '%s out of reach says why and tries again',
    async (_page, open, key, failed, body, reason, shown) => {
      let up = false;
      service({
        'GET /agrihoods': ok({ agrihoods: [COMMUNITY] }),
        'GET /listings?page=1': ok({ listings: [HOME], next_page: null }),
        [key]: () => (up ? { status: 200, body } : failed),
      });
      open();
      await settle();
      expect(view.querySelector('.state-offline p')?.textContent).toBe(reason);
      expect(view.textContent).not.toMatch(/not found|couldn't find|0 places|Nothing matches/i);
      up = true;
      button('Try again')!.click();
      await settle();
      expect(view.querySelector('.state-offline')).toBeNull();
      expect(view.querySelector(shown)).not.toBeNull();
    },
  );
});

describe('"Under this pin"', () => {
  const deps = (hit: boolean) => ({
    geo: () =>
      Promise.resolve({ hitTest: () => (hit ? { fips: '47155', name: 'Sevier' } : null) } as never),
    county: (fips: string) =>
      Promise.resolve({
        fips,
        state: 'TN',
        name: 'Sevier',
        full_name: 'Sevier County',
        score_overall: 5.6,
        thow_status: 'sometimes',
        composting_status: null,
        land_cost_per_acre: 4200,
        rainfall_in: 52.4,
        temp_min_f: 27.6,
        temp_max_f: 87.2,
        lean: 'R+30',
      } as never),
    project: () => [10, 10] as [number, number],
    open: vi.fn(),
    estimate: (column: string) => Promise.resolve(column === 'land_cost_per_acre'),
  });

  it('removes itself for a pin in the ocean', async () => {
    const host = document.createElement('div');
    host.append(underThisPin({ lat: 30, lng: -60 }, deps(false)));
    expect(host.textContent).toContain('Reading the county…');
    await settle();
    expect(host.children).toHaveLength(0);
  });

  it('fills the county rows that have a value', async () => {
    const d = deps(true);
    const host = document.createElement('div');
    host.append(underThisPin({ lat: 35.8, lng: -83.5 }, d));
    await settle();
    expect(host.querySelector('.pin-county')?.textContent).toBe('Sevier County');
    expect(host.querySelector('.pin-grade')?.textContent).toBe('Solvane Score B');
    expect(Array.from(host.querySelectorAll('.pin-row'), (r) => r.textContent)).toEqual([
      'Tiny homes on wheelsWith conditions',
      'Composting toiletsNot confirmed yet',
      'Land cost$4,200 an acre est.',
      'Rain a year52 in',
      'Temperatures28° to 87°F',
      'PoliticsR+30',
    ]);
    Array.from(host.querySelectorAll('button'))
      .find((b) => b.textContent === 'Open the county profile')!
      .click();
    expect(d.open).toHaveBeenCalledWith('47155');
  });

  it('names every rule status', () => {
    expect(
      ['allowed', 'conditional', 'sometimes', 'prohibited', 'no_regulation', 'unknown', null].map(
        ruleText,
      ),
    ).toEqual([
      'Allowed',
      'With conditions',
      'With conditions',
      'Not allowed',
      'No rules found',
      'Not confirmed yet',
      'Not confirmed yet',
    ]);
  });
});
