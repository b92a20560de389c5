// Our own flat silhouettes for the figure sprites (a standing man and woman, 128 x 256 px) and
// the sample brand plate, drawn pixel by pixel into PNGs.
import { PNG } from 'pngjs';

const W = 128;
const H = 256;

/** Whether a pixel (x right, y down, in figure units 0..1 across and 0..2 down) is inside the figure. */
function inside(kind: 'man' | 'woman', u: number, v: number): boolean {
  const dx = u - 0.5;
  const head = Math.hypot(dx / 0.11, (v - 0.16) / 0.12) <= 1;
  const neck = Math.abs(dx) < 0.05 && v > 0.26 && v < 0.32;
  const shoulders = kind === 'man' ? 0.24 : 0.2;
  const torso = v >= 0.3 && v <= 0.95 && Math.abs(dx) <= shoulders - (v - 0.3) * (kind === 'man' ? 0.08 : 0.02);
  const skirt = kind === 'woman' && v > 0.8 && v < 1.3 && Math.abs(dx) <= 0.18 + (v - 0.8) * 0.22;
  const arms = v >= 0.32 && v <= 1.05 && Math.abs(dx) >= shoulders - 0.02 && Math.abs(dx) <= shoulders + 0.07 + (v - 0.32) * 0.06;
  const legs = v > 0.95 && v < 1.95 && Math.abs(dx) > 0.02 && Math.abs(dx) < 0.15;
  const feet = v >= 1.9 && v <= 2 && Math.abs(dx) > 0.02 && Math.abs(dx) < 0.19;
  return head || neck || torso || skirt || arms || legs || feet;
}

function encode(png: PNG): Buffer {
  return PNG.sync.write(png, { colorType: 6 });
}

export function silhouettePng(kind: 'man' | 'woman'): Buffer {
  const png = new PNG({ width: W, height: H });
  const [r, g, b] = kind === 'man' ? [58, 84, 120] : [150, 70, 60];
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const i = (y * W + x) * 4;
      const on = inside(kind, (x + 0.5) / W, ((y + 0.5) / H) * 2);
      png.data[i] = r;
      png.data[i + 1] = g;
      png.data[i + 2] = b;
      png.data[i + 3] = on ? 255 : 0;
    }
  }
  return encode(png);
}

/** A plain light plate with a darker border: the placeholder shown with the `plate` query key. */
export function platePng(): Buffer {
  const w = 256;
  const h = 96;
  const png = new PNG({ width: w, height: h });
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const i = (y * w + x) * 4;
      const edge = x < 6 || y < 6 || x >= w - 6 || y >= h - 6;
      const bar = y > 40 && y < 56 && x > 40 && x < w - 40;
      const v = edge ? 90 : bar ? 140 : 235;
      png.data[i] = png.data[i + 1] = png.data[i + 2] = v;
      png.data[i + 3] = 255;
    }
  }
  return encode(png);
}
