// The mount options of the designer and the county record every part of it reads.
import type { Parcel } from '../terrain/parcel';
import type { SystemRow } from '../types';

/** The county handed to the designer; any value may be null. */
export interface CountyClimate {
  name: string | null;
  state: string | null;
  rainfall_in: number | null;
  temp_min_f: number | null;
  temp_max_f: number | null;
  lat: number | null;
  solar_kwh_m2_day: number | null;
  lng: number | null;
  temp_mean_f: number | null;
  snowfall_in: number | null;
  settlement: string | null;
  rucc: number | null;
  pop_density: unknown;
  terrain: unknown;
  fips: string | null;
  thow_status: string | null;
  composting_status: string | null;
  min_sq_ft: number | null;
  land_cost_per_acre: number | null;
  freeze_months: number | null;
  hazards: string | null;
  /** Elevation (m) of the weather station the climate figures come from, not the county's ground. */
  elevation_m: number | null;
  /** The presidential vote's lean ("R+24", "D+3", "even") and its election year. */
  lean: string | null;
  pres_year: number | null;
}

export interface PlaceHit {
  id: string;
  label: string;
  sub: string;
}

export interface SimOptions {
  county?: CountyClimate;
  findPlace?: (q: string) => Promise<PlaceHit[]>;
  getPlace?: (id: string) => Promise<CountyClimate | null>;
  counties?: () => Promise<Record<string, unknown>[]>;
  loadSystems?: () => Promise<SystemRow[]>;
  profileBanner?: (
    canvas: HTMLCanvasElement,
    layout: Record<string, unknown>,
  ) => void | Promise<void>;
  openExternal?: (url: string) => void;
  feedback?: (text: string) => void;
  /** The move plan's land pin and parcel (absent: the lot stands near the county's middle). */
  landPlan?: () => { pin: { lat: number; lon: number } | null; parcel?: Parcel | null } | null;
}

/** "<county name>|<state>", or empty without a county. */
export function countyKeyOf(
  county: Pick<CountyClimate, 'name' | 'state'> | null | undefined,
): string {
  return county?.name ? `${county.name}|${county.state ?? ''}` : '';
}
