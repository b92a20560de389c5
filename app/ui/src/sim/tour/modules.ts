// The panel modules of a home's scene object: those on its roof and those on its ground rack.
import { Mesh, Quaternion, Vector3, type Object3D } from 'three';
import type { HomeModules, ModuleSet } from './types';

export const ROOF_FILL = 'fill-solar';
export const RACK_FILL = 'fill-rack';

/** The modules under a named child: its non-mesh children; null when absent, hidden or empty. */
function moduleSet(home: Object3D, name: string): ModuleSet | null {
  const fill = home.getObjectByName(name);
  if (!fill || !fill.visible) return null;
  const modules = fill.children.filter((c) => !(c instanceof Mesh));
  if (!modules.length) return null;
  home.updateWorldMatrix(true, true);
  const at = new Vector3();
  const normal = new Vector3();
  const p = new Vector3();
  const q = new Quaternion();
  for (const m of modules) {
    at.add(m.getWorldPosition(p));
    normal.add(new Vector3(0, 1, 0).applyQuaternion(m.getWorldQuaternion(q)));
  }
  at.divideScalar(modules.length);
  normal.normalize();
  return {
    n: modules.length,
    at: { x: at.x, y: at.y, z: at.z },
    normal: { x: normal.x, y: normal.y, z: normal.z },
  };
}

export function modulesOf(home: Object3D): HomeModules {
  return { roof: moduleSet(home, ROOF_FILL), rack: moduleSet(home, RACK_FILL) };
}
