// The warning card's markup: the issue's icon, title and text, its remedies, and the footer with
// the source, the advice badge, the count of further issues and the switch that silences the rule.
import { html, iconMarkup, type Html } from '../panels/html';
import { simIcon } from '../panels/icons';
import type { PlacementIssue } from '../rules/types';

export const ADVICE_BADGE = 'Estimates and advice, not a guarantee';
const ADVICE_TIP =
  'Advice from codes and guides, not a design: confirm with your building department or a licensed contractor';

export function warnCardHtml(issue: PlacementIssue, more: number, mounted: boolean): Html {
  const acts = issue.acts.filter((a) => !(mounted && a.id === 'move'));
  return html`<div class="sim-warn-card is-${issue.level}" role="alertdialog" aria-label="${issue.title}">
<div class="sim-warn-h">${iconMarkup(simIcon(issue.icon, 18))}<b>${issue.title}</b><button type="button" class="sim-warn-x" data-warn="keep" aria-label="Close">×</button></div>
<p class="sim-warn-text">${issue.text}</p>
<div class="sim-warn-acts">${acts.map(
    (a, i) =>
      html`<button type="button" class="sim-act${i === 0 && a.id !== 'keep' ? ' is-primary' : ''}" data-warn="${a.id}">${a.label}</button>`,
  )}</div>
<div class="sim-warn-foot"><a href="${issue.src.url}" data-warn="source" title="${issue.src.label}">Source</a><span class="sim-warn-badge" title="${ADVICE_TIP}">${ADVICE_BADGE}</span>${
    more > 0 &&
    html`<span class="sim-warn-more">${iconMarkup(simIcon('help', 14))}+${more} more under</span>`
  }<button type="button" class="sim-warn-off" data-warn="off">Don't warn me about this again</button></div>
</div>`;
}
