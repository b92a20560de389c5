// The tour player: a letterboxed layer over the designer, the camera flown or cut to each beat
// and drifting through it while the guide speaks the beat's line, until the beats run out or
// the tour is skipped, escaped or aborted.
import { Cancels, type ReelClock } from '../intro/clock';
import type { CaptionBox } from '../intro/speak';
import { beatPose, cubicInOut, distance, flightPose, liftOf, poseOf, smoothstep } from './camera';
import type { Pose, TourBeat } from './types';
import './tour.css';

export const SKIP_TEXT = 'Skip tour ›';
export const READY_TEXT = 'Getting your tour ready…';
export const PLAYER_MS = {
  firstLineWait: 9000,
  firstFlight: 2800,
  flight: 2000,
  /** A beat's drift outlasts its line by this much. */
  afterLine: 700,
  leave: 650,
  flash: 320,
};
/** Within this distance (m) of a beat's start the camera is placed, not flown. */
const PLACE_WITHIN_M = 1;

/** What the player moves in the designer. */
export interface PlayerScene {
  root: HTMLElement;
  pose(): Pose;
  place(pose: Pose): void;
  setTime(hour: number): void;
  animateTime(hour: number): void;
  controls(on: boolean): void;
  cutaway(uid: string, on: boolean): void;
}

/** The guide's voice: plays a line and answers its duration in ms once it has started. */
export interface PlayerVoice {
  play(text: string, stopped: () => boolean): Promise<number>;
  stop(): void;
}

export interface PlayerOptions {
  clock: ReelClock;
  voice: PlayerVoice;
  captions: CaptionBox;
  /** Asks for a line's speech ahead; resolves when it is ready (or known to be absent). */
  prefetch(text: string): Promise<unknown>;
  /** Runs when the first beat begins, and at the latest when the tour stops. */
  onBegin(): void;
  signal?: AbortSignal;
  /** The window Escape is heard on. */
  keys?: Pick<Window, 'addEventListener' | 'removeEventListener'>;
}

export interface PlayResult {
  aborted: boolean;
}

interface Layer {
  root: HTMLElement;
  note: HTMLElement;
  flash: HTMLElement;
  skip: HTMLButtonElement;
}

function makeLayer(doc: Document, captions: CaptionBox): Layer {
  const root = doc.createElement('div');
  root.className = 'tour-layer';
  const bar = (side: string) => {
    const el = doc.createElement('div');
    el.className = `tour-bar ${side}`;
    return el;
  };
  const flash = doc.createElement('div');
  flash.className = 'tour-flash';
  const skip = doc.createElement('button');
  skip.type = 'button';
  skip.className = 'tour-skip';
  skip.textContent = SKIP_TEXT;
  const note = doc.createElement('div');
  note.className = 'tour-note';
  note.textContent = READY_TEXT;
  root.append(flash, bar('top'), bar('bottom'), skip, note, captions.root);
  return { root, note, flash, skip };
}

/** Resolves after `ms`, or at once when `promise` settles first. */
function within(clock: ReelClock, ms: number, promise: Promise<unknown>): Promise<void> {
  return new Promise((resolve) => {
    const cancel = clock.after(ms, resolve);
    void promise.then(
      () => (cancel(), resolve()),
      () => (cancel(), resolve()),
    );
  });
}

/** Plays the beats; resolves once the layer is gone and the controls are back. */
export function playTour(
  beats: readonly TourBeat[],
  scene: PlayerScene,
  o: PlayerOptions,
): Promise<PlayResult> {
  if (!beats.length) {
    o.onBegin();
    return Promise.resolve({ aborted: !!o.signal?.aborted });
  }
  return new Player(beats, scene, o).run();
}

class Player {
  private readonly timers = new Cancels();
  private readonly layer: Layer;
  private stopped = false;
  private aborted = false;
  private begun = false;
  private open: string | null = null;
  private wake: (() => void) | null = null;
  private done!: (r: PlayResult) => void;
  private readonly keys: NonNullable<PlayerOptions['keys']>;

  constructor(
    private readonly beats: readonly TourBeat[],
    private readonly scene: PlayerScene,
    private readonly o: PlayerOptions,
  ) {
    this.layer = makeLayer(scene.root.ownerDocument, o.captions);
    this.keys = o.keys ?? window;
  }

  private readonly onKey = (e: Event) => {
    if ((e as KeyboardEvent).key !== 'Escape') return;
    e.preventDefault();
    e.stopPropagation();
    this.stop();
  };

  private readonly onAbort = () => {
    this.aborted = true;
    this.stop();
  };

  run(): Promise<PlayResult> {
    const finished = new Promise<PlayResult>((resolve) => (this.done = resolve));
    const { scene, o, layer } = this;
    scene.root.append(layer.root);
    o.captions.hide();
    this.timers.add(o.clock.frame(() => layer.root.classList.add('shown')));
    layer.skip.addEventListener('click', () => this.stop());
    this.keys.addEventListener('keydown', this.onKey, true);
    o.signal?.addEventListener('abort', this.onAbort);
    if (o.signal?.aborted) this.onAbort();
    scene.controls(false);
    const asked = this.beats.map((b) => o.prefetch(b.text));
    void this.play(asked[0]).catch((err: unknown) => {
      console.error('[tour]', err);
      this.stop();
    });
    return finished;
  }

  private begin(): void {
    if (this.begun) return;
    this.begun = true;
    this.o.onBegin();
  }

  private async play(first: Promise<unknown>): Promise<void> {
    await within(this.o.clock, PLAYER_MS.firstLineWait, first);
    this.layer.note.hidden = true;
    for (let i = 0; i < this.beats.length && !this.stopped; i++) await this.beat(i);
    this.stop();
  }

  private async beat(i: number): Promise<void> {
    const { scene, o } = this;
    const beat = this.beats[i];
    o.captions.clear();
    if (i === 0 || beat.cut) scene.setTime(beat.time);
    else scene.animateTime(beat.time);
    const start = poseOf(beat.from);
    const here = scene.pose();
    if (distance(here.p, start.p) < PLACE_WITHIN_M) {
      this.begin();
      scene.place(start);
    } else if (beat.cut && i > 0) {
      this.flashCut();
      scene.place(start);
    } else {
      this.begin();
      o.captions.hide();
      const ms = i === 0 ? PLAYER_MS.firstFlight : PLAYER_MS.flight;
      const lift = liftOf(beat, here, start);
      await this.animate(ms, (k) => scene.place(flightPose(here, start, cubicInOut(k), lift)));
    }
    if (this.stopped) return;
    if (beat.inside) {
      this.open = beat.inside;
      scene.cutaway(beat.inside, true);
    }
    const ms = await o.voice.play(beat.text, () => this.stopped);
    if (!this.stopped)
      await this.animate(ms + PLAYER_MS.afterLine, (k) =>
        scene.place(beatPose(beat.from, beat.to, smoothstep(k))),
      );
    this.leave();
  }

  private leave(): void {
    if (this.open) this.scene.cutaway(this.open, false);
    this.open = null;
  }

  private flashCut(): void {
    const { flash } = this.layer;
    flash.classList.remove('on');
    void flash.offsetWidth;
    flash.classList.add('on');
    this.timers.after(this.o.clock, PLAYER_MS.flash, () => flash.classList.remove('on'));
  }

  /** Calls step with 0..1 on every frame over ms; resolves at the end or when stopped. */
  private animate(ms: number, step: (k: number) => void): Promise<void> {
    const { clock } = this.o;
    const t0 = clock.now();
    return new Promise((resolve) => {
      this.wake = resolve;
      const tick = () => {
        if (this.stopped) return resolve();
        const k = Math.min(1, (clock.now() - t0) / ms);
        step(k);
        if (k >= 1) return resolve();
        this.timers.add(clock.frame(tick));
      };
      tick();
    });
  }

  /** Ends the tour once: the voice stops, the beat is left, the layer fades and goes. */
  stop(): void {
    if (this.stopped) return;
    this.stopped = true;
    this.begin();
    this.o.voice.stop();
    this.leave();
    this.wake?.();
    this.timers.clear();
    this.keys.removeEventListener('keydown', this.onKey, true);
    this.o.signal?.removeEventListener('abort', this.onAbort);
    this.layer.root.classList.add('leaving');
    this.o.clock.after(PLAYER_MS.leave, () => {
      this.layer.root.remove();
      this.o.captions.hide();
      this.scene.controls(true);
      this.done({ aborted: this.aborted });
    });
  }
}
