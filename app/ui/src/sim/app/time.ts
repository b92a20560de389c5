// Time of day and time of year: the World's sun and season follow them, the time popover shows
// them, and the autosave keeps them.
import type { DesignDocument } from '../design/document';
import type { SimOptions } from './options';
import type { SeasonLike, SimDeps, WorldPort } from './ports';

export const DEFAULT_LAT = 37;
export const ANIMATE_MS = 900;
const HOURS = 24;
const NIGHT_DAY = 0.3;

/** Ease-in-out quadratic. */
export function easeInOutQuad(t: number): number {
  return t < 0.5 ? 2 * t * t : 1 - (-2 * t + 2) ** 2 / 2;
}

/** The shortest way round the clock from one hour to another, in -12..12 hours. */
export function clockDelta(from: number, to: number): number {
  let d = (((to - from) % HOURS) + HOURS) % HOURS;
  if (d > HOURS / 2) d -= HOURS;
  return d;
}

export const wrapHour = (h: number): number => ((h % HOURS) + HOURS) % HOURS;

/** The season note under the date, first matching rule. */
export function seasonNote(s: SeasonLike, doy: number, dayLabel: (doy: number) => string): string {
  if (s.snow > 0.3) return 'Snow on the ground, as most winters here.';
  if (s.leaf < 0.15) {
    const grass = s.dry > 0.5 ? ', and the grass greens up after the last frost' : '';
    return `Bare trees; leaves come out about ${dayLabel(s.leafOut)} here${grass}.`;
  }
  if (s.fall > 0.4)
    return `Fall colour; leaves are mostly down by about ${dayLabel(s.fallPeak + 22)} here.`;
  if (s.fresh > 0.3)
    return `New leaves; the last frost is usually about ${dayLabel(s.lastFrost)} here.`;
  if (s.fallPeak - 60 < doy && doy < s.fallPeak) {
    return `Leaves turn about ${dayLabel(s.fallPeak - 15)}, peak colour about ${dayLabel(s.fallPeak)} here.`;
  }
  return `Full leaf; the first frost usually comes about ${dayLabel(s.firstFrost)} here.`;
}

/** What the clock uses of the designer. */
export interface TimeApp {
  readonly opts: SimOptions;
  readonly world: WorldPort;
  readonly deps: SimDeps;
  readonly doc: Pick<DesignDocument, 'writeAutosave'>;
  readonly root: HTMLElement;
  readonly isDisposed: boolean;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  requestRender(): void;
}

export class SimTime {
  /** The day the user fixed, or null when the day follows today. */
  fixedDoy: number | null = null;
  /** A reel capture's snow (0 or 1) in place of the season's, or null. */
  snowOverride: number | null = null;
  /** Told after every change of the season shown. */
  readonly seasonListeners = new Set<() => void>();
  private anim = 0;

  constructor(private readonly app: TimeApp) {}

  /** The real ground's place and reference elevation, once loaded: the season is taken there. */
  groundSpot: { lat: number; elev: number } | null = null;

  /** The ground's latitude, else the county's when it is a number, else 37. */
  lat(): number {
    if (this.groundSpot) return this.groundSpot.lat;
    const lat = this.app.opts.county?.lat;
    return typeof lat === 'number' && Number.isFinite(lat) ? lat : DEFAULT_LAT;
  }

  viewSave(): { time: number; doy?: number } {
    const v: { time: number; doy?: number } = { time: this.app.world.time };
    if (this.fixedDoy !== null) v.doy = this.fixedDoy;
    return v;
  }

  setTime(hour: number): void {
    const { world } = this.app;
    world.setTime(hour);
    this.app.q<HTMLInputElement>('.sim-time-range').value = String(world.time);
    this.label();
    this.app.root.classList.toggle('is-night', world.li.day < NIGHT_DAY);
    this.app.requestRender();
  }

  private label(): void {
    const kit = this.app.deps.world;
    const clock = kit.clockLabel(this.app.world.time);
    this.app.q('.sim-time-btn').textContent = clock;
    this.app.q('.sim-time-label').textContent = `${clock} · ${kit.dayLabel(this.app.world.doy)}`;
  }

  /** Turns the shortest way round the clock over 900 ms, then writes the autosave. */
  animateTime(target: number): void {
    const clock = this.app.deps.clock;
    clock.cancel(this.anim);
    const from = this.app.world.time;
    const delta = clockDelta(from, target);
    let start: number | null = null;
    const frame = (t: number) => {
      if (this.app.isDisposed) return;
      start ??= t;
      const k = Math.min(1, (t - start) / ANIMATE_MS);
      this.setTime(wrapHour(from + delta * easeInOutQuad(k)));
      if (k < 1) this.anim = clock.request(frame);
      else {
        this.anim = 0;
        this.app.doc.writeAutosave();
      }
    };
    this.anim = clock.request(frame);
  }

  stop(): void {
    this.app.deps.clock.cancel(this.anim);
    this.anim = 0;
  }

  applySeason(): void {
    const { app } = this;
    const kit = app.deps.world;
    const doy = this.fixedDoy ?? kit.dayOfYear(new Date(app.deps.now()));
    const county: Record<string, unknown> = { ...(app.opts.county ?? {}) };
    if (this.groundSpot) county.elevation_m = this.groundSpot.elev;
    const found = kit.seasonAt(doy, this.lat(), county, app.world.biome.id);
    const season = this.snowOverride === null ? found : { ...found, snow: this.snowOverride };
    app.world.setSeason(doy, this.lat(), season);
    app.q<HTMLInputElement>('.sim-doy-range').value = String(doy);
    app.q('.sim-date-label').textContent =
      `${kit.dayLabel(doy)} · ${season.name}${this.fixedDoy === null ? ' (today)' : ''}`;
    app.q('.sim-season-note').textContent = seasonNote(season, doy, (d) => kit.dayLabel(d));
    this.label();
    for (const l of this.seasonListeners) l();
    app.requestRender();
  }
}
