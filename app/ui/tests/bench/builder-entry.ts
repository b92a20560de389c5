// The Build tab's benchmark page: one slider step on the tiny home (engine, landed cost and the
// configurator's repaint) and the list's first paint with every "from" price worked out afresh,
// each timed through a forced layout in Chromium.
import '../../src/sim/ui/sim.css';
import { BuilderPanel, type BuilderHost } from '../../src/sim/builds/panel';
import { type Spread, spread } from '../../src/lib/bench';

const WARM_UP = 5;

const host: BuilderHost = {
  thumb: () => undefined,
  wantThumbs: () => undefined,
  place: () => undefined,
  placeItem: () => undefined,
  recipes: () => [],
  ctx: () => null,
  mode: () => 'diy',
  open: () => undefined,
  spin: () => undefined,
  stopSpin: () => undefined,
};

function timed(rounds: number, step: (i: number) => void): Spread {
  const times: number[] = [];
  for (let i = 0; i < rounds + WARM_UP; i++) {
    const t = performance.now();
    step(i);
    void document.body.offsetHeight;
    if (i >= WARM_UP) times.push(performance.now() - t);
  }
  return spread(times);
}

function runBuilderBench(rounds: number): { slider: Spread; list: Spread } {
  const el = document.createElement('div');
  el.style.cssText = 'width:380px;height:860px;overflow:auto';
  document.body.appendChild(el);
  const panel = new BuilderPanel(el, host);
  const list = timed(rounds, () => {
    panel.fromCache.clear();
    panel.render();
  });
  panel.edit({ b: 'tinyhome' });
  const slider = timed(rounds, (i) => panel.setDim('l', i % 2 ? 22 : 20));
  panel.dispose();
  el.remove();
  return { slider, list };
}

(window as unknown as { runBuilderBench: typeof runBuilderBench }).runBuilderBench =
  runBuilderBench;
