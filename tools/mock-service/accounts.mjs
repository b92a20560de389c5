// The stateful part of the loopback service: accounts, sessions and one plan document per
// account. Pure request handling, no sockets: `handle` answers {status, json} or null for a path
// it does not serve.
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createDesignStore } from './designs.mjs';
import { createFeedbackStore } from './feedback.mjs';
import { createVelkoStore } from './velko.mjs';

const MIN_PASSWORD = 8;
const DISPLAY_NAME_MAX = 40;
const SIGNED_OUT = { status: 401, json: { error: 'Please sign in.' } };

const invalid = (field, message) => ({ status: 422, json: { errors: { [field]: [message] } } });

/** Reads the seed file: {avatars: [{key, emoji}], accounts: [...]}. */
export function readSeed(file) {
  const seed = JSON.parse(readFileSync(file, 'utf8'));
  return { avatars: seed.avatars, accounts: seed.accounts };
}

/**
 * options: {seed, tokenTtlSeconds, now?}. `now` (milliseconds) is the clock that issues and
 * checks tokens.
 */
export function createAccountService({ seed, tokenTtlSeconds, now = Date.now }) {
  let ttlSeconds = tokenTtlSeconds;
  let accounts;
  let sessions;
  let plans;
  let nextId;
  const designs = createDesignStore({ now });
  const feedback = createFeedbackStore({ now });
  const velko = createVelkoStore({ now });

  function reset() {
    designs.reset();
    feedback.reset();
    velko.reset();
    accounts = seed.accounts.map((a) => ({ ...a, velko: { ...a.velko } }));
    sessions = new Map();
    plans = new Map();
    nextId = 2001;
  }
  reset();

  const byEmail = (email) =>
    accounts.find((a) => a.email.toLowerCase() === String(email).toLowerCase());
  const emojiOf = (key) => seed.avatars.find((a) => a.key === key)?.emoji ?? null;

  function issue(account) {
    const token = randomBytes(24).toString('hex');
    const expiresAt = now() + ttlSeconds * 1000;
    sessions.set(token, { id: account.id, expiresAt });
    return {
      status: 200,
      json: {
        token,
        user: {
          id: account.id,
          name: account.display_name || account.name,
          email: account.email,
          avatar_url: null,
        },
        expires_in: ttlSeconds,
        expires_at: expiresAt,
      },
    };
  }

  function signedIn(headers) {
    const m = /^Bearer (.+)$/.exec(headers.authorization ?? '');
    const session = m ? sessions.get(m[1]) : undefined;
    if (!session || session.expiresAt <= now()) return null;
    return accounts.find((a) => a.id === session.id) ?? null;
  }

  function accountView(a) {
    const v = a.velko;
    return {
      id: a.id,
      name: a.display_name || a.name,
      display_name: a.display_name,
      email: a.email,
      member_since: a.member_since,
      avatar_key: a.avatar_key,
      avatar_emoji: emojiOf(a.avatar_key),
      avatars: seed.avatars,
      velko: { ...v, remaining: Math.max(0, v.monthly_limit + v.bonus_messages - v.used) },
    };
  }

  function register({ name, email, password }) {
    const mail = typeof email === 'string' ? email.trim() : '';
    if (!/^[^@\s]+@[^@\s]+$/.test(mail)) return invalid('email', 'is invalid');
    if (byEmail(mail)) return invalid('email', 'has already been taken');
    if (typeof password !== 'string' || password.length < MIN_PASSWORD) {
      return invalid('password', `is too short (minimum is ${MIN_PASSWORD} characters)`);
    }
    const account = {
      id: `acct-${nextId++}`,
      name: (typeof name === 'string' && name.trim()) || mail.split('@')[0],
      display_name: null,
      email: mail,
      password,
      member_since: new Date(now()).toISOString().slice(0, 10),
      avatar_key: null,
      velko: { plan_label: 'Free', used: 0, monthly_limit: 25, bonus_messages: 0, resets_at: null },
    };
    accounts.push(account);
    return issue(account);
  }

  function update(account, body) {
    if (
      body.display_name !== undefined &&
      body.display_name !== null &&
      typeof body.display_name !== 'string'
    ) {
      return invalid('display_name', 'must be text');
    }
    const name = (body.display_name ?? '').trim();
    if (name.length > DISPLAY_NAME_MAX)
      return invalid('display_name', `is too long (maximum is ${DISPLAY_NAME_MAX} characters)`);
    if (body.avatar_key !== undefined && body.avatar_key !== null && !emojiOf(body.avatar_key)) {
      return invalid('avatar_key', 'is not one of the avatars');
    }
    account.display_name = name === '' ? null : name;
    if (body.avatar_key !== undefined) account.avatar_key = body.avatar_key;
    return { status: 200, json: accountView(account) };
  }

  function putPlan(account, body) {
    const answers = body.answers;
    if (!answers || typeof answers !== 'object' || Array.isArray(answers))
      return invalid('answers', 'must be an object');
    if (typeof body.updated_at !== 'string' || Number.isNaN(Date.parse(body.updated_at))) {
      return invalid('updated_at', 'must be an ISO time');
    }
    const doc = {
      answers: { plan: answers.plan ?? null, journey: answers.journey ?? null },
      updated_at: body.updated_at,
    };
    plans.set(account.id, doc);
    return { status: 200, json: doc };
  }

  /** Answers a service call, or null when the path is not one of these. */
  function handle(method, pathname, headers, text) {
    if (pathname.startsWith('/api/v1/feedback')) {
      // Feedback has no sign-in rule: a signed-in caller's threads are the account's, anyone
      // else's the device's.
      const account = signedIn(headers);
      const device = headers['x-feedback-device'];
      const owner = account ? `account:${account.id}` : device ? `device:${device}` : null;
      return feedback.handle(method, pathname, owner, text);
    }
    if (pathname.startsWith('/api/v1/velko/')) {
      const account = signedIn(headers);
      return account ? velko.handle(method, pathname, account, text) : SIGNED_OUT;
    }
    if (pathname.startsWith('/api/v1/designs')) {
      const account = signedIn(headers);
      if (!account) return SIGNED_OUT;
      try {
        return designs.handle(method, pathname, account, text);
      } catch {
        return { status: 400, json: { error: 'The body is not JSON.' } };
      }
    }
    let body = {};
    if (method === 'POST' || method === 'PUT' || method === 'PATCH') {
      try {
        body = text ? JSON.parse(text) : {};
      } catch {
        return { status: 400, json: { error: 'The body is not JSON.' } };
      }
      if (!body || typeof body !== 'object')
        return { status: 400, json: { error: 'The body is not an object.' } };
    }
    const route = `${method} ${pathname}`;
    switch (route) {
      case 'POST /api/v1/session': {
        const account = byEmail(body.email ?? '');
        if (!account || account.password !== body.password) {
          return { status: 401, json: { error: 'Email or password is incorrect.' } };
        }
        return issue(account);
      }
      case 'POST /api/v1/registrations':
        return register(body);
      case 'POST /api/v1/passwords':
        return { status: 204 };
      case 'GET /api/v1/account':
      case 'PATCH /api/v1/account':
      case 'GET /api/v1/me/plan':
      case 'PUT /api/v1/me/plan': {
        const account = signedIn(headers);
        if (!account) return SIGNED_OUT;
        if (route === 'GET /api/v1/account') return { status: 200, json: accountView(account) };
        if (route === 'PATCH /api/v1/account') return update(account, body);
        if (route === 'GET /api/v1/me/plan')
          return {
            status: 200,
            json: plans.get(account.id) ?? { answers: null, updated_at: null },
          };
        return putPlan(account, body);
      }
      default:
        return null;
    }
  }

  return {
    handle,
    reset,
    /** The account a request's bearer token belongs to, or null. */
    whoIs: signedIn,
    accountById: (id) => accounts.find((a) => a.id === id) ?? null,
    plans: () => Object.fromEntries(plans),
    staffReply: (id, name, text) => feedback.staffReply(id, name, text),
    configure({ tokenTtlSeconds: ttl, designLimit, feedbackAnswerMs }) {
      designs.configure({ designLimit });
      feedback.configure({ feedbackAnswerMs });
      if (ttl !== undefined) {
        if (!(ttl > 0)) throw new Error('tokenTtlSeconds must be above 0');
        ttlSeconds = ttl;
      }
    },
  };
}
