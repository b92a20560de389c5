// The hooks the frame hands to the parts of the component table: what each part may ask of the
// designer. Every part also gets `open` (an outside link), `toast` and `render` (a request only).
import type { SimApp } from './app';
import { mainHomeOf, type MainHome } from './main-home';
import { placeLookups, type PlaceLookups } from './place-lookups';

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

export interface PlaceHooks extends PlaceLookups {
  mainHome(): MainHome | null;
  turnHome(uid: string, rot: number): void;
}

export { placeLookups, type PlaceLookupApp, type PlaceLookups } from './place-lookups';

export function placeHooks(app: SimApp): PlaceHooks {
  return {
    ...placeLookups(app),
    mainHome: () => mainHomeOf(app),
    turnHome: (uid, rot) => {
      app.doc.mutate((s) => {
        const thing = s.items.find((p) => p.uid === uid);
        if (thing) thing.rot = rot;
      });
    },
  };
}
