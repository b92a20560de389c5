// The Build tab: a searchable list of the configurable builds by category with their "from"
// prices and the catalog's ready recipes, and a configurator for one build (size sliders, toggles,
// pick styles, a row per slot with its options, the parts list, the totals and the button that
// places the build). Every figure comes from the build engine and the landed-cost rules; the panel
// keeps only what the user is doing (the open build, its working configuration, open rows).
import { listen } from '../../lib/dom';
import './builder.css';
import type { CatalogItem } from '../types';
import { CATEGORIES } from '../catalog';
import { customBuildCost, type BuildCost, type TaxContext } from '../landed';
import type { PriceMode } from '../pricemode';
import { categoryIconName, simIcon } from '../panels/icons';
import { html, iconMarkup, setHtml, type Html } from '../panels/html';
import { DISCLAIMER_HTML } from '../panels/disclaimer';
import {
  buildItem,
  buildParts,
  chosenOption,
  currentStyle,
  defaultConfig,
  DIM_KEYS,
  fittingOptions,
  hasFittingOption,
  matchesStyle,
  optionCost,
  pickStyle,
  PICK_STYLES,
  buildSizeText,
  visibleSlots,
  ALWAYS_SLOT,
  type BuildConfig,
  type BuildSlot,
  type ConfigurableBuild,
  type DimKey,
  type PartLine,
} from './engine';
import { BUILDS, buildById } from './table';
import { buildIcon, slotIcon } from './slot-icons';

/** What the panel asks of the designer. */
export interface BuilderHost {
  /** A model's picture, once drawn. */
  thumb(builder: string): string | undefined;
  /** Asks for the pictures of these models. */
  wantThumbs(models: readonly string[]): void;
  /** Places (or, while editing, updates) a configured build. */
  place(build: ConfigurableBuild, cfg: BuildConfig): void;
  /** Starts placing a catalog item. */
  placeItem(id: string): void;
  /** The ready parts-list recipes the list offers. */
  recipes(): CatalogItem[];
  /** The landed-cost place of the designer's county, or null without one. */
  ctx(): TaxContext | null;
  mode(): PriceMode;
  open(url: string): void;
  spin(host: HTMLElement, builder: string): void;
  stopSpin(): void;
}

export const DIM_LABELS: Readonly<Record<DimKey, string>> = {
  l: 'Length',
  w: 'Width',
  h: 'Height',
  d: 'Across',
  gal: 'Holds',
  n: 'How many',
};
export const DIM_UNITS: Readonly<Record<DimKey, string>> = {
  l: 'ft',
  w: 'ft',
  h: 'ft',
  d: 'ft',
  gal: 'gal',
  n: '',
};
const TIER_NAMES = ['Budget', 'Mid-range', 'Premium'] as const;
const NO_PLACE_NOTE = 'Shipping and sales tax are added once a place is picked. ';
const CHECK_NOTE = 'Quantities come from the size; check them against your plan before you order.';
const HARDWARE_TIP = 'Fixings and supplies every build of this kind needs (in the parts list)';
/** The attributes whose element keeps the focus when the panel is drawn anew. */
const FOCUS_KEYS = ['data-slot', 'data-opt', 'data-style', 'data-act'] as const;

/** Whole dollars with en-US grouping. */
export function money(x: number): string {
  return '$' + Math.round(x).toLocaleString('en-US');
}

/** A short price: "$17k" from 10,000, "$2.2k" from 1,000, else whole dollars. */
export function fmtK(x: number): string {
  if (x >= 10000) return `$${Math.round(x / 1000)}k`;
  if (x >= 1000) return `$${(x / 1000).toFixed(1).replace(/\.0$/, '')}k`;
  return money(x);
}

const isObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

/** A stored configuration made whole: sizes clamped, toggles boolean, picks an object. */
export function normaliseConfig(build: ConfigurableBuild, raw: unknown): BuildConfig {
  const src: Record<string, unknown> = isObject(raw)
    ? (JSON.parse(JSON.stringify(raw)) as Record<string, unknown>)
    : {};
  const dimsIn = isObject(src.dims) ? src.dims : {};
  const dims: Record<string, number> = {};
  for (const k of DIM_KEYS) {
    const range = build.size[k];
    if (!range) continue;
    const v = dimsIn[k];
    dims[k] =
      typeof v === 'number' && Number.isFinite(v)
        ? Math.min(range[1], Math.max(range[0], v))
        : range[2];
  }
  if (build.size.shape === 'tank' && build.size.run !== undefined) {
    const run = dimsIn.run;
    dims.run = typeof run === 'number' && Number.isFinite(run) ? run : build.size.run;
  }
  const on: Record<string, boolean> = isObject(src.on) ? (src.on as Record<string, boolean>) : {};
  for (const t of build.toggles ?? []) if (typeof on[t.id] !== 'boolean') on[t.id] = t.def;
  const cfg: BuildConfig = { b: build.id, dims, on, pick: {} };
  cfg.pick = isObject(src.pick)
    ? (src.pick as Record<string, string | null>)
    : pickStyle(build, cfg, 'balanced');
  return cfg;
}

/** The line under the parts list heading. */
export function partsHeading(lines: number, checked: string): string {
  const n = `${lines} ${lines === 1 ? 'line' : 'lines'}`;
  return checked ? `${n} · prices seen ${checked}` : `${n} · our estimates, not checked prices`;
}

/** The fine print on shipping and tax under the parts list. */
export function finePrint(cost: BuildCost, placed: boolean): string {
  if (!placed) return NO_PLACE_NOTE + CHECK_NOTE;
  const amounts = [
    cost.ship !== 0 && `${money(cost.ship)} shipping`,
    cost.tax !== 0 && `${money(cost.tax)} sales tax`,
  ].filter((x): x is string => typeof x === 'string');
  const none = amounts.length === 0;
  const text = none ? 'No shipping or sales tax' : amounts.join(' and ');
  return `${text} ${none ? 'here' : 'included in the total'}. ${CHECK_NOTE}`;
}

const recipeName = (name: string): string => name.replace(/\s*\([^)]*\)\s*$/, '');
const dimText = (k: DimKey, v: number): string =>
  k === 'gal' ? Math.round(v).toLocaleString('en-US') : String(Math.round(v * 100) / 100);

export class BuilderPanel {
  b: ConfigurableBuild | null = null;
  c: BuildConfig | null = null;
  readonly open = new Set<string>();
  parts = false;
  q = '';
  readonly fromCache = new Map<string, number>();
  pre: string | null = null;
  listTop = 0;
  seen: IntersectionObserver | null = null;
  editing: string | null = null;
  private readonly off: (() => void)[] = [];

  constructor(
    readonly el: HTMLElement,
    readonly host: BuilderHost,
  ) {
    listen(this.off, el, 'click', (e) => this.onClick(e));
    listen(this.off, el, 'input', (e) => this.onInput(e));
    listen(this.off, el, 'change', (e) => this.onChange(e));
    listen(this.off, el, 'pointerover', (e) => this.onOver(e));
    listen(this.off, el, 'pointerout', (e) => this.onOut(e));
  }

  dispose(): void {
    this.stopSeen();
    for (const fn of this.off) fn();
    this.off.length = 0;
  }

  /** Opens the configurator on a (stored) configuration; an unknown build does nothing. */
  edit(cfg: unknown, uid: string | null = null): void {
    const id = isObject(cfg) && typeof cfg.b === 'string' ? cfg.b : '';
    const build = buildById(id);
    if (!build) return;
    this.b = build;
    this.c = normaliseConfig(build, cfg);
    this.editing = uid;
    this.open.clear();
    this.parts = false;
    this.pre = null;
    this.render();
  }

  render(): void {
    if (this.b && this.c) this.paintConfig();
    else this.paintList();
  }

  /** Pictures arrived: fill every empty holder, restarting a spin that was showing. */
  thumbs(): void {
    for (const holder of this.el.querySelectorAll<HTMLElement>('[data-model]')) {
      if (holder.querySelector('img')) continue;
      const url = this.host.thumb(holder.dataset.model ?? '');
      if (!url) continue;
      const spinning = holder.querySelector('canvas') !== null;
      holder.prepend(Object.assign(document.createElement('img'), { src: url, alt: '' }));
      if (spinning) this.host.spin(holder, holder.dataset.model ?? '');
    }
  }

  /** The county or price mode changed: from prices are worked out again. */
  repriced(): void {
    this.fromCache.clear();
    this.render();
  }

  // ---- list

  fromPrice(build: ConfigurableBuild): number {
    const mode = this.host.mode();
    const key = `${build.id}|${mode}`;
    const cached = this.fromCache.get(key);
    if (cached !== undefined) return cached;
    const cfg = defaultConfig(build);
    cfg.pick = pickStyle(build, cfg, 'cheap');
    const cost = customBuildCost(buildItem(build, cfg), this.host.ctx());
    const price = mode === 'diy' ? cost.diy : cost.direct;
    this.fromCache.set(key, price);
    return price;
  }

  private paintList(): void {
    this.stopSeen();
    setHtml(
      this.el,
      html`<div class="bld-list-view">
        <input type="search" class="bld-q" placeholder="What do you want to build?" aria-label="Search builds" value="${this.q}">
        <div class="bld-list"></div>
      </div>`,
    );
    this.paintListBody();
    const list = this.el.querySelector<HTMLElement>('.bld-list');
    if (list) list.scrollTop = this.listTop;
  }

  private thumbHtml(builder: string, big = false): Html {
    const url = this.host.thumb(builder);
    return html`<span class="bld-thumb${big ? ' is-big' : ''}" data-model="${builder}">${url && html`<img src="${url}" alt="">`}</span>`;
  }

  private paintListBody(): void {
    const list = this.el.querySelector<HTMLElement>('.bld-list');
    if (!list) return;
    const q = this.q.trim().toLowerCase();
    const wanted = new Set<string>();
    const sections: Html[] = [];
    for (const cat of CATEGORIES) {
      const builds = BUILDS.filter(
        (b) => b.category === cat && `${b.name} ${b.about} ${b.category}`.toLowerCase().includes(q),
      );
      if (builds.length === 0) continue;
      for (const b of builds) wanted.add(b.builder);
      sections.push(html`<h3 class="bld-cat">${iconMarkup(simIcon(categoryIconName(cat), 16))}<span>${cat}</span></h3>
        <div class="bld-cards">${builds.map(
          (b) =>
            html`<button type="button" class="bld-card" data-build="${b.id}" title="${b.about}">${this.thumbHtml(b.builder)}<span class="bld-name">${b.name}</span><span class="bld-from">from ${fmtK(this.fromPrice(b))}</span></button>`,
        )}</div>`);
    }
    const recipes = this.host
      .recipes()
      .filter((r) => `${r.name} ${r.category}`.toLowerCase().includes(q));
    if (recipes.length > 0) {
      const mode = this.host.mode();
      for (const r of recipes) wanted.add(r.builder);
      sections.push(html`<h3 class="bld-cat"><span>Ready recipes</span><small>fixed parts lists</small></h3>
        <div class="bld-cards">${recipes.map(
          (r) =>
            html`<button type="button" class="bld-card" data-recipe="${r.id}" title="${r.note ?? r.name}">${this.thumbHtml(r.builder)}<span class="bld-name">${recipeName(r.name)}</span><span class="bld-from">${fmtK((mode === 'diy' ? r.diy : r.direct) ?? r.price)}</span></button>`,
        )}</div>`);
    }
    setHtml(
      list,
      sections.length > 0
        ? html`${sections}`
        : html`<p class="bld-empty">Nothing matches “${this.q.trim()}”.</p>`,
    );
    this.host.wantThumbs([...wanted]);
  }

  // ---- configurator

  private paintConfig(): void {
    const b = this.b!;
    const c = this.c!;
    this.stopSeen();
    const sliders = DIM_KEYS.flatMap((k) => {
      const range = b.size[k];
      if (!range || range[0] >= range[1]) return [];
      const feet = k === 'n' && (b.size.nLabel ?? '').startsWith('ft');
      const noun = b.size.nLabel ?? '';
      const label =
        k === 'n' ? (feet ? 'Depth' : noun.charAt(0).toUpperCase() + noun.slice(1)) : DIM_LABELS[k];
      const unit = k === 'n' ? (feet ? 'ft' : '') : DIM_UNITS[k];
      const value = c.dims[k] ?? range[2];
      return [
        html`<label class="bld-dim"><span class="bld-dim-label">${label}</span>
          <input type="range" data-dim="${k}" min="${range[0]}" max="${range[1]}" step="${range[3] || 1}" value="${value}" aria-label="${label}">
          <output class="bld-dim-val" data-unit="${unit}">${dimText(k, value)}${unit && ' ' + unit}</output></label>`,
      ];
    });
    const toggles = (b.toggles ?? []).map(
      (t) =>
        html`<label class="bld-toggle"><input type="checkbox" role="switch" data-toggle="${t.id}"${c.on[t.id] === true && html` checked`}> <span>${t.label}</span></label>`,
    );
    setHtml(
      this.el,
      html`<div class="bld-config">
        <div class="bld-head">
          <button type="button" class="bld-back" data-act="back" title="All builds" aria-label="All builds">${iconMarkup(buildIcon('back', 18))}</button>
          ${this.thumbHtml(b.builder, true)}
          <div><h3 class="bld-title">${b.name}</h3><p class="bld-about">${b.about}</p></div>
        </div>
        <div class="bld-size">${sliders}${toggles}</div>
        <div class="bld-dyn"></div>
      </div>`,
    );
    this.host.wantThumbs([b.builder]);
    this.spinHeader();
    this.paintDyn();
  }

  private spinHeader(): void {
    const holder = this.el.querySelector<HTMLElement>('.bld-thumb.is-big');
    const b = this.b;
    if (!holder || !b) return;
    if (typeof IntersectionObserver === 'undefined') {
      this.host.spin(holder, b.builder);
      return;
    }
    this.seen = new IntersectionObserver((entries) => {
      for (const e of entries) {
        if (e.isIntersecting) this.host.spin(holder, b.builder);
        else this.host.stopSpin();
      }
    });
    this.seen.observe(holder);
  }

  private stopSeen(): void {
    this.seen?.disconnect();
    this.seen = null;
  }

  /** The style to light: the one applied if the picks still match it, else the current one. */
  private litStyle(): string | null {
    const b = this.b!;
    const c = this.c!;
    if (this.pre && matchesStyle(b, c, this.pre)) return this.pre;
    return currentStyle(b, c) ?? null;
  }

  paintDyn(): void {
    const dyn = this.el.querySelector<HTMLElement>('.bld-dyn');
    const b = this.b;
    const c = this.c;
    if (!dyn || !b || !c) return;
    const focusKey = this.focusKey();
    const item = buildItem(b, c);
    const ctx = this.host.ctx();
    const cost = customBuildCost(item, ctx);
    const lines = buildParts(b, c);
    const lit = this.litStyle();
    const styles = html`<div class="bld-styles" role="radiogroup" aria-label="Pick everything at once">${PICK_STYLES.map(
      (s) =>
        html`<button type="button" role="radio" aria-checked="${s.id === lit}" class="bld-style${s.id === lit ? ' is-on' : ''}" data-style="${s.id}">${iconMarkup(buildIcon(s.id, 16))}<span>${s.label}</span></button>`,
    )}</div>`;
    const rows = visibleSlots(b, c).map((s) => this.slotHtml(s, lines));
    const always = lines.filter((l) => l.slot === ALWAYS_SLOT);
    const hardware =
      always.length > 0 &&
      html`<div class="bld-slot is-fixed" title="${HARDWARE_TIP}">${iconMarkup(buildIcon('tool', 18))}<span class="bld-slot-label">Hardware and supplies</span><span class="bld-slot-pick">${always.length} ${always.length === 1 ? 'item' : 'items'}</span><span class="bld-slot-cost">${money(sum(always))}</span></div>`;
    const mode = this.host.mode();
    setHtml(
      dyn,
      html`${styles}<div class="bld-slots">${rows}${hardware}</div>
      ${this.parts && this.partsHtml(b, lines, cost, ctx !== null)}
      <div class="bld-foot">
        <div class="bld-totals">
          <div class="bld-total${mode === 'diy' ? ' is-on' : ''}"><span>DIY</span><b>${money(cost.diy)}</b><small>about ${item.hours} h of your time</small></div>
          <div class="bld-total${mode === 'diy' ? '' : ' is-on'}"><span>Pro built</span><b>${money(cost.direct)}</b><small>labour at ${money(b.rate)}/h</small></div>
        </div>
        <p class="bld-disclaimer">${DISCLAIMER_HTML}</p>
        <div class="bld-actions">
          <button type="button" class="bld-parts-btn" data-act="parts" aria-expanded="${this.parts}">Parts (${lines.length})</button>
          <button type="button" class="bld-place" data-act="place">${this.editing ? 'Update on lot' : 'Place on lot'}</button>
        </div>
      </div>`,
    );
    this.refocus(focusKey);
  }

  private slotHtml(s: BuildSlot, lines: readonly PartLine[]): Html {
    const b = this.b!;
    const c = this.c!;
    const chosen = chosenOption(b, s, c);
    const exact = hasFittingOption(b, s, c.dims);
    const own = lines.filter((l) => l.slot === s.id);
    const expanded = this.open.has(s.id);
    const title = `${s.label}: ${chosen?.label ?? 'None'}${exact ? '' : ' (closest size)'}`;
    const leaf = (on: boolean | undefined) =>
      on &&
      html`<span class="bld-leaf" title="Natural material">${iconMarkup(buildIcon('natural', 13))}</span>`;
    const row = html`<button type="button" class="bld-slot" data-slot="${s.id}" aria-expanded="${expanded}" title="${title}">${iconMarkup(buildIcon(slotIcon(s.id, s.label), 18))}<span class="bld-slot-label">${s.label}</span><span class="bld-slot-pick">${chosen ? chosen.label : 'None'}${leaf(chosen?.natural)}</span><span class="bld-slot-cost">${chosen ? money(sum(own)) : '—'}</span>${iconMarkup(buildIcon('chevron', 14))}</button>`;
    if (!expanded) return row;
    const options = fittingOptions(b, s, c.dims).map((o) => {
      const on = chosen?.id === o.id;
      return html`<button type="button" role="radio" aria-checked="${on}" class="bld-opt${on ? ' is-on' : ''}" data-opt="${s.id}:${o.id}"><span class="bld-opt-head"><span>${o.label}</span>${leaf(o.natural)}<span class="bld-tier" title="${TIER_NAMES[o.tier - 1]}">${[
        1, 2, 3,
      ].map(
        (i) => html`<i class="${i <= o.tier ? 'is-lit' : ''}"></i>`,
      )}</span><span class="bld-opt-cost">${money(optionCost(b, s, o, c.dims))}</span></span><small>${o.note}</small></button>`;
    });
    const none =
      s.optional &&
      html`<button type="button" role="radio" aria-checked="${!chosen}" class="bld-opt${chosen ? '' : ' is-on'}" data-opt="${s.id}:"><span class="bld-opt-head"><span>None</span><span class="bld-opt-cost">$0</span></span></button>`;
    const note =
      !exact &&
      html`<p class="bld-closest">None is made at ${buildSizeText(b, c.dims)}; these are the closest sizes.</p>`;
    return html`${row}<div class="bld-opts" role="radiogroup" aria-label="${s.label}">${note}${options}${none}</div>`;
  }

  private partsHtml(
    b: ConfigurableBuild,
    lines: readonly PartLine[],
    cost: BuildCost,
    placed: boolean,
  ): Html {
    return html`<section class="bld-partlist">
      <h4>Parts list <small>${partsHeading(lines.length, b.checked)}</small></h4>
      <ul>${lines.map(
        (l) =>
          html`<li><span class="bld-qty">${l.qty}×</span><span class="bld-part">${
            l.part.url
              ? html`<a href="${l.part.url}" data-act="link" title="${l.part.store}">${l.part.name}</a>`
              : html`<span>${l.part.name}</span>`
          }<small>${l.part.store} · ${money(l.part.each)} / ${l.part.unit}</small></span><span class="bld-line-cost">${money(l.cost)}</span></li>`,
      )}</ul>
      <p class="bld-fine">${finePrint(cost, placed)}</p>
      <details class="bld-basis"><summary>Where the numbers come from</summary><p>${b.basis}</p></details>
    </section>`;
  }

  // ---- focus across repaints

  private focusKey(): [string, string] | null {
    const active = document.activeElement;
    if (!(active instanceof HTMLElement) || !this.el.contains(active)) return null;
    for (const k of FOCUS_KEYS) {
      const v = active.getAttribute(k);
      if (v !== null) return [k, v];
    }
    return null;
  }

  private refocus(key: [string, string] | null): void {
    if (!key) return;
    const [k, v] = key;
    for (const node of this.el.querySelectorAll<HTMLElement>(`[${k}]`)) {
      if (node.getAttribute(k) === v) {
        node.focus({ preventScroll: true });
        return;
      }
    }
  }

  // ---- events

  private onClick(e: MouseEvent): void {
    const t = e.target as Element;
    const card = t.closest<HTMLElement>('.bld-card');
    if (card?.dataset.build) {
      const build = buildById(card.dataset.build);
      if (!build) return;
      this.listTop = this.el.querySelector<HTMLElement>('.bld-list')?.scrollTop ?? 0;
      this.host.stopSpin();
      this.edit(defaultConfig(build));
      return;
    }
    if (card?.dataset.recipe) {
      this.host.placeItem(card.dataset.recipe);
      return;
    }
    const opt = t.closest<HTMLElement>('[data-opt]')?.dataset.opt;
    if (opt !== undefined && this.c) {
      const [slot, id] = opt.split(':');
      this.c.pick[slot] = id === '' ? null : id;
      this.pre = null;
      this.open.delete(slot);
      this.paintDyn();
      this.refocus(['data-slot', slot]);
      return;
    }
    const slot = t.closest<HTMLElement>('[data-slot]')?.dataset.slot;
    if (slot) {
      if (this.open.has(slot)) this.open.delete(slot);
      else this.open.add(slot);
      this.paintDyn();
      return;
    }
    const style = t.closest<HTMLElement>('[data-style]')?.dataset.style;
    if (style && this.b && this.c) {
      this.c.pick = pickStyle(this.b, this.c, style);
      this.pre = style;
      this.paintDyn();
      return;
    }
    this.onAct(t.closest<HTMLElement>('[data-act]'), e);
  }

  private onAct(node: HTMLElement | null, e: MouseEvent): void {
    switch (node?.dataset.act) {
      case 'link': {
        e.preventDefault();
        const href = node.getAttribute('href');
        if (href) this.host.open(href);
        break;
      }
      case 'back':
        this.back();
        break;
      case 'parts':
        this.parts = !this.parts;
        this.paintDyn();
        if (this.parts)
          this.el
            .querySelector('.bld-partlist')
            ?.scrollIntoView?.({ behavior: 'smooth', block: 'nearest' });
        break;
      case 'place':
        if (this.b && this.c)
          this.host.place(this.b, JSON.parse(JSON.stringify(this.c)) as BuildConfig);
        break;
      default:
        break;
    }
  }

  back(): void {
    const left = this.b?.id;
    const hadFocus = this.el.contains(document.activeElement);
    this.host.stopSpin();
    this.b = null;
    this.c = null;
    this.editing = null;
    this.pre = null;
    this.paintList();
    if (hadFocus && left) this.refocus(['data-build', left]);
  }

  private onInput(e: Event): void {
    const t = e.target as HTMLInputElement;
    if (t.classList.contains('bld-q')) {
      this.q = t.value;
      this.paintListBody();
      return;
    }
    const k = t.dataset.dim as DimKey | undefined;
    if (k && this.b && this.c) this.setDim(k, Number(t.value), t);
  }

  /** A slider moved: a lit style is applied again at the new size, other picks stay. */
  setDim(k: DimKey, value: number, input?: HTMLInputElement): void {
    const b = this.b!;
    const c = this.c!;
    const was = this.litStyle();
    c.dims[k] = value;
    const out = input?.parentElement?.querySelector<HTMLElement>('.bld-dim-val');
    if (out) out.textContent = dimText(k, value) + (out.dataset.unit ? ' ' + out.dataset.unit : '');
    if (was) {
      c.pick = pickStyle(b, c, was);
      this.pre = was;
    }
    this.paintDyn();
  }

  private onChange(e: Event): void {
    const t = e.target as HTMLInputElement;
    const id = t.dataset.toggle;
    if (!id || !this.c) return;
    this.c.on[id] = t.checked;
    this.paintDyn();
  }

  private onOver(e: PointerEvent): void {
    const card = (e.target as Element).closest<HTMLElement>('.bld-card');
    const from = e.relatedTarget instanceof Node ? e.relatedTarget : null;
    if (!card || (from && card.contains(from))) return;
    const holder = card.querySelector<HTMLElement>('[data-model]');
    if (holder?.dataset.model) this.host.spin(holder, holder.dataset.model);
  }

  private onOut(e: PointerEvent): void {
    const card = (e.target as Element).closest<HTMLElement>('.bld-card');
    const to = e.relatedTarget instanceof Node ? e.relatedTarget : null;
    if (!card || (to && card.contains(to))) return;
    this.host.stopSpin();
  }
}

const sum = (lines: readonly PartLine[]): number => lines.reduce((s, l) => s + l.cost, 0);
