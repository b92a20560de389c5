// "Tools: buy, rent or borrow": the kits the lot calls for, each tool ticked when had, and what
// is still to get (the tools not had go into the roadmap under "Everything else").
import { html } from '../../panels/html';
import { fmtUsd } from '../../solvane';
import { VIDEO_SEARCH } from '../roadmap-table';
import {
  RENTAL_SOURCE,
  TOOL_BADGES,
  TOOL_LIBRARIES,
  type ToolDef,
  type ToolKit,
} from '../helpers/tools-table';
import type { MoveInputs } from '../types';
import { link, source } from './links';
import type { Section } from './organise';

/** Dollars as the store lists them: cents kept when there are any. */
const listed = (n: number) => (Number.isInteger(n) ? fmtUsd(n) : `$${n.toFixed(2)}`);

/** A tool's price, or its day's rent. */
export function toolCost(t: ToolDef): string {
  return t.price !== undefined ? listed(t.price) : `rent ${listed(t.rent ?? 0)}/day`;
}

/** The tools ticked as had, with one toggled. */
export function toggleTool(have: readonly string[] | undefined, id: string): string[] {
  const list = have ?? [];
  return list.includes(id) ? list.filter((x) => x !== id) : [...list, id];
}

export function toolsSection(
  kits: readonly ToolKit[],
  inputs: Pick<MoveInputs, 'myTools' | 'household'>,
): Section | null {
  if (kits.length === 0) return null;
  const have = new Set(inputs.myTools ?? []);
  const tool = (t: ToolDef) =>
    html`<label class="dp-tool"><input type="checkbox" data-f="tool" data-v="${t.id}"${have.has(t.id) ? html` checked` : ''} aria-label="I have it"> <span>${t.name}</span> <em>${TOOL_BADGES[t.badge]}</em> <b>${toolCost(t)}</b></label>`;
  const kit = (k: ToolKit) =>
    html`<div class="dp-kit"><h4>${k.name}</h4><p>${k.why} · ${link('How-to videos', VIDEO_SEARCH + encodeURIComponent(`${k.name} tools beginner`))}</p>${k.tools.map(tool)}</div>`;
  const toGet = kits.flatMap((k) => k.tools.filter((t) => !have.has(t.id)));
  return {
    title: 'Tools: buy, rent or borrow',
    body: html`<p>The tools this plan needs. Tick what you already have and the shopping list shrinks. Big tools used a day or two are cheaper to rent or borrow${inputs.household === 'village' ? '; in a village, the shared tool shed gets a keeper and a sign-out list' : ''}. ${source(TOOL_LIBRARIES)}</p>
${kits.map(kit)}
${toGet.length ? html`<p><b>Still to get:</b> ${toGet.map((t, i) => html`${i ? ', ' : ''}${t.name} (${toolCost(t)})`)}</p>` : ''}
<p class="dp-note">Rental rates: ${source(RENTAL_SOURCE)}. Tools are in the roadmap under "Everything else".</p>`,
  };
}
