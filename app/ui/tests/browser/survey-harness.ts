// Entry of the survey's browser harness (not shipped): the wizard over a stand-in designer with
// twenty-four pack counties, a host that records what the finish hands over, as `window.twSurvey`.
// `start({ geocoderBase })` asks the real place and street clients: the place geocoder at that
// address and the street search on the page's own host (the test routes both).
import '../../src/sim/survey/survey.css';
import { SourceFetch } from '../../src/sim/geo/sources';
import {
  PlaceGeocoder,
  placeSource,
  StreetSearch,
  type RoundSources,
} from '../../src/sim/survey/places';
import { testInputs } from '../../src/sim/move/testing';
import type { MoveInputs } from '../../src/sim/move/types';
import { SurveyWizard } from '../../src/sim/survey/wizard';
import { ROWS } from './survey-fixture';

const state: { handed: MoveInputs | null; opened: string[] } = { handed: null, opened: [] };

/** The lists' sources: none, or the real clients over routed geocoders. */
function roundSources(geocoderBase: string | undefined) {
  if (!geocoderBase)
    return {
      sources: { places: () => Promise.resolve([]), streets: () => Promise.resolve([]) },
      geocoderOn: () => false,
    };
  const log = (m: string) => console.warn(m);
  const fetcher = new SourceFetch(
    { placeGeocoder: [geocoderBase] },
    { fetch: (...a) => fetch(...a), log },
  );
  const geocoder = new PlaceGeocoder(fetcher, log);
  const streets = new StreetSearch({ fetch: (...a) => fetch(...a) });
  const sources: RoundSources = {
    places: placeSource(geocoder),
    streets: (text, rows) => streets.search(text, rows),
  };
  return { sources, geocoderOn: () => geocoder.on() };
}

const api = {
  start(opts: { geocoderBase?: string } = {}): void {
    document.body.style.margin = '0';
    const root = document.createElement('div');
    Object.assign(root.style, {
      position: 'relative',
      width: '100vw',
      height: '100vh',
      overflow: 'hidden',
      background: 'linear-gradient(#9bb7c9, #c9d7a7 60%, #7d9a5a)',
    });
    document.body.append(root);
    const wizard = new SurveyWizard(
      {
        root,
        county: () => ({ fips: '47155', name: 'Sevier County', state: 'TN' }),
        counties: () => Promise.resolve(ROWS),
        pickPlace: () => Promise.resolve(true),
        locate: () => Promise.resolve({ error: 'No lookups here.' }),
        saved: () => testInputs(),
        finish: (inputs) => {
          state.handed = inputs;
          return Promise.resolve();
        },
        cancel: () => {},
        open: (url) => void state.opened.push(url),
      },
      {
        clock: {
          setTimeout: (fn, ms) => setTimeout(fn, ms),
          clearTimeout: (id) => clearTimeout(id as number),
        },
        ...roundSources(opts.geocoderBase),
        animals: [],
      },
    );
    wizard.start();
  },
  handed: () => state.handed,
  opened: () => state.opened,
};

export type SurveyApi = typeof api;
(window as unknown as { twSurvey: SurveyApi }).twSurvey = api;
