// The pioneers: people who lived a small, self-reliant life before the user and wrote or filmed
// about it. One table shared by the pioneers page, the Brain Trust, the command palette and the
// master plan, with the drawn monogram that stands in for every portrait (we show no photographs
// or likenesses of real people). The rows are in pioneer-rows.ts; the page is thinkers.ts, so the
// table's readers never load it.
import '@fontsource/fraunces/latin-400-italic.css';
import { el, escapeHtml, htmlToElement } from '../lib/dom';
import { PIONEER_ROWS } from './pioneer-rows';
import type { Pioneer } from './pioneer-types';

export type { Pioneer, PioneerLink, PioneerPhoto, PioneerWork } from './pioneer-types';

/** The pioneer themes in display order, with the labels the page's tabs and tags show. */
export const PIONEER_THEMES: readonly { id: string; label: string }[] = [
  { id: 'nomad', label: 'Life on wheels' },
  { id: 'tiny', label: 'Tiny homes' },
  { id: 'permaculture', label: 'Permaculture' },
  { id: 'homestead', label: 'Homesteading' },
  { id: 'degrowth', label: 'Enough & degrowth' },
  { id: 'nature', label: 'Nature & place' },
  { id: 'build', label: 'Build it yourself' },
];

/** The pioneers in display order. */
export const PIONEERS: readonly Pioneer[] = PIONEER_ROWS;

export const PIONEERS_BY_ID: ReadonlyMap<string, Pioneer> = new Map(PIONEERS.map((p) => [p.id, p]));

const PARENTHESISED = /\([^)]*\)/g;
const CAPITALISED = /^[A-Z]/;

/**
 * Two letters for a name: the first and last capitalised words' first letters ("Helen & Scott
 * Nearing" → "HN"), else the first two characters of the one word, or of the whole name when no
 * word is capitalised ("bell hooks" → "BE"). Nicknames in brackets are left out.
 */
export function initials(name: string): string {
  const words = name
    .replace(PARENTHESISED, ' ')
    .replace(/&/g, ' ')
    .split(/\s+/)
    .filter((w) => CAPITALISED.test(w));
  if (words.length >= 2) return (words[0][0] + words[words.length - 1][0]).toUpperCase();
  return (words[0] ?? name).slice(0, 2).toUpperCase();
}

const MONOGRAM_HUES = [152, 132, 40, 168, 96, 24, 190] as const;
const SUN_X = 140;
const SUN_SPREAD = 30;

/** The id's 32-bit string hash (a × 31 + code unit): the same id always draws the same colours. */
function idHash(id: string): number {
  let a = 0;
  for (const c of id) a = (Math.imul(a, 31) + c.charCodeAt(0)) >>> 0;
  return a;
}

/**
 * The drawn monogram that stands in for a portrait: hills in one of seven hues, a sun and a small
 * house behind the initials. Name and initials are escaped: the text is markup.
 */
export function monogramSvg(person: { id: string; name: string }, size = 200): string {
  const a = idHash(person.id);
  const h = MONOGRAM_HUES[a % MONOGRAM_HUES.length];
  const sx = SUN_X + (a % SUN_SPREAD);
  return (
    `<svg class="mono" viewBox="0 0 200 200" width="${size}" height="${size}" role="img" ` +
    `aria-label="${escapeHtml(person.name + ' (illustration)')}" xmlns="http://www.w3.org/2000/svg">` +
    `<rect width="200" height="200" fill="hsl(${h} 30% 22%)"/>` +
    `<circle cx="${sx}" cy="62" r="18" fill="#e8b64c" opacity=".85"/>` +
    `<path d="M0 150 C40 120 70 128 100 140 S160 118 200 132 V200 H0Z" fill="hsl(${h} 32% 30%)"/>` +
    `<path d="M0 172 C50 150 90 162 130 166 S180 156 200 160 V200 H0Z" fill="hsl(${h} 34% 38%)"/>` +
    '<path d="M38 158 l12 -10 12 10 v12 h-24z" fill="none" stroke="#ede9da" stroke-width="1.6" ' +
    'stroke-linejoin="round" opacity=".75"/>' +
    '<text x="100" y="112" text-anchor="middle" font-family="Fraunces, Georgia, serif" ' +
    `font-style="italic" font-size="64" fill="#ede9da">${escapeHtml(initials(person.name))}</text>` +
    '</svg>'
  );
}

/** A person's portrait: the photograph when there is one, else the monogram in a sized span. */
export function pioneerPortrait(
  person: Pick<Pioneer, 'id' | 'name' | 'photo'>,
  size = 64,
  extraClass = '',
): HTMLElement {
  const cls = extraClass ? ' ' + extraClass : '';
  if (person.photo) {
    return el('img', {
      class: 'th-img' + cls,
      src: '/' + person.photo.file,
      alt: 'Portrait of ' + person.name,
      width: String(size),
      height: String(size),
      loading: 'lazy',
    });
  }
  return el(
    'span',
    {
      class: 'th-img th-mono' + cls,
      style: { width: size + 'px', height: size + 'px' },
      role: 'img',
      'aria-label': person.name + ' (illustrated monogram)',
    },
    htmlToElement<SVGSVGElement>(monogramSvg(person, size)),
  );
}
