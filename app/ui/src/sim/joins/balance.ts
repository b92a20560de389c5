// The network balance of joined things: per battery what charges it and what it powers a day,
// per bank of linked tanks the rain its gutters bring and the water its hoses take. The
// connection cards read the same day quantities.
import { ioOf } from '../catalog';
import type { CatalogItem, FlowId } from '../types';
import { joinRoles } from './roles';
import type { Join, JoinContext } from './types';

/** Solar panels give about this share of their rating over the peak sun hours. */
export const PV_DERATE = 0.75;
/** Gallons a day from a square metre of roof under an inch of rain a year: ft² per m², gal per ft²·in, days. */
export const M2_TO_FT2 = 10.764;
export const GAL_PER_FT2_IN = 0.623;
const DAYS = 365;
/** An input counted "per fill" is used about once a week. */
const FILLS_PER_DAY = 1 / 7;

export interface BatteryBalance {
  kind: 'battery';
  supply: number;
  need: number;
  cap: number;
}

export interface TankBalance {
  kind: 'tank';
  supply: number;
  need: number;
  cap: number;
  /** The tanks of its bank, itself first. */
  bank: string[];
}

export type NetBalance = BatteryBalance | TankBalance;

/** What a thing makes a day: watts over the sun hours, plus wind. */
export function generation(item: CatalogItem, psh: number): number {
  return (item.specs.watts ?? 0) * psh * PV_DERATE + (item.specs.windWhDay ?? 0);
}

/** The sum of a flow's input lines a day ("per fill" lines count a seventh). */
export function inputPerDay(item: CatalogItem, flow: FlowId): number {
  return ioOf(item)
    .inputs.filter((l) => l.flow === flow)
    .reduce(
      (s, l) => s + (l.perDay ?? 0) * (/per fill/i.test(l.unit ?? '') ? FILLS_PER_DAY : 1),
      0,
    );
}

/** What a thing draws a day: its own load figure, else its electricity inputs. */
export function loadOf(item: CatalogItem): number {
  return item.specs.loadWhDay ?? inputPerDay(item, 'electricity');
}

export const hasOwnPanels = (item: CatalogItem): boolean =>
  (item.specs.watts ?? 0) > 0 || (item.specs.windWhDay ?? 0) > 0;

/** The load inside a home or vehicle that stores energy and is not corded to itself. */
export function insideLoad(uid: string, item: CatalogItem, joins: readonly Join[]): number {
  if (!(item.specs.wh && (item.category === 'Shelter' || item.category === 'Vehicles'))) return 0;
  return joins.some((j) => j.kind === 'cord' && j.to === uid) ? 0 : loadOf(item);
}

/** Gallons a day a roof of this area catches. */
export function roofRain(roofM2: number, rainIn: number): number {
  return (roofM2 * M2_TO_FT2 * rainIn * GAL_PER_FT2_IN) / DAYS;
}

/** A gutter's share of its roof's rain (split evenly over that roof's gutters). */
export function gutterShare(j: Join, ctx: JoinContext): number {
  const roof = ctx.items.get(j.from);
  if (!roof) return 0;
  const n = ctx.joins.filter((g) => g.kind === 'gutter' && g.from === j.from).length;
  return roofRain(roof.specs.roofM2 ?? 0, ctx.rainIn) / Math.max(1, n);
}

/** The tanks reachable from a tank over link joins, itself first. */
export function bankOf(uid: string, joins: readonly Join[]): string[] {
  const bank = [uid];
  for (let i = 0; i < bank.length; i++) {
    for (const j of joins) {
      if (j.kind !== 'link') continue;
      const other = j.from === bank[i] ? j.to : j.to === bank[i] ? j.from : null;
      if (other && !bank.includes(other)) bank.push(other);
    }
  }
  return bank;
}

export function batteryBalance(uid: string, item: CatalogItem, ctx: JoinContext): BatteryBalance {
  let supply = hasOwnPanels(item) ? generation(item, ctx.psh) : 0;
  let need = insideLoad(uid, item, ctx.joins);
  for (const j of ctx.joins) {
    if (j.kind === 'pv' && j.to === uid) {
      const panel = ctx.items.get(j.from);
      if (panel) supply += generation(panel, ctx.psh);
    }
    if (j.kind === 'cord' && j.from === uid) {
      const load = ctx.items.get(j.to);
      if (load) need += loadOf(load);
    }
  }
  return { kind: 'battery', supply, need, cap: item.specs.wh ?? 0 };
}

export function tankBalance(uid: string, ctx: JoinContext): TankBalance {
  const bank = bankOf(uid, ctx.joins);
  const inBank = new Set(bank);
  let supply = 0;
  let need = 0;
  for (const j of ctx.joins) {
    if (j.kind === 'gutter' && inBank.has(j.to)) supply += gutterShare(j, ctx);
    if (j.kind === 'hose' && inBank.has(j.from)) {
      const user = ctx.items.get(j.to);
      if (user) need += inputPerDay(user, 'water');
    }
  }
  const cap = bank.reduce((s, u) => s + (ctx.items.get(u)?.specs.gallons ?? 0), 0);
  return { kind: 'tank', supply, need, cap, bank };
}

/** The balance of every battery and every tank of the design. */
export function networkBalance(ctx: JoinContext): Map<string, NetBalance> {
  const out = new Map<string, NetBalance>();
  for (const [uid, item] of ctx.items) {
    if ((item.specs.wh ?? 0) > 0) out.set(uid, batteryBalance(uid, item, ctx));
    else if (joinRoles(item).tank) out.set(uid, tankBalance(uid, ctx));
  }
  return out;
}
