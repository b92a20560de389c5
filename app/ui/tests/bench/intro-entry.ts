// The intro reel benchmark's page: the reel on the real media files, its work on every animation
// frame (film and effects sync) timed while the music plays; and the title screen, for a picture
// of its drawing.
import { pageReelClock, type ReelClock } from '../../src/sim/intro/clock';
import { IntroReel } from '../../src/sim/intro/intro-reel';
import { showTitleScreen } from '../../src/sim/intro/title-screen';

/** The page's clock, each frame callback's run timed. */
function timedClock(samples: number[]): ReelClock {
  return {
    ...pageReelClock,
    frame(fn) {
      return pageReelClock.frame(() => {
        const t0 = performance.now();
        fn();
        samples.push(performance.now() - t0);
      });
    },
  };
}

const samples: number[] = [];
let reel: IntroReel | null = null;

Object.assign(window, {
  introBench: {
    /** Starts music and film (call it from a user gesture). */
    start() {
      reel = new IntroReel(document.body, { clock: timedClock(samples) });
      reel.startMusic();
      reel.play(0);
    },
    state: () => ({ music: reel?.musicTime ?? 0, frames: samples.length }),
    /** The frames' times so far, dropped from the list. */
    take: () => samples.splice(0),
    title() {
      const fake = { startMusic() {}, untilBeat: () => 0.3, play() {} };
      void showTitleScreen(document.body, fake, { reducedMotion: false });
    },
  },
});
