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
  return new PlanSyncer(deps);
}

/** Records left by another account than `me`. */
function foreign(me: string): boolean {
  const o = storage.read(OWNER_RECORD);
  return o !== null && o !== me;
}

function hasLocal(): boolean {
  const answers = localAnswers();
  return answers.plan !== null || answers.journey !== null;
}

/** The local pair changed since it last landed. */
function unpushed(): boolean {
  const stamp = storage.read(STAMP_RECORD);
  return stamp !== null && stamp !== storage.read(PUSHED_RECORD);
}

/**
 * One account's plan kept in step with the service: a push a moment after each local edit, a pull
 * on sign-in and when the network returns, retries with growing waits. Its methods are bound:
 * callers may hand them on.
 */
class PlanSyncer implements PlanSync {
  private timer: ReturnType<typeof setTimeout> | undefined;
  private retryTimer: ReturnType<typeof setTimeout> | undefined;
  private tries = 0;
  private current: SyncState = 'synced';
  private ownWrites = false;
  private readonly offs: (() => void)[] = [];

  constructor(private readonly deps: PlanSyncDeps) {}

  readonly start = (): void => {
    const { target, page } = this.deps;
    this.offs.push(onStorage(this.onLocalWrite));
    this.offs.push(
      onSession((s) => {
        if (s) void this.pull();
        else this.cancel();
      }),
    );
    target.addEventListener('online', this.onOnline);
    page.addEventListener('visibilitychange', this.onVisibility);
    this.offs.push(() => target.removeEventListener('online', this.onOnline));
    this.offs.push(() => page.removeEventListener('visibilitychange', this.onVisibility));
    void this.pull();
  };

  readonly stop = (): void => {
    this.cancel();
    for (const off of this.offs.splice(0)) off();
  };

  readonly state = (): SyncState => this.current;

  /** Writes of this sync, which the storage watch must not take for the user's edits. */
  private own(fn: () => void): void {
    this.ownWrites = true;
    try {
      fn();
    } finally {
      this.ownWrites = false;
    }
  }

  private setOwner(me: string): void {
    if (storage.read(OWNER_RECORD) !== me) this.own(() => storage.set(OWNER_KEY, me));
  }

  private setState(next: SyncState): void {
    if (this.current === next) return;
    this.current = next;
    bus.emit('plan:sync-state', next);
  }

  private cancelRetry(): void {
    if (this.retryTimer !== undefined) clearTimeout(this.retryTimer);
    this.retryTimer = undefined;
  }

  private cancel(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
    this.cancelRetry();
  }

  /** Tries again later, each wait longer than the last (the last repeats). */
  private retryLater(): void {
    this.cancelRetry();
    this.setState('retrying');
    const wait = RETRY_DELAYS_MS[Math.min(this.tries, RETRY_DELAYS_MS.length - 1)];
    this.tries += 1;
    this.retryTimer = setTimeout(() => {
      this.retryTimer = undefined;
      void this.pull();
    }, wait);
  }

  private landed(): void {
    this.cancelRetry();
    this.tries = 0;
    this.setState('synced');
  }

  private schedule(): void {
    this.cancel();
    if (!currentSession()) return;
    this.setState('saving');
    this.timer = setTimeout(() => {
      this.timer = undefined;
      void this.push();
    }, PUSH_DELAY_MS);
  }

  readonly push = async (): Promise<void> => {
    const me = userId(currentSession());
    if (me === null || foreign(me)) return;
    const stamp = storage.read(STAMP_RECORD);
    const sent = stamp !== null && stamp !== '' ? stamp : new Date(this.deps.now()).toISOString();
    const answers = localAnswers();
    if (this.current !== 'retrying') this.setState('saving');
    try {
      await this.deps.putRemote(answers, sent);
    } catch (e) {
      this.deps.log(PUSH_FAILED_TEXT, errorText(e));
      if (userId(currentSession()) === me) this.retryLater();
      return;
    }
    if (userId(currentSession()) !== me) return;
    this.setOwner(me);
    this.own(() => storage.set(PUSHED_KEY, sent));
    // An edit made while the pair was on its way is pushed by its own timer.
    if (this.timer === undefined) this.landed();
  };

  /** Keeps the local pair that never landed as the earlier version, and tells the user. */
  private keepEarlier(): void {
    const local = localAnswers();
    if (local.plan === null && local.journey === null) return;
    this.own(() => storage.set(EARLIER_KEY, { ...local, updated_at: storage.read(STAMP_RECORD) }));
    this.deps.tell(EARLIER_KEPT_TEXT);
  }

  private apply(remote: RemotePlan, answers: PlanAnswers, me: string, whole: boolean): void {
    this.own(() => {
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
    this.landed();
    bus.emit('plan:synced');
    if (isPlanRoute(this.deps.hash())) bus.emit('route:refresh');
  }

  /** The service's copy, or undefined where there is none or it could not be had. */
  private async fetchRemote(me: string): Promise<RemotePlan | undefined> {
    try {
      return await this.deps.getRemote();
    } catch (e) {
      this.deps.log(FETCH_FAILED_TEXT, errorText(e));
      if (userId(currentSession()) === me && unpushed()) this.retryLater();
      return undefined;
    }
  }

  readonly pull = async (): Promise<void> => {
    const me = userId(currentSession());
    if (me === null) return;
    const remote = await this.fetchRemote(me);
    // The account may have changed while the answer was on its way.
    if (userId(currentSession()) !== me || !remote) return;
    const answers = remote.answers;
    if (answers && !readableAnswers(answers)) {
      // A pair this version can't read (damaged, or from a newer version) never replaces the
      // local one; the next local edit is pushed over it.
      this.deps.log(UNREADABLE_REMOTE_TEXT, remote.updated_at ?? '');
      return;
    }
    if (foreign(me)) {
      if (answers) this.apply(remote, answers, me, true);
      return;
    }
    await this.merge(remote, me);
  };

  /** Takes the newer of the service's copy and the local pair, pushing the local one if newer. */
  private async merge(remote: RemotePlan, me: string): Promise<void> {
    const answers = remote.answers;
    const local = stampMs(storage.read(STAMP_RECORD));
    const theirs = stampMs(remote.updated_at);
    if (answers && theirs > local) {
      if (unpushed()) this.keepEarlier();
      this.apply(remote, answers, me, false);
      return;
    }
    if (hasLocal() && (local > theirs || !answers)) {
      if (local === 0)
        this.own(() => storage.set(STAMP_KEY, new Date(this.deps.now()).toISOString()));
      await this.push();
      return;
    }
    this.landed();
  }

  private readonly onLocalWrite = (key: string): void => {
    if (this.ownWrites || (key !== PLAN_KEY && key !== JOURNEY_KEY)) return;
    this.own(() => storage.set(STAMP_KEY, new Date(this.deps.now()).toISOString()));
    const me = userId(currentSession());
    if (me !== null) this.setOwner(me);
    this.schedule();
  };

  private readonly onOnline = (): void => void this.pull();

  private readonly onVisibility = (): void => {
    if (this.deps.page.visibilityState !== 'hidden' || this.timer === undefined) return;
    this.cancel();
    void this.push();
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
