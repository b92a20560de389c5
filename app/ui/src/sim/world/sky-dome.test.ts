import { describe, expect, it } from 'vitest';
import { Vector3 } from 'three';
import { aimSkySun, makeSkyDome, setSkyNight, setSkySunApart } from './sky-dome';

/** The sun's glow and disc are drawn where cos(angle to the sun) exceeds this. */
const SUN_CONE = 0.8;
const GRADIENT_POWER = 0.55;

const defines = (m: { defines?: Record<string, unknown> }) => Object.keys(m.defines ?? {}).sort();

describe('sky dome', () => {
  it('the sun apart: the dome drops its sun, the cap shows; night reaches both', () => {
    const sky = makeSkyDome();
    expect(sky.sunCap.visible).toBe(false);
    setSkySunApart(sky, true);
    setSkyNight(sky, true);
    expect([defines(sky.material), defines(sky.sunCap.material)]).toEqual([
      ['SKY_NIGHT', 'SKY_SUNLESS'],
      ['SKY_NIGHT'],
    ]);
    expect(sky.sunCap.visible).toBe(true);
    setSkySunApart(sky, false);
    setSkyNight(sky, false);
    expect([defines(sky.material), defines(sky.sunCap.material)]).toEqual([[], []]);
    expect(sky.sunCap.visible).toBe(false);
  });

  it('the cap turns to the sun and its rim lies outside the whole cone of the glow', () => {
    const sky = makeSkyDome();
    const rim = new Vector3();
    const pos = sky.sunCap.geometry.getAttribute('position');
    const up = new Vector3(0, 1, 0);
    // The rim's chords sag inward: the least cosine to the axis over the rim's vertices and the
    // midpoints between them is where the cap ends.
    let edgeCos = 1;
    for (let i = 0; i < pos.count; i++) {
      const a = new Vector3().fromBufferAttribute(pos, i);
      const b = new Vector3().fromBufferAttribute(pos, (i + 1) % pos.count);
      edgeCos = Math.min(edgeCos, a.normalize().dot(up));
      if (Math.abs(a.y - b.normalize().y) < 1e-9) {
        rim.copy(a).add(b).normalize();
        edgeCos = Math.min(edgeCos, rim.dot(up));
      }
    }
    expect(edgeCos).toBeLessThan(SUN_CONE);
    const suns: [string, Vector3][] = [
      ['overhead', new Vector3(0, 1, 0)],
      ['low in the east', new Vector3(1, 0.05, 0.2)],
      ['under the horizon', new Vector3(-0.3, -0.6, 0.7)],
      ['straight down', new Vector3(0, -1, 0)],
    ];
    for (const [what, dir] of suns) {
      sky.material.uniforms.sunDir.value.copy(dir);
      aimSkySun(sky);
      const axis = up.clone().applyQuaternion(sky.sunCap.quaternion);
      expect(axis.angleTo(dir), what).toBeLessThan(1e-6);
    }
  });

  it('the dome’s rings keep the gradient shaded per vertex within 1.5 % of its span of the per-pixel one', () => {
    const sky = makeSkyDome();
    const pos = sky.geometry.getAttribute('position');
    const heights = new Set<number>();
    for (let i = 0; i < pos.count; i++) {
      const v = new Vector3().fromBufferAttribute(pos, i).normalize();
      heights.add(Math.round(v.y * 1e9) / 1e9);
    }
    const rings = [...heights].sort((a, b) => a - b);
    expect(rings).toContain(0); // a ring on the horizon, where the gradient has its kink
    const measure = (y: number) => Math.pow(Math.max(y, 0), GRADIENT_POWER);
    let worst = 0;
    for (let r = 1; r < rings.length; r++) {
      // Along a meridian chord between two rings, as the shading interpolates it.
      const [y0, y1] = [rings[r - 1], rings[r]];
      const a = new Vector3(Math.sqrt(1 - y0 * y0), y0, 0);
      const b = new Vector3(Math.sqrt(1 - y1 * y1), y1, 0);
      for (let k = 1; k < 16; k++) {
        const f = k / 16;
        const onChord = a.clone().lerp(b, f);
        const exact = measure(onChord.clone().normalize().y);
        const interpolated = measure(y0) + (measure(y1) - measure(y0)) * f;
        worst = Math.max(worst, Math.abs(exact - interpolated));
      }
    }
    expect(worst).toBeLessThan(0.015);
  });
});
