// The card's buttons (`data-a`) and fields (`data-f`): every change to the stored state is saved
// and the card repainted. Money goes through the ledger; buying ignores a second press within
// 450 ms; lookups (pin, vehicle) fail into messages and leave the plan as it was.
import { INTERNET_PLANS } from '../retrofit/tables';
import { LOAN_LIMITS } from '../money/loan-table';
import { saveChoreCalendar } from '../../chores/calendar';
import { stepStates } from '../helpers/roadmap-state';
import type { Mark } from '../types';
import {
  bankChange,
  bankOf,
  localDate,
  readAdd,
  readSet,
  setBalance,
  toggleBought,
  toggleMark,
  type Payer,
} from './ledger';
import { villageOf } from './road';
import { vehicleFrom } from './vehicles';
import { feedbackText, FEEDBACK_COPIED, FEEDBACK_COPY_FAILED } from './feedback';
import { chorePlanOf } from './chores-section';
import { NAME_MAX } from './start-table';
import { wholeAmount } from './start-edits';
import { PinLookup } from './pin';
import { chooseLook, forgetPin, setContours } from './land-ground';
import type { LookId } from './land-table';
import { planAct, planField } from './plan-actions';
import type { CardView } from './host';
import type { PlanTab } from './organise';
import type { SheetCore } from './core';

/** A second "I bought it" this soon after the last is ignored. */
export const BUY_GUARD_MS = 450;
/** How long "+<amount>" stays up after money is added. */
export const POP_MS = 1400;

const clamp = (n: number, [lo, hi]: readonly [number, number]) => Math.min(hi, Math.max(lo, n));

export class CardActions {
  readonly pin: PinLookup;

  constructor(private readonly s: SheetCore) {
    this.pin = new PinLookup(s);
  }

  private changed(): void {
    this.s.save();
    this.s.paint();
  }

  readonly onToggle = (e: Event): void => {
    const d = e.target as HTMLElement;
    const title = d.dataset?.block;
    if (!title || !(d instanceof HTMLDetailsElement)) return;
    if (d.open) this.s.ui.open.add(title);
    else this.s.ui.open.delete(title);
  };

  readonly onClick = (e: Event): void => {
    const graphic = (e.target as Element).closest<HTMLElement>('[data-act]');
    if (graphic) {
      this.graphicAct(graphic);
      return;
    }
    const el = (e.target as Element).closest<HTMLElement>('[data-a]');
    if (!el || el.tagName === 'INPUT' || el.tagName === 'SELECT') return;
    const a = el.dataset.a ?? '';
    const v = el.dataset.v ?? '';
    if (a === 'link') {
      e.preventDefault();
      this.s.host.open(v);
      return;
    }
    this.act(a, v, el);
  };

  /** The roadmap graphic's buttons. */
  private graphicAct(el: HTMLElement): void {
    const step = el.dataset.step ?? '';
    const act = el.dataset.act;
    if (act === 'edit' || act === 'change-place') this.s.showStart();
    else if (act === 'add') this.fund(el.dataset.amt ?? '');
    else if (act === 'add-other') this.fund('other');
    else if (act === 'set') this.fund('set');
    else if (act === 'set-save') this.fund('setSave');
    else if (act === 'set-cancel') this.fund('setCancel');
    else if (act === 'open') this.act('stop', step, el);
    else if (act === 'buy') this.buy(step);
    else if (act === 'have') this.mark(step, 'have');
  }

  private act(a: string, v: string, el: HTMLElement): void {
    const s = this.s;
    if (a === 'close') s.hideCard();
    else if (a === 'view') s.showView(v as CardView);
    else if (a === 'tab') {
      s.ui.cardTab = v as PlanTab;
      s.paint();
    } else if (a === 'edit') s.showStart();
    else if (a === 'shopping') s.host.openShopping();
    else if (a === 'feedback') void this.feedback();
    else if (a === 'family') {
      s.inputs.viewFamily = v;
      this.changed();
    } else if (a === 'fund') this.fund(v);
    else if (a === 'stop') {
      s.ui.openStop = s.ui.openStop === v ? null : v;
      s.paint();
    } else if (a === 'buy') this.buy(v);
    else if (a === 'mark') this.mark(v, (el.dataset.m as Mark) ?? 'have');
    else if (a === 'pin') void this.pin.lookup(this.fieldText('.dp-pin'));
    else if (a === 'switchPlace') void this.pin.switchPlace(v, el.dataset.label ?? '');
    else if (a === 'look') void chooseLook(s, v as LookId);
    else if (a === 'forgetPin') forgetPin(s);
    else if (a === 'vehicleAdd') void this.addVehicle();
    else if (a === 'vehicleRemove') {
      s.inputs.vehicles = (s.inputs.vehicles ?? []).filter((x) => x.id !== v);
      this.changed();
    } else if (a === 'choresCalendar') void this.choresCalendar();
    else if (planAct(s, a, v)) this.changed();
  }

  private fieldText(selector: string): string {
    return this.s.card.querySelector<HTMLInputElement>(selector)?.value ?? '';
  }

  // ---- money

  /** The viewed family in a village, else none (the bank is the answers' or spread). */
  private who(): string | undefined {
    const i = this.s.inputs;
    return i.household === 'village'
      ? i.families?.find((f) => f.id === i.viewFamily)?.id
      : undefined;
  }

  private readyIds(): Set<string> {
    const funds = bankOf(this.s.inputs, this.who());
    return new Set(
      stepStates(this.s.roadFor().steps, funds)
        .filter((x) => x.state === 'ready')
        .map((x) => x.s.id),
    );
  }

  fund(v: string): void {
    const s = this.s;
    const at = localDate(s.host.now());
    if (v === 'set') {
      s.ui.setting = true;
      s.paint();
      return;
    }
    if (v === 'setCancel') {
      s.ui.setting = false;
      s.paint();
      return;
    }
    const before = this.readyIds();
    let added: number;
    if (v === 'setSave') {
      const r = readSet(this.fieldText('[data-field="balance"]'));
      if ('error' in r) return s.host.toast(r.error);
      added = setBalance(s.state, r.amt, at, this.who());
      s.ui.setting = false;
    } else {
      const r = readAdd(v === 'other' ? this.fieldText('[data-field="amount"]') : v);
      if ('error' in r) return s.host.toast(r.error);
      added = bankChange(s.state, r.amt, { kind: 'add', at }, this.who());
    }
    s.save();
    this.celebrate(before, added);
    s.host.fundsChanged();
    s.paint();
  }

  /** Newly ready steps get the fanfare and a toast; else a positive amount pops with a coin. */
  private celebrate(before: ReadonlySet<string>, added: number): void {
    const s = this.s;
    const steps = s.roadFor().steps;
    const fresh = [...this.readyIds()].filter((id) => !before.has(id));
    s.ui.fresh = fresh;
    if (fresh.length > 0) {
      const first = steps.find((x) => x.id === fresh[0]);
      s.host.sound?.('fanfare');
      s.host.toast(`${first?.title ?? 'The next stop'} is ready to buy!`);
    } else if (added > 0) {
      s.host.sound?.('coin');
      s.ui.pop = added;
      s.later(POP_MS, () => {
        s.ui.pop = null;
        s.refresh();
      });
    }
  }

  /** The mark key and who pays a step of the road shown. */
  private keyAndPayers(id: string): { key: string; payers: Payer[] } {
    const i = this.s.inputs;
    const step = this.s.roadFor().steps.find((x) => x.id === id);
    const cost = step?.cost ?? 0;
    if (
      i.household !== 'village' ||
      !i.families?.length ||
      i.money === 'pooled' ||
      i.mode === 'retrofit'
    )
      return { key: id, payers: [{ amt: cost }] };
    const fam = i.families.find((f) => f.id === i.viewFamily) ?? i.families[0];
    if (!id.startsWith('s-'))
      return { key: `${fam.id}:${id}`, payers: [{ who: fam.id, amt: cost }] };
    const h = this.s.host;
    const shared = villageOf(h.scene(), i, h.county(), this.s.state.marks).shared.find(
      (x) => `s-${x.id}` === id,
    );
    const payers = Object.entries(shared?.split ?? {}).map(([who, amt]) => ({ who, amt }));
    return { key: id, payers };
  }

  buy(id: string): void {
    const s = this.s;
    const now = s.host.now();
    if (now - s.ui.lastBuy < BUY_GUARD_MS) return;
    s.ui.lastBuy = now;
    const { key, payers } = this.keyAndPayers(id);
    const title = s.roadFor().steps.find((x) => x.id === id)?.title ?? 'That step';
    const bought = toggleBought(s.state, key, payers, localDate(now));
    if (bought) {
      s.host.sound?.('fanfare');
      s.host.toast(`${title}: bought. On to the next stop!`);
    }
    s.host.fundsChanged();
    this.changed();
  }

  mark(id: string, mark: Mark): void {
    const { key } = this.keyAndPayers(id);
    toggleMark(this.s.state, key, mark, localDate(this.s.host.now()));
    this.s.host.fundsChanged();
    this.changed();
  }

  // ---- fields

  readonly onChange = (e: Event): void => {
    const el = e.target as HTMLInputElement;
    if (el.dataset && planField(this.s, el)) {
      this.changed();
      return;
    }
    const f = el.dataset.f;
    if (f === 'contours') {
      setContours(this.s, el.checked);
      return;
    }
    if (!f || f === 'pin' || f === 'amount' || f === 'balance') {
      if (f === 'pin') this.s.ui.pinText = el.value;
      return;
    }
    this.field(f, el.dataset.v ?? '', el.value);
    this.changed();
  };

  private field(f: string, v: string, value: string): void {
    const i = this.s.inputs;
    const n = Number(value);
    if (f === 'bill') {
      const amt = wholeAmount(value);
      if (amt > 0) i.bills[v] = amt;
      else delete i.bills[v];
    } else if (f === 'net') {
      const plan = INTERNET_PLANS.find((p) => p.id === value);
      if (plan) {
        i.net = plan.id;
        i.bills.internet = plan.monthly;
      } else delete i.net;
    } else if (f === 'loan') {
      const fin = { ...(i.finance ?? {}) };
      if (value) fin[v] = { loan: value };
      else delete fin[v];
      i.finance = fin;
    } else if (
      (f === 'rate' || f === 'years' || f === 'down') &&
      i.finance?.[v] &&
      Number.isFinite(n)
    ) {
      const c = i.finance[v];
      if (f === 'rate') c.rate = clamp(n, LOAN_LIMITS.rate);
      else if (f === 'years') c.years = Math.round(clamp(n, LOAN_LIMITS.years));
      else c.downPct = clamp(n, LOAN_LIMITS.downPct);
    } else if (f === 'mpg' || f === 'payload') {
      const veh = i.vehicles?.find((x) => x.id === v);
      const key = f === 'mpg' ? 'mpg' : 'payloadLb';
      if (veh) {
        if (Number.isFinite(n) && Math.round(n) > 0) veh[key] = Math.round(n);
        else delete veh[key];
      }
    } else if (f === 'chore') {
      const names = { ...(i.names ?? {}) };
      const name = value.slice(0, NAME_MAX).trim();
      if (name) names[v] = name;
      else delete names[v];
      i.names = names;
    }
  }

  readonly onKey = (e: KeyboardEvent): void => {
    const el = e.target as HTMLInputElement;
    const f = el.dataset?.f ?? el.dataset?.field;
    if (e.key === 'Escape' && f === 'balance') {
      this.s.ui.setting = false;
      this.s.paint();
      return;
    }
    if (e.key !== 'Enter') return;
    if (f === 'pin') void this.pin.lookup(el.value);
    else if (f === 'amount') this.fund('other');
    else if (f === 'balance') this.fund('setSave');
    else if (el.classList.contains('dp-vin')) void this.addVehicle();
  };

  // ---- lookups and files

  async addVehicle(): Promise<void> {
    const s = this.s;
    const text = this.fieldText('.dp-vin');
    const h = s.host;
    const r = await vehicleFrom(
      text,
      { decodeVin: h.decodeVin?.bind(h), fuelEconomy: h.fuelEconomy?.bind(h) },
      h.now(),
    );
    if (r.message) h.toast(r.message);
    if (!r.vehicle || s.isDisposed) return;
    s.inputs.vehicles = [...(s.inputs.vehicles ?? []), r.vehicle];
    this.changed();
  }

  private async choresCalendar(): Promise<void> {
    const plan = chorePlanOf(this.s);
    const h = this.s.host;
    const save = h.saveFile ? h.saveFile.bind(h) : undefined;
    const saved = await saveChoreCalendar(plan, undefined, () => this.s.today(), save).catch(
      () => false,
    );
    if (saved) h.toast('Calendar file saved. Open it to add the chores to your calendar.');
  }

  private async feedback(): Promise<void> {
    const s = this.s;
    const sum = s.summary;
    const text = feedbackText(s.inputs, s.host.county(), sum.upfront, sum.moveInMonth);
    if (s.host.feedback) return s.host.feedback(text);
    const ok = (await s.host.copy?.(text).catch(() => false)) ?? false;
    s.host.toast(ok ? FEEDBACK_COPIED : FEEDBACK_COPY_FAILED);
  }
}
