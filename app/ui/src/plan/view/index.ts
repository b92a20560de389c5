// The plan view for /plan, /journey and the default route: a welcome screen, the question flow,
// the section editors and the dashboard, over the plan record saved after every answer.
import './plan.css';
import { loadingIndicator, navigate } from '../../lib';
import type { CountyProfile } from '../../lib/types';
import type { RouteArgs } from '../../lib/view';
import { geoReady } from '../../geo/geo';
import { loadAllCounties, type CountyRow } from '../../explore/counties';
import {
  designSummary,
  loadPlan,
  lookupCounty,
  savePlan,
  type PlanDesign,
  type PlanRecord,
} from '../model';
import { REAL_DEPS, type PlanCtx, type PlanDeps, type ViewState } from './context';
import { firstQuestionOf, isSectionId, QUESTION_COUNT } from './data';
import { dashboardScreen } from './dashboard';
import { editorScreen } from './editor';
import { flowScreen } from './flow';
import { welcomeScreen } from './welcome';

/** The screen a visit opens on: ?edit=<section>, else ?step=<section>, else the dashboard once started. */
export function initialState(plan: PlanRecord, query: Record<string, string>): ViewState {
  if (isSectionId(query.edit)) return { kind: 'edit', section: query.edit };
  if (isSectionId(query.step)) return { kind: 'flow', index: firstQuestionOf(query.step) };
  return plan.started ? { kind: 'dash' } : { kind: 'welcome' };
}

/** The Simulator's address with the plan's county, dwelling and tier, each only when set. */
export function simRoute(plan: PlanRecord): string {
  const q = new URLSearchParams();
  const county = plan.where.shortlist[0];
  if (county) q.set('county', county);
  if (plan.what.dwelling) q.set('dwelling', plan.what.dwelling);
  if (plan.how.tier) q.set('tier', plan.how.tier);
  const text = q.toString();
  return text ? `/sim?${text}` : '/sim';
}

interface Loaded {
  county: CountyProfile | null;
  design: PlanDesign | null;
}

/** The first county (none when the list is empty or the lookup fails) and the design summary. */
async function loadFirst(plan: PlanRecord): Promise<Loaded> {
  const code = plan.where.shortlist[0];
  const county = code ? await lookupCounty(code).catch(() => null) : null;
  const people = plan.who.household ? Math.max(1, plan.who.adults + plan.who.children) : null;
  const design = await designSummary(county, people).catch(() => null);
  return { county, design };
}

function scrollTop(container: HTMLElement): void {
  container.scrollTop = 0;
  const view = container.closest('.view');
  if (view instanceof HTMLElement) view.scrollTop = 0;
  if (document.scrollingElement) document.scrollingElement.scrollTop = 0;
}

export async function Plan(
  container: HTMLElement,
  route: RouteArgs,
  deps: PlanDeps = REAL_DEPS,
): Promise<() => void> {
  let mounted = true;
  const root = document.createElement('div');
  root.className = 'plan-view';
  root.dataset.view = 'Plan';
  container.append(root);

  const plan = loadPlan();
  let state: ViewState = { kind: 'welcome' };
  let listeners: (() => void)[] = [];
  // Text boxes' pending saves: run at once when the screen changes or the view is left, so that
  // nothing typed is lost and the next screen shows it.
  const pending = new Map<number, { run: () => void; cancel: () => void }>();
  const flushPending = () => {
    for (const { run, cancel } of [...pending.values()]) {
      cancel();
      run();
    }
  };
  let nextTimer = 0;
  let countiesLoad: Promise<CountyRow[]> | null = null;
  let loadTicket = 0;

  const ctx: PlanCtx = {
    plan,
    county: null,
    design: null,
    deps,
    alive: () => mounted && container.isConnected,
    answered() {
      if (!ctx.alive()) return;
      savePlan(plan);
      for (const redraw of [...listeners]) redraw();
    },
    onAnswer(redraw) {
      listeners.push(redraw);
    },
    later<A extends unknown[]>(fn: (...args: A) => void, ms: number) {
      const id = ++nextTimer;
      return (...args: A) => {
        pending.get(id)?.cancel();
        const run = () => {
          pending.delete(id);
          fn(...args);
        };
        pending.set(id, { run, cancel: deps.schedule(run, ms) });
      };
    },
    go(next) {
      flushPending();
      state = next;
      render();
      scrollTop(container);
    },
    refresh() {
      render();
    },
    shortlistChanged() {
      savePlan(plan);
      render();
      void reload();
    },
    openSim() {
      navigate(simRoute(plan));
    },
    openQuestion(index) {
      ctx.go({ kind: 'flow', index: Math.min(QUESTION_COUNT - 1, Math.max(0, index)) });
    },
    counties() {
      countiesLoad ??= loadAllCounties();
      // A failed load is asked again on the next need.
      countiesLoad.catch(() => {
        countiesLoad = null;
      });
      return countiesLoad;
    },
  };

  function render(): void {
    if (!ctx.alive()) return;
    listeners = [];
    let screen: HTMLElement;
    switch (state.kind) {
      case 'welcome':
        screen = welcomeScreen(ctx);
        break;
      case 'flow':
        screen = flowScreen(ctx, state.index);
        break;
      case 'edit':
        screen = editorScreen(ctx, state.section);
        break;
      default:
        screen = dashboardScreen(ctx);
    }
    root.className = `plan-view plan-${state.kind}`;
    root.replaceChildren(screen);
  }

  /** Loads the first county and the design again; an older load that answers late is dropped. */
  async function reload(): Promise<void> {
    const ticket = ++loadTicket;
    const loaded = await loadFirst(plan);
    if (!ctx.alive() || ticket !== loadTicket) return;
    ctx.county = loaded.county;
    ctx.design = loaded.design;
    render();
  }

  root.append(loadingIndicator('Opening your plan'));
  const first = await loadFirst(plan);
  await geoReady();
  if (!ctx.alive()) {
    mounted = false;
    return () => undefined;
  }
  ctx.county = first.county;
  ctx.design = first.design;
  state = initialState(plan, route.query);
  render();

  return () => {
    flushPending();
    mounted = false;
    root.remove();
  };
}
