// The marketplace part of the loopback service: listings, "looking for" posts, private notes
// (inquiries), the communities directory and reports. Pure request handling, no sockets:
// `handle` answers {status, json} (or {status: 204}) or null for a path it does not serve.
//
// The rules a member meets are the service's: new listings and posts start pending; a note is 20
// to 800 characters, carries no contact details and is the only one of its sender about its
// subject; only the receiver answers a note, accepting opens a conversation id. Refusals carry a
// readable {"error": ...} text.
import { readFileSync } from 'node:fs';

const LISTINGS_PAGE = 24;
const POSTS_PAGE = 24;
const NOTE_MIN = 20;
const NOTE_MAX = 800;
const TITLE_MAX = 120;
const POST_TEXT_MAX = 2000;
const LISTING_TEXT_MAX = 4000;
const STATES_MAX = 5;
const KINDS = ['land', 'cabin', 'tiny_home', 'yurt', 'rv', 'community'];
const GOALS = {
  buy: 'To buy',
  rent: 'To rent',
  caretake: 'Caretaking or work-trade',
  join: 'A community to join',
  partner: 'Land partners to buy with',
};
const TIMELINES = {
  now: 'Ready now',
  months: 'In the next few months',
  year: 'Within a year',
  someday: 'Someday, just looking',
};
const POWER = ['off_grid', 'hybrid', 'on_grid'];
const REPORT_REASONS = ['scam', 'spam', 'harassment', 'inappropriate', 'other'];
const LISTING_STATUSES = ['sold', 'rented', 'active'];

const SIGNED_OUT = { status: 401, json: { error: 'Please sign in.' } };
const refuse = (status, error) => ({ status, json: { error } });

// Web addresses, bare domains, e-mail addresses and North American phone numbers.
const CONTACT = [
  /\b[a-z][a-z0-9+.-]*:\/\/\S/i,
  /\bwww\.\S/i,
  /\b\S+\.(?:com|net|org|io|co|us)\b/i,
  /[^\s@]+@[^\s@]+\.[^\s@]+/,
  /(?:\+?1[\s.-]*)?\(?\d{3}\)?[\s.-]*\d{3}[\s.-]*\d{4}\b/,
];
export function hasContactDetails(text) {
  return CONTACT.some((re) => re.test(String(text)));
}

/** Reads the fixture file: {listings, wanted, agrihoods}, each record with an `owner` account id. */
export function readMarketSeed(file) {
  const seed = JSON.parse(readFileSync(file, 'utf8'));
  return { listings: seed.listings, wanted: seed.wanted, agrihoods: seed.agrihoods };
}

function text(v) {
  return typeof v === 'string' ? v.trim() : '';
}

function numberOrNull(v) {
  if (v === null || v === undefined || v === '') return null;
  const n = Number(v);
  return Number.isFinite(n) ? n : NaN;
}

/**
 * options: {seed, whoIs(headers) → the signed-in account or null, accountById(id) → account or
 * null, now?}. Accounts are {id, name, display_name, member_since}.
 */
export function createMarket({ seed, whoIs, accountById, now = Date.now }) {
  let listings;
  let posts;
  let inquiries;
  let reports;
  let nextId;

  function reset() {
    listings = seed.listings.map((l) => ({ ...l, photos: [...(l.photos ?? [])] }));
    posts = seed.wanted.map((p) => ({ ...p, kinds: [...p.kinds], states: [...p.states] }));
    inquiries = [];
    reports = [];
    nextId = 5001;
  }
  reset();

  const iso = () => new Date(now()).toISOString();
  const memberOf = (account) =>
    account
      ? { name: account.display_name || account.name, member_since: account.member_since ?? null }
      : null;

  function noteOf(me, kind, id) {
    if (!me) return null;
    const n = inquiries.find(
      (i) => i.sender === me.id && i.subject_kind === kind && i.subject_id === id,
    );
    return n ? { status: n.status, reply: n.reply } : null;
  }

  function countFor(kind, id) {
    return inquiries.filter((i) => i.subject_kind === kind && i.subject_id === id).length;
  }

  function listingView(l, me) {
    const { owner, ...rest } = l;
    const mine = !!me && owner === me.id;
    return {
      ...rest,
      seller: memberOf(accountById(owner)),
      mine,
      my_inquiry: noteOf(me, 'listing', l.id),
      inquiry_count: mine ? countFor('listing', l.id) : 0,
    };
  }

  function postView(p, me) {
    const { owner, ...rest } = p;
    const mine = !!me && owner === me.id;
    return {
      ...rest,
      seeking_label: GOALS[p.seeking] ?? p.seeking,
      timeline_label: TIMELINES[p.timeline] ?? p.timeline,
      member: memberOf(accountById(owner)),
      mine,
      my_inquiry: noteOf(me, 'wanted', p.id),
      inquiry_count: mine ? countFor('wanted', p.id) : 0,
    };
  }

  function inquiryView(n, me) {
    const sent = n.sender === me.id;
    const other = accountById(sent ? n.receiver : n.sender);
    return {
      id: n.id,
      subject_kind: n.subject_kind,
      subject_id: n.subject_id,
      subject_title: n.subject_title,
      note: n.note,
      reply: n.reply,
      status: n.status,
      member: other ? { name: other.display_name || other.name } : null,
      conversation_id: n.conversation_id,
      sent,
      created_at: n.created_at,
      responded_at: n.responded_at,
    };
  }

  function page(rows, query, size) {
    const p = Math.max(1, Math.floor(Number(query.get('page') ?? '1')) || 1);
    const start = (p - 1) * size;
    return {
      rows: rows.slice(start, start + size),
      next: start + size < rows.length ? p + 1 : null,
    };
  }

  function getListings(query, me) {
    const state = query.get('state');
    const kind = query.get('kind');
    const power = query.get('power');
    const max = numberOrNull(query.get('max_price'));
    const minAcres = numberOrNull(query.get('min_acres'));
    const rows = listings
      .filter((l) => l.status === 'active')
      .filter((l) => !state || l.state === state.toUpperCase())
      .filter((l) => !kind || l.kind === kind)
      .filter((l) => !power || l.power === power)
      .filter(
        (l) => max === null || Number.isNaN(max) || (l.price_usd !== null && l.price_usd <= max),
      )
      .filter((l) => minAcres === null || Number.isNaN(minAcres) || (l.acres ?? 0) >= minAcres)
      .sort((a, b) => String(b.created_at).localeCompare(String(a.created_at)));
    const { rows: shown, next } = page(rows, query, LISTINGS_PAGE);
    return {
      status: 200,
      json: { listings: shown.map((l) => listingView(l, me)), next_page: next },
    };
  }

  function createListing(me, form) {
    // Form encoding sends line breaks as CR LF; they are stored as LF like JSON bodies' texts.
    const field = (name) => text(form.get(name)).replace(/\r\n?/g, '\n');
    const title = field('title');
    const kind = field('kind');
    const offer = field('offer');
    const state = field('state').toUpperCase();
    const place = field('place');
    const description = field('description');
    const website = field('website');
    const price = numberOrNull(field('price_usd'));
    const acres = numberOrNull(field('acres'));
    const power = field('power_status');
    if (title === '' || title.length > TITLE_MAX)
      return refuse(422, `Title must be 1 to ${TITLE_MAX} characters.`);
    if (!KINDS.includes(kind)) return refuse(422, 'Choose a type of place.');
    if (offer !== 'sale' && offer !== 'rent') return refuse(422, 'Choose for sale or for rent.');
    if (!/^[A-Z]{2}$/.test(state)) return refuse(422, 'Choose a state.');
    if (place === '') return refuse(422, 'Say the town or county.');
    if (description === '' || description.length > LISTING_TEXT_MAX) {
      return refuse(422, `Description must be 1 to ${LISTING_TEXT_MAX} characters.`);
    }
    if (hasContactDetails(title) || hasContactDetails(description)) {
      return refuse(
        422,
        "Description can't include links, emails or phone numbers. People reach you through Tarnwick.",
      );
    }
    if (website !== '' && !website.startsWith('https://'))
      return refuse(422, 'Website must start with https://');
    if (Number.isNaN(price) || (price !== null && price < 0))
      return refuse(422, 'Price must be a number.');
    if (Number.isNaN(acres) || (acres !== null && acres < 0))
      return refuse(422, 'Acres must be a number.');
    if (power !== '' && !POWER.includes(power)) return refuse(422, 'Choose a kind of power.');
    const listing = {
      id: `lst-${nextId++}`,
      owner: me.id,
      kind,
      title,
      price_usd: price,
      offer,
      acres,
      state,
      county_fips: null,
      place,
      lat: null,
      lng: null,
      photos: [],
      power: power || null,
      water: field('water_source') || null,
      road: null,
      zoning: null,
      dwelling_type: kind === 'land' ? 'vacant_land' : kind,
      description,
      website: website || null,
      status: 'pending',
      created_at: iso(),
    };
    listings.push(listing);
    return { status: 201, json: { id: listing.id, status: 'pending' } };
  }

  function validPost(body) {
    const title = text(body.title);
    const description = text(body.description);
    if (title === '' || title.length > TITLE_MAX)
      return `Title must be 1 to ${TITLE_MAX} characters.`;
    if (description.length > POST_TEXT_MAX)
      return `Description must be at most ${POST_TEXT_MAX} characters.`;
    if (
      hasContactDetails(title) ||
      hasContactDetails(description) ||
      hasContactDetails(body.place_note ?? '')
    ) {
      return "Description can't include links, emails or phone numbers. People reach you through Tarnwick.";
    }
    if (!Object.hasOwn(GOALS, body.seeking)) return 'Choose what you are looking for.';
    if (!Object.hasOwn(TIMELINES, body.timeline)) return 'Choose when.';
    if (!Array.isArray(body.kinds) || body.kinds.some((k) => !KINDS.includes(k)))
      return 'Kinds must be kinds of place.';
    if (
      !Array.isArray(body.states) ||
      body.states.length > STATES_MAX ||
      body.states.some((s) => !/^[A-Z]{2}$/.test(s))
    ) {
      return `Pick at most ${STATES_MAX} states.`;
    }
    for (const k of ['budget_max', 'min_acres']) {
      if (
        body[k] !== null &&
        body[k] !== undefined &&
        !(typeof body[k] === 'number' && body[k] >= 0)
      )
        return `${k} must be a number.`;
    }
    return null;
  }

  function createPost(me, body) {
    const problem = validPost(body);
    if (problem) return refuse(422, problem);
    const post = {
      id: `wnt-${nextId++}`,
      owner: me.id,
      title: text(body.title),
      description: text(body.description),
      seeking: body.seeking,
      timeline: body.timeline,
      kinds: [...body.kinds],
      states: [...body.states],
      place_note: text(body.place_note) || null,
      budget_max: body.budget_max ?? null,
      min_acres: body.min_acres ?? null,
      status: 'pending',
      created_at: iso(),
    };
    posts.push(post);
    return { status: 201, json: { id: post.id, status: 'pending' } };
  }

  function inquire(me, kind, subject, body) {
    if (subject.owner === me.id) return refuse(422, "You can't send a note about your own post.");
    const note = text(body.note);
    if (note.length < NOTE_MIN)
      return refuse(422, `Write at least ${NOTE_MIN} characters so they know who you are.`);
    if (note.length > NOTE_MAX) return refuse(422, `Keep your note under ${NOTE_MAX} characters.`);
    if (hasContactDetails(note)) {
      return refuse(
        422,
        "Notes can't include links, emails or phone numbers yet. Share them once they accept.",
      );
    }
    if (
      inquiries.some(
        (i) => i.sender === me.id && i.subject_kind === kind && i.subject_id === subject.id,
      )
    ) {
      return refuse(422, 'You already sent a note about this.');
    }
    inquiries.push({
      id: `inq-${nextId++}`,
      sender: me.id,
      receiver: subject.owner,
      subject_kind: kind,
      subject_id: subject.id,
      subject_title: subject.title,
      note,
      reply: null,
      status: 'pending',
      conversation_id: null,
      created_at: iso(),
      responded_at: null,
    });
    return { status: 201, json: { ok: true } };
  }

  function answerNote(me, id, accept, body) {
    const n = inquiries.find((i) => i.id === id);
    if (!n || (n.receiver !== me.id && n.sender !== me.id)) return refuse(404, 'Note not found');
    if (n.receiver !== me.id)
      return refuse(403, 'Only the person who received this note can answer it.');
    if (n.status !== 'pending') return refuse(422, 'You already answered this note.');
    n.status = accept ? 'accepted' : 'declined';
    n.responded_at = iso();
    if (accept) {
      const reply = text(body.reply);
      if (reply.length > NOTE_MAX)
        return refuse(422, `Keep your reply under ${NOTE_MAX} characters.`);
      n.reply = reply === '' ? null : reply;
      n.conversation_id = nextId++;
    }
    return { status: 200, json: inquiryView(n, me) };
  }

  function report(me, kind, id, body) {
    const known =
      kind === 'listings'
        ? listings.some((l) => l.id === id)
        : kind === 'wanted'
          ? posts.some((p) => p.id === id)
          : inquiries.some((i) => i.id === id && i.receiver === me.id);
    if (!known) return refuse(404, 'Not found');
    if (!REPORT_REASONS.includes(body.reason)) return refuse(422, 'Choose a reason.');
    reports.push({ by: me.id, kind, id, reason: body.reason, details: text(body.details) });
    if (kind === 'inquiries') {
      const n = inquiries.find((i) => i.id === id);
      if (n.status === 'pending') {
        n.status = 'declined';
        n.responded_at = iso();
      }
    }
    return { status: 201, json: { ok: true } };
  }

  function parseJson(raw) {
    if (!raw) return {};
    try {
      const v = JSON.parse(raw);
      return v && typeof v === 'object' && !Array.isArray(v) ? v : null;
    } catch {
      return null;
    }
  }

  /**
   * Answers a marketplace call. `url` is the request's path and query under the server; `raw` the
   * body as bytes.
   */
  async function handle(method, url, headers, raw) {
    const parsed = new URL(url, 'http://loopback');
    const path = parsed.pathname;
    const query = parsed.searchParams;
    if (!/^\/api\/v1\/(?:listings|wanted|inquiries|agrihoods)(?:\/|$)/.test(path)) return null;
    const rest = path.slice('/api/v1'.length);
    const me = whoIs(headers);
    const contentType = String(headers['content-type'] ?? '');
    let body = {};
    if (
      (method === 'POST' || method === 'PATCH') &&
      !contentType.startsWith('multipart/form-data')
    ) {
      body = parseJson(raw.toString('utf8'));
      if (body === null) return refuse(400, 'The body is not a JSON object.');
    }
    const parts = rest.split('/').filter(Boolean).map(decodeURIComponent);
    const [top, id, action, extra] = parts;
    if (extra !== undefined) return null;

    if (top === 'agrihoods' && parts.length === 1 && method === 'GET') {
      const rows = seed.agrihoods.filter((a) => {
        const dwelling = query.get('dwelling');
        if (query.get('state') && a.state !== query.get('state').toUpperCase()) return false;
        if (query.get('status') && a.status !== query.get('status')) return false;
        if (query.get('kind') && a.kind !== query.get('kind')) return false;
        if (query.get('offer') && a[query.get('offer')] !== true) return false;
        if (
          dwelling &&
          a.dwellings !== 'any' &&
          !(Array.isArray(a.dwellings) && a.dwellings.includes(dwelling))
        )
          return false;
        return true;
      });
      return { status: 200, json: { agrihoods: rows } };
    }

    if (top === 'listings') {
      if (parts.length === 1 && method === 'GET') return getListings(query, me);
      // One live listing is open to everyone; everything else needs a member.
      if (parts.length === 2 && method === 'GET' && id !== 'mine') {
        const shown = listings.find(
          (l) =>
            l.id === id &&
            (l.status === 'active' ||
              l.status === 'sold' ||
              l.status === 'rented' ||
              (me && l.owner === me.id)),
        );
        return shown
          ? { status: 200, json: listingView(shown, me) }
          : refuse(404, 'Listing not found');
      }
      if (!me) return SIGNED_OUT;
      if (parts.length === 1 && method === 'POST') {
        if (!contentType.startsWith('multipart/form-data'))
          return refuse(415, 'Send the listing as a form.');
        let form;
        try {
          form = await new Request('http://loopback/', {
            method: 'POST',
            headers: { 'content-type': contentType },
            body: raw,
          }).formData();
        } catch {
          return refuse(400, 'The form could not be read.');
        }
        return createListing(me, form);
      }
      if (id === 'mine' && parts.length === 2 && method === 'GET') {
        return {
          status: 200,
          json: {
            listings: listings.filter((l) => l.owner === me.id).map((l) => listingView(l, me)),
          },
        };
      }
      const listing = listings.find((l) => l.id === id);
      const visible =
        listing &&
        ((listing.status !== 'pending' && listing.status !== 'rejected') ||
          listing.owner === me.id);
      if (!visible) return refuse(404, 'Listing not found');
      if (parts.length === 2 && method === 'GET')
        return { status: 200, json: listingView(listing, me) };
      if (action === 'inquire' && method === 'POST') return inquire(me, 'listing', listing, body);
      if (action === 'report' && method === 'POST') return report(me, 'listings', id, body);
      if (parts.length !== 2) return null;
      if (listing.owner !== me.id) return refuse(403, 'Only the seller can change this listing.');
      if (method === 'PATCH') {
        if (!LISTING_STATUSES.includes(body.status))
          return refuse(422, 'Status must be sold, rented or active.');
        if (listing.status === 'pending' || listing.status === 'rejected')
          return refuse(422, "A listing in review can't change yet.");
        listing.status = body.status;
        return { status: 200, json: listingView(listing, me) };
      }
      if (method === 'DELETE') {
        listings = listings.filter((l) => l !== listing);
        inquiries = inquiries.filter((i) => !(i.subject_kind === 'listing' && i.subject_id === id));
        return { status: 204 };
      }
      return null;
    }

    if (top === 'wanted') {
      // "Looking for" posts are for members only.
      if (!me) return SIGNED_OUT;
      if (parts.length === 1 && method === 'GET') {
        const state = query.get('state');
        const kind = query.get('kind');
        const seeking = query.get('seeking');
        const rows = posts
          .filter((p) => p.status === 'active')
          .filter((p) => !state || p.states.length === 0 || p.states.includes(state.toUpperCase()))
          .filter((p) => !kind || p.kinds.length === 0 || p.kinds.includes(kind))
          .filter((p) => !seeking || p.seeking === seeking)
          .sort((a, b) => String(b.created_at).localeCompare(String(a.created_at)));
        const { rows: shown, next } = page(rows, query, POSTS_PAGE);
        return { status: 200, json: { posts: shown.map((p) => postView(p, me)), next_page: next } };
      }
      if (parts.length === 1 && method === 'POST') return createPost(me, body);
      if (id === 'mine' && parts.length === 2 && method === 'GET') {
        return {
          status: 200,
          json: { posts: posts.filter((p) => p.owner === me.id).map((p) => postView(p, me)) },
        };
      }
      const post = posts.find((p) => p.id === id);
      if (!post || (post.status !== 'active' && post.status !== 'closed' && post.owner !== me.id))
        return refuse(404, 'Post not found');
      if (parts.length === 2 && method === 'GET') return { status: 200, json: postView(post, me) };
      if (action === 'inquire' && method === 'POST') {
        if (post.status !== 'active') return refuse(422, 'This post is closed.');
        return inquire(me, 'wanted', post, body);
      }
      if (action === 'report' && method === 'POST') return report(me, 'wanted', id, body);
      if (parts.length === 2 && method === 'PATCH') {
        if (post.owner !== me.id)
          return refuse(403, 'Only the member who posted this can close it.');
        if (body.status !== 'closed') return refuse(422, 'A post can only be closed.');
        post.status = 'closed';
        return { status: 200, json: postView(post, me) };
      }
      return null;
    }

    if (top === 'inquiries') {
      if (!me) return SIGNED_OUT;
      if (parts.length === 1 && method === 'GET') {
        const received = inquiries
          .filter((i) => i.receiver === me.id)
          .map((i) => inquiryView(i, me))
          .reverse();
        const sent = inquiries
          .filter((i) => i.sender === me.id)
          .map((i) => inquiryView(i, me))
          .reverse();
        return { status: 200, json: { received, sent } };
      }
      if (parts.length === 3 && method === 'POST' && action === 'accept')
        return answerNote(me, id, true, body);
      if (parts.length === 3 && method === 'POST' && action === 'decline')
        return answerNote(me, id, false, body);
      if (parts.length === 3 && method === 'POST' && action === 'report')
        return report(me, 'inquiries', id, body);
    }
    return null;
  }

  /** Moves a listing or post out of review (tests stand in for the service's reviewer). */
  function review(kind, id, status) {
    const rows = kind === 'wanted' ? posts : listings;
    const row = rows.find((r) => r.id === id);
    if (!row) throw new Error(`no ${kind} ${id}`);
    row.status = status;
  }

  return {
    handle,
    reset,
    review,
    reports: () => reports.map((r) => ({ ...r })),
  };
}
