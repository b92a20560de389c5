// The location view: the land block (pin, message, the other county's offer, the parcel, the
// look and the notes), what the county allows, and whether the plan works here.
import { html, type Html } from '../../panels/html';
import { DISCLAIMER_HTML } from '../../panels/disclaimer';
import { homeKind } from '../../land/homes';
import { parcelNames } from '../../geodata/parcels';
import { layoutFromInputs, zoningRows, type SiteCounty } from '../site';
import type { MoveInputs } from '../types';
import type { PlaceHit } from '../../app/options';
import { block, type Section } from './organise';
import { source } from './links';

export const NO_PARCEL = (names: readonly string[]) =>
  ` No parcel outline here yet (we have ${names.join(', ')} so far): the lot is centred on the address.`;
export { parcelNames };

export interface LandView {
  inputs: MoveInputs;
  county: (SiteCounty & { name?: string | null }) | null | undefined;
  pinText: string;
  pinMsg: string;
  instead: PlaceHit | null;
}

const LOOKS = [
  { id: 'real', title: 'Real 3D', sub: 'Trees and brush in 3D where the aerial photo shows them' },
  { id: 'photo', title: 'Photo', sub: 'The aerial photo laid on the ground' },
  { id: 'plain', title: 'Plain', sub: 'Grey ground with a grid, like a site plan' },
] as const;

/** "Your land": the pin field and what the pin found. */
export function landBlock(v: LandView): Html {
  const { inputs, county } = v;
  const parcel = inputs.parcel;
  const look = inputs.look ?? 'real';
  return html`<section class="dp-land"><h3>Your land</h3>
<div class="dp-row"><input type="text" class="dp-pin" data-f="pin" placeholder="Address, town, or 35.1983, -111.6513" aria-label="Address, town, or coordinates" value="${v.pinText}"><button type="button" data-a="pin">${inputs.pin ? 'Move' : 'Find'}</button></div>
${v.pinMsg ? html`<p class="dp-pinmsg" role="status">${v.pinMsg}</p>` : ''}
${v.instead ? html`<button type="button" class="dp-link" data-a="switchPlace" data-v="${v.instead.id}" data-label="${v.instead.label}">Plan for ${v.instead.label}, ${v.instead.sub} instead</button>` : ''}
${parcel ? html`<p>The orange line is the county's parcel outline, drawn from its GIS map. GIS lines can be off by several feet: only a licensed surveyor can mark the real boundary.</p>` : ''}
<div class="dp-tiles">${LOOKS.map((l) => html`<button type="button" class="dp-tile${look === l.id ? ' is-on' : ''}" data-a="look" data-v="${l.id}"><b>${l.title}</b><span>${l.sub}</span></button>`)}</div>
${inputs.pin ? html`<button type="button" class="dp-link" data-a="forgetPin">Forget the pin</button>` : ''}
<p class="dp-note">${inputs.pin ? 'The lot sits on your pinned land.' : `No pin yet: the lot sits on a gentle open spot near the middle of ${county?.name ?? 'the county'}. Find your land to see its real slope and hills.`} Saved on this device only.</p>
<p class="dp-note">Ground, parcel lines, neighbours and utilities here are estimates from public data and can be out of date. Call 811 before you dig, and have a surveyor, your building department and licensed contractors confirm anything you build on.</p></section>`;
}

const DOT: Readonly<Record<string, string>> = {
  ok: 'ok',
  pass: 'ok',
  check: 'check',
  warn: 'check',
  unknown: 'unknown',
  na: 'unknown',
  no: 'no',
  fail: 'no',
};
const dot = (status: string) =>
  html`<i class="dp-dot is-${DOT[status] ?? 'unknown'}" aria-hidden="true"></i>`;

/** "What the county allows": the zoning rows for the plan's home. */
export function rulesSection(inputs: MoveInputs, county: SiteCounty | null | undefined): Section {
  const rows = zoningRows(county, inputs.grid, homeKind(inputs));
  return {
    title: 'What the county allows',
    body: html`${rows.map((r) => html`<div class="dp-check">${dot(r.level)}<b>${r.label}</b> <span>${r.detail}</span></div>`)}
<p class="dp-note">From Tarnwick's county data. Always verify with the county before you buy or build.</p>`,
  };
}

/** "Will it work here?": the math checks, the rain catch and the food. */
export function worksSection(
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  checks: readonly { label: string; detail: string; status: string }[],
): Section {
  const layout = layoutFromInputs(inputs, county);
  const w = layout.water;
  const crops = layout.garden.mix.map((c) => c.crop.name.toLowerCase());
  return {
    title: 'Will it work here?',
    body: html`${checks.map((c) => html`<div class="dp-check">${dot(c.status)}<b>${c.label}</b> <span>${c.detail}</span></div>`)}
<div class="dp-check">${dot(w.status)}<b>Rain catch</b> <span>${w.note} Storage: ${w.storageGal.toLocaleString('en-US')} gallons, ${w.days} days of use.</span></div>
<div class="dp-check">${dot('ok')}<b>Food</b> <span>${layout.garden.note}${crops.length ? ` Mostly ${crops.slice(0, 5).join(', ')}.` : ''}</span></div>`,
  };
}

/** The whole location view. */
export function locationView(
  v: LandView,
  sections: readonly Section[],
  open: ReadonlySet<string>,
  src?: { label: string; url?: string },
): Html {
  return html`${landBlock(v)}${sections.map((s) => block(s, open))}<p class="dp-disclaimer">${DISCLAIMER_HTML}</p>${src ? source(src) : ''}`;
}
