// The Brain Trust's themes and claim kinds: labels, short labels and colours.
import type { ClaimKind } from './types';

export interface BrainTrustTheme {
  id: string;
  label: string;
  short: string;
  colour: string;
}

/** In display order; the class "t-" + id carries the colour. */
export const BRAIN_TRUST_THEMES: readonly BrainTrustTheme[] = [
  { id: 'energy', label: 'Energy & resource limits', short: 'Energy', colour: '#d9a441' },
  { id: 'economy', label: 'Money, debt & growth', short: 'Economy', colour: '#b5764a' },
  { id: 'complexity', label: 'Complexity & collapse', short: 'Complexity', colour: '#c8553d' },
  { id: 'ecology', label: 'Ecology & overshoot', short: 'Ecology', colour: '#5b6b3a' },
  { id: 'food', label: 'Food, soil & land', short: 'Food & land', colour: '#7f9a3c' },
  { id: 'society', label: 'Society & institutions', short: 'Society', colour: '#7a6a94' },
  { id: 'technology', label: 'Technology & tools', short: 'Technology', colour: '#6e9fb5' },
  { id: 'household', label: 'Household & self-reliance', short: 'Household', colour: '#2f5d3a' },
  { id: 'community', label: 'Community & place', short: 'Community', colour: '#4f8a7a' },
  { id: 'family', label: 'Family, men & women', short: 'Family', colour: '#b56a7d' },
  { id: 'meaning', label: 'Meaning & the good life', short: 'Meaning', colour: '#8a7a4a' },
];

/** The class of the root and of items without a theme. */
export const ROOT_THEME = 't-root';
export const NO_THEME = 't-none';

/** The short label of a theme id; an unknown id has none. */
export function themeShort(id: string | undefined): string {
  return BRAIN_TRUST_THEMES.find((t) => t.id === id)?.short ?? '';
}

/** "t-" + a known theme id, else the theme-less class. */
export function themeClass(id: string | undefined): string {
  return id && BRAIN_TRUST_THEMES.some((t) => t.id === id) ? 't-' + id : NO_THEME;
}

export const CLAIM_KINDS: Readonly<Record<ClaimKind, string>> = {
  diagnosis: "What's happening",
  prognosis: 'Where it leads',
  prescription: 'What to do',
};
