// The drawn models of the showcase products: one drawing per product group, each drawing the
// product to its row's size (front toward +x, width along z) from the row's colours (ours, plain
// per group, where a row gives none) and shape flags, and recording where its brand plate sits.
import type { Part } from '../models/types';
import type { VendorGroup, VendorProduct } from './data';
import { productKit, type Builder, type Colors, type PlateSpot } from './product-kit';
import { generator, homeBattery, inverter, powerStation, solarPanel } from './draw-power';
import { compostToilet, fridge, waterFilter, waterPump, woodStove } from './draw-home';

export {
  MOUNT_PREFIX,
  PLATE_SLAB,
  plateBacking,
  productKit,
  type PlateSpot,
  type ProductKit,
} from './product-kit';
export { PANEL_STAND_TILT } from './draw-power';

/** Our plain colours by group and role, for every role a row leaves out. */
const DEFAULT_COLORS: Record<VendorGroup, Record<string, string>> = {
  'power-station': { body: '#3a3d40', trim: '#1e1f21', handle: '#1e1f21', panel: '#121314' },
  'home-battery': { panel: '#e6e6e2', trim: '#5d6166' },
  'solar-panel': { body: '#8c9196', cells: '#1d2a44', panel: '#d9dcdf' },
  inverter: { body: '#d8dadb', panel: '#2c2f33', trim: '#6b7075' },
  generator: { body: '#c9cbc6', handle: '#2a2c2e', panel: '#3b3e42', trim: '#55595e' },
  fridge: { body: '#3c4043', handle: '#1f2123', panel: '#16181a', trim: '#6e7378' },
  'wood-stove': { body: '#2b2c2e', door: '#1f2022', legs: '#26272a', trim: '#8a8d90' },
  'compost-toilet': { accent: '#5e6266', body: '#ecebe6', lid: '#d9d8d2', seat: '#cfcdc6' },
  'water-filter': {
    band: '#3d6f9e',
    base: '#4a4e52',
    body: '#e8e9e6',
    fittings: '#9aa0a4',
    lid: '#2f3235',
  },
  'water-pump': { band: '#2f5f8f', body: '#b8bcbf', fittings: '#8d9295', lid: '#3a3e42' },
};

function colorsOf(p: VendorProduct): Colors {
  const own = p.colors ?? {};
  const fallback = DEFAULT_COLORS[p.cat];
  return (role) => own[role] ?? fallback[role] ?? '#808080';
}

const BUILDERS: Record<VendorGroup, Builder> = {
  'power-station': powerStation,
  'home-battery': homeBattery,
  'solar-panel': solarPanel,
  inverter,
  generator,
  fridge,
  'wood-stove': woodStove,
  'compost-toilet': compostToilet,
  'water-filter': waterFilter,
  'water-pump': waterPump,
};

/** A product's parts and where its maker's plate sits (none for panels). */
export function vendorModel(
  p: VendorProduct,
  rng: () => number,
): { parts: Part[]; plate?: PlateSpot } {
  const k = productKit(rng);
  const [W, D, H] = p.dims;
  BUILDERS[p.cat](k, p, { W, D, H }, colorsOf(p));
  return { parts: k.parts, plate: k.plate() };
}

/** The part list of a product by its group. */
export function vendorParts(p: VendorProduct, rng: () => number): Part[] {
  return vendorModel(p, rng).parts;
}
