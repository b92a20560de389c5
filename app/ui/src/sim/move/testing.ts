// Test help for the move plan: answers with the defaults filled in, and a bare roadmap step.
import type { MoveInputs, RoadmapStep } from './types';

/** A couple's answers with nothing placed or priced yet, changed by `over`. */
export function testInputs(over: Partial<MoveInputs> = {}): MoveInputs {
  return {
    v: 1,
    place: null,
    household: 'couple',
    adults: 2,
    kids: 0,
    savings: 20000,
    monthly: 1000,
    grid: 'off',
    haveLand: false,
    acres: 1,
    foodShare: 0.2,
    bills: {},
    ...over,
  };
}

/** A step of one line costing `cost`, titled after its id. */
export function testStep(
  id: string,
  cost: number,
  critical: boolean,
  deps: string[] = [],
  title = id[0].toUpperCase() + id.slice(1),
): RoadmapStep {
  return {
    id,
    title,
    why: `Why ${id}.`,
    lines: [{ name: title, price: cost }],
    cost,
    deps,
    critical,
    month: null,
    hours: 0,
    pro: false,
    proWhy: null,
    labor: 0,
    proCost: 0,
  };
}
