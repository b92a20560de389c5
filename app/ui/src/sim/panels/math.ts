// The math panel's drawing: total cost, the household's daily needs with bars and suggestions,
// and the "More detail" sections. The figures come in computed; this module only draws them.
import type { CountyClimate, IoLine } from '../types';
import type { BalanceRow, BalanceStatus } from '../balance';
import type { FlowGraph, FlowNode } from '../flowgraph';
import {
  fmtInt,
  fmtRange,
  fmtWh,
  waterPerDay,
  WATER_LEVELS,
  SOLAR_DERATE,
  type SolvaneCheck,
  type SolvaneMathResult,
  type Status,
  type WaterLevel,
} from '../solvane';
import { qtyNumber } from '../flows';
import { html, iconMarkup, type Html } from './html';
import { miniChip } from './chips';
import { simIcon } from './icons';
import { DISCLAIMER_HTML } from './disclaimer';
import { M_TO_FT } from '../units';

export const STATUS_WORD: Record<Status, string> = {
  pass: 'OK',
  warn: 'Tight',
  fail: 'Missing',
  na: '—',
};
export const BALANCE_STATUS: Record<BalanceStatus, Status> = {
  met: 'pass',
  tight: 'warn',
  short: 'fail',
  na: 'na',
};
const FLAT_PCT = 0.5;
const AVATAR_PX = 28;

/** "s" unless the number is 1. */
export const plural = (n: number): string => (n === 1 ? '' : 's');

/** Terrain facts of the lot, when the ground is known. */
export interface GroundFacts {
  /** Fall across the lot, per cent. */
  pct: number;
  where: string;
  elevationM: number;
  direction: string;
  dropM: number;
  trees?: number;
  green?: number;
  lotCredit: string;
  surroundCredit: string;
  lidar: boolean;
  coverSource?: string;
}

/** A joining part between two things. */
export interface JoinRow {
  kind?: string;
  label: string;
  from: string;
  to: string;
  low: number;
  high: number;
}

export interface MathInput {
  math: SolvaneMathResult;
  /** The checks as published (balance rows folded in); the math's own when absent. */
  checks?: readonly SolvaneCheck[];
  balance: readonly BalanceRow[];
  graph: FlowGraph;
  people: number;
  level: WaterLevel;
  /** Things on the lot. */
  count: number;
  extras: readonly { name: string; price: number; priceHigh?: number }[];
  presetTotal?: string;
  county?: CountyClimate | null;
  /** Keys of the open sections. */
  open: ReadonlySet<string>;
  /** The thumbnail of a placed person, by uid. */
  personThumb?: (uid: string) => string | undefined;
  ground?: GroundFacts | null;
  joins?: readonly JoinRow[];
  joinsSeen?: string;
}

function countyName(c: CountyClimate | null | undefined): string {
  return c?.name ? (c.state ? `${c.name}, ${c.state}` : c.name) : '';
}

/** A figure of a needs row: whole numbers with separators from 100 on, one decimal below. */
const figure = qtyNumber;

function bar(fraction: number, status: Status): Html {
  const pct = Math.max(0, Math.min(1, fraction)) * 100;
  return html`<div class="sim-bar is-${status}"><span style="width:${pct.toFixed(1)}%"></span></div>`;
}

function section(
  key: string,
  title: string,
  summary: string,
  open: ReadonlySet<string>,
  body: Html,
): Html {
  return html`<details class="sim-sec" data-key="${key}"${open.has(key) && html` open`}><summary><span>${title}</span><small>${summary}</small></summary><div class="sim-sec-body">${body}</div></details>`;
}

function needRow(row: BalanceRow, open: ReadonlySet<string>): Html {
  const status = BALANCE_STATUS[row.status];
  const word =
    row.status === 'na' ? 'not needed' : row.tag === 'Met' ? 'covered' : row.tag.toLowerCase();
  const key = 'need:' + row.key;
  const full = row.demand > 0 ? row.supply / row.demand : row.supply > 0 ? 1 : 0;
  return html`<details class="sim-need is-${status}" data-key="${key}"${open.has(key) && html` open`}><summary><span class="sim-dot is-${status}"></span><span class="sim-need-l">${row.label}</span><span class="sim-need-t">${word}</span></summary>${
    row.status !== 'na' &&
    html`<div class="sim-need-body"><div class="sim-need-fig">${figure(row.supply)} of ${figure(row.demand)} ${row.unit}</div>${bar(
      full,
      status,
    )}<p>${row.detail}</p>${
      row.suggest.length > 0 &&
      html`<div class="sim-suggest">${row.suggest.map(
        (s) =>
          html`<button type="button" class="sim-add" data-add="${s.id}" title="${s.why}">${iconMarkup(simIcon('box', 14))}${s.name}</button>`,
      )}</div>`
    }</div>`
  }</details>`;
}

function needsBlock(input: MathInput): Html {
  const short = input.balance.filter((r) => r.status === 'short').length;
  const tight = input.balance.some((r) => r.status === 'tight');
  const cls = short > 0 ? 'fail' : tight ? 'warn' : 'pass';
  const who = input.people === 1 ? 'person' : 'people';
  return html`<div class="sim-needs"><div class="sim-needs-h"><h4>Daily needs · ${input.people} ${who}</h4><span class="sim-needs-s is-${cls}">${
    short > 0 ? `${short} short` : 'All covered'
  }</span></div>${input.balance.map((r) => needRow(r, input.open))}</div>`;
}

function checksSection(input: MathInput): Html {
  const checks = input.checks ?? input.math.checks;
  const fails = checks.filter((c) => c.status === 'fail').length;
  const warns = checks.filter((c) => c.status === 'warn').length;
  const summary =
    fails > 0 ? `${fails} problem${plural(fails)}` : warns > 0 ? `${warns} to check` : 'all fine';
  return section(
    'checks',
    'County checks',
    summary,
    input.open,
    html`<div class="sim-checks">${checks.map(
      (c) =>
        html`<span class="sim-check is-${c.status}" title="${c.detail}"><span>${c.label}</span> <b>${STATUS_WORD[c.status]}</b></span>`,
    )}</div>`,
  );
}

function personCard(node: FlowNode, input: MathInput): Html {
  const thumb = node.uid ? input.personThumb?.(node.uid) : undefined;
  const asLine = (p: FlowNode['ins'][number]): IoLine => {
    const l: IoLine = { flow: p.flow, unit: p.unit, label: p.label };
    if (p.qty !== undefined) l.perDay = p.qty;
    return l;
  };
  return html`<div class="sim-person"${node.uid && html` data-uid="${node.uid}"`}><span class="sim-avatar">${
    thumb ? html`<img src="${thumb}" alt="">` : iconMarkup(simIcon('shelter', AVATAR_PX))
  }</span><div><b>${node.name}</b>${!node.uid && html` <small>not placed</small>`}<div class="sim-person-io"><span>Needs</span>${node.ins.map(
    (p) => miniChip(asLine(p)),
  )}</div><div class="sim-person-io"><span>Gives</span>${node.outs.map((p) => miniChip(asLine(p)))}</div></div></div>`;
}

/** The level's note without its leading gallons ("≈4 gal a day — "). */
function levelNote(level: WaterLevel): string {
  return WATER_LEVELS[level].note.replace(/^≈?[\d.]+ gal a day\s*—\s*/, '');
}

function peopleSection(input: MathInput): Html {
  const levels = Object.keys(WATER_LEVELS) as WaterLevel[];
  const summary = `${input.people} · ${WATER_LEVELS[input.level].label.toLowerCase()} water`;
  const body = html`<div class="sim-people-h"><span>People in the home</span><span class="sim-stepper"><button type="button" data-people="-1" aria-label="Fewer people">−</button><b>${input.people}</b><button type="button" data-people="1" aria-label="More people">+</button></span></div><div class="sim-levels">${levels.map(
    (l) =>
      html`<button type="button" data-level="${l}" aria-pressed="${l === input.level ? 'true' : 'false'}" title="${WATER_LEVELS[l].note}">${WATER_LEVELS[l].label} · ${qtyNumber(
        waterPerDay(l),
      )} gal</button>`,
  )}</div>${input.graph.people.map((n) => personCard(n, input))}<p class="sim-note">Water ${levelNote(input.level)}. Food: USDA moderately active adult. Heat: share of a ${fmtInt(
    input.graph.heatDesign,
  )} BTU/h winter load.</p>`;
  return section('people', 'People', summary, input.open, body);
}

function term(label: string, value: string): Html {
  return html`<div class="sim-term"><span>${label}</span><b>${value}</b></div>`;
}

/** The solar term: "1,600 W × 4.5 h × 0.75 = 5,400 Wh". */
export function solarTerm(panelW: number, psh: number, genWh: number): string {
  return `${fmtInt(panelW)} W × ${qtyNumber(psh)} h × ${SOLAR_DERATE} = ${fmtWh(genWh)}`;
}

function energySection(input: MathInput): Html {
  const e = input.math.energy;
  const county = countyName(input.county);
  const note =
    e.pshAssumed || !county
      ? `Peak sun hours assumed ${qtyNumber(e.psh)} (no county data).`
      : `Peak sun ${qtyNumber(e.psh)} h for ${county}.`;
  const storage = fmtWh(e.storageWh) + (e.loadWh > 0 ? ` · ${qtyNumber(e.autonomyDays)} days` : '');
  const fraction = e.loadWh > 0 ? e.genWh / e.loadWh : e.genWh > 0 ? 1 : 0;
  const body = html`${bar(fraction, e.status)}${term('Solar in', solarTerm(e.panelW, e.psh, e.genWh))}${term('Loads', `${fmtWh(e.loadWh)} / day`)}${term(
    'Storage',
    storage,
  )}<p class="sim-note">${note} Loads here are appliances; people's devices are in the needs above.</p>`;
  return section(
    'energy',
    'Daily energy',
    `${fmtWh(e.genWh)} in · ${fmtWh(e.loadWh)} out`,
    input.open,
    body,
  );
}

function waterSection(input: MathInput): Html {
  const w = input.math.water;
  const county = countyName(input.county);
  const supply = w.source ? w.needGalYr : w.catchGalYr;
  const days = w.storageDays < 1 ? 'under a day' : `${Math.floor(w.storageDays)} days`;
  const rain =
    w.roofM2 > 0
      ? `${fmtInt(w.roofM2)} m² roof × ${qtyNumber(w.rainfall)} in = ${fmtInt(w.catchGalYr)} gal/yr`
      : 'Set a rain tote or barrel against a roof: it joins the gutter';
  const note = w.source
    ? 'Well on site covers daily need.'
    : w.rainAssumed || !county
      ? 'Rainfall assumed 30 in/yr (no county data).'
      : `${county} gets ~${qtyNumber(w.rainfall)} in of rain a year.`;
  const body = html`${bar(w.needGalYr > 0 ? supply / w.needGalYr : 0, w.status)}${term('Stored', `${fmtInt(w.storageGal)} gal · ${days}`)}${term(
    'Rain catch',
    rain,
  )}${term('Need', `${fmtInt(w.needGalYr)} gal/yr (${qtyNumber(w.galPerPersonDay)} gal × ${input.people} × 365)`)}<p class="sim-note">${note}</p>`;
  return section('water', 'Water', STATUS_WORD[w.status], input.open, body);
}

function heatSection(input: MathInput): Html {
  const h = input.math.heat;
  const t = `Winter lows near ${fmtInt(h.tmin)}°F`;
  const text =
    h.needBtu === 0
      ? `${t} — little heat needed.`
      : `${t}${h.tAssumed ? ' (assumed)' : ''}: plan ~${fmtInt(h.needBtu)} BTU/h. You have ${fmtInt(h.haveBtu)}.`;
  const body = html`${h.needBtu > 0 && bar(h.haveBtu / h.needBtu, h.status)}<p>${text}</p>`;
  return section('heat', 'Heating', STATUS_WORD[h.status], input.open, body);
}

function groundSection(g: GroundFacts, open: ReadonlySet<string>): Html {
  const summary = g.pct < FLAT_PCT ? 'nearly flat' : `${g.pct.toFixed(1)} % fall`;
  let text = `Real elevation ${g.where}, about ${fmtInt(g.elevationM * M_TO_FT)} ft above sea level. The lot falls ${g.pct.toFixed(1)} % toward the ${
    g.direction
  }, ${(g.dropM * M_TO_FT).toFixed(1)} ft corner to corner. Each system sits on its own leveled pad.`;
  const cover = g.trees !== undefined && g.green !== undefined;
  if (cover) {
    text += ` The aerial photo shows about ${fmtInt(g.trees ?? 0)} % tree cover and ${fmtInt(g.green ?? 0)} % grass and green ground here; the plants around the lot follow it.`;
  }
  if (g.where.startsWith('near')) text += ' Drop your land pin in the plan to see your own ground.';
  const credit =
    (g.lidar ? `${g.lotCredit}; around it: ${g.surroundCredit}` : g.surroundCredit) +
    '.' +
    (cover && g.coverSource ? ` Plants: ${g.coverSource}.` : '');
  return section(
    'ground',
    'Ground',
    summary,
    open,
    html`<p>${text}</p><p class="sim-note">${credit}</p>`,
  );
}

/** Said under the joining parts when an outdoor cord feeds anything. */
export const CORD_NOTE =
  "Outdoor cords are for temporary runs: a building's permanent feed is wired to code.";

function joinsSection(joins: readonly JoinRow[], seen: string, open: ReadonlySet<string>): Html {
  const low = joins.reduce((s, j) => s + j.low, 0);
  const high = joins.reduce((s, j) => s + j.high, 0);
  return section(
    'joins',
    'Joining parts',
    `${joins.length} · ${fmtRange(low, high)}`,
    open,
    html`${joins.map(
      (j) =>
        html`<div class="sim-term"><span>${j.label} <small>${j.from} → ${j.to}</small></span><b>${fmtRange(j.low, j.high)}</b></div>`,
    )}<p class="sim-note">Set things next to each other and they join: tanks to gutters, panels to batteries, heaters to propane, showers to the greywater basin. Parts are sized to the real distance; prices seen ${seen}, estimates until checkout.${joins.some((j) => j.kind === 'cord') ? ` ${CORD_NOTE}` : ''}</p>`,
  );
}

function extrasSection(input: MathInput): Html {
  const n = input.extras.length;
  return section(
    'extras',
    'Other line items',
    String(n),
    input.open,
    html`${input.extras.map(
      (x, i) =>
        html`<div class="sim-term"><span>${x.name}</span><b>${fmtRange(x.price, x.priceHigh ?? x.price)}</b><button type="button" class="sim-x" data-extra="${i}">Remove</button></div>`,
    )}`,
  );
}

/** The whole math panel. */
export function mathHtml(input: MathInput): Html {
  const m = input.math;
  const extras = input.extras.length;
  const sub =
    `${input.count} thing${plural(input.count)} on the lot` +
    (extras > 0 ? ` · ${extras} other line item${plural(extras)}` : '') +
    (input.presetTotal ? ` · plan ${input.presetTotal}` : '');
  return html`<div class="sim-total"><h4>Total cost</h4><div class="sim-total-v">${fmtRange(m.costLow, m.costHigh)}</div><p>${sub}</p></div>${needsBlock(
    input,
  )}<h4 class="sim-more-h">More detail</h4>${checksSection(input)}${peopleSection(input)}${energySection(input)}${waterSection(input)}${heatSection(
    input,
  )}${input.ground && groundSection(input.ground, input.open)}${input.joins && input.joins.length > 0 && joinsSection(input.joins, input.joinsSeen ?? '', input.open)}${
    extras > 0 && extrasSection(input)
  }<p class="sim-disclaimer">${DISCLAIMER_HTML}</p>`;
}
