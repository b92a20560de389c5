// The loans a move plan offers, the credit tiers that seed them, and where the rates come from.
// Addresses point at each publisher's own site; the figures are as published on the dates named.
import type { StepId } from '../types';

export interface SourceLink {
  label: string;
  url: string;
}

export interface LoanKind {
  id: string;
  title: string;
  step: StepId;
  /** Percent a year. */
  rate: number;
  years: number;
  downPct: number;
  /** Largest principal, dollars. */
  max?: number;
  source: SourceLink;
  about: string;
}

const MOSSY_OAK: SourceLink = {
  label: 'Mossy Oak Properties, financing land (July 2026)',
  url: 'https://www.mossyoakproperties.com/',
};

export const LOAN_KINDS: readonly LoanKind[] = [
  {
    id: 'land-loan',
    title: 'Land loan',
    step: 'land',
    rate: 9,
    years: 10,
    downPct: 30,
    source: MOSSY_OAK,
    about: 'Banks and farm credit lenders: about 8–10% for raw land, 30–50% down, 5–15 years.',
  },
  {
    id: 'owner-finance',
    title: 'Owner financing',
    step: 'land',
    rate: 7,
    years: 10,
    downPct: 20,
    source: MOSSY_OAK,
    about: 'The seller carries the loan: about 5–9%, 10–30% down, 5–20 years. Ask on any listing.',
  },
  {
    id: 'rv-loan',
    title: 'RV loan',
    step: 'home',
    rate: 7.5,
    years: 10,
    downPct: 10,
    source: { label: 'Bankrate, RV loan rates', url: 'https://www.bankrate.com/' },
    about:
      'For a tiny house on wheels certified as an RV. Lenders advertise from about 6.2% with excellent credit; terms run 5–12 years.',
  },
  {
    id: 'home-loan',
    title: 'Construction-to-permanent loan',
    step: 'home',
    rate: 7.6,
    years: 30,
    downPct: 10,
    source: {
      label:
        'Bankrate, construction-to-permanent loans (April 2026); Freddie Mac 30-year average 7.32% (Oct 22, 2026)',
      url: 'https://www.bankrate.com/',
    },
    about:
      'One loan pays the builder, then turns into a 30-year mortgage: conventional about 5–20% down, FHA from 3.5%, VA none. Rates run a little over the 30-year average (7.32% on Oct 22, 2026).',
  },
  {
    id: 'solar-loan',
    title: 'Solar or personal loan',
    step: 'power',
    rate: 10,
    years: 7,
    downPct: 0,
    source: {
      label: 'NerdWallet, solar financing (April 2026)',
      url: 'https://www.nerdwallet.com/',
    },
    about:
      'Usually an unsecured personal loan: about 6–36% APR depending on credit, 2–7 years (a few lenders go to 20).',
  },
  {
    id: 'fsa-micro',
    title: 'FSA microloan',
    step: 'garden',
    rate: 5.375,
    years: 7,
    downPct: 0,
    max: 50000,
    source: {
      label: 'USDA FSA, current loan rates (October 2026)',
      url: 'https://www.fsa.usda.gov/',
    },
    about:
      'For people starting to farm: up to $50,000 at 5.375% (operating, October 2026), up to 7 years for equipment or livestock. Apply at your county FSA office.',
  },
];

/** What a loan choice may say: rate %, years, down %. */
export const LOAN_LIMITS = {
  rate: [0, 40],
  years: [1, 30],
  downPct: [0, 90],
} as const;

export type TierId = 'excellent' | 'good' | 'fair' | 'poor';

export interface CreditTier {
  id: TierId;
  label: string;
  sub: string;
  land: { loan: string; rate: number; downPct: number };
  /** Null: no RV lender at this tier. */
  rvRate: number | null;
  solarRate: number | null;
  home: { loan: string; rate: number; downPct: number };
}

export const CREDIT_TIERS: readonly CreditTier[] = [
  {
    id: 'excellent',
    label: 'Excellent',
    sub: '740 and up',
    land: { loan: 'land-loan', rate: 8, downPct: 30 },
    rvRate: 6.75,
    solarRate: 8,
    home: { loan: 'home-loan', rate: 7.25, downPct: 10 },
  },
  {
    id: 'good',
    label: 'Good',
    sub: '680 to 739',
    land: { loan: 'land-loan', rate: 9, downPct: 30 },
    rvRate: 9,
    solarRate: 12.4,
    home: { loan: 'home-loan', rate: 7.6, downPct: 10 },
  },
  {
    id: 'fair',
    label: 'Fair',
    sub: '620 to 679',
    land: { loan: 'owner-finance', rate: 9, downPct: 20 },
    rvRate: 14,
    solarRate: 20,
    home: { loan: 'home-loan', rate: 7.9, downPct: 3.5 },
  },
  {
    id: 'poor',
    label: 'Rebuilding',
    sub: 'under 620',
    land: { loan: 'owner-finance', rate: 9, downPct: 30 },
    rvRate: null,
    solarRate: null,
    home: { loan: 'home-loan', rate: 8.5, downPct: 10 },
  },
];

/** The rate sources shown with the credit tiers. */
export const RATE_SOURCES: readonly SourceLink[] = [
  MOSSY_OAK,
  { label: 'SuperMoney, land loans (April 2026)', url: 'https://www.supermoney.com/' },
  { label: 'The Van Smith, RV loan rate bands (2026)', url: 'https://thevansmith.com/' },
  { label: 'Bankrate, personal loan rates (October 2026)', url: 'https://www.bankrate.com/' },
  {
    label: 'Bankrate, construction-to-permanent loans (April 2026)',
    url: 'https://www.bankrate.com/',
  },
  {
    label: 'The Mortgage Reports, Freddie Mac weekly survey (Oct 22, 2026)',
    url: 'https://themortgagereports.com/',
  },
];

/** The steps a build style hands to contractors. */
export const PRO_STEPS: readonly StepId[] = [
  'home',
  'toilet',
  'water',
  'power',
  'kitchen',
  'sleep',
  'garden',
  'income',
  'other',
];
export const MIX_PRO_STEPS: readonly StepId[] = ['power', 'kitchen'];
