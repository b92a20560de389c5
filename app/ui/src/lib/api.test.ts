// @vitest-environment jsdom
import * as v from 'valibot';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  createApiClient,
  createPictureFetch,
  isNotFound,
  isUnreachable,
  NETWORK_ERROR_TEXT,
  normaliseBase,
  offlineText,
  serviceErrorText,
  SIGNED_OUT_TEXT,
  UNREADABLE_REPLY_TEXT,
  UnreadableReply,
} from './api';
import { shellError } from './errors';
import { currentSession, onSession, restoreSession, setSession, SESSION_KEY } from './session';

const BASE = 'http://svc.test';

interface Call {
  url: string;
  init: RequestInit;
}

/** A client over a fetch that answers `answer` (or throws it when it is an Error). */
function client(answer: Response | Error | (() => Response)) {
  const calls: Call[] = [];
  const request = createApiClient({
    base: () => BASE,
    fetch: async (url, init) => {
      calls.push({ url, init });
      if (answer instanceof Error) throw answer;
      return typeof answer === 'function' ? answer() : answer;
    },
  });
  return { request, calls };
}

const reply = (status: number, body: string) => () =>
  new Response(status === 204 ? null : body, { status });
const failure = async (p: Promise<unknown>) => {
  try {
    await p;
  } catch (e) {
    return (e as Error).message;
  }
  throw new Error('the call did not fail');
};

afterEach(() => {
  setSession(null);
  localStorage.clear();
});

describe('apiRequest failures', () => {
  const long = 'x'.repeat(400);
  it.each([
    // Without words of the service's own the status is named, whatever side failed.
    ['an HTML error page', 500, '<html><body>Oops</body></html>', 'Request failed (500)'],
    ['blank before the HTML', 502, '  \n<!doctype html>', 'Request failed (502)'],
    ['an empty body', 503, '', 'Request failed (503)'],
    ['an HTML refusal', 403, '<html>Forbidden</html>', 'Request failed (403)'],
    [
      'a list under a field',
      422,
      '{"errors":{"email":["is taken","is invalid"]}}',
      'email is taken, is invalid',
    ],
    ['an underscored key', 422, '{"errors":{"first_name":"x"}}', 'first name x'],
    [
      'two keys',
      422,
      '{"errors":{"name":"is blank","password":["is short"]}}',
      'name is blank. password is short',
    ],
    ['a list of texts', 400, '{"errors":["a","b"]}', 'a b'],
    ['error before message', 400, '{"message":"second","error":"first"}', 'first'],
    ['message alone', 409, '{"message":"Already there"}', 'Already there'],
    // JSON of another shape is never shown as it came.
    ['none of the fields', 418, '{"detail":"teapot"}', 'Request failed (418)'],
    ['a JSON list', 400, '[1,2]', 'Request failed (400)'],
    ['a non-JSON body, cut to 300', 500, long, 'x'.repeat(300)],
  ])('%s', async (_why, status, body, text) => {
    const { request } = client(reply(status, body));
    expect(await failure(request('GET', '/account'))).toBe(text);
  });

  it('a request that cannot be sent names the connection', async () => {
    const { request } = client(new TypeError('Failed to fetch'));
    expect(await failure(request('POST', '/session', { email: 'a@b.c', password: 'x' }))).toBe(
      NETWORK_ERROR_TEXT,
    );
  });

  const ACCOUNT = v.object({ id: v.number() });
  it.each([
    ['not JSON', 200, 'not json'],
    ['an HTML page', 200, '<!doctype html><p>Sign in to the Wi-Fi</p>'],
    ['cut short', 200, '{"id":'],
    ['the wrong shape', 200, '{"id":"7"}'],
    ['a list for an object', 200, '[{"id":7}]'],
    ['null', 200, 'null'],
    ['empty where a body is read', 200, ''],
  ])('a success body %s is one error of ours, not the parser text', async (_why, status, body) => {
    const { request } = client(reply(status, body));
    const error = await request('GET', '/account', undefined, ACCOUNT).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(UnreadableReply);
    expect((error as Error).message).toBe(UNREADABLE_REPLY_TEXT);
    expect(isUnreachable(error)).toBe(true);
  });

  it.each([
    ['no connection', new TypeError('Failed to fetch'), true, false, NETWORK_ERROR_TEXT],
    // Without words of its own a server-side failure reads, in a view, as the service out of reach.
    ['a 503 page', reply(503, '<html>'), true, false, NETWORK_ERROR_TEXT],
    [
      'a 503 in its own words',
      reply(503, '{"error":"Down for upkeep"}'),
      true,
      false,
      'Down for upkeep',
    ],
    ['an unreadable 200', reply(200, '<html>'), true, false, UNREADABLE_REPLY_TEXT],
    ['a real 404', reply(404, '{"error":"not_found"}'), false, true, 'not_found'],
    ['a refusal', reply(422, '{"error":"bad"}'), false, false, 'bad'],
    ['a bare refusal', reply(400, ''), false, false, 'Request failed (400)'],
  ])('%s: unreachable %s, not found %s, offline text %j', async (_why, res, out, missing, text) => {
    const e = await client(res)
      .request('GET', '/listings/x', undefined, v.object({}))
      .catch((x: unknown) => x);
    // A wrapping error of a caller's keeps the answer as its cause.
    const wrapped = new Error('words', { cause: e });
    expect([isUnreachable(wrapped), isNotFound(wrapped), offlineText(wrapped)]).toEqual([
      out,
      missing,
      text,
    ]);
  });

  it.each([
    [
      "a native failure that is not the service's",
      shellError('No data pack is open', 'no_pack'),
      false,
      'No data pack is open',
    ],
    // The desktop's download failed on the way (no answer, time-out, a gateway's 5xx): the page's
    // own wording, never the HTTP client's.
    [
      'a native download out of reach',
      shellError('Could not resolve host: tarnwick.app', 'unreachable'),
      true,
      NETWORK_ERROR_TEXT,
    ],
  ])('%s: unreachable %s, offline text %j', (_why, error, out, text) => {
    expect([isUnreachable(error), isNotFound(error), offlineText(error)]).toEqual([
      out,
      false,
      text,
    ]);
  });
});

describe('apiRequest answers and headers', () => {
  it('answers the body read by its schema, and nothing when no schema reads it', async () => {
    const schema = v.object({ a: v.number() });
    expect(
      await client(reply(200, '{"a":1,"b":2}')).request('GET', '/account', undefined, schema),
    ).toEqual({ a: 1 });
    expect(await client(reply(204, '')).request('PUT', '/me/plan', {})).toBeUndefined();
    // A call made for its effect does not read a body it doesn't need.
    expect(await client(reply(200, '<html>')).request('DELETE', '/designs/1')).toBeUndefined();
  });

  it('sends Accept always, the bearer only while signed in, JSON bodies typed and FormData unchanged', async () => {
    const { request, calls } = client(reply(200, '{}'));
    await request('GET', '/account');
    setSession({ token: 'tok-1', user: { id: 1, name: 'Ada' } });
    await request('POST', '/registrations', { name: 'Ada' });
    const form = new FormData();
    form.append('image', 'bytes');
    await request('POST', '/connect/banner', form);

    expect(calls.map((c) => c.url)).toEqual([
      `${BASE}/api/v1/account`,
      `${BASE}/api/v1/registrations`,
      `${BASE}/api/v1/connect/banner`,
    ]);
    const headers = calls.map((c) => c.init.headers as Record<string, string>);
    expect(headers[0]).toEqual({ Accept: 'application/json' });
    expect(headers[1]).toEqual({
      Accept: 'application/json',
      Authorization: 'Bearer tok-1',
      'Content-Type': 'application/json',
    });
    expect(calls[1].init.body).toBe('{"name":"Ada"}');
    expect(headers[2]).toEqual({ Accept: 'application/json', Authorization: 'Bearer tok-1' });
    expect(calls[2].init.body).toBe(form);
    // The token never rides in the address.
    expect(calls.every((c) => !c.url.includes('tok-1'))).toBe(true);
  });

  it('refuses paths that could leave the service', async () => {
    const { request, calls } = client(reply(200, '{}'));
    for (const path of ['account', '//evil.test/x']) {
      expect(await failure(request('GET', path))).toMatch(/bad service path/);
    }
    expect(calls).toEqual([]);
  });
});

describe('apiRequest and the session', () => {
  it('a 401 on /session keeps a stored session and shows the service text', async () => {
    setSession({ token: 'kept', user: { id: 1, name: 'Ada' } });
    const { request } = client(reply(401, '{"error":"Email or password is incorrect."}'));
    expect(await failure(request('POST', '/session', {}))).toBe('Email or password is incorrect.');
    expect(currentSession()?.token).toBe('kept');
    expect(localStorage.getItem(SESSION_KEY)).toContain('kept');
  });

  it('a 401 elsewhere signs out and asks to sign in again', async () => {
    setSession({ token: 'old', user: { id: 1, name: 'Ada' } });
    const heard: (string | null)[] = [];
    const off = onSession((s) => heard.push(s?.token ?? null));
    const { request } = client(reply(401, '{"error":"expired"}'));
    expect(await failure(request('GET', '/account'))).toBe(SIGNED_OUT_TEXT);
    expect(currentSession()).toBeNull();
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
    expect(heard).toEqual([null]);
    off();
  });

  it('a late 401 for an older token leaves a newer sign-in alone', async () => {
    setSession({ token: 'old', user: { id: 1, name: 'Ada' } });
    let release!: (r: Response) => void;
    const request = createApiClient({
      base: () => BASE,
      fetch: () => new Promise<Response>((r) => (release = r)),
    });
    const pending = failure(request('GET', '/account'));
    setSession({ token: 'new', user: { id: 1, name: 'Ada' } });
    release(new Response('', { status: 401 }));
    expect(await pending).toBe(SIGNED_OUT_TEXT);
    expect(currentSession()?.token).toBe('new');
  });

  it('a 401 while signed out is an ordinary failure', async () => {
    const { request } = client(reply(401, '{"error":"Sign in first"}'));
    expect(await failure(request('GET', '/me/plan'))).toBe('Sign in first');
  });
});

describe('pictures from the service', () => {
  it('sends the token only to the service, in a header, and keeps the session on a refusal', async () => {
    setSession({ token: 'tok-1', user: { id: 1, name: 'Ada' } });
    const calls: Call[] = [];
    let status = 200;
    const picture = createPictureFetch({
      base: () => BASE,
      fetch: async (url, init) => {
        calls.push({ url, init });
        return new Response(status === 200 ? 'png-bytes' : '{"error":"Not yours."}', { status });
      },
    });
    const blob = await picture(BASE + '/api/v1/connect/photos/1/0');
    expect(await blob.text()).toBe('png-bytes');
    expect(calls[0].url).toBe(BASE + '/api/v1/connect/photos/1/0');
    expect(calls[0].url).not.toContain('tok-1');
    expect(calls[0].init.headers).toMatchObject({ Authorization: 'Bearer tok-1' });
    expect(calls[0].init.credentials).toBe('omit');
    for (const elsewhere of ['http://other.test/x.png', 'https://svc.test/x.png', 'not a url'])
      expect(await failure(picture(elsewhere))).toMatch(/^not a service address/);
    expect(calls).toHaveLength(1);
    status = 401;
    expect(await failure(picture(BASE + '/api/v1/connect/photos/1/0'))).toBe('Not yours.');
    expect(currentSession()?.token).toBe('tok-1');
  });
});

describe('session records', () => {
  it('fills expires_at from expires_in when stored', () => {
    setSession({ token: 't', user: { id: 1, name: 'A' }, expires_in: 3600 }, 1_000_000);
    expect(currentSession()?.expires_at).toBe(1_000_000 + 3_600_000);
    expect(
      (JSON.parse(localStorage.getItem(SESSION_KEY)!) as { expires_at: number }).expires_at,
    ).toBe(4_600_000);
  });

  it.each([
    ['expired', JSON.stringify({ token: 't', user: { id: 1, name: 'A' }, expires_at: 999 })],
    ['not JSON', '{nope'],
    ['without a token', JSON.stringify({ user: { id: 1, name: 'A' } })],
  ])('an %s record starts signed out and is removed', (_why, text) => {
    localStorage.setItem(SESSION_KEY, text);
    expect(restoreSession(1000)).toBeNull();
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
  });

  it('a live record is restored as stored', () => {
    const s = { token: 't', user: { id: 7, name: 'A' }, expires_at: 5000 };
    localStorage.setItem(SESSION_KEY, JSON.stringify(s));
    expect(restoreSession(1000)).toEqual(s);
    expect(currentSession()).toEqual(s);
  });
});

describe('service errors and addresses', () => {
  it('reads the three fields in order and falls back to the body', () => {
    expect(serviceErrorText('{"error":"","message":"m"}')).toBe('m');
    expect(serviceErrorText('[1,2]')).toBe('');
    expect(serviceErrorText('Bad Gateway')).toBe('Bad Gateway');
  });

  it.each([
    ['http://127.0.0.1:4000/', 'http://127.0.0.1:4000'],
    ['https://tarnwick.app', 'https://tarnwick.app'],
    ['https://svc.test/base//', 'https://svc.test/base'],
    ['javascript:alert(1)', null],
    ['https://u:p@svc.test', null],
    ['', null],
    [undefined, null],
  ])('base %s → %s', (text, base) => {
    expect(normaliseBase(text)).toBe(base);
  });

  it('with no address every call fails as unreachable and sends nothing', async () => {
    const fetchSpy = vi.fn();
    const request = createApiClient({ base: () => null, fetch: fetchSpy });
    expect(await failure(request('GET', '/account'))).toBe(NETWORK_ERROR_TEXT);
    expect(fetchSpy).not.toHaveBeenCalled();
  });
});
