// The map's worker's side of base drawings: it draws each job into an OffscreenCanvas and hands
// the page the pictures (`painter.ts` is the page's side).
import {
  drawHatchTile,
  hatchAt,
  hatchTileSize,
  paintLower,
  paintUpper,
  setFrame,
  type BaseColors,
  type BaseJob,
  type BasePicture,
  type BaseShapes,
} from './base-paint';

/** Whether this thread can draw into an OffscreenCanvas and hand the drawing on as a bitmap. */
export function canPaintOffscreen(): boolean {
  try {
    return (
      typeof OffscreenCanvas === 'function' &&
      typeof Path2D === 'function' &&
      typeof OffscreenCanvas.prototype.transferToImageBitmap === 'function' &&
      new OffscreenCanvas(1, 1).getContext('2d') !== null
    );
  } catch {
    return false;
  }
}

/** The no-data hatch for a context, made again when the colours or the pixel ratio change. */
function hatchMaker(): (
  ctx: OffscreenCanvasRenderingContext2D,
  job: BaseJob,
) => CanvasPattern | null {
  let made: { key: string; pattern: CanvasPattern | null } | null = null;
  return (ctx, job) => {
    const key = [job.dpr, job.colors.hatchBase, job.colors.hatchLine].join(' ');
    if (made?.key !== key) {
      const size = hatchTileSize(job.dpr);
      const tile = new OffscreenCanvas(size, size);
      const t = tile.getContext('2d');
      if (t) drawHatchTile(t, job.colors satisfies BaseColors, job.dpr);
      made = { key, pattern: t ? ctx.createPattern(tile, 'repeat') : null };
    }
    return made.pattern;
  };
}

/** Draws jobs of the base map's shapes, one canvas reused for every picture. */
export function offscreenPainter(shapes: BaseShapes): (job: BaseJob) => BasePicture {
  const canvas = new OffscreenCanvas(1, 1);
  const hatch = hatchMaker();
  return (job) => {
    if (canvas.width !== job.width) canvas.width = job.width;
    if (canvas.height !== job.height) canvas.height = job.height;
    const ctx = canvas.getContext('2d');
    if (!ctx) throw new Error('no 2D context on the offscreen canvas');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, job.width, job.height);
    setFrame(ctx, job.matrix);
    paintLower(ctx, shapes, job, hatchAt(hatch(ctx, job), job.colors.hatchBase, job.matrix.a));
    if (!job.split) {
      paintUpper(ctx, shapes, job);
      return { lower: canvas.transferToImageBitmap(), upper: null };
    }
    const lower = canvas.transferToImageBitmap();
    setFrame(ctx, job.matrix);
    paintUpper(ctx, shapes, job);
    return { lower, upper: canvas.transferToImageBitmap() };
  };
}
