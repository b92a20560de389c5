// Plan sync: the plan and journey records follow a signed-in user across devices as one opaque
// pair on the service ("/me/plan"). A burst of local edits is pushed once, 1.5 s after the last;
// the pair is pulled at start, on sign-in and when the network returns; the newer stamp wins.
//
// The stamps are the devices' own clocks: a device whose clock runs ahead wins against a later
// edit made elsewhere, and two devices that push at once leave the service with whichever pair
// arrived last.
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
  onSession,
  onStorage,
  storage,
  type Session,
} from '../lib';

export const PLAN_KEY = 'tarnwick.plan';
export const JOURNEY_KEY = 'tarnwick.journey';
export const STAMP_KEY = 'tarnwick.plan.updated_at';
export const OWNER_KEY = 'tarnwick.plan.owner';
export const PUSH_DELAY_MS = 1500;
export const PUSH_FAILED_TEXT = 'plan sync: push failed';
export const FETCH_FAILED_TEXT = 'plan sync: fetch failed';

export interface PlanAnswers {
  plan: unknown;
  journey: unknown;
}

export interface RemotePlan {
  answers: PlanAnswers | null;
  updated_at: string | null;
}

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
}

export interface PlanSync {
  start(): void;
  stop(): void;
  pull(): Promise<void>;
  push(): Promise<void>;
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

function readRecord(key: string): unknown {
  return storage.get<unknown>(key, null);
}

export function createPlanSync(deps: PlanSyncDeps): PlanSync {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let ownWrites = false;
  const offs: (() => void)[] = [];

  const owner = (): string | null => {
    const o = storage.get<unknown>(OWNER_KEY, null);
    return typeof o === 'string' ? o : null;
  };
  /** Records left by another account than `me`. */
  const foreign = (me: string): boolean => {
    const o = owner();
    return o !== null && o !== me;
  };
  const hasLocal = () => readRecord(PLAN_KEY) !== null || readRecord(JOURNEY_KEY) !== null;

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

  const cancel = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  };

  const schedule = () => {
    cancel();
    if (!currentSession()) return;
    timer = setTimeout(() => {
      timer = undefined;
      void push();
    }, PUSH_DELAY_MS);
  };

  async function push(): Promise<void> {
    const me = userId(currentSession());
    if (me === null || foreign(me)) return;
    const stamp = storage.get<unknown>(STAMP_KEY, null);
    const sent =
      typeof stamp === 'string' && stamp !== '' ? stamp : new Date(deps.now()).toISOString();
    const answers: PlanAnswers = { plan: readRecord(PLAN_KEY), journey: readRecord(JOURNEY_KEY) };
    try {
      await deps.putRemote(answers, sent);
    } catch (e) {
      deps.log(PUSH_FAILED_TEXT, errorText(e));
      return;
    }
    if (userId(currentSession()) === me) setOwner(me);
  }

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
      storage.set(OWNER_KEY, me);
    });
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
      return;
    }
    // The account may have changed while the answer was on its way.
    if (userId(currentSession()) !== me || !remote) return;
    const answers = remote.answers && typeof remote.answers === 'object' ? remote.answers : null;
    if (foreign(me)) {
      if (answers) apply(remote, answers, me, true);
      return;
    }
    const local = stampMs(storage.get<unknown>(STAMP_KEY, null));
    const theirs = stampMs(remote.updated_at);
    if (answers && theirs > local) {
      apply(remote, answers, me, false);
      return;
    }
    if (hasLocal() && (local > theirs || !answers)) {
      if (local === 0) own(() => storage.set(STAMP_KEY, new Date(deps.now()).toISOString()));
      await push();
    }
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
  };
}

/** The service's calls of plan sync. */
export function getRemotePlan(): Promise<RemotePlan | undefined> {
  return apiRequest<RemotePlan>('GET', '/me/plan');
}

export async function putRemotePlan(answers: PlanAnswers, updatedAt: string): Promise<void> {
  await apiRequest('PUT', '/me/plan', { answers, updated_at: updatedAt });
}

let started = false;

/** Starts plan sync once per page; the browser preview has no service and starts nothing. */
export function startPlanSync(): void {
  if (started || !hasServer()) return;
  started = true;
  createPlanSync({
    getRemote: getRemotePlan,
    putRemote: putRemotePlan,
    now: () => Date.now(),
    hash: () => location.hash,
    target: window,
    page: document,
    log: (text, detail) => console.warn(text, detail),
  }).start();
}
