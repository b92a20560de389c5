// The location view's county card with its sun hours: the county record's own figure, else the
// yearly sun on a latitude-tilted panel looked up once per place (nothing shown until it comes,
// and nothing when it can't).
import type { Html } from '../../panels/html';
import { locationCard, type LocationCounty } from '../helpers/location-card';
import type { SheetCore } from './core';

const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

/** Peak sun hours a day for the current county, starting the lookup when the place is new. */
export function sunHoursOf(s: SheetCore): number | null {
  const c = s.host.county();
  if (!c) return null;
  if (finite(c.solar_kwh_m2_day)) return c.solar_kwh_m2_day;
  const lookup = s.host.sunHours?.bind(s.host);
  if (!lookup || !finite(c.lat) || !finite(c.lng)) return null;
  const key = c.fips ?? `${c.lat},${c.lng}`;
  if (s.ui.sun?.key === key) return s.ui.sun.hours;
  s.ui.sun = { key, hours: null };
  const settle = (hours: number | null) => {
    if (s.isDisposed || s.ui.sun?.key !== key) return;
    s.ui.sun = { key, hours };
    if (hours !== null) s.refresh();
  };
  lookup(c.lat, c.lng).then(
    (h) => settle(finite(h) && h > 0 ? h : null),
    () => settle(null),
  );
  return null;
}

export function countyCard(s: SheetCore): Html {
  const c = s.host.county();
  return locationCard(c as LocationCounty | undefined, { sunHours: sunHoursOf(s) });
}
