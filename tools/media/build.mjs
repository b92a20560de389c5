// Builds the intro reel's media from our own scripts: the music (music.mjs), the film (film.mjs)
// and the effects track (sfx.mjs), with a provenance file naming the scripts, the tools and their
// versions, and each file's SHA-256.
//
//   app/ui/node_modules/.bin/tsx tools/media/build.mjs <out dir>
//
// Every step is deterministic (seeded noise, fixed encoder threads, bit-exact container flags), so
// a build writes the same bytes each time.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { buildMusic } from './music.mjs';
import { buildFilm } from './film.mjs';
import { buildEffects } from './sfx.mjs';

const FILES = [
  ['music.mp3', 'tools/media/music.mjs (score.mjs), encoded by ffmpeg libmp3lame', buildMusic],
  [
    'reel.mp4',
    'tools/media/film.mjs (film-plan.mjs, tools/scenes/draw.mjs), drawn by rsvg-convert, composed and encoded by ffmpeg libx264',
    buildFilm,
  ],
  ['reel-sfx.m4a', 'tools/media/sfx.mjs, encoded by ffmpeg aac', buildEffects],
];

const firstLine = (cmd, args) =>
  execFileSync(cmd, args, { encoding: 'utf8' }).split('\n')[0].trim();

function main() {
  const out = process.argv[2];
  if (!out) throw new Error('usage: build.mjs <out dir>');
  fs.mkdirSync(out, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tw-media-'));
  try {
    const files = {};
    for (const [name, made, build] of FILES) {
      const file = path.join(out, name);
      build(file, work);
      const sha256 = createHash('sha256').update(fs.readFileSync(file)).digest('hex');
      files[name] = { made, sha256, bytes: fs.statSync(file).size };
    }
    const provenance = {
      note: 'Our own composition and drawings, generated at build time; no outside media.',
      tools: {
        node: process.version,
        ffmpeg: firstLine('ffmpeg', ['-version']),
        'rsvg-convert': firstLine('rsvg-convert', ['--version']),
      },
      files,
    };
    fs.writeFileSync(path.join(out, 'provenance.json'), JSON.stringify(provenance, null, 2) + '\n');
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main();
