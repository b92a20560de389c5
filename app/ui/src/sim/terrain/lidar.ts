// Bare-earth heights from the national elevation image service, asked for one square grid as
// raw 32-bit floats. Only places inside the US boxes are asked; anything short of a full,
// mostly valid answer gives nothing, and the caller falls back to the elevation tiles.
import { mPerDegEast, M_PER_DEG_NORTH } from '../geo/metres';
import type { SourceFetch } from '../geo/sources';
import { fillHoles, gridSide, heightGrid, type HeightGrid } from './grid';

export const LIDAR_PATH = '/arcgis/rest/services/3DEPElevation/ImageServer/exportImage';
export const LIDAR_TIMEOUT_MS = 15_000;
/** Heights outside this range (m) are no-data. */
const LOWEST_M = -450;
const HIGHEST_M = 9000;
/** More no-data than this share and the answer is dropped. */
const MAX_NO_DATA = 0.04;

/** [south, north, west, east] boxes of the US where the service has data. */
const US_BOXES: readonly (readonly [number, number, number, number])[] = [
  [24, 49.6, -125.5, -66],
  [51, 71.6, -170, -129],
  [18.5, 22.5, -160.5, -154.5],
  [17.8, 18.6, -67.5, -65.2],
];

export function inLidarBoxes(lat: number, lon: number): boolean {
  return US_BOXES.some(([s, n, w, e]) => lat >= s && lat <= n && lon >= w && lon <= e);
}

/** The grid a lidar request asks for: side, spacing and its query. */
export function lidarQuery(
  lat: number,
  lon: number,
  radius: number,
  spacing: number,
): { n: number; query: Record<string, string> } {
  const n = gridSide(radius, spacing);
  // Half a cell beyond the outer samples: the image's pixels are centred on the grid's points.
  const ext = ((n - 1) * spacing) / 2 + spacing / 2;
  const dLon = ext / mPerDegEast(lat);
  const dLat = ext / M_PER_DEG_NORTH;
  const bbox = [lon - dLon, lat - dLat, lon + dLon, lat + dLat].map((v) => v.toFixed(7)).join(',');
  return {
    n,
    query: {
      bbox,
      bboxSR: '4326',
      imageSR: '4326',
      size: `${n},${n}`,
      adjustAspectRatio: 'false',
      format: 'bsq',
      pixelType: 'F32',
      noDataInterpretation: 'esriNoDataMatchAny',
      interpolation: 'RSP_BilinearInterpolation',
      f: 'image',
    },
  };
}

/**
 * The grid in an answer's body, or null: fewer than n² floats, more than 4 % no-data, or a text
 * answer. The image is north-up with west on the left, so rows and columns are read reversed.
 */
export function decodeLidar(
  body: ArrayBuffer,
  contentType: string,
  n: number,
  spacing: number,
): HeightGrid | null {
  if (/json|html|text/i.test(contentType)) return null;
  if (body.byteLength < n * n * 4) return null;
  const view = new DataView(body);
  const h = new Float32Array(n * n);
  let missing = 0;
  for (let r = 0; r < n; r++) {
    for (let c = 0; c < n; c++) {
      const v = view.getFloat32((r * n + c) * 4, true);
      const ok = v >= LOWEST_M && v <= HIGHEST_M;
      if (!ok) missing++;
      h[(n - 1 - r) * n + (n - 1 - c)] = ok ? v : NaN;
    }
  }
  if (missing > MAX_NO_DATA * n * n) return null;
  if (!fillHoles(h, n)) return null;
  return heightGrid(n, spacing, h);
}

/** Asks the `elevationImage` source for a grid; nothing outside the US boxes or on any failure. */
export async function loadLidarGrid(
  sources: SourceFetch,
  lat: number,
  lon: number,
  radius: number,
  spacing: number,
): Promise<HeightGrid | null> {
  if (!inLidarBoxes(lat, lon)) return null;
  const { n, query } = lidarQuery(lat, lon, radius, spacing);
  try {
    return await sources.get('elevationImage', query.bbox + '|' + query.size, {
      path: LIDAR_PATH,
      query,
      timeoutMs: LIDAR_TIMEOUT_MS,
      read: async (res) => {
        const type = res.headers.get('content-type') ?? '';
        const grid = decodeLidar(await res.arrayBuffer(), type, n, spacing);
        // Thrown, not answered, so the incomplete answer is not kept and a later load asks again.
        if (!grid) throw new Error('elevation image incomplete');
        return grid;
      },
    });
  } catch {
    return null;
  }
}
