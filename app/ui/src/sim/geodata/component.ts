// The place data as a part of the designer: the placement checks read the neighbourhood's
// buildings and the parcel's line through the warnings' land provider.
import type { SimComponent } from '../app/part';
import type { WarningsPart } from '../warn/component';
import { PlaceData } from './place-data';
import { NO_LAND_DATA } from '../rules/land';

export interface PlaceDataPartApp {
  readonly parts: ReadonlyMap<string, unknown>;
  readonly ground: { place: unknown };
}

export function createPlaceData(app: PlaceDataPartApp): SimComponent {
  const place = app.ground.place;
  const warnings = app.parts.get('warnings') as WarningsPart | undefined;
  if (!(place instanceof PlaceData) || !warnings) return {};
  const land = () => place.landData();
  warnings.providers.land = land;
  return {
    dispose: () => {
      if (warnings.providers.land === land) warnings.providers.land = () => NO_LAND_DATA;
    },
  };
}
