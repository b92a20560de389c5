// The designer's DOM skeleton. Every text from outside this code base (county and landscape
// names) is escaped; the rest is constant markup.
import { shortcutText } from '../../lib/shortcuts';
import { escapeHtml } from '../../lib/dom';
import { lineIcon, tabIcon } from './icons';

export const TABS = [
  { id: 'systems', label: 'Systems' },
  { id: 'build', label: 'Build' },
  { id: 'roadmap', label: 'Roadmap' },
  { id: 'location', label: 'Location' },
  { id: 'plan', label: 'Plan' },
] as const;
export type TabId = (typeof TABS)[number]['id'];
export const MOVE_PLAN_TABS: readonly TabId[] = ['roadmap', 'location', 'plan'];

export const ACRE_OPTIONS = [
  { value: 0.25, label: '¼ acre' },
  { value: 1, label: '1 acre' },
  { value: 5, label: '5 acres' },
  { value: 10, label: '10 acres' },
] as const;

export const TIME_PRESETS = [
  { label: 'Sunrise', hour: 6.6, icon: 'sunrise' },
  { label: 'Noon', hour: 12.5, icon: 'sun' },
  { label: 'Dusk', hour: 17.6, icon: 'sunset' },
  { label: 'Night', hour: 22, icon: 'moon' },
] as const;

export const QUALITY_OPTIONS = [
  { value: 'low', label: 'Low' },
  { value: 'medium', label: 'Medium' },
  { value: 'high', label: 'High' },
] as const;

export const HINT_3D = 'Drag to orbit · right-drag to pan · scroll to zoom';
export const HINT_FLOW =
  'Drag to pan · scroll to zoom · hover a flow to trace it · click a card to inspect';
export const PICK_A_PLAN = 'Pick a plan…';
export const NO_COUNTY = 'No county selected';

export interface TemplateLandscape {
  id: string;
  name: string;
  region: string;
  blurb: string;
}

export interface TemplateInput {
  county: { name?: string | null; state?: string | null } | null | undefined;
  presets: readonly { id: string; name: string; total: string }[];
  landscapes: readonly TemplateLandscape[];
  /** The landscape matched to the county. */
  matched: string | null;
  profileBanner: boolean;
  /** The time of day the World starts at, as its clock label. */
  clock: string;
  hour: number;
  doy: number;
  /** Shortcuts read ⌘Z on a Mac and Ctrl Z elsewhere (the keys themselves work on both). */
  mac: boolean;
}

/** The undo and redo keys as the tooltips and the hint line show them. */
export function undoKeys(mac: boolean): { undo: string; redo: string } {
  const undo = shortcutText('Z', mac).shown;
  return { undo, redo: mac ? `⇧${undo}` : 'Ctrl Shift Z' };
}

export function countyLine(county: TemplateInput['county']): string {
  return county?.name ? `${county.name}${county.state ? `, ${county.state}` : ''}` : NO_COUNTY;
}

function landscapeOptions(input: TemplateInput): string {
  const regions = new Map<string, TemplateLandscape[]>();
  for (const l of input.landscapes) regions.set(l.region, [...(regions.get(l.region) ?? []), l]);
  const countyName = input.county?.name;
  return [...regions]
    .map(([region, list]) => {
      const opts = list
        .map((l) => {
          const name =
            l.id === input.matched && countyName ? `${l.name} (matches ${countyName})` : l.name;
          return `<option value="${escapeHtml(l.id)}" title="${escapeHtml(l.blurb)}">${escapeHtml(name)}</option>`;
        })
        .join('');
      return `<optgroup label="${escapeHtml(region)}">${opts}</optgroup>`;
    })
    .join('');
}

const btn = (cls: string, title: string, body: string, extra = ''): string =>
  `<button type="button" class="${cls}" title="${escapeHtml(title)}"${extra}>${body}</button>`;

function utilityBar(input: TemplateInput): string {
  const times = TIME_PRESETS.map(
    (t) =>
      `<button type="button" class="sim-time-preset" data-hour="${t.hour}">${lineIcon(t.icon)}<span>${t.label}</span></button>`,
  ).join('');
  const presets = input.presets
    .map(
      (p) => `<option value="${escapeHtml(p.id)}">${escapeHtml(`${p.name} (${p.total})`)}</option>`,
    )
    .join('');
  const acres = ACRE_OPTIONS.map((a) => `<option value="${a.value}">${a.label}</option>`).join('');
  const quality = QUALITY_OPTIONS.map((q) => `<option value="${q.value}">${q.label}</option>`).join(
    '',
  );
  const keys = undoKeys(input.mac);
  return `
<div class="sim-util" role="toolbar" aria-label="Designer tools">
  ${btn('sim-ub sim-undo', `Undo (${keys.undo})`, lineIcon('undo'), ' disabled aria-label="Undo"')}
  ${btn('sim-ub sim-redo', `Redo (${keys.redo})`, lineIcon('redo'), ' disabled aria-label="Redo"')}
  <span class="sim-sep"></span>
  <div class="sim-views" role="tablist" aria-label="View">
    ${btn('sim-ub sim-view-3d is-on', '3D lot', `${lineIcon('cube')}<span>3D</span>`, ' role="tab" aria-selected="true" data-view="3d"')}
    ${btn('sim-ub sim-view-flow', 'Flow diagram of inputs and outputs', `${lineIcon('flow')}<span>Flow</span>`, ' role="tab" aria-selected="false" data-view="flow" data-part="flowView"')}
  </div>
  <details class="sim-pop sim-time-pop">
    <summary class="sim-ub" title="Time of day">${lineIcon('sun')}<span class="sim-time-btn">${escapeHtml(input.clock)}</span></summary>
    <div class="sim-pop-card">
      <div class="sim-pop-h">Time of day</div>
      <div class="sim-time-presets">${times}</div>
      <input class="sim-time-range" type="range" min="0" max="24" step="0.05" value="${input.hour}" aria-label="Time of day">
      <div class="sim-time-label"></div>
      <p class="sim-note">Watch the sun and shadows move across the lot.</p>
      <div class="sim-pop-h">Time of year</div>
      <input class="sim-doy-range" type="range" min="1" max="365" step="1" value="${input.doy}" aria-label="Day of the year">
      <div class="sim-date-label"></div>
      <p class="sim-season-note sim-note"></p>
      ${btn('sim-today', "Back to today's date", 'Today')}
      <button type="button" class="sim-pop-item sim-sunmap" data-part="trees">Sun map: where a garden gets the most sun</button>
      <button type="button" class="sim-pop-item sim-treesun" data-part="trees">Trees &amp; sun: your trees and the best spot for solar</button>
    </div>
  </details>
  ${btn('sim-ub sim-draw', 'Draw paths, fences and drip lines', `${lineIcon('route')}<span>Draw</span>`, ' data-part="buildTools"')}
  ${btn('sim-ub sim-clear', 'Clear the brush off the property: bushes, saplings and small trees go, the big trees stay', `<span>Clear</span>`, ' data-part="trees"')}
  ${btn('sim-ub sim-season', 'This season on your land: what to do for your systems, and freeze or heat warnings from the National Weather Service', `<span>Season</span><span class="sim-badge" hidden></span>`, ' data-part="season"')}
  <details class="sim-pop sim-settings-pop">
    <summary class="sim-ub" title="Lot, landscape, graphics and files" aria-label="Settings">${lineIcon('sliders')}</summary>
    <div class="sim-pop-card sim-settings">
      <div class="sim-pop-h">Your lot</div>
      <label class="sim-field"><span>Start from a plan</span>
        <select class="sim-preset"><option value="">${PICK_A_PLAN}</option>${presets}<option value="__clear">Empty lot</option></select></label>
      <label class="sim-field"><span>Lot size</span><select class="sim-acres">${acres}</select></label>
      <label class="sim-field"><span>Landscape</span>
        <select class="sim-biome" title="Landscape around the lot">${landscapeOptions(input)}</select></label>
      <div class="sim-pop-h">Display</div>
      <label class="sim-field"><span>Graphics</span>
        <select class="sim-quality" title="Pick Low if the 3D view feels choppy" aria-label="Graphics quality">${quality}</select></label>
      <label class="sim-field"><span>Sounds</span>
        <select class="sim-sound"><option value="1">On</option><option value="0">Off</option></select></label>
      <label class="sim-field"><span>People</span>
        <select class="sim-chores"><option value="1">Do chores</option><option value="0">Stand still</option></select></label>
      <div class="sim-pop-h">Files</div>
      <button type="button" class="sim-pop-item sim-layouts">${lineIcon('folder')}<span>Save or open a design</span></button>
      <button type="button" class="sim-pop-item sim-png" data-part="pictures">${lineIcon('camera')}<span>Save a picture of the lot</span></button>
      ${input.profileBanner ? `<button type="button" class="sim-pop-item sim-banner">${lineIcon('ext')}<span>Use as my profile banner</span></button>` : ''}
    </div>
  </details>
  ${btn('sim-ub sim-shop', 'Shopping list', `${lineIcon('cart')}<span>Shopping list</span>`, ' data-part="shopping"')}
</div>`;
}

function header(input: TemplateInput): string {
  const tabs = TABS.map(
    (t) =>
      `<button type="button" class="sim-tab" role="tab" aria-selected="false" data-tab="${t.id}"${
        MOVE_PLAN_TABS.includes(t.id)
          ? ' data-part="deploy"'
          : t.id === 'build'
            ? ' data-part="builder"'
            : ' data-part="panels"'
      }>${tabIcon(t.id)}<span>${t.label}</span></button>`,
  ).join('');
  return `
<header class="sim-head">
  <div class="sim-brand">
    <span class="sim-mark" aria-hidden="true">${lineIcon('cube', 20)}</span>
    <div class="sim-name-wrap">
      <input class="sim-name" type="text" maxlength="48" placeholder="My homestead" aria-label="Your homestead's name">
      <div class="sim-county">${escapeHtml(countyLine(input.county))}</div>
    </div>
  </div>
  <nav class="sim-tabs" role="tablist" aria-label="Panels">${tabs}</nav>
</header>`;
}

/** The skeleton's markup. */
export function template(input: TemplateInput): string {
  return `
<div class="sim-stage"></div>
<div class="sim-flow-stage" hidden></div>
${header(input)}
${utilityBar(input)}
<aside class="sim-drawer" aria-label="Drawer">
  <section class="sim-pane sim-pane-systems" data-pane="systems">
    <div class="sim-systems-top">
      <input class="sim-search" type="search" placeholder="Search systems" aria-label="Search systems">
      ${btn('sim-ub sim-smartfill', 'Smart fill: everything your household needs, in and around the home', lineIcon('plus'), ' data-part="smartFill" aria-label="Smart fill"')}
      <div class="sim-price" role="group" aria-label="Prices">
        ${btn('sim-price-btn', 'DIY: buy the parts or kit and build or install it yourself', 'DIY', ' data-mode="diy"')}
        ${btn('sim-price-btn', 'Buy Direct: bought finished, or professionally installed', 'Direct', ' data-mode="direct"')}
      </div>
    </div>
    <div class="sim-cats"></div>
    <div class="sim-list-h"></div>
    <div class="sim-tiles"></div>
  </section>
  <section class="sim-pane sim-pane-build" data-pane="build" hidden></section>
  <section class="sim-pane sim-pane-deploy" data-pane="deploy" hidden></section>
</aside>
<aside class="sim-right" aria-label="Solvane Math">
  <div class="sim-right-h"><span>Solvane Math</span>${btn('sim-ub sim-hide-math', 'Hide math', lineIcon('x'), ' aria-label="Hide math"')}</div>
  <div class="sim-math"></div>
</aside>
<button type="button" class="sim-reopen-math" hidden>${lineIcon('panel')}<span>Solvane Math</span></button>
<div class="sim-insp" hidden></div>
<div class="sim-hint"><span class="sim-hint-text">${HINT_3D}</span><span class="sim-keys"><kbd>R</kbd> rotate · <kbd>Del</kbd> remove · <kbd>${undoKeys(input.mac).undo}</kbd> undo</span></div>
<div class="sim-review" hidden>Review lot: nothing here is saved.</div>
<div class="sim-placing" hidden></div>
<div class="sim-dock-label" hidden></div>
<div class="sim-ask" hidden></div>
<div class="sim-smartfill-card" hidden></div>
<div class="sim-marquee" hidden></div>
<div class="sim-connect" hidden></div>
<div class="sim-modal" hidden><div class="sim-modal-card" role="dialog" aria-modal="true"></div></div>
<div class="sim-pulses"></div>
<div class="sim-warn" hidden></div>
<div class="sim-toast" role="status" aria-live="polite" hidden></div>`;
}
