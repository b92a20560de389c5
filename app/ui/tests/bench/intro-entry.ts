// The intro reel benchmark's page: the reel on the real media files, its work on every animation
// frame (film and effects sync) timed while the music plays; and the title screen, for a picture
// of its drawing.
import { pageReelClock, type ReelClock } from '../../src/sim/intro/clock';
import { IntroReel } from '../../src/sim/intro/intro-reel';
import { filmStart, filmTarget } from '../../src/sim/intro/timing';
import { showTitleScreen } from '../../src/sim/intro/title-screen';

/** Whether a frame callback of the reel runs now. */
let inFrame = false;

/** One frame callback of the reel: its whole run, and the part of it spent asking for the next frame. */
interface FrameTime {
  whole: number;
  rearm: number;
}

/**
 * The page's clock, each frame callback's run timed. Asking the page for the next animation frame
 * is timed apart: under load that call alone takes milliseconds (it wakes the compositor), however
 * little the frame does.
 */
function timedClock(samples: FrameTime[]): ReelClock {
  let rearm = 0;
  return {
    ...pageReelClock,
    frame(fn) {
      const asked = performance.now();
      const cancel = pageReelClock.frame(() => {
        inFrame = true;
        rearm = 0;
        const t0 = performance.now();
        fn();
        samples.push({ whole: performance.now() - t0, rearm });
        inFrame = false;
      });
      rearm += performance.now() - asked;
      return cancel;
    },
  };
}

/** The reel's calls into the page's media players on its frames: clock reads, positions set and rates set. */
interface MediaCalls {
  reads: number;
  seeks: number;
  rates: number;
}

/** Counts the calls media elements of the page take in the reel's frames from now on. */
function countMediaCalls(): MediaCalls {
  const calls: MediaCalls = { reads: 0, seeks: 0, rates: 0 };
  const proto = HTMLMediaElement.prototype;
  const wrap = (
    name: 'currentTime' | 'playbackRate',
    read: keyof MediaCalls | null,
    write: keyof MediaCalls,
  ) => {
    const own = Object.getOwnPropertyDescriptor(proto, name)!;
    Object.defineProperty(proto, name, {
      ...own,
      get(this: HTMLMediaElement): number {
        if (read && inFrame) calls[read] += 1;
        return own.get!.call(this) as number;
      },
      set(this: HTMLMediaElement, v: number) {
        if (inFrame) calls[write] += 1;
        own.set!.call(this, v);
      },
    });
  };
  wrap('currentTime', 'reads', 'seeks');
  wrap('playbackRate', null, 'rates');
  return calls;
}

const samples: FrameTime[] = [];
const calls = countMediaCalls();
let reel: IntroReel | null = null;
/** The film's start on the music clock, as the reel scheduled it. */
let filmStartS = 0;

Object.assign(window, {
  introBench: {
    /** Starts music and film (call it from a user gesture). */
    start() {
      reel = new IntroReel(document.body, { clock: timedClock(samples) });
      reel.startMusic();
      reel.play(0);
      filmStartS = filmStart(reel.musicTime);
    },
    /** The film's true drift from where the music clock puts it, read outside the reel's frames. */
    drift() {
      const film = document.querySelector('video');
      return reel && film ? film.currentTime - filmTarget(reel.musicTime, filmStartS) : 0;
    },
    state: () => ({ music: reel?.musicTime ?? 0, frames: samples.length }),
    /** The frames' times so far, dropped from the list, and the media calls since the last take. */
    take() {
      const taken = { frames: samples.splice(0), ...calls };
      Object.assign(calls, { reads: 0, seeks: 0, rates: 0 });
      return taken;
    },
    title() {
      const fake = { startMusic() {}, untilBeat: () => 0.3, play() {} };
      void showTitleScreen(document.body, fake, { reducedMotion: false });
    },
  },
});
