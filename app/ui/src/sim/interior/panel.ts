// The editor's panel: the bar on top, the needs with their products on the left, and the power
// and solar sizing on the right, all as escaped markup from the editor's state.
import { html, replaceHtml, setHtml, type Html } from '../panels/html';
import { fmtInt, fmtUsd, fmtWh } from '../solvane';
import { needsMet, type FitIssue } from './fit';
import {
  fitOutPrice,
  MONTHS,
  needsForUse,
  POWER_DEFAULTS,
  type PowerSizing,
  type SolarClimate,
} from './power';
import {
  INTERIOR_NEEDS,
  interiorProductsFor,
  needById,
  productById,
  productSizeText,
} from './products';
import { allowedIn, floorArea } from './spec';
import type { FitOut } from '../types';
import type { InteriorProduct, InteriorSpec, NeedId, ShelterKind } from './types';

export const SHELTER_WORDS: Record<ShelterKind, string> = {
  hard: 'house',
  yurt: 'yurt',
  canvas: 'canvas tent',
  vehicle: 'vehicle',
};
const SQ_FT = 10.764;

export interface LocationPick {
  name: string;
  lat: number;
  lon: number;
}

/** What the panel shows of the editor. */
export interface PanelView {
  spec: InteriorSpec;
  fill: FitOut;
  issues: readonly FitIssue[];
  sizing: PowerSizing;
  sel: number;
  sun: SolarClimate | undefined;
  sunMsg: string;
  name: string;
  lotToilet(): string | null;
  location(): LocationPick | null;
  roofSlots(p: InteriorProduct): number;
  /**
   * Product cards already drawn for this space, by product and whether it is in the home: a drag
   * step draws the panels' markup again, and the cards are most of it.
   */
  cards?: Map<string, Html>;
}

const nameOf = (p: InteriorProduct): string => `${p.brand} ${p.model}`;
const cap = (m: string): string => m.charAt(0) + m.slice(1).toLowerCase();

/**
 * The panels in the pieces that change on their own: the bar on top, the head of the needs, each
 * shown need's section (by need) and the power panel.
 */
export interface PanelParts {
  top: Html;
  head: Html;
  needs: NeedParts[];
  right: Html;
}

export function panelParts(v: PanelView): PanelParts {
  const { total, met } = criticalNeeds(v);
  return {
    top: topBar(v),
    head: leftHead(v, total, met),
    needs: shownNeeds(v).map((id) => needParts(v, id, met, total.includes(id))),
    right: rightPanel(v),
  };
}

function joined(parts: PanelParts): Html {
  return html`${parts.top}<div class="fill-left">${parts.head}${parts.needs.map(needSection)}</div>${parts.right}`;
}

export function panelHtml(v: PanelView): Html {
  return joined(panelParts(v));
}

/**
 * Shows the panels' parts in `host`, which shows `was` now: only the pieces whose markup changed
 * are replaced (a drag step that changes one item's fit redraws that item's lines), so the rest
 * keep their scroll, open sections and typing. A different set of sections draws it all.
 */
export function patchPanels(host: Element, was: PanelParts | undefined, now: PanelParts): void {
  const sameNeeds =
    was !== undefined &&
    was.needs.length === now.needs.length &&
    was.needs.every((n, i) => n.id === now.needs[i].id);
  const sections = host.querySelectorAll(':scope > .fill-left > .fill-need');
  if (!sameNeeds || sections.length !== now.needs.length) {
    setHtml(host, joined(now));
    return;
  }
  const swap = (el: Element | null, a: Html, b: Html): void => {
    if (el && a.text !== b.text) replaceHtml(el, b);
  };
  swap(host.querySelector(':scope > .fill-top'), was.top, now.top);
  swap(host.querySelector(':scope > .fill-left > .fill-head'), was.head, now.head);
  now.needs.forEach((n, i) => {
    const el = sections[i];
    const before = was.needs[i];
    if (n.open !== before.open) el.toggleAttribute('open', n.open);
    swap(el.querySelector(':scope > summary'), before.head, n.head);
    swap(el.querySelector(':scope > .fill-items'), before.items, n.items);
    swap(el.querySelector(':scope > .fill-cards'), before.cards, n.cards);
  });
  swap(host.querySelector(':scope > .fill-right'), was.right, now.right);
}

export function productCard(v: PanelView, p: InteriorProduct, chosen: boolean): Html {
  const key = `${p.id}|${chosen ? 1 : 0}`;
  const drawn = v.cards?.get(key);
  if (drawn) return drawn;
  const card = cardMarkup(v.spec, p, chosen);
  v.cards?.set(key, card);
  return card;
}

function cardMarkup(spec: InteriorSpec, p: InteriorProduct, chosen: boolean): Html {
  const name = nameOf(p);
  if (!allowedIn(p, spec))
    return html`<div class="fill-card is-off" title="${p.notFor ?? ''}"><b>${name}</b><div class="fill-dim">Not in a ${SHELTER_WORDS[spec.kind]}: ${p.notFor ?? ''}</div></div>`;
  const power =
    p.supply === 'none' || p.whDay === 0
      ? (p.fuel ?? 'No power')
      : `${p.supply === 'ac' ? '120V' : '12V'} · ${fmtWh(p.whDay)}/day`;
  const extra =
    (p.btu ? ` · ${fmtInt(p.btu)} BTU/h` : '') +
    (p.wh ? ` · ${fmtWh(p.wh)}` : '') +
    (p.pvW ? ` · ${p.pvW} W` : '');
  const placed = needById(p.need)?.placed === true;
  return html`<div class="fill-card">
    <b>${name}</b>
    <div class="fill-dim">${productSizeText(p)}</div>
    <div class="fill-dim">${power}${extra}</div>
    ${p.estimate && html`<div class="fill-est" title="${p.estimate}">Estimate: ${p.estimate}</div>`}
    ${p.note && html`<div class="fill-note">${p.note}</div>`}
    <div class="fill-buy"><span>${fmtUsd(p.price)}</span>
      <button type="button" data-act="buy" data-v="${p.id}" title="${p.priceSource}">Buy ↗</button>
      ${chosen ? html`<span class="fill-in">In the home</span>` : html`<button type="button" data-act="add" data-v="${p.id}">${placed ? 'Place' : 'Add'}</button>`}
    </div>
  </div>`;
}

function chosen(v: PanelView, p: InteriorProduct): boolean {
  return (
    v.fill.items.some((i) => i.pid === p.id) ||
    v.fill.fixtures.includes(p.id) ||
    v.fill.solar?.pid === p.id
  );
}

/** The critical needs this space asks for and which are met. */
export function criticalNeeds(v: PanelView): { total: NeedId[]; met: Set<NeedId> } {
  const spec = v.spec;
  const asked = new Set<NeedId>(needsForUse(spec));
  const canvasHome = spec.kind === 'canvas' && spec.use === 'home';
  if (canvasHome) asked.add('toilet');
  if (spec.use !== 'toilet')
    for (const n of ['light', 'charger', 'solar', 'battery'] as const) asked.add(n);
  const total = INTERIOR_NEEDS.filter((n) => n.critical && asked.has(n.id)).map((n) => n.id);
  const met = needsMet(v.fill);
  if (canvasHome && v.lotToilet()) met.add('toilet');
  return { total, met };
}

function shownNeeds(v: PanelView): NeedId[] {
  const spec = v.spec;
  const burns = v.fill.items.some((i) => productById(i.pid)?.combustion);
  const tentStove = v.fill.items.some((i) => productById(i.pid)?.tentStove);
  const canvas = spec.kind === 'canvas';
  const hidden = new Set<NeedId>(['solar', 'charger', 'battery', 'inverter']);
  return INTERIOR_NEEDS.map((n) => n.id).filter((id) => {
    if (hidden.has(id)) return false;
    if (spec.use === 'toilet') return id === 'toilet' || id === 'light' || (id === 'co' && burns);
    if (id === 'co') return burns || v.fill.fixtures.some((f) => productById(f)?.need === 'co');
    if (id === 'stovekit') return canvas || tentStove;
    if (id === 'water') return !canvas;
    return true;
  });
}

function needNote(v: PanelView, id: NeedId): string {
  const spec = v.spec;
  if (id === 'toilet' && spec.kind === 'canvas' && spec.use === 'home') {
    const lot = v.lotToilet();
    return lot
      ? `On the lot: ${lot}. A toilet doesn't go in the sleeping tent.`
      : "A toilet doesn't go in the sleeping tent: add a canvas outhouse or an outhouse from Systems and it counts here.";
  }
  if (id === 'toilet' && v.fill.items.some((i) => productById(i.pid)?.septic))
    return 'A flush toilet needs a septic system: the sim puts a 1,000 gal tank and drain field on the lot, downhill and away from any well.';
  if (id === 'heat' && spec.kind === 'canvas')
    return 'Canvas takes a tent stove: a spark arrestor on the pipe, a stove jack where it goes through, a fireproof mat, 18 in from the canvas and 3 ft from cots. Never sleep with a gas heater going (CPSC).';
  if (id === 'heat' && spec.kind === 'yurt')
    return "A yurt's stove pipe goes out through the wall, not the roof, and up 2 ft above the crown (Pacific Yurts).";
  return '';
}

/** A need's section in its pieces: open or not, its head, its placed items and its products. */
interface NeedParts {
  id: NeedId;
  open: boolean;
  head: Html;
  items: Html;
  cards: Html;
}

function needParts(v: PanelView, id: NeedId, met: Set<NeedId>, critical: boolean): NeedParts {
  const need = needById(id)!;
  const items = v.fill.items
    .map((item, i) => ({ item, i }))
    .filter(({ item }) => productById(item.pid)?.need === id);
  const fixtures = v.fill.fixtures.filter((f) => productById(f)?.need === id);
  const fails = items.some(({ i }) => v.issues.some((x) => x.index === i && x.level === 'fail'));
  const open = (critical && !met.has(id)) || fails || items.some(({ i }) => i === v.sel);
  const dot = fails ? 'fail' : met.has(id) ? 'pass' : critical ? 'fail' : 'idle';
  const products = interiorProductsFor(id);
  const allowed = products.filter((p) => allowedIn(p, v.spec));
  const others = products.filter((p) => !allowedIn(p, v.spec));
  const note = needNote(v, id);
  return {
    id,
    open,
    head: html`<summary><span class="fill-dot is-${dot}"></span><b>${need.label}</b> <span class="fill-dim">${need.why}</span></summary>`,
    items: html`<div class="fill-items">${note && html`<p class="fill-note">${note}</p>`}
    ${items.map(
      ({ item, i }) => html`<div class="fill-item${i === v.sel ? ' is-sel' : ''}">
        <button type="button" class="fill-name" data-act="sel" data-v="${i}">${nameOf(productById(item.pid)!)}</button>
        <button type="button" data-act="rot" data-v="${i}" title="Rotate 90° (R)">⟳</button>
        <button type="button" data-act="rm" data-v="${i}" title="Remove (Del)">✕</button>
        ${v.issues
          .filter((x) => x.index === i)
          .map((x) => html`<div class="fill-issue is-${x.level}">${x.msg}</div>`)}
      </div>`,
    )}
    ${fixtures.map(
      (f) =>
        html`<div class="fill-item">${nameOf(productById(f)!)} <button type="button" data-act="rmfix" data-v="${f}" title="Remove">✕</button></div>`,
    )}</div>`,
    cards: html`<div class="fill-cards">${[...allowed, ...others].map((p) => productCard(v, p, chosen(v, p)))}</div>`,
  };
}

function needSection(n: NeedParts): Html {
  return html`<details class="fill-need" data-need="${n.id}" ${n.open ? html`open` : ''}>${n.head}${n.items}${n.cards}</details>`;
}

function topBar(v: PanelView): Html {
  const spec = v.spec;
  const f = spec.floor;
  const area = floorArea(spec);
  const ft2 = fmtInt(area * SQ_FT);
  const wall = Math.round(spec.ceiling_at_wall * 100);
  const ridge = Math.round(spec.ceiling_at_ridge * 100);
  const size =
    spec.round !== undefined
      ? `round, ${(2 * spec.round).toFixed(2)} m across (${area.toFixed(1)} m² · ${ft2} ft²) · ${wall} cm at the wall, ${ridge} cm in the middle`
      : `floor ${(f.x1 - f.x0).toFixed(2)} x ${(f.y1 - f.y0).toFixed(2)} m (${area.toFixed(1)} m² · ${ft2} ft²) · ceiling ${wall}–${ridge} cm`;
  return html`<div class="fill-top"><b>Inside: ${v.name}</b> <span class="fill-dim">${size}</span>
    <button type="button" data-act="auto" title="Add what's missing and size the power system">✦ Auto-fill</button>
    <button type="button" data-act="clear">Empty it</button>
    <button type="button" data-act="done">Done</button></div>`;
}

function leftHead(v: PanelView, total: NeedId[], met: Set<NeedId>): Html {
  const spec = v.spec;
  const metCount = total.filter((n) => met.has(n)).length;
  const missing = total.filter((n) => !met.has(n)).map((n) => needById(n)!.label);
  const used = v.fill.items.reduce((s, i) => {
    const p = productById(i.pid);
    return p && !p.on && p.z0 === undefined ? s + p.w * p.d : s;
  }, 0);
  const problems = new Set(
    v.issues.filter((x) => x.level === 'fail').map((x) => `${x.index}|${x.msg}`),
  ).size;
  const fits =
    problems > 0 ? `${problems} fit problem${problems > 1 ? 's' : ''}` : 'everything fits';
  return html`<div class="fill-head"><h4>Critical needs · ${metCount} of ${total.length}</h4>
    <p>${missing.length > 0 ? `Still needed: ${missing.join(', ')}` : 'Every critical need is covered.'}</p>
    <p class="fill-dim">Floor used: ${used.toFixed(1)} of ${floorArea(spec).toFixed(1)} m² · ${fits}</p>
    <p class="fill-dim">Drag things on the grid · <kbd>R</kbd> rotate · <kbd>Del</kbd> remove · <kbd>Esc</kbd> done</p></div>`;
}

function sunBlock(v: PanelView, s: PowerSizing): Html {
  const loc = v.location();
  const own = v.fill.loc !== undefined;
  const sun = v.sun;
  let bars: Html = html``;
  if (sun && s.sun) {
    const best = Math.max(...MONTHS.map((m) => sun.tilted[m] ?? 0), 0.0001);
    bars = html`<p>Sun on the panels: ${s.sun.designPsh.toFixed(1)} h/day in ${cap(s.sun.designMonth)} (darkest) · ${s.sun.annualPsh.toFixed(1)} h/day over the year</p>
      <div class="fill-bars">${MONTHS.map((m, i) => {
        const h = sun.tilted[m] ?? 0;
        const row = s.months[i];
        const short = row && row.inWh < row.outWh;
        const tip =
          `${cap(m)}: ${h.toFixed(1)} sun-hours/day` +
          (row ? ` · panels make ${fmtWh(row.inWh)}/day, home uses ${fmtWh(row.outWh)}/day` : '');
        return html`<span class="fill-bar${m === s.sun?.designMonth ? ' is-design' : ''}${short ? ' is-short' : ''}" style="height:${Math.round((h / best) * 100)}%" title="${tip}">${m.charAt(0)}</span>`;
      })}</div>
      <p class="fill-dim">Bars: sun-hours by month. Red = panels can't keep up that month. Source: NASA POWER.</p>`;
  }
  return html`<div class="fill-sec"><h5>Location</h5>
    ${loc ? html`<p><b>${loc.name}</b> ${loc.lat.toFixed(2)}, ${loc.lon.toFixed(2)} ${own ? html`<button type="button" data-act="loc-reset">Use county</button>` : ''}</p>` : html`<p>Not set</p>`}
    <form class="fill-where"><label>Where the home will be <input name="where" placeholder="Town, state or ZIP"></label> <button type="submit">Set</button></form>
    ${v.sunMsg && html`<p class="fill-msg">${v.sunMsg}</p>`}
    ${bars}</div>`;
}

function rightPanel(v: PanelView): Html {
  const s = v.sizing;
  const light = (ok: boolean | 'warn') => (ok === 'warn' ? 'warn' : ok ? 'pass' : 'fail');
  const b = s.battery;
  const batteryCards = interiorProductsFor('battery').map((p) => productCard(v, p, chosen(v, p)));
  const inv = s.inverter;
  const sol = s.solar;
  const solarLight = !v.sun ? 'warn' : light(sol.haveW >= sol.needW);
  const solarProducts = interiorProductsFor('solar');
  const slots = sol.product ? v.roofSlots(sol.product) : 0;
  const ch = s.charger;
  const chOk = ch.included || ch.count >= ch.recommend || sol.haveW === 0;
  return html`<div class="fill-right">
    <h4><span class="fill-dot is-${s.status}"></span> Power &amp; solar</h4>
    ${sunBlock(v, s)}
    <div class="fill-sec"><h5>Daily use · ${fmtWh(s.dailyWh)}/day</h5>
      ${
        s.loads.length > 0
          ? html`<table>${s.loads.map(
              (l) =>
                html`<tr title="${l.basis}"><td>${l.name}</td><td>${l.supply === 'ac' ? '120V' : l.supply === 'idle' ? 'idle' : '12V'}</td><td>${fmtWh(l.whDay)}</td></tr>`,
            )}</table>`
          : html`<p>Nothing that uses power yet.</p>`
      }
      <p class="fill-dim">${s.needsInverter ? '120V appliances need an inverter, and it draws power all day just being on.' : 'Everything runs on 12V: no inverter needed.'}</p></div>
    <div class="fill-sec"><h5><span class="fill-dot is-${light(b.haveWh >= b.needWh && b.product !== undefined)}"></span>Battery · need ${fmtWh(b.needWh)} for ${POWER_DEFAULTS.autonomyDays} days without sun</h5>
      <p>Have ${fmtWh(b.haveWh)}${b.product ? html` · ${b.count} x ${b.product.brand} <button type="button" data-act="batt" data-v="-1">−</button><button type="button" data-act="batt" data-v="1">+</button>${b.count < b.recommend ? html` <button type="button" data-act="battrec">Use ${b.recommend}</button>` : ''}` : ''}</p>
      ${b.product ? '' : batteryCards}</div>
    ${
      s.needsInverter || inv.product
        ? html`<div class="fill-sec"><h5><span class="fill-dot is-${light(inv.ok)}"></span>Inverter · needs ${fmtInt(inv.needW)} W, ${fmtInt(s.acSurgeW)} W start-up</h5>
        ${inv.included && inv.product ? html`<p>Built into the ${inv.product.brand} power station.</p>` : inv.product ? html`<p>${nameOf(inv.product)}</p>` : interiorProductsFor('inverter').map((p) => productCard(v, p, false))}</div>`
        : ''
    }
    <div class="fill-sec"><h5><span class="fill-dot is-${solarLight}"></span>Solar · need ${v.sun ? `${fmtInt(Math.ceil(sol.needW))} W` : 'a location'}</h5>
      <select data-act="panel">${sol.product ? '' : html`<option disabled selected>Pick a panel</option>`}${solarProducts.map(
        (p) =>
          html`<option value="${p.id}" ${p.id === sol.product?.id ? html`selected` : ''}>${p.brand} ${p.pvW} W · ${fmtUsd(p.price)}</option>`,
      )}</select>
      ${
        sol.product
          ? html`<p>Have ${sol.haveW} W · ${sol.count} ${sol.count === 1 ? 'panel' : 'panels'} <button type="button" data-act="panels" data-v="-1">−</button><button type="button" data-act="panels" data-v="1">+</button>${sol.recommend && sol.recommend !== sol.count ? html` <button type="button" data-act="panelsrec">Use ${sol.recommend}</button>` : ''}</p>
          <p class="fill-dim">The roof fits ${slots} of these (${slots * (sol.product.pvW ?? 0)} W)${sol.groundW > 0 ? `; ${sol.groundW} W more needs a ground mount` : ''}.</p>`
          : ''
      }</div>
    <div class="fill-sec"><h5><span class="fill-dot is-${light(chOk)}"></span>Solar charge controller</h5>
      ${ch.included ? html`<p>Built into the power station.</p>` : html`<p>${ch.count} x Victron SmartSolar MPPT 100/50 (700 W each) <button type="button" data-act="chg" data-v="-1">−</button><button type="button" data-act="chg" data-v="1">+</button></p>`}</div>
    ${s.notes.map((n) => html`<p class="fill-issue is-${s.status === 'fail' ? 'fail' : 'warn'}">${n}</p>`)}
    <div class="fill-sec"><h5>Cost of what's inside + power · ${fmtUsd(fitOutPrice(v.fill))}</h5>
      <p class="fill-dim">Added to the home's price in Solvane Math. Each product has a Buy link.</p></div>
  </div>`;
}
