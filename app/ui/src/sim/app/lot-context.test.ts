import { describe, expect, it } from 'vitest';
import { BoxGeometry, Mesh, Object3D } from 'three';
import { lotContext, lotNight } from '../models/detailed';
import type { DesignLayout } from '../design/types';
import type { CatalogItem } from '../types';
import { createLotContext, type LotContextApp } from './lot-context';

describe('lot context from the design', () => {
  it('holds the fences, the garden beds, the half size, the hour and the ground, and follows the clock', () => {
    const bed = new Mesh(new BoxGeometry(2.4, 0.4, 1.2));
    bed.position.set(3, 0.2, -2);
    bed.updateMatrixWorld(true);
    const world = { half: 31.8, time: 14 };
    const app: LotContextApp = {
      state: {
        items: [
          { uid: 'b1', id: 'bed', x: 3, z: -2, rot: 0 },
          { uid: 'h1', id: 'cabin', x: 0, z: 0, rot: 0 },
        ],
        builds: [
          {
            kind: 'fence',
            id: 'f1',
            type: 'woven',
            pts: [
              [0, 0],
              [10, 0],
              [10, 10],
              [0, 10],
            ],
            gates: 1,
          },
          { kind: 'path', id: 'p1' },
        ],
      } as unknown as DesignLayout,
      catalog: {
        byId: new Map([
          ['bed', { builder: 'bed' } as CatalogItem],
          ['cabin', { builder: 'cabin' } as CatalogItem],
        ]),
      },
      objects: new Map<string, Object3D>([
        ['b1', bed],
        ['h1', new Object3D()],
      ]),
      world,
      ground: { groundY: (x: number) => x / 10 },
    };
    const part = createLotContext(app);
    expect(lotContext.half).toBe(31.8);
    expect(lotContext.fences).toEqual([
      [
        [0, 0],
        [10, 0],
        [10, 10],
        [0, 10],
      ],
    ]);
    expect(
      lotContext.gardens.map((g) => [g.uid, g.x, g.z, +g.hw.toFixed(2), +g.hd.toFixed(2)]),
    ).toEqual([['b1', 3, -2, 1.2, 0.6]]);
    expect(lotContext.ground(5, 0)).toBe(0.5);
    const v = lotContext.version;
    expect(part.tick()).toBe(false);
    expect(lotContext.version).toBe(v);
    world.time = 21;
    part.tick();
    expect(lotNight()).toBe(true);
  });
});
