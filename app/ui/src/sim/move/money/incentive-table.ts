// Tax breaks and grants a move plan may qualify for: the states that exempt solar from property
// tax, the farm-use programs, and the sources. Addresses point at each organisation's own site.
import type { SourceLink } from './loan-table';

/** States that leave solar out of a home's taxed value; a note where the exemption is limited. */
export const SOLAR_PROPERTY_EXEMPT: Readonly<Record<string, string | null>> = {
  AZ: null,
  CO: null,
  CT: null,
  DC: null,
  FL: null,
  HI: null,
  IL: null,
  IN: null,
  LA: null,
  ME: null,
  MD: null,
  MA: null,
  MI: null,
  MN: null,
  MO: null,
  NJ: null,
  NM: null,
  NC: null,
  OR: null,
  RI: null,
  TX: null,
  WI: null,
  CA: 'Only for systems in place before January 1, 2027.',
  IA: 'For 5 years.',
  KS: 'For 10 years.',
  MT: 'For 10 years.',
  NY: 'For 15 years, unless your town opted out.',
  ND: 'For 5 years.',
  SD: 'Part of the added value (up to $50,000 or 70%).',
  TN: '87.5% of the added value.',
  VT: 'Systems up to 50 kW.',
  VA: '80% for 5 years, then 70%, then 60% (or more, where the county chooses).',
  AK: 'Only where the city or borough offers it.',
  NH: 'Only where the town offers it.',
  OH: 'Only some projects; ask the county auditor.',
};

/** The property tax rate assumed where the county's is not on file. */
export const TYPICAL_PROPERTY_TAX = 0.01;

/** States with a farm-use value for property tax: the least acres (null: none) and the rule. */
export const FARM_PROGRAMS: Readonly<Record<string, { minAcres: number | null; note: string }>> = {
  TN: { minAcres: 15, note: "Tennessee's greenbelt program needs at least 15 acres of farmland." },
  KY: {
    minAcres: 10,
    note: 'Kentucky needs 10 acres for farming (5 for horticulture) and farm income.',
  },
  NC: {
    minAcres: 10,
    note: 'North Carolina needs 10 acres in farming (5 for horticulture) and farm income.',
  },
  VA: { minAcres: 5, note: 'Virginia counties that offer land-use value need 5 acres in farming.' },
  TX: {
    minAcres: null,
    note: 'Texas needs the land in farm use for 5 of the last 7 years; counties set the rest.',
  },
  FL: {
    minAcres: null,
    note: 'Florida needs the land in good-faith commercial farming; no set minimum.',
  },
};

/** Things on the lot that make it a small farm. */
export const FARM_BUILDERS = new Set(['coop', 'goats', 'pigs', 'bed', 'fruitguild', 'greenhouse']);
/** A hoop greenhouse's floor, sq ft, and the low end of the high-tunnel help per sq ft. */
export const GREENHOUSE_FT2 = 200;
export const EQIP_PER_FT2 = 5;
export const TEXAS_RAIN_RATE = 6.25;

export const INCENTIVE_SOURCES: Readonly<Record<string, SourceLink>> = {
  solarSales: {
    label: 'EcoWatch, solar tax exemptions by state',
    url: 'https://www.ecowatch.com/',
  },
  solarProp: {
    label: 'Palmetto solar sales and property tax exemption guide',
    url: 'https://palmetto.com/',
  },
  rain: { label: 'Texas Tax Code §151.355', url: 'https://statutes.capitol.texas.gov/' },
  eqip: { label: 'USDA NRCS, high tunnels', url: 'https://www.nrcs.usda.gov/' },
  assessor: { label: "Your county assessor's office", url: 'https://www.usa.gov/' },
  reap: { label: 'USDA Rural Development, REAP', url: 'https://www.rd.usda.gov/' },
  ended: { label: 'IRS, changes to 25D under Public Law 119-21', url: 'https://www.irs.gov/' },
  salesTax: {
    label: 'Tax Foundation, state sales tax rates (July 2026)',
    url: 'https://taxfoundation.org/',
  },
};
