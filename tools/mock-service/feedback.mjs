// Feedback conversations for the loopback service, kept per account (signed in) or per device id
// (the X-Feedback-Device header). The AI help desk answers each user message after a delay a test
// can set; staff presence is fixed. `handle` answers {status, json} or {status, bytes, type} for
// screenshots, or null for a path it does not serve.
const DEFAULT_ANSWER_MS = 1500;
const LETTERS = { bug: 'B', feature: 'F', question: 'Q' };
const LABELS = { received: 'Received' };
const ANSWERS = {
  bug: "Thanks for the report. I've logged it with the page you were on; Brannoc or Orlan will follow up here.",
  feature: "Thanks for the idea. I've added it to the list we plan from.",
  question: 'Good question. Here is what I know, and Brannoc or Orlan will add to it if needed.',
};
const BODY_MAX = 10000;
const DATA_URL = /^data:(image\/(?:png|jpeg|webp|gif));base64,([A-Za-z0-9+/=]+)$/;

export function createFeedbackStore({
  now = Date.now,
  schedule = (fn, ms) => setTimeout(fn, ms),
} = {}) {
  let threads;
  let shots;
  let nextThread;
  let nextMessage;
  let answerMs = DEFAULT_ANSWER_MS;

  function reset() {
    threads = [];
    shots = new Map();
    nextThread = 1;
    nextMessage = 1;
    answerMs = DEFAULT_ANSWER_MS;
  }
  reset();

  const iso = () => new Date(now()).toISOString();
  const listing = ({ messages: _m, owner: _o, ...rest }) => rest;
  const view = ({ owner: _o, ...rest }) => rest;
  const invalid = (details) => ({ status: 422, json: { error: 'invalid', details } });

  function keepShot(dataUrl, details) {
    if (dataUrl === undefined || dataUrl === null) return null;
    const m = DATA_URL.exec(String(dataUrl));
    if (!m) {
      details.push('Screenshot must be a PNG, JPEG, WebP or GIF data URL');
      return null;
    }
    const id = String(shots.size + 1);
    shots.set(id, { type: m[1], bytes: Buffer.from(m[2], 'base64') });
    return `/api/v1/feedback/screenshots/${id}`;
  }

  function answerLater(thread) {
    thread.tavry_pending = true;
    schedule(() => {
      thread.messages.push({
        id: nextMessage++,
        author: 'tavry',
        author_name: 'Brannoc',
        body: ANSWERS[thread.kind],
        created_at: iso(),
        screenshot: null,
      });
      thread.tavry_pending = false;
      thread.last_author = 'tavry';
      thread.last_message_at = iso();
    }, answerMs);
  }

  function create(owner, body) {
    const f = body.feedback ?? {};
    const details = [];
    if (!LETTERS[f.kind]) details.push('Kind must be bug, feature or question');
    const text = typeof f.body === 'string' ? f.body.trim() : '';
    if (text === '') details.push("Body can't be blank");
    if (text.length > BODY_MAX)
      details.push(`Body is too long (maximum is ${BODY_MAX} characters)`);
    const screenshot = keepShot(f.screenshot, details);
    if (details.length > 0) return invalid(details);
    const id = nextThread++;
    const at = iso();
    const thread = {
      id,
      owner,
      reference: `${LETTERS[f.kind]}-${id}`,
      kind: f.kind,
      title: String(f.title ?? text.split('\n')[0]).slice(0, 200),
      status: 'received',
      status_label: LABELS.received,
      open: true,
      last_author: 'user',
      unread: false,
      created_at: at,
      last_message_at: at,
      messages: [
        { id: `r${id}`, author: 'user', author_name: null, body: text, created_at: at, screenshot },
      ],
      tavry_pending: false,
      context: {
        platform: f.platform,
        app_version: f.app_version,
        page: f.page,
        context: f.context,
        email: f.email ?? null,
      },
    };
    threads.unshift(thread);
    answerLater(thread);
    return { status: 201, json: view(thread) };
  }

  function reply(thread, body) {
    const m = body.message ?? {};
    const details = [];
    const text = typeof m.body === 'string' ? m.body.trim() : '';
    if (text.length > BODY_MAX)
      details.push(`Body is too long (maximum is ${BODY_MAX} characters)`);
    const screenshot = keepShot(m.screenshot, details);
    if (text === '' && !screenshot) details.push('Write something or attach a screenshot');
    if (details.length > 0) return invalid(details);
    const message = {
      id: nextMessage++,
      author: 'user',
      author_name: null,
      body: text,
      created_at: iso(),
      screenshot,
    };
    thread.messages.push(message);
    thread.last_author = 'user';
    thread.last_message_at = message.created_at;
    threads = [thread, ...threads.filter((t) => t !== thread)];
    answerLater(thread);
    return { status: 201, json: { ...message, tavry_pending: true } };
  }

  /** `owner` is "account:<id>" or "device:<id>", or null when the caller names neither. */
  function handle(method, pathname, owner, text) {
    if (!pathname.startsWith('/api/v1/feedback')) return null;
    if (method === 'GET' && pathname === '/api/v1/feedback/team') {
      return {
        status: 200,
        json: {
          team: [
            { name: 'Brannoc', online: false },
            { name: 'Orlan', online: false },
          ],
          tavry: true,
        },
      };
    }
    let m = /^\/api\/v1\/feedback\/screenshots\/([0-9]+)$/.exec(pathname);
    if (m && method === 'GET') {
      const shot = shots.get(m[1]);
      return shot
        ? { status: 200, bytes: shot.bytes, type: shot.type }
        : { status: 404, json: { error: 'Not found' } };
    }
    if (owner === null) return { status: 401, json: { error: 'Sign in or send a device id.' } };
    let body = {};
    if (method === 'POST') {
      try {
        body = text ? JSON.parse(text) : {};
      } catch {
        return { status: 400, json: { error: 'The body is not JSON.' } };
      }
    }
    const mine = threads.filter((t) => t.owner === owner);
    if (pathname === '/api/v1/feedback') {
      if (method === 'GET')
        return {
          status: 200,
          json: { unread: mine.filter((t) => t.unread).length, threads: mine.map(listing) },
        };
      if (method === 'POST') return create(owner, body);
    }
    m = /^\/api\/v1\/feedback\/([0-9]+)(\/messages)?$/.exec(pathname);
    const thread = m ? mine.find((t) => t.id === Number(m[1])) : undefined;
    if (m && !thread) return { status: 404, json: { error: 'Not found' } };
    if (m && !m[2] && method === 'GET') {
      thread.unread = false;
      return { status: 200, json: view(thread) };
    }
    if (m && m[2] && method === 'POST') return reply(thread, body);
    return { status: 404, json: { error: 'Not found' } };
  }

  /** A staff reply, as the help desk's people would write it (tests use it for the unread badge). */
  function staffReply(id, name, text) {
    const thread = threads.find((t) => t.id === id);
    if (!thread) return false;
    thread.messages.push({
      id: nextMessage++,
      author: 'team',
      author_name: name,
      body: text,
      created_at: iso(),
      screenshot: null,
    });
    thread.last_author = 'team';
    thread.unread = true;
    thread.last_message_at = iso();
    return true;
  }

  return {
    handle,
    reset,
    staffReply,
    configure({ feedbackAnswerMs }) {
      if (feedbackAnswerMs !== undefined) {
        if (!(feedbackAnswerMs >= 0)) throw new Error('feedbackAnswerMs must be 0 or more');
        answerMs = feedbackAnswerMs;
      }
    },
  };
}
