// "Buying used": new only or used options, the ZIP and miles the searches use, and each cost
// line's used searches and what to check before paying.
import { html, type Html } from '../../panels/html';
import { usedSearchLinks, usedTip, type UsedOptions } from '../helpers/used';
import { USED_MILES, USED_SITES } from '../helpers/used-table';
import { LABOR_NOTE } from '../roadmap-table';
import type { CostLine, MoveInputs } from '../types';
import { link, source } from './links';
import type { Section } from './organise';

/** Miles searched when none are chosen. */
export const USED_MILES_DEFAULT = 50;
const ZIP = /^\d{5}$/;

/** The used options turned on or off, keeping the ZIP and miles chosen before. */
export function switchUsed(used: UsedOptions | undefined, on: boolean): UsedOptions {
  return { miles: USED_MILES_DEFAULT, ...used, on };
}

/** A typed ZIP: five digits, else none. */
export function usedZip(text: string): string | undefined {
  const t = text.trim();
  return ZIP.test(t) ? t : undefined;
}

/** Miles chosen: one of the offered distances, else the default. */
export function usedMiles(text: string): number {
  const n = Number(text);
  return (USED_MILES as readonly number[]).includes(n) ? n : USED_MILES_DEFAULT;
}

/** A priced line of a step that can be bought used: not the land, not a contractor's labour. */
function usedFits(line: CostLine, step: string): boolean {
  return line.price > 0 && step.replace(/^s-/, '') !== 'land' && line.note !== LABOR_NOTE;
}

/** A cost line's "Used:" searches and tip, when used buying is on and the line can be bought used. */
export function usedLine(line: CostLine, step: string, used: UsedOptions | undefined): Html | '' {
  if (!used?.on || !usedFits(line, step)) return '';
  const [auction, market] = usedSearchLinks(line.name, used);
  const tip = usedTip(line.name);
  return html`<p class="dp-used">Used: ${link(auction.label, auction.url)} · ${link(market.label, market.url)} · ${tip.text}${tip.src ? html` ${source(tip.src)}` : ''}</p>`;
}

export function usedSection(inputs: MoveInputs): Section {
  const used = inputs.used;
  const on = !!used?.on;
  const tile = (v: 'off' | 'on', title: string, sub: string, chosen: boolean) =>
    html`<button type="button" class="dp-tile${chosen ? ' is-on' : ''}" aria-pressed="${String(chosen)}" data-a="used" data-v="${v}"><b>${title}</b><small>${sub}</small></button>`;
  const miles = used?.miles ?? USED_MILES_DEFAULT;
  const restore = usedSearchLinks('', used ?? switchUsed(undefined, false))[2];
  return {
    title: 'Buying used',
    body: html`<div class="dp-tiles">${tile('off', 'New only', 'store prices', !on)}${tile('on', 'Show used options', 'eBay, Marketplace, ReStore', on)}</div>
${
  on
    ? html`<div class="dp-row"><label>ZIP code <input type="text" inputmode="numeric" maxlength="5" placeholder="for local pickup" data-f="usedZip" value="${used?.zip ?? ''}"></label>
<label>Miles you'll drive <select data-f="usedMiles">${USED_MILES.map((m) => html`<option value="${m}"${m === miles ? html` selected` : ''}>${m} miles</option>`)}</select></label></div>
<p>Each item under "What to buy" now has used searches and what to check before paying. Facebook doesn't allow automatic searches, so its button opens the search for you.</p>`
    : ''
}
<p>${link(USED_SITES.restore.label, restore.url)}</p>`,
  };
}
