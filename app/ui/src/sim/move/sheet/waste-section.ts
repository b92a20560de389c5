// "Waste and drinking water": the lot's greywater, toilet, well, rainwater and trash checks.
import { html } from '../../panels/html';
import { wasteWaterChecks } from '../retrofit/checks';
import { checkRows, dotSummary } from './check-rows';
import type { Section } from './organise';
import type { SheetCore } from './core';

export function wasteSection(s: SheetCore): Section {
  const checks = wasteWaterChecks(s.host.scene(), s.host.county());
  return {
    title: 'Waste and drinking water',
    summary: dotSummary(checks),
    body: html`${checkRows(checks)}`,
  };
}
