// Makes the fit layers available to the map; the fit model itself loads on the first fit layer.
import { registerFitLayers } from '../map/fields';

/** Registers the fit model as the map's fit-layer provider; answers the function that removes it. */
export function registerFitModel(): () => void {
  return registerFitLayers((field) => import('./fit').then((m) => m.fitLayerValues(field)));
}
