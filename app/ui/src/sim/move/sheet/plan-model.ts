// The figures the plan view paints, worked out once per paint: the financed road and its plan
// figures for a household, a village's money, the move-in month and the monthly bills.
import { planFigures, placeText, type PlanFigures } from '../figures';
import type { VillageMoney } from '../money/village';
import type { PlacedForRoad } from '../roadmap';
import type { SiteCounty } from '../site';
import type { MoveInputs } from '../types';
import { billsTotal, DAYS_A_MONTH, moveMoneyOf, type MoveMoney } from './money';
import { shiftedRoad, villageOf, type ShiftedRoad } from './road';

export interface PlanModel {
  inputs: MoveInputs;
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
  const village =
    inputs.household === 'village' && inputs.families?.length
      ? villageOf(placed, inputs, county, marks)
      : null;
  const fin = shiftedRoad(placed, inputs, county, marks, today);
  const figures = village ? null : planFigures(fin, inputs, placeText(inputs.place), today);
  const moveIn =
    figures && figures.days !== null
      ? Math.ceil(figures.days / DAYS_A_MONTH)
      : (village?.pot ?? fin.road).moveInMonth;
  const cashMoveIn =
    fin.loans.length > 0
      ? shiftedRoad(placed, { ...inputs, finance: {} }, county, marks, today).road.moveInMonth
      : moveIn;
  return {
    inputs,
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
