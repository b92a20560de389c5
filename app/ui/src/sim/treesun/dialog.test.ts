// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { TreesSunDialog, type TreesSunHost } from './dialog';
import { numberTrees, type DialogTree } from './dialog-trees';
import type { KindGuess } from './kinds';
import type { Mark } from './marks';
import type { SolarSpot } from './spots';
import { NO_SCAN, READING_SCAN } from './texts';

const likelyPine: KindGuess = {
  p: 0.97,
  kind: 'pine',
  sure: 'likely',
  why: ["Leaves start 70% of the way up its 20 m: high, like a pine's crown on a bare trunk"],
};
const unsure: KindGuess = { p: 0.5, kind: 'oak', sure: 'unsure', why: [] };

function tree(
  id: string,
  h: number,
  guess: KindGuess,
  answer?: DialogTree['kind'],
): Omit<DialogTree, 'n'> {
  return {
    id,
    x: h,
    z: 0,
    h,
    r: 3,
    ground: 100,
    kind: answer ?? guess.kind,
    answered: !!answer,
    guess,
  };
}

function dialog(state: 'loading' | 'ready' | 'none' | null, spots: SolarSpot[] = []) {
  const root = document.createElement('div');
  const trees = numberTrees([
    tree('t20', 20, likelyPine),
    tree('t12', 12, unsure, 'maple'),
    tree('t6', 6, unsure),
  ]);
  const marks: Mark[][] = [];
  const host: TreesSunHost = {
    root,
    scan: () => (state ? { state, project: 'TN_Sevier_2019', year: 2019 } : null),
    trees: () => trees,
    marks: (m) => marks.push(m),
    groundAt: () => 100,
    showSunMap: vi.fn(),
    spots: async () => spots,
    placeArrayAt: vi.fn(),
    fromHouse: () => null,
    answer: vi.fn(),
    flyTo: vi.fn(),
    open: vi.fn(),
  };
  const d = new TreesSunDialog(host);
  const next = () => root.querySelector<HTMLButtonElement>('.sim-treesun-next')!.click();
  return { d, host, root, marks, trees, next };
}

describe('the Trees and sun dialog with a scan', () => {
  it.each([
    [null, NO_SCAN],
    ['none', NO_SCAN],
    ['loading', READING_SCAN],
  ] as const)('step 1 without a scan in hand (%s) says so and shows no badges', (state, text) => {
    const { d, root, marks } = dialog(state);
    d.toggle(true);
    expect(root.textContent).toContain(text);
    expect(marks.at(-1)).toEqual([]);
  });

  it('numbers the tall trees, says what the scan found and badges them by height, then by kind', () => {
    const { d, root, marks, host, next } = dialog('ready');
    d.toggle(true);
    expect(root.textContent).toContain(
      'The USGS lidar scan (TN_Sevier_2019, flown 2019) shows 3 trees on your parcel, the tallest 20 m (66 ft). Each number on the lot is one',
    );
    expect(root.textContent).toContain("Trees cut down or grown since 2019 won't show right");
    expect(marks.at(-1)!.map((m) => [m.text, m.color, m.wide, m.y])).toEqual([
      ['1·20m', '#1f3b2a', true, 121.2],
      ['2·12m', '#1f3b2a', true, 113.2],
    ]);
    root.querySelector<HTMLAnchorElement>('a')!.click();
    expect(host.open).toHaveBeenCalledWith('https://www.usgs.gov/3d-elevation-program');
    next();
    expect(root.textContent).toContain('1. Pine · likely');
    expect(root.textContent).toContain('2. Maple · your answer');
    expect(root.textContent).toContain('Not enough data on this one');
    // An answered maple drops its leaves; the pine keeps its needles.
    expect(marks.at(-1)!.map((m) => [m.text, m.color])).toEqual([
      ['1', '#2f8f83'],
      ['2', '#d08a2c'],
    ]);
  });

  it('step 3 flies to a tree, stores a pick and goes back to the guess', () => {
    const { d, root, host, trees, next } = dialog('ready');
    d.toggle(true);
    next();
    next();
    root.querySelector<HTMLButtonElement>('[aria-label="Fly to tree 1"]')!.click();
    expect(host.flyTo).toHaveBeenCalledWith(trees[0]);
    const pick = root.querySelector<HTMLSelectElement>('[aria-label="Tree 1 is a"]')!;
    expect(pick.selectedOptions[0].textContent).toBe('Pine (guess)');
    expect(pick.options).toHaveLength(8);
    pick.value = 'gone';
    pick.dispatchEvent(new Event('change'));
    expect(host.answer).toHaveBeenLastCalledWith('t20', 'gone');
    // Only the answered tree offers the way back.
    const resets = root.querySelectorAll<HTMLButtonElement>('.sim-treesun-reset');
    expect(resets).toHaveLength(1);
    resets[0].click();
    expect(host.answer).toHaveBeenLastCalledWith('t12', null);
  });

  it('step 5 names the numbered tree that shades a spot, offers to cut it and letters the spot', async () => {
    const spot = (by: string | null, byShare: number, x: number): SolarSpot => ({
      kind: 'ground',
      x,
      z: 0,
      tilt: 34,
      az: 180,
      share: 0.8,
      by,
      byShare,
    });
    const { d, root, host, marks, next } = dialog('ready', [
      spot('t20', 0.2, 0),
      spot('building', 0.05, 10),
      spot('t6', 0.1, 20),
      spot('t12', 0.02, 30),
      { ...spot(null, 0, 40), kind: 'roof', tilt: 26.6, y: 104, area: 44.7, share: 0.7 },
    ]);
    d.toggle(true);
    for (let i = 0; i < 4; i++) next();
    await vi.waitFor(() => expect(root.querySelector('.sim-treesun-put')).not.toBeNull());
    const text = root.textContent;
    expect(text).toContain('Tree 1 (pine) takes 20% of its sun · mark it to cut');
    expect(text).toContain('A building takes 5% of its sun');
    expect(text).toContain('A tree takes 10% of its sun');
    expect(text).not.toContain('2% of its sun');
    expect(text).toContain("against an open, unshaded spot, and your roof's faces:");
    expect(text).toContain('E · 70% of full sun · roof face, 27° facing south, about 22 panels');
    // Only ground spots offer an array.
    expect(root.querySelectorAll('.sim-treesun-put')).toHaveLength(4);
    root.querySelector<HTMLButtonElement>('.sim-treesun-cut')!.click();
    expect(host.answer).toHaveBeenLastCalledWith('t20', 'gone');
    expect(marks.at(-1)!.map((m) => [m.text, m.y])).toEqual([
      ['A 80%', 102.4],
      ['B 80%', 102.4],
      ['C 80%', 102.4],
      ['D 80%', 102.4],
      ['E 70%', 105.5],
    ]);
    expect(marks.at(-1)!.map((m) => m.color)).toEqual([
      ...new Array<string>(4).fill('#c8553d'),
      '#a97b25',
    ]);
    d.toggle(false);
    expect(marks.at(-1)).toEqual([]);
  });
});

describe('the badges over the lot', () => {
  it('keep their size on screen, draw over everything, let clicks through and replace each other', async () => {
    const { Group, Raycaster, Vector3 } = await import('three');
    const { Marks, MARKS_NAME } = await import('./marks');
    const scene = new Group();
    const m = new Marks(scene);
    m.draw([
      { text: '1·20m', color: '#1f3b2a', wide: true, x: 0, y: 21, z: 0 },
      { text: '2', color: '#2f8f83', wide: false, x: 5, y: 13, z: 0 },
    ]);
    const g = scene.getObjectByName(MARKS_NAME)!;
    const [wide, narrow] = g.children as import('three').Sprite[];
    expect([wide.scale.x, wide.scale.y, narrow.scale.x]).toEqual([0.05, 0.025, 0.025]);
    expect([wide.renderOrder, wide.material.depthTest, wide.material.sizeAttenuation]).toEqual([
      10,
      false,
      false,
    ]);
    const ray = new Raycaster(new Vector3(0, 40, 0), new Vector3(0, -1, 0));
    expect(ray.intersectObject(g, true)).toEqual([]);
    m.draw([{ text: 'A 80%', color: '#c8553d', wide: true, x: 0, y: 2, z: 0 }]);
    expect(g.children.map((c) => c.name)).toEqual(['A 80%']);
    m.dispose();
    expect(scene.getObjectByName(MARKS_NAME)).toBeUndefined();
  });
});
