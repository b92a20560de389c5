// Entry module of the designer alone (sim.html): the sample county or the one the address names,
// place search over the sample counties, the sample systems, the aerial pin from `pin`, and
// the console helpers.
import { applyStoredTheme } from './lib/theme';
import { getCounty, onUnreadable, toast, UNREADABLE_TOAST_MS } from './lib';
import { mountWith } from './sim/app/mount';
import { liveDeps } from './sim/app/deps';
import { findSamplePlaces, lookUpCounty } from './sim-places';
import type { CountyClimate, SimOptions } from './sim/app/options';
import type { SystemRow } from './sim/types';
import { parseCoordinates } from './sim/geodata/coords';
import './sim/index';
import './lib/tokens.css';

export const SAMPLE_FIPS = '47155';
const GRID_PER_ROW = 4;
const GRID_SPACING_M = 6;
const GRID_TIME = 14.5;

type Row = Record<string, unknown>;

/** Used when the sample file cannot be read: a rural place with no measured climate (the math assumes its defaults). */
export const BUILT_IN_SAMPLE: CountyClimate = {
  name: 'Sample rural county',
  state: null,
  rainfall_in: null,
  temp_min_f: null,
  temp_max_f: null,
  lat: null,
  solar_kwh_m2_day: null,
  lng: null,
  temp_mean_f: null,
  snowfall_in: null,
  settlement: 'rural',
  rucc: 8,
  pop_density: null,
  terrain: null,
  fips: null,
  thow_status: null,
  composting_status: null,
  min_sq_ft: null,
  land_cost_per_acre: null,
  freeze_months: null,
  hazards: null,
  elevation_m: null,
  lean: null,
  pres_year: null,
};

async function sampleCounties(): Promise<Record<string, Row>> {
  const res = await fetch('/sample/counties.json');
  if (!res.ok) throw new Error(`sample counties: ${res.status}`);
  return (await res.json()) as Record<string, Row>;
}

/** A county by code: the sample file's row, else the county pack's through the shell. */
const countyOf = (counties: Promise<Record<string, Row>>, fips: string) =>
  lookUpCounty(counties, fips, getCounty);

async function start(): Promise<void> {
  const host = document.getElementById('app');
  if (!host) return;
  applyStoredTheme();
  onUnreadable((_key, text) => toast(text, 'info', UNREADABLE_TOAST_MS));
  const flags = new URLSearchParams(window.location.search);
  // The developer gallery of the models: the designer page with the query key `gallery`.
  if (flags.has('gallery')) {
    const { mountGallery } = await import('./sim/thumbs/gallery');
    mountGallery(host, flags);
    return;
  }
  const counties = sampleCounties();
  counties.catch(() => undefined);
  let county: CountyClimate | undefined;
  if (!flags.has('nocounty')) {
    const fips = flags.get('fips') ?? SAMPLE_FIPS;
    // The built-in sample stands in for the sample county, and for any county when the sample
    // file cannot be read.
    const fallback = counties.then(
      () => (fips === SAMPLE_FIPS ? BUILT_IN_SAMPLE : undefined),
      () => BUILT_IN_SAMPLE,
    );
    county = (await countyOf(counties, fips)) ?? (await fallback);
  }
  const opts: SimOptions = {
    findPlace: async (q) => findSamplePlaces(await counties, q),
    getPlace: (id) => countyOf(counties, id),
    counties: async () => Object.values(await counties),
    loadSystems: async () => {
      const res = await fetch('/sample/systems.json');
      return res.ok ? ((await res.json()) as SystemRow[]) : [];
    },
    openExternal: (url) => {
      console.info('[sim] open', url);
      window.open(url, '_blank', 'noopener');
    },
  };
  if (county) opts.county = county;
  const { app, dispose } = mountWith(host, opts, liveDeps());
  // An exact pin (`pin=<lat>,<lon>`): the photo on the ground, the ground and the place's data
  // load for that spot before any move plan has one.
  const pin = parseCoordinates(flags.get('pin') ?? '');
  if (pin) void app.showAerial(pin);
  // The tour over the lot with sample answers (development only): the query key `tour`.
  if (flags.has('tour')) void import('./sim/tour/sample').then((m) => m.playSampleTour(app));
  const helpers = {
    /** Takes the designer down. */
    dispose,
    /** Writes an autosave with a grid of every distinct model and reloads. */
    modelGrid: (spacing = GRID_SPACING_M) => {
      const seen = new Set<string>();
      const items = app.catalog.items
        .filter((i) => !seen.has(i.builder) && seen.add(i.builder))
        .map((item, i) => ({
          uid: `g${i}`,
          id: item.id,
          x: ((i % GRID_PER_ROW) - (GRID_PER_ROW - 1) / 2) * spacing,
          z: Math.floor(i / GRID_PER_ROW) * spacing,
          rot: 0,
        }));
      app.deps.store.set(
        'tarnwick.sim.autosave',
        JSON.stringify({
          v: 1,
          acres: 10,
          people: 2,
          items,
          extras: [],
          level: 'frugal',
          time: GRID_TIME,
        }),
      );
      window.location.reload();
    },
    /** Films reel shots frame by frame to the page's host; resolves to one line a shot. */
    captureShots: async (options?: import('./sim/reel/capture').CaptureOptions) => {
      const [{ captureShots }, { designerStage }] = await Promise.all([
        import('./sim/reel/capture'),
        import('./sim/reel/stage'),
      ]);
      return captureShots(designerStage(app), options);
    },
    /** Sets a landscape, time and camera, draws once and reports what it drew. */
    shot: (biome = 'appalachian', hour = 12.5, camera: [number, number, number] = [22, 17, 26]) => {
      app.world.setBiome(biome);
      app.time.setTime(hour);
      app.world.camera.position.set(...camera);
      app.renderNow();
      const info = (
        app.world.renderer as unknown as { info?: { render: { triangles: number; calls: number } } }
      ).info;
      return { triangles: info?.render.triangles ?? 0, drawCalls: info?.render.calls ?? 0 };
    },
  };
  // The designer itself stays reachable for the benchmarks (not enumerated with the helpers).
  Object.defineProperty(helpers, 'app', { value: app, enumerable: false });
  Object.assign(window, { sim: helpers });
}

void start();
