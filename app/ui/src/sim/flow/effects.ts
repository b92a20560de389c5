// What a change to the joins shows over the lot: a ball along each new join with what it
// carries, then a ring over each battery or tank bank whose daily balance moved.
import { generation, gutterShare, inputPerDay, loadOf, type NetBalance } from '../joins/balance';
import type { Join, JoinContext } from '../joins/types';

export type Tone = 'power' | 'water' | 'drain';
export type PulseIcon = 'sun' | 'power' | 'rain' | 'water';

export interface PulseFx {
  kind: 'pulse';
  from: string;
  to: string;
  tone: Tone;
  label: string;
  icon: PulseIcon;
  /** The tag shows over the "from" thing at the start instead of over the "to" thing on arrival. */
  at?: 'from';
}

export interface RingFx {
  kind: 'ring';
  uid: string;
  /** Fill fractions, −1 to 1. */
  from: number;
  to: number;
  tone: Tone;
  center: string;
  icon: PulseIcon;
  label: string;
}

export type Effect = PulseFx | RingFx;

/** A balance counts as changed when its supply or need moved by this much. */
const CHANGED = 0.001;
/** A tank's ring shows how far a month of its balance fills it. */
const TANK_DAYS = 30;

/** Energy a day: "{x} kWh" to one decimal (".0" dropped) from 1000 Wh, else whole Wh. */
export function energyText(wh: number): string {
  if (Math.abs(wh) >= 1000) return `${(wh / 1000).toFixed(1).replace(/\.0$/, '')} kWh`;
  return `${Math.round(wh).toLocaleString('en-US')} Wh`;
}

/** Gallons: whole from 10, else one decimal with ".0" dropped. */
export function galText(gal: number): string {
  if (Math.abs(gal) >= 10) return Math.round(gal).toLocaleString('en-US');
  return gal.toFixed(1).replace(/\.0$/, '');
}

/** A label of a quantity that rounds to nothing is left off. */
const unlessZero = (text: string, label: string): string => (/^[0.]+( |$)/.test(text) ? '' : label);

function joinPulse(j: Join, ctx: JoinContext): PulseFx | null {
  const from = ctx.items.get(j.from);
  const to = ctx.items.get(j.to);
  if (!from || !to) return null;
  const base = { kind: 'pulse' as const, from: j.from, to: j.to };
  if (j.kind === 'pv') {
    const e = energyText(generation(from, ctx.psh));
    return { ...base, tone: 'power', icon: 'sun', label: unlessZero(e, `+${e}/day`), at: 'from' };
  }
  if (j.kind === 'cord') {
    const e = energyText(loadOf(to));
    return { ...base, tone: 'drain', icon: 'power', label: unlessZero(e, `−${e}/day`) };
  }
  if (j.kind === 'gutter') {
    const g = galText(gutterShare(j, ctx));
    return {
      ...base,
      tone: 'water',
      icon: 'rain',
      label: unlessZero(g, `+${g} gal/day`),
      at: 'from',
    };
  }
  if (j.kind === 'hose') {
    const g = galText(inputPerDay(to, 'water'));
    return { ...base, tone: 'water', icon: 'water', label: unlessZero(g, `${g} gal/day`) };
  }
  return null;
}

const clamp1 = (v: number): number => Math.max(-1, Math.min(1, v));

/** The fill fraction a ring shows: a battery's day against its capacity, a tank's month. */
export function fillFraction(b: NetBalance): number {
  if (b.cap <= 0) return 0;
  if (b.kind === 'battery') return clamp1((b.supply - b.need) / b.cap);
  return Math.max(-1, Math.min(1, ((b.supply - b.need) * TANK_DAYS) / b.cap));
}

const percent = (f: number): string => `${f < 0 ? '−' : ''}${Math.round(Math.abs(f) * 100)}%`;

function ring(uid: string, old: NetBalance | undefined, now: NetBalance): RingFx {
  const from = old ? fillFraction(old) : 0;
  const to = fillFraction(now);
  const net = now.supply - now.need;
  const center = percent(to);
  if (now.kind === 'tank') {
    return {
      kind: 'ring',
      uid,
      from,
      to,
      tone: to < 0 ? 'drain' : 'water',
      center,
      icon: 'water',
      label: net < 0 ? `short ${galText(-net)} gal/day` : `+${galText(net)} gal/day`,
    };
  }
  const rose = net > (old ? old.supply - old.need : 0);
  let label: string;
  if (to < 0) label = `drains ${percent(-to)} a day`;
  else if (now.need > 0) label = `${energyText(net)}/day to spare`;
  else label = `fills ${percent(to)} a day`;
  return {
    kind: 'ring',
    uid,
    from,
    to,
    tone: to < 0 ? 'drain' : 'power',
    center,
    icon: rose ? 'sun' : 'power',
    label,
  };
}

const moved = (a: NetBalance | undefined, b: NetBalance): boolean =>
  Math.abs(b.supply - (a?.supply ?? 0)) >= CHANGED || Math.abs(b.need - (a?.need ?? 0)) >= CHANGED;

/** The effects of a change: pulses along the new joins, then rings over the balances it moved. */
export function pulsesFor(
  before: ReadonlyMap<string, NetBalance>,
  after: ReadonlyMap<string, NetBalance>,
  fresh: readonly Join[],
  ctx: JoinContext,
): Effect[] {
  const out: Effect[] = [];
  for (const j of fresh) {
    const p = joinPulse(j, ctx);
    if (p) out.push(p);
  }
  const touched = new Set(fresh.flatMap((j) => [j.from, j.to]));
  const uids = [...after.keys()];
  const order = [...uids.filter((u) => touched.has(u)), ...uids.filter((u) => !touched.has(u))];
  const banked = new Set<string>();
  for (const uid of order) {
    const now = after.get(uid)!;
    if (banked.has(uid)) continue;
    if (now.kind === 'tank') for (const t of now.bank) banked.add(t);
    const old = before.get(uid);
    if (moved(old, now)) out.push(ring(uid, old, now));
  }
  return out;
}
