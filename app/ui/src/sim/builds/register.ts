// A configuration as a placeable catalog item: the engine's parts-list build priced for the place,
// the flows of the catalog item it stands for, the Build tab's vendor line and its model's size.
import { customBuildItem, ioOf, type Catalog } from '../catalog';
import type { TaxContext } from '../landed';
import { knownBox } from '../models/known-boxes';
import type { CatalogItem } from '../types';
import { buildItem, type BuildConfig, type ConfigurableBuild } from './engine';
import { cfgScale } from './scale';

export const CUSTOM_BUILD_VENDOR = 'Custom build (Build tab)';

/** The catalog item whose flows a configured build copies. */
export const BASE_ITEM_FOR_BUILD: Readonly<Record<string, string>> = {
  raisedbed: 'bed',
  coldframe: 'bed',
  greenhouse: 'greenhouse',
  coop: 'coop',
  compostbins: 'compostbays',
  fruitguild: 'fruitguild',
  rainwater: 'ibc',
  waterfilter: 'gravityfilter',
  well: 'wellpump',
  greywater: 'greywater',
  composttoilet: 'trelino',
  outhouse: 'outhouse',
  solarshower: 'shower',
  biogas: 'puxin',
  solararray: 'array',
  windturbine: 'wind400',
  rmh: 'rmh',
  hottub: 'hottub',
  deck: 'deck',
  pergola: 'deck',
  pond: 'pond',
  firepit: 'firepit',
};

/** Whether a model's footprint is at least as long along x as along z (true when unknown). */
export function longAlongX(builder: string): boolean {
  const box = knownBox(builder);
  return !box || box[3] - box[0] >= box[5] - box[2];
}

/** The catalog item of a configuration under `id`, priced for `place` (parts only without one). */
export function configuredItem(
  build: ConfigurableBuild,
  cfg: BuildConfig,
  id: string,
  catalog: Catalog,
  place: TaxContext | null,
): CatalogItem {
  const baseId = Object.hasOwn(BASE_ITEM_FOR_BUILD, build.id) ? BASE_ITEM_FOR_BUILD[build.id] : '';
  const base = catalog.byId.get(baseId);
  const item = customBuildItem(
    buildItem(build, cfg),
    place,
    id,
    base ? structuredClone(ioOf(base)) : undefined,
  );
  item.vendor = CUSTOM_BUILD_VENDOR;
  const scale = cfgScale(build, cfg, longAlongX(build.builder));
  if (Array.isArray(scale)) item.stretch = scale;
  else if (scale !== 1) item.scale = scale;
  return item;
}
