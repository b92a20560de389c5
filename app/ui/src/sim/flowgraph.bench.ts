// Flow graph and household balance of a 60-item, 8-person design, as the
// designer recomputes them on every change.
import { bench, describe } from 'vitest';
import { buildFlowGraph, type PlacedThing } from './flowgraph';
import { householdBalance } from './balance';
import { computeSolvane } from './solvane';
import { createCatalog } from './catalog';

const catalog = createCatalog();
const CATALOG = catalog.items;
const people = ['man', 'woman', 'kid', 'man', 'woman', 'kid', 'man', 'woman'];
const things = CATALOG.filter((i) => i.category !== 'Landscape' && !i.id.startsWith('gear:')).slice(
  0,
  52,
);
const items = [...things, ...people.map((id) => CATALOG.find((i) => i.id === id)!)];
const placed: PlacedThing[] = items.map((item, i) => ({ uid: 'b' + i, item }));
const county = { temp_min_f: 18, temp_max_f: 88, rainfall_in: 38, solar_kwh_m2_day: 4.6 };
const math = computeSolvane(items, [], county, 8);

describe('designer recompute (60 items, 8 people)', () => {
  bench(
    'buildFlowGraph + householdBalance',
    () => {
      const graph = buildFlowGraph(placed, { county, level: 'frugal', people: 8, math });
      householdBalance(graph, items, catalog);
    },
    { time: 1000 },
  );
  // The graph alone, once the engine has compiled it: the designer's steady state.
  bench(
    'buildFlowGraph',
    () => {
      buildFlowGraph(placed, { county, level: 'frugal', people: 8, math });
    },
    { time: 2000, warmupTime: 500 },
  );
});
