// The gapless music player: two elements on the same file. Shortly before the loop point the
// other element starts where the loop resumes, and the two cross-fade over four beats, so the
// music runs on without a seam and its clock (`time`) keeps counting across loops.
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
  loopDue,
  loopResume,
} from './timing';
import { clamp } from '../world/sky';

export class MusicLoop {
  private playing = 0;
  private loops = 0;
  private level: number = SOUND.musicLevel;
  private readonly gains = [1, 0];
  private check: Cancel | null = null;
  private fade: Cancel | null = null;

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
    playQuietly(this.elements[this.playing]);
    this.check ??= this.clock.every(MUSIC_LOOP.checkMs, () => this.checkLoop());
  }

  pause(): void {
    this.check?.();
    this.check = null;
    if (this.fade) this.endFade();
    for (const el of this.elements) el.pause();
  }

  private applyVolumes(): void {
    this.elements.forEach((el, i) => (el.volume = elementVolume(this.level, this.gains[i])));
  }

  private checkLoop(): void {
    const current = this.elements[this.playing];
    if (this.fade || current.paused || !loopDue(current.currentTime)) return;
    const next = 1 - this.playing;
    const incoming = this.elements[next];
    incoming.currentTime = loopResume(current.currentTime);
    this.gains[next] = 0;
    this.applyVolumes();
    playQuietly(incoming);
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
