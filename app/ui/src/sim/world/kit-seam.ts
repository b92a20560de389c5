// TEMPORARY: the few things the world takes from the model kit (src/sim/models), standing in
// until the kit is on main; each is then replaced by the kit's own function of the same role.
import { MeshStandardMaterial, type Material } from 'three';

/** The shared model material, its upward faces whitened by the season's snow. */
export function snowyFacetMaterial(): Material {
  return new MeshStandardMaterial({ vertexColors: true, flatShading: true, roughness: 0.85 });
}

/** The placement ghosts' material: see-through, never writing depth. */
export function ghostFacetMaterial(): Material {
  return new MeshStandardMaterial({ vertexColors: true, flatShading: true, transparent: true, opacity: 0.55, depthWrite: false });
}

/** The page-wide lamp switch the model material glows by (0 by day, 1 at night). */
export function setLampSwitch(value: number): void {
  void value;
}

/** The glow of figure sprites. */
export function setSpriteGlow(value: number): void {
  void value;
}
