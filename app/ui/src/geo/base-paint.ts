// The base map's full drawing, one home for both threads: the fills (the no-data hatch where an
// area has none) and the borders inside regions below the map's layers; the dimmed regions, the
// borders between regions and the country's outline above them. The page draws it into its own
// canvas where no painter runs; the map's worker draws it into an OffscreenCanvas and hands the
// page pictures (`painter.ts`), so that the page never builds the base map's paths.

/** A 2D context of a page canvas or of an OffscreenCanvas. */
export type Context2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

/** The colours the base drawing uses, as the map's stylesheet gives them. */
export interface BaseColors {
  county: string;
  state: string;
  nation: string;
  dim: string;
  hatchBase: string;
  hatchLine: string;
}

/** Where the frame lands on the canvas: device pixel = a × frame point + (e, f). */
export interface DeviceMatrix {
  a: number;
  e: number;
  f: number;
}

/** The paths the base drawing fills and strokes, by area and region index. */
export interface BaseShapes {
  areaCount: number;
  area(i: number): Path2D;
  regionCount: number;
  region(i: number): Path2D;
  /** Borders between areas of one region. */
  countyMesh: Path2D;
  /** Borders between regions. */
  stateMesh: Path2D;
  nation: Path2D;
}

/** Everything of one full drawing but the geometry and the canvas: data a worker can be posted. */
export interface BaseScene {
  matrix: DeviceMatrix;
  /** One CSS pixel in frame units (line widths). */
  px: number;
  /** The map's zoom (the borders inside regions thicken as it grows). */
  zoom: number;
  /** Fill colour by area index; null or '' where the area has no data (hatched). */
  fills: readonly (string | null)[];
  colors: BaseColors;
  /** Whether the fills are half transparent over the satellite picture. */
  halfFills: boolean;
  /** The region kept bright while every other is dimmed; -1 when none is. */
  focus: number;
}

/** A full drawing asked of a painter: the scene, the canvas size and the device pixel ratio. */
export interface BaseJob extends BaseScene {
  width: number;
  height: number;
  dpr: number;
  /**
   * Whether the layers above the map's own (dim, borders between regions, outline) come as a
   * picture of their own: the page draws parks and roads between the two.
   */
  split: boolean;
}

/** A painter's drawing: the lower picture, and the upper one where the job was split. */
export interface BasePicture {
  lower: ImageBitmap;
  upper: ImageBitmap | null;
}

/** Paints full drawings somewhere else than the page's thread. */
export interface BasePainter {
  /**
   * The pictures of one job; null when a later job came before this one was painted (only the
   * latest is). Rejects when the painter cannot paint: the caller then draws itself.
   */
  paint(job: BaseJob): Promise<BasePicture | null>;
}

const HATCH_TILE_CSS_PX = 6;
const HALF_FILL_ALPHA = 0.5;

/** The no-data hatch tile's side in device pixels. */
export function hatchTileSize(dpr: number): number {
  return Math.round(HATCH_TILE_CSS_PX * dpr);
}

/** Draws the no-data hatch tile (a canvas of side `hatchTileSize(dpr)`). */
export function drawHatchTile(t: Context2D, colors: BaseColors, dpr: number): void {
  const size = hatchTileSize(dpr);
  t.fillStyle = colors.hatchBase;
  t.fillRect(0, 0, size, size);
  t.strokeStyle = colors.hatchLine;
  t.lineWidth = Math.max(1, dpr * 0.9);
  t.beginPath();
  t.moveTo(-1, size + 1);
  t.lineTo(size + 1, -1);
  t.moveTo(-1, 1);
  t.lineTo(1, -1);
  t.moveTo(size - 1, size + 1);
  t.lineTo(size + 1, size - 1);
  t.stroke();
}

/** The hatch keeps its spacing on screen whatever the zoom: its pattern undoes the frame's scale. */
export function hatchAt(
  hatch: CanvasPattern | null,
  fallback: string,
  a: number,
): CanvasPattern | string {
  if (!hatch) return fallback;
  if (typeof DOMMatrix !== 'undefined')
    hatch.setTransform(new DOMMatrix([1 / a, 0, 0, 1 / a, 0, 0]));
  return hatch;
}

/** Sets the frame's placement on a context. */
export function setFrame(ctx: Context2D, m: DeviceMatrix): void {
  ctx.setTransform(m.a, 0, 0, m.a, m.e, m.f);
}

/** Areas in their colours, then the hatched ones, all in one run of fills. */
function paintFills(
  ctx: Context2D,
  shapes: BaseShapes,
  fills: readonly (string | null)[],
  hatch: CanvasPattern | string,
): void {
  let current = '';
  const noData: Path2D[] = [];
  for (let i = 0; i < shapes.areaCount; i++) {
    const fill = fills[i];
    if (!fill) {
      noData.push(shapes.area(i));
      continue;
    }
    if (fill !== current) {
      ctx.fillStyle = fill;
      current = fill;
    }
    ctx.fill(shapes.area(i));
  }
  if (noData.length) {
    ctx.fillStyle = hatch;
    for (const path of noData) ctx.fill(path);
  }
}

/** Below the map's layers: the fills and the borders inside regions (frame placement set). */
export function paintLower(
  ctx: Context2D,
  shapes: BaseShapes,
  scene: BaseScene,
  hatch: CanvasPattern | string,
): void {
  if (scene.halfFills) ctx.globalAlpha = HALF_FILL_ALPHA;
  paintFills(ctx, shapes, scene.fills, hatch);
  ctx.globalAlpha = 1;
  ctx.lineJoin = 'round';
  ctx.lineCap = 'butt';
  ctx.strokeStyle = scene.colors.county;
  ctx.lineWidth = scene.px * Math.min(0.8, 0.35 + 0.04 * scene.zoom);
  ctx.stroke(shapes.countyMesh);
}

/** Above the map's layers: the other regions dimmed, the borders between regions, the outline. */
export function paintUpper(ctx: Context2D, shapes: BaseShapes, scene: BaseScene): void {
  // Set here, not left from the layers drawn before (roads round their ends).
  ctx.lineJoin = 'round';
  ctx.lineCap = 'butt';
  if (scene.focus >= 0) {
    ctx.fillStyle = scene.colors.dim;
    for (let i = 0; i < shapes.regionCount; i++) if (i !== scene.focus) ctx.fill(shapes.region(i));
  }
  ctx.strokeStyle = scene.colors.state;
  ctx.lineWidth = scene.px;
  ctx.stroke(shapes.stateMesh);
  ctx.strokeStyle = scene.colors.nation;
  ctx.lineWidth = scene.px * 1.1;
  ctx.stroke(shapes.nation);
}
