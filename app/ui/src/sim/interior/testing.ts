// Test help for the interior: a model's near level built as its generated file holds it.
import { BufferGeometry, Float32BufferAttribute, Group, Mesh, MeshBasicMaterial } from 'three';
import { convexHull, isSolidPart, modelParts } from '../models';

/** A model as its near file holds it: one mesh per solid part, the material named for the part. */
export function nearObject(id: string): Group {
  const g = new Group();
  for (const p of modelParts(id).filter(isSolidPart)) {
    const tris = convexHull(p.pts);
    if (tris.length === 0) continue;
    const geo = new BufferGeometry();
    geo.setAttribute('position', new Float32BufferAttribute(tris.flat(2), 3));
    const mesh = new Mesh(geo, new MeshBasicMaterial({ name: p.name }));
    mesh.name = p.name.startsWith('roof') ? `${p.name}_roof` : p.name;
    g.add(mesh);
  }
  return g;
}
