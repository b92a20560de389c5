// The loaders through which every map and table asks for one county field: numbers from
// `county_metrics`, categories from `county_categories` (with a fallback to the numbers as
// texts), and fit levels from the fit-layer provider once one is registered.
import {
  countyCategories as readCategories,
  countyMetrics as readMetrics,
  isDesktop,
  isNoPackError,
} from '../lib/bridge';
import type { CategoryValues, MetricValues } from '../lib/types';
import { fieldColumn } from './columns';

export const FIT_PREFIX = 'fit:';
export const FIT_UNAVAILABLE = 'fit layers are not available';

/** Answers the fit level of every county for a "fit:" field. */
export type FitLayerProvider = (field: string) => Promise<CategoryValues>;

let fitProvider: FitLayerProvider | null = null;

/** Registers the fit model's layers; answers the function that removes them again. */
export function registerFitLayers(provider: FitLayerProvider): () => void {
  fitProvider = provider;
  return () => {
    if (fitProvider === provider) fitProvider = null;
  };
}

/** Whether "fit:" fields can be answered (the map leaves the fit groups out when not). */
export function fitLayersAvailable(): boolean {
  return fitProvider !== null;
}

/** A "fit:" field's levels from the registered provider. */
export function fitLayerValues(field: string): Promise<CategoryValues> {
  if (!fitProvider) return Promise.reject(new Error(FIT_UNAVAILABLE));
  return fitProvider(field);
}

/** One numeric field of every county. */
export function countyMetrics(metric: string): Promise<MetricValues> {
  return readMetrics(metric);
}

function valueText(v: number | string | null): string | null {
  return v === null ? null : typeof v === 'number' ? String(v) : v;
}

/**
 * One field of every county as texts. A pack whose `county_categories` refuses the field (an
 * older schema, a numeric column) is asked for its numbers, which come back as texts under the
 * field as asked; the no-pack error and every failure in a browser pass through.
 */
export async function countyCategories(field: string): Promise<CategoryValues> {
  try {
    return await readCategories(field);
  } catch (error) {
    if (!isDesktop || isNoPackError(error)) throw error;
    const numbers = await readMetrics(fieldColumn(field));
    const values: Record<string, string | null> = {};
    for (const [code, v] of Object.entries(numbers.values)) values[code] = valueText(v);
    return { field, values };
  }
}

/** A categorical field: "fit:" fields from the fit layers, every other from the pack. */
export function categoricalValues(field: string): Promise<CategoryValues> {
  return field.startsWith(FIT_PREFIX) ? fitLayerValues(field) : countyCategories(field);
}
