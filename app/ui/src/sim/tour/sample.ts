// The development page's tour (sim.html?tour): once the lot is in, the tour plays over it with
// fixed sample answers and figures, so it can be watched without going through the survey.
import type { SimApp } from '../app/app';
import { testInputs } from '../move/testing';
import { playOverDesigner } from './walk-host';

/** Two adults, no name, one acre, no land of their own, no reasons. */
export const SAMPLE_ANSWERS = testInputs({ who: '', acres: 1, haveLand: false, why: [] });
export const SAMPLE_FIGURES = { upfront: 12_500, days: 0 };
const LOT_WAIT_MS = 15_000;
const LOT_POLL_MS = 250;
/** Time for the detailed models to come in after the lot. */
const SETTLE_MS = 2500;

const sleep = (ms: number) => new Promise((r) => window.setTimeout(r, ms));

export async function playSampleTour(app: SimApp): Promise<void> {
  for (let waited = 0; !app.objects.size && waited < LOT_WAIT_MS; waited += LOT_POLL_MS)
    await sleep(LOT_POLL_MS);
  await sleep(SETTLE_MS);
  if (app.isDisposed) return;
  const county = app.opts.county;
  await playOverDesigner(
    app,
    {
      inputs: SAMPLE_ANSWERS,
      county: county
        ? { name: county.name, state: county.state, rainfall_in: county.rainfall_in }
        : null,
      figures: SAMPLE_FIGURES,
      householdSize: SAMPLE_ANSWERS.adults + SAMPLE_ANSWERS.kids,
    },
    { duck: () => undefined },
    () => undefined,
  ).catch((err: unknown) => console.error('[sim] the tour', err));
}
