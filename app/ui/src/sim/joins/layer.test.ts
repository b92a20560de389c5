import { describe, expect, it } from 'vitest';
import type { Mesh } from 'three';
import { findJoins } from './finder';
import { JoinLayer, type LayerCtx } from './layer';
import type { Placed } from './snap';
import { catalogItem as get, testShapeOf as shapeOf } from './testing';

function lot(things: Placed[], ground = (_x: number, _z: number) => 0): LayerCtx {
  return {
    get: (uid) => {
      const p = things.find((t) => t.uid === uid);
      return p ? { p, y: ground(p.x, p.z) } : undefined;
    },
    ground,
    all: things.map((p) => ({ p, mounted: false })),
    half: 30,
  };
}

const at = (uid: string, id: string, x: number, z: number): Placed => ({
  uid,
  item: get(id),
  x,
  z,
  rot: 0,
});

describe('the join layer', () => {
  it('keeps what did not change, rebuilds a moved gutter without replaying it, and a hose only when its way round the lot changes', () => {
    const layer = new JoinLayer(shapeOf);
    const things = [
      at('c', 'cabin', 0, 0),
      at('t', 'ibc', 0, 3.2),
      at('s', 'shower', 8, 3.2),
      at('x', 'crate', -10, -10),
      at('far', 'crate', 25, -25),
    ];
    let joins = findJoins(things, shapeOf);
    expect(joins.map((j) => j.kind)).toEqual(['gutter', 'hose']);
    expect(layer.sync(joins, lot(things), true, 0.35).map((j) => j.kind)).toEqual([
      'gutter',
      'hose',
    ]);
    expect(layer.live.get(joins[0].id)!.playing).toBe(true);
    while (layer.tick(0.1));
    expect(layer.tick(0.1)).toBe(false);
    const built = new Map([...layer.live].map(([id, l]) => [id, l.built]));
    expect(layer.sync(joins, lot(things), true)).toEqual([]);
    expect(layer.live.get(joins[0].id)!.built).toBe(built.get(joins[0].id));

    // a thing near the hose moves without changing its way: nothing is built again; moved into
    // its way and out again, the hose is rebuilt each time; one too far off to bend it changes nothing
    const hose = () => layer.live.get(joins[1].id)!.built;
    const cases: [number, number, number, boolean][] = [
      [3, -12, -10, false],
      [3, 4, 3.2, true],
      [3, -12, -8, true],
      [3, -12, -6, false],
      [4, 27, -25, false],
    ];
    for (const [k, x, z, rebuilt] of cases) {
      const before = hose();
      things[k] = { ...things[k], x, z };
      expect(layer.sync(joins, lot(things), true)).toEqual([]);
      expect(layer.live.get(joins[0].id)!.built).toBe(built.get(joins[0].id));
      expect(hose() !== before, `thing ${k} to (${x}, ${z})`).toBe(rebuilt);
    }

    // the tote moves 1 m along the eave: its gutter is rebuilt, shown finished
    things[1] = { ...things[1], x: 1 };
    joins = findJoins(things, shapeOf);
    expect(layer.sync(joins, lot(things), true)).toEqual([]);
    const gutter = layer.live.get(joins[0].id)!;
    expect(gutter.built).not.toBe(built.get(joins[0].id));
    expect(gutter.playing).toBe(false);
    expect(layer.group.getObjectByName('join:' + joins[0].id)).toBeDefined();
    layer.dispose();
  });

  it('a second panel on one battery shares the one trunk its group owner draws; ghosts and hiding', () => {
    const layer = new JoinLayer(shapeOf);
    const things = [
      at('b', 'delta3classic', 0, 0),
      at('p1', 'panel200', 4, 0),
      at('p2', 'panel200', 4, 2),
    ];
    const joins = findJoins(things, shapeOf);
    layer.sync(joins, lot(things), false);
    const trunks: Mesh[] = [];
    layer.group.traverse((o) => {
      if (o.name === 'trunk') trunks.push(o as Mesh);
    });
    // one red and one black wire
    expect(trunks).toHaveLength(2);
    layer.hideFor(new Set(['p1']), joins);
    expect(layer.live.get('pv:p1>b')!.built.group.visible).toBe(false);
    expect(layer.live.get('pv:p2>b')!.built.group.visible).toBe(true);
    layer.hideFor(null, joins);
    expect(layer.live.get('pv:p1>b')!.built.group.visible).toBe(true);
    // the live joins are not shown again as ghosts; a proposed one is
    layer.preview(joins, lot(things));
    expect(layer.ghosts.children).toHaveLength(0);
    const more = [...things, at('p3', 'panel200', -4, 0)];
    layer.preview(findJoins(more, shapeOf), lot(more));
    expect(layer.ghosts.children.length).toBeGreaterThan(0);
    layer.dispose();
  });

  it('on sloping ground runs follow the ground and the first-flush standpipe stops above it', () => {
    const layer = new JoinLayer(shapeOf);
    const slope = (x: number, z: number) => 1.5 + 0.1 * x + 0.05 * z;
    const things = [at('c', 'cabin', 0, 0), at('t', 'ibc', 0, 3.2), at('s', 'shower', 8, 3.2)];
    const joins = findJoins(things, shapeOf);
    layer.sync(joins, lot(things, slope), false);
    const hose = layer.live.get(joins[1].id)!.built.path!.points;
    // between the raised points by its ends, the hose lies on the ground at its radius
    for (const p of hose.slice(2, -2)) expect(p.y - slope(p.x, p.z)).toBeCloseTo(0.018, 6);
    const cap = layer.group.getObjectByName('flush-cap')!;
    expect(cap.position.y - slope(cap.position.x, cap.position.z)).toBeCloseTo(0.28, 6);
    layer.dispose();
  });

  it('roof panels run down the roof to a weatherhead, conduit and LB body, or through a gland indoors; a run from a roof thing goes down the wall', () => {
    const things = [
      at('c', 'cabin', 0, 0),
      at('p1', 'panel200', 0.5, 1),
      at('p2', 'panel200', 1.5, 1),
      at('b', 'delta3classic', 4.5, 0),
    ];
    const roofCtx = (list: Placed[]): LayerCtx => ({
      ...lot(list),
      get: (uid) => {
        const p = list.find((t) => t.uid === uid);
        if (!p) return undefined;
        return p.item.builder.startsWith('panel') || p.item.id === 'ibc'
          ? { p, y: 2.6, on: 'c' }
          : { p, y: 0 };
      },
      all: list.map((p) => ({ p, mounted: p.uid.startsWith('p') || p.uid === 't' })),
    });
    const named = (layer: JoinLayer, name: string) => {
      const out: Mesh[] = [];
      layer.group.traverse((o) => {
        if (o.name === name) out.push(o as Mesh);
      });
      return out;
    };
    const outside = new JoinLayer(shapeOf);
    outside.sync(findJoins(things, shapeOf), roofCtx(things), false);
    const [head] = named(outside, 'weatherhead');
    const [lb] = named(outside, 'lb');
    // the nearer eave end toward the battery, 0.32 below the eave; the LB 0.3 above the ground
    expect(head.position.y).toBeCloseTo(2.4 - 0.32, 6);
    expect(head.position.x).toBeCloseTo(2.85, 6);
    expect(lb.position.x).toBeCloseTo(head.position.x, 9);
    expect(lb.position.z).toBeCloseTo(head.position.z, 9);
    expect(lb.position.y).toBeCloseTo(0.3, 9);
    expect(named(outside, 'gland')).toHaveLength(0);
    // two panels: four wires on the trunk after the second, clipped; the ground run staked
    expect(named(outside, 'clip').length).toBeGreaterThan(0);
    expect(named(outside, 'stake').length).toBeGreaterThanOrEqual(2);
    outside.dispose();

    const indoors = new JoinLayer(shapeOf);
    const inside = things.map((t) => (t.uid === 'b' ? { ...t, x: 1, z: -1 } : t));
    indoors.sync(findJoins(inside, shapeOf), roofCtx(inside), false);
    expect(named(indoors, 'gland')).toHaveLength(1);
    expect(named(indoors, 'weatherhead')).toHaveLength(0);
    indoors.dispose();

    // a tote on the roof hoses the shower east of the cabin: over the east wall, then on the ground
    const layer = new JoinLayer(shapeOf);
    const hosed = [at('c', 'cabin', 0, 0), at('t', 'ibc', 0, 0), at('s', 'shower', 9, 0)];
    const joins = findJoins(hosed, shapeOf).filter((j) => j.kind === 'hose');
    expect(joins).toHaveLength(1);
    layer.sync(joins, roofCtx(hosed), false);
    const pts = layer.live.get(joins[0].id)!.built.path!.points;
    const wall = pts.findIndex((p) => p.x > 3);
    expect(pts[wall].x).toBeCloseTo(3.05, 2);
    expect(pts[wall].y).toBeGreaterThan(2);
    expect(pts[wall + 1].x).toBeCloseTo(3.05, 2);
    expect(pts[wall + 1].y).toBeLessThan(0.1);
    layer.dispose();
  });
});
