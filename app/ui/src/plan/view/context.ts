// What every part of the plan view shares: the plan being edited, the first county and the design
// summary, the injected timers, and the ways to save, redraw and move between screens.
import type { CountyProfile } from '../../lib/types';
import type { CountyRow } from '../../explore/counties';
import type { PlanDesign, PlanRecord } from '../model';
import type { QuestionKey, SectionId } from './data';

export type ViewState =
  | { kind: 'welcome' }
  | { kind: 'flow'; index: number }
  | { kind: 'edit'; section: SectionId }
  | { kind: 'dash' };

/** The timers and clock the view uses, injected so that tests can drive them. */
export interface PlanDeps {
  /** Runs fn after ms; answers the function that cancels it. */
  schedule(fn: () => void, ms: number): () => void;
  now(): number;
}

export const REAL_DEPS: PlanDeps = {
  schedule(fn, ms) {
    const id = setTimeout(fn, ms);
    return () => clearTimeout(id);
  },
  now: () => Date.now(),
};

/** Text boxes save this long after the last keystroke. */
export const TEXT_SAVE_MS = 250;
/** The county search runs this long after the last keystroke. */
export const SEARCH_DELAY_MS = 180;

export interface PlanCtx {
  plan: PlanRecord;
  /** The first shortlisted county, when it could be looked up. */
  county: CountyProfile | null;
  design: PlanDesign | null;
  deps: PlanDeps;
  /** False once the view was left: late answers then change nothing. */
  alive(): boolean;
  /** Saves the plan and redraws what depends on the answers (steppers, checklists, budget). */
  answered(): void;
  /** Registers a redraw for the next answers; the list is emptied on every page render. */
  onAnswer(redraw: () => void): void;
  /**
   * A function that calls fn ms after its last call; pending calls run when the view is left,
   * so that nothing typed is lost.
   */
  later<A extends unknown[]>(fn: (...args: A) => void, ms: number): (...args: A) => void;
  go(state: ViewState): void;
  /** Redraws the current screen where it is (no scrolling). */
  refresh(): void;
  /** The shortlist or its order changed: saves, reloads the first county and the design, redraws. */
  shortlistChanged(): void;
  /** Opens the Simulator with the plan's county, dwelling and tier. */
  openSim(): void;
  /** Every county of the open pack, loaded on first need and kept while the view is shown. */
  counties(): Promise<CountyRow[]>;
  /** Opens a question, by index into the flow. */
  openQuestion(index: number): void;
}

/** One part of a section editor, named by the question that shows it alone. */
export interface EditorPart {
  key: QuestionKey;
  build: () => HTMLElement;
}
