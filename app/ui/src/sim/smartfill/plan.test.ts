import { Group } from 'three';
import { describe, expect, it, vi } from 'vitest';
import { BUILTIN_INTERIORS } from '../interior/builtins';
import type { Catalog } from '../catalog';
import type { CatalogItem } from '../types';
import { homePlan, type PlanApp } from './plan';

function appWith(builder: string, userData: Record<string, unknown>, attached = false) {
  const obj = new Group();
  Object.assign(obj.userData, userData);
  const item = { id: 'home', builder } as CatalogItem;
  const attachDetailed = vi.fn(() => Promise.resolve(attached));
  const app: PlanApp = {
    catalog: { byId: new Map([['home', item]]) } as unknown as Catalog,
    doc: { state: { items: [{ uid: 'h', id: 'home', x: 0, z: 0, rot: 0 }] } as never },
    objects: new Map([['h', obj]]),
    world: { quality: 'medium' },
    deps: { models: { attachDetailed } },
  };
  return { app, attachDetailed };
}

describe('homePlan', () => {
  it.each([
    { name: 'unscaled', data: {}, sx: 1, sy: 1, sz: 1 },
    { name: 'scaled whole', data: { scale: 1.5 }, sx: 1.5, sy: 1.5, sz: 1.5 },
    // A stretch widens and deepens the floor; the walls keep their height.
    { name: 'stretched', data: { stretch: [2, 1.25] }, sx: 2, sy: 1.25, sz: 1 },
  ])('the built-in cabin plan follows the drawn model: $name', async ({ data, sx, sy, sz }) => {
    const { app, attachDetailed } = appWith('cabin', data);
    const plan = await homePlan(app, 'h');
    const f = BUILTIN_INTERIORS.cabin.floor;
    expect(plan!.spec.floor).toEqual({
      x0: f.x0 * sx,
      x1: f.x1 * sx,
      y0: f.y0 * sy,
      y1: f.y1 * sy,
      z: f.z * sz,
    });
    expect(plan!.spec.ceiling_at_wall).toBeCloseTo(BUILTIN_INTERIORS.cabin.ceiling_at_wall * sz);
    // Its own detailed version is loaded into it for the roof; the tiny house is never asked for.
    expect(attachDetailed.mock.calls).toEqual([[app.objects.get('h'), 'cabin', 'medium']]);
  });

  it('a home without a plan of its own asks for the tiny house in a scratch group; none loading gives null', async () => {
    const { app, attachDetailed } = appWith('containerless-shell', {});
    expect(await homePlan(app, 'h')).toBeNull();
    const [target, id] = attachDetailed.mock.calls[0] as unknown as [Group, string];
    expect(id).toBe('tinyhouse');
    expect(target).not.toBe(app.objects.get('h'));
    const tiny = appWith('tinyhouse', {});
    expect(await homePlan(tiny.app, 'h')).toBeNull();
    expect((tiny.attachDetailed.mock.calls[0] as unknown[])[0]).toBe(tiny.app.objects.get('h'));
  });

  it('a home that is gone has no plan to give', async () => {
    const { app } = appWith('cabin', {});
    expect(await homePlan(app, 'other')).toBeUndefined();
  });
});
