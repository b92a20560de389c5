// A placed thing as every sum counts it: a panel rated for its tilt, facing and shade, a garden
// bed or market row yielding the garden's harvest, and a fitted home with its fit-out's price,
// loads, panels, battery, heat and amenities.
import type { Catalog } from '../catalog';
import type { DesignLayout, PlacedItem } from '../design/types';
import { itemInMode } from '../pricemode';
import { panelAzimuth, orientationFactor } from '../sun/clearsky';
import type { CatalogItem, IoLine, ItemSpecs } from '../types';
import { panelMount } from './mounts';
import { fitOutPrice, interiorPower, POWER_DEFAULTS } from './power';
import { needsMet } from './fit';
import { productById } from './products';

/** The design latitude when the county has none. */
export const DEFAULT_LATITUDE = 37;
/** A panel whose model names no stand tilt. */
const DEFAULT_PANEL_TILT = 30;

export interface EffectiveContext {
  /** The county's latitude. */
  lat?: number | null;
  /** The design's garden record: kcal a day per bed and per row. */
  garden?: { bedKcal: number; rowKcal: number };
  /** The share of the sun a placed thing loses to shade (0 when unknown). */
  shade?: (placed: PlacedItem) => number;
}

/** A panel's tilt and facing: on a roof its mount's tilt, else its stand's. */
export function panelSpot(model: string, placed: PlacedItem): { tilt: number; az: number } {
  const tilt = placed.mount ? placed.mount.tilt : (panelMount(model)?.tilt ?? DEFAULT_PANEL_TILT);
  return { tilt, az: panelAzimuth(model, placed.rot) };
}

function harvest(item: CatalogItem, kcal: number): CatalogItem {
  const io = item.io ?? { inputs: [], outputs: [] };
  const outputs: IoLine[] = io.outputs.map((o) =>
    o.flow === 'food' ? { ...o, perDay: kcal, unit: 'kcal/day', label: 'Harvest' } : o,
  );
  return { ...item, io: { inputs: io.inputs, outputs } };
}

/** The catalog item of a placed thing as the sums count it; undefined for an unknown id. */
export function effectiveItem(
  item: CatalogItem | undefined,
  placed: PlacedItem,
  ctx: EffectiveContext = {},
): CatalogItem | undefined {
  if (!item) return undefined;
  const lat = ctx.lat ?? DEFAULT_LATITUDE;
  const watts = item.specs.watts;
  if (watts && panelMount(item.builder)) {
    const { tilt, az } = panelSpot(item.builder, placed);
    const shade = ctx.shade?.(placed) ?? 0;
    const rated = Math.round(watts * orientationFactor(lat, tilt, az) * (1 - shade));
    return { ...item, specs: { ...item.specs, watts: rated } };
  }
  if (ctx.garden && (item.builder === 'bed' || item.id === 'marketrow'))
    return harvest(item, item.id === 'marketrow' ? ctx.garden.rowKcal : ctx.garden.bedKcal);
  const fit = placed.interior;
  if (!fit) return item;
  const size = interiorPower(fit, undefined, { ...POWER_DEFAULTS, roofMaxW: Infinity });
  const added = fitOutPrice(fit);
  const met = needsMet(fit);
  const heat = fit.items
    .map((i) => productById(i.pid))
    .find((p) => p?.need === 'heat' && p.btu !== undefined);
  const specs: ItemSpecs = {
    ...item.specs,
    loadWhDay: Math.round(size.dailyWh),
    watts: size.solar.haveW,
  };
  if (heat?.btu !== undefined) specs.btu = heat.btu;
  if (size.battery.haveWh > 0) specs.wh = size.battery.haveWh;
  else delete specs.wh;
  if (met.has('cook')) specs.cooking = true;
  if (met.has('toilet')) specs.toilet = true;
  if (met.has('hotwater')) specs.hotWater = true;
  return {
    ...item,
    price: item.price + added,
    priceHigh: (item.priceHigh ?? item.price) + added,
    specs,
  };
}

/** The effective item of each placed thing of a design at the current price mode. */
export function effectiveIn(
  catalog: Catalog,
  state: Pick<DesignLayout, 'garden'>,
  lat?: number | null,
): (placed: PlacedItem) => CatalogItem | undefined {
  return (placed) =>
    effectiveItem(itemInMode(catalog, placed.id), placed, { lat, garden: state.garden });
}
