// The scored map's stored settings and the helpers other views steer the map with.
import * as v from 'valibot';
import { bus, navigate, storage, UNREADABLE_TEXT } from '../lib';

export const MAP_SETTINGS_KEY = 'tarnwick.map';
export const MAP_ROUTE = '/map';
/** How long a freshly mounted map is given before it is asked to show a county. */
export const FOCUS_COUNTY_DELAY_MS = 320;

const MAP_SETTINGS_SCHEMA = v.object({
  metric: v.pipe(v.string(), v.nonEmpty()),
  mode: v.picklist(['linear', 'quantile']),
  /** Code of the focused region; the empty text for none. */
  state: v.string(),
  /** "us", "world" or a country code. */
  country: v.pipe(v.string(), v.nonEmpty()),
});

export type MapSettings = v.InferOutput<typeof MAP_SETTINGS_SCHEMA>;
export type MapMode = MapSettings['mode'];

export const DEFAULT_MAP_SETTINGS: Readonly<MapSettings> = {
  metric: 'score_overall',
  mode: 'linear',
  state: '',
  country: 'us',
};

/** The stored settings: a field that doesn't read goes back to its default, the rest are kept. */
export function readMapSettings(): MapSettings {
  const { metric, mode, state, country } = storage.readFields({
    key: MAP_SETTINGS_KEY,
    schema: v.looseObject(MAP_SETTINGS_SCHEMA.entries),
    fallback: () => ({ ...DEFAULT_MAP_SETTINGS }),
    unreadable: UNREADABLE_TEXT,
  });
  return { metric, mode, state, country };
}

export function writeMapSettings(settings: MapSettings): void {
  storage.set(MAP_SETTINGS_KEY, { ...settings });
}

/** Stores the settings with `country` "us" and the patch laid over them (before going to /map). */
export function mapPreset(patch: Partial<MapSettings>): void {
  writeMapSettings({ ...readMapSettings(), country: 'us', ...patch });
}

/** Switches the map's country; a new country drops the focused region. */
export function showCountry(code: string): void {
  const settings = readMapSettings();
  if (settings.country !== code) settings.state = '';
  settings.country = code;
  writeMapSettings(settings);
  bus.emit('route:refresh');
}

function currentPath(): string {
  const hash = location.hash.startsWith('#') ? location.hash.slice(1) : location.hash;
  const q = hash.indexOf('?');
  return q >= 0 ? hash.slice(0, q) : hash;
}

/** The county whose profile "Show on map" left, and the address it was shown at. */
let drawerReturn: { hash: string; code: string } | null = null;

/**
 * The county whose profile should open again now that the address is `hash` (the user went Back
 * from the map), or null. The record is used once, and dropped when the user goes anywhere but
 * the map or back.
 */
export function takeDrawerReturn(hash: string): string | null {
  const back = drawerReturn;
  if (!back) return null;
  if (back.hash === hash) {
    drawerReturn = null;
    return back.code;
  }
  if (!hash.startsWith('#' + MAP_ROUTE)) drawerReturn = null;
  return null;
}

/**
 * Shows a US county on the map: switches the map to the US when needed, goes to /map, then asks
 * the map to select the county and frame its state (at once when it was already showing, else
 * once it has mounted). Leaving another view, it remembers the county for the way back.
 */
export function showOnMap(
  code: string,
  schedule: (fn: () => void, ms: number) => void = (fn, ms) => setTimeout(fn, ms),
): void {
  const settings = readMapSettings();
  const onMap = currentPath() === MAP_ROUTE;
  if (!onMap) drawerReturn = { hash: location.hash, code };
  let refreshed = false;
  if (settings.country !== 'us') {
    writeMapSettings({ ...settings, country: 'us', state: '' });
    if (onMap) {
      bus.emit('route:refresh');
      refreshed = true;
    }
  }
  if (!onMap) navigate(MAP_ROUTE);
  if (onMap && !refreshed) bus.emit('map:focus-county', code);
  else schedule(() => bus.emit('map:focus-county', code), FOCUS_COUNTY_DELAY_MS);
}
