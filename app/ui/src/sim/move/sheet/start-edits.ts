// The start sheet's controls: tiles and buttons by `data-a`, fields of the working copy by
// `data-w`, and the place search (220 ms after typing, at least 2 characters, up to 6 hits).
import { newFamily, villageTotals } from '../answers';
import type { RetrofitAnswers } from '../retrofit/types';
import type { Family, GridChoice, MoneyStyle, MoveInputs } from '../types';
import type { SheetCore } from './core';
import {
  FOOD_SHARE,
  MAX_FAMILIES,
  MAX_PEOPLE_EACH,
  NAME_MAX,
  SEARCH_DELAY_MS,
  SEARCH_HITS,
  SEARCH_MIN_CHARS,
} from './start-table';

/** Digits only, rounded, at least 0. */
export const wholeAmount = (text: string): number => {
  const n = Number(text.replace(/[^\d.]/g, ''));
  return Number.isFinite(n) ? Math.max(0, Math.round(n)) : 0;
};
const count = (text: string, min: number) =>
  Math.min(MAX_PEOPLE_EACH, Math.max(min, Math.round(Number(text) || 0)));

const NUMERIC_RETRO = new Set<keyof RetrofitAnswers>(['sqft', 'roofAge', 'bill']);
const BOOLEAN_RETRO = new Set<keyof RetrofitAnswers>(['fireplace', 'hoa']);

export class StartEdits {
  private searchTimer: number | null = null;
  private searchSeq = 0;

  constructor(private readonly s: SheetCore) {}

  readonly onClick = (e: Event): void => {
    const target = e.target as Element;
    if (target === this.s.sheet) {
      if (this.s.deployed) this.s.closeSheet();
      return;
    }
    const el = target.closest<HTMLElement>('[data-a]');
    const w = this.s.work;
    if (!el || !w || el.tagName === 'INPUT') return;
    const v = el.dataset.v ?? '';
    switch (el.dataset.a) {
      case 'closeSheet':
        return this.s.closeSheet();
      case 'survey':
        this.s.sheet.hidden = true;
        this.s.host.survey?.();
        return;
      case 'deploy':
        void this.s.deploy();
        return;
      case 'retroDeploy':
        return this.s.retroDeploy();
      case 'pick':
        void this.pick(v, el.dataset.label ?? '');
        return;
      default:
        this.tile(w, el.dataset.a ?? '', v);
    }
    this.s.paintSheet();
  };

  private tile(w: MoveInputs, action: string, v: string): void {
    if (action === 'mode') this.s.setMode(v === 'retrofit' ? 'retrofit' : 'new');
    else if (action === 'household') this.s.setHousehold(v as MoveInputs['household']);
    else if (action === 'money') w.money = v as MoneyStyle;
    else if (action === 'grid') w.grid = v as GridChoice;
    else if (action === 'land') w.haveLand = v === 'have';
    else if (action === 'home') w.home = v;
    else if (action === 'own' && w.retro) w.retro.own = v as RetrofitAnswers['own'];
    else if (action === 'goal' && w.retro) w.retro.goal = v as RetrofitAnswers['goal'];
    else if (action === 'addFamily' && (w.families?.length ?? 0) < MAX_FAMILIES) {
      const fams = w.families ?? (w.families = []);
      fams.push(newFamily(fams.length + 1, {}, this.s.host.now()));
    } else if (action === 'removeFamily' && (w.families?.length ?? 0) > 2)
      w.families = w.families?.filter((f) => f.id !== v);
    villageTotals(w);
  }

  /** Loads the picked county; its place becomes the working copy's. */
  private async pick(id: string, label: string): Promise<void> {
    const ok = (await this.s.host.pickPlace?.(id).catch(() => false)) ?? false;
    const c = ok ? this.s.host.county() : undefined;
    if (!c || !this.s.work) {
      this.s.host.toast(`Couldn't load ${label || 'that place'}`);
      return;
    }
    this.s.work.place = { id: c.fips ?? id, name: c.name ?? label, state: c.state ?? '' };
    this.s.hits = [];
    this.s.paintSheet();
  }

  readonly onInput = (e: Event): void => {
    const el = e.target as HTMLInputElement;
    const w = this.s.work;
    if (!w) return;
    if (el.dataset.a === 'search') {
      if (e.type === 'input') this.search(el.value);
      return;
    }
    const field = el.dataset.w;
    if (!field) return;
    this.setField(w, field, el.value, el.dataset.fam);
    if (field === 'foodShare') {
      const shown = el.parentElement?.querySelector('b');
      if (shown) shown.textContent = `${Math.round(w.foodShare * 100)}%`;
    }
    if (e.type === 'change') this.s.paintSheet();
  };

  private setField(w: MoveInputs, field: string, value: string, fam?: string): void {
    if (field.startsWith('retro.') && w.retro) {
      const key = field.slice(6) as keyof RetrofitAnswers;
      const r = w.retro as unknown as Record<string, unknown>;
      if (NUMERIC_RETRO.has(key)) r[key] = wholeAmount(value);
      else if (BOOLEAN_RETRO.has(key)) r[key] = value === 'true';
      else if (key === 'panel') r[key] = Number(value) === 100 ? 100 : 200;
      else r[key] = value;
      return;
    }
    const f: Family | undefined = fam ? w.families?.find((x) => x.id === fam) : undefined;
    if (f) {
      if (field === 'famName') f.name = value.slice(0, NAME_MAX).trim() || 'Family';
      else if (field === 'famAdults') f.adults = count(value, 1);
      else if (field === 'famKids') f.kids = count(value, 0);
      else if (field === 'famSavings') f.savings = wholeAmount(value);
      else if (field === 'famMonthly') f.monthly = wholeAmount(value);
      villageTotals(w);
      return;
    }
    if (field === 'spot') w.spot = value.slice(0, 48);
    else if (field === 'adults') w.adults = count(value, 1);
    else if (field === 'kids') w.kids = count(value, 0);
    else if (field === 'savings') w.savings = wholeAmount(value);
    else if (field === 'monthly') w.monthly = wholeAmount(value);
    else if (field === 'foodShare') {
      const n = Number(value);
      w.foodShare = Number.isFinite(n)
        ? Math.min(FOOD_SHARE.max, Math.max(FOOD_SHARE.min, n))
        : 0.2;
    }
  }

  /** The place search, 220 ms after the last key; a later search voids an earlier one. */
  private search(text: string): void {
    if (this.searchTimer !== null) this.s.clear(this.searchTimer);
    const seq = ++this.searchSeq;
    const q = text.trim();
    this.searchTimer = this.s.later(SEARCH_DELAY_MS, () => {
      this.searchTimer = null;
      if (q.length < SEARCH_MIN_CHARS || !this.s.host.findPlace) {
        this.s.hits = [];
        this.paintHits();
        return;
      }
      void this.s.host.findPlace(q).then(
        (hits) => {
          if (seq !== this.searchSeq) return;
          this.s.hits = hits.slice(0, SEARCH_HITS);
          this.paintHits();
        },
        () => undefined,
      );
    });
  }

  /** Repaints the sheet keeping the search box's text and focus. */
  private paintHits(): void {
    const box = this.s.sheet.querySelector<HTMLInputElement>('.dp-search');
    const text = box?.value ?? '';
    const focused = box !== null && document.activeElement === box;
    this.s.paintSheet();
    const next = this.s.sheet.querySelector<HTMLInputElement>('.dp-search');
    if (next) {
      next.value = text;
      if (focused) next.focus();
    }
  }
}
