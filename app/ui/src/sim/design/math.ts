// The computing half of the math panel: Solvane Math, the flow graph and the household balance
// over the placed things, and the summary the master plan reads.
import type { Catalog } from '../catalog';
import { extrasM } from '../pricemode';
import { effectiveIn } from '../interior/effective';
import {
  computeSolvane,
  isPerson,
  siteFigures,
  waterPerDay,
  type SiteFigures,
  type SolvaneCheck,
  type SolvaneMathResult,
  type Status,
} from '../solvane';
import { buildFlowGraph, type FlowGraph, type PlacedThing } from '../flowgraph';
import { householdBalance, type BalanceKey, type BalanceRow, type BalanceStatus } from '../balance';
import type { CatalogItem, CountyClimate } from '../types';
import type { DesignLayout, DesignSummary, ExtraLine, SummaryExtra, SummaryLine } from './types';

export interface DesignMath {
  math: SolvaneMathResult;
  graph: FlowGraph;
  balance: BalanceRow[];
  /** The placed things whose catalog entry is known, with their item at the current price mode. */
  placed: PlacedThing[];
  /** The household size the math used. */
  people: number;
  /** The sun and rain every figure was worked out with. */
  site: SiteFigures;
}

/** Extra cost lines the joins and foundations add; none until those exist. */
export interface MathInputs {
  county?: CountyClimate | null;
  moreExtras?: readonly ExtraLine[];
  /** Roof area joined to gutters, when joins exist; else Solvane Math's own roof rule applies. */
  roofM2?: number;
}

/** The household size: the largest of 1, the design's people and the placed people. */
export function householdSize(state: DesignLayout): number {
  const placedPeople = state.items.filter((p) => isPerson(p.id)).length;
  return Math.max(1, state.people, placedPeople);
}

/** Solvane Math, flow graph and balance of a design whose ids the catalog resolves. */
export function computeDesignMath(
  state: DesignLayout,
  catalog: Catalog,
  inputs: MathInputs = {},
): DesignMath {
  const people = householdSize(state);
  const placed: PlacedThing[] = [];
  const itemOf = effectiveIn(catalog, state, inputs.county?.lat);
  for (const p of state.items) {
    const item = itemOf(p);
    if (item) placed.push({ uid: p.uid, item });
  }
  const items: CatalogItem[] = placed.map((p) => p.item);
  const extras = extrasM([...state.extras, ...(inputs.moreExtras ?? [])]);
  const opts = inputs.roofM2 === undefined ? {} : { roofM2: inputs.roofM2 };
  const math = computeSolvane(
    items,
    extras,
    inputs.county ?? null,
    people,
    waterPerDay(state.level),
    opts,
  );
  const graph = buildFlowGraph(placed, {
    county: inputs.county ?? null,
    level: state.level,
    people,
    math,
  });
  const balance = householdBalance(graph, items, catalog);
  return { math, graph, balance, placed, people, site: siteFigures(inputs.county) };
}

const CHECK_ROW: Partial<Record<SolvaneCheck['key'], BalanceKey>> = {
  power: 'power',
  water: 'water',
  heat: 'heat',
  shelter: 'shelter',
  waste: 'sanitation',
};
const STATUS_OF: Record<BalanceStatus, Status> = {
  met: 'pass',
  tight: 'warn',
  short: 'fail',
  na: 'na',
};

/** The math's checks with the household balance's verdict for power, water, heat, shelter and waste. */
export function adjustChecks(
  checks: readonly SolvaneCheck[],
  balance: readonly BalanceRow[],
): SolvaneCheck[] {
  return checks.map((c) => {
    const key = CHECK_ROW[c.key];
    const row = key ? balance.find((r) => r.key === key) : undefined;
    if (!row) return { ...c };
    const status = Object.hasOwn(STATUS_OF, row.status) ? STATUS_OF[row.status] : c.status;
    const detail = row.status === 'met' ? c.detail : `${row.tag}: ${row.detail}`;
    return { ...c, status, detail };
  });
}

/** One line per catalog id and unit price, people left out, in order of first appearance. */
export function summaryLines(placed: readonly PlacedThing[]): SummaryLine[] {
  const lines = new Map<string, SummaryLine>();
  for (const { item } of placed) {
    if (isPerson(item.id)) continue;
    const key = `${item.id}|${item.price}`;
    const line = lines.get(key);
    if (line) {
      line.qty += 1;
      continue;
    }
    lines.set(key, {
      id: item.id,
      name: item.name,
      category: item.category,
      qty: 1,
      price: item.price,
      priceHigh: item.priceHigh ?? item.price,
      vendor: item.vendor ?? null,
      owned: item.owned === true,
    });
  }
  return [...lines.values()];
}

/** The summary of a design and its math. */
export function buildSummary(
  state: DesignLayout,
  dm: DesignMath,
  at: number,
  moreExtras: readonly ExtraLine[] = [],
): DesignSummary<SolvaneMathResult> {
  const extras: SummaryExtra[] = extrasM([...state.extras, ...moreExtras]).map((x) => ({
    name: x.name,
    price: x.price,
    priceHigh: x.priceHigh ?? x.price,
    vendor: x.vendor ?? null,
    system: x.system,
  }));
  return {
    v: 1,
    at,
    items: state.items.length,
    people: dm.people,
    acres: state.acres,
    preset: state.preset ?? null,
    lines: summaryLines(dm.placed),
    extras,
    math: { ...dm.math, checks: adjustChecks(dm.math.checks, dm.balance) },
  };
}
