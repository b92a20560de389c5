// The gapless music player: two elements on the same file. A little before the loop point the
// other element is moved to where the loop resumes and held paused; it starts on a timer at the
// hand-over, already in place, and the two cross-fade over four beats, so the music runs on
// without a seam and its clock (`time`) keeps counting across loops. A browser begins playing
// some tenths of a second after `play`; the loop learns that lag from each start and places the
// waiting element that far ahead, so the two are in step once both sound.
import { pageReelClock, type Cancel, type ReelClock } from './clock';
import {
  MEDIA,
  mediaRunning,
  pageMediaAddresses,
  playQuietly,
  type MediaAddresses,
  type ReelMedia,
} from './media';
import {
  CROSSFADE_MS,
  MUSIC_LOOP,
  MUSIC_LOOP_S,
  SOUND,
  crossFadeGain,
  elementVolume,
  MUSIC_HAND_OVER,
  loopResume,
  startLag,
  untilHandOver,
} from './timing';
import { clamp } from '../world/sky';

export class MusicLoop {
  private playing = 0;
  private loops = 0;
  private level: number = SOUND.musicLevel;
  private readonly gains = [1, 0];
  private check: Cancel | null = null;
  private start: Cancel | null = null;
  private fade: Cancel | null = null;
  /** Whether the waiting element stands where the loop resumes. */
  private prepared = false;
  /** Seconds a started element was last seen to begin after `play`. */
  private lag = 0;
  /** The last start not yet read back: which element, when, and from where. */
  private started: { element: number; at: number; from: number } | null = null;

  constructor(
    private readonly elements: readonly [ReelMedia, ReelMedia],
    private readonly clock: ReelClock = pageReelClock,
  ) {}

  set muted(on: boolean) {
    for (const el of this.elements) el.muted = on;
  }

  /** Whether the music's clock stands: its element is paused or has failed. */
  get paused(): boolean {
    const el = this.elements[this.playing];
    return el.paused || el.error !== null;
  }

  /** Whether the music clock moves now: its element plays with data ahead. */
  get running(): boolean {
    return mediaRunning(this.elements[this.playing]);
  }

  get volume(): number {
    return this.level;
  }

  set volume(level: number) {
    this.level = clamp(level, 0, 1);
    this.applyVolumes();
  }

  /** The music clock: completed loops plus the playing element's position. */
  get time(): number {
    return this.loops * MUSIC_LOOP_S + this.elements[this.playing].currentTime;
  }

  play(): void {
    this.applyVolumes();
    this.startElement(this.playing);
    this.check ??= this.clock.every(MUSIC_LOOP.checkMs, () => this.checkLoop());
  }

  pause(): void {
    this.check?.();
    this.check = null;
    this.start?.();
    this.start = null;
    this.started = null;
    if (this.fade) this.endFade();
    for (const el of this.elements) el.pause();
  }

  private applyVolumes(): void {
    this.elements.forEach((el, i) => (el.volume = elementVolume(this.level, this.gains[i])));
  }

  /** Plays element `i`, noting the start so its lag is read back once it has run a while. */
  private startElement(i: number): void {
    const el = this.elements[i];
    if (el.paused) this.started = { element: i, at: this.clock.now(), from: el.currentTime };
    playQuietly(el);
  }

  private readLag(): void {
    const s = this.started;
    if (!s) return;
    const elapsed = (this.clock.now() - s.at) / 1000;
    const el = this.elements[s.element];
    if (elapsed < MUSIC_LOOP.lagReadS || !mediaRunning(el)) return;
    this.lag = startLag(elapsed, el.currentTime - s.from);
    this.started = null;
  }

  private checkLoop(): void {
    this.readLag();
    const current = this.elements[this.playing];
    if (this.fade || this.start || current.paused) return;
    const position = current.currentTime;
    const lead = untilHandOver(position);
    if (lead > MUSIC_LOOP.prepareS) return;
    this.prepare();
    if (lead * 1000 > MUSIC_LOOP.checkMs) return;
    if (lead <= 0) {
      // Too late for the timer (the page was busy or just started here): start from where the
      // playing element is, seek and all.
      this.handOver(loopResume(position) + this.lag);
      return;
    }
    this.start = this.clock.after(lead * 1000, () => {
      this.start = null;
      this.handOver(null);
    });
  }

  private prepare(): void {
    if (this.prepared) return;
    this.elements[1 - this.playing].currentTime = loopResume(MUSIC_HAND_OVER) + this.lag;
    this.prepared = true;
  }

  /** Starts the waiting element, moved to `seekTo` first unless it already stands in place. */
  private handOver(seekTo: number | null): void {
    const next = 1 - this.playing;
    const incoming = this.elements[next];
    if (seekTo !== null) incoming.currentTime = seekTo;
    this.prepared = false;
    this.gains[next] = 0;
    this.applyVolumes();
    this.startElement(next);
    this.loops += 1;
    this.playing = next;
    const begun = this.clock.now();
    this.fade = this.clock.every(MUSIC_LOOP.fadeStepMs, () => {
      const elapsed = this.clock.now() - begun;
      if (elapsed >= CROSSFADE_MS) this.endFade();
      else this.setFade(crossFadeGain(elapsed));
    });
  }

  private setFade(g: number): void {
    this.gains[this.playing] = g;
    this.gains[1 - this.playing] = 1 - g;
    this.applyVolumes();
  }

  /** The fade's end: the new element alone at full gain, the old one paused. */
  private endFade(): void {
    this.fade?.();
    this.fade = null;
    this.setFade(1);
    this.elements[1 - this.playing].pause();
  }
}

/** The page's music loop: two audio elements on the music file, preloaded. */
export function pageMusicLoop(
  clock: ReelClock = pageReelClock,
  addresses: MediaAddresses = pageMediaAddresses(),
): MusicLoop {
  const element = () => {
    const audio = new Audio();
    audio.preload = 'auto';
    addresses.assign(audio, MEDIA.music);
    return audio;
  };
  return new MusicLoop([element(), element()], clock);
}
