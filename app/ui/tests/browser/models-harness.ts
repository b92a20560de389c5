// Browser side of the model-file test: loads asset files through the designer's own loader and
// reports each one's bounds, moving parts, roof nodes and clips.
import { Box3, type Object3D } from 'three';
import { loadDetailedFile } from '../../src/sim/models/detailed';

export interface LoadReport {
  path: string;
  ok: boolean;
  error?: string;
  box?: number[];
  moves?: string[];
  roofs?: number;
  glows?: number;
  clips?: string[];
  bones?: string[];
}

function report(path: string, scene: Object3D, clips: string[]): LoadReport {
  scene.updateMatrixWorld(true);
  const b = new Box3().setFromObject(scene, true);
  const moves: string[] = [];
  const bones: string[] = [];
  let roofs = 0;
  let glows = 0;
  scene.traverse((o) => {
    const move = (o.userData as { move?: string }).move;
    if (move) moves.push(move);
    if (o.name.endsWith('_roof')) roofs++;
    if (o.name.includes('_glow')) glows++;
    if (o.type === 'Bone') bones.push(o.name);
  });
  return { path, ok: true, box: [...b.min.toArray(), ...b.max.toArray()], moves, roofs, glows, clips, bones };
}

async function loadModels(paths: string[]): Promise<LoadReport[]> {
  return Promise.all(
    paths.map(async (path) => {
      try {
        const m = await loadDetailedFile(path, true);
        return report(path, m.scene, m.clips.map((c) => c.name));
      } catch (e) {
        return { path, ok: false, error: String(e) };
      }
    }),
  );
}

(window as unknown as { loadModels: typeof loadModels }).loadModels = loadModels;
