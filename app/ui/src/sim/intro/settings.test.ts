// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TextStore } from '../design/document';
import { SETTINGS, localTextStore } from '../app/settings';
import { soundSwitches } from './settings';

/** A store over a map that counts its reads. */
function mapStore(init: Record<string, string> = {}) {
  const map = new Map(Object.entries(init));
  const reads: string[] = [];
  const store: TextStore = {
    get: (k) => (reads.push(k), map.get(k) ?? null),
    set: (k, v) => void map.set(k, v),
    remove: (k) => void map.delete(k),
  };
  return { store, map, reads };
}

describe('sound switches', () => {
  it.each([
    // [stored mute, stored music, muted, music on, music silent]
    [undefined, undefined, false, true, false],
    ['1', undefined, true, true, true],
    ['0', '0', false, false, true],
    ['yes', '1', false, true, false],
    [undefined, 'off', false, true, false],
    ['1', '0', true, false, true],
  ])('mute %j and music %j read as muted %s, music %s', (mute, music, muted, on, silent) => {
    const init: Record<string, string> = {};
    if (mute !== undefined) init[SETTINGS.mute] = mute;
    if (music !== undefined) init[SETTINGS.music] = music;
    const s = soundSwitches(mapStore(init).store);
    expect(s.isMuted()).toBe(muted);
    expect(s.isMusicOn()).toBe(on);
    expect(s.musicSilent()).toBe(silent);
  });

  it('reads each key once, on first use, and never the interface sounds switch', () => {
    const { store, map, reads } = mapStore({ [SETTINGS.mute]: '1' });
    const s = soundSwitches(store);
    expect(reads).toEqual([]);
    expect(s.isMuted()).toBe(true);
    map.set(SETTINGS.mute, '0');
    map.set(SETTINGS.music, '0');
    expect(s.isMuted()).toBe(true);
    expect(s.isMusicOn()).toBe(false);
    s.isMusicOn();
    s.musicSilent();
    expect(reads).toEqual([SETTINGS.mute, SETTINGS.music]);
  });

  it('stores "1" or "0" and tells every listener of every change', () => {
    const { store, map } = mapStore({ [SETTINGS.sound]: '0' });
    const s = soundSwitches(store);
    const heard: string[] = [];
    s.onMuteChange((m) => heard.push(`a${m}`));
    const off = s.onMuteChange((m) => heard.push(`b${m}`));
    s.setMuted(true);
    expect(map.get(SETTINGS.mute)).toBe('1');
    expect(s.isMuted()).toBe(true);
    off();
    s.setMuted(false);
    expect(map.get(SETTINGS.mute)).toBe('0');
    expect(heard).toEqual(['atrue', 'btrue', 'afalse']);
    s.setMusicOn(false);
    expect(map.get(SETTINGS.music)).toBe('0');
    expect(s.musicSilent()).toBe(true);
    s.setMusicOn(true);
    expect(map.get(SETTINGS.music)).toBe('1');
    expect(map.get(SETTINGS.sound)).toBe('0');
  });

  it('a listener that removes itself while told does not cost the others their turn', () => {
    const s = soundSwitches(mapStore().store);
    const heard: string[] = [];
    const off = s.onMuteChange(() => {
      heard.push('once');
      off();
    });
    s.onMuteChange(() => heard.push('always'));
    s.setMuted(true);
    s.setMuted(false);
    expect(heard).toEqual(['once', 'always', 'always']);
  });

  it('storage that throws leaves the defaults, and changes live on in memory', () => {
    const broken = {
      getItem: () => {
        throw new Error('blocked');
      },
      setItem: () => {
        throw new Error('full');
      },
    } as unknown as Storage;
    const s = soundSwitches(localTextStore(() => broken));
    expect(s.isMuted()).toBe(false);
    expect(s.isMusicOn()).toBe(true);
    const heard: boolean[] = [];
    s.onMuteChange((m) => heard.push(m));
    s.setMuted(true);
    s.setMusicOn(false);
    expect(s.isMuted()).toBe(true);
    expect(s.isMusicOn()).toBe(false);
    expect(heard).toEqual([true]);
  });
});

describe("the page's switches", () => {
  beforeEach(() => {
    localStorage.clear();
    vi.resetModules();
  });
  afterEach(() => vi.restoreAllMocks());

  it('read nothing on import, then the page storage once, and are remembered after a reload', async () => {
    localStorage.setItem(SETTINGS.music, '0');
    const getItem = vi.spyOn(Storage.prototype, 'getItem');
    const page = await import('./settings');
    expect(getItem).not.toHaveBeenCalled();
    expect(page.isMuted()).toBe(false);
    expect(page.isMusicOn()).toBe(false);
    page.setMuted(true);
    page.setMusicOn(true);
    expect(localStorage.getItem(SETTINGS.mute)).toBe('1');
    expect(localStorage.getItem(SETTINGS.music)).toBe('1');

    vi.resetModules();
    const reloaded = await import('./settings');
    expect(reloaded.isMuted()).toBe(true);
    expect(reloaded.isMusicOn()).toBe(true);
    const heard: boolean[] = [];
    const off = reloaded.onMuteChange((m) => heard.push(m));
    reloaded.setMuted(false);
    off();
    reloaded.setMuted(true);
    expect(heard).toEqual([false]);
  });
});
