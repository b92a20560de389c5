// The music bed: our own composition (score.mjs) synthesised here and encoded to MP3.
//
// 85 beats a minute, the first beat at `phase`; the loop of 284 beats is rendered cyclically, so
// the tails of its last notes sound over its start, and the file repeats the loop's opening past
// the loop point, sample for sample, so a player can cross-fade from one copy to the next.
import path from 'node:path';
import { MUSIC_LOOP, MUSIC_LOOP_BEATS, REEL_TIMING } from '../../app/ui/src/sim/intro/timing.ts';
import { BITEXACT, RATE, ffmpeg, midiHz, normalise, seeded, stereo, writeWav } from './audio.mjs';
import { ARPEGGIO, BEATS_PER_BAR, BELL, CHORDS, PHRASES } from './score.mjs';

const { beat: BEAT, phase: PHASE } = REEL_TIMING;
const LOOP_N = Math.round(MUSIC_LOOP_BEATS * BEAT * RATE);
/** Beats the file runs past the loop point: the cross-fade's four and one to spare. */
const TAIL_BEATS = MUSIC_LOOP.fadeBeats + 1;
const PEAK = 0.89;
const BITRATE = '112k';
const SEED = 85;

/** Adds `fn(t)` (t in seconds from the note's start) into the loop at `at` s, wrapping around. */
function addNote(loop, at, seconds, pan, fn) {
  const start = Math.round(at * RATE);
  const n = Math.round(seconds * RATE);
  const [l, r] = loop;
  const gl = Math.cos(((pan + 1) * Math.PI) / 4);
  const gr = Math.sin(((pan + 1) * Math.PI) / 4);
  for (let i = 0; i < n; i += 1) {
    const v = fn(i / RATE);
    const j = (start + i) % LOOP_N;
    l[j] += v * gl;
    r[j] += v * gr;
  }
}

/** A soft pad: a few sine partials, slow in and out. */
function pad(hz, seconds) {
  const attack = 0.9;
  const release = 1.6;
  return (t) => {
    const env =
      Math.min(1, t / attack) * Math.min(1, Math.max(0, (seconds + release - t) / release));
    const w = 2 * Math.PI * hz * t;
    const vib = 0.004 * Math.sin(2 * Math.PI * 4.8 * t);
    return env * 0.05 * (Math.sin(w + vib) + 0.35 * Math.sin(2 * w) + 0.12 * Math.sin(3 * w));
  };
}

/** A plucked string (Karplus-Strong) with seeded noise. */
function pluck(hz, seconds, rand, gain) {
  const period = Math.max(2, Math.round(RATE / hz));
  const ring = new Float32Array(period);
  for (let i = 0; i < period; i += 1) ring[i] = rand() * 2 - 1;
  const out = new Float32Array(Math.round(seconds * RATE));
  let k = 0;
  for (let i = 0; i < out.length; i += 1) {
    const next = (k + 1) % period;
    const v = ring[k];
    ring[k] = 0.996 * 0.5 * (v + ring[next]);
    out[i] = v * gain;
    k = next;
  }
  return (t) => out[Math.min(out.length - 1, Math.round(t * RATE))];
}

/** A round bass note. */
function bass(hz) {
  return (t) => {
    const env = Math.min(1, t / 0.01) * Math.exp(-t * 1.6);
    const w = 2 * Math.PI * hz * t;
    return env * 0.22 * (Math.sin(w) + 0.25 * Math.sin(2 * w));
  };
}

/** A soft kick: a falling sine. */
function kick(t) {
  const phase = 2 * Math.PI * (45 * t + (75 / 30) * (1 - Math.exp(-t * 30)));
  return 0.42 * Math.exp(-t * 9) * Math.sin(phase + Math.PI / 2);
}

/** A shaker tick: seeded noise, quickly gone. */
function shaker(rand) {
  let last = 0;
  return (t) => {
    const white = rand() * 2 - 1;
    const hi = white - last;
    last = white;
    return 0.05 * Math.exp(-t * 60) * hi;
  };
}

/** A bell: two inharmonic partials, a long ring. */
function bell(hz) {
  return (t) => {
    const env = Math.min(1, t / 0.004) * Math.exp(-t * 2.2);
    return (
      env * 0.06 * (Math.sin(2 * Math.PI * hz * t) + 0.4 * Math.sin(2 * Math.PI * hz * 2.76 * t))
    );
  };
}

/** The chord of every bar, with its phrase's level. */
function bars() {
  const out = [];
  for (const [chords, level, count] of PHRASES) {
    for (let b = 0; b < count; b += 1) {
      out.push({
        chord: chords[Math.min(chords.length - 1, Math.floor(b / 2))],
        level,
        first: b % 2 === 0,
      });
    }
  }
  if (out.length * BEATS_PER_BAR !== MUSIC_LOOP_BEATS) {
    throw new Error(`the score has ${out.length} bars, not ${MUSIC_LOOP_BEATS / BEATS_PER_BAR}`);
  }
  return out;
}

/** The 284-beat loop, rendered cyclically. */
export function renderLoop() {
  const loop = [new Float32Array(LOOP_N), new Float32Array(LOOP_N)];
  const rand = seeded(SEED);
  bars().forEach(({ chord, level, first }, bar) => {
    const tones = CHORDS[chord];
    const at = bar * BEATS_PER_BAR * BEAT;
    const barS = BEATS_PER_BAR * BEAT;
    if (first) {
      tones.forEach((note, i) =>
        addNote(loop, at, 2 * barS + 1.6, i - 1, pad(midiHz(note + 12), 2 * barS)),
      );
    }
    const spread = [...tones.map((n) => n + 12), ...tones.map((n) => n + 24)];
    ARPEGGIO.forEach((idx, i) => {
      const hz = midiHz(spread[idx]);
      addNote(
        loop,
        at + (i * BEAT) / 2,
        1.4,
        i % 2 ? 0.35 : -0.35,
        pluck(hz, 1.4, rand, level === 1 ? 0.16 : 0.2),
      );
    });
    if (level >= 2) {
      addNote(loop, at, 1.6, 0, bass(midiHz(tones[0] - 12)));
      addNote(loop, at + 2 * BEAT, 1.6, 0, bass(midiHz(tones[0] - 12)));
      for (let b = 0; b < BEATS_PER_BAR; b += 2) addNote(loop, at + b * BEAT, 0.5, 0, kick);
    }
    if (level >= 3) {
      for (let b = 0; b < BEATS_PER_BAR; b += 1) {
        addNote(loop, at + (b + 0.5) * BEAT, 0.12, 0.5, shaker(rand));
      }
      const half = first ? 0 : BEATS_PER_BAR;
      for (let b = 0; b < BEATS_PER_BAR; b += 1) {
        const tone = BELL[half + b];
        if (tone !== null) addNote(loop, at + b * BEAT, 2.5, -0.2, bell(midiHz(tones[tone] + 36)));
      }
    }
  });
  // Every bar opens with a kick at the start, so the loop's first beat is a clear onset.
  addNote(loop, 0, 0.5, 0, kick);
  return loop;
}

/** The file: silence before `phase`, then the loop and its opening again past the loop point. */
export function renderFile(loop) {
  const seconds = PHASE + (MUSIC_LOOP_BEATS + TAIL_BEATS) * BEAT;
  const out = stereo(seconds);
  const lead = Math.round(PHASE * RATE);
  for (let c = 0; c < 2; c += 1) {
    for (let i = lead; i < out[c].length; i += 1) out[c][i] = loop[c][(i - lead) % LOOP_N];
  }
  normalise(out, PEAK);
  return out;
}

/** Writes the file to `outFile`, its intermediate files to `work`. */
export function buildMusic(outFile, work) {
  const wav = path.join(work, 'music.wav');
  writeWav(wav, renderFile(renderLoop()));
  ffmpeg(['-i', wav, '-c:a', 'libmp3lame', '-b:a', BITRATE, ...BITEXACT, outFile]);
}
