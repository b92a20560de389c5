// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { CaptionBox } from '../intro/speak';
import { fakeClock } from '../intro/testing';
import { orbitPosition, vec } from './camera';
import { playTour, PLAYER_MS, READY_TEXT, SKIP_TEXT, type PlayerScene } from './player';
import type { Pose, TourBeat } from './types';

const beat = (yaw: number, over: Partial<TourBeat> = {}): TourBeat => ({
  time: 15,
  from: { target: vec(0, 0, 0), yaw, pitch: 20, dist: 30 },
  to: { target: vec(0, 0, 0), yaw: yaw + 10, pitch: 20, dist: 30 },
  text: `Line at ${yaw}.`,
  ...over,
});

function setup(beats: TourBeat[], firstLine: Promise<unknown> = Promise.resolve()) {
  const fc = fakeClock();
  const root = document.createElement('div');
  document.body.append(root);
  let pose: Pose = { p: vec(100, 50, 100), t: vec(0, 0, 0) };
  const log: string[] = [];
  const scene: PlayerScene = {
    root,
    pose: () => pose,
    place: (p) => (pose = p),
    setTime: (h) => log.push(`time ${h}`),
    animateTime: (h) => log.push(`animate ${h}`),
    controls: (on) => log.push(`controls ${on}`),
    cutaway: (uid, on) => log.push(`cutaway ${uid} ${on}`),
  };
  const voice = {
    play: vi.fn(async (text: string) => (log.push(`say ${text}`), 1000)),
    stop: vi.fn(),
  };
  const onBegin = vi.fn(() => log.push('begin'));
  const ctrl = new AbortController();
  const keys = new EventTarget() as unknown as Window;
  const result = playTour(beats, scene, {
    clock: fc.clock,
    voice,
    captions: new CaptionBox(document),
    prefetch: (text) => (text === beats[0]?.text ? firstLine : Promise.resolve()),
    onBegin,
    signal: ctrl.signal,
    keys,
  });
  let settled: unknown = null;
  void result.then((r) => (settled = r));
  /** Moves the clock on in frames, letting promises settle between them. */
  const run = async (ms: number) => {
    for (let t = 0; t < ms; t += 16) {
      fc.advance(16);
      for (let k = 0; k < 5; k++) await Promise.resolve();
    }
  };
  const layer = () => root.querySelector('.tour-layer');
  const escape = () => keys.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
  return {
    run,
    log,
    voice,
    onBegin,
    ctrl,
    layer,
    escape,
    pose: () => pose,
    settled: () => settled,
  };
}

describe('the tour player', () => {
  it('plays every beat: letterbox, note, flight into the first, cuts with the home opened and closed', async () => {
    const t = setup([beat(0), beat(90, { cut: true, inside: 'h1' }), beat(180)]);
    expect(t.layer()?.querySelector('.tour-skip')?.textContent).toBe(SKIP_TEXT);
    expect(t.layer()?.querySelector('.tour-note')?.textContent).toBe(READY_TEXT);
    await t.run(30_000);
    expect(t.settled()).toEqual({ aborted: false });
    expect(t.layer()).toBeNull();
    expect(t.log).toEqual([
      'controls false',
      'time 15',
      'begin',
      'say Line at 0.',
      'time 15',
      'cutaway h1 true',
      'say Line at 90.',
      'cutaway h1 false',
      'animate 15',
      'say Line at 180.',
      'controls true',
    ]);
    const end = orbitPosition(beat(180).to as never);
    expect(t.pose().p.x).toBeCloseTo(end.x, 6);
  });

  it('Escape during a flight ends the tour as done, the open home closed and controls back', async () => {
    const t = setup([beat(0, { cut: true, inside: 'h1' }), beat(180)]);
    await t.run(PLAYER_MS.firstFlight + 300);
    expect(t.log).toContain('cutaway h1 true');
    await t.run(1000 + PLAYER_MS.afterLine + 200);
    expect(t.log.at(-1)).toBe('animate 15');
    t.escape();
    await t.run(PLAYER_MS.leave + 100);
    expect(t.settled()).toEqual({ aborted: false });
    expect(t.log).toContain('cutaway h1 false');
    expect(t.log.at(-1)).toBe('controls true');
    expect(t.voice.stop).toHaveBeenCalled();
  });

  it('an abort ends it as aborted; no first line within 9 s and the tour goes on', async () => {
    const t = setup([beat(0), beat(90)], new Promise(() => {}));
    await t.run(PLAYER_MS.firstLineWait - 200);
    expect(t.onBegin).not.toHaveBeenCalled();
    await t.run(400);
    expect(t.layer()?.querySelector<HTMLElement>('.tour-note')?.hidden).toBe(true);
    expect(t.onBegin).toHaveBeenCalledTimes(1);
    t.ctrl.abort();
    await t.run(PLAYER_MS.leave + 100);
    expect(t.settled()).toEqual({ aborted: true });
    expect(t.onBegin).toHaveBeenCalledTimes(1);
  });

  it('no beats begins and ends at once', async () => {
    const t = setup([]);
    await t.run(16);
    expect(t.onBegin).toHaveBeenCalledTimes(1);
    expect(t.settled()).toEqual({ aborted: false });
    expect(t.layer()).toBeNull();
  });
});
