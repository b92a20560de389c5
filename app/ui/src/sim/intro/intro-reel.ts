// The intro reel: a black full-window layer with the film and a soft vignette, the music loop and
// the effects track. Film and effects follow the music's clock on animation frames (seeked when
// far off, nudged by rate when near), or the page's clock while the page will not play sound.
// Two round buttons switch all sound and the music.
import { animate, pageReelClock, type Cancel, type ReelClock } from './clock';
import { MEDIA, pageMediaAddresses, playQuietly, type ReelMedia } from './media';
import { CarriedClock, mediaClock, musicClock } from './media-clock';
import { MusicLoop, pageMusicLoop } from './music-loop';
import { buildSoundButtons, type SoundButtons } from './reel-buttons';
import { pageSwitches, type SoundSwitches } from './settings';
import {
  FILM_SYNC,
  SOUND,
  filmHeld,
  filmStart,
  filmTarget,
  followClock,
  syncStep,
  untilBeat,
  type MediaState,
} from './timing';
import { clamp } from '../world/sky';
import './intro.css';

/** The reel's media: the film (played muted), the effects track and the music loop. */
export interface ReelMediaSet {
  film: ReelMedia;
  effects: ReelMedia;
  music: MusicLoop;
  /** The film's element to put in the layer, when there is one to show. */
  filmNode: HTMLElement | null;
  /** Gives back what the media hold once the reel is gone. */
  release?: () => void;
}

export interface IntroReelOptions {
  clock?: ReelClock;
  switches?: SoundSwitches;
  media?: (clock: ReelClock) => ReelMediaSet;
}

/** The page's media on the files under /survey/media/. */
export function pageReelMedia(clock: ReelClock): ReelMediaSet {
  const addresses = pageMediaAddresses();
  const film = document.createElement('video');
  Object.assign(film, { muted: true, playsInline: true, preload: 'auto' });
  addresses.assign(film, MEDIA.film);
  film.className = 'tw-reel-film';
  film.setAttribute('aria-hidden', 'true');
  const effects = new Audio();
  effects.preload = 'auto';
  addresses.assign(effects, MEDIA.effects);
  const music = pageMusicLoop(clock, addresses);
  return { film, effects, music, filmNode: film, release: () => addresses.release() };
}

/** Rate changes smaller than this are left alone: each one costs the media pipeline work. */
const RATE_STEP = 0.01;

/** A medium the film sync drives, its carried clock and the time of its last hard seek. */
interface Synced {
  media: ReelMedia;
  clock: CarriedClock;
  lastSeek: number | null;
}

export class IntroReel {
  readonly layer: HTMLElement;
  readonly buttons: SoundButtons;
  private readonly clock: ReelClock;
  private readonly switches: SoundSwitches;
  private readonly media: ReelMediaSet;
  private readonly synced: Synced[];
  private readonly musicClock: CarriedClock;
  private effectsLevel = 0;
  /** The film's start on the music clock, and the page clock's origin while the music is paused. */
  private start: number | null = null;
  private origin = 0;
  private filmOn = false;
  private syncFrame: Cancel | null = null;
  private duckAnim: Cancel | null = null;
  private fadeAnim: Cancel | null = null;
  private readonly unlisten: Cancel;

  constructor(root: HTMLElement, options: IntroReelOptions = {}) {
    this.clock = options.clock ?? pageReelClock;
    this.switches = options.switches ?? pageSwitches();
    this.media = (options.media ?? pageReelMedia)(this.clock);
    this.synced = [this.media.film, this.media.effects].map((media) => ({
      media,
      clock: new CarriedClock(mediaClock(media), FILM_SYNC.readEveryS),
      lastSeek: null,
    }));
    this.musicClock = new CarriedClock(musicClock(this.media.music), FILM_SYNC.readEveryS);
    const doc = root.ownerDocument;
    this.layer = doc.createElement('div');
    this.layer.className = 'tw-reel';
    this.layer.hidden = true;
    if (this.media.filmNode) this.layer.append(this.media.filmNode);
    const vignette = doc.createElement('div');
    vignette.className = 'tw-reel-vignette';
    this.layer.append(vignette);
    this.buttons = buildSoundButtons(
      doc,
      () => this.switches.setMuted(!this.switches.isMuted()),
      () => {
        this.switches.setMusicOn(!this.switches.isMusicOn());
        this.applySound();
      },
    );
    root.append(this.layer, this.buttons.root);
    this.unlisten = this.switches.onMuteChange(() => this.applySound());
    this.applySound();
  }

  /** Mutes music and effects while the mute is on or the music is off; the film is always mute. */
  private applySound(): void {
    const silent = this.switches.musicSilent();
    this.media.music.muted = silent;
    this.media.effects.muted = silent;
    this.media.film.muted = true;
    this.buttons.render(this.switches.isMuted(), this.switches.isMusicOn());
  }

  startMusic(level: number = SOUND.musicLevel): void {
    this.cancelFade();
    this.cancelDuck();
    this.media.music.volume = level;
    this.setEffects(SOUND.effects * SOUND.scale);
    this.buttons.root.hidden = false;
    this.media.music.play();
  }

  get musicTime(): number {
    return this.media.music.time;
  }

  untilBeat(beats = 1): number {
    return untilBeat(this.musicTime, beats);
  }

  /** Schedules the film on the first beat at or after now + `delay` s and keeps it in step. */
  play(delay = 0): void {
    const paused = this.media.music.paused;
    this.start = filmStart(paused ? 0 : this.musicTime, delay);
    this.origin = this.clock.now() / 1000;
    this.filmOn = true;
    this.layer.hidden = false;
    this.layer.classList.remove('gone');
    this.syncFrame ??= this.clock.frame(() => this.sync());
  }

  /** One frame of the film sync; re-arms itself while the film plays. */
  private sync(): void {
    this.syncFrame = null;
    if (!this.filmOn || this.start === null) return;
    this.syncFrame = this.clock.frame(() => this.sync());
    const music = this.media.music;
    const nowS = this.clock.now() / 1000;
    const paused = music.paused;
    const musicAt = paused ? 0 : this.musicClock.at(nowS);
    if (filmHeld(!paused, musicAt, this.start)) {
      for (const s of this.synced) if (!s.media.paused) s.media.pause();
      return;
    }
    const clock = followClock(paused, musicAt, nowS, this.origin);
    const target = filmTarget(clock, this.start);
    for (const s of this.synced) this.follow(s, target, nowS);
  }

  private follow(s: Synced, target: number, nowS: number): void {
    const state: MediaState = {
      position: s.clock.at(nowS),
      readyState: s.media.readyState,
      lastSeek: s.lastSeek,
    };
    const step = syncStep(state, target, nowS);
    if (step === null) return;
    if ('seek' in step) {
      s.media.currentTime = step.seek;
      s.lastSeek = nowS;
      s.clock.forget();
    } else if (s.clock.fresh && Math.abs(s.media.playbackRate - step.rate) > RATE_STEP) {
      // A rate change restarts the element's clock work: only a change worth making is made, on
      // a drift the medium's clock was read for (not one carried past a stall it cannot show).
      s.media.playbackRate = step.rate;
    }
    if (s.media.paused) playQuietly(s.media);
  }

  private setEffects(volume: number): void {
    this.effectsLevel = clamp(volume, 0, 1);
    this.media.effects.volume = this.effectsLevel;
  }

  duck(level: number, ms: number = SOUND.duckDefaultMs): void {
    this.cancelDuck();
    const music = this.media.music;
    const from = music.volume;
    this.duckAnim = animate(this.clock, ms, (t) => (music.volume = from + (level - from) * t));
  }

  private cancelDuck(): void {
    this.duckAnim?.();
    this.duckAnim = null;
  }

  private cancelFade(): void {
    this.fadeAnim?.();
    this.fadeAnim = null;
  }

  /** Fades music and effects out over `fadeMs`, then stops everything; the picture goes at once. */
  stop(fadeMs: number = SOUND.stopFadeMs): void {
    this.cancelDuck();
    this.cancelFade();
    this.takePicture();
    const music = this.media.music;
    const fromMusic = music.volume;
    const fromEffects = this.effectsLevel;
    this.fadeAnim = animate(
      this.clock,
      fadeMs,
      (t) => {
        music.volume = fromMusic * (1 - t);
        this.setEffects(fromEffects * (1 - t));
      },
      () => this.halt(),
    );
  }

  /** Takes the film away and fades the effects out over 1200 ms; the music plays on. */
  hidePicture(): void {
    this.cancelFade();
    this.takePicture();
    const from = this.effectsLevel;
    this.fadeAnim = animate(
      this.clock,
      SOUND.hidePictureFadeMs,
      (t) => this.setEffects(from * (1 - t)),
      () => {
        this.media.film.pause();
        this.media.effects.pause();
      },
    );
  }

  /** The film's layer fades out and the sync ends; the media are paused by the caller's fade. */
  private takePicture(): void {
    this.filmOn = false;
    this.syncFrame?.();
    this.syncFrame = null;
    this.layer.classList.add('gone');
  }

  /** Pauses every medium and hides the buttons. */
  private halt(): void {
    this.media.music.pause();
    this.media.film.pause();
    this.media.effects.pause();
    this.buttons.root.hidden = true;
  }

  dispose(): void {
    this.cancelDuck();
    this.cancelFade();
    this.takePicture();
    this.halt();
    this.media.release?.();
    this.unlisten();
    this.layer.remove();
    this.buttons.root.remove();
  }
}
