// Rasterises the figures and scenes of draw.mjs into the WebP files the interface serves:
//
//   node build.mjs <out dir> [communities.json]
//
// writes <out>/fig/<name>.webp, <out>/<scene>.webp and, for each community of the directory file
// (the preview's sample file by default), <out>/communities/<slug>.webp.
//
// rsvg-convert (librsvg2-bin) draws each SVG to PNG, cwebp (webp) encodes it. Both run with an
// argument list, never through a shell. Figures keep their transparent ground (alpha kept).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  FIGURE_SIZE,
  SCENE_H,
  SCENE_W,
  communityScene,
  figures,
  scenes,
  svgDocument,
} from './draw.mjs';

const SAMPLE_COMMUNITIES = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  '../../app/ui/public/sample/agrihoods.json',
);
// Community pictures show as card art and page heroes: half a scene's width covers both.
const COMMUNITY_PX = 960;
const SLUG = /^[a-z0-9-]+$/;

// Figures show at up to about 200 CSS pixels and scenes at up to 640: twice that covers HiDPI.
const FIGURE_PX = 400;
const SCENE_PX = 1280;
const QUALITY = '84';

function rasterise(svg, pngPath, widthPx) {
  const svgPath = pngPath.replace(/\.png$/, '.svg');
  fs.writeFileSync(svgPath, svg);
  execFileSync('rsvg-convert', [
    '--width',
    String(widthPx),
    '--keep-aspect-ratio',
    '-o',
    pngPath,
    svgPath,
  ]);
}

function encode(pngPath, webpPath) {
  execFileSync('cwebp', [
    '-quiet',
    '-q',
    QUALITY,
    '-alpha_q',
    '100',
    '-m',
    '6',
    pngPath,
    '-o',
    webpPath,
  ]);
}

function main() {
  const out = process.argv[2];
  if (!out) {
    process.stderr.write('usage: build.mjs <out dir>\n');
    process.exit(2);
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tw-scenes-'));
  try {
    fs.mkdirSync(path.join(out, 'fig'), { recursive: true });
    for (const [name, draw] of Object.entries(figures)) {
      const png = path.join(work, `fig-${name}.png`);
      rasterise(svgDocument(draw(), FIGURE_SIZE, FIGURE_SIZE), png, FIGURE_PX);
      encode(png, path.join(out, 'fig', `${name}.webp`));
    }
    for (const [name, draw] of Object.entries(scenes)) {
      const png = path.join(work, `scene-${name}.png`);
      rasterise(svgDocument(draw(), SCENE_W, SCENE_H), png, SCENE_PX);
      encode(png, path.join(out, `${name}.webp`));
    }
    const communities = JSON.parse(fs.readFileSync(process.argv[3] ?? SAMPLE_COMMUNITIES, 'utf8'));
    fs.mkdirSync(path.join(out, 'communities'), { recursive: true });
    for (const c of communities) {
      // The slug names a file: only plain slugs are drawn.
      if (typeof c.slug !== 'string' || !SLUG.test(c.slug)) continue;
      const png = path.join(work, `community-${c.slug}.png`);
      rasterise(svgDocument(communityScene(c), SCENE_W, SCENE_H), png, COMMUNITY_PX);
      encode(png, path.join(out, 'communities', `${c.slug}.webp`));
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main();
