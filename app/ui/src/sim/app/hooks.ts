// The hooks the frame hands to the parts of the component table: what each part may ask of the
// designer. Every part also gets `open` (an outside link), `toast` and `render` (a request only).
import type { SimApp } from './app';
import type { CountyClimate, PlaceHit } from './options';
import { mainHomeOf, type MainHome } from './main-home';

export {
  BUILDER_SKIPS,
  builderHooks,
  PLACE_BY_CLICK_TOAST,
  type BuilderHooks,
} from './builder-hooks';

export interface CommonHooks {
  open(url: string): void;
  toast(text: string): void;
  render(): void;
}

// ---- interior editor

export { interiorHooks, type InteriorHooks } from '../interior/hooks';

// ---- drawing tools

export {
  buildToolsHooks,
  DRAW_EDGE_M,
  type BuildToolsHooks,
  type BuildToolsHooksApp,
} from './draw-hooks';

// ---- flow pulses

export { pulseHooks, type PulseHooks, type PulseHooksApp } from './pulse-hooks';

// ---- move-plan sheet and survey (the lookups that need no move plan)

export interface PlaceHooks {
  county(): CountyClimate | undefined;
  findPlace?(q: string): Promise<PlaceHit[]>;
  counties?(): Promise<Record<string, unknown>[]>;
  /** Only when the mount can look places up: fetches the place; found, it becomes the county. */
  pickPlace?(id: string): Promise<boolean>;
  mainHome(): MainHome | null;
  turnHome(uid: string, rot: number): void;
}

export function placeHooks(app: SimApp): PlaceHooks {
  const hooks: PlaceHooks = {
    county: () => app.opts.county,
    mainHome: () => mainHomeOf(app),
    turnHome: (uid, rot) => {
      app.doc.mutate((s) => {
        const thing = s.items.find((p) => p.uid === uid);
        if (thing) thing.rot = rot;
      });
    },
  };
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
