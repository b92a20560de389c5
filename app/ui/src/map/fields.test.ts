// @vitest-environment jsdom
// Field loaders: the category fallback inside the shell, the pass-through in a browser, the fit
// layers' registration point, and the shared settlement map.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TarnwickShell } from '../shell';
import { fakeShell, rejectWith } from '../../tests/fake-shell';

type Fields = typeof import('./fields');

const NO_PACK = { message: 'No data pack is open', code: 'no_pack' };
const noPack = () => rejectWith(NO_PACK.message, NO_PACK.code);

async function load<T>(path: string, shell: TarnwickShell | null): Promise<T> {
  vi.resetModules();
  if (shell) window.__TARNWICK__ = shell;
  else delete window.__TARNWICK__;
  return (await import(path)) as T;
}

beforeEach(() => {
  delete window.__TARNWICK__;
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  delete window.__TARNWICK__;
});

describe('countyCategories inside the shell', () => {
  it('answers the numbers as texts when the pack refuses the field', async () => {
    const calls: Array<[string, unknown]> = [];
    const shell = fakeShell((cmd, args) => {
      calls.push([cmd, args]);
      if (cmd === 'county_categories') return rejectWith('no such column: x');
      return Promise.resolve({
        max: 12.5,
        metric: 'lean',
        min: 3,
        values: { '01001': 12.5, '01003': 3, '01005': null, '01007': 'R+4' },
      });
    });
    const fields = await load<Fields>('./fields', shell);
    expect(await fields.countyCategories('politics')).toEqual({
      field: 'politics',
      values: { '01001': '12.5', '01003': '3', '01005': null, '01007': 'R+4' },
    });
    expect(calls).toEqual([
      ['county_categories', { field: 'politics' }],
      ['county_metrics', { metric: 'lean' }],
    ]);
  });

  it('passes the no-pack error and an answer through untouched', async () => {
    let categories: () => Promise<unknown> = noPack;
    const shell = fakeShell((cmd) =>
      cmd === 'county_categories' ? categories() : rejectWith('metrics must not be asked'),
    );
    const fields = await load<Fields>('./fields', shell);
    await expect(fields.countyCategories('settlement')).rejects.toMatchObject(NO_PACK);
    categories = () => Promise.resolve({ field: 'settlement', values: { '01001': 'rural' } });
    expect(await fields.countyCategories('settlement')).toEqual({
      field: 'settlement',
      values: { '01001': 'rural' },
    });
  });

  it('reports the numbers failure when the fallback fails too', async () => {
    const shell = fakeShell((cmd) =>
      rejectWith(cmd === 'county_categories' ? 'no such column: x' : 'unknown metric x'),
    );
    const fields = await load<Fields>('./fields', shell);
    await expect(fields.countyCategories('x')).rejects.toThrow('unknown metric x');
  });
});

describe('countyCategories in a browser', () => {
  it('passes every failure through', async () => {
    const fetch = vi.fn(() => Promise.resolve(new Response('gone', { status: 404 })));
    vi.stubGlobal('fetch', fetch);
    const fields = await load<Fields>('./fields', null);
    await expect(fields.countyCategories('settlement')).rejects.toThrow(
      'Could not load sample/counties.json',
    );
    // One fetch: the numbers were not asked after the failure.
    expect(fetch).toHaveBeenCalledTimes(1);
  });
});

describe('fit layers', () => {
  it('are unavailable until registered, and again after removal', async () => {
    const shell = fakeShell(() => Promise.resolve({ field: 'settlement', values: {} }));
    const fields = await load<Fields>('./fields', shell);
    expect(fields.fitLayersAvailable()).toBe(false);
    await expect(fields.categoricalValues('fit:hens')).rejects.toThrow(
      'fit layers are not available',
    );
    const provider = vi.fn((field: string) =>
      Promise.resolve({ field, values: { '47155': 'great' } }),
    );
    const remove = fields.registerFitLayers(provider);
    expect(fields.fitLayersAvailable()).toBe(true);
    expect(await fields.categoricalValues('fit:hens')).toEqual({
      field: 'fit:hens',
      values: { '47155': 'great' },
    });
    expect(await fields.categoricalValues('settlement')).toEqual({
      field: 'settlement',
      values: {},
    });
    expect(provider).toHaveBeenCalledTimes(1);
    remove();
    expect(fields.fitLayersAvailable()).toBe(false);
  });
});

describe('loadSettlementTypes', () => {
  it('normalises once, shares the promise, and reads again after a failure or a library change', async () => {
    let answer: () => Promise<unknown> = noPack;
    const shell = fakeShell(() => answer());
    const settlement = await load<typeof import('./settlement')>('./settlement', shell);
    const { bus } = await import('../lib/bus');
    await expect(settlement.loadSettlementTypes()).rejects.toMatchObject(NO_PACK);
    answer = () =>
      Promise.resolve({
        field: 'settlement',
        values: { '01001': ' Peri-urban ', '01003': 'city', '01005': null, '01007': 'REMOTE' },
      });
    const first = settlement.loadSettlementTypes();
    expect(settlement.loadSettlementTypes()).toBe(first);
    expect([...(await first).entries()]).toEqual([
      ['01001', 'peri_urban'],
      ['01007', 'remote'],
    ]);
    expect(settlement.loadSettlementTypes()).toBe(first);
    bus.emit('library');
    answer = () => Promise.resolve({ field: 'settlement', values: { '01001': 'rural' } });
    expect([...(await settlement.loadSettlementTypes()).entries()]).toEqual([['01001', 'rural']]);
    expect(shell.invoke).toHaveBeenCalledTimes(3);
  });
});
