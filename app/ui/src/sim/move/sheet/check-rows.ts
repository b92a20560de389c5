// Rows of checks with their status dots, texts and source links, as the card's sections list
// them, and the summary line of a section marked with dots.
import { html, type Html } from '../../panels/html';
import { dotCounts, statusDot } from '../helpers/dots';
import { link } from './links';

export interface CheckRow {
  level: string;
  title: string;
  text: string;
  links?: readonly { label: string; url?: string }[];
}

/** A status dot. */
export const dotMark = (status: string): Html =>
  html`<i class="dp-dot is-${statusDot(status)}" aria-hidden="true"></i>`;

/** One row a check: dot, title, text and its links. */
export function checkRows(rows: readonly CheckRow[]): Html[] {
  return rows.map(
    (r) =>
      html`<div class="dp-check">${dotMark(r.level)}<b>${r.title}</b> <span>${r.text}</span>${(r.links ?? []).map((l) => html` <span class="dp-src">${link(l.label, l.url)}</span>`)}</div>`,
  );
}

/** "<n> problem, <n> to check, …" of the rows' dots. */
export const dotSummary = (rows: readonly { level: string }[]): string =>
  dotCounts(rows.map((r) => r.level)).join(', ');
