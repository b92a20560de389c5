// The move-plan card recomputes its layout and its road on every paint: for a village of six
// families on 10 acres, the median time of `layoutFromInputs`, and of `roadmapSteps` with
// `financeRoad` and `seasonShift`, each against a quarter of a 60 Hz frame.
import { afterAll, bench, describe } from 'vitest';
import { createCatalog } from '../catalog';
import { homeKind } from '../land/homes';
import { largerHomeItems } from '../land/larger';
import { landscapingItems } from '../land/landscaping';
import { newFamily } from './answers';
import { applyCreditTier, financeRoad } from './money/loans';
import { seasonShift } from './money/schedule';
import { roadmapSteps, type PlacedForRoad } from './roadmap';
import { layoutFromInputs } from './site';
import type { MoveInputs } from './types';
import { medianMs, printAimUnder } from '../../lib/bench';

const ROUNDS = 41;
const HOOK_MS = 60_000;
const AIM_MS = 1000 / 60 / 4;

const county = {
  name: 'Anderson',
  state: 'TN',
  lat: 36.1,
  rainfall_in: 50,
  temp_min_f: 28,
  freeze_months: 3,
  land_cost_per_acre: 4200,
  hazards: 'flood',
};
const families = Array.from({ length: 6 }, (_, i) =>
  newFamily(i + 1, { adults: 2, kids: i % 3, savings: 15000 + 1000 * i, monthly: 800 }, 0),
);
const inputs: MoveInputs = {
  v: 1,
  place: { id: '47001', name: 'Anderson', state: 'TN' },
  household: 'village',
  adults: 12,
  kids: 6,
  savings: families.reduce((s, f) => s + f.savings, 0),
  monthly: families.reduce((s, f) => s + f.monthly, 0),
  families,
  money: 'pooled',
  grid: 'hybrid',
  haveLand: false,
  acres: 10,
  foodShare: 0.3,
  home: 'cabin',
  bills: {},
};
applyCreditTier(inputs, 'good', 'mix');

const catalog = createCatalog();
for (const item of [...largerHomeItems('TN'), ...landscapingItems(county)])
  if (!catalog.byId.has(item.id)) catalog.register(item);
const itemOf = (id: string) => catalog.byId.get(id) ?? catalog.byId.get(homeKind(inputs).id);
const today = new Date(2026, 11, 17);

const layout = () => layoutFromInputs(inputs, county);
const placedOf = (l: ReturnType<typeof layout>): PlacedForRoad[] =>
  l.items.flatMap((it) => {
    const item = itemOf(it.id);
    return item ? [{ item, owner: it.owner }] : [];
  });
const fixed = layout();
const placed = placedOf(fixed);
const road = () => {
  const steps = roadmapSteps(placed, inputs, county, { layout: fixed });
  const fin = financeRoad(steps, inputs);
  return seasonShift(fin.road, inputs, county, today);
};

afterAll(() => {
  for (const [name, fn] of [
    [`layoutFromInputs, 6 families on 10 acres (${fixed.items.length} things)`, layout],
    [`roadmapSteps + financeRoad + seasonShift (${placed.length} things)`, road],
  ] as const) {
    const ms = medianMs(fn, ROUNDS);
    printAimUnder(name, ms, AIM_MS);
  }
}, HOOK_MS);

describe('move plan card', () => {
  bench('layoutFromInputs, six-family village', () => void layout(), { time: 500 });
  bench('roadmapSteps + financeRoad + seasonShift, six-family village', () => void road(), {
    time: 500,
  });
});
