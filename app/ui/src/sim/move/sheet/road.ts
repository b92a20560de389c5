// The roadmap the sheet shows: the financed, season-shifted road of a new homestead (loans that
// no longer fit their step dropped), a village's pot or viewed family's road, or the upgrade's.
import { homeKind } from '../../land/homes';
import { financeRoad, loansFor, type FinancedRoad } from '../money/loans';
import { seasonShift, type Marks, type Schedule } from '../money/schedule';
import { villageMoney, type VillageMoney } from '../money/village';
import { retrofitPlan, retrofitRoad, type CatalogPrice } from '../retrofit/plan';
import type { RetrofitPlan } from '../retrofit/types';
import { roadmapSteps, type PlacedForRoad, type RoadOptions } from '../roadmap';
import type { SiteCounty } from '../site';
import type { LoanChoice, MoveInputs, RoadmapStep } from '../types';

export interface ShiftedRoad extends FinancedRoad {
  notes: { step: string; text: string }[];
}

/** The answers' loan choices that still fit their step (a home on wheels takes no mortgage). */
export function fittingFinance(
  inputs: Pick<MoveInputs, 'finance' | 'home'>,
): Record<string, LoanChoice> | undefined {
  if (!inputs.finance) return undefined;
  const onWheels = homeKind(inputs).onWheels;
  const out: Record<string, LoanChoice> = {};
  for (const [step, choice] of Object.entries(inputs.finance))
    if (loansFor(step, onWheels).some((k) => k.id === choice.loan)) out[step] = choice;
  return out;
}

/** The financed road of a new homestead (a village takes no loans), shifted out of the cold months. */
export function shiftedRoad(
  placed: readonly PlacedForRoad[],
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  marks: Marks,
  today: Date,
  steps: readonly RoadmapStep[] = roadmapSteps(placed, inputs, county),
): ShiftedRoad {
  const finance = inputs.household === 'village' ? undefined : fittingFinance(inputs);
  const fin = financeRoad(steps, { ...inputs, finance }, marks);
  const shifted = seasonShift(fin.road, inputs, county, today);
  return { ...fin, road: shifted.road, notes: shifted.notes };
}

/** A village's money with the marks. */
export function villageOf(
  placed: readonly PlacedForRoad[],
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  marks: Marks,
  layout?: RoadOptions['layout'],
): VillageMoney {
  return villageMoney(placed, inputs, county, marks, layout);
}

/** The upgrade plan of retrofit answers. */
export function upgradeOf(
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  catalog?: CatalogPrice,
): RetrofitPlan | null {
  return inputs.retro ? retrofitPlan(inputs.retro, county, catalog) : null;
}

/**
 * The schedule shown: the upgrade's, else a village's pot or viewed family's road (the first
 * family's when none is viewed in a clan), else the financed, season-shifted road.
 */
export function roadFor(
  placed: readonly PlacedForRoad[],
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  marks: Marks,
  today: Date,
  catalog?: CatalogPrice,
): Schedule {
  if (inputs.mode === 'retrofit') {
    const plan = upgradeOf(inputs, county, catalog);
    return plan
      ? retrofitRoad(plan, inputs, marks)
      : { steps: [], upfront: 0, moveInMonth: 0, doneMonth: 0, shortBy: 0 };
  }
  if (inputs.household === 'village' && inputs.families?.length)
    return villageRoad(villageOf(placed, inputs, county, marks), inputs);
  return shiftedRoad(placed, inputs, county, marks, today).road;
}

/** A village's road shown: its pot, else the viewed family's (the first family's when none is). */
export function villageRoad(vm: VillageMoney, inputs: Pick<MoveInputs, 'viewFamily'>): Schedule {
  if (vm.pot) return vm.pot;
  const fam = vm.families.find((f) => f.fam.id === inputs.viewFamily) ?? vm.families[0];
  return fam.road;
}
