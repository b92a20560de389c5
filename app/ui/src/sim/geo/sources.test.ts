import { describe, expect, it, vi } from 'vitest';
import { SETTINGS } from '../app/settings';
import {
  parseSources,
  readSources,
  SHIPPED_SOURCES,
  SOURCE_NAMES,
  SourceFetch,
  SourceOffError,
} from './sources';

const text = (body: string) => ({ ok: true, status: 200, text: async () => body }) as Response;
const readText = (res: Response) => res.text();

describe('outside sources', () => {
  it('ships every source off', () => {
    expect(SHIPPED_SOURCES).toEqual({});
    expect(SOURCE_NAMES).toHaveLength(16);
    const log = vi.fn();
    const f = new SourceFetch(readSources({ get: () => null, set() {}, remove() {} }), {
      fetch: vi.fn(),
      log,
    });
    for (const name of SOURCE_NAMES) expect(f.on(name)).toBe(false);
  });

  it.each([
    // [setting text, what it turns on, why]
    ['not json', {}, 'unreadable text turns nothing on'],
    ['["https://a.test"]', {}, 'a list is not a map of sources'],
    ['{"elevationTiles":"http://tiles.test"}', {}, 'plain http is refused'],
    ['{"elevationTiles":"https://u:p@tiles.test"}', {}, 'no credentials in an address'],
    ['{"nosuch":"https://a.test"}', {}, 'unknown names are dropped'],
    [
      '{"elevationTiles":"https://tiles.test/base/"}',
      { elevationTiles: ['https://tiles.test/base'] },
      'a base keeps its path, without the trailing slash',
    ],
    [
      '{"mapFeatures":["https://a.test","ftp://b.test","https://c.test"]}',
      { mapFeatures: ['https://a.test', 'https://c.test'] },
      'mirrors keep their order; the bad one is dropped',
    ],
  ])('setting %s → %j (%s)', (setting, table, _why) => {
    expect(parseSources(setting)).toEqual(table);
  });

  it('reads the setting from the store', () => {
    const store = {
      get: (k: string) => (k === SETTINGS.sources ? '{"weather":"https://w.test"}' : null),
      set() {},
      remove() {},
    };
    expect(readSources(store)).toEqual({ weather: ['https://w.test'] });
  });

  it('answers an off source as a failure, logged once per key, without any request', async () => {
    const fetch = vi.fn();
    const log = vi.fn();
    const f = new SourceFetch({}, { fetch, log });
    const req = { path: '/x', timeoutMs: 1000, read: readText };
    await expect(f.get('elevationTiles', 'k1', req)).rejects.toBeInstanceOf(SourceOffError);
    await expect(f.get('elevationTiles', 'k1', req)).rejects.toBeInstanceOf(SourceOffError);
    await expect(f.get('elevationTiles', 'k2', req)).rejects.toBeInstanceOf(SourceOffError);
    expect(fetch).not.toHaveBeenCalled();
    expect(log).toHaveBeenCalledTimes(2);
  });

  it('shares one promise per key, keeps a success and asks again after a failure', async () => {
    const fetch = vi
      .fn()
      .mockResolvedValueOnce({ ok: false, status: 503 })
      .mockResolvedValueOnce(text('second'));
    const f = new SourceFetch(
      { elevationTiles: ['https://tiles.test/p'] },
      { fetch, log: vi.fn() },
    );
    const req = { path: '/a/b.png', query: { q: '1 2' }, timeoutMs: 1000, read: readText };
    const a = f.get('elevationTiles', 'a/b', req);
    const b = f.get('elevationTiles', 'a/b', req);
    await expect(a).rejects.toThrow('elevationTiles answered 503');
    await expect(b).rejects.toThrow('503');
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(fetch.mock.calls[0][0]).toBe('https://tiles.test/p/a/b.png?q=1+2');
    await expect(f.get('elevationTiles', 'a/b', req)).resolves.toBe('second');
    await expect(f.get('elevationTiles', 'a/b', req)).resolves.toBe('second');
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it('tries the next mirror after a failure and stops when the caller aborts', async () => {
    const fetch = vi
      .fn()
      .mockRejectedValueOnce(new Error('down'))
      .mockResolvedValueOnce(text('from b'));
    const f = new SourceFetch(
      { mapFeatures: ['https://a.test', 'https://b.test'] },
      { fetch, log: vi.fn() },
    );
    await expect(
      f.get('mapFeatures', 'k', { path: '/q', timeoutMs: 1000, read: readText }),
    ).resolves.toBe('from b');

    const abort = new AbortController();
    const hanging = vi.fn(
      (_url: string, init?: RequestInit) =>
        new Promise<Response>((_, reject) =>
          init?.signal?.addEventListener('abort', () => reject(new Error('aborted'))),
        ),
    );
    const g = new SourceFetch(
      { mapFeatures: ['https://a.test', 'https://b.test'] },
      { fetch: hanging as unknown as typeof fetch, log: vi.fn() },
    );
    const p = g.get('mapFeatures', 'k', {
      path: '/q',
      timeoutMs: 60_000,
      read: readText,
      signal: abort.signal,
    });
    abort.abort();
    await expect(p).rejects.toThrow('aborted');
    expect(hanging).toHaveBeenCalledTimes(1);
  });
});
