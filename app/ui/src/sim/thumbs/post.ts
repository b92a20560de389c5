// The finish every thumbnail gets: a little more saturation and contrast, a warm shift and a
// soft vignette. Transparent pixels are left as they are.

const SATURATION = 1.1;
const CONTRAST = 1.07;
/** The vignette darkens by up to this share at the corners. */
const VIGNETTE = 0.1;
/** Share of the centre-to-corner distance the vignette starts at, and the span it grows over. */
const VIGNETTE_START = 0.45;
const VIGNETTE_SPAN = 0.55;

const clamp01 = (x: number): number => Math.min(1, Math.max(0, x));

/** The vignette factor at (x, y) of a w × h image (pixel centres). */
export function vignetteAt(x: number, y: number, w: number, h: number): number {
  const cx = w / 2;
  const cy = h / 2;
  const q = clamp01(
    (Math.hypot(x + 0.5 - cx, y + 0.5 - cy) / Math.hypot(cx, cy) - VIGNETTE_START) / VIGNETTE_SPAN,
  );
  return 1 - VIGNETTE * q * q * (3 - 2 * q);
}

/** One colour (channels 0..1) through saturation, contrast and the warm shift. */
export function gradeColor(r: number, g: number, b: number): [number, number, number] {
  const luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  let [cr, cg, cb] = [
    luma + (r - luma) * SATURATION,
    luma + (g - luma) * SATURATION,
    luma + (b - luma) * SATURATION,
  ];
  [cr, cg, cb] = [
    0.5 + (cr - 0.5) * CONTRAST,
    0.5 + (cg - 0.5) * CONTRAST,
    0.5 + (cb - 0.5) * CONTRAST,
  ];
  return [cr * 1.03 + 0.006, cg * 1.006 + 0.003, cb * 0.955];
}

/** Finishes RGBA pixels (as ImageData holds them) in place. */
export function finishPixels(data: Uint8ClampedArray, w: number, h: number): void {
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const i = (y * w + x) * 4;
      if (data[i + 3] === 0) continue;
      const v = vignetteAt(x, y, w, h);
      const [r, g, b] = gradeColor(data[i] / 255, data[i + 1] / 255, data[i + 2] / 255);
      data[i] = clamp01(r * v) * 255;
      data[i + 1] = clamp01(g * v) * 255;
      data[i + 2] = clamp01(b * v) * 255;
    }
  }
}
