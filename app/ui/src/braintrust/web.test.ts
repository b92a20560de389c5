// @vitest-environment jsdom
// The position web and the profile page over a small fixture: the nodes it grows, the forces'
// chain, the camera's framing, the page's coverage matrix and positions, and what leaving stops.
import { describe, expect, it } from 'vitest';
import { claimsOnTheme, coverageDot, coverageMatrix, profilePage } from './profile';
import { PositionWeb, type WebClock } from './web';
import { createWeb, frameTarget, linkPath, openNode, wrapLabel, type WebNode } from './web-model';
import type { Claim, Profile, ThinkerFile, ThinkerRow } from './types';

const claim = (id: string, theme: string | undefined, children: Claim[] = []): Claim => ({
  id,
  title: 'Claim ' + id,
  claim: 'Text ' + id,
  theme,
  quotes: [{ text: 'Words ' + id, source: 'web-x', verified: true }],
  facts: [],
  children,
});

function file(id: string, claims: Claim[]): ThinkerFile {
  return {
    id,
    name: id.toUpperCase() + ' Person',
    rank: 1,
    work: 'W',
    category: [],
    status: 'researched',
    role: 'R',
    dates: '',
    bio: '',
    links: [],
    channels: [],
    resources: [],
    root: { id: 'root', claim: 'Root', quotes: [] },
    claims,
  };
}

const row = (id: string, rank: number): ThinkerRow => ({
  id,
  name: id.toUpperCase() + ' Person',
  rank,
  role: 'R',
  category: [],
  dates: '',
  work: 'W',
  status: 'researched',
  root: 'Root',
  themes: [],
  claims: 6,
  quotes: 3,
  portrait: null,
});

const FILES = new Map([
  [
    'ann',
    file('ann', [
      claim('c1', 'food', [claim('c1.1', undefined, [claim('c1.1.1', 'food')])]),
      claim('c2', 'family'),
    ]),
  ],
  ['bob', file('bob', [claim('c1', 'family'), claim('c2', 'energy')])],
]);
const ROWS = [row('ann', 1), row('bob', 2), row('cy', 3)];

const PROFILE: Profile = {
  updated: '2026-12-17',
  root: { title: 'A *root*', statement: 'S' },
  today: [],
  future: [],
  positions: [
    {
      id: 'p1',
      title: 'First position with a rather long title',
      theme: 'food',
      kind: 'diagnosis',
      statement: 'S1',
      supports: [
        { thinker: 'ann', claim: 'c1' },
        { thinker: 'ann', claim: 'c9' },
        { thinker: 'bob', claim: 'c1' },
        { thinker: 'cy', claim: 'c1' },
      ],
      children: [
        {
          id: 'p1.1',
          title: 'Child',
          theme: 'food',
          kind: 'prescription',
          statement: 'S',
          supports: [],
        },
      ],
    },
    {
      id: 'p2',
      title: 'Second',
      theme: 'family',
      kind: 'prognosis',
      statement: 'S2',
      supports: [{ thinker: 'bob', claim: 'c2' }],
    },
  ],
  dissent: [
    { thinker: 'bob', claim: 'c2', note: 'Fine.' },
    { thinker: 'cy', claim: 'c1', note: 'Hidden: no file.' },
  ],
};

/** Frames and timers that run only when the test says so. */
function fakeClock() {
  let next = 1;
  let now = 0;
  const frames = new Map<number, () => void>();
  const timers = new Map<number, { cb: () => void; at: number }>();
  const clock: WebClock = {
    frame: (cb) => (frames.set(next, cb), next++),
    cancelFrame: (id) => void frames.delete(id),
    setTimer: (cb, ms) => (timers.set(next, { cb, at: now + ms }), next++),
    clearTimer: (id) => void timers.delete(id),
    now: () => now,
  };
  const runFrames = () => {
    const due = [...frames.values()];
    frames.clear();
    due.forEach((cb) => cb());
  };
  const advance = (ms: number) => {
    now += ms;
    for (const [id, t] of [...timers]) if (t.at <= now && timers.delete(id)) t.cb();
  };
  return { clock, frames, timers, runFrames, advance };
}

function seeded(seed = 1) {
  let s = seed;
  return () => (s = (s * 16807) % 2147483647) / 2147483647;
}

function web(size = { width: 1200, height: 700 }, narrow = false) {
  const fake = fakeClock();
  let watching = 0;
  const handle = PositionWeb(
    {
      profile: PROFILE,
      rows: ROWS,
      files: FILES,
      quoteCard: () => document.createElement('figure'),
    },
    {
      random: seeded(),
      clock: fake.clock,
      size: () => size,
      narrow: () => narrow,
      watchSize: () => {
        watching += 1;
        return () => (watching -= 1);
      },
    },
  );
  const find = (pred: (n: WebNode) => boolean) => handle.live().find(pred)!;
  return { handle, fake, find, watching: () => watching };
}

describe('the web model', () => {
  it('grows nodes with the radii of their kind and thinkers with their resolved claims', () => {
    const root = createWeb({ profile: PROFILE, rows: ROWS, files: FILES }, 'positions');
    const live = [root];
    openNode(root, live, seeded());
    const p1 = live[1];
    openNode(p1, live, seeded());
    const ann = p1.children!.find((c) => c.kind === 'thinker' && c.row?.id === 'ann')!;
    openNode(ann, live, seeded());
    const c1 = ann.children![0];
    openNode(c1, live, seeded());
    openNode(c1.children![0], live, seeded());
    expect([root.r, p1.r, p1.children![0].r, ann.r]).toEqual([46, 30, 23, 22]);
    expect([c1.r, c1.children![0].r, c1.children![0].children![0].r]).toEqual([11, 9, 7]);
    // the unresolved c9 is dropped, cy has no file: ann and bob only, after the child position
    expect(p1.children!.map((c) => c.label)).toEqual(['Child', 'ANN Person', 'BOB Person']);
    expect(ann.children!.map((c) => c.claim!.id)).toEqual(['c1']);
    expect(c1.children![0].theme).toBe('food'); // a theme-less claim takes its parent's
    expect(linkPath(ann)).toMatch(/^M-?\d+\.\d -?\d+\.\dQ-?\d+\.\d -?\d+\.\d -?\d+\.\d -?\d+\.\d$/);
  });

  it('makes buckets only for themes with primary claims, the glyph counting thinkers', () => {
    const root = createWeb({ profile: PROFILE, rows: ROWS, files: FILES }, 'buckets');
    const live = [root];
    openNode(root, live, seeded());
    expect(root.children!.map((b) => [b.theme, b.glyph, b.r])).toEqual([
      ['energy', '1', 30],
      ['food', '1', 30],
      ['family', '2', 30],
    ]);
  });

  it.each([
    ['Growth has limits on a finite earth', 20, ['Growth has limits on', 'a finite earth']],
    ['Supercalifragilistic word', 18, ['Supercalifragilistic', 'word']],
    ['a b c d e f g h i j k l m n o p q r s t u v w x y z', 3, ['a b', 'c d', 'e f']],
  ])('wraps "%s" at %i characters', (label, width, lines) => {
    expect(wrapLabel(label, width)).toEqual(lines);
  });

  it('frames with the panel beside the web only on a wide drawing', () => {
    const n = {
      x: 0,
      y: 0,
      r: 30,
      open: false,
      children: null,
      parent: null,
    } as unknown as WebNode;
    const wide = frameTarget(n, 1200, 700, true)!;
    const full = frameTarget(n, 900, 700, true)!;
    expect(wide.x).toBeCloseTo((1200 - 380) / 2);
    expect(full.x).toBeCloseTo(900 / 2);
    expect(frameTarget(n, 0, 700, true)).toBeNull();
  });
});

describe('the web', () => {
  it('closes an open position clicked again and the first top-level one when a second opens', () => {
    const { handle, find } = web();
    const p1 = find((n) => n.position?.id === 'p1');
    handle.activate(p1);
    const ann = find((n) => n.row?.id === 'ann');
    handle.activate(ann);
    expect(handle.live()).toHaveLength(1 + 2 + 3 + 1);
    handle.activate(p1); // selects it again
    handle.activate(p1); // selected and open: closes
    expect(handle.live().map((n) => n.key)).toEqual(['root-0', 'position-1', 'position-2']);
    handle.activate(p1);
    handle.activate(find((n) => n.position?.id === 'p2'));
    expect(p1.open).toBe(false);
    expect(handle.live().filter((n) => n.parent === p1)).toHaveLength(0);
    expect(handle.element.querySelectorAll('.bw-node')).toHaveLength(handle.live().length);
  });

  it('runs one chain of steps until it cools, and warming does not start a second', () => {
    const { handle, fake } = web();
    expect(fake.frames.size).toBe(2); // the chain's step and the lens's framing
    handle.activate(handle.live()[1]);
    expect(fake.frames.size).toBe(2);
    let steps = 0;
    while (handle.running() && steps < 1000) {
      fake.runFrames();
      steps += 1;
    }
    expect(handle.running()).toBe(false);
    // from heat 1, 0.975 per step: the first heat at or below 0.004
    expect(steps).toBe(Math.ceil(Math.log(0.004) / Math.log(0.975)));
  });

  it('steps on the timer when no frame comes, and leaving stops frames, timers and the size watch', () => {
    const { handle, fake, watching } = web();
    fake.advance(50);
    expect(handle.running()).toBe(true);
    fake.advance(450);
    expect(watching()).toBe(1);
    handle.destroy();
    expect([fake.frames.size, fake.timers.size, watching(), handle.running()]).toEqual([
      0,
      0,
      0,
      false,
    ]);
  });
});

describe('the profile page', () => {
  it('sizes coverage dots by claims, counting theme-less claims under their primary', () => {
    expect([coverageDot(1), coverageDot(5)]).toEqual([11, 22]);
    expect(claimsOnTheme(FILES.get('ann')!, 'food')).toBe(3);
    const table = coverageMatrix(ROWS, FILES);
    expect([...table.querySelectorAll('thead th')].map((th) => th.textContent)).toEqual([
      '',
      'Energy',
      'Food & land',
      'Family',
    ]);
    const dot = table.querySelector<HTMLElement>('.bp-dot[title^="ANN Person"]')!;
    expect(dot.title).toBe('ANN Person: 3 claims on Food & land');
    expect(dot.style.width).toBe('17px');
  });

  it('opens only the first position, lists an unresolved support as "Claim" and hides a failed objection', () => {
    const fake = fakeClock();
    const page = profilePage(PROFILE, { updated: '', thinkers: ROWS }, {}, FILES, {
      clock: fake.clock,
      random: seeded(),
      size: () => ({ width: 1000, height: 600 }),
      watchSize: () => () => undefined,
    });
    const blocks = [
      ...page.element.querySelectorAll<HTMLDetailsElement>('.bp-positions > details'),
    ];
    expect(blocks.map((d) => d.open)).toEqual([true, false]);
    const titles = [...blocks[0].querySelectorAll(':scope > .bp-support .bp-claim-title')].map(
      (s) => s.textContent,
    );
    // ann's c9 does not resolve, and cy is in the index without a loaded file
    expect(titles).toEqual(['Claim c1', 'Claim', 'Claim c1', 'Claim']);
    expect([...page.element.querySelectorAll('.bp-objection b')].map((b) => b.textContent)).toEqual(
      ['BOB Person', 'What we take from it: '],
    );
    page.destroy();
    expect([fake.frames.size, fake.timers.size]).toEqual([0, 0]);
  });
});
