// The designer's settings in local storage: plain text values, read and written without ever
// throwing (a failing read counts as missing, a failing write is ignored).
import type { TextStore } from '../design/document';
import { pageStorage, pageTextStore } from '../../lib/storage';

export const SETTINGS = {
  view: 'tarnwick.sim.view',
  quality: 'tarnwick.sim.quality',
  sound: 'tarnwick.sim.sound',
  chores: 'tarnwick.sim.chores',
  showCustom: 'tarnwick.sim.showCustom',
  priceMode: 'tarnwick.sim.priceMode',
  warnOff: 'tarnwick.sim.warnOff',
  /** "1": music, effects and the guide's voice are silent. */
  mute: 'tarnwick.sim.mute',
  /** "0": the intro's music and effects are off (the voice is not). */
  music: 'tarnwick.sim.music',
  /** Developer setting: outside sources turned on (a JSON map from source name to base address). */
  sources: 'tarnwick.sim.sources',
} as const;

/** The page's local storage as a text store; a store that cannot be reached reads as empty. */
export function localTextStore(get: () => Storage | null | undefined = pageStorage): TextStore {
  return pageTextStore(get);
}

export type SimView = '3d' | 'flow';

/** The stored view: "flow", anything else is the 3D lot. */
export function storedView(store: TextStore): SimView {
  return store.get(SETTINGS.view) === 'flow' ? 'flow' : '3d';
}

/** People do chores unless the setting is "0". */
export function choresOn(store: TextStore): boolean {
  return store.get(SETTINGS.chores) !== '0';
}

/** Sound effects play unless the setting is "0". */
export function soundOn(store: TextStore): boolean {
  return store.get(SETTINGS.sound) !== '0';
}
