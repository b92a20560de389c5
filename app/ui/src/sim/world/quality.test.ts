import { Box3, Vector3 } from 'three';
import { describe, expect, it } from 'vitest';
import { guessQuality, pickQuality, qualityForRenderer } from './quality';
import { QUALITY_PRESETS } from './quality-presets';
import { assignLamps, shadowFit, type LampCandidate } from './shadow';

describe('quality', () => {
  it.each([
    [
      'ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)',
      'low',
    ],
    ['Google SwiftShader', 'low'],
    ['llvmpipe (LLVM 15.0.6, 256 bits)', 'low'],
    ['Mali-G52 MC2', 'low'],
    ['Adreno (TM) 540', 'low'],
    ['Intel(R) UHD Graphics 620', 'low'],
    ['Apple M2', 'high'],
    ['Apple GPU', 'high'],
    ['NVIDIA GeForce RTX 3060/PCIe/SSE2', 'high'],
    ['AMD Radeon RX 6600', 'high'],
    ['Intel(R) Iris(R) Xe Graphics', 'medium'],
    ['Intel(R) Iris Xe', 'medium'],
    ['Adreno (TM) 660', 'medium'],
    ['', 'medium'],
  ])('%s → %s', (name, key) => {
    expect(qualityForRenderer(name)).toBe(key);
  });

  it('guesses low without WebGL 2 and medium when the probe fails', () => {
    expect(guessQuality(() => null, null)).toBe('low');
    expect(
      guessQuality(() => {
        throw new Error('context lost');
      }, null),
    ).toBe('medium');
    expect(guessQuality(() => 'Apple M2', null)).toBe('high');
  });

  it('believes the shell over the masked name WebKitGTK reports', () => {
    // Under a software GL the window still reports "Apple GPU" to the page.
    expect(guessQuality(() => 'Apple GPU', 'llvmpipe (LLVM 15.0.6, 256 bits)')).toBe('low');
    expect(guessQuality(() => 'Apple GPU', null)).toBe('high');
    // No context at all stays low whatever the shell says.
    expect(guessQuality(() => null, 'NVIDIA GeForce')).toBe('low');
  });

  it('keeps a stored preset and guesses for anything else', () => {
    const guess = (): 'medium' => 'medium';
    expect(pickQuality('low', guess)).toBe('low');
    expect(pickQuality('high', guess)).toBe('high');
    for (const stored of ['ultra', null, undefined, 'Low', 2])
      expect(pickQuality(stored, guess)).toBe('medium');
  });

  it('lists the presets low, medium, high with growing lamps and shadow maps', () => {
    expect(QUALITY_PRESETS.map((p) => [p.key, p.label, p.lamps, p.shadowSize])).toEqual([
      ['low', 'Low', 0, 0],
      ['medium', 'Medium', 2, 1024],
      ['high', 'High', 6, 2048],
    ]);
  });
});

describe('shadow fit', () => {
  it.each([
    ['nothing placed', null, [0, 0, 0], 16],
    ['an empty box', new Box3(), [0, 0, 0], 16],
    [
      'a box of radius 5 keeps the 12 m floor',
      new Box3(new Vector3(-3, 0, -4), new Vector3(3, 0, 4)),
      [0, 0, 0],
      12,
    ],
    [
      'a long row grows by 4 m',
      new Box3(new Vector3(10, 0, -15), new Vector3(10, 0, 15)),
      [10, 0, 0],
      19,
    ],
  ])('%s', (_why, box, center, radius) => {
    const fit = shadowFit(box);
    expect(fit.center.toArray()).toEqual(center);
    expect(fit.radius).toBe(radius);
  });
});

describe('lamps', () => {
  const cand = (d2: number): LampCandidate => ({
    x: d2,
    y: 1,
    z: 0,
    color: [1, 0.72, 0.38],
    intensity: 2,
    d2,
  });

  it('gives each lamp the nearest light point not yet taken', () => {
    const cands = [cand(50), cand(4), cand(30), cand(9)];
    expect(assignLamps(cands, 2, 1).map((c) => c?.d2)).toEqual([4, 9]);
    expect(assignLamps(cands, 6, 0.5).map((c) => c?.d2 ?? null)).toEqual([
      4,
      9,
      30,
      50,
      null,
      null,
    ]);
  });

  it('lights nothing by day or without lamps', () => {
    expect(assignLamps([cand(1)], 6, 0.01)).toEqual([null, null, null, null, null, null]);
    expect(assignLamps([cand(1)], 0, 1)).toEqual([]);
  });
});
