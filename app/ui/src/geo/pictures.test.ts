// @vitest-environment jsdom
// The county outline and the state locator, drawn from the real US file.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import type { GeoIndex } from './geo';

const US_FILE = join(
  dirname(fileURLToPath(import.meta.url)),
  '../../public/geo/counties-albers-10m.json',
);

/** Records what is drawn into it as path data, the way d3 writes it. */
class PathStandIn {
  constructor(public d = '') {}
  moveTo(x: number, y: number): void {
    this.d += `M${x},${y}`;
  }
  lineTo(x: number, y: number): void {
    this.d += `L${x},${y}`;
  }
  closePath(): void {
    this.d += 'Z';
  }
}

let geo: GeoIndex;
let pictures: typeof import('./pictures');

beforeAll(async () => {
  vi.stubGlobal('Path2D', PathStandIn);
  const { buildGeo, usGeoOptions } = await import('./geo');
  pictures = await import('./pictures');
  geo = buildGeo(JSON.parse(readFileSync(US_FILE, 'utf8')) as never, usGeoOptions());
});

function parse(svg: string): SVGSVGElement {
  const host = document.createElement('div');
  host.innerHTML = svg;
  return host.firstElementChild as SVGSVGElement;
}

describe('placePath', () => {
  it.each([
    [
      'scales and shifts M and L, keeping Z',
      'M10,10L20,10L20,20Z',
      { x0: 10, y0: 10, s: 2, dx: 1, dy: 0 },
      'M1,0L21,0L21,20Z',
    ],
    [
      'rounds to one decimal',
      'M0.04,0.06L1.26,0',
      { x0: 0, y0: 0, s: 1, dx: 0, dy: 0 },
      'M0,0.1L1.3,0',
    ],
    [
      'drops an L that lands on the previous point',
      'M0,0L0.01,0.02L5,5L5.04,5',
      { x0: 0, y0: 0, s: 1, dx: 0, dy: 0 },
      'M0,0L5,5',
    ],
    [
      'keeps an M on the previous point (a new ring)',
      'M0,0L5,5ZM5,5L6,6',
      { x0: 0, y0: 0, s: 1, dx: 0, dy: 0 },
      'M0,0L5,5ZM5,5L6,6',
    ],
  ])('%s', (_why, d, placement, expected) => {
    expect(pictures.placePath(d, placement)).toBe(expected);
  });
});

describe('miniOutlineSvg', () => {
  it('is the empty placeholder for an unknown code and before the geometry arrives', () => {
    for (const svg of [
      pictures.miniOutlineSvg('99999', 36, {}, geo),
      pictures.miniOutlineSvg('47155', 36, {}, null),
    ]) {
      const node = parse(svg);
      expect(node.getAttribute('class')).toBe('mini-outline mini-empty');
      expect(node.querySelector('rect')?.getAttribute('rx')).toBe('14');
      expect(node.querySelector('path')).toBeNull();
    }
  });

  it('fits every geometry of the code in the 100-unit box with its margin', () => {
    const node = parse(pictures.miniOutlineSvg('09110', 48, {}, geo));
    expect(node.getAttribute('class')).toBe('mini-outline');
    expect(node.getAttribute('width')).toBe('48');
    const d = node.querySelector('path')!.getAttribute('d')!;
    // 09003 and 09013 both show 09110: two outlines in one path.
    expect(d.match(/M/g)!.length).toBeGreaterThanOrEqual(2);
    const nums = d.match(/-?\d+(\.\d+)?/g)!.map(Number);
    expect(Math.min(...nums)).toBeGreaterThanOrEqual(7);
    expect(Math.max(...nums)).toBeLessThanOrEqual(93);
    expect(nums).toContain(7);
  });

  it('tints a scored outline and escapes its title in full', () => {
    const node = parse(
      pictures.miniOutlineSvg('47155', 36, { title: 'Sevier <b>"&\'', score: 7.5 }, geo),
    );
    expect(node.getAttribute('class')).toBe('mini-outline scored');
    expect(node.getAttribute('style')).toMatch(/^--mo-fill:#[0-9a-f]{6}$/);
    expect(node.querySelector('title')!.textContent).toBe('Sevier <b>"&\'');
    expect(node.querySelector('b')).toBeNull();
    expect(
      parse(pictures.miniOutlineSvg('47155', 36, { score: NaN }, geo)).getAttribute('class'),
    ).toBe('mini-outline');
  });

  it('wraps in a span of class mini-wrap', () => {
    const span = pictures.miniOutline('99999');
    expect(span.className).toBe('mini-wrap');
    expect(span.firstElementChild?.getAttribute('class')).toBe('mini-outline mini-empty');
  });
});

describe('stateLocatorSvg', () => {
  it('takes a postal code in any case or a FIPS code, padded', () => {
    const byAbbr = pictures.stateLocatorSvg('ca', '06037', {}, geo);
    expect(byAbbr).not.toBe('');
    expect(pictures.stateLocatorSvg('06', '06037', {}, geo)).toBe(byAbbr);
    expect(pictures.stateLocatorSvg('CA', '06037', {}, geo)).toBe(byAbbr);
    expect(pictures.stateLocatorSvg('6', '06037', {}, geo)).toBe(byAbbr);
    const node = parse(byAbbr);
    expect(node.getAttribute('role')).toBe('img');
    expect(node.getAttribute('aria-label')).toBe('Location in CA');
  });

  it('is the empty text before the geometry arrives or for a state without one', () => {
    expect(pictures.stateLocatorSvg('TN', '47155', {}, null)).toBe('');
    expect(pictures.stateLocatorSvg('PR', '72001', {}, geo)).toBe('');
    expect(pictures.stateLocatorSvg('ZZ', '47155', {}, geo)).toBe('');
  });

  it('draws outline, borders, the county and its pin, in that order', () => {
    const node = parse(pictures.stateLocatorSvg('TN', '47155', { width: 200 }, geo));
    expect([...node.children].map((c) => c.getAttribute('class'))).toEqual([
      'loc-state',
      'loc-mesh',
      'loc-county',
      'loc-edge',
      'loc-halo',
      'loc-dot',
    ]);
    expect(node.getAttribute('width')).toBe('200');
    const [, , vw, vh] = node.getAttribute('viewBox')!.split(' ').map(Number);
    // Tennessee is wide: its height follows the box, well under the cap.
    expect(Number(node.getAttribute('height'))).toBe(Math.round((200 * vh) / vw));
    const dot = node.querySelector('.loc-dot')!;
    const halo = node.querySelector('.loc-halo')!;
    const r = Number(dot.getAttribute('r'));
    expect(r).toBeCloseTo(3.6 * (vw / 200), 1);
    expect(Number(halo.getAttribute('r'))).toBeCloseTo(r * 2.4, 1);
    // Sevier County lies in the east of the state.
    expect(Number(dot.getAttribute('cx'))).toBeGreaterThan(vw * 0.6);
    expect(pictures.stateLocatorSvg('TN', '47155', { pulse: false }, geo)).toContain(
      'class="loc-halo still"',
    );
  });

  it('caps a tall state at the aspect limit and leaves the pin out for a county elsewhere', () => {
    const node = parse(
      pictures.stateLocatorSvg('ID', '47155', { width: 100, maxAspect: 1.1 }, geo),
    );
    expect(node.getAttribute('height')).toBe('110');
    expect(node.querySelector('.loc-county')).toBeNull();
    expect(node.querySelector('circle')).toBeNull();
  });
});
