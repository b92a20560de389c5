// Code tables of the US boundary geometry: state FIPS codes and the county ids whose data live
// under another code.

/** Two-digit state FIPS code → postal abbreviation: the 50 states, DC and the five territories. */
export const STATE_FIPS: Readonly<Record<string, string>> = Object.freeze({
  '01': 'AL',
  '02': 'AK',
  '04': 'AZ',
  '05': 'AR',
  '06': 'CA',
  '08': 'CO',
  '09': 'CT',
  '10': 'DE',
  '11': 'DC',
  '12': 'FL',
  '13': 'GA',
  '15': 'HI',
  '16': 'ID',
  '17': 'IL',
  '18': 'IN',
  '19': 'IA',
  '20': 'KS',
  '21': 'KY',
  '22': 'LA',
  '23': 'ME',
  '24': 'MD',
  '25': 'MA',
  '26': 'MI',
  '27': 'MN',
  '28': 'MS',
  '29': 'MO',
  '30': 'MT',
  '31': 'NE',
  '32': 'NV',
  '33': 'NH',
  '34': 'NJ',
  '35': 'NM',
  '36': 'NY',
  '37': 'NC',
  '38': 'ND',
  '39': 'OH',
  '40': 'OK',
  '41': 'OR',
  '42': 'PA',
  '44': 'RI',
  '45': 'SC',
  '46': 'SD',
  '47': 'TN',
  '48': 'TX',
  '49': 'UT',
  '50': 'VT',
  '51': 'VA',
  '53': 'WA',
  '54': 'WV',
  '55': 'WI',
  '56': 'WY',
  '60': 'AS',
  '66': 'GU',
  '69': 'MP',
  '72': 'PR',
  '78': 'VI',
});

/** Postal abbreviation → two-digit state FIPS code. */
export const ABBR_TO_FIPS: Readonly<Record<string, string>> = Object.freeze(
  Object.fromEntries(Object.entries(STATE_FIPS).map(([fips, abbr]) => [abbr, fips])),
);

/**
 * Geometry county id → the pack county code whose data it shows. Connecticut's eight old
 * counties became nine planning regions, and Alaska's Valdez-Cordova was split; the boundary
 * files still draw the old areas.
 */
export const FIPS_ALIAS: Readonly<Record<string, string>> = Object.freeze({
  '09001': '09190',
  '09003': '09110',
  '09005': '09160',
  '09007': '09130',
  '09009': '09170',
  '09011': '09180',
  '09013': '09110',
  '09015': '09150',
  '02261': '02066',
});

/** The geometry ids whose data are borrowed from another code, and so only approximate. */
export const APPROX_ALIAS: ReadonlySet<string> = new Set(Object.keys(FIPS_ALIAS));

/** Country code → the boundary module of that country's areas. */
export const COUNTRY_GEO: Readonly<Record<string, string>> = Object.freeze({
  ca: 'ca-divisions-lcc',
  au: 'au-lgas-albers',
  uk: 'uk-lads-albers',
  nz: 'nz-tas-albers',
  ie: 'ie-las-albers',
  mx: 'mx-states-albers',
  jp: 'jp-prefs-albers',
  pt: 'pt-municipios-albers',
  it: 'it-provinces-albers',
  fr: 'fr-depts-albers',
  za: 'za-districts-albers',
});

export const US_GEO = 'counties-albers-10m';
