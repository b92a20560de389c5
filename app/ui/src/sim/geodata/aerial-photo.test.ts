import { describe, expect, it, vi } from 'vitest';
import { RepeatWrapping, SRGBColorSpace, Texture } from 'three';
import { AERIAL_FAILED, AerialPhoto, type AerialPhotoDeps } from './aerial-photo';

const PIN = { lat: 35.78, lon: -83.52 };

/** A photo over fake loads the test settles one by one, and the ground's record of what it got. */
function rig(half = 31.8, base: string | null = 'https://photo.test') {
  const loads: { url: string; texture: Texture; settle(ok: boolean): void }[] = [];
  const shown: { texture: Texture | null; half?: number }[] = [];
  const log = vi.fn();
  const deps: AerialPhotoDeps = {
    base: () => base,
    loadTexture: (url) =>
      new Promise((done, fail) => {
        const texture = new Texture();
        loads.push({ url, texture, settle: (ok) => (ok ? done(texture) : fail(new Error('404'))) });
      }),
    anisotropy: () => 8,
    half: () => half,
    setAerial: (texture, h) => void shown.push({ texture, half: h }),
    log,
  };
  return { photo: new AerialPhoto(deps), loads, shown, log };
}

describe('the aerial photo on the ground', () => {
  it.each([
    // lot half side, photo side (m), pixels a side
    [31.8, 690, 2300],
    [400, 800, 2667],
    [600, 1200, 3000],
  ])('a lot of half side %f m asks a %f m photo of %f pixels', async (half, side, px) => {
    const r = rig(half);
    r.photo.pin = PIN;
    const shown = r.photo.refresh();
    const url = new URL(r.loads[0].url);
    expect(url.pathname).toBe('/arcgis/rest/services/USGSNAIPImagery/ImageServer/exportImage');
    expect(url.searchParams.get('size')).toBe(`${px},${px}`);
    r.loads[0].settle(true);
    expect(await shown).toBe(true);
    expect(r.shown).toHaveLength(1);
    expect(r.shown[0].half).toBe(side / 2);
    const t = r.shown[0].texture!;
    expect([t.colorSpace, t.flipY, t.wrapS, t.repeat.x, t.anisotropy]).toEqual([
      SRGBColorSpace,
      false,
      RepeatWrapping,
      -1,
      8,
    ]);
  });

  it('asks once per address, drops a result overtaken by a new pin, and forgets a failure', async () => {
    const r = rig();
    r.photo.pin = PIN;
    const first = r.photo.refresh();
    expect(await Promise.race([r.photo.refresh(), Promise.resolve('waiting')])).toBe(true);
    expect(r.loads).toHaveLength(1);
    r.photo.pin = { lat: 36.1, lon: -84 };
    const second = r.photo.refresh();
    const freed = vi.spyOn(r.loads[0].texture, 'dispose');
    r.loads[0].settle(true);
    expect(await first).toBe(false);
    expect(freed).toHaveBeenCalled();
    expect(r.shown).toEqual([]);
    r.loads[1].settle(false);
    expect(await second).toBe(false);
    expect(r.log).toHaveBeenCalledWith(AERIAL_FAILED, expect.any(Error));
    expect(r.photo.url).toBe('');
    const third = r.photo.refresh();
    expect(r.loads).toHaveLength(3);
    r.loads[2].settle(true);
    expect(await third).toBe(true);
    // No pin: the photo goes.
    r.photo.pin = null;
    expect(await r.photo.refresh()).toBe(true);
    expect(r.shown.map((s) => s.texture === null)).toEqual([false, true]);
  });

  it('asks nothing outside the lower 48 or with the source off', async () => {
    for (const [pin, base] of [
      [{ lat: 61.2, lon: -149.9 }, 'https://photo.test'],
      [PIN, null],
    ] as const) {
      const r = rig(31.8, base);
      r.photo.pin = pin;
      expect(await r.photo.refresh()).toBe(false);
      expect(r.loads).toEqual([]);
      expect(r.shown).toEqual([]);
    }
  });
});
