// The film: homesteads drawn in the scene art's manner (its figures and palette), one scene per
// shot of the plan (film-plan.mjs), moved by ffmpeg: a sky, far hills drifting slowly and the
// near homestead drifting faster (parallax), a wash for the light of the hour, cuts on beats.
//
// rsvg-convert draws each layer once; ffmpeg composes every shot and encodes the film (H.264, no
// sound track) with a fixed thread count so the bytes are the same on every machine.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { REEL_TIMING } from '../../app/ui/src/sim/intro/timing.ts';
import { C } from '../../tw-guides/templates/systems/palette.mjs';
import {
  cloud,
  figures,
  hills,
  pine,
  place,
  solarPanel,
  sun,
  svgDocument,
  tank,
  tree,
} from '../scenes/draw.mjs';
import { BITEXACT, ffmpeg } from './audio.mjs';
import { FPS, HEIGHT, LIGHTS, SCENES, WIDTH } from './film-plan.mjs';

/** Layer widths: the far hills and the homestead are wider than the frame, to pan across. */
const FAR_W = 1600;
const NEAR_W = 2000;
const GROUND_Y = 640;
/** Pixels per second each layer drifts. */
const FAR_SPEED = 6;
const NEAR_SPEED = 22;
const X264 = ['-c:v', 'libx264', '-preset', 'medium', '-crf', '23', '-threads', '4'];
const FIGURE_GROUND = 402;

function stars(count) {
  let out = '';
  for (let i = 0; i < count; i += 1) {
    const x = (i * 379) % WIDTH;
    const y = (i * 149) % 320;
    out += `<circle cx="${x}" cy="${y + 10}" r="${1 + (i % 3) * 0.5}" fill="${C.card}" opacity="0.8"/>`;
  }
  return out;
}

function skyLayer(light) {
  const l = LIGHTS[light];
  const grad =
    `<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${l.top}"/>` +
    `<stop offset="1" stop-color="${l.bottom}"/></linearGradient></defs>` +
    `<rect width="${WIDTH}" height="${HEIGHT}" fill="url(#s)"/>`;
  const body = l.moon
    ? stars(60) +
      `<circle cx="${l.moon[0]}" cy="${l.moon[1]}" r="34" fill="${C.cream}" opacity="0.95"/>`
    : sun(l.sun[0], l.sun[1], 36).replaceAll(C.gold, l.sun[2]) +
      cloud(300, 140, 1.2) +
      cloud(880, 100, 0.9);
  return svgDocument(grad + body, WIDTH, HEIGHT);
}

function farLayer(light, seed) {
  const l = LIGHTS[light];
  const a = 380 + (seed % 3) * 30;
  const body =
    hills(
      `M0 ${a} Q300 ${a - 90} 620 ${a - 20} T1200 ${a - 40} T${FAR_W} ${a - 10} V${HEIGHT} H0 Z`,
      l.far,
      0.75,
    ) +
    hills(
      `M0 ${a + 90} Q360 ${a + 20} 760 ${a + 70} T${FAR_W} ${a + 50} V${HEIGHT} H0 Z`,
      l.near,
      0.6,
    );
  return svgDocument(body, FAR_W, HEIGHT);
}

function extra([kind, x]) {
  if (kind === 'solar')
    return (
      place(solarPanel(0, 0, 150, 50), x, GROUND_Y - 90, 1) +
      `<path d="M${x + 60} ${GROUND_Y - 40} V${GROUND_Y}" stroke="${C.dark}" stroke-width="5"/>`
    );
  return tank(x, GROUND_Y, 34, 90);
}

function nearLayer(scene) {
  const l = LIGHTS[scene.light];
  let body = hills(
    `M0 ${GROUND_Y - 30} Q500 ${GROUND_Y - 80} 1000 ${GROUND_Y - 30} T${NEAR_W} ${GROUND_Y - 40} V${HEIGHT} H0 Z`,
    l.near,
  );
  for (const [name, x, s] of scene.figures) {
    body += place(figures[name](), x - 240 * s, GROUND_Y - FIGURE_GROUND * s, s);
  }
  for (const e of scene.extras) body += extra(e);
  for (const [kind, x, h] of scene.trees)
    body += kind === 'pine' ? pine(x, GROUND_Y, h) : tree(x, GROUND_Y, h);
  return svgDocument(body, NEAR_W, HEIGHT);
}

function rasterise(svg, png) {
  fs.writeFileSync(png.replace(/\.png$/, '.svg'), svg);
  execFileSync('rsvg-convert', ['-o', png, png.replace(/\.png$/, '.svg')]);
}

/** The frame each scene starts on: beats on the film's timeline, rounded to frames. */
export function cutFrames() {
  const frames = [0];
  let beats = 0;
  for (const s of SCENES) {
    beats += s.beats;
    frames.push(Math.round(beats * REEL_TIMING.beat * FPS));
  }
  // One frame past the loop's end, so the file is never shorter than the loop.
  frames[frames.length - 1] = Math.ceil(REEL_TIMING.total * FPS) + 1;
  return frames;
}

function shot(scene, i, frames, work) {
  const base = path.join(work, `shot${i}`);
  rasterise(skyLayer(scene.light), `${base}-sky.png`);
  rasterise(farLayer(scene.light, i), `${base}-far.png`);
  rasterise(nearLayer(scene), `${base}-near.png`);
  const [wash, alpha] = LIGHTS[scene.light].wash;
  const farX = scene.pan > 0 ? `-t*${FAR_SPEED}` : `-${FAR_W - WIDTH}+t*${FAR_SPEED}`;
  const nearX = scene.pan > 0 ? `-t*${NEAR_SPEED}` : `-${NEAR_W - WIDTH}+t*${NEAR_SPEED}`;
  const seconds = (frames / FPS).toFixed(3);
  const graph =
    `[1:v]format=rgba[far];[2:v]format=rgba[near];` +
    `color=c=${wash}@${alpha}:s=${WIDTH}x${HEIGHT}:r=${FPS},format=rgba[wash];` +
    `[0:v][far]overlay=x='${farX}':y=0:eval=frame[a];[a][near]overlay=x='${nearX}':y=0:eval=frame[b];` +
    `[b][wash]overlay=0:0:shortest=1,format=yuv420p[v]`;
  const out = `${base}.mp4`;
  ffmpeg([
    ...['-loop', '1', '-framerate', String(FPS), '-t', seconds, '-i', `${base}-sky.png`],
    ...['-loop', '1', '-framerate', String(FPS), '-t', seconds, '-i', `${base}-far.png`],
    ...['-loop', '1', '-framerate', String(FPS), '-t', seconds, '-i', `${base}-near.png`],
    ...['-filter_complex', graph, '-map', '[v]', '-frames:v', String(frames)],
    ...['-c:v', 'libx264', '-preset', 'ultrafast', '-qp', '0', '-threads', '4', ...BITEXACT, out],
  ]);
  return out;
}

/** Writes the file to `outFile`, its intermediate files to `work`. */
export function buildFilm(outFile, work) {
  const cuts = cutFrames();
  const shots = SCENES.map((s, i) => shot(s, i, cuts[i + 1] - cuts[i], work));
  const list = path.join(work, 'shots.txt');
  fs.writeFileSync(list, shots.map((f) => `file '${path.resolve(f)}'\n`).join(''));
  ffmpeg([
    ...['-f', 'concat', '-safe', '0', '-i', list, '-an', ...X264],
    ...['-pix_fmt', 'yuv420p', '-r', String(FPS), '-movflags', '+faststart', ...BITEXACT, outFile],
  ]);
}
