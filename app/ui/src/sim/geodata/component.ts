// The place data as a part of the designer: the placement checks read the neighbourhood's
// buildings and the parcel's line through the warnings' land provider, and the predators
// recorded round the county through its predator provider.
import type { SimComponent } from '../app/part';
import type { SourceFetch } from '../geo/sources';
import type { WarningsPart } from '../warn/component';
import { PlaceData } from './place-data';
import { NO_LAND_DATA } from '../rules/land';
import { predatorProvider, wildlifeLoader, type WildlifeCounty } from './wildlife';

export interface PlaceDataPartApp {
  readonly parts: ReadonlyMap<string, unknown>;
  readonly ground: { place: unknown };
  readonly sources: SourceFetch;
  readonly opts: { county?: WildlifeCounty };
  readonly selected: string | null;
  readonly deps: { now(): number; log(message: string, detail?: unknown): void };
}

/** The inspector is drawn again (it lists the selected thing's issues). */
function redrawInspector(app: PlaceDataPartApp): void {
  if (!app.selected) return;
  (
    app.parts.get('panels') as { panels?: { drawInspector(): void } } | undefined
  )?.panels?.drawInspector();
}

export function createPlaceData(app: PlaceDataPartApp): SimComponent {
  const place = app.ground.place;
  const warnings = app.parts.get('warnings') as WarningsPart | undefined;
  if (!(place instanceof PlaceData) || !warnings) return {};
  const land = () => place.landData();
  warnings.providers.land = land;
  const loadWildlife = wildlifeLoader({
    sources: app.sources,
    log: (m, d) => app.deps.log(m, d),
    now: () => app.deps.now(),
  });
  const predators = predatorProvider(
    loadWildlife,
    () => app.opts.county,
    () => redrawInspector(app),
  );
  warnings.providers.predators = predators;
  return {
    dispose: () => {
      if (warnings.providers.land === land) warnings.providers.land = () => NO_LAND_DATA;
      if (warnings.providers.predators === predators) warnings.providers.predators = () => [];
    },
  };
}
