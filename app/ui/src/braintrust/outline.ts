// A thinker's claims as nested disclosures: the primary claims numbered and open, deeper ones
// closed.
import { el } from '../lib';
import { claimCards, factCards, kindTag } from './claim-map';
import { themeClass } from './themes';
import type { Claim, Sources, ThinkerFile } from './types';

function claimDetails(
  file: ThinkerFile,
  claim: Claim,
  sources: Sources,
  n: number | null,
  depth: number,
): HTMLElement {
  return el(
    'details',
    { class: 'bt-outline-claim', open: depth === 1, dataset: { id: claim.id } },
    el(
      'summary',
      null,
      n === null ? null : el('span', { class: 'bt-num' }, String(n)),
      el('span', { class: 'bt-dot ' + themeClass(claim.theme) }),
      el('span', { class: 'bt-outline-title' }, claim.title),
      kindTag(claim.kind),
    ),
    el('p', { class: 'bt-detail-claim' }, claim.claim),
    claimCards(file, claim, sources),
    factCards(file, claim, sources),
    claim.children.map((c) => claimDetails(file, c, sources, null, depth + 1)),
  );
}

export function ClaimOutline(file: ThinkerFile, sources: Sources): HTMLElement {
  return el(
    'div',
    { class: 'bt-outline' },
    file.claims.map((c, i) => claimDetails(file, c, sources, i + 1, 1)),
  );
}
