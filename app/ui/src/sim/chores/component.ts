// The Season part: the season card behind the Season button, its badge, and the one weather
// check after the ground loads that toasts a freeze or heat warning once per designer session.
import type { SeasonLike, SimDeps } from '../app/ports';
import type { SimOptions } from '../app/options';
import type { SourceFetch } from '../geo/sources';
import type { DesignLayout } from '../design/types';
import type { CatalogItem } from '../types';
import { SeasonPanel, type SeasonHost } from './panel';
import type { SeasonItem } from './season';
import { fetchWeather } from './weather';

/** What the Season part uses of the designer. */
export interface SeasonApp {
  readonly root: HTMLElement;
  readonly opts: SimOptions;
  readonly deps: Pick<SimDeps, 'now' | 'log' | 'world'>;
  readonly state: DesignLayout;
  readonly catalog: { byId: ReadonlyMap<string, CatalogItem> };
  readonly sources: SourceFetch;
  readonly world: { readonly biome: { id: string } };
  readonly time: {
    fixedDoy: number | null;
    lat(): number;
    readonly seasonListeners: Set<() => void>;
  };
  readonly doc: { mutate(change: (s: DesignLayout) => void): boolean };
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  open(url: string): void;
  toast(text: string): void;
}

export interface SeasonPart {
  panel: SeasonPanel;
  /** Where the land is: the move plan's pin, else the county's centre; null without either. */
  landSpot(): { lat: number; lon: number } | null;
  /** Loads the weather and toasts an urgent warning the first time one shows. */
  checkWeather(): Promise<void>;
  changed(): void;
  dispose(): void;
}

const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

export function createSeason(app: SeasonApp): SeasonPart {
  const today = () => app.deps.world.dayOfYear(new Date(app.deps.now()));
  const landSpot = (): { lat: number; lon: number } | null => {
    const pin = app.opts.landPlan?.()?.pin;
    if (pin) return { lat: pin.lat, lon: pin.lon };
    const c = app.opts.county;
    return c && finite(c.lat) && finite(c.lng) ? { lat: c.lat, lon: c.lng } : null;
  };
  const host: SeasonHost = {
    root: app.root,
    button: app.q('.sim-season'),
    badge: app.q('.sim-season .sim-badge'),
    items: () =>
      app.state.items.flatMap((p): SeasonItem[] => {
        const item = app.catalog.byId.get(p.id);
        return item ? [item] : [];
      }),
    county: () => app.opts.county,
    day: () => app.time.fixedDoy ?? today(),
    today,
    year: () => new Date(app.deps.now()).getFullYear(),
    season: (doy) => {
      const s: SeasonLike & { snowy?: boolean } = app.deps.world.seasonAt(
        doy,
        app.time.lat(),
        { ...(app.opts.county ?? {}) },
        app.world.biome.id,
      );
      return s;
    },
    done: () => app.state.seasonDone ?? [],
    setDone: (key, on) => {
      app.doc.mutate((s) => {
        const list = (s.seasonDone ?? []).filter((k) => k !== key);
        if (on) list.push(key);
        if (list.length > 0) s.seasonDone = list;
        else delete s.seasonDone;
      });
    },
    spot: landSpot,
    fetchWeather: (lat, lon) => fetchWeather(app.sources, lat, lon, app.deps.now(), app.deps.log),
    now: () => app.deps.now(),
    open: (url) => app.open(url),
  };
  const panel = new SeasonPanel(host);
  const onClick = () => panel.toggle();
  host.button.addEventListener('click', onClick);
  let toasted = false;
  let checkedAt = '';
  const checkWeather = async () => {
    const spot = landSpot();
    checkedAt = spot ? `${spot.lat.toFixed(3)},${spot.lon.toFixed(3)}` : '';
    await panel.loadWeather();
    const urgent = panel.urgent();
    if (urgent && !toasted) {
      toasted = true;
      app.toast(`${urgent.text}: see Season for what to do`);
    }
  };
  // The ground coming or going reseats the season: the land may have moved, so check again then.
  const stale = () => {
    panel.stale();
    const spot = landSpot();
    if (spot && `${spot.lat.toFixed(3)},${spot.lon.toFixed(3)}` !== checkedAt) void checkWeather();
  };
  app.time.seasonListeners.add(stale);
  panel.updateBadge();
  // Once as the designer opens, on the flat lot, whether or not real ground follows.
  void checkWeather();
  return {
    panel,
    landSpot,
    checkWeather,
    changed: () => panel.stale(),
    dispose: () => {
      host.button.removeEventListener('click', onClick);
      app.time.seasonListeners.delete(stale);
      panel.dispose();
    },
  };
}
