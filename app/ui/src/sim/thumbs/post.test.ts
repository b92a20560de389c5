import { BoxGeometry, Mesh, MeshBasicMaterial, PerspectiveCamera, Vector3 } from 'three';
import { describe, expect, it } from 'vitest';
import { boundsOf, cropFor, frameCamera, samplePoints, tileFor } from './framing';
import { finishPixels, gradeColor, vignetteAt } from './post';

describe('thumbnail finish', () => {
  it('warms mid-grey to (0.521, 0.506, 0.4775) and leaves greys grey of saturation', () => {
    const [r, g, b] = gradeColor(0.5, 0.5, 0.5);
    expect(r).toBeCloseTo(0.521, 9);
    expect(g).toBeCloseTo(0.506, 9);
    expect(b).toBeCloseTo(0.4775, 9);
  });

  it('raises saturation and contrast around luma and 0.5', () => {
    // A pure red: luma 0.2126; saturated a tenth further, then contrast 7 % round 0.5.
    const luma = 0.2126;
    const sat = luma + (1 - luma) * 1.1;
    expect(gradeColor(1, 0, 0)[0]).toBeCloseTo((0.5 + (sat - 0.5) * 1.07) * 1.03 + 0.006, 9);
  });

  it('darkens the corners by 10 % and leaves the middle alone', () => {
    expect(vignetteAt(99.5, 99.5, 200, 200)).toBe(1);
    expect(vignetteAt(-0.5, -0.5, 200, 200)).toBeCloseTo(0.9, 9);
    // Up to 45 % of the way to a corner nothing changes.
    expect(vignetteAt(100 + 0.44 * 100 - 0.5, 99.5, 200, 200)).toBe(1);
  });

  it('finishes pixels in place and skips transparent ones', () => {
    const w = 3;
    const h = 3;
    const data = new Uint8ClampedArray(w * h * 4).fill(128);
    data[3] = 0; // top-left pixel transparent
    finishPixels(data, w, h);
    expect([...data.slice(0, 4)]).toEqual([128, 128, 128, 0]);
    const centre = [...data.slice(16, 19)];
    const [r, g, b] = gradeColor(128 / 255, 128 / 255, 128 / 255);
    expect(centre).toEqual([Math.round(r * 255), Math.round(g * 255), Math.round(b * 255)]);
    const corner = data[(2 * w + 2) * 4];
    expect(corner).toBeLessThan(centre[0]);
  });
});

describe('thumbnail framing', () => {
  it.each([
    ['a 20 × 0.6 m market row is cropped to its middle', 20, 0.6, { axis: 'x', half: 1.5 }],
    ['a 20 m row along z', 0.6, 20, { axis: 'z', half: 1.5 }],
    ['a 3 m bench is short', 3, 0.4, null],
    ['a 6 × 2 m trailer is not long enough for its width', 6, 2, null],
    ['a thin 5 m rail counts 0.3 m of width', 5, 0.05, { axis: 'x', half: 1.5 }],
  ])('%s', (_why, sx, sz, crop) => {
    const b = boundsOf([new Vector3(-sx / 2, 0, -sz / 2), new Vector3(sx / 2, 1, sz / 2)]);
    expect(cropFor(b)).toEqual(crop);
  });

  it('samples at most about 6000 points per mesh and sizes the tile from the widest point', () => {
    const big = new Mesh(new BoxGeometry(1, 1, 1, 60, 60, 60), new MeshBasicMaterial());
    expect(big.geometry.getAttribute('position').count).toBeGreaterThan(6000);
    const pts = samplePoints(big);
    expect(pts.length).toBeLessThanOrEqual(6000);
    expect(pts.length).toBeGreaterThan(3000);
    const { W, S } = tileFor([new Vector3(3, 0, 4), new Vector3(-1, 5, 0)]);
    expect(W).toBe(5);
    expect(S).toBeCloseTo(2 * 1.08 * 5 + 0.06, 9);
  });

  it('frames a subject so its tile fills 90 % of the frame, centred', () => {
    const cam = new PerspectiveCamera(22, 1, 0.01, 1000);
    const m = { S: 2 * 1.08 * 1 + 0.06, W: 1, top: 2, bottom: 0 };
    frameCamera(cam, m);
    const half = m.S / 2;
    const pts = [];
    for (const y of [0, -0.05 * m.S])
      for (const [x, z] of [
        [-half, -half],
        [half, -half],
        [half, half],
        [-half, half],
      ])
        pts.push(new Vector3(x, y, z));
    for (let i = 0; i < 32; i++) pts.push(new Vector3(Math.cos(i / 5.09), 2, Math.sin(i / 5.09)));
    const p = pts.map((q) => q.clone().project(cam));
    const xs = p.map((q) => q.x);
    const ys = p.map((q) => q.y);
    const span = Math.max(Math.max(...xs) - Math.min(...xs), Math.max(...ys) - Math.min(...ys));
    expect(span).toBeGreaterThan(1.7);
    expect(span).toBeLessThan(1.82);
    expect((Math.max(...xs) + Math.min(...xs)) / 2).toBeCloseTo(0, 1);
    expect((Math.max(...ys) + Math.min(...ys)) / 2).toBeCloseTo(0, 1);
  });
});
