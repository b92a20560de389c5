import { describe, expect, it } from 'vitest';
import {
  CROSSFADE_MS,
  MUSIC_LOOP_POINT,
  MUSIC_LOOP_S,
  REEL_TIMING,
  TITLE,
  crossFadeGain,
  elementVolume,
  filmHeld,
  filmStart,
  filmTarget,
  followClock,
  lineWords,
  loopResume,
  untilHandOver,
  loopTarget,
  readingMs,
  syncStep,
  type SyncStep,
  titleSchedule,
  untilBeat,
  wordAtMs,
  wordStepMs,
} from './timing';

const { phase, beat, loop0, total } = REEL_TIMING;

describe('beats', () => {
  it('a beat is 60 / 85 s and the music loops every 284 beats', () => {
    expect(beat).toBe(60 / 85);
    expect(MUSIC_LOOP_S).toBeCloseTo(200.47, 2);
    // The film's opening is 8 beats and its end falls on a beat.
    expect(loop0).toBeCloseTo(8 * beat, 4);
    expect(total).toBeCloseTo(104 * beat, 4);
  });

  it.each([
    // [clock, beats, seconds to go, why]
    [phase + 2.5 * beat, 1, 0.3529, 'half a beat past a beat'],
    [phase + 3 * beat, 1, 0, 'exactly on a beat'],
    [phase + 3 * beat - 1e-9, 1, 0, 'a float hair before a beat counts as on it'],
    [phase + 3 * beat + 0.001, 1, beat - 0.001, 'just past a beat waits for the next'],
    [0, 1, phase, 'before the first beat the next is the first'],
    [phase + 5 * beat, 4, 3 * beat, 'on beat 5 the next bar starts at beat 8'],
    [phase + 8 * beat, 4, 0, 'on a bar'],
    [MUSIC_LOOP_S * 3 + phase + 0.25 * beat, 1, 0.75 * beat, 'three loops on, beats still line up'],
  ])('untilBeat(%d, %d) = %d: %s', (clock, beats, want) => {
    expect(untilBeat(clock, beats)).toBeCloseTo(want, 4);
  });

  it.each([
    // [music clock, delay, film start, why]
    [1.0, 0, 1.45876, 'the next beat after 1 s'],
    [phase + 2 * beat, 0, phase + 2 * beat, 'on a beat the film starts on that beat'],
    [0, 0, phase, 'a paused music clock reads 0: the first beat'],
    [0, -5, phase, 'never before the first beat'],
    [1.0, 5.0, phase + 9 * beat, 'the first beat at or after 6 s'],
  ])('filmStart(%d, %d) = %d: %s', (clock, delay, want) => {
    expect(filmStart(clock, delay)).toBeCloseTo(want, 5);
  });
});

describe('film target', () => {
  it.each([
    // [elapsed, film time, why]
    [0, 0, 'the start'],
    [3, 3, 'inside the opening'],
    [loop0, loop0, 'the loop begins'],
    [80, 12.2353, 'once round the loop'],
    [total, loop0, 'the end of the loop goes back to its start, not to the opening'],
    [loop0 + 2 * (total - loop0) + 1, loop0 + 1, 'twice round'],
  ])('loopTarget(%d) = %d: %s', (e, want) => {
    expect(loopTarget(e)).toBeCloseTo(want, 4);
  });

  it('counts from the start and holds at 0 before it', () => {
    expect(filmTarget(10, 4)).toBeCloseTo(6, 9);
    expect(filmTarget(3, 4)).toBe(0);
    expect(filmHeld(true, 3, 4)).toBe(true);
    expect(filmHeld(true, 4, 4)).toBe(false);
    // With the music paused the film is never held: it runs on the page's clock.
    expect(filmHeld(false, 3, 4)).toBe(false);
  });

  it('a paused music clock hands the film to the monotonic clock counted from play', () => {
    expect(followClock(false, 42.5, 900, 880)).toBe(42.5);
    // Page open 880 s when play ran against clock 0: 20 s later the reel is 20 s in.
    expect(followClock(true, 0, 900, 880)).toBe(20);
    const start = filmStart(0, 0);
    expect(filmTarget(followClock(true, 0, 880 + start + 3, 880), start)).toBeCloseTo(3, 9);
  });
});

describe('drift', () => {
  const ready = { readyState: 4, lastSeek: null };
  const drifts: [number, SyncStep, string][] = [
    [0, { rate: 1 }, 'in step'],
    [0.04, { rate: 1 }, 'within 40 ms: its own pace'],
    [-0.05, { rate: 1.025 }, 'just past 40 ms: nudged'],
    [0.3, { rate: 0.92 }, 'ahead by 0.3 s: 8 % slower, no seek'],
    [-0.1, { rate: 1.05 }, 'behind by 0.1 s: 5 % faster'],
    [-0.5, { rate: 1.08 }, 'half a second is still nudged'],
    [0.6, { seek: 10 }, 'past half a second: seeked to the target'],
    [-2, { seek: 10 }, 'far behind: seeked'],
  ];
  it.each(drifts)('drift %d → %o: %s', (drift, want) => {
    const step = syncStep({ ...ready, position: 10 + drift }, 10, 100);
    if (want && 'rate' in want && step && 'rate' in step) {
      expect(step.rate).toBeCloseTo(want.rate, 9);
    } else expect(step).toEqual(want);
  });

  it('seeks once, then nudges until 2 s have passed', () => {
    const media = { position: 10.6, readyState: 4, lastSeek: null as number | null };
    expect(syncStep(media, 10, 100)).toEqual({ seek: 10 });
    media.lastSeek = 100;
    expect(syncStep(media, 10, 101.9)).toEqual({ rate: 0.92 });
    expect(syncStep(media, 10, 102)).toEqual({ rate: 0.92 });
    expect(syncStep(media, 10, 102.01)).toEqual({ seek: 10 });
  });

  it('leaves a medium without data alone and seeks only one that can play on', () => {
    expect(syncStep({ position: 0, readyState: 1, lastSeek: null }, 10, 100)).toBeNull();
    // Current data only: a seek would stall it, so it is nudged.
    expect(syncStep({ position: 0, readyState: 2, lastSeek: null }, 10, 100)).toEqual({
      rate: 1.08,
    });
    expect(syncStep({ position: 0, readyState: 3, lastSeek: null }, 10, 100)).toEqual({
      seek: 10,
    });
  });
});

describe('music loop', () => {
  it('hands over 0.03 s before the loop point, resuming where the loop starts', () => {
    expect(MUSIC_LOOP_POINT).toBeCloseTo(phase + 284 * beat, 9);
    expect(untilHandOver(MUSIC_LOOP_POINT - 0.031)).toBeCloseTo(0.001, 9);
    expect(untilHandOver(MUSIC_LOOP_POINT - 0.03)).toBeCloseTo(0, 9);
    expect(loopResume(MUSIC_LOOP_POINT + 0.012)).toBeCloseTo(phase + 0.012, 9);
    expect(loopResume(MUSIC_LOOP_POINT - 0.02)).toBeCloseTo(phase - 0.02, 9);
  });

  it('the music clock runs on without a jump across the seam', () => {
    // time = loops × L + position; before the seam one loop fewer and the old position.
    const position = MUSIC_LOOP_POINT + 0.012;
    const before = 0 * MUSIC_LOOP_S + position;
    const after = 1 * MUSIC_LOOP_S + loopResume(position);
    expect(after).toBeCloseTo(before, 9);
  });

  it.each([
    // [elapsed ms, incoming gain, why]
    [0, 0, 'the new element starts silent'],
    [CROSSFADE_MS / 4, 0.15625, 'a quarter in'],
    [CROSSFADE_MS / 2, 0.5, 'half way the two are equal'],
    [(CROSSFADE_MS * 3) / 4, 0.84375, 'three quarters in'],
    [CROSSFADE_MS, 1, 'the end'],
    [CROSSFADE_MS * 2, 1, 'past the end stays at 1'],
  ])('cross-fade gain at %d ms = %d: %s', (ms, want) => {
    expect(crossFadeGain(ms)).toBeCloseTo(want, 9);
  });

  it('lasts 4 beats, rising on every 30 ms step, the fade out mirroring the fade in', () => {
    expect(CROSSFADE_MS).toBeCloseTo(2823.53, 2);
    for (let ms = 30; ms <= CROSSFADE_MS; ms += 30) {
      expect(crossFadeGain(ms)).toBeGreaterThan(crossFadeGain(ms - 30));
      expect(crossFadeGain(ms) + crossFadeGain(CROSSFADE_MS - ms)).toBeCloseTo(1, 9);
    }
  });

  it.each([
    // [level, gain, volume]
    [0.9, 1, 0.27],
    [0.08, 1, 0.024],
    [0.9, 0, 0],
    [5, 1, 1],
  ])('volume at level %d, gain %d = %d (0.3 × level × gain, at most 1)', (level, gain, want) => {
    expect(elementVolume(level, gain)).toBeCloseTo(want, 9);
  });
});

describe('title screen', () => {
  it.each([
    // [until the next beat, drawing starts, why]
    [0.3, 0.35 + beat, 'Begin 0.3 s before a beat: too soon, one beat later'],
    [0.5, 0.55, 'just enough lead: on the next beat'],
    [0.499, 0.549 + beat, 'a hair under 0.55 s waits a beat'],
    [0, 0.05 + beat, 'on a beat'],
    [beat - 0.01, beat + 0.04, 'just past a beat: the next one'],
  ])('Begin %d s before a beat draws at %d s: %s', (until, want) => {
    const s = titleSchedule(until);
    expect(s.draw).toBeCloseTo(want, 9);
    expect(s.draw).toBeGreaterThanOrEqual(TITLE.minLeadS);
  });

  it('schedules the film, the iris and the end from the end of the drawing', () => {
    const s = titleSchedule(0.3);
    const drawn = s.draw + 8 * beat;
    expect(s.filmDelay).toBeCloseTo(drawn - 1.6, 9);
    expect(s.iris).toBeCloseTo(drawn - 0.1, 9);
    expect(s.end).toBeCloseTo(drawn + 2.6, 9);
  });
});

describe('spoken lines', () => {
  it.each([
    // [text, words, reading ms]
    ['', 0, 2600],
    ['Hello there.', 2, 2600],
    ['one two three four five six seven eight nine ten eleven twelve thirteen', 13, 5000],
    ['  lots\tof \n  blanks   between  ', 4, 2600],
    [Array(26).fill('w').join(' '), 26, 10000],
  ])('%j has %d words and reads in %d ms', (text, words, ms) => {
    expect(lineWords(text)).toHaveLength(words);
    expect(readingMs(lineWords(text).length)).toBeCloseTo(ms, 6);
  });

  it.each([
    // [words, duration ms, step ms, why]
    [13, 5000, (0.92 * 5000) / 13, 'spread over 92 % of the line'],
    [100, 3000, 60, 'never faster than 60 ms a word'],
    [1, 2600, 0.92 * 2600, 'a single word'],
    [0, 2600, 0.92 * 2600, 'no words does not divide by zero'],
  ])('%d words over %d ms light every %d ms: %s', (words, ms, step) => {
    expect(wordStepMs(words, ms)).toBeCloseTo(step, 9);
    expect(wordAtMs(0, words, ms)).toBe(0);
    expect(wordAtMs(3, words, ms)).toBeCloseTo(3 * step, 9);
  });
});
