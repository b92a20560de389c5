// The model kit: the palette and geometry helpers, the procedural model registry, the low-poly
// models and the scene objects made from them.
export * from './palette';
export * from './types';
export { extrudeFaces, boxFaces, cylinderFacesX, surfacePoints, ellipsoidPoints, ringPoints, sphereCloud, coneCloud, type Face } from './faces';
export { convexHull, type Triangle } from './hull';
export { rotatePoint, transformPoints, transformFaces, placeParts, scaleParts } from './transform';
export { hullGeometry, hullArrays, arraysBox, MODEL_FACET_VARIATION, type MeshArrays } from './mesh';
export { partKit, type PartKit, type ColorLike } from './kit';
export { MODEL_BUILDERS } from './registry';
export { WIND_PIVOT, WIND_SPEED } from './builders/systems';
export { knownBox, isDetailedName, boxBlockBuilder } from './known-boxes';
export { DETAILED_NAMES } from './detailed-names';
export { lowPolyModel, buildLowPoly, builderFor, modelParts, footprintOf, FALLBACK_MODEL, type LowPolyModel, type LowPolyRotor } from './lowpoly';
export {
  facetMaterial, modelMaterial, makeModelObject, modelDataOf, setSpriteGlow, spriteLoaded, spriteListeners, blobSize, blobAlpha,
  LAMP_ON, SPRITE_ROOT, type ModelObjectOptions, type ModelObjectData, type ModelLamp,
} from './object';
import { disposeLowPolyCache } from './lowpoly';
import { disposeObjectCaches } from './object';

/** Frees every cached geometry, sprite material and texture and the shadow texture. */
export function disposeModelCaches(): void {
  disposeLowPolyCache();
  disposeObjectCaches();
}
