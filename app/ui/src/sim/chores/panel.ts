// "This season on your land": the non-modal card the Season button opens. It lists the seasonal
// jobs for what stands on the lot (now, coming up, later), the week's forecast lows and alerts for
// the land when the weather source answers, the freeze steps on a cold night, and the frost dates.
// The button's badge counts the jobs due now, or shows "!" when a freeze or heat is near.
import { html, iconMarkup, setHtml, type Html } from '../panels/html';
import { dayLabel } from '../world/dates';
import {
  freezeSteps,
  seasonTasks,
  type ListedTask,
  type SeasonCounty,
  type SeasonItem,
} from './season';
import { urgentOf, WEATHER_KEEP_MS, type Urgent, type Weather } from './weather';

export const NO_FORECAST = "No forecast here: the National Weather Service couldn't be reached.";
export const LOADING_FORECAST = "Getting this week's forecast from the National Weather Service…";
export const NO_PIN = "Set your land's pin (Location tab) for its forecast and alerts.";
const NIGHTS_SHOWN = 7;
const HARD_F = 28;
const FREEZE_F = 32;
const SNOW_ICON_SHARE = 0.2;
const NO_FROST_FIRST = 364;
const NORMALS_URL = 'https://www.ncei.noaa.gov/';
const NWS_URL = 'https://www.weather.gov/';

const ICONS = {
  snow: '<path d="M12 2v20M4.5 6.5l15 11M19.5 6.5l-15 11"/>',
  cold: '<path d="M10 14V5a2 2 0 0 1 4 0v9a4 4 0 1 1-4 0z"/>',
  hot: '<circle cx="12" cy="12" r="5"/><path d="M12 1.5v3M12 19.5v3M1.5 12h3M19.5 12h3"/>',
  tree: '<path d="M12 3 6 13h12z"/><path d="M12 13v8"/>',
  sun: '<circle cx="12" cy="12" r="4"/><path d="M12 3v2M12 19v2M3 12h2M19 12h2"/>',
};
const icon = (k: keyof typeof ICONS) =>
  iconMarkup(
    `<svg viewBox="0 0 24 24" width="18" height="18" fill="none" stroke="currentColor" stroke-width="1.8" stroke-linecap="round" aria-hidden="true">${ICONS[k]}</svg>`,
  );

export interface SeasonOfDay {
  name: string;
  snow: number;
  lastFrost: number;
  firstFrost: number;
  snowy?: boolean;
}

export interface SeasonHost {
  /** Where the card goes. */
  readonly root: HTMLElement;
  readonly button: HTMLElement;
  readonly badge: HTMLElement;
  items(): SeasonItem[];
  county(): (SeasonCounty & { frost_free_days?: number | null }) | null | undefined;
  /** The day shown (the time menu's) and today's, days of the year. */
  day(): number;
  today(): number;
  year(): number;
  season(doy: number): SeasonOfDay;
  done(): readonly string[];
  setDone(key: string, on: boolean): void;
  spot(): { lat: number; lon: number } | null;
  fetchWeather(lat: number, lon: number): Promise<Weather | null>;
  now(): number;
  open(url: string): void;
}

type WeatherState = 'none' | 'loading' | 'failed' | 'ready';

export class SeasonPanel {
  readonly card: HTMLElement;
  weather: Weather | null = null;
  private state: WeatherState = 'none';
  private spotKey = '';
  private fetchedAt = -Infinity;

  constructor(private readonly host: SeasonHost) {
    this.card = document.createElement('div');
    this.card.className = 'sim-season-card';
    this.card.setAttribute('role', 'dialog');
    this.card.setAttribute('aria-label', 'This season on your land');
    this.card.hidden = true;
    this.card.addEventListener('click', this.onClick);
    this.card.addEventListener('change', this.onChange);
    host.root.appendChild(this.card);
  }

  get open(): boolean {
    return !this.card.hidden;
  }

  /** Opens or closes the card (opening loads the weather and draws it). */
  toggle(open = !this.open): void {
    this.card.hidden = !open;
    this.host.button.classList.toggle('is-on', open);
    if (!open) return;
    this.render();
    void this.loadWeather();
  }

  /** Loads the land's weather unless it was fetched for the same spot within half an hour. */
  async loadWeather(): Promise<void> {
    const spot = this.host.spot();
    if (!spot) {
      this.state = 'none';
      this.refresh();
      return;
    }
    const key = `${spot.lat.toFixed(3)},${spot.lon.toFixed(3)}`;
    if (
      key === this.spotKey &&
      this.host.now() - this.fetchedAt < WEATHER_KEEP_MS &&
      this.state === 'ready'
    )
      return;
    this.spotKey = key;
    this.state = 'loading';
    this.refresh();
    const w = await this.host.fetchWeather(spot.lat, spot.lon);
    if (key !== this.spotKey) return;
    this.weather = w;
    this.state = w ? 'ready' : 'failed';
    if (w) this.fetchedAt = this.host.now();
    this.refresh();
  }

  /** What is urgent now: only on today's date. */
  urgent(): Urgent | null {
    return this.host.day() === this.host.today() ? urgentOf(this.weather) : null;
  }

  private tasks(): ListedTask[] {
    const day = this.host.day();
    const s = this.host.season(day);
    return seasonTasks(
      this.host.items(),
      { ...s, snowy: s.snowy === true },
      this.host.county(),
      day,
    );
  }

  private isDone(id: string): boolean {
    return this.host.done().includes(`${id}:${this.host.year()}`);
  }

  /** The badge: the jobs due now and not done, or "!" when something is urgent; hidden for neither. */
  updateBadge(): void {
    const badge = this.host.badge;
    const urgent = this.urgent();
    const due = this.tasks().filter((t) => t.when === 'now' && !this.isDone(t.id)).length;
    badge.classList.toggle('is-urgent', urgent !== null);
    badge.textContent = urgent ? '!' : String(due);
    badge.hidden = !urgent && due === 0;
  }

  /** The season changed: recount the badge and redraw an open card. */
  stale(): void {
    this.refresh();
  }

  private refresh(): void {
    this.updateBadge();
    if (this.open) this.render();
  }

  render(): void {
    const day = this.host.day();
    const season = this.host.season(day);
    const tasks = this.tasks();
    const now = tasks.filter((t) => t.when === 'now');
    const left = now.filter((t) => !this.isDone(t.id)).length;
    const soon = tasks.filter((t) => t.when === 'soon');
    const later = tasks.filter((t) => t.when === 'later');
    const empty =
      this.host.items().length === 0
        ? 'Place your systems on the lot and their seasonal jobs show here.'
        : "Nothing due for what's on the lot right now.";
    setHtml(
      this.card,
      html`<header class="sim-season-head">${this.headIcon(season)}<h3>${season.name} on your land</h3><span class="sim-note">${dayLabel(day)}</span><button type="button" class="sim-season-close" data-act="close" aria-label="Close">×</button></header>
<section class="sim-season-week"><h4>This week</h4>${this.week(day)}</section>
<section><h4>To do now${left > 0 ? ` · ${left} left` : ''}</h4>${now.length > 0 ? now.map((t) => this.task(t)) : html`<p class="sim-note">${empty}</p>`}</section>
${soon.length > 0 && html`<section><h4>Coming up</h4>${soon.map((t) => this.task(t))}</section>`}
${later.length > 0 && html`<details><summary>Later in the year · ${later.length}</summary>${later.map((t) => this.task(t))}</details>`}
<footer class="sim-note">${this.foot(season)} <a href="#" data-url="${NORMALS_URL}">Climate normals</a></footer>`,
    );
  }

  private headIcon(s: SeasonOfDay): Html {
    if (s.snow > SNOW_ICON_SHARE) return icon('snow');
    if (s.name === 'Winter') return icon('cold');
    if (s.name === 'Summer') return icon('hot');
    if (s.name === 'Fall') return icon('tree');
    return icon('sun');
  }

  private week(day: number): Html {
    if (day !== this.host.today())
      return html`<p class="sim-note">Showing ${dayLabel(day)} (picked in the time menu). The live forecast shows on today's date.</p>`;
    if (this.state === 'none')
      return html`<p class="sim-note">${this.host.spot() ? LOADING_FORECAST : NO_PIN}</p>`;
    if (this.state === 'loading') return html`<p class="sim-note">${LOADING_FORECAST}</p>`;
    const w = this.weather;
    if (this.state === 'failed' || !w) return html`<p class="sim-note">${NO_FORECAST}</p>`;
    const urgent = this.urgent();
    const alerts = w.alerts.map((a) => {
      const kind = /heat/i.test(a.event)
        ? 'heat'
        : urgentOf({ ...w, alerts: [a], nights: [] })?.kind === 'cold'
          ? 'cold'
          : 'other';
      return html`<div class="sim-season-alert is-${kind}"><b>${a.event}</b> ${a.headline}${a.url && html` <a href="#" data-url="${a.url}">Details from the NWS</a>`}</div>`;
    });
    const steps = urgent?.kind === 'cold' ? freezeSteps(this.host.items()) : [];
    return html`${alerts.length > 0 ? alerts : urgent && html`<div class="sim-season-alert is-${urgent.kind}">${urgent.text}</div>`}
${steps.length > 0 && html`<ul class="sim-season-steps">${steps.map((s) => html`<li>${s.text} <a href="#" data-url="${s.src.url}" title="${s.src.label}">why</a></li>`)}</ul>`}
<div class="sim-season-lows" role="img" aria-label="The next nights' lows">${w.nights.slice(0, NIGHTS_SHOWN).map((n) => this.night(n))}</div>
<p class="sim-note">Nightly lows for your land, National Weather Service (${w.office}). <a href="#" data-url="${NWS_URL}">About the data</a></p>`;
  }

  private night(n: Weather['nights'][number]): Html {
    const tonight = /tonight|overnight/i.test(n.name);
    const label = tonight ? 'Tonight' : n.name.slice(0, 3);
    const mark = n.low <= HARD_F ? ' is-hard' : n.low <= FREEZE_F ? ' is-freeze' : '';
    return html`<span class="sim-season-night${mark}" title="${n.name}: low ${n.low}°F"><b>${n.low}°</b>${label}</span>`;
  }

  private task(t: ListedTask): Html {
    const done = this.isDone(t.id);
    return html`<div class="sim-season-task${done ? ' is-done' : ''}"><label><input type="checkbox" data-done="${t.id}" aria-label="Done: ${t.title}"${done ? ' checked' : ''}> <b>${t.title}</b></label> <span class="sim-note">${t.window}</span>
<p>${t.how}</p>${t.about.length > 0 && html`<p class="sim-note">On your lot: ${t.about.join(', ')}</p>`}<a href="#" data-url="${t.src.url}">${t.src.label}</a></div>`;
  }

  private foot(s: SeasonOfDay): string {
    const first = Math.round(s.firstFrost);
    const ffd = this.host.county()?.frost_free_days;
    const base =
      first >= NO_FROST_FIRST
        ? 'Frost is rare here'
        : `Frost here: the last in spring about ${dayLabel(Math.round(s.lastFrost))}, the first in fall about ${dayLabel(first)}`;
    const snow = s.snowy ? '; snow lies most winters' : '';
    const days = typeof ffd === 'number' && Number.isFinite(ffd) ? ` (${ffd} frost-free days)` : '';
    return `${base}${snow}. Estimates from the county's climate normals${days}; one year in two it's earlier or later.`;
  }

  private readonly onClick = (e: Event): void => {
    const el = (e.target as HTMLElement).closest<HTMLElement>('[data-url], [data-act]');
    if (!el) return;
    if (el.dataset.act === 'close') {
      this.toggle(false);
      return;
    }
    if (el.dataset.url) {
      e.preventDefault();
      this.host.open(el.dataset.url);
    }
  };

  private readonly onChange = (e: Event): void => {
    const box = e.target as HTMLInputElement;
    const id = box.dataset.done;
    if (!id) return;
    this.host.setDone(`${id}:${this.host.year()}`, box.checked);
    this.refresh();
  };

  dispose(): void {
    this.card.removeEventListener('click', this.onClick);
    this.card.removeEventListener('change', this.onChange);
    this.card.remove();
  }
}
