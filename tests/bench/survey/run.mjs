// The survey's best-spot ranking and local place suggestions inside the real app's page (headless
// mode, free pack) in headless Chromium, over the county table as the designer gets it: the
// median of `rankCounties` with every spot question answered against one 60 Hz frame (the walk's
// 3D view keeps drawing meanwhile), and of one local suggestion round for "sev" against 2 ms.
import { aim, withAppBench } from '../common.mjs';

const ROUNDS = 41;
const FRAME_MS = 16.7;
const ROUND_MS = 2;

const f = (ms) => ms.toFixed(3) + ' ms';
await withAppBench({ entry: 'survey-entry.ts', name: 'surveyBench' }, async (page) => {
  const r = await page.evaluate((n) => window.runSurveyBench(n), ROUNDS);
  if (r.counties < 1000 || r.hits !== 3) throw new Error(`unexpected rows: ${JSON.stringify(r)}`);
  console.log(
    `survey rankCounties (${r.counties} pack counties, twelve answers): median ${f(r.rank.median)}, p95 ${f(r.rank.p95)} (frame ${FRAME_MS} ms)`,
  );
  console.log(
    `survey local suggestion round "sev": median ${f(r.round.median)}, p95 ${f(r.round.p95)} (aim ${ROUND_MS} ms)`,
  );
  aim('survey rankCounties, pack counties, median', r.rank.median, 'frame budget', FRAME_MS, 1);
  aim('survey local round "sev", median', r.round.median, 'its 2 ms aim', ROUND_MS, 1);
});
