// The inspector at the foot of the lot: the selected thing's top row (picture, name, price, spec
// chips), its actions in a fixed order, the inputs and outputs, and the details; the card of a
// selected group; the estimate card of a parts-list build.
import type { CatalogItem, IoLine, ItemIo } from '../types';
import { getPriceMode, type PriceMode } from '../pricemode';
import { customBuildCost, type TaxContext } from '../landed';
import { fmtInt, fmtRange, fmtUsd, isPerson, siteFigures, type SiteFigures } from '../solvane';
import { siteIo } from '../figures';
import type { FlowGraph } from '../flowgraph';
import { FLOWS } from '../flows';
import { flowIcon } from '../icons';
import { html, iconMarkup, type Html } from './html';
import { fullChip, ioLine } from './chips';
import { categoryIconName, simIcon } from './icons';
import { shortcutText } from '../../lib/shortcuts';

const CHIP_ICON_PX = 12;
const CUSTOM_PARTS_SHOWN = 8;
const GROUP_THUMBS_SHOWN = 14;

/** A placed thing as the panels read it. */
export interface PanelThing {
  uid: string;
  id: string;
  clip?: string;
  found?: string;
}

/** A placement warning (level "warn" or "fail"), with an optional source link. */
export interface PanelWarning {
  level: string;
  title: string;
  text: string;
  source?: { label: string; url: string };
}

/** Animations a person can be set to, in menu order: clip → words. */
export const ANIMATIONS: readonly (readonly [string, string])[] = [
  ['Idle', 'Standing'],
  ['Wave', 'Waving'],
  ['Walk', 'Walking'],
  ['DigPlant', 'Digging and planting'],
  ['Water', 'Watering'],
  ['PickFruit', 'Picking fruit'],
  ['PullPlant', 'Pulling weeds'],
  ['Plant', 'Planting out'],
  ['PlantTree', 'Planting a tree'],
  ['Kneel', 'Kneeling'],
  ['HoldBox', 'Carrying a box'],
  ['Hold', 'Holding'],
  ['Milk', 'Milking'],
  ['Barrow', 'With the wheelbarrow'],
];
export const CHORES_CHOICE = 'Doing chores';
const IDLE = 'Idle';

const FOUNDATION_WORDS: Record<string, string> = {
  piers: 'On piers',
  stem: 'Stem wall',
  blocks: 'On blocks',
  skids: 'On skids',
  platform: 'Post platform',
};
const FOUNDATION_TITLE =
  'What it stands on, drawn to the real ground (an estimate: a builder confirms it)';

/** The clip a choice of the animation select stores: none for chores, and none for "Idle" with chores off. */
export function clipOfChoice(choice: string, chores: boolean): string | undefined {
  if (choice === '' || (!chores && choice === IDLE)) return undefined;
  return choice;
}

/** The select's current choice: the fixed clip, else chores ("") while on, else "Idle". */
export function currentChoice(clip: string | undefined, chores: boolean): string {
  if (clip) return clip;
  return chores ? '' : IDLE;
}

/** Thousands of BTU with at most one decimal, ".0" dropped. */
export function kiloBtu(btu: number): string {
  return String(Math.round(btu / 100) / 10) + 'k BTU';
}

/** A person's inputs and outputs from the last flow graph, or undefined. */
export function personIo(uid: string, graph: FlowGraph | null | undefined): ItemIo | undefined {
  const node = graph?.people.find((n) => n.uid === uid);
  if (!node) return undefined;
  const line = (p: { flow: IoLine['flow']; qty?: number; unit: string; label: string }): IoLine => {
    const out: IoLine = { flow: p.flow, unit: p.unit, label: p.label };
    if (p.qty !== undefined) out.perDay = p.qty;
    return out;
  };
  return { inputs: node.ins.map(line), outputs: node.outs.map(line) };
}

function specChip(flow: IoLine['flow'], text: string, title: string, cls = ''): Html {
  return html`<span class="sim-chip${cls}" style="--fc:${FLOWS[flow].color}" title="${title}">${iconMarkup(
    flowIcon(flow, CHIP_ICON_PX),
  )}${text}</span>`;
}

/** Livestock facts a later component gives for a thing. */
export interface AnimalFacts {
  livestock?: boolean;
  fenced?: boolean;
  poultry?: boolean;
  feed?: { monthly: number; text: string; source?: { label: string; url: string } };
}

/** The chips of a thing's technical figures, in their fixed order, each only when its value is there. */
export function specChips(item: CatalogItem, thing: PanelThing, animal: AnimalFacts = {}): Html[] {
  const s = item.specs ?? {};
  const chips: Html[] = [];
  if (s.watts) chips.push(specChip('sunlight', `${fmtInt(s.watts)} W`, 'Solar panel rating'));
  if (s.wh) chips.push(specChip('electricity', `${fmtInt(s.wh)} Wh`, 'Battery capacity'));
  if (s.gallons) chips.push(specChip('water', `${fmtInt(s.gallons)} gal`, 'Holds'));
  if (s.btu) chips.push(specChip('heat', kiloBtu(s.btu), 'Heat output'));
  if (s.sleeps) chips.push(specChip('shelter', String(s.sleeps), `Sleeps ${s.sleeps}`));
  if (thing.found && Object.hasOwn(FOUNDATION_WORDS, thing.found)) {
    chips.push(
      html`<span class="sim-chip" title="${FOUNDATION_TITLE}">${FOUNDATION_WORDS[thing.found]}</span>`,
    );
  }
  if (animal.livestock) {
    chips.push(
      animal.fenced
        ? html`<span class="sim-chip" title="Inside a fence: they graze the pasture and stay put">Fenced</span>`
        : html`<span class="sim-chip is-warn" title="No fence: they'll wander off the land and into the garden">No fence</span>`,
    );
  }
  if (animal.poultry)
    chips.push(
      html`<span class="sim-chip" title="Out over the whole lot by day, back in the house at dusk">Free-range</span>`,
    );
  if (animal.feed)
    chips.push(
      html`<span class="sim-chip" title="${animal.feed.text}">${fmtUsd(animal.feed.monthly)}/mo feed</span>`,
    );
  return chips;
}

/** The estimate card of a parts-list build, for a place (or none) and a price mode. */
export function customHtml(
  item: CatalogItem,
  place: TaxContext | null,
  mode: PriceMode = getPriceMode(),
): Html {
  const build = item.custom;
  if (!build) return html``;
  const cost = customBuildCost(build, place);
  const shown = build.parts.slice(0, CUSTOM_PARTS_SHOWN);
  const rest = build.parts.length - shown.length;
  const labour =
    mode === 'direct'
      ? ` + a builder, about ${fmtInt(build.hours)} h at ${fmtUsd(build.rate)}/h`
      : ` · about ${fmtInt(build.hours)} h of your own work`;
  return html`<div class="sim-custom"><h5>Custom build · estimate</h5><ul>${shown.map(
    (p) =>
      html`<li><span>${p.name}${p.qty !== 1 && ` × ${p.qty} ${p.unit}`}</span><span>${fmtUsd(p.each * p.qty)}</span></li>`,
  )}</ul>${rest > 0 && html`<p class="sim-more">…and ${rest} more on the shopping list</p>`}<p>Parts ${fmtUsd(cost.sticker)} + shipping ${fmtUsd(
    cost.ship,
  )} + sales tax ${fmtUsd(cost.tax)}${!place && ' (pick a place for tax)'}${labour}.</p><details><summary>Where these numbers come from</summary><p>${build.basis}</p></details></div>`;
}

/** What the inspector knows of the selected thing beyond the catalog. */
export interface InspectorInput {
  thing: PanelThing;
  /** The thing's effective catalog item; undefined hides the inspector. */
  item: CatalogItem | undefined;
  thumb?: string;
  chores: boolean;
  /** Whether the model plays animations. */
  animated: boolean;
  /** What a person is doing now, when the chores component knows. */
  doing?: string;
  info: boolean;
  warnings?: readonly PanelWarning[];
  graph?: FlowGraph | null;
  animal?: AnimalFacts;
  /** A configured build (its button edits the build). */
  configured?: boolean;
  /** The address the Buy button opens, when the item has one. */
  shopUrl?: string;
  /** The later components' parts of the card: each absent one leaves its control out. */
  connectionCard?: Html;
  connectionList?: Html;
  smartFill?: boolean;
  onPath?: boolean;
  interior?: 'empty' | 'filled';
  sunNote?: string;
  place?: TaxContext | null;
  /** The sun and rain the math used: the thing's figures are worked out with them. */
  site?: SiteFigures;
  /** Shortcuts read ⌘D on a Mac and Ctrl D elsewhere. */
  mac?: boolean;
}

const SCENERY = new Set(['pine', 'pineTall', 'rocks']);
const isScenery = (builder: string): boolean => SCENERY.has(builder) || builder.startsWith('veg');

function hostOf(url: string): string {
  try {
    return new URL(url).hostname.replace(/^www\./, '');
  } catch {
    return url;
  }
}

function button(act: string, label: string, title?: string, extra: Html = html``): Html {
  return html`<button type="button" class="sim-act" data-act="${act}"${title && html` title="${title}"`}>${extra}${label}</button>`;
}

function animationSelect(thing: PanelThing, chores: boolean): Html {
  const current = currentChoice(thing.clip, chores);
  const opts: (readonly [string, string])[] = chores
    ? [['', CHORES_CHOICE], ...ANIMATIONS]
    : [...ANIMATIONS];
  return html`<label class="sim-anim"><span>What they're doing</span><select data-act="clip">${opts.map(
    ([v, t]) => html`<option value="${v}"${v === current && html` selected`}>${t}</option>`,
  )}</select></label>`;
}

function actions(input: InspectorInput, item: CatalogItem): Html[] {
  const { thing } = input;
  const warnings = input.warnings ?? [];
  const person = isPerson(thing.id);
  const out: Html[] = [];
  if (warnings.length > 0) {
    const w = warnings[0];
    const more = warnings.length > 1 ? ` (+${warnings.length - 1})` : '';
    out.push(
      html`<button type="button" class="sim-act sim-warnbtn is-${w.level}" data-act="warnings" title="${w.title + more}">${iconMarkup(
        simIcon('box', 14),
      )}${w.title}</button>`,
    );
  }
  out.push(button('info', input.info ? 'Hide details' : 'Details'));
  if (input.configured)
    out.push(button('edit-build', 'Edit build', 'Change its size and materials, see every part'));
  else if (!item.owned && !item.custom && input.shopUrl)
    out.push(button('buy', 'Buy', `Open its page at ${hostOf(input.shopUrl)}`));
  if (input.animated) out.push(animationSelect(thing, input.chores));
  if (input.smartFill)
    out.push(
      button(
        'smart-fill',
        'Smart fill',
        'Smart fill: everything your household needs, inside and around it',
      ),
    );
  if (input.onPath !== undefined && !person && !isScenery(item.builder)) {
    out.push(
      input.onPath
        ? html`<button type="button" class="sim-act" data-act="path" aria-pressed="true" title="On the path · click to take the path off it">Path</button>`
        : html`<button type="button" class="sim-act" data-act="path" aria-pressed="false" title="Join the path to it (the nearest path, or a new one from the home)">Path</button>`,
    );
  }
  if (input.interior === 'filled') out.push(button('interior', 'Edit interior'));
  else if (input.interior === 'empty')
    out.push(
      button(
        'interior',
        'Fill interior',
        'Fill interior: look inside, fill it with real products, size the solar',
      ),
    );
  out.push(
    button('rotate', 'Rotate 45° (R)'),
    button('duplicate', `Duplicate (${shortcutText('D', input.mac === true).shown})`),
    button('remove', 'Remove (Del)'),
  );
  return out;
}

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** "Oct 2026" of a "2026-10" date text, or the text itself. */
function monthYear(date: string): string {
  const m = /^(\d{4})-(\d{2})/.exec(date);
  if (!m) return date;
  const i = Number(m[2]) - 1;
  return i >= 0 && i < 12 ? `${MONTHS[i]} ${m[1]}` : date;
}

/** The details' spec line: its parts joined by " · ". */
export function specLine(item: CatalogItem): string {
  const s = item.specs ?? {};
  const parts: string[] = [];
  if (s.watts) parts.push(`${fmtInt(s.watts)} W solar`);
  if (s.windWhDay)
    parts.push(
      `~${fmtInt(s.windWhDay)} Wh/day ${item.builder === 'microhydro' ? 'hydro' : 'wind'}`,
    );
  if (s.wh) parts.push(`${fmtInt(s.wh)} Wh`);
  if (s.loadWhDay) parts.push(`uses ${fmtInt(s.loadWhDay)} Wh/day`);
  if (s.gallons) parts.push(`${fmtInt(s.gallons)} gal`);
  if (s.btu) parts.push(`${fmtInt(s.btu)} BTU/h`);
  if (s.sleeps) parts.push(`sleeps ${s.sleeps}`);
  if (s.roofM2) parts.push(`${fmtInt(s.roofM2)} m² roof`);
  return parts.join(' · ');
}

function metaLine(item: CatalogItem): string {
  let text = item.category + (item.vendor ? ` · ${item.vendor}` : '');
  if (!item.owned && item.priceCheckedAt) {
    text += ` · price ${item.priceVerified === false ? 'unverified' : 'checked'} ${monthYear(item.priceCheckedAt)}`;
  }
  return text;
}

function ioDiagram(io: ItemIo, name: string): Html {
  const side = (lines: readonly IoLine[]): Html =>
    lines.length ? html`${lines.map(fullChip)}` : html`<span class="sim-io-none">nothing</span>`;
  return html`<div class="sim-io-diagram" role="group" aria-label="Inputs and outputs"><div class="sim-io-side">${side(io.inputs)}</div><span aria-hidden="true">→</span><b>${name}</b><span aria-hidden="true">→</span><div class="sim-io-side">${side(io.outputs)}</div></div>`;
}

function details(input: InspectorInput, item: CatalogItem, io: ItemIo): Html {
  const warnings = input.warnings ?? [];
  const spec = specLine(item);
  return html`<div class="sim-insp-details">${warnings.map(
    (w) =>
      html`<p class="sim-warn is-${w.level}">${iconMarkup(simIcon('box', 14))}<span>${w.text}</span>${
        w.source &&
        html` <a href="${w.source.url}" data-act="source" title="${w.source.label}">Source</a>`
      }</p>`,
  )}<p class="sim-meta">${metaLine(item)}</p>${spec && html`<p class="sim-specs">${spec}</p>`}${input.connectionList ?? ''}${
    input.sunNote && html`<p class="sim-sun">${input.sunNote}</p>`
  }${
    input.animal?.feed &&
    html`<p class="sim-feed">${input.animal.feed.text}${
      input.animal.feed.source &&
      html` <a href="${input.animal.feed.source.url}" data-act="source" title="${input.animal.feed.source.label}">Source</a>`
    }</p>`
  }${ioDiagram(io, item.name)}${item.custom && customHtml(item, input.place ?? null)}</div>`;
}

/** The inspector card of one thing, or null when it must hide (no item). */
export function inspectorHtml(input: InspectorInput): Html | null {
  const { item, thing } = input;
  if (!item) return null;
  const person = isPerson(thing.id);
  const io =
    (person ? personIo(thing.uid, input.graph) : undefined) ??
    (person ? { inputs: [], outputs: [] } : siteIo(item, input.site ?? siteFigures(null)));
  // The item comes priced as the totals count it (in the price mode, with a home's fit-out).
  const price = item.owned ? 'Owned' : fmtRange(item.price, item.priceHigh ?? item.price);
  const doing = person && input.chores && !thing.clip ? (input.doing ?? 'Getting started') : '';
  const card = person ? undefined : input.connectionCard;
  return html`<div class="sim-insp-top"><span class="sim-thumb">${
    input.thumb
      ? html`<img src="${input.thumb}" alt="">`
      : iconMarkup(simIcon(categoryIconName(item.category), 28))
  }</span><div class="sim-insp-main"><b class="sim-insp-name" title="${item.name}">${item.name}</b><div class="sim-insp-sub"><span class="sim-cost">${price}</span>${specChips(
    item,
    thing,
    input.animal,
  )}</div>${doing && html`<div class="sim-doing">${doing}</div>`}</div><div class="sim-insp-acts">${actions(input, item)}</div></div>${card ?? ioLine(io)}${
    input.info && details(input, item, io)
  }`;
}

/** A member of a selected group. */
export interface GroupMember {
  uid: string;
  /** Priced as the totals count it. */
  item: CatalogItem;
  thumb?: string;
}

/** The card of a selected group: the primary first. */
export function groupCardHtml(members: readonly GroupMember[]): Html {
  const total = members.reduce((s, m) => s + (m.item.owned ? 0 : m.item.price), 0);
  const cats = [...new Set(members.map((m) => m.item.category))];
  const shown = members.slice(0, GROUP_THUMBS_SHOWN);
  const rest = members.length - shown.length;
  return html`<div class="sim-group"><div class="sim-group-top"><b>${members.length} selected</b><span class="sim-cost">${fmtUsd(total)}</span><span class="sim-group-cats">${cats.map(
    (c) => html`<span title="${c}">${iconMarkup(simIcon(categoryIconName(c), 16))}</span>`,
  )}</span></div><div class="sim-insp-acts">${button('group-like', 'Pick every one like the first')}${button('remove', 'Remove all of them (Del)')}${button(
    'group-first',
    'Just the first one',
  )}</div><div class="sim-group-thumbs">${shown.map(
    (m) =>
      html`<button type="button" class="sim-gthumb" data-uid="${m.uid}" title="${m.item.name}">${
        m.thumb
          ? html`<img src="${m.thumb}" alt="">`
          : iconMarkup(simIcon(categoryIconName(m.item.category), 20))
      }</button>`,
  )}${rest > 0 && html`<span class="sim-group-more">+${rest}</span>`}</div><p class="sim-hint">Drag any of them to move them together · Shift-click adds or drops one · Shift-drag a box to pick more</p></div>`;
}
