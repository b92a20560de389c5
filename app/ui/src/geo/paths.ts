// Canvas paths of decoded boundaries: the page builds an area's or a region's path when it first
// needs one (hit test, overlay, a drawing without a painter); the map's worker builds every path
// of the base map once and keeps them for its drawings.
import type { DecodedGeo, PackedLines, ShapeRef } from './decode';
import type { BaseShapes } from './base-paint';

/**
 * Draws packed lines into a canvas path as d3's path generator draws their GeoJSON: a ring's
 * last point, which repeats its first, is closed to rather than drawn.
 */
export function addToPath(path: Path2D, geo: PackedLines, ref: ShapeRef, closed: boolean): Path2D {
  const { points, lineStarts } = geo;
  for (let l = ref.first; l < ref.first + ref.count; l++) {
    const start = lineStarts[l];
    const end = lineStarts[l + 1] - (closed ? 1 : 0);
    if (end <= start) continue;
    path.moveTo(points[2 * start], points[2 * start + 1]);
    for (let i = start + 1; i < end; i++) path.lineTo(points[2 * i], points[2 * i + 1]);
    if (closed) path.closePath();
  }
  return path;
}

export function canvasPath(geo: PackedLines, ref: ShapeRef, closed: boolean): Path2D {
  return addToPath(new Path2D(), geo, ref, closed);
}

/** The borders between areas of one region: every region's inside borders together. */
export function insideBorders(geo: PackedLines & Pick<DecodedGeo, 'regionMeshes'>): Path2D {
  const mesh = new Path2D();
  for (const ref of Object.values(geo.regionMeshes)) addToPath(mesh, geo, ref, false);
  return mesh;
}

/** Every path of the base map, built now (areas and borders) or on first use (regions). */
export function baseShapes(geo: DecodedGeo): BaseShapes {
  const areas = geo.areas.map((a) => canvasPath(geo, a.outline, true));
  const regions: (Path2D | undefined)[] = [];
  return {
    areaCount: areas.length,
    area: (i) => areas[i],
    regionCount: geo.regions.length,
    region: (i) => (regions[i] ??= canvasPath(geo, geo.regions[i].outline, true)),
    countyMesh: insideBorders(geo),
    stateMesh: canvasPath(geo, geo.stateMesh, false),
    nation: canvasPath(geo, geo.nation, false),
  };
}
