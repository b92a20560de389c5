// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as mock from '../../../../tools/mock-service/connect.mjs';
import { createConnectApi, type ConnectApi } from './api';
import { MessageList, chatPage, nearEnd } from './chat';
import { otherMember } from './chats';
import { circleRow, statusPill } from './circles';
import { dotRadius, haloRadius, placePins } from './circle-map';
import { noteCounter, requestModal } from './dialogs';
import { hasContactDetails, hasWebAddress } from './filters';
import { personCard } from './person-card';
import { cardBlocker, cardSave, formOf, setCountry, stateCodes } from './profile';
import { storedRadius } from './market';
import {
  CATALOG,
  MARKET_ITEM,
  ME,
  PERSON,
  type ChatMessage,
  type ConnectPerson,
  type Conversation,
} from './records';
import { sentStatus } from './requests';
import { choiceOf, setupCard, setupSummary } from './setup';
import { ServicePictures, type ConnectEnv, type Cx } from './ui';
import { mountConnect, NO_SERVICE_TEXT } from './view';
import * as v from 'valibot';

const catalog = v.parse(CATALOG, mock.connectCatalog([{ key: 'bee', emoji: '🐝' }]));

function env(over: Partial<ConnectEnv> = {}): ConnectEnv {
  return {
    api: createConnectApi(() => Promise.reject(new Error('no call expected'))),
    base: () => 'http://127.0.0.1:9',
    fetchPicture: () => Promise.reject(new Error('no picture expected')),
    objectUrls: { create: () => 'blob:none', revoke: vi.fn() },
    hasServer: () => true,
    signedIn: () => true,
    accountName: () => 'Wren',
    signIn: () => Promise.resolve(false),
    navigate: vi.fn(),
    back: vi.fn(),
    openExternal: vi.fn(),
    openCounty: vi.fn(),
    confirm: () => true,
    toast: vi.fn(),
    now: () => Date.parse('2026-12-17T12:00:00Z'),
    every: () => () => undefined,
    visible: () => true,
    storage: () => window.localStorage,
    touch: false,
    ...over,
  };
}

function cx(e: ConnectEnv = env()): Cx {
  return {
    env: e,
    catalog,
    me: v.parse(ME, { id: 1, profile: null }),
    alive: () => true,
    onLeave: () => undefined,
    redraw: () => undefined,
    pictures: new ServicePictures(e),
  };
}

/** An open direct chat of mine, with `over` changed. */
const chatOf = (over: Partial<Conversation> = {}): Conversation => ({
  id: 1,
  kind: 'direct',
  name: null,
  members: [],
  last_message: null,
  unread: 0,
  my_status: 'active',
  open: true,
  starter: false,
  circle: null,
  ...over,
});

const person = (over: Record<string, unknown> = {}): ConnectPerson =>
  v.parse(PERSON, { id: 7, name: 'Ada', connection: 'none', ...over });

afterEach(() => {
  document.body.replaceChildren();
});

describe('what members may type', () => {
  // [text, refused in a note or about line, refused in a market item]
  const cases: [string, boolean, boolean][] = [
    ['see example.com', true, true],
    ['WWW.x', true, true],
    ['http://a', true, true],
    ['my.app', true, false],
    ['555-123-4567', false, true],
    ['555 123 4567', false, true],
    ['a@b.org', true, true],
    ['www.x', true, true],
    ['tools.io', true, true],
    ['5+ acres near Asheville', false, false],
    ['e.g. a Kubota with a loader', false, false],
  ];
  it.each(cases)('%s: the page and the service agree', (text, note, item) => {
    expect([hasWebAddress(text), mock.hasWebAddress(text)]).toEqual([note, note]);
    expect([hasContactDetails(text), mock.hasContactDetails(text)]).toEqual([item, item]);
  });
});

const HOSTILE = [
  '<img src=x onerror=alert(1)>',
  '<script>alert(1)</script>',
  'javascript:alert(1)',
  '"quoted" \'single\'',
  'x'.repeat(5000),
  '\u202Eevil\u202C',
];

describe('member text stays text', () => {
  it.each(HOSTILE)('%#: shown literally through every renderer', (text) => {
    const c = cx();
    const p = person({
      name: text,
      about: text,
      home: { town: text, region: { label: text } },
      offers: [{ id: 1, side: 'offer', key: 'custom', category: 'tools', label: text, note: text }],
      setup: { title: text, summary: text },
    });
    const nodes = [
      personCard(c, p),
      circleRow({
        id: 1,
        name: text,
        icon: null,
        about: text,
        summary: text,
        member_count: 3,
        capacity: 12,
        full: false,
        listed: true,
        point: null,
        area_name: text,
        region: null,
        distance: null,
        area: null,
        items: [],
        interests: [],
        my_status: 'none',
        host: false,
        waiting: [],
        members: null,
      }),
      setupCard({ title: text, summary: text }),
    ];
    const list = new MessageList(c, chatOf({ kind: 'circle', name: text }));
    list.append([
      {
        id: 1,
        mine: false,
        author: { name: text, avatar_key: null },
        body: text,
        photo_urls: ['javascript:alert(1)', 'http://evil.test/x.png'],
        design: { title: text, summary: text },
        created_at: null,
        held: false,
      },
    ]);
    nodes.push(list.node);
    for (const n of nodes) {
      document.body.append(n);
      expect(n.querySelector('script, img, iframe, [onerror]')).toBeNull();
      expect(n.textContent).toContain(text);
      for (const a of Array.from(n.querySelectorAll('a')))
        expect(a.getAttribute('href')).toMatch(/^#\/connect\//);
    }
  });

  it('draws pictures only over https or from the service, and opens them outside', async () => {
    const fetched: string[] = [];
    const e = env({
      fetchPicture: (url) => {
        fetched.push(url);
        return Promise.resolve(new Blob(['png']));
      },
      objectUrls: { create: () => 'blob:banner-7', revoke: vi.fn() },
    });
    const c = cx(e);
    const card = personCard(c, person({ banner_url: '/api/v1/connect/banners/7' }));
    const img = card.querySelector('img');
    // On the service's origin: fetched with the session (no token in the address), drawn from
    // the object URL once it arrives.
    expect(img?.getAttribute('src')).toBeNull();
    await vi.waitFor(() => expect(img?.getAttribute('src')).toBe('blob:banner-7'));
    expect(fetched).toEqual(['http://127.0.0.1:9/api/v1/connect/banners/7']);
    img?.closest('button')?.click();
    expect(e.openExternal).toHaveBeenCalledWith('http://127.0.0.1:9/api/v1/connect/banners/7');
    // Elsewhere: only https, drawn from its address, never fetched with the token.
    expect(
      personCard(c, person({ banner_url: 'http://other.test/b.png' })).querySelector('img'),
    ).toBeNull();
    const cdn = personCard(c, person({ banner_url: 'https://cdn.test/b.png' }));
    expect(cdn.querySelector('img')?.getAttribute('src')).toBe('https://cdn.test/b.png');
    expect(fetched).toHaveLength(1);
  });

  it('fetches a service picture once per view, drops one that fails, and lets all go on leaving', async () => {
    const revoke = vi.fn();
    let made = 0;
    const fetchPicture = vi.fn((url: string) =>
      url.endsWith('/gone')
        ? Promise.reject(new Error('Request failed (404)'))
        : Promise.resolve(new Blob(['x'])),
    );
    const e = env({ fetchPicture, objectUrls: { create: () => `blob:${++made}`, revoke } });
    const c = cx(e);
    const list = new MessageList(c, chatOf());
    const photo = (id: number, urls: string[]): ChatMessage => ({
      id,
      mine: false,
      author: { name: 'Ada', avatar_key: null },
      body: '',
      photo_urls: urls,
      design: null,
      created_at: null,
      held: false,
    });
    list.append([
      photo(1, ['/api/v1/connect/photos/1/0', '/api/v1/connect/photos/gone']),
      photo(2, ['/api/v1/connect/photos/1/0']),
    ]);
    document.body.append(list.node);
    await vi.waitFor(() => expect(list.node.querySelectorAll('.is-loading')).toHaveLength(0));
    expect(fetchPicture).toHaveBeenCalledTimes(2);
    expect(Array.from(list.node.querySelectorAll('img'), (i) => i.getAttribute('src'))).toEqual([
      'blob:1',
      'blob:1',
    ]);
    c.pictures.release();
    expect(revoke.mock.calls).toEqual([['blob:1']]);
    // A picture asked for after the view is gone is neither fetched nor kept.
    expect(await c.pictures.get('http://127.0.0.1:9/api/v1/connect/photos/9/0')).toBeNull();
    expect(fetchPicture).toHaveBeenCalledTimes(2);
  });
});

describe('the request dialog', () => {
  it('counts to 40, refuses links, and shows a 429 and lets the user try again', async () => {
    expect(noteCounter('x'.repeat(39))).toBe('1 more character');
    expect(noteCounter('  ' + 'x'.repeat(38) + '  ')).toBe('2 more characters');
    expect(noteCounter('x'.repeat(40))).toBe('460 left');
    const send = vi
      .fn()
      .mockRejectedValue(new Error('You can send 3 requests a day. Try again tomorrow.'));
    const c = cx(env({ api: { sendRequest: send } as unknown as ConnectApi }));
    requestModal(c, person(), () => undefined);
    const box = document.querySelector('textarea')!;
    const button = Array.from(document.querySelectorAll('button')).find(
      (b) => b.textContent === 'Send request',
    )!;
    box.value = 'x'.repeat(39);
    box.dispatchEvent(new Event('input'));
    expect(button.disabled).toBe(true);
    box.value = 'see example.com ' + 'x'.repeat(40);
    box.dispatchEvent(new Event('input'));
    expect([
      button.disabled,
      document.body.textContent?.includes("Links and web addresses can't go in a request."),
    ]).toEqual([true, true]);
    box.value = 'x'.repeat(40);
    box.dispatchEvent(new Event('input'));
    expect(button.disabled).toBe(false);
    button.closest('form')!.requestSubmit();
    await vi.waitFor(() => expect(button.disabled).toBe(false));
    expect(send).toHaveBeenCalledWith(7, 'x'.repeat(40));
    expect(document.body.textContent).toContain('You can send 3 requests a day.');
  });
});

describe('sent requests', () => {
  const now = Date.parse('2026-12-17T12:00:00Z');
  const day = 86_400_000;
  it.each([
    ['pending', 1, 'Waiting'],
    ['accepted', 1, 'Accepted'],
    ['expired', 1, 'Expired'],
    ['declined', 1, 'Waiting'],
    ['pending', 15, 'Expired'],
  ] as const)('%s, %i days old: %s', (status, days, text) => {
    expect(sentStatus({ status, created_at: new Date(now - days * day).toISOString() }, now)).toBe(
      text,
    );
  });
});

describe('the view states', () => {
  it('without a service says so and shows no tabs; signed out offers the sign-in; no card asks for one', async () => {
    const host = document.createElement('div');
    mountConnect(host, { params: [], query: {} }, env({ hasServer: () => false }));
    await vi.waitFor(() => expect(host.textContent).toContain(NO_SERVICE_TEXT));
    expect(host.querySelector('.cx-tabs')).toBeNull();

    const signIn = vi.fn().mockResolvedValue(true);
    const out = env({ signedIn: () => false, signIn });
    mountConnect(host, { params: [], query: {} }, out);
    await vi.waitFor(() => expect(host.textContent).toContain('Make a card, meet like minds.'));
    host.querySelector<HTMLButtonElement>('.btn-primary')!.click();
    await vi.waitFor(() => expect(out.navigate).toHaveBeenCalledWith('/connect'));
    expect(signIn).toHaveBeenCalledWith('Sign in to use Connect.');

    const api = {
      catalog: () => Promise.resolve(catalog),
      me: () => Promise.resolve(v.parse(ME, { id: 1, profile: null })),
    };
    mountConnect(
      host,
      { params: ['people'], query: {} },
      env({ api: api as unknown as ConnectApi }),
    );
    await vi.waitFor(() => expect(host.textContent).toContain('First, your card.'));
  });

  it('leaves the market, circles and circle links out of the touch layout', async () => {
    const api = {
      catalog: () => Promise.resolve(catalog),
      me: () => Promise.resolve(v.parse(ME, { id: 1, profile: null })),
      conversations: () => Promise.resolve({ conversations: [] }),
    };
    const tabsOf = async (touch: boolean, params: string[]) => {
      const host = document.createElement('div');
      mountConnect(host, { params, query: {} }, env({ api: api as unknown as ConnectApi, touch }));
      await vi.waitFor(() => expect(host.querySelector('.cx-tabs')).not.toBeNull());
      await vi.waitFor(() => expect(host.querySelector('.cx-body .cx-loading')).toBeNull());
      return {
        tabs: Array.from(host.querySelectorAll('.cx-tab'), (t) => t.getAttribute('href')),
        start: host.textContent?.includes('Start a circle'),
        current: host.querySelector('.cx-tab[aria-current="page"]')?.getAttribute('href'),
      };
    };
    const wide = await tabsOf(false, ['chats']);
    expect(wide.tabs).toContain('#/connect/circles');
    expect(wide.start).toBe(true);
    const touch = await tabsOf(true, ['chats']);
    expect(touch.tabs).toEqual([
      '#/connect/people',
      '#/connect/chats',
      '#/connect/requests',
      '#/connect/profile',
    ]);
    expect(touch.start).toBe(false);
    // A circles route met in the touch layout shows the people tab.
    expect((await tabsOf(true, ['circles'])).current).toBe('#/connect/people');
  });

  it("lets the view's fetched pictures go when it is left", async () => {
    const host = document.createElement('div');
    const revoke = vi.fn();
    const api = {
      catalog: () => Promise.resolve(catalog),
      me: () => Promise.resolve(v.parse(ME, { id: 1, profile: null })),
      person: () => Promise.resolve(person({ banner_url: '/api/v1/connect/banners/7' })),
    };
    const leave = mountConnect(
      host,
      { params: ['person', '7'], query: {} },
      env({
        api: api as unknown as ConnectApi,
        fetchPicture: () => Promise.resolve(new Blob(['x'])),
        objectUrls: { create: () => 'blob:7', revoke },
      }),
    );
    await vi.waitFor(() => expect(host.querySelector('img')?.getAttribute('src')).toBe('blob:7'));
    expect(revoke).not.toHaveBeenCalled();
    leave();
    expect(revoke).toHaveBeenCalledWith('blob:7');
  });
});

describe('the chat', () => {
  it('names a direct chat after the other member, never oneself when they are hidden', () => {
    const c = cx();
    const chat = (members: { id: number; name: string }[]) =>
      ({ kind: 'direct', members }) as unknown as Conversation;
    expect(
      otherMember(
        c,
        chat([
          { id: 1, name: 'Me' },
          { id: 7, name: 'Ada' },
        ]),
      )?.name,
    ).toBe('Ada');
    // A member who blocked me is left out of the list the service sends.
    expect(otherMember(c, chat([{ id: 1, name: 'Me' }]))).toBeNull();
  });

  const msg = (id: number): ChatMessage => ({
    id,
    mine: false,
    author: { name: 'Ada', avatar_key: null },
    body: 'm' + id,
    photo_urls: [],
    design: null,
    created_at: null,
    held: id === 3,
  });
  it('draws each message once, whether a poll, a send or "Earlier messages" brings it', () => {
    const list = new MessageList(cx(), chatOf({ id: 5 }));
    const ids = () =>
      Array.from(
        list.node.querySelectorAll<HTMLElement>('[data-message]'),
        (n) => n.dataset.message,
      );
    list.append([msg(2), msg(3)]);
    const kept = list.node.firstElementChild;
    // The composer's own answer, then a poll that brings it again beside one new message.
    list.append([msg(4)]);
    expect(list.append([msg(3), msg(4), msg(5)])).toBe(1);
    // The page before the oldest shown overlaps what is shown.
    expect(list.prepend([msg(1), msg(2)])).toBe(1);
    expect(ids()).toEqual(['1', '2', '3', '4', '5']);
    expect(list.oldest()).toBe('1');
    expect(list.node.children[1]).toBe(kept);
  });

  it('appends only unseen messages, follows the end within 80 px, and stops polling when hidden or left', async () => {
    let tick = () => undefined as void;
    const stop = vi.fn();
    let visible = true;
    let answer = [msg(1), msg(2)];
    const conversation = vi.fn(() =>
      Promise.resolve({
        conversation: chatOf({ id: 5 }),
        messages: answer,
        more: false,
      }),
    );
    const send = vi.fn();
    const e = env({
      api: { conversation, sendMessage: send } as unknown as ConnectApi,
      every: (_ms, run) => ((tick = run), stop),
      visible: () => visible,
    });
    const c = cx(e);
    const leave: (() => void)[] = [];
    c.onLeave = (s) => leave.push(s);
    const host = document.createElement('div');
    await chatPage(c, host, 5);
    const scroller = host.querySelector<HTMLElement>('.cx-scroller')!;
    const geometry = (top: number) => {
      Object.defineProperty(scroller, 'scrollHeight', { value: 1000, configurable: true });
      Object.defineProperty(scroller, 'clientHeight', { value: 200, configurable: true });
      scroller.scrollTop = top;
    };
    geometry(800 - 81);
    expect(nearEnd(scroller)).toBe(false);
    answer = [msg(2), msg(3)];
    tick();
    await vi.waitFor(() => expect(host.querySelectorAll('.cx-msg')).toHaveLength(3));
    expect(scroller.scrollTop).toBe(800 - 81);
    expect(host.textContent).toContain('Waiting for a quick review');
    geometry(800 - 79);
    answer = [msg(4)];
    tick();
    await vi.waitFor(() => expect(host.querySelectorAll('.cx-msg')).toHaveLength(4));
    expect(scroller.scrollTop).toBe(1000);
    visible = false;
    const calls = conversation.mock.calls.length;
    tick();
    expect(conversation.mock.calls.length).toBe(calls);
    host.querySelector<HTMLFormElement>('.cx-composer')!.requestSubmit();
    expect(send).not.toHaveBeenCalled();
    expect(leave).toEqual([stop]);
  });
});

describe('setups', () => {
  it('summarises a design and leaves a large plan behind', () => {
    const items = [{ id: 'solar-panel-1' }, { id: 'solar_x' }, { id: 'cabin:2' }];
    expect(setupSummary({ acres: 1, people: 4, items })).toBe(
      '1 acre · 4 people · 3 things placed · Solar, Cabin',
    );
    expect(setupSummary({ acres: 1, people: 2 })).toBe('1 acre · 2 people');
    expect(setupSummary({ acres: 2.5 })).toBe('2.5 acres · 2 people');
    const pad = (n: number) => ({
      acres: 1,
      note: 'x'.repeat(n - JSON.stringify({ acres: 1, note: '' }).length),
    });
    expect(JSON.stringify(pad(60000)).length).toBe(60000);
    expect(choiceOf('a', pad(60000)).plan).toBeUndefined();
    expect(choiceOf('a', pad(59999)).plan).toBeDefined();
  });
});

describe('the card editor', () => {
  it('keeps the rules of the card', () => {
    const form = formOf(null, 'Wren', 'bee');
    form.region = 'appalachia';
    form.county = { fips: '47155', state: 'TN', name: 'Sevier County' };
    form.interests = ['goats', 'bees'];
    expect(cardBlocker(form)).toBe('Pick at least three interests.');
    form.interests.push('solar');
    expect(cardBlocker(form)).toBeNull();
    setCountry(form, 'CA');
    expect([form.region, cardSave(form).home_county_fips, cardSave(form).home_region]).toEqual([
      'CA',
      '',
      'CA',
    ]);
    setCountry(form, 'US');
    expect(cardBlocker(form)).toBe('Pick the region you live in now.');
    form.setup = null;
    expect(cardSave(form).setup).toBeNull();
    const codes = stateCodes();
    expect(codes).toHaveLength(51);
    expect(codes).toEqual([...codes].sort());
    expect(codes.some((c) => ['AS', 'GU', 'MP', 'PR', 'VI'].includes(c))).toBe(false);
  });
});

describe('circles and the market', () => {
  it('marks each circle with its pill and draws larger circles first', () => {
    const pills = (
      [
        [{ my_status: 'active', host: true, full: true }, 'You host'],
        [{ my_status: 'active', host: false, full: false }, "You're in"],
        [{ my_status: 'invited', host: false, full: true }, 'Invited'],
        [{ my_status: 'requested', host: false, full: false }, 'Request sent'],
        [{ my_status: 'suggested', host: false, full: true }, 'Full'],
        [{ my_status: 'none', host: false, full: false }, 'Open'],
      ] as const
    ).map(([c, text]) => [statusPill(c), text]);
    for (const [got, want] of pills) expect(got).toBe(want);
    const at = (id: number, member_count: number, point: { lat: number; lng: number } | null) =>
      ({ id, member_count, point }) as unknown as Parameters<typeof placePins>[0][number];
    const placed = placePins([
      at(1, 3, { lat: 35.8, lng: -83.5 }),
      at(2, 9, { lat: 40, lng: -100 }),
      at(3, 12, null),
      at(4, 5, { lat: 44, lng: -120 }),
    ]);
    expect(placed.map((p) => p.circle.id)).toEqual([2, 4, 1]);
  });

  it('sizes pins by members and reads the stored distance', () => {
    expect([dotRadius(4), haloRadius(4)].map((r) => Math.round(r * 10) / 10)).toEqual([12.2, 19.2]);
    window.localStorage.setItem('tarnwick.connect.radius', 'abc');
    expect(storedRadius(window.localStorage)).toBe(100);
    window.localStorage.setItem('tarnwick.connect.radius', '250');
    expect(storedRadius(window.localStorage)).toBe(250);
  });

  it('encodes ids and sends only the filters that are set', async () => {
    const seen: string[] = [];
    const api = createConnectApi(((_m: string, path: string) => {
      seen.push(path);
      return Promise.resolve({ circles: [], counties: [] });
    }) as never);
    await api.circles({ interest: 'a&b', open: true });
    await api.counties('T N');
    await api.unblock('1/../2').catch(() => undefined);
    expect(seen).toEqual([
      '/connect/circles?interest=a%26b&open=1',
      '/connect/counties?state=T+N',
      '/connect/blocks/1%2F..%2F2',
    ]);
  });
});

describe('limits in the dialogs and the card editor', () => {
  it('at max_items "Add" only toasts, and a catalog item is taken once per side', async () => {
    const { itemDialog, alreadyListed, maxItemsText } = await import('./item-dialog');
    const e = env();
    const ten = Array.from({ length: 10 }, (_, i) =>
      v.parse(MARKET_ITEM, { id: i, side: 'offer', key: 'custom', category: 'tools', label: 'x' }),
    );
    itemDialog(cx(e), 'offer', null, ten, () => undefined);
    expect(e.toast).toHaveBeenCalledWith(maxItemsText(10), 'info', 4200);
    expect(document.querySelector('.modal')).toBeNull();
    itemDialog(cx(e), 'offer', ten[0], ten, () => undefined);
    expect(document.querySelector('.modal')).not.toBeNull();
    const tractor = v.parse(MARKET_ITEM, {
      id: 1,
      side: 'offer',
      key: 'tractor',
      category: 'tools',
      label: 'Tractor',
    });
    expect([
      alreadyListed([tractor], 'offer', 'tractor'),
      alreadyListed([tractor], 'need', 'tractor'),
      alreadyListed([{ ...tractor, key: 'custom' }], 'offer', 'custom'),
    ]).toEqual([true, false, false]);
  });

  it('a new circle takes 11 picks, the twelfth toasts', async () => {
    const { circleModal } = await import('./circle-dialog');
    const people = Array.from({ length: 12 }, (_, i) => person({ id: i + 10, name: 'P' + i }));
    const e = env({
      api: { connections: () => Promise.resolve({ people }) } as unknown as ConnectApi,
    });
    const c = cx(e);
    c.me.id = 1;
    circleModal(c, null, () => undefined);
    await vi.waitFor(() => expect(document.querySelectorAll('.cx-pick input')).toHaveLength(12));
    const boxes = Array.from(document.querySelectorAll<HTMLInputElement>('.cx-pick input'));
    for (const box of boxes) box.click();
    expect(boxes.filter((b) => b.checked)).toHaveLength(11);
    expect(e.toast).toHaveBeenCalledWith('A circle holds up to 12 people.', 'info', 4200);
    expect(document.body.textContent).toContain('11 picked');
  });

  it('refuses the 21st interest and a linked about line before sending; a state change clears the county', async () => {
    const { profileEditor } = await import('./profile');
    // The save never answers: what it was sent is what this checks.
    const save = vi.fn((_card: unknown, _name: string) => new Promise(() => undefined));
    const counties = vi.fn(() =>
      Promise.resolve({ counties: [{ fips: '47155', name: 'Sevier County' }] }),
    );
    const e = env({ api: { saveCard: save, counties } as unknown as ConnectApi });
    const c = cx(e);
    const interests = catalog.interest_groups.flatMap((g) => g.items).map((i) => i.key);
    c.me = v.parse(ME, {
      id: 1,
      profile: {
        home_country: 'US',
        home_region: 'appalachia',
        home_county: { fips: '47155', state: 'TN', name: 'Sevier County' },
        interest_keys: interests.slice(0, 19),
      },
    });
    const extra = { ...catalog, max_interests: 20 };
    c.catalog = extra;
    const host = document.createElement('div');
    document.body.append(host);
    await profileEditor(c, host);
    const chipFor = (key: string) => {
      const label = extra.interest_groups.flatMap((g) => g.items).find((i) => i.key === key)!.label;
      return Array.from(host.querySelectorAll<HTMLButtonElement>('.cx-group .cx-toggle')).find(
        (b) => b.textContent?.endsWith(label),
      )!;
    };
    chipFor(interests[19]).click();
    chipFor(interests[20]).click();
    expect(e.toast).toHaveBeenCalledWith('Pick up to 20 interests.', 'info', 4200);
    expect(host.textContent).toContain('20 of 20');
    const about = host.querySelector<HTMLTextAreaElement>('textarea[aria-label="About me"]')!;
    about.value = 'visit my.org';
    about.dispatchEvent(new Event('input'));
    host.querySelector<HTMLFormElement>('.cx-card-form')!.requestSubmit();
    expect(save).not.toHaveBeenCalled();
    expect(host.textContent).toContain("Your about line can't contain links.");
    const state = host.querySelector<HTMLSelectElement>('select[aria-label="State"]')!;
    expect(state.value).toBe('TN');
    expect(host.querySelector<HTMLSelectElement>('select[aria-label="County"]')!.value).toBe(
      '47155',
    );
    state.value = 'VT';
    state.dispatchEvent(new Event('change'));
    about.value = 'Goats.';
    about.dispatchEvent(new Event('input'));
    host.querySelector<HTMLFormElement>('.cx-card-form')!.requestSubmit();
    expect(save.mock.calls[0][0]).toMatchObject({ home_county_fips: '', about: 'Goats.' });
  });
});

describe('a received setup', () => {
  it('is saved only when its plan reads, under a 60-character name, asking before it replaces one', async () => {
    const { sharedSetupCard } = await import('./setup');
    window.localStorage.clear();
    const confirm = vi.fn(() => false);
    const e = env({ confirm });
    const save = (card: HTMLElement) =>
      Array.from(card.querySelectorAll('button')).find(
        (b) => b.textContent === 'Save to my Simulator',
      );
    expect(
      save(sharedSetupCard(e, { title: 'T', summary: null, plan: 'not a design' }, 'Ada', false)),
    ).toBeUndefined();
    expect(
      save(sharedSetupCard(e, { title: 'T', summary: null, plan: { v: 99 } }, 'Ada', false)),
    ).toBeUndefined();
    const plan = {
      v: 1,
      acres: 2,
      people: 3,
      items: [{ id: 'solar-panel', uid: 'a', x: 1, z: 2 }],
    };
    expect(
      save(sharedSetupCard(e, { title: 'T', summary: null, plan }, 'Ada', true)),
    ).toBeUndefined();
    const long = 'A'.repeat(40);
    save(sharedSetupCard(e, { title: long, summary: null, plan }, long, false))!.click();
    const stored = JSON.parse(window.localStorage.getItem('tarnwick.sim.layouts')!) as Record<
      string,
      { acres: number }
    >;
    const [name] = Object.keys(stored);
    expect([name.length, name.startsWith('From ' + long), stored[name].acres]).toEqual([
      60,
      true,
      5,
    ]);
    save(
      sharedSetupCard(e, { title: long, summary: null, plan: { ...plan, acres: 10 } }, long, false),
    )!.click();
    expect(confirm).toHaveBeenCalledTimes(1);
    expect(
      (
        JSON.parse(window.localStorage.getItem('tarnwick.sim.layouts')!) as Record<
          string,
          { acres: number }
        >
      )[name].acres,
    ).toBe(5);
  });
});
