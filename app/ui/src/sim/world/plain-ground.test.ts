import { describe, expect, it } from 'vitest';
import {
  BufferGeometry,
  Color,
  Group,
  LinearSRGBColorSpace,
  Mesh,
  MeshLambertMaterial,
  Texture,
} from 'three';
import {
  lawnPaint,
  PLAIN_GREY,
  PLAIN_GREY_GRID,
  PlainGround,
  SCENERY_GROUND,
} from './plain-ground';

const linear = (c: Color) => c.getRGB({ r: 0, g: 0, b: 0 }, LinearSRGBColorSpace);

describe('the plain look without a terrain', () => {
  it('greys the flat lawn, darker with the survey grid, and drops the photo', () => {
    const photo = new Texture();
    const cases = [
      { plain: true, grid: false, photo, want: PLAIN_GREY, map: null },
      { plain: true, grid: true, photo: null, want: PLAIN_GREY_GRID, map: null },
    ];
    for (const c of cases) {
      const paint = lawnPaint(c.plain, c.photo, c.grid, '#5E8A3C');
      expect(paint.photo).toBe(c.map);
      expect(paint.snow).toBe(false);
      const { r, g, b } = linear(paint.color);
      expect([r, g, b].map((v) => +v.toFixed(3))).toEqual([...c.want]);
    }
    // Only the lot colour takes the season's snow; a photo is laid on bare, as on the ground.
    expect(lawnPaint(false, photo, true, '#5E8A3C')).toMatchObject({ photo, snow: false });
    expect(lawnPaint(false, null, false, '#5E8A3C')).toMatchObject({ photo: null, snow: true });
    expect(lawnPaint(false, photo, true, '#5E8A3C').color.getHexString()).toBe('ffffff');
    expect(lawnPaint(false, null, true, '#5E8A3C').color.getHexString()).toBe('5e8a3c');
  });

  it("swaps only the scenery's ground to the grey and gives its own material back", () => {
    const own = new MeshLambertMaterial({ vertexColors: true });
    const ground = new Mesh(new BufferGeometry(), own);
    ground.name = SCENERY_GROUND;
    const backdrop = new Mesh(new BufferGeometry(), own);
    backdrop.name = 'backdrop';
    const root = new Group().add(ground, backdrop);
    const plain = new PlainGround();

    plain.apply(root, true, false);
    plain.apply(root, true, true);
    const grey = ground.material;
    expect(grey).not.toBe(own);
    expect(grey.vertexColors).toBe(false);
    expect(+linear(grey.color).r.toFixed(3)).toBe(PLAIN_GREY_GRID[0]);
    expect(backdrop.material).toBe(own);

    plain.apply(root, false, true);
    expect(ground.material).toBe(own);
  });
});
