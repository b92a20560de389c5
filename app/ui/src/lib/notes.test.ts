// @vitest-environment jsdom
// The pack's notes: one shared answer, dropped on a pack switch, a library change or a failure;
// the estimate marks read from it.
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { TarnwickShell } from '../shell';

type Lib = typeof import('./index');

const FREE_NOTES = {
  columns: { rent_median: ['tarnwick-model', 'acs'] },
  derived: ['score_land', 'score_solar', 'score_overall'],
  modelled: ['land_cost_per_acre', 'home_value', 'rent_median', 'solar_kwh_m2_day'],
  sources: [{ id: 'acs', name: 'ACS' }],
  score: {
    method: 'Percentiles, blended.',
    weights: { score_land: 0.6, score_zoning: 0.4 },
    neutral: ['score_zoning'],
  },
  filled: { rent_median: 3100, age_median: 0, score_zoning: 0 },
};
const EMPTY_SCORE = { method: null, weights: {}, neutral: [] };

function shellAnswering(answer: () => Promise<unknown>): TarnwickShell {
  return {
    invoke: vi.fn((cmd: string) =>
      cmd === 'pack_notes' ? answer() : Promise.resolve({ counts: {}, year: 2026 }),
    ),
  } as unknown as TarnwickShell;
}

async function loadLib(shell: TarnwickShell | null): Promise<Lib> {
  vi.resetModules();
  if (shell) window.__TARNWICK__ = shell;
  else delete window.__TARNWICK__;
  return import('./index');
}

afterEach(() => {
  delete window.__TARNWICK__;
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('packNotes', () => {
  it('shares one answer and marks estimates once it has arrived', async () => {
    const shell = shellAnswering(() => Promise.resolve(FREE_NOTES));
    const tw = await loadLib(shell);
    expect(tw.isEstimate('rent_median')).toBe(false);
    const first = tw.packNotes();
    expect(tw.packNotes()).toBe(first);
    expect(await first).toEqual(FREE_NOTES);
    expect(tw.isEstimate('rent_median')).toBe(true);
    expect(tw.isEstimate('score_land')).toBe(false);
    expect(tw.isDerived('score_land')).toBe(true);
    expect(tw.isDerived('rent_median')).toBe(false);
    // Counted empty, counted with figures, and not counted at all.
    expect(['age_median', 'rent_median', 'pfas_sites'].map(tw.notInPack)).toEqual([
      true,
      false,
      false,
    ]);
    expect(shell.invoke).toHaveBeenCalledTimes(1);
  });

  it('asks again after a pack switch, a library change or a failure', async () => {
    let answer: () => Promise<unknown> = () => Promise.reject('No data pack is open');
    const shell = shellAnswering(() => answer());
    const tw = await loadLib(shell);
    await expect(tw.packNotes()).rejects.toThrow('No data pack is open');
    answer = () => Promise.resolve(FREE_NOTES);
    await tw.packNotes();
    expect(tw.isEstimate('home_value')).toBe(true);
    answer = () => Promise.resolve({ columns: {}, derived: [], modelled: [], sources: [] });
    await tw.openPack(2025);
    // Dropped with the old pack: nothing is marked until the new notes arrive.
    expect(tw.isEstimate('home_value')).toBe(false);
    await tw.packNotes();
    expect(tw.isEstimate('home_value')).toBe(false);
    answer = () => Promise.resolve(FREE_NOTES);
    tw.bus.emit('library');
    await tw.packNotes();
    expect(tw.isEstimate('home_value')).toBe(true);
    const asked = vi.mocked(shell.invoke).mock.calls.filter(([cmd]) => cmd === 'pack_notes');
    expect(asked).toHaveLength(4);
  });

  it('reads a malformed answer as empty where it is malformed', async () => {
    const tw = await loadLib(
      shellAnswering(() =>
        Promise.resolve({
          columns: ['x'],
          derived: 'score_land',
          modelled: ['rent_median', 3],
          sources: [null, { id: 'a' }],
          score: { method: 7, weights: { score_land: '0.5', score_water: 0.5 }, neutral: 'x' },
          filled: { age_median: null, poverty: 12 },
        }),
      ),
    );
    expect(await tw.packNotes()).toEqual({
      columns: {},
      derived: [],
      modelled: ['rent_median'],
      sources: [{ id: 'a' }],
      score: { method: null, weights: { score_water: 0.5 }, neutral: [] },
      filled: { poverty: 12 },
    });
    expect(tw.normalizeNotes(null)).toEqual({
      columns: {},
      derived: [],
      modelled: [],
      sources: [],
      score: EMPTY_SCORE,
      filled: {},
    });
  });

  it('answers from the sample notes in a browser', async () => {
    const fetch = vi.fn((url: string) =>
      Promise.resolve(
        url === '/sample/notes.json'
          ? new Response(JSON.stringify(FREE_NOTES))
          : new Response('', { status: 404 }),
      ),
    );
    vi.stubGlobal('fetch', fetch);
    const tw = await loadLib(null);
    expect(await tw.packNotes()).toEqual(FREE_NOTES);
    expect(fetch).toHaveBeenCalledWith('/sample/notes.json');
  });
});

describe('estimateTag', () => {
  it('is a span of class "est" reading "est." with its explanation', async () => {
    const tw = await loadLib(null);
    const tag = tw.estimateTag();
    expect([tag.tagName, tag.className, tag.textContent, tag.title]).toEqual([
      'SPAN',
      'est',
      'est.',
      'Modelled estimate, not a measurement',
    ]);
  });
});
