// The designer's disclaimer under the math panel and the shopping list.
import { html } from './html';

export const DISCLAIMER_LEAD = 'Estimates and advice, not a guarantee';
export const DISCLAIMER_REST =
  'prices, sizes, codes and rules change and vary by place. Get real quotes from licensed contractors, and confirm with your building department, an engineer or a surveyor before you buy or build.';

/** The lead in bold with its period, then the rest with its first letter in upper case. */
export const DISCLAIMER_HTML = html`<b>${DISCLAIMER_LEAD}.</b> ${DISCLAIMER_REST.charAt(0).toUpperCase() + DISCLAIMER_REST.slice(1)}`;
