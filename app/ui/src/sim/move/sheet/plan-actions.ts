// The plan sections' own buttons and fields: land-income picks and units, spare hours, tools had,
// used buying, the pickups' round trip, a village's split rules and percents, turning the home,
// the fire zones, the garden preview and calendar, adding a coop, and the food plan's own. Each
// answers whether it handled the event; the card then saves and repaints.
import type { SplitRule } from '../types';
import { toggleIncome, SPARE_HOURS_MAX } from './income-section';
import { toggleTool } from './tools-section';
import { switchUsed, usedMiles, usedZip } from './used-section';
import { haulMiles } from './pickups';
import { landMark } from './land-checklist';
import { soilField } from './soil-block';
import { switchHome } from './home-types';
import { foodShareOf } from './food-section';
import { saveGarden, togglePlay, togglePreview } from './garden-actions';
import { foodAct, foodField } from './food-actions';
import type { SheetCore } from './core';

/** The catalog coop placed by "add a coop". */
export const COOP_ID = 'coop';
const PERCENT = [0, 100] as const;

/** Whole degrees of a full turn, 0 to 359. */
const normalDeg = (d: number) => ((Math.round(d) % 360) + 360) % 360;

/** A button of the plan sections; true when it was one. */
export function planAct(s: SheetCore, a: string, v: string): boolean {
  const i = s.inputs;
  const h = s.host;
  if (foodAct(s, a, v)) return true;
  if (a === 'income') i.income = toggleIncome(i.income, v, s.ui.incomeUnits[v]);
  else if (a === 'used') i.used = switchUsed(i.used, v === 'on');
  else if (a === 'turn') {
    const home = h.mainHome();
    const deg = Number(v);
    if (!home || !Number.isFinite(deg)) return true;
    h.turnHome(home.uid, normalDeg(deg));
  } else if (a === 'fireZones') s.ui.fireZones = h.fireZones?.() ?? false;
  else if (a === 'landMark') landMark(s, v);
  else if (a === 'home') void switchHome(s, v);
  else if (a === 'preview') togglePreview(s);
  else if (a === 'play') togglePlay(s);
  else if (a === 'gardenCalendar') void saveGarden(s);
  else if (a === 'addCoop') {
    if (h.addItem && !h.addItem(COOP_ID)) h.toast("Couldn't place a coop on the lot");
  } else return false;
  return true;
}

/** The rule a split choice names; percent starts every family at an equal share. */
export function splitRuleOf(value: string, families: readonly { id: string }[]): SplitRule | null {
  if (value === 'equal' || value === 'people') return { kind: value };
  if (value === 'percent') {
    const each = Math.round(100 / Math.max(1, families.length));
    return { kind: 'percent', pct: Object.fromEntries(families.map((f) => [f.id, each])) };
  }
  const fam = value.startsWith('one:') ? value.slice(4) : '';
  return families.some((f) => f.id === fam) ? { kind: 'one', family: fam } : null;
}

/** A family's percent of a shared cost, 0 to 100, rounded; unreadable gives none. */
export function percentOf(text: string): number | null {
  const n = Number(text.trim());
  if (!text.trim() || !Number.isFinite(n)) return null;
  return Math.round(Math.min(PERCENT[1], Math.max(PERCENT[0], n)));
}

/** A field of the plan sections; true when it was one. */
export function planField(s: SheetCore, el: HTMLInputElement | HTMLSelectElement): boolean {
  const i = s.inputs;
  const d = el.dataset;
  const value = el.value;
  if (d.act === 'split' && d.cost) {
    const rule = splitRuleOf(value, i.families ?? []);
    if (rule) i.splits = { ...i.splits, [d.cost]: rule };
    return true;
  }
  if (d.field === 'split-pct' && d.cost && d.fam) {
    const rule = i.splits?.[d.cost];
    const pct = percentOf(value);
    if (rule?.kind === 'percent' && pct !== null)
      i.splits = { ...i.splits, [d.cost]: { kind: 'percent', pct: { ...rule.pct, [d.fam]: pct } } };
    return true;
  }
  const f = d.f;
  const v = d.v ?? '';
  if (f && foodField(s, f, v, value)) return true;
  if (f === 'tool') i.myTools = toggleTool(i.myTools, v);
  else if (f === 'incomeUnits') {
    const n = Number(value);
    const pick = i.income?.find((p) => p.id === v);
    if (!(n > 0)) return true;
    if (pick) i.income = (i.income ?? []).map((p) => (p.id === v ? { ...p, units: n } : p));
    else s.ui.incomeUnits[v] = n;
  } else if (f === 'spare') {
    const n = Number(value);
    if (value.trim() && Number.isFinite(n))
      i.spareHours = Math.min(SPARE_HOURS_MAX, Math.max(0, n));
    else delete i.spareHours;
  } else if (f === 'usedZip') {
    const used = switchUsed(i.used, i.used?.on ?? false);
    const zip = usedZip(value);
    if (zip) used.zip = zip;
    else delete used.zip;
    i.used = used;
  } else if (f === 'usedMiles')
    i.used = { ...switchUsed(i.used, i.used?.on ?? false), miles: usedMiles(value) };
  else if (f === 'soil') soilField(s, v, value);
  else if (f === 'food') i.foodShare = foodShareOf(value);
  else if (f === 'haulMiles') {
    const miles = haulMiles(value);
    if (miles === undefined) delete i.haulMiles;
    else i.haulMiles = miles;
  } else return false;
  return true;
}
