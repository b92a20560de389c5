// The designer's place lookups: its county, its place search, its county table and the loader
// that makes another county the designer's own. Apart from the hooks so a part can take them
// without importing the designer.
import type { CountyClimate, PlaceHit, SimOptions } from './options';

/** What the place lookups use of the designer. */
export interface PlaceLookupApp {
  readonly opts: SimOptions;
  readonly isDisposed: boolean;
  setCounty(county: CountyClimate): void;
}
export interface PlaceLookups {
  county: () => CountyClimate | undefined;
  findPlace?: (q: string) => Promise<PlaceHit[]>;
  counties?: () => Promise<Record<string, unknown>[]>;
  /** Only when the mount can look places up: fetches the place; found, it becomes the county. */
  pickPlace?: (id: string) => Promise<boolean>;
}

/** The designer's county, its place search, its county table and the county loader (the survey's too). */
export function placeLookups(app: PlaceLookupApp): PlaceLookups {
  const hooks: PlaceLookups = { county: () => app.opts.county };
  if (app.opts.findPlace) hooks.findPlace = app.opts.findPlace;
  if (app.opts.counties) hooks.counties = app.opts.counties;
  const getPlace = app.opts.getPlace;
  if (getPlace) {
    hooks.pickPlace = async (id) => {
      const county = await getPlace(id).catch(() => null);
      if (!county || app.isDisposed) return false;
      app.setCounty(county);
      return true;
    };
  }
  return hooks;
}
