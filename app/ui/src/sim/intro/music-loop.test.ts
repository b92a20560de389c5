import { describe, expect, it } from 'vitest';
import { MusicLoop } from './music-loop';
import { FakeMedia, fakeClock } from './testing';
import { CROSSFADE_MS, MUSIC_LOOP_POINT, MUSIC_LOOP_S, REEL_TIMING } from './timing';

function rig(startAt = 0) {
  const c = fakeClock();
  const a = new FakeMedia();
  const b = new FakeMedia();
  c.attach(a);
  c.attach(b);
  a.currentTime = startAt;
  const loop = new MusicLoop([a, b], c.clock);
  return { ...c, a, b, loop };
}

describe('the music loop', () => {
  it('hands over at the loop point with the clock running on without a gap or a jump', () => {
    const { a, b, loop, advance } = rig(MUSIC_LOOP_POINT - 1);
    loop.play();
    let last = loop.time;
    let handedAt: { a: number; b: number; bVolume: number } | null = null;
    for (let t = 0; t < 3000; t += 50) {
      advance(50);
      const now = loop.time;
      expect(now - last).toBeCloseTo(0.05, 9);
      last = now;
      if (!handedAt && !b.paused)
        handedAt = { a: a.currentTime, b: b.currentTime, bVolume: b.volume };
    }
    expect(handedAt).not.toBeNull();
    const h = handedAt!;
    expect(h.a).toBeGreaterThanOrEqual(MUSIC_LOOP_POINT - 0.03);
    expect(h.b).toBeCloseTo(REEL_TIMING.phase + (h.a - MUSIC_LOOP_POINT), 9);
    expect(h.bVolume).toBe(0);
    expect(loop.time).toBeCloseTo(MUSIC_LOOP_POINT + 2, 6);
    expect(loop.time - b.currentTime).toBeCloseTo(MUSIC_LOOP_S, 9);
  });

  it('cross-fades with the two gains summing to one, then pauses the old element', () => {
    const { a, b, loop, advance } = rig(MUSIC_LOOP_POINT - 0.02);
    loop.play();
    advance(50);
    expect(b.paused).toBe(false);
    const full = 0.3 * 0.9;
    const seen: number[] = [];
    for (let t = 0; t < CROSSFADE_MS - 60; t += 30) {
      advance(30);
      expect(a.volume + b.volume).toBeCloseTo(full, 9);
      seen.push(b.volume);
    }
    expect(seen[0]).toBeGreaterThan(0);
    expect(seen.at(-1)).toBeLessThan(full);
    expect(a.paused).toBe(false);
    advance(120);
    expect(a.paused).toBe(true);
    expect(a.volume).toBe(0);
    expect(b.volume).toBeCloseTo(full, 9);
  });

  it('clamps the level and plays each element at 0.3 × level × gain', () => {
    const { a, b, loop } = rig();
    loop.volume = 2;
    expect(loop.volume).toBe(1);
    expect([a.volume, b.volume]).toEqual([0.3, 0]);
    loop.volume = -1;
    expect(a.volume).toBe(0);
  });

  it('keeps its clock at 0 when the page refuses to play, and pause stops both timers', () => {
    const { a, b, loop, advance, pending } = rig();
    a.refuse = true;
    loop.play();
    advance(500);
    expect(loop.paused).toBe(true);
    expect(loop.time).toBe(0);
    loop.pause();
    expect(pending()).toBe(0);

    const other = rig(MUSIC_LOOP_POINT - 0.02);
    other.loop.play();
    other.advance(100);
    other.loop.pause();
    expect(other.pending()).toBe(0);
    expect([other.a.paused, other.b.paused]).toEqual([true, true]);
    loop.muted = true;
    expect([a.muted, b.muted]).toEqual([true, true]);
  });
});
