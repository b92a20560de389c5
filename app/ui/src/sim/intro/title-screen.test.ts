// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { fakeClock } from './testing';
import { showTitleScreen, type TitleReel, type TitleResult } from './title-screen';
import { REEL_TIMING } from './timing';

const BEAT = REEL_TIMING.beat;

/** A title screen over a reel that answers `untilNext` seconds to the next beat. */
function rig(untilNext = 0.3) {
  const c = fakeClock();
  const reel = {
    startMusic: vi.fn(),
    untilBeat: vi.fn(() => untilNext),
    play: vi.fn((_delay?: number) => undefined),
  } satisfies TitleReel;
  const root = document.createElement('div');
  document.body.append(root);
  let result: TitleResult | null = null;
  void showTitleScreen(root, reel, { clock: c.clock, reducedMotion: true }).then(
    (r) => (result = r),
  );
  const layer = root.querySelector<HTMLElement>('.tw-title')!;
  const button = (text: string) =>
    [...layer.querySelectorAll('button')].find((b) => b.textContent.startsWith(text))!;
  const key = (k: string) => document.dispatchEvent(new KeyboardEvent('keydown', { key: k }));
  const settled = async () => {
    await Promise.resolve();
    return result;
  };
  return { ...c, reel, root, layer, button, key, settled };
}

describe('the title screen', () => {
  it('draws one beat later when Begin comes 0.3 s before a beat, and plays to its end', async () => {
    const { reel, layer, root, button, advance, pending, settled } = rig(0.3);
    const centre = layer.querySelector('.tw-title-centre')!;
    button('Start your journey').click();
    button('Start your journey').click();
    expect(reel.startMusic).toHaveBeenCalledOnce();
    expect(reel.startMusic).toHaveBeenCalledWith(0.9);
    const draw = 0.35 + BEAT;
    expect(reel.play).toHaveBeenCalledWith(draw + 8 * BEAT - 1.6);
    advance(draw * 1000 - 1);
    expect(centre.classList.contains('hidden')).toBe(true);
    advance(1);
    expect(centre.classList.contains('hidden')).toBe(false);
    advance((8 * BEAT - 0.1) * 1000);
    expect(centre.classList.contains('away')).toBe(true);
    expect(layer.style.getPropertyValue('mask-image')).toContain('radial-gradient');
    advance(2700 - 1);
    expect(await settled()).toBeNull();
    advance(1);
    expect(await settled()).toBe('played');
    expect(root.children).toHaveLength(0);
    expect(pending()).toBe(0);
  });

  it.each([
    [0.5, 0.55],
    [0.49, 0.54 + BEAT],
  ])('Begin %s s before a beat starts the drawing at %s s', (until, draw) => {
    const { reel, button } = rig(until);
    button('Start your journey').click();
    expect(reel.play.mock.calls[0][0]).toBeCloseTo(draw + 8 * BEAT - 1.6, 9);
  });

  it('on Escape ends with "sim", starts no sound and leaves no timer or key listener', async () => {
    const { reel, key, button, pending, settled } = rig();
    key('Escape');
    expect(await settled()).toBe('sim');
    key('Enter');
    button('Skip intro').click();
    expect(reel.startMusic).not.toHaveBeenCalled();
    expect(reel.play).not.toHaveBeenCalled();
    expect(pending()).toBe(0);
  });

  it('on Skip intro starts the music, plays the film on the next beat and ends with "intro"', async () => {
    const { reel, button, settled } = rig();
    button('Skip intro').click();
    expect(reel.startMusic).toHaveBeenCalledOnce();
    expect(reel.play).toHaveBeenCalledWith(0);
    expect(await settled()).toBe('intro');
  });

  it('after Begin, Skip intro reschedules the film without starting the music twice', async () => {
    const { reel, key, button, pending, settled } = rig();
    key('Enter');
    expect(reel.startMusic).toHaveBeenCalledOnce();
    button('Skip intro').click();
    expect(reel.startMusic).toHaveBeenCalledOnce();
    expect(reel.play).toHaveBeenCalledTimes(2);
    expect(reel.play).toHaveBeenLastCalledWith(0);
    expect(await settled()).toBe('intro');
    expect(pending()).toBe(0);
  });

  it('reads "Skip to simulator »" and ends with "sim" on it', async () => {
    const { button, settled } = rig();
    const skip = button('Skip to simulator');
    expect(skip.textContent).toBe('Skip to simulator »');
    expect(skip.querySelector('b')?.textContent).toBe('»');
    skip.click();
    expect(await settled()).toBe('sim');
  });
});
