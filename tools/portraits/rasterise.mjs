#!/usr/bin/env node
// Rasterises our drawn persona portraits (the SVG files beside this script) into the JPEG files
// the web interface shows: <name>.svg → <out>/<name>-sm.jpg, 192 px square, and for the guide,
// whose face also leads the survey and the captions, <out>/<name>.jpg at 384 px.
//
//   node tools/portraits/rasterise.mjs app/ui/public/img
//
// rsvg-convert draws the SVG onto the paper colour; cjpeg (libjpeg-turbo 2.1 reads PPM, not PNG)
// encodes it, so the PNG is unfiltered into a PPM here. Both run with fixed argument lists.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

const SMALL = 192;
const LARGE = 384;
/** The portraits also drawn large. */
const LARGE_NAMES = new Set(['quilo']);
const PAPER = '#fbf8f1';
const QUALITY = '88';
const TIMEOUT_MS = 30_000;
const here = dirname(fileURLToPath(import.meta.url));

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/** An 8-bit RGB or RGBA, non-interlaced PNG as a binary PPM (alpha dropped: drawn on paper). */
export function pngToPpm(png) {
  let pos = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (pos < png.length) {
    const length = png.readUInt32BE(pos);
    const type = png.toString('latin1', pos + 4, pos + 8);
    const data = png.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const [depth, colour, , , interlace] = data.subarray(8, 13);
      channels = colour === 6 ? 4 : colour === 2 ? 3 : 0;
      if (depth !== 8 || channels === 0 || interlace !== 0)
        throw new Error('unsupported PNG layout');
    } else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y += 1) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; x += 1) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = prev[x];
      const c = x >= channels ? prev[x - channels] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      if (predictor === undefined) throw new Error(`unknown PNG filter ${filter}`);
      out[x] = (line[x] + predictor) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, j = 0; i < rows.length; i += channels, j += 3) rows.copy(rgb, j, i, i + 3);
  return Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`, 'latin1'), rgb]);
}

function rasterise(svg, size, out) {
  const png = execFileSync(
    'rsvg-convert',
    ['-w', String(size), '-h', String(size), '-b', PAPER, svg],
    {
      timeout: TIMEOUT_MS,
      maxBuffer: 16 << 20,
    },
  );
  const jpeg = execFileSync('cjpeg', ['-quality', QUALITY, '-optimize'], {
    input: pngToPpm(png),
    timeout: TIMEOUT_MS,
    maxBuffer: 16 << 20,
  });
  writeFileSync(out, jpeg);
}

const outDir = process.argv[2];
if (!outDir) {
  process.stderr.write('usage: rasterise.mjs <output folder>\n');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
for (const file of readdirSync(here).filter((f) => f.endsWith('.svg'))) {
  const name = basename(file, '.svg');
  const outs = [[SMALL, join(outDir, `${name}-sm.jpg`)]];
  if (LARGE_NAMES.has(name)) outs.push([LARGE, join(outDir, `${name}.jpg`)]);
  for (const [size, out] of outs) {
    rasterise(join(here, file), size, out);
    process.stdout.write(`${out}\n`);
  }
}
