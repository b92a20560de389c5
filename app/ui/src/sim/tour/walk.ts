// The onboarding walk: the title screen, the survey, the plan reveal and the guided tour of the
// homestead built from the answers, over one host that reaches the reel, the survey, the reveal
// and the move-plan sheet. The walk owns the designer's walk marks and its keys while it runs.
import type { ReelClock } from '../intro/clock';
import type { TitleResult } from '../intro/title-screen';
import type { PlanFigures } from '../move/figures';
import type { MoveInputs } from '../move/types';
import { CINE_MARK, SURVEYING_MARK } from './tour';

/** Times of the walk (ms) and the music's levels. */
export const WALK_MS = {
  /** Skip to simulator: the reel fades out. */
  skipFade: 600,
  /** The reveal's music level is reached over this. */
  revealDuck: 1500,
  /** The survey closes and the film goes this long after the reveal is up. */
  surveyAway: 700,
  detailLimit: 15_000,
  groundLimit: 12_000,
  retrofitRevealFade: 900,
  retrofitStop: 2000,
  /** The reveal fades while the tour's first beat begins. */
  tourRevealFade: 1600,
  /** Whatever is left of the reveal after the tour. */
  afterTourRevealFade: 400,
  afterTourStop: 3000,
  /** Ending the walk for the start form stops the reel over this. */
  startFormStop: 800,
};
export const REVEAL_MUSIC_LEVEL = 0.45;

/** What the walk asks of the intro reel. */
export interface WalkReel {
  duck(level: number, ms: number): void;
  stop(fadeMs: number): void;
  hidePicture(): void;
}

/** What the walk asks of the plan reveal. */
export interface WalkReveal {
  show(figures: PlanFigures): Promise<void>;
  fadeOut(ms: number): Promise<void>;
}

/** The designer as the walk reaches it: the sheet, survey, reel, reveal and scene. */
export interface WalkHost {
  readonly root: HTMLElement;
  readonly clock: ReelClock;
  /** False once the designer has left the page. */
  live(): boolean;
  /** A move plan has been deployed. */
  deployed(): boolean;
  showCard(): void;
  hideCard(): void;
  /** Opens the move-plan sheet's start form. */
  openStart(): void;
  /** The designer's reel, made on the root the first time. */
  reel(): WalkReel;
  /** Shows the title screen over the reel; resolves with how it ended. */
  title(): Promise<TitleResult>;
  startSurvey(): void;
  closeSurvey(): void;
  /** Puts the plan reveal up for the user's first name. */
  reveal(name: string | null): WalkReveal;
  /** The move-plan sheet takes the inputs and builds the homestead (at most 25 s). */
  takeInputs(inputs: MoveInputs): Promise<void>;
  /** The plan figures of the sheet's current financing and inputs. */
  figures(): PlanFigures;
  whenDetailed(limitMs: number): Promise<void>;
  /** Reloads the ground for the inputs' pin; resolves when it is in (or failed). */
  reloadGround(): Promise<void>;
  /** Builds the tour's lines and asks for their speech ahead. */
  speakAhead(figures: PlanFigures): void;
  clearForTour(): void;
  /** Plays the tour; `onBegin` runs when its first beat begins. */
  tour(figures: PlanFigures, onBegin: () => void): Promise<void>;
  log(message: string, detail?: unknown): void;
}

/** The user's first name as the survey gave it, or none. */
export function firstName(inputs: Pick<MoveInputs, 'who'>): string | null {
  return (inputs.who ?? '').trim() || null;
}

export class Walk {
  private reelMade: WalkReel | null = null;
  private walking = false;

  constructor(private readonly host: WalkHost) {}

  /** True from the title screen until the walk ends: the designer's keys wait. */
  get running(): boolean {
    return this.walking;
  }

  private mark(on: boolean): void {
    const marks = this.host.root.classList;
    if (on) marks.add(SURVEYING_MARK);
    else marks.remove(SURVEYING_MARK, CINE_MARK);
  }

  private wait(ms: number): Promise<void> {
    return new Promise((resolve) => this.host.clock.after(ms, resolve));
  }

  /** The title screen, then the survey, or the designer when skipped. */
  async startWalk(): Promise<void> {
    this.walking = true;
    this.host.hideCard();
    this.mark(true);
    this.reelMade ??= this.host.reel();
    const ended = await this.host.title();
    if (!this.host.live()) return;
    if (ended === 'sim') this.skipToSim();
    else this.host.startSurvey();
  }

  /** Leaves the walk for the designer (also the survey's way out). */
  skipToSim(): void {
    this.reelMade?.stop(WALK_MS.skipFade);
    this.mark(false);
    this.walking = false;
    if (this.host.deployed()) this.host.showCard();
  }

  /** The survey's finish: the reveal, the homestead built, then the tour over it. */
  async finishWalk(inputs: MoveInputs): Promise<void> {
    const { host } = this;
    this.walking = true;
    const reel = (this.reelMade ??= host.reel());
    const reveal = host.reveal(firstName(inputs));
    reel.duck(REVEAL_MUSIC_LEVEL, WALK_MS.revealDuck);
    host.clock.after(WALK_MS.surveyAway, () => {
      host.closeSurvey();
      reel.hidePicture();
    });
    await host.takeInputs(inputs);
    if (!host.live()) return;
    const detailed = host.whenDetailed(WALK_MS.detailLimit);
    const ground = inputs.pin ? host.reloadGround() : Promise.resolve();
    if (inputs.mode === 'retrofit') {
      void reveal.fadeOut(WALK_MS.retrofitRevealFade);
      reel.stop(WALK_MS.retrofitStop);
      this.endWalk(true);
      return;
    }
    const figures = host.figures();
    void detailed.then(() => host.live() && host.speakAhead(figures));
    await reveal.show(figures);
    await detailed;
    await Promise.race([ground, this.wait(WALK_MS.groundLimit)]);
    if (!host.live()) return;
    host.clearForTour();
    try {
      await host.tour(figures, () => void reveal.fadeOut(WALK_MS.tourRevealFade));
    } catch (err) {
      host.log('[sim] the tour', err);
    }
    void reveal.fadeOut(WALK_MS.afterTourRevealFade);
    if (!host.live()) return;
    reel.stop(WALK_MS.afterTourStop);
    this.endWalk(true);
  }

  /** Ends the walk: the move-plan card shows, or the reel stops and the start form opens. */
  endWalk(showCard: boolean): void {
    this.mark(false);
    this.walking = false;
    if (showCard) {
      this.host.showCard();
      return;
    }
    this.reelMade?.stop(WALK_MS.startFormStop);
    this.host.openStart();
  }
}
