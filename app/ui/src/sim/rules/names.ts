// How the rules write things and lengths in their texts: a catalog name shortened to what a person
// would call it, with or without "the", and a length in feet and metres.
import type { CatalogItem } from '../types';
import { M_TO_FT } from '../units';

export const M_PER_FT = 1 / M_TO_FT;
/** Below this many metres a length shows one decimal. */
const WHOLE_METRES_FROM = 9.95;
/** Rounding down or up forgives float noise this small (24 ft must not read 23 ft). */
const EPS = 1e-6;

const PARENS = /\s*\([^)]*\)/g;
const WITH_TAIL = /\s+(w\/|with)\s.*$/i;
const SIZE_BY = /\s+\d+(\.\d+)?\s*(ft|gal|W|kW)?\s*[×x]\s*\d.*$/;
const SIZE_TAIL = /\s+\d+(\.\d+)?\s*-?(ft|gal)\b.*$/;
const AFTER_COMMA = /,(?!\d{3}).*$/;
const BRANDS =
  /^(EcoFlow|Nature's|Mr\.|Camplux|Renogy|Reliance|GoSun|Runaway|Trelino|Alpicool|HomeBiogas)/;
const CAMEL_BRAND = /^[A-Z][a-z]+[A-Z]/;
const TWO_CAPITALS = /^[A-Z]{2}/;
const TWO_WORDS = /^[A-Z][\w'-]*\s+[A-Z]/;

/** A catalog name cut to the thing itself: no brackets, sizes, "with …" tails or comma tails. */
export function shortName(name: string): string {
  let s = name.replace(PARENS, '').trim();
  s = s.replace(WITH_TAIL, '').replace(SIZE_BY, '').replace(SIZE_TAIL, '').replace(AFTER_COMMA, '');
  s = s.trim();
  const plus = s.split(/\s*\+\s*/);
  if (plus.length > 1) s = plus[0].includes(' ') ? plus[0] : plus.join(' and ');
  return s.trim();
}

/** The name as a sentence names it: "the rain barrel", "EcoFlow DELTA Pro", "your well". */
export function theName(item: Pick<CatalogItem, 'name'> | string): string {
  const s = shortName(typeof item === 'string' ? item : item.name);
  if (/^your\b/i.test(s)) return 'your' + s.slice(4);
  if (BRANDS.test(s) || CAMEL_BRAND.test(s)) return s;
  if (TWO_CAPITALS.test(s) || TWO_WORDS.test(s)) return `the ${s}`;
  return `the ${s.charAt(0).toLowerCase()}${s.slice(1)}`;
}

/** The first letter in capitals, for a name that starts a sentence. */
export function capital(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

export type Rounding = 'round' | 'down' | 'up';

function rounded(v: number, how: Rounding, step = 1): number {
  const x = v / step;
  const r =
    how === 'down' ? Math.floor(x + EPS) : how === 'up' ? Math.ceil(x - EPS) : Math.round(x);
  return r * step;
}

/** "25 ft (7.6 m)": feet whole, metres with one decimal below 9.95 m. */
export function lengthText(metres: number, how: Rounding = 'round'): string {
  const m = Math.max(0, metres);
  const ft = Math.max(0, rounded(m * M_TO_FT, how));
  const mt = m < WHOLE_METRES_FROM ? rounded(m, how, 0.1).toFixed(1) : String(rounded(m, how));
  return `${ft} ft (${mt} m)`;
}

/** Whole feet of a length in metres, rounded. */
export function feet(metres: number): number {
  return Math.round(metres * M_TO_FT);
}

/** "a", "a and b", "a, b and c". */
export function listText(parts: readonly string[]): string {
  if (parts.length <= 1) return parts.join('');
  return `${parts.slice(0, -1).join(', ')} and ${parts[parts.length - 1]}`;
}
