// Paints the paper texture as a 900 × 900 binary PPM: the paper colour with soft, low-frequency
// mottling and a scatter of faint fibres. Deterministic; the build encodes it as a baseline JPEG.
//
//   node paper.mjs <out.ppm>

import fs from 'node:fs';

const SIZE = 900;
const BASE = [0xef, 0xe9, 0xdc];

// Small deterministic generator (mulberry32).
function rng(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const rand = rng(20260101);

// Value noise on a coarse lattice that wraps around, so the texture tiles without seams.
function lattice(cells) {
  const grid = Array.from({ length: cells * cells }, () => rand() * 2 - 1);
  const at = (x, y) =>
    grid[(((y % cells) + cells) % cells) * cells + (((x % cells) + cells) % cells)];
  const smooth = (t) => t * t * (3 - 2 * t);
  return (u, v) => {
    const x = u * cells;
    const y = v * cells;
    const x0 = Math.floor(x);
    const y0 = Math.floor(y);
    const fx = smooth(x - x0);
    const fy = smooth(y - y0);
    const top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
  };
}

const octaves = [lattice(4), lattice(9), lattice(23)];
const shade = new Float32Array(SIZE * SIZE);
for (let y = 0; y < SIZE; y++) {
  for (let x = 0; x < SIZE; x++) {
    const u = x / SIZE;
    const v = y / SIZE;
    shade[y * SIZE + x] = octaves[0](u, v) * 3.2 + octaves[1](u, v) * 1.8 + octaves[2](u, v) * 0.9;
  }
}

// Fibres: short, slightly curved darker strokes.
for (let i = 0; i < 420; i++) {
  let x = rand() * SIZE;
  let y = rand() * SIZE;
  let angle = rand() * Math.PI * 2;
  const length = 8 + rand() * 30;
  const depth = 2 + rand() * 3.5;
  for (let s = 0; s < length; s++) {
    const px = ((Math.round(x) % SIZE) + SIZE) % SIZE;
    const py = ((Math.round(y) % SIZE) + SIZE) % SIZE;
    shade[py * SIZE + px] -= depth;
    angle += (rand() - 0.5) * 0.25;
    x += Math.cos(angle);
    y += Math.sin(angle);
  }
}

const header = Buffer.from(`P6\n${SIZE} ${SIZE}\n255\n`, 'ascii');
const pixels = Buffer.alloc(SIZE * SIZE * 3);
for (let i = 0; i < SIZE * SIZE; i++) {
  const d = shade[i];
  for (let c = 0; c < 3; c++) {
    // Darker spots lean slightly warmer, as aged paper does.
    const warm = c === 2 ? 1.25 : c === 1 ? 1.05 : 1;
    pixels[i * 3 + c] = Math.max(0, Math.min(255, Math.round(BASE[c] + d * warm)));
  }
}

const out = process.argv[2];
if (!out) {
  process.stderr.write('usage: paper.mjs <out.ppm>\n');
  process.exit(2);
}
fs.writeFileSync(out, Buffer.concat([header, pixels]));
