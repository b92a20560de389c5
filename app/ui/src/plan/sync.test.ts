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
  PUSH_DELAY_MS,
  RETRY_DELAYS_MS,
  STAMP_KEY,
  SYNC_STATE_TEXTS,
  EARLIER_KEPT_TEXT,
  earlierVersion,
  restoreEarlier,
  UNREADABLE_REMOTE_TEXT,
  startPlanSync,
  type PlanAnswers,
  type PlanSync,
  type RemotePlan,
} from './sync';

const T0 = Date.parse('2026-12-01T10:00:00.000Z');
const iso = (ms: number) => new Date(ms).toISOString();

interface Harness {
  sync: PlanSync;
  /** Each entry fails one PUT in turn. */
  failPuts: Error[];
  told: string[];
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
    failPuts: [] as Error[],
    told: [] as string[],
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
      const failure = h.failPuts.shift();
      if (failure) throw failure;
      h.puts.push({ answers, updated_at, at: Date.now() });
    },
    now: () => Date.now(),
    hash: () => h.hash.value,
    target: h.target,
    page: h.page,
    log: (text) => h.logs.push(text),
    tell: (text) => h.told.push(text),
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
      tell: () => undefined,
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

describe('a push that fails', () => {
  it('is tried again with longer waits until it lands, with no new edit, and says so meanwhile', async () => {
    signIn();
    const h = await started(harness());
    const states: string[] = [];
    const off = bus.on('plan:sync-state', (s) => states.push(s));
    h.failPuts.push(new Error('503'), new Error('503'));
    storage.set(PLAN_KEY, { keep: true });
    expect(h.sync.state()).toBe('saving');
    await vi.advanceTimersByTimeAsync(PUSH_DELAY_MS);
    expect(h.sync.state()).toBe('retrying');
    // The first wait: a pull, then the push again (failing once more).
    await vi.advanceTimersByTimeAsync(RETRY_DELAYS_MS[0]);
    expect(h.gets).toHaveLength(2);
    expect(h.sync.state()).toBe('retrying');
    await vi.advanceTimersByTimeAsync(RETRY_DELAYS_MS[1] - 1);
    expect(h.puts).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(h.puts.map((p) => p.answers.plan)).toEqual([{ keep: true }]);
    expect(h.sync.state()).toBe('synced');
    expect(states).toEqual(['saving', 'retrying', 'synced']);
    expect(SYNC_STATE_TEXTS.retrying).toBe('Not synced yet: retrying');
    // Landed: nothing more is sent.
    await vi.advanceTimersByTimeAsync(RETRY_DELAYS_MS.at(-1)! * 2);
    expect(h.puts).toHaveLength(1);
    off();
  });

  it('is sent at the next start when the page closed before it landed', async () => {
    signIn();
    storage.set(PLAN_KEY, { unsent: true });
    storage.set(STAMP_KEY, iso(T0 - 1000));
    storage.set('tarnwick.plan.pushed', iso(T0 - 9000));
    const h = await started(
      harness({ answers: { plan: { old: 1 }, journey: null }, updated_at: iso(T0 - 9000) }),
    );
    expect(h.puts.map((p) => p.answers.plan)).toEqual([{ unsent: true }]);
    expect(h.sync.state()).toBe('synced');
  });

  it('two devices: a newer pair from elsewhere keeps the unsent one as the earlier version, restorable', async () => {
    signIn();
    // Device 1's edit never landed (its push failed before the page closed).
    storage.set(PLAN_KEY, { device: 1 });
    storage.set(STAMP_KEY, iso(T0 - 60_000));
    storage.set(OWNER_KEY, 'u1');
    const newer = { answers: { plan: { device: 2 }, journey: null }, updated_at: iso(T0 - 1000) };
    const h = await started(harness(newer));
    expect(storage.get(PLAN_KEY, null)).toEqual({ device: 2 });
    expect(earlierVersion()).toEqual({
      plan: { device: 1 },
      journey: null,
      updated_at: iso(T0 - 60_000),
    });
    expect(h.told).toEqual([EARLIER_KEPT_TEXT]);
    expect(h.puts).toEqual([]);
    // Restoring swaps them, and the restored pair syncs as a new edit.
    expect(restoreEarlier(T0)).toBe(true);
    expect(storage.get(PLAN_KEY, null)).toEqual({ device: 1 });
    expect(earlierVersion()?.plan).toEqual({ device: 2 });
    await vi.advanceTimersByTimeAsync(PUSH_DELAY_MS);
    expect(h.puts.map((p) => p.answers.plan)).toEqual([{ device: 1 }]);
  });

  it('a newer pair replacing one that had landed keeps no earlier version', async () => {
    signIn();
    storage.set(PLAN_KEY, { device: 1 });
    storage.set(STAMP_KEY, iso(T0 - 60_000));
    storage.set('tarnwick.plan.pushed', iso(T0 - 60_000));
    storage.set(OWNER_KEY, 'u1');
    const h = await started(
      harness({ answers: { plan: { device: 2 }, journey: null }, updated_at: iso(T0 - 1000) }),
    );
    expect(storage.get(PLAN_KEY, null)).toEqual({ device: 2 });
    expect(earlierVersion()).toBeNull();
    expect(h.told).toEqual([]);
  });
});

describe('a stored pair this version cannot read', () => {
  it.each([
    ['a list for the plan', [1, 2, 3]],
    ['a plan of a newer version', { v: 2, name: 'Later' }],
    ['text for the plan', 'plan'],
  ])('%s never replaces the good local plan', async (_why, plan) => {
    signIn();
    storage.set(PLAN_KEY, { v: 1, name: 'Mine' });
    storage.set(STAMP_KEY, iso(T0 - 60_000));
    storage.set(OWNER_KEY, 'u1');
    const h = await started(
      harness({ answers: { plan, journey: null }, updated_at: iso(T0 - 1000) }),
    );
    expect(storage.get(PLAN_KEY, null)).toEqual({ v: 1, name: 'Mine' });
    expect(h.logs).toEqual([UNREADABLE_REMOTE_TEXT]);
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
      tell: () => undefined,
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
