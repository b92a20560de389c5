// Entry of the plan reveal's browser harness (not shipped): the reveal over a stand-in designer for
// a fixture plan with a land loan, or one whose payments pass the monthly amount, on a clock that
// can run faster than real time, as `window.twReveal`.
import { showPlanReveal, type RevealClock } from '../../src/sim/move/reveal';
import { figures } from './reveal-fixture';

function scaledClock(speed: number): RevealClock {
  return {
    now: () => performance.now() * speed,
    after: (ms, fn) => void setTimeout(fn, ms / speed),
    frame: (fn) => void requestAnimationFrame(() => fn()),
  };
}

const state = { done: false };

const api = {
  /** Starts the reveal; `done` turns true once "See your homestead" was pressed and the card left. */
  start(kind: 'loan' | 'over', speed = 1, name: string | null = 'Ana'): void {
    document.body.style.margin = '0';
    const root = document.createElement('div');
    Object.assign(root.style, {
      position: 'relative',
      width: '100vw',
      height: '100vh',
      background: 'linear-gradient(#9bb7c9, #c9d7a7)',
    });
    document.body.append(root);
    const reveal = showPlanReveal(root, name, { clock: scaledClock(speed), reducedMotion: false });
    void reveal.show(figures(kind)).then(() => {
      state.done = true;
      return reveal.fadeOut(300 * speed);
    });
  },
  done: () => state.done,
};

export type RevealApi = typeof api;
(window as unknown as { twReveal: RevealApi }).twReveal = api;
