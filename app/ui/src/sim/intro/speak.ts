// The guide's spoken lines: speech audio asked of the page's own host (at most two requests at a
// time, one cache entry per text, a failed text asked again next time), and a line played as
// captions lit word by word beside the guide's portrait, over the music ducked while the voice
// speaks. Without speech the caption is paced to the line's reading time.
import { Cancels, pageReelClock, type Cancel, type ReelClock } from './clock';
import { playQuietly, type ReelMedia } from './media';
import { pageSwitches, type SoundSwitches } from './settings';
import { LINE, SOUND, lineWords, readingMs, wordAtMs } from './timing';
import './intro.css';

/** The host's speech service: text in, audio in the guide's voice out. */
export const TTS_PATH = '/api/tts';
/** Speech requests in flight at once; the others wait in order. */
export const SPEECH_SLOTS = 2;
export const GUIDE = { name: 'Quilo', portrait: '/img/quilo.jpg' } as const;

export interface SpeechOptions {
  fetch?: typeof fetch;
  objectUrl?: (audio: Blob) => string;
}

/** Spoken lines: a local address of the text's audio, or nothing when the host gives no speech. */
export type SpeakLine = (text: string) => Promise<string | undefined>;

/** A speech cache over `fetch`. */
export function speechCache(options: SpeechOptions = {}): SpeakLine {
  const fetchFn = options.fetch ?? ((input, init) => fetch(input, init));
  const objectUrl = options.objectUrl ?? ((b: Blob) => URL.createObjectURL(b));
  const cache = new Map<string, Promise<string | undefined>>();
  const waiting: (() => void)[] = [];
  let inFlight = 0;

  const acquire = (): Promise<void> => {
    if (inFlight < SPEECH_SLOTS) {
      inFlight += 1;
      return Promise.resolve();
    }
    return new Promise((resolve) => waiting.push(resolve));
  };
  // A freed slot passes straight to the first text waiting.
  const release = () => {
    const next = waiting.shift();
    if (next) next();
    else inFlight -= 1;
  };

  async function ask(text: string): Promise<string | undefined> {
    await acquire();
    try {
      const res = await fetchFn(TTS_PATH, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ text }),
      });
      if (!res.ok || !(res.headers.get('content-type') ?? '').includes('audio')) return undefined;
      return objectUrl(await res.blob());
    } catch {
      return undefined;
    } finally {
      release();
    }
  }

  return (text) => {
    const known = cache.get(text);
    if (known) return known;
    const entry = ask(text).then((url) => {
      if (url === undefined && cache.get(text) === entry) cache.delete(text);
      return url;
    });
    cache.set(text, entry);
    return entry;
  };
}

let pageSpeech: SpeakLine | undefined;

/** The page's spoken lines, its cache made on first use and kept for the page's life. */
export const speakLine: SpeakLine = (text) => (pageSpeech ??= speechCache())(text);

/** The caption box: the guide's portrait, name and the line lit word by word. */
export class CaptionBox {
  readonly root: HTMLElement;
  readonly portrait: HTMLImageElement;
  readonly text: HTMLElement;
  private words = new Cancels();

  constructor(doc: Document = document) {
    this.root = doc.createElement('div');
    this.root.className = 'tw-caption';
    this.root.hidden = true;
    this.portrait = doc.createElement('img');
    this.portrait.className = 'tw-caption-portrait';
    this.portrait.src = GUIDE.portrait;
    this.portrait.alt = '';
    const name = doc.createElement('div');
    name.className = 'tw-caption-name';
    name.textContent = GUIDE.name;
    this.text = doc.createElement('div');
    this.text.className = 'tw-caption-text';
    this.text.setAttribute('aria-live', 'polite');
    const body = doc.createElement('div');
    body.className = 'tw-caption-body';
    body.append(name, this.text);
    this.root.append(this.portrait, body);
  }

  /** Shows `line`, its words lighting one after another over `durationMs`, the portrait speaking. */
  show(line: string, durationMs: number, clock: ReelClock): void {
    this.clear();
    const words = lineWords(line);
    const doc = this.root.ownerDocument;
    const spans = words.map((word) => {
      const span = doc.createElement('span');
      span.className = 'tw-caption-word';
      span.textContent = word;
      return span;
    });
    // Blanks between the words as text, so the line reads and wraps as a sentence.
    spans.forEach((span, i) => {
      if (i > 0) this.text.append(' ');
      this.text.append(span);
      this.words.after(clock, wordAtMs(i, words.length, durationMs), () =>
        span.classList.add('lit'),
      );
    });
    this.root.hidden = false;
    this.speaking(true);
  }

  speaking(on: boolean): void {
    this.portrait.classList.toggle('speaking', on);
  }

  /** Empties the caption and drops its pending words and the speaking mark. */
  clear(): void {
    this.words.clear();
    this.text.replaceChildren();
    this.speaking(false);
  }

  hide(): void {
    this.clear();
    this.root.hidden = true;
  }
}

/** The music under the voice: moved to a level over a time. */
export interface Duckable {
  duck(level: number, ms?: number): void;
}

/** A line's audio element and how to let it go. */
export interface LineAudio {
  media: ReelMedia;
  release(): void;
}

export function pageLineAudio(url: string): LineAudio {
  const audio = new Audio(url);
  audio.preload = 'auto';
  return {
    media: audio,
    release() {
      audio.pause();
      audio.removeAttribute('src');
      audio.load();
    },
  };
}

export interface VoiceOptions {
  box: CaptionBox;
  music: Duckable;
  clock?: ReelClock;
  speak?: SpeakLine;
  switches?: SoundSwitches;
  audio?: (url: string) => LineAudio;
}

/** Resolves with `promise`'s value, or with `fallback` after `ms`. */
function within<T>(clock: ReelClock, ms: number, promise: Promise<T>, fallback: T): Promise<T> {
  return new Promise((resolve) => {
    const cancel = clock.after(ms, () => resolve(fallback));
    void promise.then((v) => {
      cancel();
      resolve(v);
    });
  });
}

/** The medium's duration in ms when it knows one, else `fallbackMs`, waiting for it at most 2.5 s. */
function durationOf(clock: ReelClock, media: ReelMedia, fallbackMs: number): Promise<number> {
  const known = () =>
    Number.isFinite(media.duration) && media.duration > 0 ? media.duration * 1000 : null;
  const now = known();
  if (now !== null) return Promise.resolve(now);
  return new Promise((resolve) => {
    const done = () => {
      cancel();
      media.removeEventListener('loadedmetadata', done);
      media.removeEventListener('durationchange', done);
      media.removeEventListener('error', done);
      resolve(known() ?? fallbackMs);
    };
    const cancel = clock.after(LINE.durationWaitMs, done);
    media.addEventListener('loadedmetadata', done);
    media.addEventListener('durationchange', done);
    media.addEventListener('error', done);
  });
}

/** The guide's voice: plays one line at a time into a caption box. */
export class GuideVoice {
  private readonly clock: ReelClock;
  private readonly speak: SpeakLine;
  private readonly switches: SoundSwitches;
  private readonly makeAudio: (url: string) => LineAudio;
  private current: { audio: LineAudio; unlisten: Cancel } | null = null;

  constructor(private readonly options: VoiceOptions) {
    this.clock = options.clock ?? pageReelClock;
    this.speak = options.speak ?? speakLine;
    this.switches = options.switches ?? pageSwitches();
    this.makeAudio = options.audio ?? pageLineAudio;
  }

  /**
   * Plays `text`: with its audio when the host gives it within 4 s, else as a caption paced to its
   * reading time. Resolves with the line's duration in ms, once the line has started.
   */
  async play(text: string, stopped: () => boolean = () => false): Promise<number> {
    const { box, music } = this.options;
    const reading = readingMs(lineWords(text).length);
    const url = await within(this.clock, LINE.audioWaitMs, this.speak(text), undefined);
    if (url === undefined || stopped()) {
      box.show(text, reading, this.clock);
      return reading;
    }
    const audio = this.makeAudio(url);
    audio.media.muted = this.switches.isMuted();
    const duration = await durationOf(this.clock, audio.media, reading);
    if (stopped()) {
      audio.release();
      return duration;
    }
    this.stop();
    const unlisten = this.switches.onMuteChange((muted) => (audio.media.muted = muted));
    const line = { audio, unlisten };
    this.current = line;
    box.show(text, duration, this.clock);
    music.duck(SOUND.duckLevel, SOUND.duckMs);
    audio.media.addEventListener(
      'ended',
      () => {
        if (this.current !== line) return;
        this.finish();
        music.duck(SOUND.afterLineLevel, SOUND.afterLineMs);
      },
      { once: true },
    );
    playQuietly(audio.media);
    return duration;
  }

  /** Silences the line playing, if any; its caption stays until the box is cleared. */
  stop(): void {
    const line = this.current;
    if (!line) return;
    this.finish();
    line.audio.release();
  }

  private finish(): void {
    this.current?.unlisten();
    this.current = null;
    this.options.box.speaking(false);
  }
}
