// The built intro media against the figures the reel is cut to: durations, the music's first
// beat and its loop seam, decoded by ffmpeg as a player would.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

const DIR = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  '../../../app/ui/public/survey/media',
);
// The reel's figures (app/ui/src/sim/intro/timing.ts), in seconds.
const PHASE = 0.047;
const BEAT = 60 / 85;
const LOOP_BEATS = 284;
const TOTAL = 73.4118;
const RATE = 44100;

const probe = (file, entries) =>
  JSON.parse(
    execFileSync(
      'ffprobe',
      ['-v', 'error', '-of', 'json', '-show_entries', entries, path.join(DIR, file)],
      { encoding: 'utf8' },
    ),
  );

/** The file decoded to mono 32-bit float samples at 44.1 kHz. */
function decode(file) {
  const raw = execFileSync(
    'ffmpeg',
    [
      '-v',
      'error',
      '-i',
      path.join(DIR, file),
      '-ac',
      '1',
      '-ar',
      String(RATE),
      '-f',
      'f32le',
      '-',
    ],
    { maxBuffer: 256 * 1024 * 1024 },
  );
  return new Float32Array(raw.buffer, raw.byteOffset, raw.length / 4);
}

function correlation(a, b) {
  let ab = 0;
  let aa = 0;
  let bb = 0;
  for (let i = 0; i < a.length; i += 1) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return ab / Math.sqrt(aa * bb);
}

/** The start (s) of the first 1 ms window of the first second whose level passes a tenth of the loudest. */
function firstOnset(samples) {
  const win = Math.round(RATE / 1000);
  const rms = [];
  for (let i = 0; i + win <= RATE; i += win) {
    let sum = 0;
    for (let j = i; j < i + win; j += 1) sum += samples[j] * samples[j];
    rms.push(Math.sqrt(sum / win));
  }
  const limit = 0.1 * Math.max(...rms);
  return (rms.findIndex((r) => r >= limit) * win) / RATE;
}

describe('intro media', () => {
  it('are long enough for the reel: film and effects the loop, music 4 beats past its loop point', () => {
    for (const [file, least] of [
      ['reel.mp4', 73.41],
      ['reel-sfx.m4a', 73.41],
      ['music.mp3', PHASE + (LOOP_BEATS + 4) * BEAT],
    ]) {
      const seconds = Number(probe(file, 'format=duration').format.duration);
      assert.ok(seconds >= least, `${file}: ${seconds} s, under ${least}`);
    }
  });

  it('are a silent H.264 film of at most 1280 × 720, MP3 music and AAC effects', () => {
    const film = probe('reel.mp4', 'stream=codec_type,codec_name,width,height').streams;
    assert.deepEqual(
      film.map((s) => s.codec_type),
      ['video'],
    );
    assert.equal(film[0].codec_name, 'h264');
    assert.ok(film[0].width <= 1280 && film[0].height <= 720);
    assert.equal(probe('music.mp3', 'stream=codec_name').streams[0].codec_name, 'mp3');
    assert.equal(probe('reel-sfx.m4a', 'stream=codec_name').streams[0].codec_name, 'aac');
  });

  it('start the music on its first beat and repeat its opening past the loop point', () => {
    const music = decode('music.mp3');
    assert.ok(Math.abs(firstOnset(music) - PHASE) <= 0.005, `first onset ${firstOnset(music)} s`);
    const n = Math.round(4 * BEAT * RATE);
    const at = (s) => Math.round(s * RATE);
    const start = music.subarray(at(PHASE), at(PHASE) + n);
    const seam = music.subarray(at(PHASE + LOOP_BEATS * BEAT), at(PHASE + LOOP_BEATS * BEAT) + n);
    assert.ok(correlation(start, seam) >= 0.98, `correlation ${correlation(start, seam)}`);
    // Against a misplaced seam the same measure falls well short.
    const late = music.subarray(at(PHASE + BEAT / 2), at(PHASE + BEAT / 2) + n);
    assert.ok(correlation(start, late) < 0.9);
  });
});
