// The plan view benchmark's page code, run inside the app's own page (the bridge is live): the
// county suggestions over every county with all ten wishes against a bare loop over the same rows
// that computes only the totals, and the dashboard's repaint after one answer.
import { loadAllCounties } from '../../src/explore/counties';
import { PRESETS } from '../../src/sim/content/presets';
import { suggestCounties, suggestionTotal } from '../../src/plan/suggest';
import { PLACE_CARDS } from '../../src/plan/view/data';
import { Plan } from '../../src/plan/view';
import { spread, timeMs } from '../../src/lib/bench';

async function suggestBench(rounds: number) {
  const rows = await loadAllCounties();
  const wishes = PLACE_CARDS.map((c) => c.id);
  const full: number[] = [];
  const bare: number[] = [];
  let sink = 0;
  for (let i = 0; i < rounds; i++) {
    // Alternate the order so neither side always runs on a warmer cache.
    const a = () => full.push(timeMs(() => (sink += suggestCounties(rows, wishes, 4, []).length)));
    const b = () =>
      bare.push(
        timeMs(() => {
          for (const r of rows) sink += suggestionTotal(r, wishes);
        }),
      );
    if (i % 2 === 0) {
      a();
      b();
    } else {
      b();
      a();
    }
  }
  return { counties: rows.length, full: spread(full), bare: spread(bare), sink };
}

/** Waits until the view has drawn its dashboard and the county rows have looked up their counties. */
async function settled(host: HTMLElement): Promise<void> {
  for (let i = 0; i < 200; i++) {
    if (host.querySelector('.pl-dash') && !host.querySelector('.pl-where-row .pl-muted')) return;
    await new Promise((r) => setTimeout(r, 10));
  }
  throw new Error('dashboard did not settle');
}

async function repaintBench(rounds: number) {
  const preset = PRESETS[0];
  localStorage.setItem(
    'tarnwick.sim.autosave',
    JSON.stringify({
      preset: preset.id,
      acres: preset.acres,
      people: preset.people,
      items: preset.items,
      extras: preset.extras,
    }),
  );
  localStorage.setItem(
    'tarnwick.plan',
    JSON.stringify({
      started: true,
      why: { motives: ['Spend less'], statement: 'Slow mornings and a garden.' },
      where: { mustHaves: ['warm', 'land'], shortlist: ['05101', '47001', '13001'] },
      what: { dwelling: 'cabin' },
      who: { household: 'couple', adults: 2, skills: ['Carpentry'], community: 'neighbours' },
      how: { tier: 'stage5', savings: 4000, monthly: 600, target: '2028-05' },
    }),
  );
  const host = document.createElement('div');
  document.body.append(host);
  const cleanup = await Plan(host, { params: [], query: {} });
  await settled(host);
  const samples: number[] = [];
  for (let i = 0; i < rounds; i++) {
    // One answer on the dashboard: the hand-ticked rules item, which saves and redraws the page.
    const row = [...host.querySelectorAll<HTMLElement>('.pl-check-row.manual')].find((r) =>
      r.textContent?.includes('Confirm the rules'),
    );
    if (!row) throw new Error('no rules item');
    samples.push(timeMs(() => row.click()));
    await settled(host);
  }
  cleanup();
  host.remove();
  return { items: preset.items.length, repaint: spread(samples) };
}

declare global {
  interface Window {
    runPlanBench: (rounds: number) => Promise<{
      suggest: Awaited<ReturnType<typeof suggestBench>>;
      dashboard: Awaited<ReturnType<typeof repaintBench>>;
    }>;
  }
}

window.runPlanBench = async (rounds) => ({
  suggest: await suggestBench(rounds),
  dashboard: await repaintBench(rounds),
});
