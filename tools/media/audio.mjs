// Sound helpers shared by the music and effects scripts: buffers at one sample rate, a seeded
// random source (so every build writes the same samples), a 16-bit WAV writer and the encoder run.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

export const RATE = 44100;

/** A stereo buffer of `seconds`. */
export function stereo(seconds) {
  const n = Math.ceil(seconds * RATE);
  return [new Float32Array(n), new Float32Array(n)];
}

/** A small seeded generator of numbers in [0, 1). */
export function seeded(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export const midiHz = (note) => 440 * 2 ** ((note - 69) / 12);

/** Scales both channels so the loudest sample sits at `peak`. */
export function normalise(channels, peak) {
  let max = 0;
  for (const ch of channels) for (const v of ch) max = Math.max(max, Math.abs(v));
  const k = max > 0 ? peak / max : 1;
  for (const ch of channels) for (let i = 0; i < ch.length; i += 1) ch[i] *= k;
}

/** Writes interleaved 16-bit PCM. */
export function writeWav(file, channels) {
  const n = channels[0].length;
  const c = channels.length;
  const data = Buffer.alloc(n * c * 2);
  for (let i = 0; i < n; i += 1) {
    for (let j = 0; j < c; j += 1) {
      const v = Math.max(-1, Math.min(1, channels[j][i]));
      data.writeInt16LE(Math.round(v * 32767), (i * c + j) * 2);
    }
  }
  const head = Buffer.alloc(44);
  head.write('RIFF', 0);
  head.writeUInt32LE(36 + data.length, 4);
  head.write('WAVEfmt ', 8);
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20);
  head.writeUInt16LE(c, 22);
  head.writeUInt32LE(RATE, 24);
  head.writeUInt32LE(RATE * c * 2, 28);
  head.writeUInt16LE(c * 2, 32);
  head.writeUInt16LE(16, 34);
  head.write('data', 36);
  head.writeUInt32LE(data.length, 40);
  fs.writeFileSync(file, Buffer.concat([head, data]));
}

/** ffmpeg's flags for output that is the same byte for byte on every run. */
export const BITEXACT = ['-map_metadata', '-1', '-fflags', '+bitexact', '-flags', '+bitexact'];

/** Runs ffmpeg with an argument list (never a shell), quietly, overwriting its output. */
export function ffmpeg(args) {
  execFileSync('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-y', ...args], {
    stdio: ['ignore', 'inherit', 'inherit'],
  });
}
