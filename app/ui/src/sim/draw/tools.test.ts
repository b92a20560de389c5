import { describe, expect, it } from 'vitest';
import type { DrawnBuild } from '../design/types';
import { FT_TO_M } from '../units';
import type { ToolItem } from './things';
import { areaText, BuildTools, simplify, type ToolsHost } from './tools';
import type { FenceBuild, PathBuild, Pt } from './types';

/** A 4 × 4 m building with its door on the south side (−z). */
const shed = (uid: string, x: number, z: number, builder = 'shed'): ToolItem => ({
  uid,
  id: builder,
  builder,
  name: `The ${uid}`,
  x,
  z,
  r: 2.8,
  hw: 2,
  hd: 2,
  rot: 0,
  door: [x, z - 2.6],
  doorIn: [x, z - 1.6],
});
const small = (uid: string, builder: string, x: number, z: number): ToolItem => ({
  uid,
  id: builder,
  builder,
  name: builder,
  x,
  z,
  r: 0.7,
  hw: 0.5,
  hd: 0.5,
  rot: 0,
});

function fake(items: ToolItem[]) {
  const state = { items, builds: [] as DrawnBuild[], saves: 0, toasts: [] as string[] };
  let t = 1_700_000_000_000;
  const host: ToolsHost = {
    items: () => state.items,
    bounds: () => ({ minX: -40, maxX: 40, minZ: -40, maxZ: 40 }),
    groundAt: (x, y) => ({ x, z: y }),
    pick: (x, y) => state.items.find((i) => Math.hypot(i.x - x, i.z - y) < 1)?.uid ?? null,
    builds: () => state.builds,
    save: (b) => {
      if (JSON.stringify(b) === JSON.stringify(state.builds)) return;
      state.builds = b;
      state.saves++;
    },
    toast: (x) => state.toasts.push(x),
    now: () => t++,
    random: () => 0.5,
  };
  const tools = new BuildTools(host);
  tools.show();
  return { tools, state };
}

const row = () => [shed('a', -20, 0), shed('b', -7, 0), shed('c', 7, 0), shed('d', 20, 0)];

describe('paths', () => {
  it('"Draw path" wants two stops; "Connect all shelters" wants two buildings', () => {
    const { tools, state } = fake([shed('home', 0, 0, 'cabin'), small('t', 'ibc', 6, 6)]);
    tools.stops = ['home'];
    tools.drawTapped();
    tools.connectAll('simple');
    expect(state.toasts).toEqual([
      'Tap at least two things to connect',
      'Place at least two buildings first',
    ]);
    expect(state.saves).toBe(0);
  });

  it('tapping toggles stops; the default stops are the usual buildings and the bed nearest the home', () => {
    const { tools } = fake([
      shed('home', 0, 0, 'cabin'),
      small('b1', 'bed', 5, 5),
      small('b2', 'bed', 20, 20),
      small('x', 'crate', 9, 9),
    ]);
    expect(tools.stops).toEqual(['home', 'b1']);
    tools.click(9, 9);
    tools.click(0, 0);
    expect(tools.stops).toEqual(['b1', 'x']);
  });

  it('connecting all buildings is one save; moving a thing re-routes with a save only when lines change', () => {
    const { tools, state } = fake(row());
    tools.connectAll('simple');
    expect(state.saves).toBe(1);
    expect(state.toasts).toEqual(['Paths between 4 buildings']);
    const path = state.builds[0] as unknown as PathBuild;
    expect(path).toMatchObject({
      kind: 'path',
      net: 'simple',
      type: 'chips',
      width: 'barrow',
      style: 'natural',
    });
    expect(path.id).toMatch(/^b[0-9a-z]+$/);
    expect(path.lines).toHaveLength(3);
    tools.refresh();
    expect(state.saves).toBe(1);
    state.items = [...row().slice(0, 3), shed('d', 22, 8)];
    tools.refresh();
    expect(state.saves).toBe(2);
  });

  it('a deleted middle piece is cut and stays out after later moves', () => {
    const { tools, state } = fake(row());
    tools.connectAll('simple');
    const path = (): PathBuild => state.builds[0] as unknown as PathBuild;
    const mid = tools.routePath(path()).ends.findIndex((e) => e.includes('b') && e.includes('c'));
    tools.seg = { id: path().id, line: mid };
    expect(tools.deleteSegment()).toBe(true);
    expect(state.toasts.at(-1)).toBe('Took that piece of path out · ⌘Z puts it back');
    expect(path().lines).toHaveLength(2);
    state.items = [row()[0], row()[1], shed('c', 9, 7), row()[3]];
    tools.refresh();
    expect(path().lines).toHaveLength(2);
    expect(tools.routePath(path()).ends.some((e) => e.includes('b') && e.includes('c'))).toBe(
      false,
    );
  });

  it('the inspector toggle joins a thing to the nearest path and takes it off again', () => {
    const { tools, state } = fake([...row(), small('t', 'ibc', 0, 10)]);
    tools.connectAll('simple');
    expect(tools.onPath('t')).toBe(false);
    tools.togglePathStop('t');
    expect(state.toasts.at(-1)).toBe('Joined the path to it · ⌘Z undoes it');
    expect(tools.onPath('t')).toBe(true);
    tools.togglePathStop('t');
    expect(state.toasts.at(-1)).toBe('Took the path off it');
    expect(tools.onPath('t')).toBe(false);
    expect((state.builds[0] as unknown as PathBuild).lines).toHaveLength(3);
  });

  it('a path between two picked buildings: ends, a bend, taken back, then routed', () => {
    const { tools, state } = fake(row());
    tools.startPair();
    tools.click(-7, 0);
    tools.click(-7, 0);
    expect(state.toasts).toEqual(["That's where it starts. Tap the building it goes to"]);
    tools.click(7, 0);
    tools.click(0, 6);
    expect(tools.pair).toMatchObject({ a: 'b', b: 'c', pts: [[0, 6]] });
    expect(tools.key({ key: 'Backspace', metaKey: false, ctrlKey: false })).toBe(true);
    expect(tools.pair!.pts).toEqual([]);
    tools.key({ key: 'Enter', metaKey: false, ctrlKey: false });
    expect(tools.pair).toBeNull();
    expect(state.builds).toHaveLength(1);
    expect(state.toasts.at(-1)).toBe('Path drawn. Draw another, or move things: it follows them.');
  });
});

describe('sketching a path between two picked buildings', () => {
  // the fake host's screen points are lot metres, so a press must move 6 m to count as a drag
  it('a drag keeps a point every 0.25 m and finishes the path along it on release', () => {
    const { tools, state } = fake(row());
    tools.startPair();
    tools.click(-7, 0);
    expect(tools.pressSketch(-5, 8)).toBe(false);
    tools.click(7, 0);
    expect(tools.pressSketch(-5, 8)).toBe(true);
    for (const [x, y] of [
      [-4, 8],
      [0, 9],
      [2, 9],
      [2.1, 9],
      [5, 8],
    ])
      tools.dragSketch(x, y);
    expect(tools.sketch!.pts).toEqual([
      [-5, 8],
      [2, 9],
      [5, 8],
    ]);
    tools.releaseSketch(5, 8);
    expect(tools.pair).toBeNull();
    const b = state.builds[0] as unknown as PathBuild;
    expect(b).toMatchObject({
      net: 'pair',
      stops: ['b', 'c'],
      sketch: [
        [-5, 8],
        [2, 9],
        [5, 8],
      ],
    });
    // it runs by the sketch, north of the sheds, not the doorsteps' straight way south of them
    expect(Math.max(...b.lines[0].map((p) => p[1]))).toBeGreaterThan(5);
    expect(state.toasts.at(-1)).toBe('Path drawn. Draw another, or move things: it follows them.');
  });

  it('a press that hardly moves adds a bend and saves nothing', () => {
    const { tools, state } = fake(row());
    tools.startPair();
    tools.click(-7, 0);
    tools.click(7, 0);
    expect(tools.pressSketch(0, 6)).toBe(true);
    tools.dragSketch(1, 6);
    tools.releaseSketch(1, 6);
    expect(tools.pair!.pts).toEqual([[1, 6]]);
    expect(state.builds).toEqual([]);
  });
});

describe('fences', () => {
  it('Enter closes a fence (squared up), Backspace takes back a post, Esc cancels', () => {
    const { tools, state } = fake([]);
    tools.setTab('fence');
    tools.startFence();
    expect(tools.capturing()).toBe(true);
    expect(tools.holdsKeys()).toBe(true);
    tools.click(0, 0);
    tools.click(6.1, 0.2);
    tools.click(6.1, 4);
    tools.click(9, 9);
    expect(tools.drawing).toHaveLength(4);
    tools.key({ key: 'Backspace', metaKey: false, ctrlKey: false });
    expect(tools.drawing).toHaveLength(3);
    tools.key({ key: 'Enter', metaKey: false, ctrlKey: false });
    expect(tools.drawing).toBeNull();
    const f = state.builds[0] as unknown as FenceBuild;
    expect(f.pts).toHaveLength(4);
    expect(state.saves).toBe(1);
    tools.startFence();
    tools.click(0, 0);
    tools.key({ key: 'Escape', metaKey: false, ctrlKey: false });
    expect(tools.drawing).toBeNull();
    expect(state.saves).toBe(1);
    tools.startFence();
    tools.click(0, 0);
    tools.key({ key: 'Enter', metaKey: false, ctrlKey: false });
    expect(state.toasts.at(-1)).toBe('Drop at least three corner posts');
  });

  it('Edit corners reopens a fence and saving replaces it', () => {
    const { tools, state } = fake([]);
    const pts: Pt[] = [
      [0, 0],
      [10, 0],
      [10, 10],
      [0, 10],
    ];
    state.builds = [{ kind: 'fence', id: 'f1', type: 'field', pts, gates: 2 }];
    tools.editCorners('f1');
    expect(tools.drawing).toEqual(pts);
    expect([tools.ftype, tools.gates, tools.editing]).toEqual(['field', 2, 'f1']);
    tools.undoPost();
    tools.closeFence();
    expect(state.builds).toHaveLength(1);
    expect((state.builds[0] as unknown as FenceBuild).pts).toHaveLength(4);
  });

  it('Smart fill fences everything with a gate and says so; with nothing placed it asks for things', () => {
    const empty = fake([]);
    empty.tools.fenceIn();
    expect(empty.state.toasts).toEqual(['Put a few things on the lot first']);
    const { tools, state } = fake([shed('home', 0, 0, 'cabin'), small('t', 'ibc', 4, 1)]);
    tools.fenceIn();
    expect(state.toasts[0]).toMatch(/^Fenced in your area: [\d,]+ ft, 1 gate · \$[\d,]+$/);
    const f = state.builds[0] as unknown as FenceBuild;
    expect(f.auto).toBe(true);
    tools.fenceIn();
    expect(state.builds).toHaveLength(1);
  });
});

describe('drip', () => {
  it('needs beds and a tank, then waters every bed from the tank nearest them', () => {
    const { tools, state } = fake([small('b1', 'bed', 5, 5)]);
    tools.waterAll();
    expect(state.toasts).toEqual(['Place a rain tank (IBC, barrel or cistern) first']);
    state.items = [
      small('b1', 'bed', 5, 5),
      small('b2', 'bed', 8, 5),
      small('far', 'ibc', 30, 30),
      small('near', 'barrel', 6, 0),
    ];
    tools.lift = 4;
    tools.waterAll();
    expect(state.builds[0]).toMatchObject({
      kind: 'drip',
      source: 'near',
      beds: ['b1', 'b2'],
      lift: 4,
    });
    expect((state.builds[0] as unknown as { lines: unknown[] }).lines).toHaveLength(2);
    const none = fake([small('t', 'ibc', 0, 0)]);
    none.tools.waterAll();
    expect(none.state.toasts).toEqual(['Place some raised beds first']);
  });
});

describe('helpers', () => {
  it('writes empty ground in acres from 0.01 acre, else square feet', () => {
    expect([20, 1000, 4000, 4070].map(areaText)).toEqual([
      '215 ft²',
      '0.25 acre',
      '0.99 acre',
      '1.01 acres',
    ]);
  });

  it('simplifies a stroke within its tolerance', () => {
    const stroke: Pt[] = [
      [0, 0],
      [1, 0.05],
      [2, -0.05],
      [3, 0],
      [3, 3 * FT_TO_M * 10],
    ];
    expect(simplify(stroke, 0.15)).toEqual([
      [0, 0],
      [3, 0],
      [3, 3 * FT_TO_M * 10],
    ]);
  });
});
