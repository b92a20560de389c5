// Plants read from a 1,400-pixel aerial pair (about 420 m a side: lawn, 600 crowns of which a
// third are needles, a paved yard) beside one bare pass over the same pixels (each pixel's
// greenness and brightness worked out, nothing else), held against the 1.5 s it should stay under.
import { afterAll, bench, describe } from 'vitest';
import { medianMs } from '../../lib/bench';
import type { DecodedImage } from '../terrain/tiles';
import { photoPlantsOf } from './photo-plants';

const ROUNDS = 3;
const HOOK_MS = 180_000;
const N = 1400;
const HALF = 420;
const CROWNS = 600;
const AIM_MS = 1500;

/** The pair: crowns scattered by a small linear congruential sequence over lawn, a grey yard. */
function pair(): [DecodedImage, DecodedImage] {
  let s = 4242;
  const next = () => (s = (s * 1103515245 + 12345) % 2 ** 31) / 2 ** 31;
  const rgb = new Uint8ClampedArray(N * N * 4);
  const ir = new Uint8ClampedArray(N * N * 4);
  for (let k = 0; k < N * N; k++) {
    const yard = k % N > 1100 && Math.floor(k / N) > 1100;
    rgb.set(yard ? [130, 130, 130, 255] : [90, 130, 70, 255], k * 4);
    ir.set(yard ? [130, 130, 130, 255] : [200, 90, 130, 255], k * 4);
  }
  for (let c = 0; c < CROWNS; c++) {
    const cx = 20 + next() * 1060;
    const cy = 20 + next() * 1060;
    const r = 3 + next() * 8;
    const nir = next() < 1 / 3 ? 185 : 215;
    for (let y = Math.floor(cy - r); y <= cy + r; y++)
      for (let x = Math.floor(cx - r); x <= cx + r; x++)
        if (Math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) {
          rgb.set([40, 80, 40, 255], (y * N + x) * 4);
          ir.set([nir, 40, 80, 255], (y * N + x) * 4);
        }
  }
  return [
    { width: N, height: N, data: rgb },
    { width: N, height: N, data: ir },
  ];
}

const [RGB, IR] = pair();

/** Every pixel's greenness and brightness, summed. */
function barePass(): number {
  let s = 0;
  for (let k = 0; k < N * N; k++) {
    const r = RGB.data[k * 4];
    const v = IR.data[k * 4];
    s += (v - r) / (v + r + 1) + (r + RGB.data[k * 4 + 1] + RGB.data[k * 4 + 2]) / 3;
  }
  return s;
}

afterAll(() => {
  const ms = medianMs(() => photoPlantsOf(RGB, IR, HALF), ROUNDS);
  const bare = medianMs(barePass, ROUNDS);
  const found = photoPlantsOf(RGB, IR, HALF)?.list.length ?? 0;
  process.stdout.write(
    `AIM\tphoto plants, 1,400-pixel pair, ${found} plants, median\t${ms.toFixed(1)}\tbare pass over its pixels\t${bare.toFixed(3)}\t${(ms / bare).toFixed(0)}\t< ${AIM_MS} ms\t${ms < AIM_MS ? 'met' : 'MISSED'}\n`,
  );
}, HOOK_MS);

describe('plants from the aerial photo', () => {
  bench(
    'photoPlantsOf, 1,400 pixels',
    () => {
      photoPlantsOf(RGB, IR, HALF);
    },
    { iterations: 2, time: 0 },
  );
});
