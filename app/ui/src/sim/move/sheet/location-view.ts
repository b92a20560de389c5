// The location view: the land block, what the county allows, and whether the plan works here.
import { html, type Html } from '../../panels/html';
import { DISCLAIMER_HTML } from '../../panels/disclaimer';
import { homeKind } from '../../land/homes';
import { layoutFromInputs, zoningRows, type SiteCounty } from '../site';
import type { MoveInputs } from '../types';
import { block, type Section } from './organise';
import { source } from './links';
import { landBlock, type LandView } from './land-block';
import { dotMark } from './check-rows';

/** "What the county allows": the zoning rows for the plan's home. */
export function rulesSection(inputs: MoveInputs, county: SiteCounty | null | undefined): Section {
  const rows = zoningRows(county, inputs.grid, homeKind(inputs));
  return {
    title: 'What the county allows',
    body: html`${rows.map((r) => html`<div class="dp-check">${dotMark(r.level)}<b>${r.label}</b> <span>${r.detail}</span></div>`)}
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
    body: html`${checks.map((c) => html`<div class="dp-check">${dotMark(c.status)}<b>${c.label}</b> <span>${c.detail}</span></div>`)}
<div class="dp-check">${dotMark(w.status)}<b>Rain catch</b> <span>${w.note} Storage: ${w.storageGal.toLocaleString('en-US')} gallons, ${w.days} days of use.</span></div>
<div class="dp-check">${dotMark('ok')}<b>Food</b> <span>${layout.garden.note}${crops.length ? ` Mostly ${crops.slice(0, 5).join(', ')}.` : ''}</span></div>`,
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
