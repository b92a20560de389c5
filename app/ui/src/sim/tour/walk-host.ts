// The walk as a part of the designer: its host over the move-plan sheet, the survey, the intro
// reel, the plan reveal and the tour scene; the survey's finish and way out wired to the walk;
// and the walk started once the design is in, outside review, while no move plan is deployed
// (or the address asks for the survey).
import type { SimComponent } from '../app/part';
import type { CountyClimate } from '../app/options';
import { pageReelClock, type ReelClock } from '../intro/clock';
import { IntroReel } from '../intro/intro-reel';
import { CaptionBox, GuideVoice, speakLine, type Duckable } from '../intro/speak';
import { showTitleScreen } from '../intro/title-screen';
import { planFigures, placeText, type PlanFigures } from '../move/figures';
import { showPlanReveal } from '../move/reveal';
import { deployOf } from '../move/sheet/component';
import type { DeploySheet } from '../move/sheet/sheet';
import { shiftedRoad } from '../move/sheet/road';
import { surveyOf, type SurveyPart } from '../survey/component';
import { tourBeats } from './beats';
import { designerTourScene, type TourSceneApp } from './scene';
import { tour, type TourInput } from './tour';
import { Walk, type WalkHost } from './walk';
import { whenDetailed, type DetailedApp } from './detailed';
import { clearForTour, endTourClearing, type ClearScene } from './walk-scene';

/** The address key that asks for the walk even after a deploy. */
export const SURVEY_FLAG = 'survey';
/** The development page's own tour plays over the lot instead of the walk. */
const SAMPLE_TOUR_FLAG = 'tour';

/** What the walk reads of the designer. */
export type WalkApp = TourSceneApp &
  DetailedApp &
  ClearScene & {
    readonly opts: { readonly county?: CountyClimate };
    readonly cleanup: (() => void)[];
    readonly isDisposed: boolean;
    readonly review: boolean;
    readonly parts: ReadonlyMap<string, unknown>;
    readonly ground: { loadGround(): Promise<void> };
    readonly deps: { log(message: string, detail?: unknown): void };
    flags(): URLSearchParams;
    open(url: string): void;
  };

/** The tour's answers, county and figures from the sheet and the designer. */
export function tourInputOf(app: WalkApp, sheet: DeploySheet, figures: PlanFigures): TourInput {
  const county = app.opts.county;
  const inputs = sheet.inputs;
  return {
    inputs,
    county: county
      ? { name: county.name, state: county.state, rainfall_in: county.rainfall_in }
      : null,
    figures: { upfront: figures.upfront, days: figures.days },
    moveInMonth: sheet.summary.moveInMonth,
    householdSize: inputs.adults + inputs.kids,
  };
}

/**
 * Plays the tour over the designer with the guide's captions and voice, the music ducked under
 * each line; closing the designer aborts it.
 */
export function playOverDesigner(
  app: WalkApp,
  input: TourInput,
  music: Duckable,
  onBegin: () => void,
): Promise<void> {
  const ctrl = new AbortController();
  app.cleanup.push(() => ctrl.abort());
  const captions = new CaptionBox(document);
  const voice = new GuideVoice({ box: captions, music });
  return tour(
    designerTourScene(app),
    input,
    {
      clock: pageReelClock,
      voice: { play: (text, stopped) => voice.play(text, stopped), stop: () => voice.stop() },
      captions,
      prefetch: (text) => speakLine(text),
      signal: ctrl.signal,
    },
    onBegin,
  );
}

/** The plan figures of the sheet's current financing and inputs, placed in the designer's county. */
function figuresOf(app: WalkApp, sheet: DeploySheet): PlanFigures {
  const today = sheet.today();
  const county = app.opts.county;
  const road = shiftedRoad(sheet.host.scene(), sheet.inputs, county, sheet.state.marks, today);
  return planFigures(road, sheet.inputs, placeText(county), today);
}

/** The walk's host over a designer that has the sheet and the survey. */
export function designerWalkHost(
  app: WalkApp,
  sheet: DeploySheet,
  survey: SurveyPart,
  clock: ReelClock = pageReelClock,
): WalkHost & { readonly made: IntroReel | null; dispose(): void } {
  let reel: IntroReel | null = null;
  const ending = new AbortController();
  const makeReel = () => (reel ??= new IntroReel(app.root, { clock }));
  return {
    root: app.root,
    clock,
    get made() {
      return reel;
    },
    live: () => !app.isDisposed,
    deployed: () => sheet.deployed,
    showCard: () => sheet.showCard(),
    hideCard: () => sheet.hideCard(),
    openStart: () => sheet.showStart(),
    reel: makeReel,
    title: () => showTitleScreen(app.root, makeReel(), { clock, signal: ending.signal }),
    startSurvey: () => survey.start(),
    closeSurvey: () => survey.wizard.close(),
    reveal: (name) => showPlanReveal(app.root, name, { open: (url) => app.open(url) }),
    takeInputs: (inputs) => sheet.fromSurvey(inputs),
    figures: () => figuresOf(app, sheet),
    whenDetailed: (ms) => whenDetailed(app, ms),
    reloadGround: () => app.ground.loadGround(),
    speakAhead: (figures) => {
      const scene = designerTourScene(app);
      const beats = tourBeats({
        ...tourInputOf(app, sheet, figures),
        items: scene.items(),
        ground: scene.ground,
        lotAcres: scene.lotAcres(),
      });
      for (const b of beats) void speakLine(b.text);
    },
    clearForTour: () => clearForTour(app),
    tour: async (figures, onBegin) => {
      await playOverDesigner(app, tourInputOf(app, sheet, figures), makeReel(), onBegin);
      if (!app.isDisposed) endTourClearing(app);
    },
    log: (message, detail) => app.deps.log(message, detail),
    dispose: () => {
      ending.abort();
      reel?.dispose();
    },
  };
}

export interface WalkPart extends SimComponent {
  readonly walk: Walk;
  startWalk(): void;
}

/** Whether the designer starts the walk on opening. */
export function walkWanted(app: WalkApp, sheet: DeploySheet): boolean {
  const flags = app.flags();
  if (app.review || flags.has(SAMPLE_TOUR_FLAG)) return false;
  return !sheet.deployed || flags.has(SURVEY_FLAG);
}

/** The walk part; without the move-plan sheet or the survey there is no walk. */
export function createWalk(app: WalkApp): WalkPart | SimComponent {
  const sheet = deployOf(app);
  const survey = surveyOf(app);
  if (!sheet || !survey) return {};
  const host = designerWalkHost(app, sheet, survey);
  const walk = new Walk(host);
  const start = () => void walk.startWalk();
  survey.wire({
    finish: (inputs) => walk.finishWalk(inputs),
    cancel: () => walk.skipToSim(),
  });
  return {
    walk,
    startWalk: start,
    opened: () => {
      if (walkWanted(app, sheet)) start();
    },
    holdsKeys: () => walk.running,
    dispose: () => host.dispose(),
  };
}

/** The designer's walk part, when present. */
export function walkOf(app: { parts: ReadonlyMap<string, unknown> }): WalkPart | undefined {
  const part = app.parts.get('walk') as Partial<WalkPart> | undefined;
  return part?.walk ? (part as WalkPart) : undefined;
}
