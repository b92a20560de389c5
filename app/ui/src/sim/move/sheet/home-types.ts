// "Home types side by side": the same plan around each kind of home the catalog holds (the family
// home sized to the household), with its delivered price, size, beds, hours, the month of the move
// with that home in place of the current one, and whether the county allows it; switching
// rebuilds the plan around the chosen one.
import { html, type Html } from '../../panels/html';
import { HOME_KINDS, homeKind, mainHomeIds, type HomeKind } from '../../land/homes';
import { zoningVerdict } from '../../land/zoning';
import type { CatalogItem } from '../../types';
import { roadmapSteps, type PlacedForRoad } from '../roadmap';
import { dotMark } from './check-rows';
import { source } from './links';
import { usd } from './plan-view';
import { shiftedRoad } from './road';
import { rebuildPlan } from './rebuild';
import type { Section } from './organise';
import type { SheetCore } from './core';

export const HOME_TYPES_TITLE = 'Home types side by side';
const INTRO =
  'The same plan around three different homes. Switching rebuilds the homestead around the new one. The cabin kit and the modular home show as the cabin model until their own 3D models are made.';

interface HomeOption {
  kind: HomeKind;
  item: CatalogItem;
  /** Delivered price, the finished price when a contractor finishes it; null unpriced. */
  price: number | null;
  moveIn: number | null;
}

const monthText = (m: number | null) => (m === null ? 'Not yet' : m === 0 ? 'Now' : `Month ${m}`);

/** The placed things with the main home swapped for `item` (added when there is none). */
function withHome(placed: readonly PlacedForRoad[], item: CatalogItem): PlacedForRoad[] {
  const homes = mainHomeIds();
  const i = placed.findIndex((p) => !p.owner && homes.has(p.item.id));
  if (i < 0) return [...placed, { item }];
  return placed.map((p, j) => (j === i ? { item } : p));
}

/** Each home kind the catalog holds, priced and timed for the plan. */
export function homeOptions(s: SheetCore): HomeOption[] {
  const find = s.host.catalogItem?.bind(s.host);
  if (!find) return [];
  const county = s.host.county();
  const placed = s.host.scene();
  const village = s.inputs.household === 'village';
  return HOME_KINDS.flatMap((base) => {
    const inputs = { ...s.inputs, home: base.type };
    const kind = homeKind(inputs);
    const item = find(kind.id);
    if (!item) return [];
    const step = roadmapSteps([{ item }], inputs, county, { land: false }).find(
      (x) => x.id === 'home',
    );
    const price = step?.lines[0]?.price ?? null;
    const moveIn = village
      ? null
      : shiftedRoad(withHome(placed, item), inputs, county, s.state.marks, s.today()).road
          .moveInMonth;
    return [{ kind, item, price, moveIn }];
  });
}

function option(s: SheetCore, o: HomeOption): Html {
  const current = homeKind(s.inputs).type === o.kind.type;
  const verdict = zoningVerdict(o.kind, s.host.county());
  const busy = s.ui.rebuilding === o.kind.type;
  const k = o.kind;
  return html`<div class="dp-home${current ? ' is-on' : ''}"><b>${k.title}</b> <small>${k.sub}</small>
<div class="dp-facts"><span>${o.price !== null ? usd(o.price) : '—'} <small>delivered</small></span><span>${k.ft2.toLocaleString('en-US')} sq ft <small>Size</small></span><span>${k.sleeps} <small>Sleeps</small></span><span>${k.diyHours > 0 ? `~${k.diyHours.toLocaleString('en-US')} h` : 'Done for you'} <small>DIY</small></span>${s.inputs.household === 'village' ? '' : html`<span>${monthText(o.moveIn)} <small>Move in</small></span>`}</div>
<div class="dp-check">${dotMark(verdict.level)}<span>${verdict.text}</span></div>
<p>${k.how} <small>${k.hoursNote}</small> ${source(k.source)}</p>
${current ? html`<em>${busy ? 'Rebuilding…' : 'In your plan'}</em>` : html`<button type="button" data-a="home" data-v="${k.type}"${s.ui.rebuilding ? html` disabled` : ''}>Switch to this</button>`}</div>`;
}

export function homeTypesSection(s: SheetCore): Section | null {
  if (s.inputs.mode === 'retrofit') return null;
  const options = homeOptions(s);
  if (options.length === 0) return null;
  return {
    title: HOME_TYPES_TITLE,
    body: html`<p>${INTRO}</p>${options.map((o) => option(s, o))}`,
  };
}

/** Switches the plan's home and rebuilds the homestead around it. */
export async function switchHome(s: SheetCore, type: string): Promise<void> {
  const kind = HOME_KINDS.find((k) => k.type === type);
  if (!kind || s.ui.rebuilding) return;
  s.inputs.home = kind.type;
  await rebuildPlan(s, kind.type, `Now planned around the ${kind.title.toLowerCase()}`);
}
