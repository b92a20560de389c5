import { describe, expect, it } from 'vitest';
import { MusicLoop } from './music-loop';
import { FakeMedia, fakeClock } from './testing';
import { CROSSFADE_MS, MUSIC_LOOP_POINT, MUSIC_LOOP_S, REEL_TIMING, loopResume } from './timing';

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
    let handedAt: { a: number; b: number; bVolume: number } | null = null;
    const play = b.play.bind(b);
    b.play = () => {
      handedAt ??= { a: a.currentTime, b: b.currentTime, bVolume: b.volume };
      return play();
    };
    loop.play();
    let last = loop.time;
    for (let t = 0; t < 3000; t += 50) {
      advance(50);
      const now = loop.time;
      expect(now - last).toBeCloseTo(0.05, 9);
      last = now;
    }
    expect(handedAt).not.toBeNull();
    const h = handedAt!;
    expect(h.a).toBeGreaterThanOrEqual(MUSIC_LOOP_POINT - 0.03);
    expect(h.b).toBeCloseTo(REEL_TIMING.phase + (h.a - MUSIC_LOOP_POINT), 9);
    expect(h.bVolume).toBe(0);
    expect(loop.time).toBeCloseTo(MUSIC_LOOP_POINT + 2, 6);
    expect(loop.time - b.currentTime).toBeCloseTo(MUSIC_LOOP_S, 9);
  });

  it('starts the other element in step with the playing one though seeks and starts take time', () => {
    const { a, b, loop, advance, clock } = rig(MUSIC_LOOP_POINT - 3);
    for (const el of [a, b]) {
      el.seekDelay = 0.24;
      el.startDelay = 0.08;
    }
    let bStarted: number | null = null;
    const offsets: number[] = [];
    loop.play();
    for (let t = 0; t < 3000 + CROSSFADE_MS; t += 30) {
      advance(30);
      if (a.paused || b.paused) continue;
      bStarted ??= clock.now();
      // Both report their position from the call on; compare once the newcomer really moves.
      if (clock.now() - bStarted > 200) offsets.push(b.currentTime - loopResume(a.currentTime));
    }
    expect(offsets.length).toBeGreaterThan(CROSSFADE_MS / 30 - 10);
    for (const offset of offsets) expect(offset).toBeCloseTo(0, 6);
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
    const waiting = rig(MUSIC_LOOP_POINT - 0.1);
    waiting.loop.play();
    waiting.advance(60);
    waiting.loop.pause();
    expect(waiting.pending()).toBe(0);
    waiting.advance(200);
    expect(waiting.b.paused).toBe(true);
    loop.muted = true;
    expect([a.muted, b.muted]).toEqual([true, true]);
  });
});
