// Whether the county's zoning takes a home: its minimum floor area and, for a home on wheels, its
// rule for tiny houses as full-time dwellings.
import type { HomeKind } from './homes';

export interface ZoningVerdict {
  level: 'ok' | 'no' | 'check' | 'unknown';
  text: string;
}

export interface ZoningCounty {
  min_sq_ft?: number | null;
  thow_status?: string | null;
}

export function zoningVerdict(
  home: Pick<HomeKind, 'ft2' | 'onWheels'>,
  county: ZoningCounty | null | undefined,
): ZoningVerdict {
  const min = county?.min_sq_ft ?? 0;
  if (min > 0 && home.ft2 < min)
    return {
      level: 'no',
      text: `Smaller than the county's ${min.toLocaleString('en-US')} sq ft minimum.`,
    };
  if (home.onWheels) {
    const status = county?.thow_status ?? 'unknown';
    if (status === 'prohibited')
      return {
        level: 'no',
        text: "The county doesn't allow a tiny house on wheels as a full-time home.",
      };
    if (status === 'allowed')
      return { level: 'ok', text: 'The county allows a tiny house on wheels as a home.' };
    return {
      level: status === 'unknown' ? 'unknown' : 'check',
      text: 'Check that the county allows it as a full-time home, not just an RV.',
    };
  }
  return {
    level: 'check',
    text: `Built to the residential code: needs a building permit and inspections${
      min > 0 ? `; meets the ${min.toLocaleString('en-US')} sq ft minimum` : ''
    }.`,
  };
}
