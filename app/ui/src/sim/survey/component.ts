// The survey as a part of the designer: one wizard made at start-up over the designer's place
// lookups, the outside place geocoder (a source, off by default) or the open pack's places, and
// the page host's street search. The onboarding walk and the move-plan sheet wire in where the
// saved inputs come from, the location lookup, and what the finish and the way out do.
import { placeLookups, type PlaceLookupApp } from '../app/place-lookups';
import type { SimComponent } from '../app/part';
import type { Timers } from '../app/toast';
import type { SourceFetch } from '../geo/sources';
import { defaultInputs } from '../move/answers';
import { deployOf } from '../move/sheet/component';
import type { MoveInputs } from '../move/types';
import type { CatalogItem } from '../types';
import { PlaceGeocoder, placeSource, StreetSearch } from './places';
import { animalOptions } from './steps';
import { SurveyWizard, type LocateAnswer, type LocateHint, type SurveyHost } from './wizard';

/** What the part uses of the designer. */
export type SurveyPartApp = PlaceLookupApp & {
  readonly root: HTMLElement;
  readonly catalog: { readonly items: readonly CatalogItem[] };
  readonly sources: SourceFetch;
  readonly deps: {
    readonly timers: Timers;
    readonly fetch?: typeof fetch;
    log(message: string, detail?: unknown): void;
  };
  readonly parts: ReadonlyMap<string, unknown>;
  open(url: string): void;
};

/** The host pieces the walk and the move-plan sheet supply. */
export interface SurveyWiring {
  /** The current move-plan inputs a run starts from. */
  saved(): MoveInputs;
  /** The move-plan sheet's location lookup. */
  locate(text: string, hint?: LocateHint): Promise<LocateAnswer>;
  /** Takes the finished inputs; resolves once they are taken over. */
  finish(inputs: MoveInputs): Promise<void>;
  /** After "Skip to simulator": the walk leaves for the designer. */
  cancel(): void;
}

export interface SurveyPart extends SimComponent {
  readonly wizard: SurveyWizard;
  /** Opens the questions on their first card. */
  start(): void;
  /** Replaces the named host pieces. */
  wire(pieces: Partial<SurveyWiring>): void;
  holdsKeys(): boolean;
  dispose(): void;
}

/** Without the move-plan sheet there is no location lookup: every lookup fails. */
function noLookup(): Promise<LocateAnswer> {
  return Promise.reject(new Error('no location lookup is wired'));
}

export function createSurvey(app: SurveyPartApp): SurveyPart {
  const lookups = placeLookups(app);
  const log = (m: string, d?: unknown) => app.deps.log(m, d);
  const geocoder = new PlaceGeocoder(app.sources, log);
  const streets = new StreetSearch({
    fetch: app.deps.fetch ?? ((...a: Parameters<typeof fetch>) => fetch(...a)),
  });
  let wizard: SurveyWizard | null = null;
  // Until the walk wires its own, the pieces come from the move-plan sheet when the designer has
  // one: its inputs, its pin lookup (which takes the county as its hint) and its take-over.
  const wiring: SurveyWiring = {
    saved: () => deployOf(app)?.inputs ?? defaultInputs(),
    locate: (text, hint) => {
      const sheet = deployOf(app);
      if (!sheet) return noLookup();
      return sheet.locate(text, hint?.county ?? null);
    },
    finish: async (inputs) => {
      wizard?.close();
      await deployOf(app)?.fromSurvey(inputs);
    },
    cancel: () => {},
  };
  const host: SurveyHost = {
    root: app.root,
    county: () => lookups.county(),
    locate: (text, hint) => wiring.locate(text, hint),
    saved: () => wiring.saved(),
    finish: (inputs) => wiring.finish(inputs),
    cancel: () => wiring.cancel(),
    open: (url) => app.open(url),
  };
  if (lookups.counties) host.counties = lookups.counties;
  if (lookups.findPlace) host.findPlace = lookups.findPlace;
  if (lookups.pickPlace) host.pickPlace = lookups.pickPlace;
  wizard = new SurveyWizard(host, {
    clock: {
      setTimeout: (fn, ms) => app.deps.timers.set(fn, ms),
      clearTimeout: (id) => app.deps.timers.clear(id as number),
    },
    sources: {
      places: placeSource(geocoder, lookups.findPlace),
      streets: (text, rows) => streets.search(text, rows),
    },
    geocoderOn: () => geocoder.on(),
    animals: animalOptions(app.catalog.items),
    log,
  });
  const w = wizard;
  return {
    wizard: w,
    start: () => w.start(),
    wire: (pieces) => Object.assign(wiring, pieces),
    holdsKeys: () => w.open,
    dispose: () => w.dispose(),
  };
}

/** The survey part of a designer, when present. */
export function surveyOf(app: { parts: ReadonlyMap<string, unknown> }): SurveyPart | undefined {
  return app.parts.get('survey') as SurveyPart | undefined;
}
