// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bus, setSession, storage } from '../lib';
import {
  createPlanSync,
  FETCH_FAILED_TEXT,
  isPlanRoute,
  JOURNEY_KEY,
  OWNER_KEY,
  PLAN_KEY,
  PUSH_FAILED_TEXT,
  STAMP_KEY,
  startPlanSync,
  type PlanAnswers,
  type PlanSync,
  type RemotePlan,
} from './sync';

const T0 = Date.parse('2026-12-01T10:00:00.000Z');
const iso = (ms: number) => new Date(ms).toISOString();

interface Harness {
  sync: PlanSync;
  puts: { answers: PlanAnswers; updated_at: string; at: number }[];
  gets: number[];
  logs: string[];
  remote: { value: RemotePlan | Error };
  page: EventTarget & { visibilityState: DocumentVisibilityState };
  target: EventTarget;
  hash: { value: string };
}

function harness(remote: RemotePlan | Error = { answers: null, updated_at: null }): Harness {
  const visible: DocumentVisibilityState = 'visible';
  const h: Omit<Harness, 'sync'> = {
    puts: [] as Harness['puts'],
    gets: [] as number[],
    logs: [] as string[],
    remote: { value: remote },
    page: Object.assign(new EventTarget(), { visibilityState: visible }),
    target: new EventTarget(),
    hash: { value: '#/map' },
  };
  const sync = createPlanSync({
    getRemote: async () => {
      h.gets.push(Date.now());
      if (h.remote.value instanceof Error) throw h.remote.value;
      return h.remote.value;
    },
    putRemote: async (answers, updated_at) => {
      h.puts.push({ answers, updated_at, at: Date.now() });
    },
    now: () => Date.now(),
    hash: () => h.hash.value,
    target: h.target,
    page: h.page,
    log: (text) => h.logs.push(text),
  });
  return { ...h, sync };
}

const signIn = (id: string | number = 'u1') =>
  setSession({ token: 'tok-' + id, user: { id, name: 'Member ' + id } });
const settle = () => vi.advanceTimersByTimeAsync(0);

let running: PlanSync | null = null;
async function started(h: Harness): Promise<Harness> {
  running = h.sync;
  h.sync.start();
  await settle();
  return h;
}

beforeEach(() => {
  vi.useFakeTimers({ now: T0 });
  localStorage.clear();
});
afterEach(() => {
  running?.stop();
  running = null;
  setSession(null);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('pushing local edits', () => {
  it('a burst of edits sends one PUT 1.5 s after the last, stamped with its time', async () => {
    signIn();
    const h = await started(harness());
    expect(h.gets).toEqual([T0]);
    storage.set(PLAN_KEY, { step: 1 });
    await vi.advanceTimersByTimeAsync(500);
    storage.set(JOURNEY_KEY, { state: 'TN' });
    await vi.advanceTimersByTimeAsync(500);
    storage.set(PLAN_KEY, { step: 3 });
    await vi.advanceTimersByTimeAsync(1499);
    expect(h.puts).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(h.puts).toEqual([
      {
        answers: { plan: { step: 3 }, journey: { state: 'TN' } },
        updated_at: iso(T0 + 1000),
        at: T0 + 2500,
      },
    ]);
    expect(storage.get(STAMP_KEY, null)).toBe(iso(T0 + 1000));
    // A successful push makes the signed-in account the pair's owner.
    expect(storage.get(OWNER_KEY, null)).toBe('u1');
  });

  it('hiding the page within the wait pushes at once; hiding without a pending push sends nothing', async () => {
    signIn();
    const h = await started(harness());
    h.page.dispatchEvent(new Event('visibilitychange'));
    storage.set(PLAN_KEY, { a: 1 });
    await vi.advanceTimersByTimeAsync(300);
    h.page.visibilityState = 'hidden';
    h.page.dispatchEvent(new Event('visibilitychange'));
    await settle();
    expect(h.puts.map((p) => p.at)).toEqual([T0 + 300]);
    await vi.advanceTimersByTimeAsync(5000);
    expect(h.puts).toHaveLength(1);
  });

  it('signing out within the wait cancels the PUT; signed-out edits are stamped but never sent', async () => {
    signIn();
    const h = await started(harness());
    storage.set(PLAN_KEY, { a: 1 });
    await vi.advanceTimersByTimeAsync(1000);
    setSession(null);
    storage.set(PLAN_KEY, { a: 2 });
    await vi.advanceTimersByTimeAsync(5000);
    expect(h.puts).toEqual([]);
    expect(storage.get(STAMP_KEY, null)).toBe(iso(T0 + 1000));
  });

  it('a failed push is logged and the records stay', async () => {
    signIn();
    const h = harness();
    const failing = createPlanSync({
      getRemote: async () => ({ answers: null, updated_at: null }),
      putRemote: () => Promise.reject(new Error('Request failed (500)')),
      now: () => Date.now(),
      hash: () => '',
      target: h.target,
      page: h.page,
      log: (text) => h.logs.push(text),
    });
    running = failing;
    failing.start();
    await settle();
    storage.set(PLAN_KEY, { keep: true });
    await vi.advanceTimersByTimeAsync(1500);
    expect(h.logs).toEqual([PUSH_FAILED_TEXT]);
    expect(storage.get(PLAN_KEY, null)).toEqual({ keep: true });
    expect(storage.get(OWNER_KEY, null)).toBe('u1'); // the signed-in edit itself names the owner
  });
});

describe('pulling', () => {
  it('equal stamps: one GET and nothing else', async () => {
    storage.set(PLAN_KEY, { a: 1 });
    storage.set(STAMP_KEY, iso(T0 - 5000));
    signIn();
    const h = await started(
      harness({ answers: { plan: { b: 2 }, journey: null }, updated_at: iso(T0 - 5000) }),
    );
    await vi.advanceTimersByTimeAsync(5000);
    expect(h.gets).toHaveLength(1);
    expect(h.puts).toEqual([]);
    expect(storage.get(PLAN_KEY, null)).toEqual({ a: 1 });
  });

  it.each([
    ['#/plan', true],
    ['', true],
    ['#/', true],
    ['#journey?x=1', true],
    ['#/map', false],
    ['#/planner', false],
  ])(
    'a later copy with journey null on %s: plan replaced, journey kept, stamp taken (redraw %s)',
    async (hash, redraw) => {
      storage.set(PLAN_KEY, { mine: true });
      storage.set(JOURNEY_KEY, { state: 'OR' });
      storage.set(STAMP_KEY, iso(T0 - 60_000));
      signIn();
      const events: string[] = [];
      const offs = [
        bus.on('plan:synced', () => events.push('synced')),
        bus.on('route:refresh', () => events.push('refresh')),
      ];
      const h = harness({
        answers: { plan: { theirs: true }, journey: null },
        updated_at: iso(T0 - 1000),
      });
      h.hash.value = hash;
      await started(h);
      expect(storage.get(PLAN_KEY, null)).toEqual({ theirs: true });
      expect(storage.get(JOURNEY_KEY, null)).toEqual({ state: 'OR' });
      expect(storage.get(STAMP_KEY, null)).toBe(iso(T0 - 1000));
      expect(events).toEqual(redraw ? ['synced', 'refresh'] : ['synced']);
      // The applied writes are the sync's own: nothing is pushed back.
      await vi.advanceTimersByTimeAsync(5000);
      expect(h.puts).toEqual([]);
      offs.forEach((off) => off());
    },
  );

  it('unstamped local records and an account without a plan: stamped now and pushed', async () => {
    localStorage.setItem(PLAN_KEY, '{"old":true}');
    signIn();
    const h = await started(harness({ answers: null, updated_at: null }));
    expect(storage.get(STAMP_KEY, null)).toBe(iso(T0));
    expect(h.puts).toEqual([
      { answers: { plan: { old: true }, journey: null }, updated_at: iso(T0), at: T0 },
    ]);
  });

  it('a newer local pair is pushed; nothing on either side does nothing', async () => {
    storage.set(PLAN_KEY, { a: 1 });
    storage.set(STAMP_KEY, iso(T0 - 1000));
    signIn();
    const h = await started(
      harness({ answers: { plan: { b: 1 }, journey: null }, updated_at: iso(T0 - 9000) }),
    );
    expect(h.puts.map((p) => p.updated_at)).toEqual([iso(T0 - 1000)]);

    localStorage.clear();
    const empty = harness({ answers: null, updated_at: null });
    await empty.sync.pull();
    expect(empty.puts).toEqual([]);
  });

  it('pulls on sign-in and when the network returns, never while signed out', async () => {
    const h = await started(harness());
    expect(h.gets).toEqual([]);
    signIn();
    await settle();
    h.target.dispatchEvent(new Event('online'));
    await settle();
    expect(h.gets).toHaveLength(2);
  });

  it('a failed fetch is logged and changes nothing', async () => {
    storage.set(PLAN_KEY, { a: 1 });
    signIn();
    const h = await started(harness(new Error("Can't reach Tarnwick right now.")));
    expect(h.logs).toEqual([FETCH_FAILED_TEXT]);
    expect(h.puts).toEqual([]);
    expect(storage.get(PLAN_KEY, null)).toEqual({ a: 1 });
  });
});

describe('a plan never crosses accounts', () => {
  const leftByAda = () => {
    storage.set(PLAN_KEY, { ada: 'plan' });
    storage.set(JOURNEY_KEY, { ada: 'journey' });
    storage.set(STAMP_KEY, iso(T0 - 1000));
    storage.set(OWNER_KEY, 'ada');
  };

  it("another account's stored plan replaces the pair whole, whatever the stamps", async () => {
    leftByAda();
    signIn('bo');
    const h = await started(
      harness({ answers: { plan: { bo: 'plan' }, journey: null }, updated_at: iso(T0 - 99_000) }),
    );
    expect(storage.get(PLAN_KEY, null)).toEqual({ bo: 'plan' });
    expect(localStorage.getItem(JOURNEY_KEY)).toBeNull();
    expect(storage.get(STAMP_KEY, null)).toBe(iso(T0 - 99_000));
    expect(storage.get(OWNER_KEY, null)).toBe('bo');
    expect(h.puts).toEqual([]);
  });

  it("an account without a plan leaves another account's pair untouched and unsent until it edits it", async () => {
    leftByAda();
    signIn('bo');
    const h = await started(harness({ answers: null, updated_at: null }));
    await vi.advanceTimersByTimeAsync(5000);
    await h.sync.push();
    expect(h.puts).toEqual([]);
    expect(storage.get(PLAN_KEY, null)).toEqual({ ada: 'plan' });
    expect(storage.get(OWNER_KEY, null)).toBe('ada');

    storage.set(PLAN_KEY, { bo: 'edited' });
    expect(storage.get(OWNER_KEY, null)).toBe('bo');
    await vi.advanceTimersByTimeAsync(1500);
    expect(h.puts.map((p) => p.answers)).toEqual([
      { plan: { bo: 'edited' }, journey: { ada: 'journey' } },
    ]);
  });

  it('records made before any sign-in follow the stamp rules', async () => {
    storage.set(PLAN_KEY, { local: true });
    storage.set(STAMP_KEY, iso(T0 - 1000));
    expect(storage.get(OWNER_KEY, null)).toBeNull();
    signIn('bo');
    const h = await started(
      harness({ answers: { plan: { older: true }, journey: null }, updated_at: iso(T0 - 5000) }),
    );
    expect(h.puts.map((p) => p.answers.plan)).toEqual([{ local: true }]);
    expect(storage.get(OWNER_KEY, null)).toBe('bo');
  });

  it('an answer that arrives after the account changed is dropped', async () => {
    storage.set(PLAN_KEY, { a: 1 });
    signIn('ada');
    let answer!: (r: RemotePlan) => void;
    const h = harness();
    const slow = createPlanSync({
      getRemote: () => new Promise<RemotePlan>((r) => (answer = r)),
      putRemote: async (answers, updated_at) =>
        void h.puts.push({ answers, updated_at, at: Date.now() }),
      now: () => Date.now(),
      hash: () => '',
      target: h.target,
      page: h.page,
      log: () => undefined,
    });
    const pulling = slow.pull();
    signIn('bo');
    answer({ answers: { plan: { ada: 'remote' }, journey: null }, updated_at: iso(T0 + 1) });
    await pulling;
    expect(storage.get(PLAN_KEY, null)).toEqual({ a: 1 });
    expect(h.puts).toEqual([]);
  });
});

describe('routes and the preview', () => {
  it.each([
    ['', true],
    ['#', true],
    ['#/plan?tab=why', true],
    ['#plan', true],
    ['#/journey', true],
    ['#/sim', false],
    ['#/plans', false],
  ])('isPlanRoute(%s) is %s', (hash, yes) => {
    expect(isPlanRoute(hash)).toBe(yes);
  });

  it('the browser preview never asks for /me/plan', async () => {
    const fetchSpy = vi.fn(() => Promise.resolve(new Response('{}')));
    vi.stubGlobal('fetch', fetchSpy);
    signIn();
    startPlanSync();
    storage.set(PLAN_KEY, { a: 1 });
    window.dispatchEvent(new Event('online'));
    await vi.advanceTimersByTimeAsync(5000);
    expect(fetchSpy).not.toHaveBeenCalled();
    vi.unstubAllGlobals();
  });
});
