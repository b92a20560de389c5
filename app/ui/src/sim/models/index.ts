// The model kit: the palette and geometry helpers, the procedural model registry, the low-poly
// models and the scene objects made from them.
export * from './palette';
export * from './types';
export {
  extrudeFaces,
  boxFaces,
  cylinderFacesX,
  surfacePoints,
  ellipsoidPoints,
  ringPoints,
  sphereCloud,
  coneCloud,
  type Face,
} from './faces';
export { convexHull, type Triangle } from './hull';
export { rotatePoint, transformPoints, transformFaces, placeParts, scaleParts } from './transform';
export {
  hullGeometry,
  hullArrays,
  arraysBox,
  MODEL_FACET_VARIATION,
  type MeshArrays,
} from './mesh';
export { partKit, type PartKit, type ColorLike } from './kit';
export { MODEL_BUILDERS } from './registry';
export { WIND_PIVOT, WIND_SPEED } from './builders/systems';
export { knownBox, isDetailedName, boxBlockBuilder } from './known-boxes';
export { DETAILED_NAMES } from './detailed-names';
export {
  lowPolyModel,
  buildLowPoly,
  builderFor,
  modelParts,
  footprintOf,
  FALLBACK_MODEL,
  type LowPolyModel,
  type LowPolyRotor,
} from './lowpoly';
export {
  facetMaterial,
  modelMaterial,
  makeModelObject,
  modelDataOf,
  setSpriteGlow,
  spriteLoaded,
  spriteListeners,
  modelDecorators,
  blobSize,
  blobAlpha,
  LAMP_ON,
  SPRITE_ROOT,
  type ModelObjectOptions,
  type ModelObjectData,
  type ModelLamp,
} from './object';
import { disposeLowPolyCache } from './lowpoly';
import { disposeObjectCaches } from './object';
import { disposeSurfaceTextures } from './surface';
import { disposeTrees } from './trees';

/** Frees every cached geometry, sprite material and texture, the shadow texture, trees and surface textures. */
export function disposeModelCaches(): void {
  disposeLowPolyCache();
  disposeObjectCaches();
  disposeTrees();
  disposeSurfaceTextures();
}

// Detailed models, their materials and the procedural trees.
export * from './detailed';
export {
  addSnow,
  showSnow,
  addSurfaceTexture,
  surfaceFor,
  surfaceTexture,
  SURFACE_TEXTURES,
  type SurfaceKind,
} from './surface';
export {
  treeMesh,
  treeObject,
  treeMaterial,
  isTreeId,
  TREE_SPECS,
  TREE_COLORS,
  FALL_COLORS,
  type TreeMesh,
} from './trees';
export { SEASON_UNIFORMS, WIND_TIME, type SeasonUniforms } from './uniforms';
export { PROPS, propBox, type PropRow, type Archetype } from './props-table';
export { propBuilder, fitPartsToBox } from './props';
