// Test help for the move plan: answers with the defaults filled in, a bare roadmap step and a
// land loan.
import type { FiguresRoad } from './figures';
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

/** A 50,000 land loan, 15,000 down, at 9 % over ten years: 443.37 a month. */
export const LAND_LOAN: FiguresRoad['loans'][number] = {
  stepId: 'land',
  def: { title: 'Land loan' },
  cost: 50000,
  down: 15000,
  rate: 9,
  years: 10,
  payment: 443.37,
};
