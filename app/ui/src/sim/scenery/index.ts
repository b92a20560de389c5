// The land around the lot: relief, ground, water, patches, backdrop and flora.
export {
  buildScenery,
  disposeFloraShapes,
  type Scenery,
  type SceneryContext,
  type SceneryTerrain,
} from './build';
export type { PlantInstance } from './flora';
export { sceneSeed, kindSeed, BACKDROP_BEARING, inViewSector } from './noise';
