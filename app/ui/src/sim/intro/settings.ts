// The reel's two sound switches, each one value for the page read once from device storage: the
// mute (music, effects and the guide's voice) with listeners told of every change, and the music
// switch (music and effects only). Neither touches the interface sounds' own switch. Storage that
// cannot be read or written leaves the defaults, and the values live on in memory.
import type { TextStore } from '../design/document';
import { SETTINGS, localTextStore } from '../app/settings';

export type MuteListener = (muted: boolean) => void;

export interface SoundSwitches {
  isMuted(): boolean;
  /** Sets the mute, stores "1" or "0" and tells every listener. */
  setMuted(muted: boolean): void;
  /** Adds a listener; answers the function that removes it. */
  onMuteChange(listener: MuteListener): () => void;
  isMusicOn(): boolean;
  /** Sets the music switch and stores "1" or "0". */
  setMusicOn(on: boolean): void;
  /** Music and effects are silent when the mute is on or the music is off. */
  musicSilent(): boolean;
}

/** Switches over `store`, each read from it the first time it is asked for. */
export function soundSwitches(store: TextStore): SoundSwitches {
  let muted: boolean | undefined;
  let music: boolean | undefined;
  const listeners = new Set<MuteListener>();
  const mutedNow = () => (muted ??= store.get(SETTINGS.mute) === '1');
  const musicNow = () => (music ??= store.get(SETTINGS.music) !== '0');
  return {
    isMuted: mutedNow,
    setMuted(flag) {
      muted = flag;
      store.set(SETTINGS.mute, flag ? '1' : '0');
      // A copy: a listener may remove itself or another while being told.
      for (const listener of [...listeners]) listener(flag);
    },
    onMuteChange(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    isMusicOn: musicNow,
    setMusicOn(on) {
      music = on;
      store.set(SETTINGS.music, on ? '1' : '0');
    },
    musicSilent: () => mutedNow() || !musicNow(),
  };
}

let page: SoundSwitches | undefined;

/** The page's switches over its local storage, made on first use. */
export function pageSwitches(): SoundSwitches {
  return (page ??= soundSwitches(localTextStore()));
}

export const isMuted = (): boolean => pageSwitches().isMuted();
export const setMuted = (muted: boolean): void => pageSwitches().setMuted(muted);
export const onMuteChange = (listener: MuteListener): (() => void) =>
  pageSwitches().onMuteChange(listener);
export const isMusicOn = (): boolean => pageSwitches().isMusicOn();
export const setMusicOn = (on: boolean): void => pageSwitches().setMusicOn(on);
