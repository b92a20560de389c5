// Plan sync: the plan and journey records follow a signed-in user across devices as one opaque
// pair on the service ("/me/plan"). A burst of local edits is pushed once, 1.5 s after the last;
// the pair is pulled at start, on sign-in and when the network returns; the newer stamp wins.
//
// The stamps are the devices' own clocks: a device whose clock runs ahead wins against a later
// edit made elsewhere, and two devices that push at once leave the service with whichever pair
// arrived last.
//
// A push that fails is tried again while the page runs, after RETRY_DELAYS_MS (a few seconds,
// then minutes), and at the next start, until it lands or a newer pair replaces it; each try pulls
// first, so a newer pair made elsewhere meanwhile is never overwritten. A local pair that never
// landed is not dropped when a newer one arrives: it is kept as the one "earlier version on this
// device", which the plan dashboard can restore.
//
// A pair never crosses accounts: the account that last pulled, pushed or edited the pair while
// signed in is its owner. Another account's pair is never sent; a pull replaces it whole when
// the signed-in account has a stored plan, and leaves it alone (unsent) when it has none.
import {
  apiRequest,
  bus,
  currentSession,
  errorText,
  hasServer,
  JOURNEY_KEY,
  notAList,
  onSession,
  onStorage,
  readJourney,
  storage,
  toast,
  UNREADABLE_TOAST_MS,
  type Session,
  type StoredRecord,
} from '../lib';
import * as v from 'valibot';
import {
  OWNER_KEY,
  OWNER_RECORD,
  PLAN_KEY,
  PLAN_VERSION,
  readStoredPlan,
  STAMP_KEY,
  STAMP_RECORD,
} from './record';

export { JOURNEY_KEY, OWNER_KEY, PLAN_KEY, STAMP_KEY };
export const PUSH_DELAY_MS = 1500;
/** Waits before each new try of a failed sync; the last repeats. */
export const RETRY_DELAYS_MS: readonly number[] = [5_000, 20_000, 60_000, 300_000, 900_000];
/** The stamp of the pair that last landed on the service. */
export const PUSHED_KEY = 'tarnwick.plan.pushed';
/** The one earlier version on this device: a pair that never landed, replaced by a newer one. */
export const EARLIER_KEY = 'tarnwick.plan.earlier';

export type SyncState = 'synced' | 'saving' | 'retrying';
export const SYNC_STATE_TEXTS: Readonly<Record<SyncState, string>> = {
  synced: 'Synced',
  saving: 'Saving…',
  retrying: 'Not synced yet: retrying',
};
export const EARLIER_KEPT_TEXT =
  "A newer version of your plan came from another device. The one on this device hadn't synced yet, so it is kept: restore it from your plan's dashboard.";
export const PUSH_FAILED_TEXT = 'plan sync: push failed';
export const FETCH_FAILED_TEXT = 'plan sync: fetch failed';
export const UNREADABLE_REMOTE_TEXT = 'plan sync: the stored plan is unreadable here';

/** The service's plan document; the records inside are read by their own schemas when applied. */
const REMOTE_PLAN = v.object({
  answers: v.nullable(v.object({ plan: v.unknown(), journey: v.unknown() })),
  updated_at: v.nullable(v.string()),
});
export type RemotePlan = v.InferOutput<typeof REMOTE_PLAN>;
export type PlanAnswers = NonNullable<RemotePlan['answers']>;
/** A record of the pair as it travels: an object, its version field looked at on its own. */
const PLAN_SHAPE = notAList(v.looseObject({ v: v.optional(v.unknown()) }));

export interface PlanSyncDeps {
  getRemote(): Promise<RemotePlan | undefined>;
  putRemote(answers: PlanAnswers, updatedAt: string): Promise<unknown>;
  now(): number;
  /** The page's hash, read when a copy is applied. */
  hash(): string;
  /** Where "online" is heard. */
  target: Pick<Window, 'addEventListener' | 'removeEventListener'>;
  /** Where "visibilitychange" is heard, and whether the page is hidden. */
  page: Pick<Document, 'addEventListener' | 'removeEventListener' | 'visibilityState'>;
  log(text: string, detail: string): void;
  /** Tells the user something that happened to their plan. */
  tell(text: string): void;
}

export interface PlanSync {
  start(): void;
  stop(): void;
  pull(): Promise<void>;
  push(): Promise<void>;
  state(): SyncState;
}

const EARLIER_SCHEMA = v.object({
  plan: v.unknown(),
  journey: v.unknown(),
  updated_at: v.nullable(v.string()),
});
export type EarlierVersion = v.InferOutput<typeof EARLIER_SCHEMA>;

const EARLIER_RECORD: StoredRecord<typeof EARLIER_SCHEMA, null> = {
  key: EARLIER_KEY,
  schema: EARLIER_SCHEMA,
  fallback: () => null,
  unreadable: "The earlier version of your plan on this device couldn't be read. It is kept aside.",
};

const PUSHED_RECORD: StoredRecord<v.NullableSchema<v.StringSchema<undefined>, undefined>> = {
  key: PUSHED_KEY,
  schema: v.nullable(v.string()),
  fallback: () => null,
  unreadable:
    "Plan sync's record of what landed couldn't be read. It is kept aside; your plan syncs again.",
};

/** The earlier version on this device, or null. */
export function earlierVersion(): EarlierVersion | null {
  return storage.read(EARLIER_RECORD);
}

/**
 * Restores the earlier version; the pair it replaces becomes the earlier version in turn, so
 * either can be had back. The restored pair is a new local edit and syncs as one.
 */
export function restoreEarlier(now = Date.now()): boolean {
  const earlier = earlierVersion();
  if (!earlier) return false;
  const current = localAnswers();
  storage.set(EARLIER_KEY, {
    plan: current.plan,
    journey: current.journey,
    updated_at: storage.read(STAMP_RECORD),
  });
  for (const [key, value] of [
    [PLAN_KEY, earlier.plan],
    [JOURNEY_KEY, earlier.journey],
  ] as const) {
    if (value !== null && value !== undefined) storage.set(key, value);
  }
  storage.set(STAMP_KEY, new Date(now).toISOString());
  bus.emit('route:refresh');
  return true;
}

/**
 * True when each record of the pair is absent or an object this version reads (the plan of a
 * version it knows); its fields are read one by one when the plan is loaded.
 */
export function readableAnswers(answers: PlanAnswers): boolean {
  const absent = (value: unknown) => value === null || value === undefined;
  const plan = answers.plan;
  const planOk =
    absent(plan) || (v.is(PLAN_SHAPE, plan) && (plan.v === undefined || plan.v === PLAN_VERSION));
  return planOk && (absent(answers.journey) || v.is(PLAN_SHAPE, answers.journey));
}

/** A stamp as milliseconds; missing or unreadable counts as 0. */
export function stampMs(stamp: unknown): number {
  if (typeof stamp !== 'string') return 0;
  const ms = Date.parse(stamp);
  return Number.isFinite(ms) ? ms : 0;
}

/** The hash shows the Plan view: empty, "/", or plan/journey with an optional "/" and query. */
export function isPlanRoute(hash: string): boolean {
  const path = hash.replace(/^#/, '');
  return path === '' || path === '/' || /^\/?(plan|journey)(\?.*)?$/.test(path);
}

const userId = (s: Session | null): string | null => (s ? String(s.user.id) : null);

/**
 * The stored pair as it is sent, null for a record that is absent. Each is read through its
 * schema first, so a damaged one is set aside (or its bad fields reset) before anything is sent;
 * what remains is sent as stored, fields this version doesn't know included.
 */
function localAnswers(): PlanAnswers {
  readStoredPlan();
  readJourney();
  return {
    plan: storage.get<unknown>(PLAN_KEY, null),
    journey: storage.get<unknown>(JOURNEY_KEY, null),
  };
}

export function createPlanSync(deps: PlanSyncDeps): PlanSync {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let retryTimer: ReturnType<typeof setTimeout> | undefined;
  let tries = 0;
  let state: SyncState = 'synced';
  let ownWrites = false;
  const offs: (() => void)[] = [];

  const owner = (): string | null => storage.read(OWNER_RECORD);
  /** Records left by another account than `me`. */
  const foreign = (me: string): boolean => {
    const o = owner();
    return o !== null && o !== me;
  };
  const hasLocal = () => {
    const answers = localAnswers();
    return answers.plan !== null || answers.journey !== null;
  };

  const own = (fn: () => void) => {
    ownWrites = true;
    try {
      fn();
    } finally {
      ownWrites = false;
    }
  };
  const setOwner = (me: string) => {
    if (owner() !== me) own(() => storage.set(OWNER_KEY, me));
  };

  const setState = (next: SyncState) => {
    if (state === next) return;
    state = next;
    bus.emit('plan:sync-state', next);
  };
  /** The local pair changed since it last landed. */
  const unpushed = (): boolean => {
    const stamp = storage.read(STAMP_RECORD);
    return stamp !== null && stamp !== storage.read(PUSHED_RECORD);
  };

  const cancelRetry = () => {
    if (retryTimer !== undefined) clearTimeout(retryTimer);
    retryTimer = undefined;
  };
  const cancel = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
    cancelRetry();
  };
  /** Tries again later, each wait longer than the last (the last repeats). */
  const retryLater = () => {
    cancelRetry();
    setState('retrying');
    const wait = RETRY_DELAYS_MS[Math.min(tries, RETRY_DELAYS_MS.length - 1)];
    tries += 1;
    retryTimer = setTimeout(() => {
      retryTimer = undefined;
      void pull();
    }, wait);
  };
  const landed = () => {
    cancelRetry();
    tries = 0;
    setState('synced');
  };

  const schedule = () => {
    cancel();
    if (!currentSession()) return;
    setState('saving');
    timer = setTimeout(() => {
      timer = undefined;
      void push();
    }, PUSH_DELAY_MS);
  };

  async function push(): Promise<void> {
    const me = userId(currentSession());
    if (me === null || foreign(me)) return;
    const stamp = storage.read(STAMP_RECORD);
    const sent = stamp !== null && stamp !== '' ? stamp : new Date(deps.now()).toISOString();
    const answers = localAnswers();
    if (state !== 'retrying') setState('saving');
    try {
      await deps.putRemote(answers, sent);
    } catch (e) {
      deps.log(PUSH_FAILED_TEXT, errorText(e));
      if (userId(currentSession()) === me) retryLater();
      return;
    }
    if (userId(currentSession()) !== me) return;
    setOwner(me);
    own(() => storage.set(PUSHED_KEY, sent));
    // An edit made while the pair was on its way is pushed by its own timer.
    if (timer === undefined) landed();
  }

  /** Keeps the local pair that never landed as the earlier version, and tells the user. */
  const keepEarlier = () => {
    const local = localAnswers();
    if (local.plan === null && local.journey === null) return;
    own(() => storage.set(EARLIER_KEY, { ...local, updated_at: storage.read(STAMP_RECORD) }));
    deps.tell(EARLIER_KEPT_TEXT);
  };

  const apply = (remote: RemotePlan, answers: PlanAnswers, me: string, whole: boolean) => {
    own(() => {
      for (const [key, value] of [
        [PLAN_KEY, answers.plan],
        [JOURNEY_KEY, answers.journey],
      ] as const) {
        if (value !== null && value !== undefined) storage.set(key, value);
        else if (whole) storage.remove(key);
      }
      storage.set(STAMP_KEY, remote.updated_at);
      storage.set(PUSHED_KEY, remote.updated_at);
      storage.set(OWNER_KEY, me);
    });
    landed();
    bus.emit('plan:synced');
    if (isPlanRoute(deps.hash())) bus.emit('route:refresh');
  };

  async function pull(): Promise<void> {
    const me = userId(currentSession());
    if (me === null) return;
    let remote: RemotePlan | undefined;
    try {
      remote = await deps.getRemote();
    } catch (e) {
      deps.log(FETCH_FAILED_TEXT, errorText(e));
      if (userId(currentSession()) === me && unpushed()) retryLater();
      return;
    }
    // The account may have changed while the answer was on its way.
    if (userId(currentSession()) !== me || !remote) return;
    const answers = remote.answers;
    if (answers && !readableAnswers(answers)) {
      // A pair this version can't read (damaged, or from a newer version) never replaces the
      // local one; the next local edit is pushed over it.
      deps.log(UNREADABLE_REMOTE_TEXT, remote.updated_at ?? '');
      return;
    }
    if (foreign(me)) {
      if (answers) apply(remote, answers, me, true);
      return;
    }
    const local = stampMs(storage.read(STAMP_RECORD));
    const theirs = stampMs(remote.updated_at);
    if (answers && theirs > local) {
      if (unpushed()) keepEarlier();
      apply(remote, answers, me, false);
      return;
    }
    if (hasLocal() && (local > theirs || !answers)) {
      if (local === 0) own(() => storage.set(STAMP_KEY, new Date(deps.now()).toISOString()));
      await push();
      return;
    }
    landed();
  }

  const onLocalWrite = (key: string) => {
    if (ownWrites || (key !== PLAN_KEY && key !== JOURNEY_KEY)) return;
    own(() => storage.set(STAMP_KEY, new Date(deps.now()).toISOString()));
    const me = userId(currentSession());
    if (me !== null) setOwner(me);
    schedule();
  };

  const onOnline = () => void pull();
  const onVisibility = () => {
    if (deps.page.visibilityState !== 'hidden' || timer === undefined) return;
    cancel();
    void push();
  };

  return {
    start() {
      offs.push(onStorage(onLocalWrite));
      offs.push(
        onSession((s) => {
          if (s) void pull();
          else cancel();
        }),
      );
      deps.target.addEventListener('online', onOnline);
      deps.page.addEventListener('visibilitychange', onVisibility);
      offs.push(() => deps.target.removeEventListener('online', onOnline));
      offs.push(() => deps.page.removeEventListener('visibilitychange', onVisibility));
      void pull();
    },
    stop() {
      cancel();
      for (const off of offs.splice(0)) off();
    },
    pull,
    push,
    state: () => state,
  };
}

/** The service's calls of plan sync. */
export function getRemotePlan(): Promise<RemotePlan | undefined> {
  return apiRequest('GET', '/me/plan', undefined, REMOTE_PLAN);
}

export async function putRemotePlan(answers: PlanAnswers, updatedAt: string): Promise<void> {
  await apiRequest('PUT', '/me/plan', { answers, updated_at: updatedAt });
}

let running: PlanSync | null = null;

/** The page's sync state; "Synced" where there is no sync (the browser preview). */
export function planSyncState(): SyncState {
  return running?.state() ?? 'synced';
}

/** Starts plan sync once per page; the browser preview has no service and starts nothing. */
export function startPlanSync(): void {
  if (running || !hasServer()) return;
  running = createPlanSync({
    getRemote: getRemotePlan,
    putRemote: putRemotePlan,
    now: () => Date.now(),
    hash: () => location.hash,
    target: window,
    page: document,
    log: (text, detail) => console.warn(text, detail),
    tell: (text) => toast(text, 'info', UNREADABLE_TOAST_MS),
  });
  running.start();
}
