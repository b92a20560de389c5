// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import type { TextStore } from '../design/document';
import { SETTINGS } from '../app/settings';
import { IntroReel } from './intro-reel';
import { MusicLoop } from './music-loop';
import { soundSwitches } from './settings';
import { FakeMedia, fakeClock, FRAME_MS } from './testing';
import { FILM_SYNC } from './timing';

/** How often the reel reads a running medium's clock. */
const READ_MS = FILM_SYNC.readEveryS * 1000;
/** Time within which a jump of a medium's clock is seen: the next read, on the next frame. */
const SEEN_MS = READ_MS + FRAME_MS;

function mapStore(init: Record<string, string> = {}) {
  const map = new Map(Object.entries(init));
  const store: TextStore = {
    get: (k) => map.get(k) ?? null,
    set: (k, v) => void map.set(k, v),
    remove: (k) => void map.delete(k),
  };
  return { store, map };
}

/** A reel over fake media; the music's first element starts at `musicAt` seconds. */
function rig(musicAt = 0, stored: Record<string, string> = {}) {
  const c = fakeClock(1000);
  const [m0, m1, film, effects] = [0, 1, 2, 3].map(() => new FakeMedia());
  for (const m of [m0, m1, film, effects]) c.attach(m);
  m0.currentTime = musicAt;
  const { store, map } = mapStore(stored);
  const switches = soundSwitches(store);
  const root = document.createElement('div');
  const music = new MusicLoop([m0, m1], c.clock);
  const reel = new IntroReel(root, {
    clock: c.clock,
    switches,
    media: () => ({ film, effects, music, filmNode: null }),
  });
  return { ...c, reel, root, film, effects, m0, m1, music, switches, map };
}

describe('the intro reel', () => {
  it('holds the film until its beat, then runs it on the music clock', () => {
    const { reel, film, advance } = rig(1.0);
    reel.startMusic();
    reel.play(0);
    advance(16);
    expect(film.paused).toBe(true);
    advance(440);
    expect(film.paused).toBe(true);
    advance(40);
    expect(film.paused).toBe(false);
    advance(2000);
    expect(film.currentTime).toBeCloseTo(reel.musicTime - 1.45876, 1);
  });

  it('leans on the rate for a small drift and seeks a large one at most once in 2 s', () => {
    const { reel, film, advance } = rig(1.0);
    reel.startMusic();
    reel.play(0);
    advance(3000);
    const target = reel.musicTime - 1.45876;
    // Drifts the fields do not show (the clock jumps while the film plays on) are seen at the next
    // read of its clock, within one read interval and a frame.
    film.tick(0.3 - (film.currentTime - target));
    advance(SEEN_MS);
    expect(film.playbackRate).toBeCloseTo(0.92, 2);
    const seeks = film.seeks;
    film.tick(0.6);
    advance(SEEN_MS);
    expect(film.seeks).toBe(seeks + 1);
    expect(film.currentTime).toBeCloseTo(reel.musicTime - 1.45876, 1);
    film.tick(1);
    advance(1500);
    expect(film.seeks).toBe(seeks + 1);
    expect(film.playbackRate).toBeCloseTo(0.92, 2);
    advance(600);
    expect(film.seeks).toBe(seeks + 2);
  });

  it('reads the media clocks once a read interval, carrying them on the page clock between', () => {
    const { reel, film, effects, advance } = rig(1.0);
    reel.startMusic();
    reel.play(0);
    advance(2000);
    const before = [film.reads, effects.reads];
    advance(4000);
    const intervals = 4000 / READ_MS;
    for (const n of [film.reads - before[0], effects.reads - before[1]]) {
      expect(n).toBeGreaterThanOrEqual(intervals - 1);
      expect(n).toBeLessThanOrEqual(intervals + 1);
    }
    expect(film.currentTime).toBeCloseTo(reel.musicTime - 1.45876, 1);
  });

  const nothing = () => undefined;
  it.each([
    ['the page refuses sound', (m: FakeMedia) => void (m.refuse = true), nothing],
    // The element fails once playing was asked for: it stays unpaused with its clock at 0.
    ['the music fails after it was started', nothing, (m: FakeMedia) => m.fail()],
  ])('follows the page clock from the moment of play while %s', (_, before, after) => {
    const { reel, film, m0, advance } = rig();
    before(m0);
    reel.startMusic();
    after(m0);
    advance(20_000);
    reel.play(0);
    advance(3000);
    expect(reel.musicTime).toBe(0);
    expect(film.paused).toBe(false);
    expect(film.currentTime).toBeCloseTo(3 - 0.047, 1);
  });

  it('switches music and effects off while the film keeps time, and labels its buttons', () => {
    const { reel, film, effects, m0, map, switches, advance } = rig();
    const [mute, music] = [reel.buttons.mute, reel.buttons.music];
    expect(reel.buttons.root.hidden).toBe(true);
    reel.startMusic();
    reel.play(0);
    advance(2000);
    expect(reel.buttons.root.hidden).toBe(false);
    const state = (b: HTMLButtonElement) => [
      b.getAttribute('aria-label'),
      b.title,
      b.getAttribute('aria-pressed'),
    ];
    expect(state(mute)).toEqual(['Mute', 'Turn off all sound: the music and the voice', 'false']);
    expect(state(music)).toEqual(['Music on', 'Turn the music off', 'true']);

    music.click();
    expect(map.get(SETTINGS.music)).toBe('0');
    expect(state(music)).toEqual(['Music off', 'Play the music', 'false']);
    expect(music.classList.contains('dimmed')).toBe(true);
    expect([m0.muted, effects.muted]).toEqual([true, true]);
    const before = reel.musicTime;
    advance(1000);
    expect(reel.musicTime).toBeCloseTo(before + 1, 6);
    expect(film.currentTime).toBeCloseTo(reel.musicTime - 0.047, 1);

    music.click();
    expect([m0.muted, effects.muted]).toEqual([false, false]);
    mute.click();
    expect(switches.isMuted()).toBe(true);
    expect(map.get(SETTINGS.mute)).toBe('1');
    expect(state(mute)).toEqual(['Sound off', 'Turn the sound on', 'true']);
    expect([m0.muted, effects.muted]).toEqual([true, true]);
    switches.setMuted(false);
    expect(state(mute)[0]).toBe('Mute');
    expect(m0.muted).toBe(false);
  });

  it('starts silent when the stored switches say so', () => {
    const { m0, effects, film } = rig(0, { [SETTINGS.music]: '0' });
    expect([m0.muted, effects.muted, film.muted]).toEqual([true, true, true]);
  });

  it('ducks to a level over a time, a new duck replacing one under way', () => {
    const { reel, music, advance } = rig();
    reel.startMusic();
    reel.duck(0.08, 250);
    advance(125);
    expect(music.volume).toBeCloseTo(0.49, 1);
    reel.duck(0.35, 700);
    advance(800);
    expect(music.volume).toBeCloseTo(0.35, 9);
  });

  it('hides the picture with the music playing on, and stops everything after a fade', () => {
    const { reel, film, effects, m0, advance, pending } = rig();
    reel.startMusic();
    reel.play(0);
    advance(1000);
    reel.hidePicture();
    expect(reel.layer.classList.contains('gone')).toBe(true);
    advance(600);
    expect(effects.volume).toBeGreaterThan(0);
    advance(700);
    expect([film.paused, effects.paused, m0.paused]).toEqual([true, true, false]);
    expect(effects.volume).toBe(0);

    reel.stop(1600);
    advance(800);
    expect(m0.paused).toBe(false);
    expect(m0.volume).toBeGreaterThan(0);
    advance(900);
    expect(m0.paused).toBe(true);
    expect(reel.buttons.root.hidden).toBe(true);
    expect(pending()).toBe(0);
  });

  it('disposes without a fade, leaving nothing on the root and no listener', () => {
    const { reel, root, m0, switches, pending } = rig();
    reel.startMusic();
    reel.play(0);
    reel.duck(0.2);
    reel.dispose();
    expect(root.children).toHaveLength(0);
    expect(m0.paused).toBe(true);
    expect(pending()).toBe(0);
    switches.setMuted(true);
    expect(m0.muted).toBe(false);
  });
});
