// Entry of the survey's browser harness (not shipped): the wizard over a stand-in designer with
// twenty-four pack counties, a host that records what the finish hands over, as `window.twSurvey`.
import '../../src/sim/survey/survey.css';
import { testInputs } from '../../src/sim/move/testing';
import type { MoveInputs } from '../../src/sim/move/types';
import { SurveyWizard } from '../../src/sim/survey/wizard';
import { ROWS } from './survey-fixture';

const state: { handed: MoveInputs | null; opened: string[] } = { handed: null, opened: [] };

const api = {
  start(): void {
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
        sources: { places: () => Promise.resolve([]), streets: () => Promise.resolve([]) },
        geocoderOn: () => false,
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
