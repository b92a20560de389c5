// A village's money: the shared steps split between families by a rule, each family's own road
// (clan) or one pot for everyone (pooled), and the money map of who pays which shared cost.
import { ROADMAP_STEPS } from '../roadmap-table';
import { roadmapSteps, type PlacedForRoad, type RoadOptions } from '../roadmap';
import type { SiteCounty } from '../site';
import type { Family, MoveInputs, RoadmapStep, SplitRule } from '../types';
import { schedule, type Marks, type Schedule } from './schedule';
import { formatMoney as usd } from '../../../lib/format';
import { escapeHtml as esc } from '../../../lib/dom';

export const SPLIT_LABELS: Readonly<Record<SplitRule['kind'], string>> = {
  equal: 'Split equally',
  people: 'By family size',
  percent: 'By percent',
  one: 'One family pays',
};

/** Titles of the shared steps that differ from the family's. */
export const SHARED_TITLES: Readonly<Record<string, string>> = {
  home: 'Shared buildings',
  kitchen: 'Shared heat and cooking',
  toilet: 'Shared toilets',
  power: 'Shared power',
  sleep: 'Shared beds',
  other: 'Shared extras',
};

/** Steps a family cannot move in without, even when shared. */
const CRITICAL_SHARED = new Set(['land', 'water']);

export interface SharedCost {
  id: string;
  title: string;
  cost: number;
  rule: SplitRule;
  split: Record<string, number>;
}

export interface FamilyMoney {
  fam: Family;
  people: number;
  own: number;
  shared: number;
  total: number;
  pct: number;
  road: Schedule;
}

export interface VillageMoney {
  style: 'pooled' | 'clan';
  shared: SharedCost[];
  families: FamilyMoney[];
  pot: Schedule | null;
  total: number;
}

const peopleOf = (f: Family) => Math.max(1, f.adults + f.kids);

/** A share of `amount` for each family by the rule, whole dollars that add up to the amount. */
export function splitCost(
  amount: number,
  rule: SplitRule,
  families: readonly Family[],
): Record<string, number> {
  const out: Record<string, number> = {};
  if (families.length === 0) return out;
  if (rule.kind === 'one') {
    const payer = families.find((f) => f.id === rule.family) ?? families[0];
    for (const f of families) out[f.id] = f === payer ? amount : 0;
    return out;
  }
  const weights = families.map((f) =>
    rule.kind === 'people'
      ? peopleOf(f)
      : rule.kind === 'percent'
        ? Math.max(0, rule.pct[f.id] ?? 0)
        : 1,
  );
  const sum = weights.reduce((a, b) => a + b, 0) || 1;
  let given = 0;
  let top = 0;
  families.forEach((f, i) => {
    out[f.id] = Math.round((amount * weights[i]) / sum);
    given += out[f.id];
    if (out[f.id] > out[families[top].id]) top = i;
  });
  out[families[top].id] += amount - given;
  return out;
}

const defaultRule = (id: string): SplitRule => ({ kind: id === 'land' ? 'equal' : 'people' });
const sharedTitle = (s: RoadmapStep) => SHARED_TITLES[s.id] ?? s.title;

/**
 * The village's money: shared steps (the things no family owns) split by their rules, and
 * either one pooled schedule shared by weight or each family's own road with its shares.
 */
export function villageMoney(
  placed: readonly PlacedForRoad[],
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  marks: Marks = {},
  layout?: RoadOptions['layout'],
): VillageMoney {
  const families = inputs.families ?? [];
  const sharedSteps = roadmapSteps(
    placed.filter((p) => !p.owner),
    inputs,
    county,
    { layout },
  );
  const shared: SharedCost[] = sharedSteps.map((s) => {
    const rule = inputs.splits?.[s.id] ?? defaultRule(s.id);
    const cost = marks[`s-${s.id}`] ? 0 : s.cost;
    return { id: s.id, title: sharedTitle(s), cost, rule, split: splitCost(cost, rule, families) };
  });

  if (inputs.money === 'pooled') {
    const potMarks: Record<string, (typeof marks)[string]> = {};
    for (const [k, v] of Object.entries(marks))
      if (!k.includes(':')) potMarks[k.startsWith('s-') ? k.slice(2) : k] = v;
    const pot = schedule(roadmapSteps(placed, inputs, county, { layout }), inputs, potMarks);
    const weights = families.map((f) => f.savings + 12 * f.monthly);
    const sum = weights.reduce((a, b) => a + b, 0);
    return {
      style: 'pooled',
      shared,
      families: families.map((fam, i) => {
        const pct = sum > 0 ? weights[i] / sum : 0;
        const share = Math.round(pot.upfront * pct);
        return { fam, people: peopleOf(fam), own: 0, shared: share, total: share, pct, road: pot };
      }),
      pot,
      total: pot.upfront,
    };
  }

  const bySharedId = new Map(sharedSteps.map((s) => [s.id, s]));
  const rows = families.map((fam) => {
    const own = roadmapSteps(
      placed.filter((p) => p.owner === fam.id),
      inputs,
      county,
      { land: false },
    );
    const ownById = new Map(own.map((s) => [s.id, s]));
    const road: RoadmapStep[] = [];
    const famMarks: Record<string, (typeof marks)[string]> = {};
    for (const def of ROADMAP_STEPS) {
      const s = bySharedId.get(def.id);
      if (s) {
        const row = shared.find((r) => r.id === def.id)!;
        const title = row.title.startsWith('Shared') ? row.title : `${row.title} (shared)`;
        road.push({
          ...s,
          id: `s-${s.id}`,
          title,
          why: `Your share: ${SPLIT_LABELS[row.rule.kind].toLowerCase()}. ${s.why}`,
          cost: row.split[fam.id] ?? 0,
          deps: [],
          critical: CRITICAL_SHARED.has(s.id),
        });
        const m = marks[`s-${s.id}`];
        if (m) famMarks[`s-${s.id}`] = m;
      }
      const mine = ownById.get(def.id);
      if (mine) {
        road.push({
          ...mine,
          deps: mine.deps.map((d) => (ownById.has(d) ? d : `s-${d}`)),
        });
        const m = marks[`${fam.id}:${mine.id}`];
        if (m) famMarks[mine.id] = m;
      }
    }
    const ownCost = own.filter((s) => !famMarks[s.id]).reduce((sum, s) => sum + s.cost, 0);
    const sharedCost = shared.reduce((sum, r) => sum + (r.split[fam.id] ?? 0), 0);
    return {
      fam,
      people: peopleOf(fam),
      own: ownCost,
      shared: sharedCost,
      total: ownCost + sharedCost,
      pct: 0,
      road: schedule(road, { savings: fam.savings, monthly: fam.monthly }, famMarks),
    };
  });
  const total = rows.reduce((sum, r) => sum + r.total, 0);
  for (const r of rows) r.pct = total > 0 ? r.total / total : 0;
  return { style: 'clan', shared, families: rows, pot: null, total };
}

export const CHIP_COLOURS = ['#1f3b2a', '#c8553d', '#d9a441', '#4f7a8a', '#7a5c99', '#5e8c6a'];
const cut = (s: string, n: number) => (s.length > n ? s.slice(0, n) : s);

/** The money map: families on the left, shared costs on the right, a curve per payment. */
export function moneyMapSvg(vm: VillageMoney): string {
  const costs = vm.shared.filter((s) => s.cost > 0);
  if (vm.families.length === 0 || costs.length === 0) return '';
  const W = 360;
  const H = Math.max(46 * vm.families.length, 40 * costs.length) + 16;
  const famY = (i: number) => 8 + ((H - 16) / vm.families.length) * (i + 0.5);
  const costY = (j: number) => 8 + ((H - 16) / costs.length) * (j + 0.5);
  let largest = 0;
  for (const c of costs)
    for (const f of vm.families) largest = Math.max(largest, c.split[f.fam.id] ?? 0);
  const parts: string[] = [];
  vm.families.forEach((f, i) => {
    const colour = CHIP_COLOURS[i % CHIP_COLOURS.length];
    costs.forEach((c, j) => {
      const amount = c.split[f.fam.id] ?? 0;
      if (amount <= 0) return;
      const x0 = 8 + 108;
      const x1 = W - 8 - 128;
      const y0 = famY(i);
      const y1 = costY(j);
      const mid = (x0 + x1) / 2;
      const width = 1.5 + (9 * amount) / largest;
      parts.push(
        `<path d="M${x0} ${y0.toFixed(1)} C${mid} ${y0.toFixed(1)} ${mid} ${y1.toFixed(1)} ${x1} ${y1.toFixed(1)}" fill="none" stroke="${colour}" stroke-opacity="0.55" stroke-width="${width.toFixed(2)}"><title>${esc(`${f.fam.name} pays ${usd(amount)} of ${c.title}`)}</title></path>`,
      );
    });
  });
  vm.families.forEach((f, i) => {
    const y = famY(i) - 16;
    parts.push(
      `<g class="dp-map-fam"><rect x="8" y="${y.toFixed(1)}" width="108" height="32" rx="8" fill="${CHIP_COLOURS[i % CHIP_COLOURS.length]}"/>` +
        `<text x="16" y="${(y + 14).toFixed(1)}" fill="#fff" font-size="11">${esc(cut(f.fam.name, 14))}</text>` +
        `<text x="16" y="${(y + 27).toFixed(1)}" fill="#fff" font-size="10">${esc(usd(f.shared))}</text></g>`,
    );
  });
  costs.forEach((c, j) => {
    const y = costY(j) - 14;
    const x = W - 8 - 128;
    parts.push(
      `<g class="dp-map-cost"><rect x="${x}" y="${y.toFixed(1)}" width="128" height="28" rx="6" fill="#fff" stroke="#d8d2c4"/>` +
        `<text x="${x + 8}" y="${(y + 12).toFixed(1)}" font-size="10">${esc(cut(c.title, 18))}</text>` +
        `<text x="${x + 8}" y="${(y + 24).toFixed(1)}" font-size="9">${esc(`${usd(c.cost)} · ${SPLIT_LABELS[c.rule.kind].toLowerCase()}`)}</text></g>`,
    );
  });
  return `<svg class="dp-map" xmlns="http://www.w3.org/2000/svg" width="${W}" height="${H}" viewBox="0 0 ${W} ${H}" role="img" aria-label="Money map: who pays which shared cost">${parts.join('')}</svg>`;
}
