// The finder benchmark's page code, run inside the app's own page (the bridge is live): the
// all-counties load against the same commands made bare, the counties table's sort and scroll
// renders, the fit layers, and the drawer's render after `get_county`.
import { getCounty, listStates, shell } from '../../src/lib/bridge';
import { packNotes } from '../../src/lib/notes';
import { countyProfile } from '../../src/county/profile';
import {
  loadAllCounties,
  NUMERIC_COLUMNS,
  TEXT_COLUMNS,
  type CountyRow,
} from '../../src/explore/counties';
import { countyColumns } from '../../src/explore/explore';
import { VirtualTable } from '../../src/explore/table';
import { ALL_RULES, fitInputs, fitLayerValues } from '../../src/fit/fit';
import { spread, timeMs, timeMsAsync } from '../../src/lib/bench';

// The same commands loadAllCounties sends, answered and dropped.
async function bareCalls(): Promise<void> {
  if (!shell) throw new Error('no bridge');
  const s = shell;
  const states = (await s.invoke('list_states', {})) as Array<{ abbr: string }>;
  await Promise.all([
    ...states.map((st) => s.invoke('get_state', { abbr: st.abbr })),
    ...NUMERIC_COLUMNS.map((metric) => s.invoke('county_metrics', { metric })),
    ...TEXT_COLUMNS.map((field) => s.invoke('county_categories', { field })),
  ]);
}

async function loadBench(rounds: number) {
  const bare: number[] = [];
  const full: number[] = [];
  await bareCalls();
  for (let i = 0; i < rounds; i++) {
    // Alternate the order so neither side always runs on a warmer cache.
    if (i % 2 === 0) {
      bare.push(await timeMsAsync(bareCalls));
      full.push(await timeMsAsync(loadAllCounties));
    } else {
      full.push(await timeMsAsync(loadAllCounties));
      bare.push(await timeMsAsync(bareCalls));
    }
  }
  return { bare: spread(bare), full: spread(full) };
}

async function tableBench(rows: CountyRow[], rounds: number) {
  const states = await listStates();
  const names = new Map(states.map((s) => [s.abbr, s.name]));
  const host = document.createElement('div');
  host.style.cssText = 'position:fixed;left:0;top:0;width:1100px;height:700px';
  document.body.append(host);
  const table = VirtualTable<CountyRow>({
    rows,
    columns: countyColumns(names, () => undefined),
    sortKey: 'score',
    height: 700,
  });
  host.append(table.el);
  const sortButtons = [...table.el.querySelectorAll<HTMLButtonElement>('.vt-sort')].map(
    (b) => b.textContent ?? '',
  );
  const sorts: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const label = sortButtons[i % sortButtons.length];
    const button = [...table.el.querySelectorAll<HTMLButtonElement>('.vt-sort')].find(
      (b) => b.textContent === label,
    );
    sorts.push(
      timeMs(() => {
        button?.click();
        void table.el.offsetHeight;
      }),
    );
  }
  const scrolls: number[] = [];
  let maxRows = 0;
  const visible = Math.ceil(table.el.clientHeight / 44);
  for (let i = 0; i < rounds * 4; i++) {
    table.el.scrollTop = ((i * 7919) % rows.length) * 44;
    scrolls.push(
      timeMs(() => {
        table.refresh();
        void table.el.offsetHeight;
      }),
    );
    maxRows = Math.max(maxRows, table.el.querySelectorAll('.vt-row').length);
  }
  host.remove();
  return { sort: spread(sorts), scroll: spread(scrolls), maxRows, visible };
}

async function fitBench() {
  const first = await timeMsAsync(() => fitLayerValues('fit:garden'));
  const switches: number[] = [];
  for (const rule of ALL_RULES)
    switches.push(await timeMsAsync(() => fitLayerValues('fit:' + rule.id)));
  const counties = (await fitInputs()).size;
  return { first, switch: spread(switches), counties };
}

async function drawerBench(codes: string[]) {
  const trips: number[] = [];
  const renders: number[] = [];
  const notes = await packNotes();
  const host = document.createElement('div');
  host.style.cssText = 'position:fixed;right:0;top:0;width:452px;height:800px;overflow:auto';
  document.body.append(host);
  for (const code of codes) {
    const t0 = performance.now();
    const county = await getCounty(code);
    trips.push(performance.now() - t0);
    renders.push(
      timeMs(() => {
        host.replaceChildren(...countyProfile({ county, stateName: 'State', notes }));
        void host.offsetHeight;
      }),
    );
  }
  host.remove();
  return { trip: spread(trips), render: spread(renders) };
}

declare global {
  interface Window {
    runFinderBench: (rounds: number) => Promise<unknown>;
  }
}

window.runFinderBench = async (rounds: number) => {
  const load = await loadBench(rounds);
  const rows = await loadAllCounties();
  const table = await tableBench(rows, rounds);
  const fit = await fitBench();
  const codes = rows.filter((_r, i) => i % Math.ceil(rows.length / 20) === 0).map((r) => r.fips);
  const drawer = await drawerBench(codes);
  return { counties: rows.length, load, table, fit, drawer };
};
