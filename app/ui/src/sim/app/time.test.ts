// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { AUTOSAVE_KEY } from '../design/types';
import { mountWith } from './mount';
import { fakeDeps, summerSeason } from './testing';
import { clockDelta, easeInOutQuad, seasonNote } from './time';
import type { SeasonLike } from './ports';

const hosts: HTMLElement[] = [];
afterEach(() => {
  for (const h of hosts.splice(0)) h.remove();
});

describe('the clock', () => {
  it.each([
    [23, 1, 2],
    [1, 23, -2],
    [6, 18, 12],
    [12.5, 12.5, 0],
  ])('from %d to %d turns %d hours', (from, to, d) => {
    expect(clockDelta(from, to)).toBe(d);
  });

  it('eases in and out', () => {
    expect([easeInOutQuad(0), easeInOutQuad(0.25), easeInOutQuad(0.5), easeInOutQuad(1)]).toEqual([
      0, 0.125, 0.5, 1,
    ]);
  });

  it('animates forward through midnight over 900 ms, then writes the autosave', () => {
    const host = document.createElement('div');
    document.body.appendChild(host);
    hosts.push(host);
    const deps = fakeDeps();
    const { app, dispose } = mountWith(host, {}, deps);
    app.time.setTime(23);
    deps.store.map.delete(AUTOSAVE_KEY);
    app.time.animateTime(1);
    const seen: number[] = [];
    for (let i = 0; i < 12; i++) {
      deps.clock.advance(100);
      seen.push(app.world.time);
    }
    expect(seen.every((h) => h >= 23 || h <= 1)).toBe(true);
    expect(app.world.time).toBe(1);
    expect(app.q('.sim-time-btn').textContent).toBe('1:00 AM');
    expect((JSON.parse(deps.store.get(AUTOSAVE_KEY)!) as { time: number }).time).toBe(1);
    expect(app.root.classList.contains('is-night')).toBe(true);
    dispose();
  });
});

describe('the season note', () => {
  const base: SeasonLike = { ...summerSeason(), lastFrost: 90 };
  const day = (d: number) => `d${d}`;
  it.each<[Partial<SeasonLike>, number, string]>([
    [{ snow: 0.5, leaf: 0 }, 20, 'Snow on the ground, as most winters here.'],
    [{ leaf: 0.1 }, 40, 'Bare trees; leaves come out about d100 here.'],
    [
      { leaf: 0.1, dry: 0.6 },
      40,
      'Bare trees; leaves come out about d100 here, and the grass greens up after the last frost.',
    ],
    [{ fall: 0.5 }, 300, 'Fall colour; leaves are mostly down by about d322 here.'],
    [{ fresh: 0.4 }, 110, 'New leaves; the last frost is usually about d90 here.'],
    [{}, 260, 'Leaves turn about d285, peak colour about d300 here.'],
    [{}, 200, 'Full leaf; the first frost usually comes about d290 here.'],
  ])('%j on day %d', (over, doy, text) => {
    expect(seasonNote({ ...base, ...over }, doy, day)).toBe(text);
  });
});
