// The figures the plan view paints, worked out once per paint: the financed road and its plan
// figures for a household, a village's money, the move-in month and the monthly bills.
import { planFigures, placeText, type PlanFigures } from '../figures';
import type { VillageMoney } from '../money/village';
import { roadmapSteps, type PlacedForRoad } from '../roadmap';
import { layoutFromInputs, type SiteCounty } from '../site';
import type { MoveInputs, RoadmapStep } from '../types';
import { billsTotal, DAYS_A_MONTH, moveMoneyOf, type MoveMoney } from './money';
import { shiftedRoad, villageOf, villageRoad, type ShiftedRoad } from './road';
import type { Schedule } from '../money/schedule';

export interface PlanModel {
  inputs: MoveInputs;
  /** The roadmap steps of everything placed, unmarked and unfinanced. */
  steps: RoadmapStep[];
  fin: ShiftedRoad;
  figures: PlanFigures | null;
  village: VillageMoney | null;
  /** Month of the move, null when never. */
  moveIn: number | null;
  /** Month of the move paying cash for everything. */
  cashMoveIn: number | null;
  feed: { month: number; what: string } | null;
  bills: number;
}

export function planModel(
  placed: readonly PlacedForRoad[],
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  marks: Record<string, 'have' | 'done'>,
  feed: { month: number; what: string } | null,
  today: Date,
): PlanModel {
  // The land is laid out and the placed things stepped once for every figure below.
  const layout = inputs.haveLand ? undefined : layoutFromInputs(inputs, county);
  const steps = roadmapSteps(placed, inputs, county, { layout });
  const village =
    inputs.household === 'village' && inputs.families?.length
      ? villageOf(placed, inputs, county, marks, layout)
      : null;
  const fin = shiftedRoad(placed, inputs, county, marks, today, steps);
  const figures = village ? null : planFigures(fin, inputs, placeText(inputs.place), today);
  const moveIn =
    figures && figures.days !== null
      ? Math.ceil(figures.days / DAYS_A_MONTH)
      : (village?.pot ?? fin.road).moveInMonth;
  const cashMoveIn =
    fin.loans.length > 0
      ? shiftedRoad(placed, { ...inputs, finance: {} }, county, marks, today, steps).road
          .moveInMonth
      : moveIn;
  return {
    inputs,
    steps,
    fin,
    cashMoveIn,
    figures,
    village,
    moveIn,
    feed,
    bills: Math.round(billsTotal(inputs, feed?.month ?? 0)),
  };
}

/** The money summary of a household's plan; none for a village or an upgrade. */
export function moneyOfModel(m: PlanModel, now: number): MoveMoney | null {
  if (!m.figures || m.village || m.inputs.mode === 'retrofit') return null;
  return moveMoneyOf(m.fin, m.figures, m.inputs, m.feed?.month ?? 0, now);
}

/** The road the card shows for the model: the village's, else the financed, shifted one. */
export function roadOfModel(m: PlanModel): Schedule {
  return m.village ? villageRoad(m.village, m.inputs) : m.fin.road;
}
