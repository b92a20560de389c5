// "Wildlife seen nearby": the animals people recorded round the middle of the county, looked up
// once per county (fips, else name) and centre; the flagged ones first (predators, garden raiders,
// venomous), then the most recorded of each group, each linked to its page on the records service.
import { html, type Html } from '../../panels/html';
import type { Animal, WildlifeReport } from '../../geodata/wildlife';
import { FLAG_ORDER, FLAG_TEXTS, type AnimalGroup } from '../../geodata/wildlife-taxa';
import { link, source } from './links';
import type { Section } from './organise';
import type { SheetCore } from './core';
import {
  FLAGGED_SHOWN,
  GROUP_LABELS,
  KM_TO_MILES,
  RECORDS_SOURCE,
  speciesPage,
  WILDLIFE_TEXT as T,
} from './wildlife-table';

export type WildlifeState = 'loading' | 'failed' | WildlifeReport;

/** Where the records of the current county stand, starting the lookup when the county is new. */
export function wildlifeOf(s: SheetCore): WildlifeState | null {
  const c = s.host.county();
  const load = s.host.wildlife?.bind(s.host);
  if (!c) return null;
  if (!load) return 'failed';
  const key = `${c.fips ?? c.name ?? ''}|${c.lat},${c.lng}`;
  if (s.ui.wildlife?.key === key) return s.ui.wildlife.state;
  s.ui.wildlife = { key, state: 'loading' };
  const settle = (state: WildlifeState) => {
    if (s.isDisposed || s.ui.wildlife?.key !== key) return;
    s.ui.wildlife = { key, state };
    s.refresh();
  };
  load(c).then(
    (report) => settle(report ?? 'failed'),
    () => settle('failed'),
  );
  return 'loading';
}

const named = (a: Animal): Html => html`${link(a.name, speciesPage(a.key))}`;

function flagged(report: WildlifeReport): Html | (Html | string)[] {
  if (report.flagged.length === 0) return html`<p>${T.none}</p>`;
  return FLAG_ORDER.map((flag) => {
    const list = report.flagged
      .filter((a) => a.flag === flag)
      .sort((a, b) => b.records - a.records)
      .slice(0, FLAGGED_SHOWN);
    if (list.length === 0) return '';
    const t = FLAG_TEXTS[flag];
    return html`<div class="dp-wild"><ul>${list.map((a) => html`<li>${named(a)} <small>${a.records.toLocaleString('en-US')}</small></li>`)}</ul>
<b>${t.title}</b><p>${t.text}</p><p class="dp-src">${t.sources.join(' · ')}</p></div>`;
  });
}

function mostRecorded(report: WildlifeReport): Html | string {
  const groups = (Object.keys(GROUP_LABELS) as AnimalGroup[]).filter(
    (g) => (report.top[g] ?? []).length > 0,
  );
  if (groups.length === 0) return '';
  return html`<h4>Most recorded</h4>${groups.map(
    (g) =>
      html`<p><b>${GROUP_LABELS[g]}:</b> ${report.top[g].map((a, i) => html`${i ? ', ' : ''}${named(a)}`)}</p>`,
  )}`;
}

/** The section's body for where the lookup stands. */
export function wildlifeBody(state: WildlifeState, county: string): Html {
  if (state === 'loading') return html`<p class="dp-note">${T.loading(county)}</p>`;
  if (state === 'failed') return html`<p class="dp-note">${T.failed}</p>`;
  const r = state;
  const miles = Math.round(r.radiusKm * KM_TO_MILES);
  return html`<p>${r.total.toLocaleString('en-US')} records of mammals, birds, reptiles and amphibians within ${r.radiusKm} km (${miles} miles) of the middle of ${county} since ${r.years[0]}. Numbers are how many times each was recorded.</p>
${flagged(r)}${mostRecorded(r)}
<p class="dp-note">From ${source(RECORDS_SOURCE)}${T.license}</p>`;
}

export function wildlifeSection(s: SheetCore): Section | null {
  const state = wildlifeOf(s);
  if (state === null) return null;
  return {
    title: 'Wildlife seen nearby',
    body: wildlifeBody(state, s.host.county()?.name ?? 'the county'),
  };
}
