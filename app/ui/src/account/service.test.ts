// @vitest-environment jsdom
// Sign-in and the account inside the desktop shell: every call goes to the service.
import { afterEach, describe, expect, it, vi } from 'vitest';

vi.mock('../lib/bridge', async (original) => ({
  ...(await original<typeof import('../lib/bridge')>()),
  isDesktop: true,
  shell: { api: 'http://svc.test' },
}));

const { currentSession, setSession, SESSION_KEY, SIGNED_OUT_TEXT, hasServer } =
  await import('../lib');
const { cachedAccount, getAccount, signIn, updateAccount } = await import('./account');
const { AccountPage } = await import('./page');
const { startFrame } = await import('../frame/frame');
const { defaultViews } = await import('../frame/views');

type Route = (init: RequestInit) => Response | Promise<Response>;
const json = (status: number, value: unknown) => new Response(JSON.stringify(value), { status });

/** Answers service calls by "METHOD /path"; records them. */
function service(routes: Record<string, Route>) {
  const calls: string[] = [];
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    const key = `${init.method} ${url.replace('http://svc.test/api/v1', '')}`;
    calls.push(key);
    const route = routes[key];
    if (!route) return json(404, { error: 'Not found' });
    return route(init);
  });
  return calls;
}

const ACCOUNT = {
  id: 7,
  name: 'Wren Halloway',
  display_name: 'Wren',
  email: 'wren@example.test',
  member_since: '2025-03-02',
  avatar_key: 'bee',
  avatar_emoji: '🐝',
  avatars: [{ key: 'bee', emoji: '🐝' }],
  velko: {
    plan_label: 'Free',
    used: 3,
    monthly_limit: 50,
    bonus_messages: 5,
    remaining: 52,
    resets_at: '2026-12-31',
  },
};

afterEach(() => {
  setSession(null);
  localStorage.clear();
  document.body.replaceChildren();
  vi.unstubAllGlobals();
});

describe('inside the desktop shell', () => {
  it('has a server, and stores the session the service answers', async () => {
    expect(hasServer()).toBe(true);
    const calls = service({
      'POST /session': (init) => {
        expect(JSON.parse(init.body as string)).toEqual({
          email: 'wren@example.test',
          password: 'pw',
        });
        return json(200, {
          token: 'srv-tok',
          user: { id: 7, name: 'Wren Halloway' },
          expires_in: 3600,
        });
      },
    });
    const before = Date.now();
    await signIn('wren@example.test', 'pw');
    expect(calls).toEqual(['POST /session']);
    expect(currentSession()!.token).toBe('srv-tok');
    expect(currentSession()!.expires_at).toBeGreaterThanOrEqual(before + 3_600_000);
    expect((JSON.parse(localStorage.getItem(SESSION_KEY)!) as { token: string }).token).toBe(
      'srv-tok',
    );
  });

  it('a 401 on the start-up account fetch signs out and the button reads "Sign in"', async () => {
    localStorage.setItem(
      SESSION_KEY,
      JSON.stringify({ token: 'dead', user: { id: 7, name: 'Wren' } }),
    );
    const calls = service({ 'GET /account': () => json(401, { error: 'Session expired' }) });
    const app = document.createElement('div');
    document.body.append(app);
    const views = defaultViews();
    views.Plan = () => undefined;
    const frame = await startFrame(app, { views });
    await vi.waitFor(() => expect(currentSession()).toBeNull());
    expect(calls).toEqual(['GET /account']);
    expect(app.querySelector('.account-button')!.textContent).toBe('Sign in');
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
    // Signed out, a 401 is an ordinary failure with the service's text.
    await expect(getAccount()).rejects.toThrow('Session expired');
    frame.router.dispose();
  });

  it('a 401 on GET /account fails with "Please sign in again."', async () => {
    setSession({ token: 'dead', user: { id: 7, name: 'Wren' } });
    service({ 'GET /account': () => json(401, {}) });
    await expect(getAccount()).rejects.toThrow(SIGNED_OUT_TEXT);
    expect(currentSession()).toBeNull();
  });

  it('the cached account counts only for the signed-in user', async () => {
    setSession({ token: 't', user: { id: '7', name: 'Wren' } });
    service({ 'GET /account': () => json(200, ACCOUNT) });
    await getAccount();
    expect(cachedAccount()?.name).toBe('Wren Halloway');
    setSession({ token: 't2', user: { id: 8, name: 'Bo' } });
    expect(cachedAccount()).toBeNull();
  });

  it('a failed refresh keeps the cached account on screen without an error', async () => {
    setSession({ token: 't', user: { id: 7, name: 'Wren' } });
    service({ 'GET /account': () => json(200, ACCOUNT) });
    await getAccount();
    service({ 'GET /account': () => json(503, { error: 'Down for upkeep' }) });
    const container = document.createElement('div');
    const cleanup = AccountPage(container, { params: [], query: {} }) as () => void;
    expect(container.querySelector('.acct-name')!.textContent).toBe('Wren Halloway');
    await new Promise((r) => setTimeout(r, 0));
    expect(container.querySelector('.acct-name')!.textContent).toBe('Wren Halloway');
    expect(container.querySelector('[role="alert"]')?.textContent ?? '').toBe('');
    expect(container.querySelector('.acct-row')!.textContent).toBe(
      'Messages left this month52 of 55',
    );
    expect(
      Array.from(container.querySelectorAll('.acct-link'), (a) => a.getAttribute('href')),
    ).toEqual(['#/library', '#/connect/profile']);
    cleanup();
  });

  it('without a cached account a failed fetch shows its text', async () => {
    setSession({ token: 't', user: { id: 9, name: 'Ivo' } });
    service({ 'GET /account': () => json(503, { error: 'Down for upkeep' }) });
    const container = document.createElement('div');
    const cleanup = AccountPage(container, { params: [], query: {} }) as () => void;
    expect(container.querySelector('.tw-loading-text')!.textContent).toBe('Loading your account…');
    await vi.waitFor(() =>
      expect(container.querySelector('[role="alert"] p')!.textContent).toBe('Down for upkeep'),
    );
    cleanup();
  });

  it('with the service out of reach: Try again asks again, and Sign out works without it', async () => {
    setSession({ token: 't', user: { id: 9, name: 'Ivo' } });
    let up = false;
    service({
      'GET /account': () =>
        up ? json(200, ACCOUNT) : new Response('<html>502</html>', { status: 502 }),
    });
    const container = document.createElement('div');
    const cleanup = AccountPage(container, { params: [], query: {} }) as () => void;
    const buttons = () => Array.from(container.querySelectorAll('button'), (b) => b.textContent);
    await vi.waitFor(() => expect(buttons()).toEqual(['Try again', 'Sign out']));
    expect(container.querySelector('[role="alert"] p')!.textContent).toBe('Request failed (502)');
    up = true;
    container.querySelector('button')!.click();
    await vi.waitFor(() => expect(container.querySelector('.acct-name')).not.toBeNull());
    cleanup();
  });

  it('signs out with the service down: the local session goes', async () => {
    setSession({ token: 't', user: { id: 9, name: 'Ivo' } });
    service({ 'GET /account': () => new Response('', { status: 503 }) });
    const container = document.createElement('div');
    const cleanup = AccountPage(container, { params: [], query: {} }) as () => void;
    await vi.waitFor(() => expect(container.querySelectorAll('button')).toHaveLength(2));
    container.querySelectorAll('button')[1].click();
    expect(currentSession()).toBeNull();
    expect(localStorage.getItem('tarnwick.session')).toBeNull();
    cleanup();
  });

  it('saving a profile sends both fields, and the session follows the new name', async () => {
    setSession({ token: 't', user: { id: 7, name: 'Wren' } });
    service({
      'PATCH /account': (init) => {
        expect(JSON.parse(init.body as string)).toEqual({ display_name: 'W.', avatar_key: 'bee' });
        return json(200, { ...ACCOUNT, name: 'W.', display_name: 'W.' });
      },
    });
    await updateAccount({ display_name: 'W.', avatar_key: 'bee' });
    expect(currentSession()!.user.name).toBe('W.');
    expect(currentSession()!.token).toBe('t');
  });
});
