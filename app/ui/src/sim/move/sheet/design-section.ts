// "Design that heats and cools itself": the passive-solar checks for the main home on the lot,
// and the button that turns it to the rotation they suggest.
import { html } from '../../panels/html';
import { passiveChecks } from '../retrofit/checks';
import { HOUSE_SOURCES } from '../retrofit/tables';
import { checkRows, dotSummary } from './check-rows';
import { source } from './links';
import type { Section } from './organise';
import type { SheetCore } from './core';

export const DESIGN_TITLE = 'Design that heats and cools itself';

/** The checks of the designer's main home (none placed: the county's advice alone). */
function checksOf(s: SheetCore) {
  const home = s.host.mainHome();
  return passiveChecks(
    s.host.county(),
    home ? { uid: home.uid, hw: home.halfW, hd: home.halfD, rot: home.rot } : null,
  );
}

export function designSection(s: SheetCore): Section {
  const p = checksOf(s);
  return {
    title: DESIGN_TITLE,
    summary: dotSummary(p.checks),
    body: html`<p>Shape the home so it needs a smaller stove, fewer panels and fewer batteries. After ${source(HOUSE_SOURCES.passive)}.</p>
${checkRows(p.checks)}
${p.turnTo !== null ? html`<button type="button" data-a="turn" data-v="${p.turnTo}">Turn the home to face south</button>` : ''}`,
  };
}
