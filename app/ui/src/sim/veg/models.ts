// The plant models the vegetation instances: procedural trees for the tree ids, the generated
// prop files for the rest, each mesh baked to the model's frame with a seasonal tree material.
import {
  Mesh,
  type BufferGeometry,
  type Material,
  type MeshStandardMaterial,
  type Object3D,
} from 'three';
import { mergeGeometries } from 'three/examples/jsm/utils/BufferGeometryUtils.js';
import { TREE_IDS, loadDetailedFile } from '../models/detailed';
import { PROPS_DIR } from '../models/detailed-table';
import { treeMaterial, treeMesh } from '../models/trees';

export interface PlantPart {
  geo: BufferGeometry;
  mat: Material;
}

export type PlantLog = (message: string, detail?: unknown) => void;

const MIN_TOP = 0.1;
const cache = new Map<string, Promise<PlantPart[]>>();

/** The highest point of a model's parts (at least 0.1 m). */
export function modelHeight(parts: readonly PlantPart[]): number {
  let top = MIN_TOP;
  for (const p of parts) {
    if (!p.geo.boundingBox) p.geo.computeBoundingBox();
    top = Math.max(top, p.geo.boundingBox?.max.y ?? 0);
  }
  return top;
}

/**
 * The meshes of a loaded prop baked to its frame and joined per material (one instanced mesh
 * each), each with its own seasonal tree material.
 */
function propParts(scene: Object3D): PlantPart[] {
  scene.updateMatrixWorld(true);
  const byMaterial = new Map<MeshStandardMaterial, BufferGeometry[]>();
  scene.traverse((o) => {
    if (!(o instanceof Mesh)) return;
    const src = (Array.isArray(o.material) ? o.material[0] : o.material) as MeshStandardMaterial;
    const geo = (o.geometry as BufferGeometry).clone().applyMatrix4(o.matrixWorld);
    byMaterial.set(src, [...(byMaterial.get(src) ?? []), geo]);
  });
  const joined: { src: MeshStandardMaterial; geos: BufferGeometry[] }[] = [];
  for (const [src, geos] of byMaterial) {
    const one = geos.length > 1 ? mergeGeometries(geos, false) : geos[0];
    if (one && one !== geos[0]) for (const g of geos) g.dispose();
    joined.push({ src, geos: one ? [one] : geos });
  }
  const all = joined.flatMap((j) =>
    j.geos.map((geo) => ({ geo, mat: undefined as unknown as Material })),
  );
  const top = modelHeight(all);
  return joined.flatMap(({ src, geos }) =>
    geos.map((geo) => {
      const mat = treeMaterial({ top, deciduous: false });
      if (src.color) mat.color.copy(src.color);
      mat.vertexColors = Boolean(src.vertexColors);
      mat.flatShading = Boolean(src.flatShading);
      return { geo, mat };
    }),
  );
}

/**
 * A plant model's parts: band 1 the full model, band 0 the simplified one (props have one).
 * One promise per id and band; a failed load logs, answers nothing and is tried again next time.
 */
export function loadPlantModel(
  id: string,
  band: 0 | 1 = 1,
  log: PlantLog = (m, d) => console.warn(m, d ?? ''),
): Promise<PlantPart[]> {
  const key = TREE_IDS.includes(id) ? `${id}|${band}` : id;
  const known = cache.get(key);
  if (known) return known;
  const p = (async (): Promise<PlantPart[]> => {
    if (TREE_IDS.includes(id)) {
      const t = treeMesh(id, band === 1);
      return [{ geo: t.geometry, mat: t.material }];
    }
    const file = await loadDetailedFile(`${PROPS_DIR}${id}.glb`, false);
    return propParts(file.scene);
  })().catch((e: unknown) => {
    log('[sim] plant model failed', e);
    cache.delete(key);
    return [];
  });
  cache.set(key, p);
  return p;
}

/** Frees the props' baked geometries and materials (trees are the model kit's) and forgets all. */
export async function disposePlantModels(): Promise<void> {
  const entries = [...cache.entries()];
  cache.clear();
  for (const [key, p] of entries) {
    if (key.includes('|')) continue;
    for (const part of await p) {
      part.geo.dispose();
      part.mat.dispose();
    }
  }
}
