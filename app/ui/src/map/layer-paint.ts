// The map's own layers in a full drawing: the satellite picture under the land, and the parks and
// roads between the base map's fills and its borders between regions.
import type { MapColors } from './colors';
import {
  PARK_CLASSES,
  type ParkClass,
  type ParkLayer,
  type RoadPaths,
  type SatelliteLayer,
} from './layers';

export interface MapLayers {
  satellite: SatelliteLayer | null;
  roads: RoadPaths | null;
  parks: ParkLayer | null;
  parkOn: Record<ParkClass, boolean>;
}

/** Whether anything is drawn between the base map's fills and its borders between regions. */
export function showsLayers(layers: MapLayers): boolean {
  return !!layers.roads || (!!layers.parks && PARK_CLASSES.some((c) => layers.parkOn[c]));
}

/** The satellite picture, clipped to the land (frame placement set). */
export function paintSatellite(
  ctx: CanvasRenderingContext2D,
  sat: SatelliteLayer | null,
  land: () => Path2D,
): void {
  if (!sat) return;
  ctx.save();
  ctx.clip(land());
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
  const [ex0, ey0, ex1, ey1] = sat.extent;
  ctx.drawImage(sat.image, ex0, ey0, ex1 - ex0, ey1 - ey0);
  ctx.restore();
}

/**
 * Roads by class: the wider the view's scale (CSS pixels per frame unit), the more classes and the
 * wider each line, kept within bounds.
 */
function paintRoads(
  ctx: CanvasRenderingContext2D,
  roads: RoadPaths,
  colors: MapColors,
  scale: number,
): void {
  const px = 1 / scale;
  const u = Math.min(1.8, Math.max(0.45, 0.8 * Math.sqrt(scale)));
  ctx.lineCap = 'round';
  if (scale >= 1.8) {
    ctx.strokeStyle = colors.roadMinor;
    ctx.lineWidth = px * 0.6 * u;
    ctx.stroke(roads.other);
  }
  if (scale >= 0.6) {
    ctx.strokeStyle = colors.roadUs;
    ctx.lineWidth = px * 0.75 * u;
    ctx.stroke(roads.us);
  }
  ctx.strokeStyle = colors.roadCasing;
  ctx.lineWidth = px * 2.6 * u;
  ctx.stroke(roads.interstate);
  ctx.strokeStyle = colors.roadMajor;
  ctx.lineWidth = px * 1.3 * u;
  ctx.stroke(roads.interstate);
}

/** Parks of the classes shown, then roads (frame placement set; `scale` as for the roads). */
export function paintLayers(
  ctx: CanvasRenderingContext2D,
  layers: MapLayers,
  colors: MapColors,
  scale: number,
): void {
  const px = 1 / scale;
  const parks = layers.parks;
  if (parks) {
    ctx.lineWidth = px * 0.7;
    for (const c of PARK_CLASSES) {
      if (!layers.parkOn[c]) continue;
      ctx.fillStyle = colors.park[c].fill;
      ctx.fill(parks.byClass[c]);
      ctx.strokeStyle = colors.park[c].line;
      ctx.stroke(parks.byClass[c]);
    }
  }
  if (layers.roads) paintRoads(ctx, layers.roads, colors, scale);
}
