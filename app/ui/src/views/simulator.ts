// The Simulator route: loads the designer on demand, looks up the county the route names, and
// mounts the designer with the lookups it needs from the rest of the application.
import { countyMetrics, getCounty, listSystems, openExternal, searchPlaces } from '../lib/bridge';
import { accentText, el, figureLabel } from '../lib/dom';
import { hasServer } from '../lib/api';
import { currentSession } from '../lib/session';
import { postProfileBanner } from '../lib/designs';
import { toast, type ToastKind } from '../lib/feedback';
import { figureHtml } from '../lib/scenes';
import type { SearchHit, SystemRow } from '../lib/types';
import type { RouteArgs } from '../lib/view';
import type { CountyClimate, PlaceHit, SimOptions } from '../sim/app/options';
import './simulator.css';

export const LOADING_TEXT = 'Loading the designer…';
export const RETRY_MS = 1500;
export const BANNER_W = 1200;
export const BANNER_H = 400;
export const BANNER_QUALITY = 0.84;
export const BANNER_TITLE = 'My homestead design';
export const BANNER_DONE = 'This design is now your profile banner in Connect.';
export const BANNER_FAILED = "Couldn't take the snapshot. Try again.";
const BANNER_TOAST_MS = 4200;

/** The county fields the designer reads, in the record's order. */
export const CLIMATE_FIELDS = [
  'name',
  'state',
  'rainfall_in',
  'temp_min_f',
  'temp_max_f',
  'lat',
  'solar_kwh_m2_day',
  'lng',
  'temp_mean_f',
  'snowfall_in',
  'settlement',
  'rucc',
  'pop_density',
  'terrain',
  'fips',
  'thow_status',
  'composting_status',
  'min_sq_ft',
  'land_cost_per_acre',
  'freeze_months',
  'hazards',
  'elevation_m',
  'lean',
  'pres_year',
] as const;

/** Columns the county table fills from the metric files where rows lack them. */
export const FILLED_COLUMNS = [
  'lat',
  'lng',
  'temp_mean_f',
  'snowfall_in',
  'freeze_months',
  'crime_violent_pctile',
  'building_code_enforced',
  'has_zoning',
] as const;

type Row = Record<string, unknown>;

/** A county profile as the designer's county record; `name` is the full name. */
export function climateOf(profile: Row): CountyClimate {
  const out: Row = {};
  for (const f of CLIMATE_FIELDS) {
    const v = f === 'name' ? (profile.full_name ?? profile.name) : profile[f];
    out[f] = f === 'pop_density' || f === 'terrain' ? v : (v ?? null);
  }
  if (out.pop_density === undefined) out.pop_density = null;
  if (out.terrain === undefined) out.terrain = null;
  return out as unknown as CountyClimate;
}

/** Search hits the designer offers: counties, and towns whose id is a county code, marked "(town)". */
export function placeHits(hits: readonly SearchHit[]): PlaceHit[] {
  const out: PlaceHit[] = [];
  for (const h of hits) {
    if (h.kind === 'county') out.push({ id: h.id, label: h.label, sub: h.sub });
    else if (h.kind === 'city' && /^\d{5}$/.test(h.id))
      out.push({ id: h.id, label: `${h.label} (town)`, sub: h.sub });
  }
  return out;
}

/** "2 acres · 2 people · 12 things placed". */
export function bannerSummary(layout: Row): string {
  const acres = typeof layout.acres === 'number' ? layout.acres : 1;
  const people = typeof layout.people === 'number' ? layout.people : 2;
  const items = Array.isArray(layout.items) ? layout.items.length : 0;
  const parts = [`${acres} ${acres === 1 ? 'acre' : 'acres'}`, `${people} people`];
  if (items > 0) parts.push(`${items} things placed`);
  return parts.join(' · ');
}

export interface SimulatorDeps {
  loadDesigner(): Promise<{ mountSimulator(host: HTMLElement, opts: SimOptions): () => void }>;
  getCounty(fips: string): Promise<Row>;
  searchPlaces(q: string): Promise<SearchHit[]>;
  loadAllCounties(): Promise<Row[]>;
  countyMetrics(metric: string): Promise<{ values: Record<string, unknown> }>;
  listSystems(): Promise<SystemRow[]>;
  openExternal(url: string): void;
  /** Signed in and a service reachable: the profile banner is offered. */
  canPostBanner(): boolean;
  postBanner(image: Blob, title: string, summary: string): Promise<void>;
  toast(text: string, kind: ToastKind, ms?: number): void;
  sleep(ms: number): Promise<void>;
  reload(): void;
  log(message: string, detail?: unknown): void;
}

/** The county table, completed once from the metric files; one promise for the page, dropped on failure. */
export function countyTable(
  deps: Pick<SimulatorDeps, 'loadAllCounties' | 'countyMetrics'>,
): () => Promise<Row[]> {
  let pending: Promise<Row[]> | null = null;
  const build = async (): Promise<Row[]> => {
    const rows = await deps.loadAllCounties();
    const missing = FILLED_COLUMNS.filter((c) =>
      rows.some((r) => r[c] === null || r[c] === undefined),
    );
    const metrics = await Promise.all(
      missing.map((c) =>
        deps.countyMetrics(c).then(
          (m) => m.values,
          (): Record<string, unknown> => ({}),
        ),
      ),
    );
    for (const row of rows) {
      missing.forEach((c, i) => {
        if (row[c] === null || row[c] === undefined) {
          const v = metrics[i][String(row.fips)];
          if (v !== undefined) row[c] = v;
        }
      });
      if (row.full_name) row.name = row.full_name;
    }
    return rows;
  };
  return () => {
    pending ??= build().catch((e: unknown) => {
      pending = null;
      throw e;
    });
    return pending;
  };
}

/** Draws the canvas into a 1200 × 400 picture cropped around its centre. */
export function bannerCanvas(source: HTMLCanvasElement): HTMLCanvasElement | null {
  if (!source.width || !source.height) return null;
  const out = document.createElement('canvas');
  out.width = BANNER_W;
  out.height = BANNER_H;
  const ctx = out.getContext('2d');
  if (!ctx) return null;
  const k = Math.max(BANNER_W / source.width, BANNER_H / source.height);
  const w = source.width * k;
  const h = source.height * k;
  ctx.drawImage(source, (BANNER_W - w) / 2, (BANNER_H - h) / 2, w, h);
  return out;
}

function profileBanner(deps: SimulatorDeps) {
  return async (canvas: HTMLCanvasElement, layout: Row): Promise<void> => {
    const picture = bannerCanvas(canvas);
    const blob = picture
      ? await new Promise<Blob | null>((res) =>
          picture.toBlob((b) => res(b), 'image/jpeg', BANNER_QUALITY),
        )
      : null;
    if (!blob) {
      deps.toast(BANNER_FAILED, 'error');
      return;
    }
    try {
      await deps.postBanner(blob, BANNER_TITLE, bannerSummary(layout));
      deps.toast(BANNER_DONE, 'ok', BANNER_TOAST_MS);
    } catch (e) {
      deps.toast(e instanceof Error ? e.message : String(e), 'error', BANNER_TOAST_MS);
    }
  };
}

function retryScreen(host: HTMLElement, error: unknown, deps: SimulatorDeps): void {
  const text = error instanceof Error ? error.message : String(error);
  const figure = el('div', { class: 'sim-fail-fig', html: figureHtml('cabin') });
  host.replaceChildren(
    el(
      'section',
      { class: 'sim-fail' },
      figure,
      figureLabel(5, 'Simulator'),
      el('h2', null, accentText("The designer *couldn't start.*")),
      el(
        'p',
        null,
        `Part of it didn't download, often a dropped connection. Check you're online and try again. (${text})`,
      ),
      el('button', { type: 'button', class: 'btn', onclick: () => deps.reload() }, 'Try again'),
    ),
  );
}

/** The route view over its lookups. */
export function simulatorView(deps: SimulatorDeps) {
  const counties = countyTable(deps);
  return (container: HTMLElement, route: RouteArgs): (() => void) => {
    let left = false;
    let dispose: (() => void) | null = null;
    container.classList.add('is-sim');
    const host = el('div', { class: 'sim-host' });
    const query = new URLSearchParams(route.query).toString();
    if (query !== '') host.dataset.preset = query;
    host.append(
      el(
        'div',
        { class: 'sim-loading', role: 'status' },
        el('span', { class: 'toast-spinner', 'aria-hidden': 'true' }),
        LOADING_TEXT,
      ),
    );
    container.append(host);

    const start = async () => {
      const fips = route.query.county;
      const countyLookup = fips
        ? deps.getCounty(fips).then(climateOf, () => undefined)
        : Promise.resolve(undefined);
      let module: Awaited<ReturnType<SimulatorDeps['loadDesigner']>>;
      try {
        module = await deps.loadDesigner();
      } catch {
        await deps.sleep(RETRY_MS);
        module = await deps.loadDesigner();
      }
      const county = await countyLookup;
      if (left) return;
      const opts: SimOptions = {
        findPlace: async (q) => placeHits(await deps.searchPlaces(q)),
        counties,
        getPlace: (id) => deps.getCounty(id).then(climateOf, () => null),
        loadSystems: () => deps.listSystems(),
        openExternal: (url) => deps.openExternal(url),
      };
      if (county) opts.county = county;
      if (deps.canPostBanner()) opts.profileBanner = profileBanner(deps);
      host.replaceChildren();
      dispose = module.mountSimulator(host, opts);
    };
    start().catch((e: unknown) => {
      deps.log('[sim] the designer could not start', e);
      if (!left) retryScreen(host, e, deps);
    });

    return () => {
      left = true;
      try {
        dispose?.();
      } catch (e) {
        deps.log('[sim] dispose failed', e);
      }
      dispose = null;
      container.classList.remove('is-sim');
    };
  };
}

export const liveSimulatorDeps: SimulatorDeps = {
  loadDesigner: () => import('../sim'),
  getCounty: (fips) => getCounty(fips),
  searchPlaces,
  loadAllCounties: () =>
    import('../explore/counties').then((m) => m.loadAllCounties() as unknown as Promise<Row[]>),
  countyMetrics,
  listSystems,
  openExternal: (url) => void openExternal(url),
  canPostBanner: () => currentSession() !== null && hasServer(),
  postBanner: (image, title, summary) => postProfileBanner(image, title, summary),
  toast: (text, kind, ms) => toast(text, kind, ms),
  sleep: (ms) => new Promise((r) => setTimeout(r, ms)),
  reload: () => window.location.reload(),
  log: (m, d) => console.error(m, d),
};

/** The route view of the application. */
export const Simulator = (container: HTMLElement, route: RouteArgs): (() => void) =>
  simulatorView(liveSimulatorDeps)(container, route);
