// Plants: which stand where, their models, and the instanced vegetation.
export { landBuilders, rebuildVeg } from './builders';
export {
  chooseVegetation,
  coverRandom,
  type PlantInstance,
  type VegInput,
  type VegChoice,
} from './select';
export { loadPlantModel, disposePlantModels } from './models';
export { Vegetation, type Crown } from './vegetation';
