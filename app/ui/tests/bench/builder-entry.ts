// The Build tab's benchmark page: one slider step on the tiny home (engine, landed cost and the
// configurator's repaint) and the list's first paint with every "from" price worked out afresh,
// each timed through a forced layout in Chromium.
import '../../src/sim/ui/sim.css';
import { BuilderPanel, type BuilderHost } from '../../src/sim/builds/panel';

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

interface Figures {
  median: number;
  p95: number;
}

function figures(times: number[]): Figures {
  const s = [...times].sort((a, b) => a - b);
  return { median: s[s.length >> 1], p95: s[Math.floor(s.length * 0.95)] };
}

function timed(rounds: number, step: (i: number) => void): Figures {
  const times: number[] = [];
  for (let i = 0; i < rounds + WARM_UP; i++) {
    const t = performance.now();
    step(i);
    void document.body.offsetHeight;
    if (i >= WARM_UP) times.push(performance.now() - t);
  }
  return figures(times);
}

function runBuilderBench(rounds: number): { slider: Figures; list: Figures } {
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
