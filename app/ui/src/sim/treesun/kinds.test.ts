import { describe, expect, it } from 'vitest';
import { guessKind } from './kinds';
import { hash36, lasHeader, lasPoint, lidarKey } from './las';

const KINDS = { needle: 'pine', broad: 'oak' } as const;

describe('guessing what a tree is', () => {
  it('without evidence is unsure at 0.5', () => {
    expect(guessKind({ h: 20, x: 0, z: 0 }, null, undefined, KINDS)).toEqual({
      p: 0.5,
      kind: 'pine',
      sure: 'unsure',
      why: [],
    });
  });

  it('a crown starting 70 % up a 20 m tree alone says pine, likely', () => {
    expect(guessKind({ h: 20, cb: 0.7, x: 0, z: 0 }, null, undefined, KINDS)).toEqual({
      p: 0.97,
      kind: 'pine',
      sure: 'likely',
      why: ["Leaves start 70% of the way up its 20 m: high, like a pine's crown on a bare trunk"],
    });
  });

  it.each([
    // [evidence, kind, sureness, why]
    [{ cb: 0.15 }, null, undefined, 'oak', 'likely', 'a low crown'],
    [{ stop: 0.5 }, null, undefined, 'oak', 'likely', 'a thin crown'],
    [{}, null, true, 'pine', 'likely', 'dark in the infrared'],
    [{ cb: 0.7 }, null, false, 'pine', 'maybe', 'a high crown against bright infrared'],
  ])('%j, photo %s → %s %s (%s)', (ev, season, photo, kind, sure, _why) => {
    const g = guessKind({ h: 20, x: 0, z: 0, ...ev }, season, photo, KINDS);
    expect([g.kind, g.sure]).toEqual([kind, sure]);
  });

  it('reads winter against summer: greener than its neighbours is evergreen', () => {
    const season = { winter: 0.7, summer: 0.8, wDate: '2025-01-10', sDate: '2025-07-02', ref: 0.6 };
    const g = guessKind({ h: 20, x: 0, z: 0 }, season, undefined, KINDS);
    expect(g.kind).toBe('pine');
    expect(g.why).toEqual([
      'Greener than the trees around it in the 2025-01-10 winter satellite photo, against summer (2025-07-02): evergreen',
    ]);
    const lawn = guessKind({ h: 20, x: 0, z: 0 }, { ...season, summer: 0.48 }, undefined, KINDS);
    expect(lawn.p).toBe(0.5);
    expect(lawn.why[0]).toMatch(/^The satellite photo's 10 m squares mix it/);
  });
});

describe('LAS records', () => {
  function header(format: number): DataView {
    const b = new DataView(new ArrayBuffer(227));
    b.setUint8(104, format);
    [0.01, 0.01, 0.001].forEach((v, i) => b.setFloat64(131 + 8 * i, v, true));
    [500000, 4000000, 0].forEach((v, i) => b.setFloat64(155 + 8 * i, v, true));
    return b;
  }

  it.each([
    // [format byte, the byte the class is in, why]
    [0x86, 16, 'format 6 (compressed bit set): a whole byte at 16'],
    [1, 15, 'format 1: the low five bits of byte 15'],
  ])('format byte %i reads its class from byte %i (%s)', (byte, at, _why) => {
    const h = lasHeader(header(byte));
    expect(h.format).toBe(byte & 63);
    const rec = new DataView(new ArrayBuffer(30));
    rec.setInt32(0, 1234, true);
    rec.setInt32(4, -50, true);
    rec.setInt32(8, 2500, true);
    rec.setUint8(at, at === 15 ? 0b1100_0010 : 17);
    expect(lasPoint(rec, h)).toEqual({
      x: 500012.34,
      y: 3999999.5,
      z: 2.5,
      cls: at === 15 ? 2 : 17,
    });
  });

  it('keys the stored result by place, box and neighbours, hashed in base 36', () => {
    expect(hash36('')).toBe('ztntfp');
    expect(hash36('a')).toBe('1r9wi7g');
    const ring: [number, number][] = [
      [0, 0],
      [10, 0],
      [10, 10],
      [0, 10],
    ];
    expect(lidarKey(35.7, -83.5, [-80.4, 80.6, -80, 80], [ring])).toBe(
      `tarnwick.sim.lidar.v3:35.70000,-83.50000:-80,81,-80,80:7:${hash36('5.0,5.0')}`,
    );
  });
});
