// A media clock read now and then and carried on the page's clock in between. Reading a media
// element's `currentTime` asks its player, which may wait on the media thread (milliseconds
// under load); its running state and rate are plain fields, cheap to look at on every frame.
import { mediaRunning, type ReelMedia } from './media';
import type { MusicLoop } from './music-loop';

/** A clock the sync follows: costly to read, cheap to ask whether and how fast it runs. */
export interface ClockSource {
  /** The clock's position in seconds. */
  read(): number;
  /** Whether the position moves now. */
  running(): boolean;
  /** Seconds of position per second while it runs. */
  rate(): number;
}

/** A read of the clock, or a point it was carried to, and how it moved from there. */
interface Reading {
  /** Page seconds of the last read of the clock. */
  readAt: number;
  /** Page seconds `value` holds for. */
  at: number;
  value: number;
  running: boolean;
  rate: number;
}

/**
 * The position of a `ClockSource` at page times: read when the last read is `everyS` old, when
 * the clock started or stopped since, or after `forget`; otherwise carried on from the last
 * read at the clock's rate (a change of rate carries the old one up to the moment it is seen).
 */
export class CarriedClock {
  private last: Reading | null = null;
  private readLast = false;

  constructor(
    private readonly source: ClockSource,
    private readonly everyS: number,
  ) {}

  /** The clock's position at page seconds `nowS`. */
  at(nowS: number): number {
    const running = this.source.running();
    const last = this.last;
    this.readLast = false;
    if (last === null || running !== last.running || nowS - last.readAt >= this.everyS) {
      return this.read(nowS, running);
    }
    const rate = this.source.rate();
    if (rate === last.rate) return carry(last, nowS);
    this.last = { ...last, at: nowS, value: carry(last, nowS), rate };
    return this.last.value;
  }

  /** Whether the last `at` read the clock, rather than carrying an earlier read. */
  get fresh(): boolean {
    return this.readLast;
  }

  /** Drops the last reading, so the next `at` reads the clock (after the position was set). */
  forget(): void {
    this.last = null;
  }

  private read(nowS: number, running: boolean): number {
    this.readLast = true;
    const value = this.source.read();
    this.last = { readAt: nowS, at: nowS, value, running, rate: this.source.rate() };
    return value;
  }
}

/** Where a reading has moved to by `nowS`. */
function carry(r: Reading, nowS: number): number {
  return r.running ? r.value + (nowS - r.at) * r.rate : r.value;
}

/** A medium's own clock: its position, running while it plays on, at its playback rate. */
export function mediaClock(media: ReelMedia): ClockSource {
  return {
    read: () => media.currentTime,
    running: () => mediaRunning(media),
    rate: () => media.playbackRate,
  };
}

/** The music's clock across its loops; the music always plays at its own pace. */
export function musicClock(music: MusicLoop): ClockSource {
  return {
    read: () => music.time,
    running: () => music.running,
    rate: () => 1,
  };
}
