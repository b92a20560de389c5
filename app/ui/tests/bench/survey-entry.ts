// The survey benchmark's page code, run inside the app's own page (the bridge is live): the county
// table as the designer gets it from the free pack, then `rankCounties` with every spot question
// answered and one local suggestion round for "sev" over the same rows.
import { countyMetrics } from '../../src/lib/bridge';
import { loadAllCounties } from '../../src/explore/counties';
import { localSuggestions } from '../../src/sim/survey/places';
import { rankCounties, type CountyRow } from '../../src/sim/survey/score';
import { TWELVE_ANSWERS } from '../../src/sim/survey/testing';
import { countyTable } from '../../src/views/simulator';
import { spread } from '../../src/lib/bench';

const WARM_UP = 5;

function timed(fn: () => unknown, rounds: number) {
  for (let i = 0; i < WARM_UP; i++) fn();
  const out: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const t0 = performance.now();
    fn();
    out.push(performance.now() - t0);
  }
  return spread(out);
}

async function runSurveyBench(rounds: number) {
  const table = countyTable({
    loadAllCounties: () => loadAllCounties(),
    countyMetrics,
  });
  const rows: readonly CountyRow[] = await table();
  let hits = 0;
  const rank = timed(() => (hits = rankCounties(rows, TWELVE_ANSWERS).length), rounds);
  const round = timed(() => localSuggestions('sev', 'area', rows), rounds);
  return { counties: rows.length, hits, rank, round };
}

(window as unknown as { runSurveyBench: typeof runSurveyBench }).runSurveyBench = runSurveyBench;
