// The intro reel's clock arithmetic, kept free of elements and timers: where the beats fall, when the
// film starts and where it should be, how far a drifting medium is nudged, the music loop's seam
// and cross-fade, the title screen's schedule, and how long a spoken line reads. Times are in
// seconds unless a name ends in `Ms`.
import { clamp } from '../world/sky';

/** Figures the three media files are cut to. */
export const REEL_TIMING = {
  /** Offset of the first beat in the music file. */
  phase: 0.047,
  /** One beat at 85 beats a minute (60 / 85). */
  beat: 0.7058823529411765,
  /** End of the film's 8-beat opening; from here the film loops. */
  loop0: 5.6471,
  /** End of the film's loop. */
  total: 73.4118,
} as const;

/** The music file loops every 284 beats, measured from `phase`. */
export const MUSIC_LOOP_BEATS = 284;
export const MUSIC_LOOP_S = MUSIC_LOOP_BEATS * REEL_TIMING.beat;

/** The music loop's timers and its cross-fade over the seam. */
export const MUSIC_LOOP = {
  checkMs: 50,
  /** The next loop starts once the playing element is this close to the loop point. */
  earlyS: 0.03,
  /**
   * The other element is moved to where the loop resumes this long before the hand-over and held
   * paused: a browser takes a few tenths of a second to seek, and started right after a seek the
   * element would lag the playing one by that much all through the cross-fade.
   */
  prepareS: 2,
  /**
   * A started element is read again this long after `play` to learn how late it really began
   * (a browser starts its audio some tenths of a second after the call); the waiting element is
   * placed that far ahead. A lag over `lagCapS` is not believed.
   */
  lagReadS: 0.5,
  lagCapS: 0.5,
  fadeBeats: 4,
  fadeStepMs: 30,
} as const;

/** Levels of the sound (0..1); every element plays at `scale` × level × gain. */
export const SOUND = {
  scale: 0.3,
  /** The music's level at start and when the reel starts the music without a level. */
  musicLevel: 0.9,
  /** The effects track plays at this share of `scale`. */
  effects: 0.85,
  /** The music under a spoken line, and how fast it gets there. */
  duckLevel: 0.08,
  duckMs: 250,
  /** The music after a spoken line, and how fast it gets back. */
  afterLineLevel: 0.35,
  afterLineMs: 700,
  /** A duck given no time. */
  duckDefaultMs: 800,
  /** `stop` without a fade time. */
  stopFadeMs: 1600,
  /** The effects' fade when the picture goes. */
  hidePictureFadeMs: 1200,
} as const;

/** How the film is held in step with the music. */
export const FILM_SYNC = {
  /** A drift past this is seeked, not nudged. */
  seekOverS: 0.5,
  /**
   * A drift within this is left alone (rate 1): media clocks read in coarse steps, and leaning on
   * that jitter would change the rate on most frames, each change costly to the media pipeline.
   */
  settledS: 0.04,
  /**
   * A running medium's clock is read this often; in between, its position is carried on the
   * page's clock at its rate (a read can stall the page while the media thread is busy).
   */
  readEveryS: 0.25,
  /** At most one hard seek of a medium within this time. */
  seekGapS: 2,
  /** Rate change per second of drift, and its bound either way. */
  rateGain: 0.5,
  rateLimit: 0.08,
} as const;

/** The media element's ready states the sync looks at. */
export const HAVE_CURRENT_DATA = 2;
export const HAVE_FUTURE_DATA = 3;

/** The title screen's times, in seconds unless named otherwise. */
export const TITLE = {
  /** Added to the time until the next beat when Begin is pressed. */
  beginMarginS: 0.05,
  /** The drawing never starts sooner than this after Begin: a beat later instead. */
  minLeadS: 0.55,
  /** The mark draws over this many beats before the film shows. */
  drawBeats: 8,
  /** The film is scheduled this long before the end of the drawing. */
  filmLeadS: 1.6,
  /** The iris opens this long before the end of the drawing… */
  irisLeadS: 0.1,
  /** …over this time, to this share of the larger window side, with a soft edge of this share
   * of the smaller side, while the centre grows to `centreScale` and fades. */
  irisMs: 2200,
  irisReach: 1.4,
  irisEdge: 0.09,
  centreScale: 1.35,
  /** The screen is removed this long after the end of the drawing. */
  endAfterS: 2.6,
} as const;

/** How a spoken line is paced. */
export const LINE = {
  /** The shortest reading time, and the words read per second. */
  minReadMs: 2600,
  wordsPerS: 2.6,
  /** Captions light word by word over this share of the line, never faster than `minWordMs`. */
  wordShare: 0.92,
  minWordMs: 60,
  /** How long a line waits for its audio, and for the audio's duration. */
  audioWaitMs: 4000,
  durationWaitMs: 2500,
} as const;

/**
 * A clock within this of a beat counts as on it: media clocks step in far coarser units, and
 * `phase + k × beat` rarely lands exactly on a float.
 */
const ON_BEAT_S = 1e-6;

/** The index of the first grid point at or after `clock` on a grid of `unit` from `phase`. */
function nextIndex(clock: number, unit: number): number {
  return Math.ceil((clock - REEL_TIMING.phase - ON_BEAT_S) / unit);
}

/**
 * Seconds until the music clock next reaches a multiple of `beats` beats after `phase`; 0 on such
 * a point. Before `phase` the next point is `phase` itself.
 */
export function untilBeat(clock: number, beats = 1): number {
  const unit = beats * REEL_TIMING.beat;
  const left = REEL_TIMING.phase + nextIndex(clock, unit) * unit - clock;
  return left <= ON_BEAT_S ? 0 : left;
}

/**
 * The film's start on the music clock for `play` with a delay: the first beat at or after
 * clock + delay, never before the first beat of the music.
 */
export function filmStart(clock: number, delay = 0): number {
  const k = nextIndex(clock + delay, REEL_TIMING.beat);
  return REEL_TIMING.phase + Math.max(0, k) * REEL_TIMING.beat;
}

/** The film's time for `e` seconds of reel: the opening once, then the loop over and over. */
export function loopTarget(e: number): number {
  const { loop0, total } = REEL_TIMING;
  if (e < loop0) return e;
  return loop0 + ((e - loop0) % (total - loop0));
}

/** Where film and effects should be at `clock` for a reel started at `start`. */
export function filmTarget(clock: number, start: number): number {
  return loopTarget(Math.max(0, clock - start));
}

/** Whether the film waits: the music plays and has not yet reached the film's start. */
export function filmHeld(musicPlaying: boolean, clock: number, start: number): boolean {
  return musicPlaying && clock < start;
}

/**
 * The clock the film follows: the music's while it plays; while it is paused (the page refused to
 * play sound), the page's monotonic seconds counted from `origin`, the moment `play` scheduled the
 * film against a music clock of 0, so the opening runs from its start however long the page has
 * been open.
 */
export function followClock(
  musicPaused: boolean,
  musicTime: number,
  monotonicS: number,
  origin: number,
): number {
  return musicPaused ? monotonicS - origin : musicTime;
}

/** What one frame does to a medium: seek it, or set its rate; nothing while it has no data. */
export type SyncStep = { seek: number } | { rate: number } | null;

/** A medium's state as the sync sees it. */
export interface MediaState {
  position: number;
  readyState: number;
  /** Monotonic seconds of its last hard seek, or null when never seeked. */
  lastSeek: number | null;
}

/**
 * One frame's correction of a medium toward `target`: a drift over half a second is seeked when the
 * medium can play on and was not seeked in the last 2 s; otherwise the rate leans against the
 * drift by at most 8 %, and a drift within 40 ms plays at its own pace.
 */
export function syncStep(media: MediaState, target: number, now: number): SyncStep {
  if (media.readyState < HAVE_CURRENT_DATA) return null;
  const drift = media.position - target;
  const seekFree = media.lastSeek === null || now - media.lastSeek > FILM_SYNC.seekGapS;
  if (Math.abs(drift) > FILM_SYNC.seekOverS && media.readyState >= HAVE_FUTURE_DATA && seekFree) {
    return { seek: target };
  }
  const { rateGain, rateLimit, settledS } = FILM_SYNC;
  if (Math.abs(drift) <= settledS) return { rate: 1 };
  return { rate: 1 - clamp(rateGain * drift, -rateLimit, rateLimit) };
}

/** The music file's loop point: where the element playing should hand over to the other. */
export const MUSIC_LOOP_POINT = REEL_TIMING.phase + MUSIC_LOOP_S;

/** The playing element's position at which the other element starts. */
export const MUSIC_HAND_OVER = MUSIC_LOOP_POINT - MUSIC_LOOP.earlyS;

/** Seconds from `position` of the playing element to the hand-over (0 or less: it is due). */
export function untilHandOver(position: number): number {
  return MUSIC_HAND_OVER - position;
}

/** How late a started element began: `elapsed` seconds after `play` it has moved on `advanced`. */
export function startLag(elapsed: number, advanced: number): number {
  return clamp(elapsed - advanced, 0, MUSIC_LOOP.lagCapS);
}

/** Where the next element starts when the playing one is at `position`: exactly where the loop resumes. */
export function loopResume(position: number): number {
  return REEL_TIMING.phase + (position - MUSIC_LOOP_POINT);
}

/** The cross-fade's length in milliseconds. */
export const CROSSFADE_MS = MUSIC_LOOP.fadeBeats * REEL_TIMING.beat * 1000;

/** The incoming element's gain `elapsedMs` into the cross-fade (the outgoing one has 1 − this). */
export function crossFadeGain(elapsedMs: number): number {
  const n = clamp(elapsedMs / CROSSFADE_MS, 0, 1);
  return n * n * (3 - 2 * n);
}

/** An element's volume for a level and a gain, as the media element takes it. */
export function elementVolume(level: number, gain: number): number {
  return clamp(SOUND.scale * level * gain, 0, 1);
}

/** The title screen's moments, in seconds from Begin. */
export interface TitleSchedule {
  /** The mark starts drawing. */
  draw: number;
  /** The delay given to `play`. */
  filmDelay: number;
  /** The iris starts opening. */
  iris: number;
  /** The screen is removed with "played". */
  end: number;
}

/** The title screen's schedule when Begin is pressed `untilNext` seconds before a beat. */
export function titleSchedule(untilNext: number): TitleSchedule {
  const c = untilNext + TITLE.beginMarginS;
  const draw = c < TITLE.minLeadS ? c + REEL_TIMING.beat : c;
  const drawn = draw + TITLE.drawBeats * REEL_TIMING.beat;
  return {
    draw,
    filmDelay: drawn - TITLE.filmLeadS,
    iris: drawn - TITLE.irisLeadS,
    end: drawn + TITLE.endAfterS,
  };
}

/** A line's words: the text split at runs of blanks. */
export function lineWords(text: string): string[] {
  return text.split(/\s+/).filter((w) => w !== '');
}

/** How long a line of `words` words takes to read. */
export function readingMs(words: number): number {
  return Math.max(LINE.minReadMs, (words / LINE.wordsPerS) * 1000);
}

/** Milliseconds between the words of a caption paced to `durationMs`. */
export function wordStepMs(words: number, durationMs: number): number {
  return Math.max(LINE.minWordMs, (LINE.wordShare * durationMs) / Math.max(1, words));
}

/** When word `i` of a caption lights. */
export function wordAtMs(i: number, words: number, durationMs: number): number {
  return i * wordStepMs(words, durationMs);
}
