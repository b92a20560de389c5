// Browser side of the model-file test: loads asset files through the designer's own loader and
// reports each one's bounds, moving parts, roof nodes and clips.
import { Box3, Group, type Object3D } from 'three';
import { attachDetailed, loadDetailedFile, stepMovers, toggleMover } from '../../src/sim/models/detailed';
import { makeModelObject } from '../../src/sim/models/object';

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

export interface AttachReport {
  id: string;
  levels: number;
  farAt: number;
  bodyHidden: boolean;
  rotorHidden: boolean;
  roofs: number;
  spinners: number;
  movers: number;
  moved: boolean;
  clips: number;
  current?: string;
}

/** Attaches the detail of a placed model as the designer does and reports the record. */
async function attach(id: string): Promise<AttachReport | undefined> {
  const lot = new Group();
  const obj = makeModelObject(id);
  lot.add(obj);
  const rec = await attachDetailed(obj, id, { lodFar: 60, lodPx: 26, textures: true, shadows: true });
  if (!rec) return undefined;
  const mover = rec.movers[0];
  if (mover) toggleMover(mover);
  return {
    id,
    levels: rec.lod?.levels.length ?? 0,
    farAt: rec.lod?.levels[1]?.distance ?? 0,
    bodyHidden: obj.getObjectByName('body')?.visible === false,
    rotorHidden: obj.getObjectByName('rotor')?.visible === false,
    roofs: rec.roof.length,
    spinners: rec.spinners.length,
    movers: rec.movers.length,
    moved: mover ? stepMovers(rec, 0.25) : false,
    clips: rec.clips.size,
    current: rec.current,
  };
}

Object.assign(window, { loadModels, attach });
