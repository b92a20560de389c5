// Small helpers the places view and the marketplace pages share: price text, letter grades,
// state score medians, the states list, the plan's preferences, share links and the checks that
// keep member-typed addresses and pictures safe.
import { geoAlbersUsa, type GeoProjection } from 'd3';
import { STATE_FIPS } from '../geo/codes';
import { el, formatMoney, isDesktop, readJourney } from '../lib';
import { APP_URL } from '../lib/config';
import { countyMetrics, listStates } from '../lib/bridge';
import type { StateRow } from '../lib/types';
import type { Listing } from './records';

export const GRADE_TITLE = 'Solvane Score';
export const MONTH_SUFFIX = ' / month';

/** The dollar amount when there is a price; else "Visit" for a community and "Ask" for the rest. */
export function priceText(listing: Pick<Listing, 'price_usd' | 'kind'>): string {
  if (typeof listing.price_usd === 'number' && Number.isFinite(listing.price_usd))
    return formatMoney(listing.price_usd);
  return listing.kind === 'community' ? 'Visit' : 'Ask';
}

/** True for a rental with a price: the pages add " / month". */
export function isMonthly(listing: Pick<Listing, 'price_usd' | 'offer'>): boolean {
  return listing.offer === 'rent' && typeof listing.price_usd === 'number';
}

const GRADE_FLOORS: ReadonlyArray<readonly [number, string]> = [
  [6.5, 'A'],
  [5.5, 'B'],
  [4.5, 'C'],
  [3.5, 'D'],
];

/** "A" from 6.5, "B" from 5.5, "C" from 4.5, "D" from 3.5, else "F"; null without a score. */
export function gradeLetter(score: number | null | undefined): string | null {
  if (typeof score !== 'number' || !Number.isFinite(score)) return null;
  for (const [floor, letter] of GRADE_FLOORS) if (score >= floor) return letter;
  return 'F';
}

/** A small chip styled by its letter, or null for no letter. */
export function gradeChip(letter: string | null, title = GRADE_TITLE): HTMLSpanElement | null {
  if (letter === null) return null;
  return el(
    'span',
    { class: 'grade grade-' + letter.toLowerCase(), title, 'aria-label': `${title} ${letter}` },
    letter,
  );
}

/** The true median (the mean of the middle two for an even count); null for none. */
export function median(values: readonly number[]): number | null {
  if (values.length === 0) return null;
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const FIPS_TO_STATE: ReadonlyMap<string, string> = new Map(Object.entries(STATE_FIPS));

/** State postal code → median overall score of its counties (values that are not numbers skipped). */
export function mediansByState(
  values: Record<string, number | string | null>,
): Map<string, number> {
  const byState = new Map<string, number[]>();
  for (const [fips, value] of Object.entries(values)) {
    if (typeof value !== 'number' || !Number.isFinite(value)) continue;
    const state = FIPS_TO_STATE.get(fips.slice(0, 2));
    if (!state) continue;
    let list = byState.get(state);
    if (!list) byState.set(state, (list = []));
    list.push(value);
  }
  const out = new Map<string, number>();
  for (const [state, list] of byState) {
    const m = median(list);
    if (m !== null) out.set(state, m);
  }
  return out;
}

/** Keeps one load's answer once it succeeds; a failure answers the fallback and is retried next time. */
function keptOnSuccess<T>(load: () => Promise<T>, fallback: () => T): () => Promise<T> {
  let kept: Promise<T> | null = null;
  return () => {
    if (kept) return kept;
    const pending = load();
    kept = pending;
    return pending.catch(() => {
      if (kept === pending) kept = null;
      return fallback();
    });
  };
}

/** Median county score of each state, from one metric call. */
export const stateMedians: () => Promise<Map<string, number>> = keptOnSuccess(
  async () => mediansByState((await countyMetrics('score_overall')).values ?? {}),
  () => new Map(),
);

/** The pack's states. */
export const statesList: () => Promise<StateRow[]> = keptOnSuccess(
  async () => {
    const rows = await listStates();
    return Array.isArray(rows) ? rows : [];
  },
  () => [],
);

export interface PlanPreferences {
  state: string | null;
  dwelling: string | null;
}

/** The plan's two-letter state and its dwelling, from the journey record; nulls when unreadable. */
export function planPreferences(): PlanPreferences {
  const { state, dwelling } = readJourney();
  const code = typeof state === 'string' ? state.trim().toUpperCase() : '';
  return {
    state: /^[A-Z]{2}$/.test(code) ? code : null,
    dwelling: typeof dwelling === 'string' && dwelling.trim() !== '' ? dwelling.trim() : null,
  };
}

/**
 * The address an absolute http(s) URL names, or null for anything else: member-typed addresses
 * open only as web pages.
 */
export function webAddress(url: unknown): string | null {
  if (typeof url !== 'string' || url.trim() === '') return null;
  try {
    const parsed = new URL(url.trim());
    return parsed.protocol === 'http:' || parsed.protocol === 'https:' ? parsed.href : null;
  } catch {
    return null;
  }
}

/** A photo as `imageOrFigure` may show it: https pictures and "fig:" names; anything else is null. */
export function safePhoto(photo: unknown): string | null {
  if (typeof photo !== 'string') return null;
  if (photo.startsWith('fig:')) return photo;
  try {
    return new URL(photo).protocol === 'https:' ? photo : null;
  } catch {
    return null;
  }
}

export type ShareResult = 'shared' | 'copied' | 'failed';

export interface ShareEnvironment {
  desktop: boolean;
  appUrl: string;
  pageUrl: string;
  share?: ((data: { title: string; url: string }) => Promise<void>) | undefined;
  copy?: ((text: string) => Promise<void>) | undefined;
}

/** The address of a route: the web application's inside the shell, else this page's. */
export function shareAddress(
  route: string,
  env: Pick<ShareEnvironment, 'desktop' | 'appUrl' | 'pageUrl'>,
): string {
  const base = env.desktop ? env.appUrl : env.pageUrl.split('#')[0];
  return base + '#' + route;
}

function pageEnvironment(): ShareEnvironment {
  const nav = typeof navigator === 'undefined' ? undefined : navigator;
  return {
    desktop: isDesktop,
    appUrl: APP_URL,
    pageUrl: typeof location === 'undefined' ? '' : location.href,
    // The system share sheet is a browser's; inside the shell the link is copied.
    share: !isDesktop && typeof nav?.share === 'function' ? (data) => nav.share(data) : undefined,
    copy: nav?.clipboard ? (text) => nav.clipboard.writeText(text) : undefined,
  };
}

/** Shares a route's address through the share sheet when there is one, else copies it. */
export async function shareLink(
  title: string,
  route: string,
  env: ShareEnvironment = pageEnvironment(),
): Promise<ShareResult> {
  const url = shareAddress(route, env);
  if (env.share) {
    try {
      await env.share({ title, url });
      return 'shared';
    } catch (e) {
      // Closing the sheet is the user's choice, not a failure.
      if (e instanceof Error && e.name === 'AbortError') return 'shared';
    }
  }
  if (!env.copy) return 'failed';
  try {
    await env.copy(url);
    return 'copied';
  } catch {
    return 'failed';
  }
}

/** Albers USA at scale 1300 about (487.5, 305): the map frame pins are placed in. */
export function pinProjection(): GeoProjection {
  return geoAlbersUsa().scale(1300).translate([487.5, 305]);
}

/** "Sample listing · " cut from the front of a title. */
export const SAMPLE_LISTING_PREFIX = 'Sample listing · ';
export function cleanTitle(title: string): string {
  return title.startsWith(SAMPLE_LISTING_PREFIX)
    ? title.slice(SAMPLE_LISTING_PREFIX.length)
    : title;
}

/** True for a preview sample: its title begins "Sample listing" or "Sample post". */
export function isSampleTitle(title: string): boolean {
  return title.startsWith('Sample listing') || title.startsWith('Sample post');
}
