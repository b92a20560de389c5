import { describe, expect, it } from 'vitest';
import { RenderLoop, type LoopHooks } from './loop';
import { ManualClock } from './testing';

function loop(over: Partial<LoopHooks> = {}) {
  const clock = new ManualClock();
  const steps: number[] = [];
  const l = new RenderLoop(
    {
      controls: () => false,
      busy: () => false,
      step: (dt) => (steps.push(dt), false),
      drawing: () => true,
      render: () => undefined,
      ...over,
    },
    clock,
  );
  l.start();
  return { l, clock, steps };
}

describe('the render loop', () => {
  it('draws once for a request, then nothing while idle, ticking at most 30 times a second', () => {
    const { l, clock, steps } = loop();
    for (let i = 0; i < 300; i++) clock.advance(1000 / 60);
    expect(l.frames).toBe(1);
    const perSecond = l.ticks / 5;
    expect(perSecond).toBeLessThanOrEqual(30);
    expect(perSecond).toBeGreaterThan(15);
    expect(Math.max(...steps)).toBeLessThanOrEqual(0.1);
  });

  it('ticks 12 times a second without focus', () => {
    const { l, clock } = loop();
    clock.focus = false;
    clock.advance(16);
    const start = l.ticks;
    for (let i = 0; i < 60; i++) clock.advance(1000 / 60);
    expect(l.ticks - start).toBeGreaterThanOrEqual(8);
    expect(l.ticks - start).toBeLessThanOrEqual(12);
  });

  it('steps every frame after input, capped at 0.05 s, and draws only what changed in the 3D view', () => {
    let drawing = true;
    let animated = true;
    const { l, clock, steps } = loop({
      step: (dt) => (steps.push(dt), animated),
      drawing: () => drawing,
    });
    clock.advance(16);
    l.input(clock.t);
    clock.advance(200);
    expect(steps.at(-1)).toBe(0.05);
    const frames = l.frames;
    drawing = false;
    clock.advance(16);
    expect(l.frames).toBe(frames);
    drawing = true;
    animated = false;
    clock.advance(16);
    expect(l.frames).toBe(frames);
  });

  it('stops: no callback is left waiting', () => {
    const { l, clock } = loop();
    l.stop();
    expect(clock.queue.size).toBe(0);
    expect(clock.advance(16)).toBe(0);
  });
});
