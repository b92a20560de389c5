// Connect on the loopback service: cards, suggestions, requests, chats, blocks and reports,
// offers and needs, and circles, stateful per account, with the service's rules. Pure request
// handling: `handle` answers {status, json} or null for a path it does not serve.
//
// Members are numbered: the seeded accounts 1 and 2, registered ones from 3, the invented
// members from 101. No answer about another member carries their county, point or email, nor
// their town unless they show it; distances only as bands.
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const DAY_MS = 86_400_000;
const NEW_ACCOUNT_DAYS = 14;
const REQUEST_DAYS = 14;
const NOTE_MIN = 40;
const NOTE_MAX = 500;
const ABOUT_MAX = 300;
const NAME_MAX = 40;
const LABEL_MAX = 80;
const ITEM_LABEL_MAX = 40;
const ITEM_NOTE_MAX = 280;
const DETAILS_MAX = 1000;
const MESSAGE_MAX = 2000;
const PHOTOS_MAX = 4;
const PHOTO_BYTES_MAX = 5 * 1024 * 1024;
const PHOTO_TYPES = new Set(['image/jpeg', 'image/png', 'image/webp']);
const MESSAGES_PER_MINUTE = 20;
const LINK_FREE_AFTER = 3;
const CIRCLE_CAPACITY = 12;
const CIRCLE_MAP_MIN = 3;
const GRID_DEG = 0.5;
const PAGE = 30;
const REASONS = ['scam', 'harassment', 'spam', 'inappropriate', 'other'];
const BANDS = [
  [25, 'under 25 mi'],
  [50, '25–50 mi'],
  [100, '50–100 mi'],
  [250, '100–250 mi'],
];

// ---- The service's text rules (the page applies the same before sending) ----
const SCHEME = /[a-z][a-z0-9+.-]*:\/\//i;
const WWW = /(?:^|[^a-z0-9])www\./i;
const NOTE_DOMAIN =
  /[a-z0-9-]\.(?:com|net|org|io|co|info|biz|me|ly|app|xyz|shop|link)(?![a-z0-9-])/i;
const ITEM_DOMAIN = /[a-z0-9-]\.(?:com|net|org|io|co)(?![a-z0-9-])/i;
const EMAIL = /@[a-z0-9-]+(?:\.[a-z0-9-]+)*\.[a-z]{2,}/i;
const PHONE = /(?<!\d)\d{3}[\s.-]*\d{3}[\s.-]*\d{4}(?!\d)/;

export function hasWebAddress(text) {
  return SCHEME.test(text) || WWW.test(text) || NOTE_DOMAIN.test(text);
}
export function hasContactDetails(text) {
  return (
    SCHEME.test(text) ||
    WWW.test(text) ||
    EMAIL.test(text) ||
    ITEM_DOMAIN.test(text) ||
    PHONE.test(text)
  );
}

const here = path.dirname(fileURLToPath(import.meta.url));
/** Every county of the free pack, written by the build (tools/sample/build-sample.py). */
const PACK_COUNTIES = path.join(here, 'counties.json');
/** The browser preview's sample counties, for a checkout not built yet. */
const SAMPLE_COUNTIES = path.join(
  here,
  '..',
  '..',
  'app',
  'ui',
  'public',
  'sample',
  'counties.json',
);

/** The counties members may give: {fips: {state, name, lat, lng}}. */
export function readCounties(packFile = PACK_COUNTIES, sampleFile = SAMPLE_COUNTIES) {
  const out = {};
  if (existsSync(packFile)) {
    for (const [fips, [state, name, lat, lng]] of Object.entries(
      JSON.parse(readFileSync(packFile, 'utf8')),
    ))
      out[fips] = { state, name, lat, lng };
    return out;
  }
  for (const [fips, r] of Object.entries(JSON.parse(readFileSync(sampleFile, 'utf8'))))
    out[fips] = { state: r.state, name: r.full_name ?? r.name, lat: r.lat, lng: r.lng };
  return out;
}

/** Great-circle miles between two points. */
export function miles(a, b) {
  const rad = Math.PI / 180;
  const dLat = (b.lat - a.lat) * rad;
  const dLng = (b.lng - a.lng) * rad;
  const h =
    Math.sin(dLat / 2) ** 2 +
    Math.cos(a.lat * rad) * Math.cos(b.lat * rad) * Math.sin(dLng / 2) ** 2;
  return 3958.8 * 2 * Math.asin(Math.sqrt(h));
}

export function band(mi) {
  for (const [limit, text] of BANDS) if (mi < limit) return text;
  return 'over 250 mi';
}

const k = (key, label, emoji) => ({ key, label, emoji });
export function connectCatalog(avatars) {
  const term = (key, label, need) => ({ key, label, need_label: need });
  const all = ['rent', 'barter', 'share', 'sell'];
  const item = (key, label, emoji, terms = all) => ({ key, label, emoji, terms });
  return {
    avatars,
    stages: [
      k('dreaming', 'Dreaming', '💭'),
      k('planning', 'Planning', '📝'),
      k('searching', 'Looking for land', '🔎'),
      k('building', 'Building', '🔨'),
      k('living', 'Living it', '🏡'),
    ],
    countries: [
      k('US', 'United States', '🇺🇸'),
      k('CA', 'Canada', '🇨🇦'),
      k('AU', 'Australia', '🇦🇺'),
      k('UK', 'United Kingdom', '🇬🇧'),
      k('NZ', 'New Zealand', '🇳🇿'),
      k('PT', 'Portugal', '🇵🇹'),
      k('IE', 'Ireland', '🇮🇪'),
      k('MX', 'Mexico', '🇲🇽'),
      k('JP', 'Japan', '🇯🇵'),
      k('ZA', 'South Africa', '🇿🇦'),
      k('FR', 'France', '🇫🇷'),
      k('IT', 'Italy', '🇮🇹'),
    ],
    regions: [
      k('appalachia', 'Southern Appalachia', '⛰️'),
      k('ozarks', 'The Ozarks', '🌳'),
      k('new-england', 'Northern New England', '🍁'),
      k('southwest', 'High desert Southwest', '🌵'),
      k('northwest', 'Pacific Northwest', '🌲'),
      k('midwest', 'Upper Midwest', '🌾'),
      k('deciding', 'Still deciding', '🧭'),
    ],
    interest_groups: [
      {
        label: 'Growing',
        items: [
          k('gardening', 'Vegetable gardens', '🥕'),
          k('orchards', 'Fruit trees', '🍎'),
          k('permaculture', 'Permaculture', '🌀'),
          k('seeds', 'Seed saving', '🌱'),
          k('mushrooms', 'Mushrooms', '🍄'),
        ],
      },
      {
        label: 'Animals',
        items: [
          k('chickens', 'Chickens', '🐔'),
          k('goats', 'Goats', '🐐'),
          k('bees', 'Bees', '🐝'),
          k('horses', 'Horses', '🐴'),
          k('ducks', 'Ducks', '🦆'),
        ],
      },
      {
        label: 'Building',
        items: [
          k('cabins', 'Cabins', '🛖'),
          k('solar', 'Solar power', '☀️'),
          k('water', 'Rain and wells', '💧'),
          k('woodwork', 'Woodworking', '🪚'),
          k('earthbag', 'Earth building', '🧱'),
        ],
      },
      {
        label: 'Kitchen',
        items: [
          k('canning', 'Canning', '🫙'),
          k('bread', 'Bread', '🍞'),
          k('cheese', 'Cheese', '🧀'),
          k('fermenting', 'Fermenting', '🥬'),
          k('herbs', 'Herbs', '🌿'),
        ],
      },
      {
        label: 'Life',
        items: [
          k('homeschool', 'Homeschooling', '📚'),
          k('music', 'Music', '🎻'),
          k('hiking', 'Hiking', '🥾'),
          k('books', 'Bookshops', '📖'),
        ],
      },
    ],
    market: {
      categories: [
        {
          key: 'tools',
          label: 'Tools and machines',
          emoji: '🚜',
          items: [
            item('tractor', 'Tractor', '🚜'),
            item('chainsaw', 'Chainsaw', '🪚'),
            item('trailer', 'Trailer', '🛻'),
          ],
        },
        {
          key: 'land',
          label: 'Land and space',
          emoji: '🌄',
          items: [
            item('land', 'Land', '🌄', ['rent', 'sell']),
            item('parking', 'A place to park', '🚐', ['rent', 'barter', 'share']),
          ],
        },
        {
          key: 'skills',
          label: 'Skills and help',
          emoji: '🧰',
          items: [
            item('carpentry', 'Carpentry', '🔨', ['barter', 'share']),
            item('electrical', 'Electrical help', '⚡', ['barter', 'share']),
            item('fencing', 'Fencing', '🪵', ['barter', 'share']),
          ],
        },
        {
          key: 'food',
          label: 'Food and produce',
          emoji: '🥚',
          items: [
            item('eggs', 'Eggs', '🥚', ['barter', 'share', 'sell']),
            item('honey', 'Honey', '🍯', ['barter', 'sell']),
            item('csa', 'CSA share', '🧺', ['sell']),
          ],
        },
      ],
      terms: [
        term('rent', 'rent', 'rent'),
        term('barter', 'barter', 'barter'),
        term('share', 'share free', 'borrow free'),
        term('sell', 'sell', 'buy'),
      ],
      max_items: 10,
    },
    radii: [25, 50, 100, 250],
    circle_icons: ['🌱', '🐝', '🌻', '🔥', '🏔️', '🌊', '🍄', '🐓'],
    max_heading_to: 3,
    max_interests: 20,
  };
}

/** Invented members: fictional people with cards and homes in the sample counties. */
const INVENTED = [
  {
    id: 101,
    name: 'Juniper',
    avatar_key: 'fox',
    stage: 'searching',
    about: 'Saving for ten acres and a wood stove.',
    country: 'US',
    region: 'appalachia',
    county: '47155',
    town: 'Gatlinburg',
    show_town: true,
    heading: ['appalachia'],
    interests: ['goats', 'canning', 'solar', 'hiking'],
    since: '2025-02-02',
  },
  {
    id: 102,
    name: 'Mateo',
    avatar_key: 'owl',
    stage: 'building',
    about: 'Cabin half done, the roof goes on next month.',
    country: 'US',
    region: 'appalachia',
    county: '47093',
    town: 'Knoxville',
    show_town: false,
    heading: ['new-england'],
    interests: ['cabins', 'woodwork', 'solar', 'bees'],
    since: '2024-11-20',
  },
  {
    id: 103,
    name: 'Ada',
    avatar_key: 'sunflower',
    stage: 'living',
    about: 'Ten years on the ridge. Ask me about goats.',
    country: 'US',
    region: 'ozarks',
    county: '29213',
    town: 'Forsyth',
    show_town: true,
    heading: [],
    interests: ['goats', 'cheese', 'gardening', 'seeds'],
    since: '2023-06-01',
  },
  {
    id: 104,
    name: 'Tove',
    avatar_key: 'pine',
    stage: 'planning',
    about: 'Moving north with two kids and a cello.',
    country: 'US',
    region: 'new-england',
    county: '50023',
    town: 'Montpelier',
    show_town: false,
    heading: ['new-england'],
    interests: ['homeschool', 'music', 'bread', 'chickens'],
    since: '2025-09-14',
  },
  {
    id: 105,
    name: 'Sol',
    avatar_key: 'sun',
    stage: 'dreaming',
    about: 'Desert light, adobe walls, a big cistern.',
    country: 'US',
    region: 'southwest',
    county: '35055',
    town: 'Taos',
    show_town: true,
    heading: ['southwest'],
    interests: ['water', 'solar', 'permaculture', 'books'],
    since: '2026-01-05',
  },
];
const INVENTED_ITEMS = [
  {
    owner: 102,
    side: 'offer',
    key: 'carpentry',
    category: 'skills',
    terms: ['barter', 'share'],
    note: 'Weekends, bring your own lumber.',
  },
  {
    owner: 101,
    side: 'need',
    key: 'tractor',
    category: 'tools',
    terms: ['rent', 'barter'],
    note: 'A day or two for the garden plot.',
  },
  {
    owner: 103,
    side: 'offer',
    key: 'eggs',
    category: 'food',
    terms: ['barter', 'sell'],
    note: null,
  },
];
const INVENTED_CIRCLES = [
  {
    id: 9001,
    name: 'Smoky foothills growers',
    icon: '🌱',
    about: 'Seed swaps and work days.',
    host: 101,
    members: [101, 102, 103],
    county: '47155',
    listed: true,
  },
];

export function createConnect({
  whoIs,
  accountById,
  avatars,
  now = Date.now,
  counties = readCounties(),
}) {
  const catalog = connectCatalog(avatars);
  const regionOf = (key) => catalog.regions.find((r) => r.key === key);
  const countryOf = (key) => catalog.countries.find((c) => c.key === key);
  const interestOf = (key) =>
    catalog.interest_groups.flatMap((g) => g.items).find((i) => i.key === key);
  const catalogItem = (key) => {
    for (const c of catalog.market.categories) {
      const i = c.items.find((x) => x.key === key);
      if (i) return { ...i, category: c };
    }
    return null;
  };
  let offset; // Connect's clock, moved by /__mock/clock
  let members; // id → member
  let numberOf; // account id → member id
  let requests, conversations, messages, blocks, ends, reports, items, circleWaits, sends, held;
  let nextId;

  const clock = () => now() + offset;
  const iso = (t = clock()) => new Date(t).toISOString();

  function reset() {
    offset = 0;
    members = new Map();
    numberOf = new Map([
      ['acct-1001', 1],
      ['acct-1002', 2],
    ]);
    requests = [];
    conversations = new Map();
    messages = [];
    blocks = [];
    reports = [];
    items = [];
    circleWaits = [];
    sends = [];
    nextId = 5001;
    for (const m of INVENTED) members.set(m.id, { ...m, accountId: null, profile: cardOf(m) });
    for (const it of INVENTED_ITEMS) addItemRow(it.owner, it);
    for (const c of INVENTED_CIRCLES) {
      conversations.set(c.id, {
        id: c.id,
        kind: 'circle',
        name: c.name,
        icon: c.icon,
        about: c.about,
        listed: c.listed,
        county: c.county,
        members: c.members.map((id, i) => ({
          id,
          role: id === c.host ? 'starter' : 'member',
          status: 'active',
          since: i,
        })),
        open: true,
        created: clock(),
      });
    }
  }

  function cardOf(m) {
    return {
      avatar_key: m.avatar_key,
      stage: m.stage,
      about: m.about,
      home_country: m.country,
      home_region: m.region,
      home_label: m.town,
      county: m.county,
      show_town: m.show_town,
      suggest_me: true,
      heading_keys: m.heading,
      interest_keys: m.interests,
      setup: null,
    };
  }
  function addItemRow(owner, it) {
    const entry = catalogItem(it.key);
    const row = {
      id: nextId++,
      owner,
      side: it.side,
      key: entry ? it.key : 'custom',
      category: it.category,
      label: entry ? entry.label : it.custom_label,
      emoji: entry
        ? entry.emoji
        : (catalog.market.categories.find((c) => c.key === it.category)?.emoji ?? ''),
      terms: it.terms,
      note: it.note ?? null,
      active: true,
    };
    items.push(row);
    return row;
  }

  /** The member of an account, made on first use. */
  function memberOfAccount(account) {
    let id = numberOf.get(account.id);
    if (id === undefined) {
      id = 3 + [...numberOf.values()].filter((n) => n >= 3).length;
      numberOf.set(account.id, id);
    }
    let m = members.get(id);
    if (!m) {
      m = { id, accountId: account.id, profile: null, paused: false };
      members.set(id, m);
    }
    m.name = account.display_name || account.name;
    m.since = account.member_since ?? iso().slice(0, 10);
    m.isNew = clock() - Date.parse(m.since) < NEW_ACCOUNT_DAYS * DAY_MS;
    return m;
  }

  const blocked = (a, b) =>
    blocks.some((x) => (x.by === a && x.who === b) || (x.by === b && x.who === a));
  const countyOf = (m) => (m.profile?.county ? counties[m.profile.county] : null);
  function distance(a, b) {
    const ca = countyOf(a);
    const cb = countyOf(b);
    return ca && cb ? miles(ca, cb) : null;
  }
  function connection(me, other) {
    if (me.id === other.id) return 'self';
    if (directOf(me.id, other.id)?.open) return 'connected';
    const pending = (from, to) =>
      requests.find((r) => r.from === from && r.to === to && statusOf(r) === 'pending');
    if (pending(me.id, other.id)) return 'requested';
    if (pending(other.id, me.id)) return 'incoming';
    return 'none';
  }
  function statusOf(r) {
    if (r.status === 'pending' && clock() - r.at > REQUEST_DAYS * DAY_MS) return 'expired';
    return r.status;
  }
  function directOf(a, b) {
    for (const c of conversations.values()) {
      if (c.kind !== 'direct') continue;
      const ids = c.members.map((x) => x.id);
      if (ids.includes(a) && ids.includes(b)) return c;
    }
    return null;
  }
  const itemView = (i) => ({
    id: i.id,
    side: i.side,
    key: i.key,
    category: i.category,
    label: i.label,
    emoji: i.emoji,
    terms: i.terms,
    note: i.note,
    active: i.active,
  });

  /** Another member as this member may see them. */
  function personView(me, m) {
    const p = m.profile;
    const d = p ? distance(me, m) : null;
    const region = p && regionOf(p.home_region);
    const country = p && countryOf(p.home_country);
    return {
      id: m.id,
      name: m.name,
      avatar_key: p?.avatar_key ?? null,
      stage: p?.stage ? (catalog.stages.find((s) => s.key === p.stage) ?? null) : null,
      about: p?.about ?? null,
      member_since: m.since ?? null,
      home: p
        ? {
            town: p.show_town ? (p.home_label ?? null) : null,
            region: region
              ? { label: region.label, emoji: region.emoji }
              : country
                ? { label: country.label, emoji: country.emoji }
                : null,
            country: p.home_country !== 'US' && country ? { emoji: country.emoji } : null,
          }
        : null,
      distance: me.id !== m.id && d !== null ? band(d) : null,
      heading_to: (p?.heading_keys ?? [])
        .map((key) => regionOf(key) ?? countryOf(key))
        .filter(Boolean),
      interests: (p?.interest_keys ?? []).map(interestOf).filter(Boolean),
      offers: items.filter((i) => i.owner === m.id && i.side === 'offer' && i.active).map(itemView),
      needs: items.filter((i) => i.owner === m.id && i.side === 'need' && i.active).map(itemView),
      setup: p?.setup ?? null,
      banner_url: m.banner ? `/api/v1/connect/banners/${m.id}` : null,
      connection: connection(me, m),
    };
  }

  const refuse = (status, error) => ({ status, json: { error } });
  const ok = (json) => ({ status: 200, json });
  const NOT_FOUND = refuse(404, 'Not found');
  const visible = (me, id) => {
    const m = members.get(Number(id));
    return m && m.id !== me.id && !blocked(me.id, m.id) ? m : null;
  };

  function meView(me) {
    const p = me.profile;
    const county = p?.county ? counties[p.county] : null;
    return {
      id: me.id,
      profile: p
        ? {
            avatar_key: p.avatar_key,
            stage: p.stage,
            about: p.about,
            home_country: p.home_country,
            home_region: p.home_region,
            home_label: p.home_label,
            home_county: county ? { fips: p.county, state: county.state, name: county.name } : null,
            show_town: p.show_town,
            suggest_me: p.suggest_me,
            heading_keys: p.heading_keys,
            interest_keys: p.interest_keys,
            setup: p.setup,
            banner_url: me.banner ? `/api/v1/connect/banners/${me.id}` : null,
          }
        : null,
      counts: {
        unread: [...conversations.values()].filter(
          (c) =>
            c.members.some((x) => x.id === me.id && x.status === 'active') && unreadFor(me, c) > 0,
        ).length,
        requests: requests.filter(
          (r) => r.to === me.id && statusOf(r) === 'pending' && !blocked(r.from, me.id),
        ).length,
      },
      paused: !!me.paused,
      new_account: !!me.isNew,
      limits: { requests_per_day: me.isNew ? 3 : 10 },
    };
  }
  function unreadFor(me, c) {
    const seen = c.seen?.[me.id] ?? 0;
    return messages.filter((x) => x.chat === c.id && x.author !== me.id && x.id > seen && !x.held)
      .length;
  }

  function saveCard(me, body) {
    const p = body.profile;
    if (!p || typeof p !== 'object') return refuse(422, 'The card is missing.');
    const name = typeof body.display_name === 'string' ? body.display_name.trim() : '';
    if (name.length > NAME_MAX)
      return refuse(422, `Your name can be at most ${NAME_MAX} characters.`);
    const about = typeof p.about === 'string' ? p.about.trim() : '';
    if (about.length > ABOUT_MAX)
      return refuse(422, `Your about line can be at most ${ABOUT_MAX} characters.`);
    if (hasWebAddress(about)) return refuse(422, "Your about line can't contain links.");
    const label = typeof p.home_label === 'string' ? p.home_label.trim() : '';
    if (label.length > LABEL_MAX)
      return refuse(422, `Your town can be at most ${LABEL_MAX} characters.`);
    if (!countryOf(p.home_country)) return refuse(422, 'Pick a country.');
    if (p.home_country === 'US' ? !regionOf(p.home_region) : p.home_region !== p.home_country)
      return refuse(422, 'Pick the region you live in now.');
    const interests = Array.isArray(p.interests) ? p.interests.filter((x) => interestOf(x)) : [];
    if (interests.length < 3) return refuse(422, 'Pick at least three interests.');
    if (interests.length > catalog.max_interests)
      return refuse(422, `Pick up to ${catalog.max_interests} interests.`);
    const heading = Array.isArray(p.heading_to)
      ? p.heading_to.filter((x) => regionOf(x) || countryOf(x))
      : [];
    if (heading.length > catalog.max_heading_to)
      return refuse(422, `Pick up to ${catalog.max_heading_to} places.`);
    const fips =
      p.home_country === 'US' && typeof p.home_county_fips === 'string' ? p.home_county_fips : '';
    if (fips !== '' && !counties[fips]) return refuse(422, 'That county is not on the list.');
    if (name !== '') {
      // The card's name is the account's display name.
      me.name = name;
      const account = accountById(me.accountId);
      if (account) account.display_name = name;
    }
    const setup =
      p.setup && typeof p.setup === 'object'
        ? {
            title: String(p.setup.title ?? '').slice(0, 60) || null,
            summary: String(p.setup.summary ?? '').slice(0, 200) || null,
          }
        : null;
    me.profile = {
      avatar_key: avatars.some((a) => a.key === p.avatar_key) ? p.avatar_key : avatars[0].key,
      stage: catalog.stages.some((s) => s.key === p.stage) ? p.stage : null,
      about: about || null,
      home_country: p.home_country,
      home_region: p.home_region,
      home_label: label || null,
      county: fips || null,
      show_town: !!p.show_town,
      suggest_me: p.suggest_me !== false,
      heading_keys: heading,
      interest_keys: interests,
      setup,
    };
    return ok({ profile: meView(me).profile });
  }

  function suggestions(me, query) {
    if (!me.profile) return ok({ needs_profile: true });
    const region = query.get('region');
    const stage = query.get('stage');
    const mine = new Set(me.profile.interest_keys);
    const out = [];
    for (const m of members.values()) {
      if (m.id === me.id || !m.profile || !m.profile.suggest_me || blocked(me.id, m.id)) continue;
      if (connection(me, m) === 'connected') continue;
      if (stage && m.profile.stage !== stage) continue;
      const near = m.profile.home_region === me.profile.home_region;
      const heading = me.profile.heading_keys.some(
        (h) => h === m.profile.home_region || m.profile.heading_keys.includes(h),
      );
      if (
        region
          ? m.profile.home_region !== region && !m.profile.heading_keys.includes(region)
          : !near && !heading
      )
        continue;
      const shared = m.profile.interest_keys
        .filter((x) => mine.has(x))
        .map((x) => interestOf(x).label);
      const reasons = shared.length
        ? [`You both like ${shared.slice(0, 3).join(', ').toLowerCase()}`]
        : [];
      out.push({ person: personView(me, m), kind: near ? 'near' : 'heading', reasons });
    }
    return ok({ suggestions: out });
  }

  function sendRequest(me, body) {
    if (me.paused)
      return refuse(403, 'Connecting is paused on your account while we look at a report.');
    const other = visible(me, body.recipient_id);
    if (!other) return NOT_FOUND;
    const note = typeof body.note === 'string' ? body.note.trim() : '';
    if (note.length < NOTE_MIN || note.length > NOTE_MAX)
      return refuse(422, `Your note needs ${NOTE_MIN} to ${NOTE_MAX} characters.`);
    if (hasWebAddress(note)) return refuse(422, "Links and web addresses can't go in a request.");
    if (connection(me, other) !== 'none') return refuse(422, 'You are already in touch.');
    const today = requests.filter((r) => r.from === me.id && clock() - r.at < DAY_MS).length;
    const limit = me.isNew ? 3 : 10;
    if (today >= limit)
      return refuse(429, `You can send ${limit} requests a day. Try again tomorrow.`);
    requests.push({
      id: nextId++,
      from: me.id,
      to: other.id,
      note,
      at: clock(),
      status: 'pending',
    });
    return { status: 201, json: {} };
  }

  function requestView(me, r, other) {
    return {
      id: r.id,
      person: personView(me, other),
      note: r.note,
      created_at: iso(r.at),
      status: statusOf(r),
    };
  }

  function respond(me, id, body) {
    const r = requests.find(
      (x) => x.id === Number(id) && x.to === me.id && statusOf(x) === 'pending',
    );
    if (!r) return NOT_FOUND;
    if (body.answer === 'accept') {
      r.status = 'accepted';
      let chat = directOf(me.id, r.from);
      if (chat) chat.open = true;
      else {
        chat = {
          id: nextId++,
          kind: 'direct',
          name: null,
          members: [
            { id: r.from, role: 'member', status: 'active' },
            { id: me.id, role: 'member', status: 'active' },
          ],
          open: true,
          created: clock(),
          seen: {},
        };
        conversations.set(chat.id, chat);
      }
      return ok({ conversation_id: chat.id });
    }
    if (body.answer === 'not_now') {
      r.status = 'declined';
      return ok({});
    }
    if (body.answer === 'block') {
      r.status = 'declined';
      block(me, r.from);
      return ok({});
    }
    return refuse(422, 'Answer accept, not_now or block.');
  }

  function block(me, who) {
    if (!blocks.some((b) => b.by === me.id && b.who === who)) blocks.push({ by: me.id, who });
    const chat = directOf(me.id, who);
    if (chat) chat.open = false;
    for (const r of requests)
      if (
        ((r.from === me.id && r.to === who) || (r.from === who && r.to === me.id)) &&
        r.status === 'pending'
      )
        r.status = 'declined';
  }

  function conversationView(me, c) {
    const mine = c.members.find((x) => x.id === me.id);
    const shown = c.members.filter((x) => !blocked(me.id, x.id));
    const last = [...messages]
      .reverse()
      .find((x) => x.chat === c.id && (!x.held || x.author === me.id));
    const circle = c.kind === 'circle';
    return {
      id: c.id,
      kind: c.kind,
      name: circle ? c.name : null,
      members: shown.map((x) => ({
        id: x.id,
        name: members.get(x.id)?.name ?? 'Member',
        avatar_key: members.get(x.id)?.profile?.avatar_key ?? null,
        role: x.role,
        status: x.status,
      })),
      last_message: last
        ? {
            mine: last.author === me.id,
            body: last.body,
            photos: last.photos.length,
            design: last.design ?? undefined,
            at: iso(last.at),
          }
        : null,
      unread: unreadFor(me, c),
      my_status: mine?.status ?? 'active',
      open: c.open,
      starter: mine?.role === 'starter',
      circle: circle
        ? {
            icon: c.icon,
            capacity: CIRCLE_CAPACITY,
            waiting:
              mine?.role === 'starter' ? circleWaits.filter((w) => w.circle === c.id).length : 0,
          }
        : null,
    };
  }

  function messageView(me, x) {
    const author = members.get(x.author);
    return {
      id: x.id,
      mine: x.author === me.id,
      author: { name: author?.name ?? 'Member', avatar_key: author?.profile?.avatar_key ?? null },
      body: x.body,
      photo_urls: x.photos.map((_, i) => `/api/v1/connect/photos/${x.id}/${i}`),
      design: x.design ?? null,
      created_at: iso(x.at),
      held: x.held,
    };
  }

  function conversationPage(me, c, query) {
    const mine = c.members.find((x) => x.id === me.id);
    if (!mine) return NOT_FOUND;
    const all = messages.filter(
      (x) => x.chat === c.id && (!x.held || x.author === me.id) && !blocked(me.id, x.author),
    );
    const before = Number(query.get('before'));
    const upto = query.has('before') ? all.filter((x) => x.id < before) : all;
    const page = mine.status === 'active' ? upto.slice(-PAGE) : [];
    c.seen = { ...(c.seen ?? {}), [me.id]: Math.max(0, ...all.map((x) => x.id)) };
    return ok({
      conversation: conversationView(me, c),
      messages: page.map((x) => messageView(me, x)),
      more: upto.length > page.length,
    });
  }

  async function sendMessage(me, c, request) {
    const mine = c.members.find((x) => x.id === me.id);
    if (!mine || mine.status !== 'active' || !c.open) return refuse(403, 'This chat is closed.');
    let form;
    try {
      form = await request.formData();
    } catch {
      return refuse(400, 'Send the message as form data.');
    }
    const body = String(form.get('body') ?? '').trim();
    const photos = form.getAll('photos[]').filter((f) => typeof f === 'object');
    let design = null;
    if (form.has('design')) {
      try {
        const d = JSON.parse(String(form.get('design')));
        design = {
          title: d.title ?? null,
          summary: d.summary ?? null,
          ...(d.plan !== undefined ? { plan: d.plan } : {}),
        };
      } catch {
        return refuse(422, 'The shared setup could not be read.');
      }
    }
    if (body === '' && photos.length === 0 && !design) return refuse(422, 'Write something first.');
    if (body.length > MESSAGE_MAX)
      return refuse(422, `A message can be at most ${MESSAGE_MAX} characters.`);
    if (photos.length > PHOTOS_MAX)
      return refuse(422, `Send at most ${PHOTOS_MAX} photos at a time.`);
    for (const p of photos) {
      if (!PHOTO_TYPES.has(p.type)) return refuse(422, 'Photos can be JPEG, PNG or WebP.');
      if (p.size > PHOTO_BYTES_MAX) return refuse(422, 'Each photo can be at most 5 MB.');
    }
    sends = sends.filter((t) => clock() - t.at < 60_000);
    if (sends.filter((t) => t.by === me.id).length >= MESSAGES_PER_MINUTE)
      return refuse(429, "You're sending messages quickly. Wait a minute, then try again.");
    sends.push({ by: me.id, at: clock() });
    const sentBy = (id) => messages.filter((x) => x.chat === c.id && x.author === id).length;
    const trusted = c.members
      .filter((x) => x.status === 'active')
      .every((x) => sentBy(x.id) >= LINK_FREE_AFTER);
    const photoBytes = await Promise.all(
      photos.map(async (p) => ({ type: p.type, bytes: Buffer.from(await p.arrayBuffer()) })),
    );
    const x = {
      id: nextId++,
      chat: c.id,
      author: me.id,
      body: body || null,
      photos: photoBytes,
      design,
      at: clock(),
      held: hasWebAddress(body) && !trusted,
    };
    messages.push(x);
    return { status: 201, json: { message: messageView(me, x) } };
  }

  function report(me, body) {
    if (!['person', 'request', 'message'].includes(body.kind))
      return refuse(422, 'Report a person, a request or a message.');
    if (!REASONS.includes(body.reason)) return refuse(422, 'Pick a reason.');
    const details = typeof body.details === 'string' ? body.details.trim() : '';
    if (details.length > DETAILS_MAX)
      return refuse(422, `Details can be at most ${DETAILS_MAX} characters.`);
    reports.push({
      by: me.id,
      kind: body.kind,
      id: body.id,
      reason: body.reason,
      ...(details ? { details } : {}),
      at: iso(),
    });
    return { status: 201, json: {} };
  }

  function addItem(me, body) {
    const mine = items.filter((i) => i.owner === me.id);
    if (mine.length >= catalog.market.max_items)
      return refuse(
        422,
        `You can list up to ${catalog.market.max_items} offers and needs. Remove one first.`,
      );
    if (body.side !== 'offer' && body.side !== 'need') return refuse(422, 'Pick offer or need.');
    const category = catalog.market.categories.find((c) => c.key === body.category);
    if (!category) return refuse(422, 'Pick a category.');
    const custom = body.item_key === 'custom';
    const entry = custom ? null : catalogItem(body.item_key);
    if (!custom && !entry) return refuse(422, 'That item is not on the list.');
    if (!custom && mine.some((i) => i.side === body.side && i.key === body.item_key))
      return refuse(422, 'That is already on your list.');
    const label = custom ? String(body.custom_label ?? '').trim() : entry.label;
    if (custom && (label === '' || label.length > ITEM_LABEL_MAX))
      return refuse(422, `Name it in 1 to ${ITEM_LABEL_MAX} characters.`);
    const checked = checkItemText(label, body.note);
    if (checked) return checked;
    const allowed = entry ? entry.terms : catalog.market.terms.map((t) => t.key);
    const terms = Array.isArray(body.terms) ? body.terms.filter((t) => allowed.includes(t)) : [];
    return {
      status: 201,
      json: {
        item: itemView(
          addItemRow(me.id, {
            ...body,
            key: body.item_key,
            custom_label: label,
            terms,
            note: trimmedOrNull(body.note),
          }),
        ),
      },
    };
  }
  const trimmedOrNull = (v) => (typeof v === 'string' && v.trim() !== '' ? v.trim() : null);
  function checkItemText(label, note) {
    const n = typeof note === 'string' ? note.trim() : '';
    if (n.length > ITEM_NOTE_MAX)
      return refuse(422, `A note can be at most ${ITEM_NOTE_MAX} characters.`);
    if (hasContactDetails(label) || hasContactDetails(n))
      return refuse(
        422,
        'Leave out links, emails and phone numbers. People reach you through Tarnwick.',
      );
    return null;
  }

  function matches(me, query) {
    const mine = items.filter((i) => i.owner === me.id && i.active);
    if (mine.length === 0) return ok({ needs_items: true });
    if (!me.profile?.county && !me.profile?.home_region) return ok({ needs_location: true });
    const radius = Number(query.get('radius')) || 100;
    const out = [];
    for (const m of members.values()) {
      if (m.id === me.id || !m.profile || blocked(me.id, m.id)) continue;
      const d = distance(me, m);
      if (d === null ? m.profile.home_region !== me.profile?.home_region : d > radius) continue;
      const theirs = items.filter((i) => i.owner === m.id && i.active);
      const pair = (want, have) => {
        const terms = have.terms.filter((t) => want.terms.includes(t));
        return {
          theirs: { emoji: have.emoji, label: have.label, note: have.note, side: have.side },
          terms,
        };
      };
      const can = [];
      const you = [];
      for (const t of theirs)
        for (const i of mine) {
          if (t.key !== i.key || t.side === i.side) continue;
          if (t.side === 'offer') can.push(pair(i, t));
          else you.push(pair(i, t));
        }
      if (can.length || you.length)
        out.push({
          person: personView(me, m),
          distance: d === null ? null : band(d),
          can_help_you: can,
          you_can_help: you,
          _d: d ?? Infinity,
        });
    }
    out.sort((a, b) => a._d - b._d);
    return ok({ matches: out.map(({ _d, ...m }) => m) });
  }

  // ---- circles ----
  const circleMembers = (c) => c.members.filter((x) => x.status === 'active');
  function circlePoint(c) {
    const county = counties[c.county];
    if (!county || circleMembers(c).length < CIRCLE_MAP_MIN) return null;
    const snap = (v) => Math.round(v / GRID_DEG) * GRID_DEG;
    return { lat: snap(county.lat), lng: snap(county.lng) };
  }
  function circleView(me, c, full = false) {
    const mine = c.members.find((x) => x.id === me.id);
    const waits = circleWaits.find((w) => w.circle === c.id && w.who === me.id);
    const active = circleMembers(c);
    const status = mine ? mine.status : waits ? waits.kind : 'none';
    const host = mine?.role === 'starter';
    const county = counties[c.county];
    const d = county && countyOf(me) ? miles(county, countyOf(me)) : null;
    const memberItems = items.filter((i) => active.some((x) => x.id === i.owner) && i.active);
    const view = {
      id: c.id,
      name: c.name,
      icon: c.icon,
      about: c.about ?? null,
      summary: active.length
        ? `${active.length} neighbors · ${[
            ...new Set(active.flatMap((x) => members.get(x.id)?.profile?.interest_keys ?? [])),
          ]
            .slice(0, 2)
            .map((x) => interestOf(x)?.label)
            .join(', ')}`
        : null,
      member_count: active.length,
      capacity: CIRCLE_CAPACITY,
      full: active.length >= CIRCLE_CAPACITY,
      listed: c.listed,
      point: c.listed ? circlePoint(c) : null,
      area_name: county?.name ?? null,
      region: null,
      distance: d === null ? null : band(d),
      area:
        full && county
          ? { name: county.name + ', ' + county.state, fips: c.county, facts: [] }
          : null,
      items: memberItems.slice(0, 8).map((i) => ({ key: i.key, label: i.label, emoji: i.emoji })),
      interests: [],
      my_status: status === 'requested' || status === 'suggested' ? status : status,
      host,
      waiting: host
        ? circleWaits
            .filter((w) => w.circle === c.id && !blocked(me.id, w.who))
            .map((w) => ({
              kind: w.kind,
              person: personView(me, members.get(w.who)),
              note: w.note,
              suggested_by: w.by ? (members.get(w.by)?.name ?? null) : null,
            }))
        : [],
      members: mine
        ? c.members
            .filter((x) => !blocked(me.id, x.id))
            .map((x) => ({
              id: x.id,
              name: members.get(x.id)?.name ?? 'Member',
              avatar_key: members.get(x.id)?.profile?.avatar_key ?? null,
              role: x.role,
              status: x.status,
            }))
        : null,
    };
    if (full)
      view.nearby = view.full
        ? circlesList(me, new URLSearchParams('open=1&radius=100')).filter((x) => x.id !== c.id)
        : [];
    return view;
  }
  function circlesList(me, query) {
    const out = [];
    for (const c of conversations.values()) {
      if (c.kind !== 'circle') continue;
      const mine = c.members.some((x) => x.id === me.id);
      if (query.get('mine') === '1' && !mine) continue;
      if (!mine && (!c.listed || circleMembers(c).length < CIRCLE_MAP_MIN)) continue;
      if (c.members.some((x) => blocked(me.id, x.id)) && !mine) continue;
      const v = circleView(me, c);
      if (query.get('open') === '1' && v.full) continue;
      const r = Number(query.get('radius'));
      if (r > 0) {
        const county = counties[c.county];
        if (!county || !countyOf(me) || miles(county, countyOf(me)) > r) continue;
      }
      const interest = query.get('interest');
      if (
        interest &&
        !circleMembers(c).some((x) => members.get(x.id)?.profile?.interest_keys.includes(interest))
      )
        continue;
      const item = query.get('item');
      if (
        item &&
        !items.some((i) => i.key === item && circleMembers(c).some((x) => x.id === i.owner))
      )
        continue;
      out.push(v);
    }
    return out;
  }
  function startCircle(me, body) {
    if (me.isNew) return refuse(403, 'You can start a circle once your account is two weeks old.');
    const name = typeof body.name === 'string' ? body.name.trim() : '';
    if (name === '' || name.length > 60)
      return refuse(422, 'Name the circle in 1 to 60 characters.');
    const about = typeof body.about === 'string' ? body.about.trim() : '';
    if (about.length > 200) return refuse(422, 'The description can be at most 200 characters.');
    const invite = (Array.isArray(body.member_ids) ? body.member_ids : [])
      .map(Number)
      .filter((id) => connection(me, members.get(id) ?? { id: -1 }) === 'connected');
    if (invite.length > CIRCLE_CAPACITY - 1)
      return refuse(422, `A circle holds up to ${CIRCLE_CAPACITY} people.`);
    const c = {
      id: nextId++,
      kind: 'circle',
      name,
      icon: catalog.circle_icons.includes(body.icon) ? body.icon : catalog.circle_icons[0],
      about: about || null,
      listed: body.listed !== false,
      county: me.profile?.county ?? null,
      open: true,
      created: clock(),
      seen: {},
      members: [
        { id: me.id, role: 'starter', status: 'active' },
        ...invite.map((id) => ({ id, role: 'member', status: 'invited' })),
      ],
    };
    conversations.set(c.id, c);
    return { status: 201, json: { conversation: conversationView(me, c) } };
  }

  function circleAction(me, c, action, rest, body) {
    const mine = c.members.find((x) => x.id === me.id);
    const host = mine?.role === 'starter' && mine.status === 'active';
    const reload = () => ok({ circle: circleView(me, c, true) });
    if (action === 'request') {
      if (me.isNew)
        return refuse(403, 'You can ask to join circles once your account is two weeks old.');
      if (mine) return refuse(422, 'You are already in this circle.');
      if (circleMembers(c).length >= CIRCLE_CAPACITY) return refuse(422, 'This circle is full.');
      const note = typeof body.note === 'string' ? body.note.trim() : '';
      if (note.length > 280) return refuse(422, 'A note can be at most 280 characters.');
      circleWaits = circleWaits.filter((w) => !(w.circle === c.id && w.who === me.id));
      circleWaits.push({
        circle: c.id,
        who: me.id,
        kind: 'requested',
        note: note || null,
        by: null,
      });
      return { status: 201, json: {} };
    }
    if (!host) return refuse(403, 'Only the host can do that.');
    if (action === 'host') {
      const next = c.members.find((x) => x.id === Number(body.user_id) && x.status === 'active');
      if (!next) return NOT_FOUND;
      mine.role = 'member';
      next.role = 'starter';
      return reload();
    }
    if (action === 'members') {
      const [userId, answer] = rest;
      const wait = circleWaits.find((w) => w.circle === c.id && w.who === Number(userId));
      if (!wait) return NOT_FOUND;
      circleWaits = circleWaits.filter((w) => w !== wait);
      if (answer === 'approve') {
        if (circleMembers(c).length >= CIRCLE_CAPACITY) return refuse(422, 'This circle is full.');
        c.members.push({
          id: wait.who,
          role: 'member',
          status: wait.kind === 'requested' ? 'active' : 'invited',
        });
      }
      return reload();
    }
    return null;
  }

  function conversationAction(me, c, action, body) {
    const mine = c.members.find((x) => x.id === me.id);
    if (action === 'join') {
      if (!mine || mine.status !== 'invited') return NOT_FOUND;
      if (me.isNew) return refuse(403, 'You can join circles once your account is two weeks old.');
      mine.status = 'active';
      return ok({});
    }
    if (action === 'leave') {
      if (!mine) return NOT_FOUND;
      c.members = c.members.filter((x) => x !== mine);
      if (mine.role === 'starter' && circleMembers(c).length) circleMembers(c)[0].role = 'starter';
      return ok({});
    }
    if (!mine || mine.status !== 'active' || c.kind !== 'circle') return NOT_FOUND;
    const host = mine.role === 'starter';
    if (action === 'invite') {
      const ids = (Array.isArray(body.user_ids) ? body.user_ids : [])
        .map(Number)
        .filter(
          (id) =>
            connection(me, members.get(id) ?? { id: -1 }) === 'connected' &&
            !c.members.some((x) => x.id === id),
        );
      if (c.members.length + ids.length > CIRCLE_CAPACITY)
        return refuse(422, `A circle holds up to ${CIRCLE_CAPACITY} people.`);
      for (const id of ids) {
        if (host) c.members.push({ id, role: 'member', status: 'invited' });
        else circleWaits.push({ circle: c.id, who: id, kind: 'suggested', note: null, by: me.id });
      }
      return ok({ suggested: !host });
    }
    if (action === 'remove') {
      if (!host) return refuse(403, 'Only the host can do that.');
      c.members = c.members.filter((x) => x.id !== Number(body.user_id) || x.role === 'starter');
      return ok({});
    }
    return null;
  }

  async function route(me, method, parts, query, body, request) {
    const [top, id, action, ...rest] = parts;
    if (top === 'catalog' && method === 'GET') return ok(catalog);
    if (top === 'me' && !id) {
      if (method === 'GET') return ok(meView(me));
      if (method === 'PUT') return saveCard(me, body);
    }
    if (top === 'me' && id === 'banner') {
      if (method === 'POST') {
        let image;
        try {
          image = (await request.formData()).get('image');
        } catch {
          return refuse(400, 'Send the banner as form data.');
        }
        if (!image || typeof image !== 'object' || !PHOTO_TYPES.has(image.type))
          return refuse(422, 'The banner must be a JPEG, PNG or WebP picture.');
        me.banner = { type: image.type, bytes: Buffer.from(await image.arrayBuffer()) };
        return ok({ ok: true });
      }
      if (method === 'DELETE') {
        me.banner = false;
        return { status: 204 };
      }
    }
    if (top === 'banners' && id && method === 'GET') {
      const m = members.get(Number(id));
      return m?.banner && (m.id === me.id || visible(me, id))
        ? { status: 200, bytes: m.banner.bytes, type: m.banner.type }
        : NOT_FOUND;
    }
    if (top === 'photos' && id && action !== undefined && method === 'GET') {
      const x = messages.find((m) => m.id === Number(id));
      const c = x && conversations.get(x.chat);
      const photo = x?.photos[Number(action)];
      if (!photo || !c?.members.some((m) => m.id === me.id) || (x.held && x.author !== me.id))
        return NOT_FOUND;
      return { status: 200, bytes: photo.bytes, type: photo.type };
    }
    if (top === 'people' && id && method === 'GET') {
      const m = members.get(Number(id));
      if (m && m.id === me.id) return ok(personView(me, me));
      const other = visible(me, id);
      return other && other.profile ? ok(personView(me, other)) : NOT_FOUND;
    }
    if (top === 'suggestions' && method === 'GET') return suggestions(me, query);
    if (top === 'counties' && method === 'GET') {
      const state = String(query.get('state') ?? '').toUpperCase();
      return ok({
        counties: Object.entries(counties)
          .filter(([, c]) => c.state === state)
          .map(([fips, c]) => ({ fips, name: c.name }))
          .sort((a, b) => a.name.localeCompare(b.name)),
      });
    }
    if (top === 'requests') {
      if (!id && method === 'GET') {
        const incoming = requests
          .filter((r) => r.to === me.id && statusOf(r) === 'pending' && visible(me, r.from))
          .map((r) => requestView(me, r, members.get(r.from)));
        const sent = requests
          .filter((r) => r.from === me.id && visible(me, r.to))
          .map((r) => requestView(me, r, members.get(r.to)));
        // A declined request looks pending to its sender.
        for (const s of sent) if (s.status === 'declined') s.status = 'pending';
        return ok({ incoming: incoming.reverse(), sent: sent.reverse() });
      }
      if (!id && method === 'POST') return sendRequest(me, body);
      if (id && action === 'respond' && method === 'POST') return respond(me, id, body);
    }
    if (top === 'connections') {
      if (!id && method === 'GET') {
        const people = [...members.values()].filter(
          (m) => m.id !== me.id && !blocked(me.id, m.id) && directOf(me.id, m.id)?.open,
        );
        return ok({ people: people.map((m) => personView(me, m)) });
      }
      if (id && method === 'DELETE') {
        const chat = directOf(me.id, Number(id));
        if (!chat) return NOT_FOUND;
        chat.open = false;
        return { status: 204 };
      }
    }
    if (top === 'blocks') {
      if (!id && method === 'GET')
        return ok({
          people: blocks
            .filter((b) => b.by === me.id)
            .map((b) => ({ ...personView(me, members.get(b.who)), connection: 'none' })),
        });
      if (!id && method === 'POST') {
        const other = members.get(Number(body.user_id));
        if (!other || other.id === me.id) return NOT_FOUND;
        block(me, other.id);
        return { status: 201, json: {} };
      }
      if (id && method === 'DELETE') {
        blocks = blocks.filter((b) => !(b.by === me.id && b.who === Number(id)));
        return { status: 204 };
      }
    }
    if (top === 'reports' && !id && method === 'POST') return report(me, body);
    if (top === 'conversations') {
      if (!id && method === 'GET') {
        const list = [...conversations.values()].filter(
          (c) =>
            c.members.some((x) => x.id === me.id) &&
            (c.kind === 'circle' || c.members.every((x) => !blocked(me.id, x.id))),
        );
        return ok({ conversations: list.map((c) => conversationView(me, c)) });
      }
      const c = conversations.get(Number(id));
      if (!c || !c.members.some((x) => x.id === me.id)) return NOT_FOUND;
      if (!action && method === 'GET') return conversationPage(me, c, query);
      if (action === 'messages' && method === 'POST') return sendMessage(me, c, request);
      if (method === 'POST') return conversationAction(me, c, action, body);
    }
    if (top === 'items') {
      if (!id && method === 'GET')
        return ok({ items: items.filter((i) => i.owner === me.id).map(itemView) });
      if (!id && method === 'POST') return addItem(me, body);
      const it = items.find((i) => i.id === Number(id) && i.owner === me.id);
      if (!it) return NOT_FOUND;
      if (method === 'DELETE') {
        items = items.filter((i) => i !== it);
        return { status: 204 };
      }
      if (method === 'PATCH') {
        if (typeof body.active === 'boolean') it.active = body.active;
        else {
          const checked = checkItemText(it.key === 'custom' ? it.label : '', body.note);
          if (checked) return checked;
          it.terms = Array.isArray(body.terms) ? body.terms.map(String) : it.terms;
          it.note = trimmedOrNull(body.note);
        }
        return ok({ item: itemView(it) });
      }
    }
    if (top === 'matches' && method === 'GET') return matches(me, query);
    if (top === 'circles') {
      if (!id && method === 'GET') return ok({ circles: circlesList(me, query) });
      if (!id && method === 'POST') return startCircle(me, body);
      const c = conversations.get(Number(id));
      if (
        !c ||
        c.kind !== 'circle' ||
        c.members.some((x) => blocked(me.id, x.id) && x.role === 'starter')
      )
        return NOT_FOUND;
      if (!action && method === 'GET') return ok({ circle: circleView(me, c, true) });
      if (!action && method === 'PATCH') {
        const mine = c.members.find((x) => x.id === me.id);
        if (mine?.role !== 'starter') return refuse(403, 'Only the host can do that.');
        const name = typeof body.name === 'string' ? body.name.trim() : '';
        if (name === '' || name.length > 60)
          return refuse(422, 'Name the circle in 1 to 60 characters.');
        c.name = name;
        c.about = trimmedOrNull(body.about);
        if (catalog.circle_icons.includes(body.icon)) c.icon = body.icon;
        c.listed = body.listed !== false;
        return ok({ circle: circleView(me, c, true) });
      }
      if (action === 'request' && method === 'DELETE') {
        circleWaits = circleWaits.filter((w) => !(w.circle === c.id && w.who === me.id));
        return { status: 204 };
      }
      if (method === 'POST') return circleAction(me, c, action, rest, body);
    }
    return null;
  }

  /** Answers a call below /api/v1/connect, or null for any other path. */
  async function handle(method, url, headers, raw) {
    const parsed = new URL(url, 'http://loopback');
    if (!parsed.pathname.startsWith('/api/v1/connect/')) return null;
    const account = whoIs(headers);
    if (!account) return refuse(401, 'Please sign in.');
    const me = memberOfAccount(account);
    let parts;
    try {
      parts = parsed.pathname
        .slice('/api/v1/connect/'.length)
        .split('/')
        .filter(Boolean)
        .map(decodeURIComponent);
    } catch {
      return NOT_FOUND;
    }
    const type = String(headers['content-type'] ?? '');
    let body = {};
    if (
      ['POST', 'PUT', 'PATCH'].includes(method) &&
      !type.startsWith('multipart/form-data') &&
      raw.length > 0
    ) {
      try {
        body = JSON.parse(raw.toString('utf8'));
      } catch {
        return refuse(400, 'The body is not JSON.');
      }
      if (!body || typeof body !== 'object' || Array.isArray(body))
        return refuse(400, 'The body is not a JSON object.');
    }
    const request = () =>
      new Request('http://loopback/', { method, headers: { 'content-type': type }, body: raw });
    const answer = await route(me, method, parts, parsed.searchParams, body, {
      formData: () => request().formData(),
    });
    return answer ?? NOT_FOUND;
  }

  reset();
  return {
    handle,
    reset,
    advanceDays(days) {
      offset += days * DAY_MS;
    },
    release() {
      for (const x of messages) x.held = false;
    },
    reports: () => reports.map((r) => ({ ...r })),
    /** Marks an account's member paused (a report is being looked at). */
    pause(accountId, paused = true) {
      const m = [...members.values()].find((x) => x.accountId === accountId);
      if (m) m.paused = paused;
    },
    accountById,
  };
}
