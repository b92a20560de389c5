// Where a ground rack for the panels a roof cannot take stands beside its home: the first of a
// fixed list of spots around the house that is on the property, on fairly level ground and
// clear of everything else.
import { rackSize } from './roofslots';
import type { RackSpot } from '../types';
import type { InteriorProduct } from './types';

/** What the finder knows of the home and the lot, in the lot's frame unless said. */
export interface RackSite {
  /** The home's place and turn (degrees) on the lot. */
  home: { x: number; z: number; rot: number };
  /** The home's extent from its origin in its own frame. */
  ext: { right: number; left: number; front: number; back: number };
  /** Boxes of every other placed thing (people aside) and of racks stored on other homes. */
  obstacles: readonly { minX: number; maxX: number; minZ: number; maxZ: number }[];
  /** Whether a lot point is on the property and not blocked. */
  onProperty(x: number, z: number): boolean;
  ground(x: number, z: number): number;
}

const SIDE_GAPS = [2.2, 4.5, 7, 10];
const FRONT_GAPS = [2.5, 5];
const BACK_GAPS = [7, 11];
const MAX_STEP = 0.45;
const CLEAR = 0.5;
const DEG = Math.PI / 180;
const cm = (v: number): number => Math.round(v * 100) / 100;

function candidates(ext: RackSite['ext'], w: number, d: number): [number, number][] {
  const out: [number, number][] = [];
  for (const k of SIDE_GAPS)
    for (const off of [0, 0.4 * ext.front, -0.4 * ext.back]) {
      out.push([ext.right + k + w / 2, off]);
      out.push([-(ext.left + k + w / 2), off]);
    }
  for (const k of FRONT_GAPS)
    for (const x of [ext.right - w / 2, -ext.left + w / 2]) out.push([x, ext.front + k + d / 2]);
  for (const k of BACK_GAPS) out.push([0, -(ext.back + k + d / 2)]);
  return out;
}

/** A spot for a two-row rack of n panels in the home's frame, or null when none is free. */
export function rackSpot(site: RackSite, n: number, product: InteriorProduct): RackSpot | null {
  const { w, d } = rackSize(n, product);
  const r = site.home.rot * DEG;
  const toLot = (x: number, z: number): [number, number] => [
    site.home.x + x * Math.cos(r) + z * Math.sin(r),
    site.home.z - x * Math.sin(r) + z * Math.cos(r),
  ];
  const base = site.ground(site.home.x, site.home.z);
  for (const [cx, cz] of candidates(site.ext, w, d)) {
    const corners = [
      [cx - w / 2, cz - d / 2],
      [cx + w / 2, cz - d / 2],
      [cx - w / 2, cz + d / 2],
      [cx + w / 2, cz + d / 2],
    ].map(([x, z]) => toLot(x, z));
    const centre = toLot(cx, cz);
    if (![...corners, centre].every(([x, z]) => site.onProperty(x, z))) continue;
    const heights = corners.map(([x, z]) => site.ground(x, z));
    if (Math.max(...heights) - Math.min(...heights) > MAX_STEP) continue;
    const xs = corners.map((c) => c[0]);
    const zs = corners.map((c) => c[1]);
    const box = {
      minX: Math.min(...xs) - CLEAR,
      maxX: Math.max(...xs) + CLEAR,
      minZ: Math.min(...zs) - CLEAR,
      maxZ: Math.max(...zs) + CLEAR,
    };
    const hit = site.obstacles.some(
      (o) => o.minX < box.maxX && o.maxX > box.minX && o.minZ < box.maxZ && o.maxZ > box.minZ,
    );
    if (hit) continue;
    return { x: cm(cx), y: cm(site.ground(...centre) - base), z: cm(cz), rot: 0, n };
  }
  return null;
}
