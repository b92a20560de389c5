// @vitest-environment jsdom
// The position web's frame budget: one force step and redraw with every top-level position and
// its thinkers open, beside d3-force's many-body and link forces ticking the same number of
// nodes in the same run; and one index filter keystroke over the shipped rows plus 1,000 more.
// Prints the medians as aim lines (the frame is 16.7 ms; the step should stay within 4 ms).
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, bench, describe } from 'vitest';
import { forceLink, forceManyBody, forceSimulation, type SimulationNodeDatum } from 'd3';
import { indexPage } from './listing';
import { PositionWeb, type WebClock } from './web';
import type { BrainTrustIndex, Profile, ThinkerFile } from './types';
import { openNode, type WebNode } from './web-model';

// Benches run from app/ui (tools/bench.sh), where the build has written the Brain Trust's files.
const ROOT = join(process.cwd(), 'public', 'braintrust');
const read = <T>(path: string): T => JSON.parse(readFileSync(join(ROOT, path), 'utf8')) as T;
const STEP_AIM_MS = 4;
const FRAME_MS = 16.7;
const ROUNDS = 150;
const EXTRA_ROWS = 1000;

const index = read<BrainTrustIndex>('index.json');
const profile = read<Profile>('tarnwick.json');
const files = new Map(
  index.thinkers
    .filter((r) => r.status === 'researched')
    .map((r) => [r.id, read<ThinkerFile>(`thinkers/${r.id}.json`)]),
);
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

function grownWeb() {
  const frames = new Map<number, () => void>();
  let next = 1;
  const clock: WebClock = {
    frame: (cb) => (frames.set(next, cb), next++),
    cancelFrame: (id) => void frames.delete(id),
    setTimer: () => next++,
    clearTimer: () => undefined,
    now: () => 0,
  };
  let seed = 7;
  const web = PositionWeb(
    { profile, rows: index.thinkers, files, quoteCard: () => document.createElement('figure') },
    {
      clock,
      random: () => (seed = (seed * 16807) % 2147483647) / 2147483647,
      size: () => ({ width: 1200, height: 700 }),
      watchSize: () => () => undefined,
    },
  );
  // every top-level position and its thinkers, all open at once (siblings normally close)
  for (const p of web.live().filter((n) => n.kind === 'position')) {
    web.activate(p);
  }
  const step = () => {
    const due = [...frames.values()];
    frames.clear();
    due.forEach((cb) => cb());
  };
  return { web, step };
}

/** Opens every top-level position and each of its thinkers in the live list, as the chain runs. */
function openEverything(web: ReturnType<typeof grownWeb>['web']) {
  const live = web.live() as WebNode[];
  const random = () => 0.5;
  for (const p of live.filter((n) => n.kind === 'position' && n.depth === 1)) {
    if (!p.open) openNode(p, live, random);
    for (const t of (p.children ?? []).filter((c) => c.kind === 'thinker'))
      openNode(t, live, random);
  }
}

let stepTimes: number[] = [];
let peerTimes: number[] = [];
let nodes = 0;
let keyTimes: number[] = [];

describe('position web', () => {
  bench(
    'one step and redraw, top-level positions and thinkers open',
    () => {
      const { web, step } = grownWeb();
      openEverything(web);
      nodes = web.live().length;
      stepTimes = [];
      for (let i = 0; i < ROUNDS && web.running(); i++) {
        const t = performance.now();
        step();
        stepTimes.push(performance.now() - t);
      }
      web.destroy();
    },
    { iterations: 3 },
  );

  bench(
    'd3-force many-body and link tick at the same node count',
    () => {
      const count = Math.max(nodes, 2);
      const data: SimulationNodeDatum[] = Array.from({ length: count }, (_, i) => ({
        x: i,
        y: i * 2,
      }));
      const links = data.slice(1).map((_, i) => ({ source: Math.floor(i / 3), target: i + 1 }));
      const sim = forceSimulation(data)
        .force('charge', forceManyBody())
        .force('link', forceLink(links))
        .stop();
      peerTimes = [];
      for (let i = 0; i < ROUNDS; i++) {
        const t = performance.now();
        sim.tick();
        peerTimes.push(performance.now() - t);
      }
    },
    { iterations: 3 },
  );
});

describe('index filter', () => {
  bench(
    'one keystroke over the rows and 1,000 more',
    () => {
      const rows = [
        ...index.thinkers,
        ...Array.from({ length: EXTRA_ROWS }, (_, i) => ({
          ...index.thinkers[i % index.thinkers.length],
          id: `gen-${i}`,
          rank: 100 + i,
          name: `Generated ${i}`,
        })),
      ];
      const page = indexPage({ updated: index.updated, thinkers: rows }, true);
      const search = page.querySelector<HTMLInputElement>('.bt-search')!;
      keyTimes = [];
      for (const q of ['s', 'so', 'soi', 'soil', 'soi', 'so', 's', '']) {
        search.value = q;
        const t = performance.now();
        search.dispatchEvent(new Event('input'));
        keyTimes.push(performance.now() - t);
      }
    },
    { iterations: 5 },
  );
});

afterAll(() => {
  const step = median(stepTimes);
  const peer = median(peerTimes);
  const key = median(keyTimes);
  const line = (...cells: string[]) => process.stdout.write(cells.join('\t') + '\n');
  line(
    'AIM',
    `position web step + redraw, ${nodes} nodes, median`,
    step.toFixed(3),
    `d3-force many-body + link tick, ${nodes} nodes`,
    peer.toFixed(3),
    (step / peer).toFixed(2),
    `<= ${STEP_AIM_MS} ms`,
    step <= STEP_AIM_MS ? 'met' : 'MISSED',
  );
  line(
    'AIM',
    `Brain Trust filter keystroke, ${index.thinkers.length + EXTRA_ROWS} rows, median`,
    key.toFixed(3),
    'the 16.7 ms frame',
    FRAME_MS.toFixed(3),
    (key / FRAME_MS).toFixed(2),
    '<= 1.00',
    key <= FRAME_MS ? 'met' : 'MISSED',
  );
});
