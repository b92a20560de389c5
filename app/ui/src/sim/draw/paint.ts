// The Draw panel's markup: tabs, the tab's settings and actions, and "On the lot" with each
// build's take-off. Every value goes through the escaping template.
import { html, type Html } from '../panels/html';
import { fmtUsd } from '../solvane';
import {
  FENCE_KEYS,
  FENCE_TYPES,
  PATH_SURFACES,
  PATH_WIDTHS,
  PRICES_SEEN,
  SURFACE_KEYS,
  WIDTH_KEYS,
} from './materials';
import type { Takeoff } from './takeoff';
import type { BuildTools } from './tools';
import type { Build } from './types';

const MAX_NAMES = 6;
const MAX_GATES = 6;
const MAX_LIFT_FT = 12;
const LIFT_STEP_FT = 0.5;

const s = (n: number): string => (n === 1 ? '' : 's');
const kbd = (k: string): Html => html`<kbd>${k}</kbd>`;
const act = (name: string, label: string, title?: string, extra = ''): Html =>
  html`<button type="button" class="sim-draw-act" data-draw="${name}"${extra ? html` data-arg="${extra}"` : ''}${title ? html` title="${title}"` : ''}>${label}</button>`;

function select(name: string, label: string, options: [string, string][], value: string): Html {
  return html`<label class="sim-draw-field"><span>${label}</span><select data-draw-set="${name}">${options.map(
    ([v, t]) => html`<option value="${v}"${v === value ? html` selected` : ''}>${t}</option>`,
  )}</select></label>`;
}

function pathTab(t: BuildTools, names: Map<string, string>): Html {
  const fields = html`${select(
    'ptype',
    'Surface',
    SURFACE_KEYS.map((k) => [k, PATH_SURFACES[k].name]),
    t.ptype,
  )}
${select(
  'pwidth',
  'Width',
  WIDTH_KEYS.map((k) => [k, PATH_WIDTHS[k].name]),
  t.pwidth,
)}
<div class="sim-draw-field"><span>Style</span><span class="sim-draw-seg">${[
    ['grid', 'Grid', "Straight runs at right angles, on the lot's lines"],
    ['natural', 'Natural', 'Flowing curves'],
  ].map(
    ([v, l, ti]) =>
      html`<button type="button" data-draw="style" data-arg="${v}" title="${ti}" aria-pressed="${t.pstyle === v}">${l}</button>`,
  )}</span></div>
<p class="sim-draw-note">${PATH_SURFACES[t.ptype].note}</p>`;
  const p = t.pair;
  if (p) {
    const a = p.a ? (names.get(p.a) ?? '') : '';
    const b = p.b ? (names.get(p.b) ?? '') : '';
    const bends = p.pts.length > 0 ? ` · ${p.pts.length} bend${s(p.pts.length)}` : '';
    const say = !p.a
      ? html`Tap the building the path starts from.`
      : !p.b
        ? html`From ${a}. Now tap the building it goes to.`
        : html`${a} → ${b}. Drag on the ground to sketch the way it goes, or click a few bends and press ${kbd('Enter')}. It snaps to both doorsteps and cleans up the line${bends}.`;
    return html`${fields}<h4>Draw between two</h4><p class="sim-draw-say">${say}</p><div class="sim-draw-row">${
      p.a && p.b ? act('finish', p.pts.length > 0 ? 'Finish' : 'Route it for me') : ''
    }${act('cancel-pair', 'Cancel')}</div>`;
  }
  const shown = t.stops.slice(0, MAX_NAMES).map((u) => names.get(u) ?? '');
  const more = t.stops.length > MAX_NAMES ? ', …' : '';
  return html`${fields}
<h4>Connect all shelters</h4>
<div class="sim-draw-row">${act('net', 'Simple', 'The shortest paths that link every building', 'simple')}${act(
    'net',
    'Plentiful',
    'A loop through every doorstep and paths across the middle to a hub',
    'plentiful',
  )}</div>
<p class="sim-draw-note">Simple links every building the shortest way. Plentiful loops round all the doorsteps and crosses the middle (four buildings: the square and the X).</p>
<h4>Draw between two</h4>
<div class="sim-draw-row">${act('pair', 'Pick two buildings')}</div>
<h4>Tap to connect <span class="sim-draw-count">${t.stops.length} stops</span></h4>
<p class="sim-draw-note">Tap things on the lot to add or remove them: ${shown.join(', ')}${more}</p>
<div class="sim-draw-row">${act('draw-path', 'Draw path')}${act('suggest', 'Suggested stops')}${act('clear-stops', 'Clear')}</div>`;
}

function fenceTab(t: BuildTools, mac: boolean, runFt: number | null): Html {
  const fields = html`${select(
    'ftype',
    'Fence',
    FENCE_KEYS.map((k) => [k, FENCE_TYPES[k].name]),
    t.ftype,
  )}
${select(
  'gates',
  'Gates',
  Array.from({ length: MAX_GATES + 1 }, (_, i) => [String(i), String(i)]),
  String(t.gates),
)}
<p class="sim-draw-note">${FENCE_TYPES[t.ftype].note}</p>`;
  if (t.drawing) {
    const n = t.drawing.length;
    const ft = runFt !== null ? ` · ${runFt.toLocaleString('en-US')} ft` : '';
    const editing = t.editing ? ' · editing' : '';
    return html`${fields}<p class="sim-draw-say">${n} post${s(n)}${ft}${editing}. Click the ground to drop each corner post. Each run goes straight on from the last post or turns square; hold ${kbd('Alt')} (${kbd(mac ? '⌥' : 'Alt')}) to angle one. Click the first post or press ${kbd('Enter')} to close: the last corner squares itself up.</p>
<div class="sim-draw-row">${act('close-fence', 'Close fence')}${act('undo-post', 'Undo post')}${act('cancel-fence', 'Cancel')}</div>`;
  }
  return html`${fields}<div class="sim-draw-row">${act('smart-fill', 'Smart fill', 'Fence in everything on the lot')}${act('hand', 'Draw by hand')}</div>
<p class="sim-draw-note">Smart fill follows the shape of your settlement 10 ft out from everything, in straight runs: a rectangle, or an L, U or stepped outline when that leaves big empty ground out. The gate goes by the home's door.</p>`;
}

function dripTab(t: BuildTools): Html {
  const lifts = Array.from({ length: MAX_LIFT_FT / LIFT_STEP_FT + 1 }, (_, i): [string, string] => {
    const v = String(i * LIFT_STEP_FT);
    return [v, `${v} ft`];
  });
  return html`<p class="sim-draw-note">Runs a 1/2 in mainline from the rain tank nearest the beds to every bed, with two rows of emitter tubing down each one.</p>
${select('lift', 'Tank stand', lifts, String(t.lift))}
<div class="sim-draw-row">${act('water', 'Water all beds')}</div>`;
}

function buildRow(b: Build, t: Takeoff, open: boolean): Html {
  const facts = [...t.facts, ...(t.hours > 0 ? [`about ${t.hours} h of work`] : [])].join(' · ');
  const detail = open
    ? html`<ul class="sim-draw-lines">${t.lines.map(
        (l) =>
          html`<li><span>${l.name}</span><span>${l.qty} ${l.unit}${l.note ? ` · ${l.note}` : ''}</span><b>${fmtUsd(l.price)}</b></li>`,
      )}</ul><p class="sim-draw-src">${t.sources.map((x) => x.label).join(' · ')}</p>`
    : '';
  return html`<li class="sim-draw-build" data-id="${b.id}"><div class="sim-draw-build-h"><b>${t.title}</b><span>${fmtUsd(t.total)}</span></div>
<p class="sim-draw-facts">${facts}</p>${t.warnings.map((w) => html`<p class="sim-draw-warn">${w}</p>`)}
<div class="sim-draw-row">${act('takeoff', open ? 'Hide' : 'What it takes', undefined, b.id)}${
    b.kind === 'fence' ? act('edit', 'Edit corners', undefined, b.id) : ''
  }${act('remove', 'Remove', undefined, b.id)}</div>${detail}</li>`;
}

export interface PaintInput {
  names: Map<string, string>;
  mac: boolean;
  /** The length of the fence run being drawn, in ft. */
  runFt: number | null;
}

/** The whole panel. */
export function paint(t: BuildTools, input: PaintInput): Html {
  const tabs: [typeof t.tab, string][] = [
    ['path', 'Path'],
    ['fence', 'Fence'],
    ['drip', 'Drip'],
  ];
  const body =
    t.tab === 'path'
      ? pathTab(t, input.names)
      : t.tab === 'fence'
        ? fenceTab(t, input.mac, input.runFt)
        : dripTab(t);
  const builds = t.builds();
  const list =
    builds.length > 0
      ? html`<h4>On the lot</h4><ul class="sim-draw-builds">${builds.map((b) => buildRow(b, t.takeoff(b), t.open.has(b.id)))}</ul>
<p class="sim-draw-note">These go into your plan's roadmap with delivered prices. Prices seen ${PRICES_SEEN}; estimates until checkout.</p>`
      : '';
  return html`<div class="sim-draw-h"><b>Draw</b><button type="button" class="sim-draw-x" data-draw="close" aria-label="Close">×</button></div>
<div class="sim-draw-tabs" role="tablist">${tabs.map(
    ([k, l]) =>
      html`<button type="button" role="tab" data-draw="tab" data-arg="${k}" aria-selected="${t.tab === k}">${l}</button>`,
  )}</div>
<div class="sim-draw-body">${body}</div>${list}`;
}
