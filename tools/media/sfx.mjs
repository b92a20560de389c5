// The effects track: a soft whoosh into every cut of the film and a chime on it, synthesised here
// on the film's timeline (cuts from film-plan.mjs) and encoded to AAC.
import path from 'node:path';
import { REEL_TIMING } from '../../app/ui/src/sim/intro/timing.ts';
import { BITEXACT, RATE, ffmpeg, normalise, seeded, stereo, writeWav } from './audio.mjs';
import { SCENES } from './film-plan.mjs';

const WHOOSH_S = 0.7;
const CHIME_S = 2.2;
/** The chime's notes (Hz), one per cut in turn. */
const CHIMES = [880, 987.77, 1174.66, 1318.51];
const PEAK = 0.7;
const SEED = 7;
/** Seconds past the film's loop, so the track is never shorter than the film. */
const TAIL_S = 0.2;

/** The cuts on the film's timeline: every scene's start after the first. */
export function cutTimes() {
  const out = [];
  let beats = 0;
  for (const s of SCENES.slice(0, -1)) {
    beats += s.beats;
    out.push(beats * REEL_TIMING.beat);
  }
  return out;
}

/** Noise swelling into `at`, its filter opening as it comes. */
function whoosh(track, at, rand) {
  const start = Math.round((at - WHOOSH_S) * RATE);
  const n = Math.round(WHOOSH_S * RATE);
  let low = 0;
  for (let i = 0; i < n && start + i >= 0; i += 1) {
    const t = i / n;
    const k = 0.02 + 0.25 * t * t;
    low += k * (rand() * 2 - 1 - low);
    const v = low * Math.sin(Math.PI * t) * 0.5;
    track[0][start + i] += v * (1 - 0.4 * t);
    track[1][start + i] += v * (0.6 + 0.4 * t);
  }
}

function chime(track, at, hz) {
  const start = Math.round(at * RATE);
  const n = Math.round(CHIME_S * RATE);
  for (let i = 0; i < n && start + i < track[0].length; i += 1) {
    const t = i / RATE;
    const env = Math.min(1, t / 0.005) * Math.exp(-t * 2.6);
    const v =
      env * 0.18 * (Math.sin(2 * Math.PI * hz * t) + 0.3 * Math.sin(2 * Math.PI * hz * 3.01 * t));
    track[0][start + i] += v;
    track[1][start + i] += v;
  }
}

/** Writes the file to `outFile`, its intermediate files to `work`. */
export function buildEffects(outFile, work) {
  const track = stereo(REEL_TIMING.total + TAIL_S);
  const rand = seeded(SEED);
  cutTimes().forEach((at, i) => {
    whoosh(track, at, rand);
    chime(track, at, CHIMES[i % CHIMES.length]);
  });
  normalise(track, PEAK);
  const wav = path.join(work, 'sfx.wav');
  writeWav(wav, track);
  ffmpeg(['-i', wav, '-c:a', 'aac', '-b:a', '64k', ...BITEXACT, outFile]);
}
