// "Security during the build": keeping gear safe on empty land, sized to what is still to buy.
import { html } from '../../panels/html';
import { buildSecurity } from '../helpers/security';
import { SECURITY_INTRO } from '../helpers/security-table';
import type { PlacedForRoad } from '../roadmap';
import type { RoadmapStep } from '../types';
import { source } from './links';
import type { Section } from './organise';

/** The builder of a shed, which locks gear up while the home is built. */
const SHED_BUILDER = 'shed';

/** The cost of the steps not yet bought or had. */
export function unboughtCost(steps: readonly Pick<RoadmapStep, 'cost' | 'mark'>[]): number {
  return steps.reduce((sum, s) => sum + (s.mark ? 0 : s.cost), 0);
}

export function securitySection(
  steps: readonly Pick<RoadmapStep, 'cost' | 'mark'>[],
  placed: readonly PlacedForRoad[],
): Section {
  const hasShed = placed.some((p) => p.item.builder === SHED_BUILDER);
  const rows = buildSecurity(unboughtCost(steps), hasShed);
  return {
    title: 'Security during the build',
    body: html`<p>${SECURITY_INTRO}</p>
${rows.map((r) => html`<div class="dp-sec"><b>${r.title}</b> <span>${r.cost}</span><p>${r.text} ${source(r.source)}</p></div>`)}`,
  };
}
