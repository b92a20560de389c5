// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bus, navigate, openCounty } from './bus';
import { onStorage, storage } from './storage';
import { debounce, sleep } from './util';
import { homeState } from './journey';

beforeEach(() => localStorage.clear());
afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('storage', () => {
  it('reads back what it wrote', () => {
    storage.set('tarnwick.map', { metric: 'score_overall', zoom: 2 });
    expect(localStorage.getItem('tarnwick.map')).toBe('{"metric":"score_overall","zoom":2}');
    expect(storage.get('tarnwick.map', null)).toEqual({ metric: 'score_overall', zoom: 2 });
  });

  it.each([
    ['absent', null],
    ['not JSON', '{oops'],
  ])('answers the default when the key is %s', (_case, text) => {
    if (text !== null) localStorage.setItem('tarnwick.x', text);
    expect(storage.get('tarnwick.x', 'dflt')).toBe('dflt');
  });

  it('answers stored falsy values rather than the default', () => {
    storage.set('tarnwick.a', 0);
    storage.set('tarnwick.b', false);
    storage.set('tarnwick.c', null);
    expect(storage.get('tarnwick.a', 9)).toBe(0);
    expect(storage.get('tarnwick.b', true)).toBe(false);
    expect(storage.get('tarnwick.c', 'd')).toBeNull();
  });

  it('answers the default when storage is unavailable', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('SecurityError');
    });
    expect(storage.get('tarnwick.theme.v2', 'light')).toBe('light');
  });

  it('notifies subscribers in order, synchronously, even when the write is refused', () => {
    const seen: string[] = [];
    const offA = onStorage((k) => seen.push('a:' + k + '=' + storage.get(k, '?')));
    const offB = onStorage((k) => seen.push('b:' + k));
    storage.set('tarnwick.compare', ['01001']);
    expect(seen).toEqual(['a:tarnwick.compare=01001', 'b:tarnwick.compare']);

    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(() => storage.set('tarnwick.plan', { big: true })).not.toThrow();
    expect(seen.slice(2)).toEqual(['a:tarnwick.plan=?', 'b:tarnwick.plan']);

    offA();
    storage.set('tarnwick.explore', 1);
    expect(seen.slice(4)).toEqual(['b:tarnwick.explore']);
    offB();
  });

  it('does not notify for writes made around it', () => {
    const listener = vi.fn();
    const off = onStorage(listener);
    localStorage.setItem('tarnwick.session', '{}');
    expect(listener).not.toHaveBeenCalled();
    off();
  });
});

describe('bus', () => {
  it('calls handlers in the order added, with the arguments', () => {
    const calls: string[] = [];
    const off1 = bus.on('county:open', (code) => calls.push('1' + code));
    const off2 = bus.on('county:open', (code) => calls.push('2' + code));
    bus.emit('county:open', '47001');
    expect(calls).toEqual(['147001', '247001']);
    off1();
    bus.emit('county:open', '47003');
    expect(calls).toEqual(['147001', '247001', '247003']);
    off2();
  });

  it('stops at a handler that throws', () => {
    const after = vi.fn();
    const off1 = bus.on('compare', () => {
      throw new Error('boom');
    });
    const off2 = bus.on('compare', after);
    expect(() => bus.emit('compare')).toThrow('boom');
    expect(after).not.toHaveBeenCalled();
    off1();
    off2();
  });

  it('keeps events apart', () => {
    const theme = vi.fn();
    const off = bus.on('theme', theme);
    bus.emit('theme:toggle');
    expect(theme).not.toHaveBeenCalled();
    bus.emit('theme', 'dark');
    expect(theme).toHaveBeenCalledWith('dark');
    off();
  });

  it('openCounty emits county:open with the code', () => {
    const handler = vi.fn();
    const off = bus.on('county:open', handler);
    openCounty('06037');
    expect(handler).toHaveBeenCalledWith('06037');
    off();
  });
});

describe('navigate', () => {
  it('announces the current route once instead of changing the hash', () => {
    location.hash = '#/plan';
    const route = vi.fn();
    const off = bus.on('route', route);
    navigate('/plan');
    expect(route).toHaveBeenCalledTimes(1);
    expect(location.hash).toBe('#/plan');
    off();
  });

  it.each([
    ['/map', '#/map'],
    ['#/guides', '#/guides'],
  ])('goes to %s', (path, hash) => {
    location.hash = '#/plan';
    const route = vi.fn();
    const off = bus.on('route', route);
    navigate(path);
    expect(location.hash).toBe(hash);
    expect(route).not.toHaveBeenCalled();
    off();
  });
});

describe('small helpers', () => {
  it('debounce calls once with the last arguments after the last call', () => {
    vi.useFakeTimers();
    const fn = vi.fn();
    const d = debounce(fn, 100);
    d(1);
    vi.advanceTimersByTime(80);
    d(2);
    vi.advanceTimersByTime(80);
    expect(fn).not.toHaveBeenCalled();
    d(3);
    vi.advanceTimersByTime(100);
    expect(fn).toHaveBeenCalledTimes(1);
    expect(fn).toHaveBeenCalledWith(3);
  });

  it('sleep resolves after the time', async () => {
    vi.useFakeTimers();
    let done = false;
    const p = sleep(500).then(() => (done = true));
    await vi.advanceTimersByTimeAsync(499);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await p;
    expect(done).toBe(true);
  });

  it.each([
    [{ state: 'TN' }, 'TN'],
    [{ state: 'tn' }, null],
    [{ state: 'TEN' }, null],
    [{ state: 47 }, null],
    [{}, null],
    ['TN', null],
    [null, null],
  ])('homeState of journey %j is %j', (journey, want) => {
    if (journey !== null) localStorage.setItem('tarnwick.journey', JSON.stringify(journey));
    expect(homeState()).toBe(want);
  });

  it('homeState ignores an unreadable journey record', () => {
    localStorage.setItem('tarnwick.journey', '{"state":');
    expect(homeState()).toBeNull();
  });
});
