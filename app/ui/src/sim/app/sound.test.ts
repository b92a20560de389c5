import { describe, expect, it } from 'vitest';
import { Sounds, TICK_HZ, TICK_S } from './sound';

/** A stand-in audio context that records the tones started on it. */
function fakeAudio() {
  const tones: { hz: number; type: string; start: number; stop: number }[] = [];
  const ramps: [number, number][] = [];
  let made = 0;
  const make = () => {
    made++;
    const gain = {
      gain: {
        setValueAtTime: () => {},
        linearRampToValueAtTime: () => {},
        exponentialRampToValueAtTime: (v: number, t: number) => ramps.push([v, t]),
      },
    };
    return {
      currentTime: 2,
      destination: {},
      createGain: () => ({ ...gain, connect: (d: unknown) => d }),
      createOscillator: () => {
        const o = {
          type: '',
          frequency: { value: 0 },
          connect: (g: unknown) => g,
          start: (t: number) =>
            tones.push({ hz: o.frequency.value, type: o.type, start: t, stop: 0 }),
          stop: (t: number) => (tones[tones.length - 1].stop = t),
        };
        return o;
      },
      close: () => Promise.resolve(),
    } as unknown as AudioContext;
  };
  return { make, tones, ramps, made: () => made };
}

describe('the short sounds', () => {
  it('tick as a 0.05 s sine at 1760 Hz on one shared context, only while sounds are on', () => {
    let on = false;
    const audio = fakeAudio();
    const sounds = new Sounds(() => on, audio.make);
    sounds.tick();
    expect(audio.made()).toBe(0);
    on = true;
    sounds.tick();
    sounds.tick();
    expect(audio.made()).toBe(1);
    expect(audio.tones).toEqual([
      { hz: TICK_HZ, type: 'sine', start: 2, stop: 2 + TICK_S },
      { hz: TICK_HZ, type: 'sine', start: 2, stop: 2 + TICK_S },
    ]);
  });

  it('warn with 440 Hz then 349 Hz, each rising from near silence and falling back, only while sounds are on', () => {
    let on = false;
    const audio = fakeAudio();
    const sounds = new Sounds(() => on, audio.make);
    sounds.warning();
    expect(audio.tones).toEqual([]);
    on = true;
    sounds.warning();
    const close = (v: number): number => expect.closeTo(v, 9) as number;
    // Each oscillator stops 20 ms after its tone's end.
    expect(audio.tones).toEqual([
      { hz: 440, type: 'sine', start: 2, stop: close(2 + 0.16 + 0.02) },
      { hz: 349, type: 'sine', start: close(2.17), stop: close(2.17 + 0.26 + 0.02) },
    ]);
    expect(audio.ramps).toEqual([
      [0.07, close(2.012)],
      [0.0001, close(2.16)],
      [0.07, close(2.182)],
      [0.0001, close(2.43)],
    ]);
  });

  it('stay silent where the page has no Web Audio', () => {
    const sounds = new Sounds(
      () => true,
      () => {
        throw new Error('no audio');
      },
    );
    expect(() => sounds.tick()).not.toThrow();
    expect(sounds.audio()).toBeNull();
  });
});
