// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { CaptionBox } from '../intro/speak';
import { fakeClock } from '../intro/testing';
import { testInputs } from '../move/testing';
import { vec } from './camera';
import { PLAYER_MS } from './player';
import { beatInput, boxAt, thing } from './testing';
import { CINE_MARK, SURVEYING_MARK, tour, type TourScene } from './tour';
import type { Pose } from './types';

function setup() {
  const fc = fakeClock();
  const root = document.createElement('div');
  root.classList.add(SURVEYING_MARK);
  document.body.append(root);
  let pose: Pose = { p: vec(80, 40, 80), t: vec(0, 0, 0) };
  const log: string[] = [];
  const scene: TourScene = {
    root,
    ground: () => 0,
    items: () => [thing('tinyshell', boxAt(0, 0, 7.3, 4, 2.6)), thing('man')],
    obstacles: () => [boxAt(0, 0, 7.3, 4, 2.6)],
    lotAcres: () => 1,
    time: () => 9,
    pose: () => pose,
    place: (p) => (pose = p),
    setTime: () => undefined,
    animateTime: (h) => log.push(`animate ${h}`),
    controls: (on) => log.push(`controls ${on}`),
    cutaway: () => undefined,
    setSight: (s) => log.push(s ? 'sight' : 'sight cleared'),
    setCinema: (on) => log.push(`cinema ${on}`),
    holdScenery: (on) => log.push(`hold ${on}`),
    frameAll: () => log.push('frame all'),
  };
  const keys = new EventTarget() as unknown as Window;
  const ctrl = new AbortController();
  const { inputs, county, figures, householdSize } = beatInput({
    inputs: testInputs({ home: 'shell' }),
  });
  let ended = false;
  void tour(
    scene,
    { inputs, county, figures, householdSize },
    {
      clock: fc.clock,
      voice: { play: async () => 1000, stop: vi.fn() },
      captions: new CaptionBox(document),
      prefetch: () => Promise.resolve(),
      signal: ctrl.signal,
      keys,
    },
    () => log.push('begin'),
  ).then(() => (ended = true));
  const run = async (ms: number) => {
    for (let t = 0; t < ms; t += 16) {
      fc.advance(16);
      for (let k = 0; k < 5; k++) await Promise.resolve();
    }
  };
  return { run, log, root, ctrl, keys, ended: () => ended };
}

describe('tour', () => {
  it('Escape mid-tour puts the scene back as if the tour had run to its end', async () => {
    const t = setup();
    await t.run(100);
    expect(t.root.classList.contains(CINE_MARK)).toBe(true);
    expect(t.root.classList.contains(SURVEYING_MARK)).toBe(false);
    expect(t.log.slice(0, 4)).toEqual(['sight', 'cinema true', 'hold true', 'controls false']);
    t.keys.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    await t.run(PLAYER_MS.leave + 100);
    expect(t.ended()).toBe(true);
    expect(t.log.slice(-6)).toEqual([
      'controls true',
      'hold false',
      'sight cleared',
      'cinema false',
      'animate 9',
      'frame all',
    ]);
    expect(t.root.classList.contains(CINE_MARK)).toBe(false);
  });

  it('closing the designer mid-tour leaves the scene as it is', async () => {
    const t = setup();
    await t.run(3000);
    t.ctrl.abort();
    await t.run(PLAYER_MS.leave + 100);
    expect(t.ended()).toBe(true);
    expect(t.log).not.toContain('frame all');
    expect(t.log).not.toContain('hold false');
    expect(t.root.classList.contains(CINE_MARK)).toBe(true);
  });
});
