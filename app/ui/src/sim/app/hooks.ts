// The hooks the frame hands to the parts of the component table: what each part may ask of the
// designer. Every part also gets `open` (an outside link), `toast` and `render` (a request only).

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

export { placeLookups, type PlaceLookupApp, type PlaceLookups } from './place-lookups';
export { placeHooks, type PlaceHooks, type PlaceHooksApp } from './place-hooks';
