// The week's weather for the land from the National Weather Service (a source of the sources
// table, off unless the developer setting turns it on), and what in it is urgent.
import type { SourceFetch } from '../geo/sources';

export interface Weather {
  office: string;
  /** Time fetched (ms). */
  at: number;
  nights: { name: string; low: number; date: string }[];
  highs: { name: string; high: number }[];
  alerts: { event: string; headline: string; ends: string; url: string | null; severity: string }[];
}

export interface Urgent {
  kind: 'cold' | 'heat';
  text: string;
}

export const WEATHER_FAILED = '[sim] NWS weather unavailable';
/** A forecast is kept this long per spot. */
export const WEATHER_KEEP_MS = 30 * 60 * 1000;
const TIMEOUT_MS = 12_000;
const FREEZE_F = 32;
const HARD_FREEZE_F = 28;
const NIGHTS_AHEAD = 3;
const COLD_EVENT =
  /freeze|frost|extreme cold|cold weather|winter storm|winter weather|blizzard|ice storm|wind chill/i;
const HEAT_EVENT = /heat/i;

type Json = Record<string, unknown>;
const obj = (v: unknown): Json =>
  v && typeof v === 'object' && !Array.isArray(v) ? (v as Json) : {};
const str = (v: unknown) => (typeof v === 'string' ? v : '');
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);

/** An outside link only when it is http(s). */
export function webLink(v: unknown): string | null {
  if (typeof v !== 'string') return null;
  try {
    const u = new URL(v);
    return u.protocol === 'https:' || u.protocol === 'http:' ? u.href : null;
  } catch {
    return null;
  }
}

/** The path (and query) of a forecast address the points answer names. */
function pathOf(address: string): string | null {
  try {
    const u = new URL(address);
    return u.protocol === 'https:' ? u.pathname : null;
  } catch {
    return null;
  }
}

/** Reads a forecast and an alerts answer into the week's weather. */
export function readWeather(
  office: string,
  at: number,
  forecast: unknown,
  alerts: unknown,
): Weather {
  const periods = list(obj(obj(forecast).properties).periods).map(obj);
  const temp = (p: Json) => (typeof p.temperature === 'number' ? p.temperature : NaN);
  return {
    office,
    at,
    nights: periods
      .filter((p) => p.isDaytime === false && Number.isFinite(temp(p)))
      .map((p) => ({ name: str(p.name), low: temp(p), date: str(p.startTime) })),
    highs: periods
      .filter((p) => p.isDaytime === true && Number.isFinite(temp(p)))
      .map((p) => ({ name: str(p.name), high: temp(p) })),
    alerts: list(obj(alerts).features).map((f) => {
      const p = obj(obj(f).properties);
      return {
        event: str(p.event),
        headline: str(p.headline),
        ends: str(p.ends) || str(p.expires),
        url: webLink(p.web),
        severity: str(p.severity),
      };
    }),
  };
}

const json = async (res: Response): Promise<unknown> => res.json();

/**
 * The week's weather at a spot, or null (logged) when the source is off or fails. Answers are
 * shared per spot (3 decimals) for half an hour.
 */
export async function fetchWeather(
  sources: SourceFetch,
  lat: number,
  lon: number,
  now: number,
  log: (message: string, detail?: unknown) => void,
): Promise<Weather | null> {
  const spot = `${lat.toFixed(4)},${lon.toFixed(4)}`;
  const key = `${lat.toFixed(3)},${lon.toFixed(3)}|${Math.floor(now / WEATHER_KEEP_MS)}`;
  const ask = (what: string, path: string, query?: Record<string, string>) =>
    sources.get('weather', `${what}|${key}`, { path, query, timeoutMs: TIMEOUT_MS, read: json });
  try {
    const points = obj(obj(await ask('points', `/points/${spot}`)).properties);
    const forecastPath = pathOf(str(points.forecast));
    if (!forecastPath) throw new Error('no forecast address');
    const [forecast, alerts] = await Promise.all([
      ask('forecast', forecastPath),
      ask('alerts', '/alerts/active', { point: spot }),
    ]);
    return readWeather(str(points.cwa), now, forecast, alerts);
  } catch (e) {
    log(WEATHER_FAILED, e);
    return null;
  }
}

/** What is urgent for the land: a cold alert, a freezing night in the next three, else a heat alert. */
export function urgentOf(w: Weather | null): Urgent | null {
  if (!w) return null;
  const cold = w.alerts.find((a) => COLD_EVENT.test(a.event));
  if (cold) return { kind: 'cold', text: `${cold.event} for your land` };
  const night = w.nights.slice(0, NIGHTS_AHEAD).find((n) => n.low <= FREEZE_F);
  if (night) {
    const word = night.low <= HARD_FREEZE_F ? 'Hard freeze' : 'Freeze';
    return {
      kind: 'cold',
      text: `${word} ${night.name.toLowerCase()} (${night.low}°F) on your land`,
    };
  }
  const heat = w.alerts.find((a) => HEAT_EVENT.test(a.event));
  return heat ? { kind: 'heat', text: `${heat.event} for your land` } : null;
}
