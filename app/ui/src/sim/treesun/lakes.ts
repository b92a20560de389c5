// Lakes for the cinematic capture: water flooded outward from a point over the ground's low
// cells (those at most 0.9 m above the start, within a radius), laid as square glossy tiles a
// little above the start.
import {
  Color,
  InstancedMesh,
  Matrix4,
  MeshStandardMaterial,
  PlaneGeometry,
  type Object3D,
} from 'three';

export const LAKE_NAME = 'reel-lake';
/** Cells flood while the ground is at most this far above the start (m). */
const FLOOD_RISE_M = 0.9;
/** The water stands this far above the start (m). */
const WATER_LIFT_M = 0.35;
/** A tile's half side as a share of the cell (tiles overlap, so no seam shows). */
const TILE_HALF = 0.6;
const WATER = { color: '#8d9aa1', roughness: 0.12, metalness: 0.25 } as const;

/** The centres of the cells flooded from (x, z): 4-connected, within the radius, low enough. */
export function floodCells(
  heightAt: (x: number, z: number) => number,
  x: number,
  z: number,
  radius: number,
  cell: number,
): [number, number][] {
  const top = heightAt(x, z) + FLOOD_RISE_M;
  const reach = Math.floor(radius / cell);
  const seen = new Set<number>();
  const side = 2 * reach + 1;
  const id = (i: number, j: number) => (i + reach) * side + (j + reach);
  const out: [number, number][] = [];
  const stack: [number, number][] = [[0, 0]];
  seen.add(id(0, 0));
  while (stack.length > 0) {
    const [i, j] = stack.pop()!;
    const cx = x + j * cell;
    const cz = z + i * cell;
    if (heightAt(cx, cz) > top) continue;
    out.push([cx, cz]);
    for (const [a, b] of [
      [i + 1, j],
      [i - 1, j],
      [i, j + 1],
      [i, j - 1],
    ]) {
      if (Math.hypot(a, b) * cell > radius || seen.has(id(a, b))) continue;
      seen.add(id(a, b));
      stack.push([a, b]);
    }
  }
  return out;
}

/** One lake as an instanced mesh of water tiles at the start's height plus the lift. */
export function lakeMesh(
  cells: readonly [number, number][],
  y: number,
  cell: number,
): InstancedMesh {
  const side = 2 * TILE_HALF * cell;
  const geo = new PlaneGeometry(side, side).rotateX(-Math.PI / 2);
  const mat = new MeshStandardMaterial({
    color: new Color(WATER.color),
    roughness: WATER.roughness,
    metalness: WATER.metalness,
  });
  const mesh = new InstancedMesh(geo, mat, Math.max(1, cells.length));
  mesh.name = LAKE_NAME;
  mesh.count = cells.length;
  const m = new Matrix4();
  cells.forEach(([cx, cz], k) => mesh.setMatrixAt(k, m.makeTranslation(cx, y, cz)));
  return mesh;
}

/** Lakes added to a scene and taken away again. */
export function lakeTools(scene: Object3D, heightAt: (x: number, z: number) => number) {
  const lakes: InstancedMesh[] = [];
  return {
    /** Floods a lake from (x, z); answers the number of tiles laid. */
    addLake: (x: number, z: number, radius = 2500, cell = 12): number => {
      const cells = floodCells(heightAt, x, z, radius, cell);
      if (cells.length === 0) return 0;
      const mesh = lakeMesh(cells, heightAt(x, z) + WATER_LIFT_M, cell);
      scene.add(mesh);
      lakes.push(mesh);
      return cells.length;
    },
    clearLakes: (): void => {
      for (const m of lakes.splice(0)) {
        m.removeFromParent();
        m.geometry.dispose();
        (m.material as MeshStandardMaterial).dispose();
      }
    },
  };
}
