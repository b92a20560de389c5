// The figures an upgrade of an existing house is priced from: electricity prices by state, the
// plug-in solar laws, roof and shade factors, the internet plans for the monthly bills, the
// state greywater rules and the sources. Addresses point at each publisher's own site.
import type { SourceLink } from '../money/loan-table';
import type { RetrofitAnswers, RoofFacing, RoofShade } from './types';

export const RETROFIT_DEFAULTS: Readonly<RetrofitAnswers> = {
  own: 'own',
  home: 'site',
  roof: 'shingle',
  roofAge: 8,
  facing: 'S',
  shade: 'some',
  sqft: 1400,
  heat: 'gas',
  fireplace: false,
  water: 'city',
  waste: 'sewer',
  panel: 200,
  goal: 'bills',
  yard: 'small',
  hoa: false,
  bill: 150,
};

/** Average residential electricity price by state, cents per kWh. */
export const ELEC_CENTS: Readonly<Record<string, number>> = {
  AK: 29.41,
  AL: 16.33,
  AR: 14.37,
  AZ: 15.05,
  CA: 29.75,
  CO: 17.17,
  CT: 24.51,
  DC: 25.98,
  DE: 18.7,
  FL: 14.99,
  GA: 15.9,
  HI: 47.18,
  IA: 17.06,
  ID: 13.37,
  IL: 19.32,
  IN: 17.02,
  KS: 15.47,
  KY: 13.8,
  LA: 12.87,
  MA: 30.48,
  MD: 21.4,
  ME: 32.11,
  MI: 22.99,
  MN: 17.2,
  MO: 16.02,
  MS: 14.43,
  MT: 15.57,
  NC: 14.95,
  ND: 13.31,
  NE: 13.54,
  NH: 27.64,
  NJ: 24.61,
  NM: 16.51,
  NV: 12.72,
  NY: 28.65,
  OH: 19.38,
  OK: 14.82,
  OR: 15.92,
  PA: 21.77,
  RI: 28.18,
  SC: 15.76,
  SD: 15.15,
  TN: 13.42,
  TX: 15.91,
  UT: 13.31,
  VA: 17.64,
  VT: 23.84,
  WA: 14.63,
  WI: 19.41,
  WV: 16.31,
  WY: 14.43,
};
export const ELEC_CENTS_OTHER = 18.16;

/** States whose law lets a plug-in (balcony) solar kit feed an outlet, and its limit. */
export const PLUGIN_SOLAR: Readonly<Record<string, string>> = {
  UT: 'up to 1,200 W (since May 2025)',
  ME: 'up to 1,200 W (from July 2026)',
  MD: 'up to 1,200 W (from July 2026)',
  VT: 'allowed (from July 2026)',
  CO: 'up to 1,920 W (from August 2026)',
  CT: 'allowed (from October 2026)',
  VA: 'up to 1,200 W (from January 2027)',
  CA: 'up to 1,200 W (from January 2027)',
  NH: 'allowed (from January 2027)',
  NJ: 'allowed (from March 2027)',
};

export const FACING_FACTOR: Readonly<Record<RoofFacing, number>> = {
  S: 1,
  SE: 0.95,
  SW: 0.95,
  E: 0.82,
  W: 0.82,
  N: 0.6,
};
export const SHADE_FACTOR: Readonly<Record<RoofShade, number>> = { none: 1, some: 0.85, lots: 0.6 };

export const RETROFIT_SOURCES: Readonly<Record<string, SourceLink>> = {
  solar: {
    label: "pv magazine on EnergySage's 2026 quotes: $2.57/W solar, $1,130/kWh batteries",
    url: 'https://www.pv-magazine-usa.com/',
  },
  elec: {
    label: 'EIA Electric Power Monthly, Table 5.6.A (August 2026)',
    url: 'https://www.eia.gov/electricity/monthly/',
  },
  minisplit: { label: 'HomeGuide, ductless mini-split cost', url: 'https://homeguide.com/' },
  insert: {
    label: 'HomeGuide, wood stove and insert installation cost',
    url: 'https://homeguide.com/',
  },
  plugin: {
    label: 'Bright Saver, is plug-in solar legal in my state?',
    url: 'https://www.brightsaver.org/',
  },
  heatpump: {
    label: 'DOE: heat pumps can cut heating electricity 50% vs furnaces and baseboard',
    url: 'https://www.energy.gov/energysaver/',
  },
};

/** Solar at $2.57 a watt and batteries at $1,130 a kWh installed. */
export const SOLAR_PER_W = 2.57;
export const BATTERY_PER_KWH = 1130;
export const DEFAULT_SUN = 4.5;
/** Panels make this share of their rating over a year. */
export const SOLAR_DERATE = 0.8;
/** Share of the floor area whose roof takes panels, sq ft of roof per panel and kW per panel. */
export const ROOF_USE = 0.45;
export const PANEL_FT2 = 18;
export const PANEL_KW = 0.4;
export const FLAT_ROOF = 0.8;
export const BACKUP_KW = 5;
export const OFFGRID_OVERSIZE = 1.3;
export const PLUGIN_KW = 0.8;

export interface InternetPlan {
  id: string;
  provider: string;
  plan: string;
  monthly: number;
  kind: 'satellite' | '5g';
  note: string;
}

const SELECT_AREAS = 'Select areas only. Kit bought up front.';
const TMO = 'Only where T-Mobile offers home internet at the address.';
const VZ = 'Only where Verizon offers home internet at the address.';

export const INTERNET_PLANS: readonly InternetPlan[] = [
  {
    id: 'starlink-100',
    provider: 'Starlink',
    plan: 'Residential 100 Mbps',
    monthly: 55,
    kind: 'satellite',
    note: SELECT_AREAS,
  },
  {
    id: 'starlink-200',
    provider: 'Starlink',
    plan: 'Residential 200 Mbps',
    monthly: 85,
    kind: 'satellite',
    note: SELECT_AREAS,
  },
  {
    id: 'starlink-max',
    provider: 'Starlink',
    plan: 'Residential Max',
    monthly: 130,
    kind: 'satellite',
    note: 'Works almost anywhere with open sky. Kit bought up front.',
  },
  {
    id: 'tmo-rely',
    provider: 'T-Mobile',
    plan: '5G Home Internet Rely',
    monthly: 50,
    kind: '5g',
    note: TMO,
  },
  {
    id: 'tmo-allin',
    provider: 'T-Mobile',
    plan: '5G Home Internet All-In',
    monthly: 70,
    kind: '5g',
    note: TMO,
  },
  { id: 'vz-5g', provider: 'Verizon', plan: '5G Home', monthly: 50, kind: '5g', note: VZ },
  { id: 'vz-plus', provider: 'Verizon', plan: '5G Home Plus', monthly: 60, kind: '5g', note: VZ },
];

export const INTERNET_SOURCES: readonly SourceLink[] = [
  {
    label: 'FCC National Broadband Map: who serves your address',
    url: 'https://broadbandmap.fcc.gov/',
  },
  { label: 'Starlink pricing (June 2026)', url: 'https://www.starlink.com/' },
  { label: 'BroadbandNow, home internet cost (September 2026)', url: 'https://broadbandnow.com/' },
];

/** States whose greywater rule lets a household water the landscape without a permit. */
export const GREYWATER_RULES: Readonly<Record<string, string>> = {
  AZ: 'Arizona: no permit under 400 gallons a day; drip or flood irrigation only, not on food plants except citrus and nut trees.',
  CA: 'California: a laundry-to-landscape system from one washing machine needs no construction permit if its guidelines are followed.',
  NM: 'New Mexico: no permit under 250 gallons a day for gardening, composting or landscaping, with an overflow and covered tanks.',
  TX: 'Texas: no permit under 400 gallons a day for domestic use on the same residence, with an overflow and labeled tanks.',
};

export const HOUSE_SOURCES: Readonly<Record<string, SourceLink>> = {
  passive: {
    label: 'DOE Energy Saver, passive solar home design',
    url: 'https://www.energy.gov/energysaver/',
  },
  greywater: {
    label: 'Water Wise Group, greywater laws in AZ, CA, NM and TX (June 2024)',
    url: 'https://waterwisegroup.com/',
  },
  septic: { label: 'Angi, septic system cost', url: 'https://www.angi.com/' },
  well: { label: 'CDC, guidelines for testing well water', url: 'https://www.cdc.gov/' },
};
