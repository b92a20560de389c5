// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import type { FlowEdge, FlowGraph, FlowNode } from '../flowgraph';
import { placeLabels, pillWidth } from './geometry';
import { FlowView } from './view';
import { mountWith } from '../app/mount';
import { fakeDeps } from '../app/testing';
import { insetsOf, REFIT_DRAWER_MS, REFIT_RIGHT_MS } from './component';

const node = (
  id: string,
  col: number,
  x: number,
  y: number,
  over: Partial<FlowNode> = {},
): FlowNode => ({
  id,
  uid: id,
  kind: 'item',
  name: id,
  sub: '',
  col,
  glyph: 'water',
  ins: [{ flow: 'water', side: 'in', label: 'Water', qty: 10, unit: 'gal/day' }],
  outs: [
    { flow: 'water', side: 'out', label: 'Water', qty: 10, unit: 'gal/day' },
    { flow: 'electricity', side: 'out', label: 'Power', unit: 'Wh/day' },
  ],
  x,
  y,
  w: 172,
  h: 110,
  ...over,
});
const edge = (
  id: string,
  from: string,
  to: string,
  flow: FlowEdge['flow'],
  qty?: number,
): FlowEdge => ({
  id,
  from,
  to,
  flow,
  unit: flow === 'water' ? 'gal/day' : 'Wh/day',
  ...(qty !== undefined ? { qty } : {}),
});

function graph(): FlowGraph {
  const nodes = [
    node('tank', 0, 0, 0),
    node('cabin', 1, 600, 0),
    node('shed', 1, 600, 160),
    {
      ...node('ghost', 4, 1828, 0),
      uid: undefined,
      kind: 'person' as const,
      ghost: true,
      glyph: 'person' as const,
    },
  ];
  return {
    nodes,
    edges: [
      edge('w1', 'tank', 'cabin', 'water', 40),
      edge('w2', 'tank', 'shed', 'water', 10),
      edge('p1', 'tank', 'cabin', 'electricity'),
    ],
    dangles: [
      {
        node: 'cabin',
        side: 'in',
        flow: 'water',
        qty: 3,
        unit: 'gal/day',
        kind: 'short',
        text: 'short 3 gal',
      },
    ],
    totals: {},
    people: [nodes[3]],
    hidden: ['pine', 'rocks'],
    cookers: 0,
    climate: { tmin: 18, tmax: 88, tmean: 55, coldMonth: 0, hdd: 4100, assumed: false },
    heatDesign: 0,
    psh: 4.7,
    // 2000 × 600 units: a 1000 × 600 view fits it at 0.5
    bounds: { x0: 0, y0: 0, x1: 2000, y1: 600 },
    colX: [0, 600, null, null, 1828, null],
  };
}

function mount(insets = { l: 0, r: 0, t: 0, b: 0 }, first = graph()) {
  const host = document.createElement('div');
  Object.defineProperty(host, 'clientWidth', { value: 1000 });
  Object.defineProperty(host, 'clientHeight', { value: 600 });
  document.body.appendChild(host);
  const calls: string[] = [];
  let now = 0;
  const view = new FlowView(host, {
    select: (uid) => calls.push(`select ${uid}`),
    open3d: (uid) => calls.push(`3d ${uid}`),
    thumb: () => undefined,
    insets: () => insets,
    now: () => now,
  });
  view.update(first, null);
  return { host, view, calls, tick: (ms: number) => (now += ms) };
}

const edgeEl = (host: HTMLElement, from: string, to: string, flow: string) =>
  host.querySelector<SVGPathElement>(
    `.sim-flow-edge[data-from="${from}"][data-to="${to}"][data-flow="${flow}"]`,
  )!;

describe('the flow view', () => {
  it('is labelled, heads its columns, and writes the foot line', () => {
    const { host } = mount();
    expect(host.querySelector('svg')!.getAttribute('aria-label')).toBe(
      'Flow diagram of the homestead',
    );
    expect(host.querySelector('[role="toolbar"]')!.getAttribute('aria-label')).toBe('Flow types');
    expect([...host.querySelectorAll('.sim-flow-head')].map((h) => h.textContent)).toEqual([
      'FIG. 1 · SOURCES',
      'FIG. 2 · HARVEST',
      'FIG. 3 · PEOPLE',
    ]);
    expect(host.querySelector('.sim-flow-foot')!.textContent).toBe(
      "2 scenery items not shown · 1 person isn't placed in 3D yet · Peak sun 4.7 h · winter low 18°F · ≈4,100 heating degree days",
    );
    expect([...host.querySelectorAll('.sim-flow-key')].map((k) => k.textContent)).toEqual([
      '1 unmet',
      'bought / hauled',
    ]);
  });

  it('keeps the foot line to the width an open drawer and math panel leave free', () => {
    const { host } = mount({ l: 348, r: 300, t: 120, b: 56 });
    const foot = host.querySelector<HTMLElement>('.sim-flow-foot')!;
    expect([foot.style.left, foot.style.right]).toEqual(['348px', '300px']);
  });

  it('a graph whose fit needs 0.5 shows at 0.68 on update and at 0.5 from "Show the whole diagram"; a fit clears userMoved', () => {
    const { host, view } = mount();
    expect(view.t.k).toBe(0.68);
    view.zoomAt(500, 300, 1.25);
    expect(view.userMoved).toBe(true);
    host.querySelector<HTMLElement>('[aria-label="Show the whole diagram"]')!.click();
    expect(view.t.k).toBeCloseTo(0.5);
    expect(view.userMoved).toBe(false);
    // Zooming stays within 0.2 … 3.
    for (let i = 0; i < 20; i++) view.zoomAt(0, 0, 0.5);
    expect(view.t.k).toBe(0.2);
  });

  it("draws an edge at its flow's largest quantity 5.2 wide, one of unknown amount 1.4 and dotted", () => {
    const { host } = mount();
    expect(edgeEl(host, 'tank', 'cabin', 'water').getAttribute('stroke-width')).toBe('5.20');
    const unknown = edgeEl(host, 'tank', 'cabin', 'electricity');
    expect(unknown.getAttribute('stroke-width')).toBe('1.40');
    expect(unknown.getAttribute('stroke-dasharray')).toBe('1.5 5');
    expect(Number(edgeEl(host, 'tank', 'shed', 'water').getAttribute('stroke-width'))).toBeCloseTo(
      1.6 + 3.6 * 0.5,
    );
  });

  it('the pointer over the "Water" chip fades every other edge to 8 %; a click pins it until clicked again', () => {
    const { host } = mount();
    const chip = host.querySelector<HTMLElement>('.sim-flow-chip[data-flow="water"]')!;
    expect(chip.textContent).toBe('Water');
    chip.dispatchEvent(new Event('pointerover', { bubbles: true }));
    expect(edgeEl(host, 'tank', 'cabin', 'electricity').style.opacity).toBe('0.08');
    expect(edgeEl(host, 'tank', 'cabin', 'water').style.opacity).toBe('');
    chip.click();
    host.querySelector('.sim-flow-legend')!.dispatchEvent(new Event('pointerleave'));
    expect(edgeEl(host, 'tank', 'cabin', 'electricity').style.opacity).toBe('0.08');
    expect(chip.getAttribute('aria-pressed')).toBe('true');
    chip.click();
    expect(edgeEl(host, 'tank', 'cabin', 'electricity').style.opacity).toBe('');
  });

  it('the pointer over a card fades the edges and labels not touching it to 12 %', () => {
    const { host } = mount();
    const card = host.querySelector<SVGElement>('[data-node="shed"] rect')!;
    card.dispatchEvent(new Event('pointerover', { bubbles: true }));
    const pill = (from: string, to: string) =>
      host.querySelector<SVGElement>(`.sim-flow-pill[data-from="${from}"][data-to="${to}"]`)!;
    expect(edgeEl(host, 'tank', 'cabin', 'water').style.opacity).toBe('0.12');
    expect(pill('tank', 'cabin').style.opacity).toBe('0.12');
    expect(edgeEl(host, 'tank', 'shed', 'water').style.opacity).toBe('');
    expect(pill('tank', 'shed').style.opacity).toBe('');
    host.querySelector('.sim-flow-pane')!.dispatchEvent(new Event('pointerleave'));
    expect(pill('tank', 'cabin').style.opacity).toBe('');
  });

  it('a double click opens a thing in 3D; on a ghost person it only clears the selection', () => {
    const { view, calls, tick } = mount();
    view.release('cabin');
    tick(200);
    view.release('cabin');
    view.release(null);
    tick(100);
    view.release(null);
    tick(500);
    view.release('shed');
    tick(400);
    view.release('shed');
    expect(calls).toEqual([
      'select cabin',
      '3d cabin',
      'select null',
      'select null',
      'select shed',
      'select shed',
    ]);
  });

  it('an update redraws only what changed: a selection its two cards, new amounts the edges', () => {
    const { host, view } = mount();
    const card = (id: string) => host.querySelector<SVGGElement>(`[data-node="${id}"]`)!;
    const [shed, cabin, water] = [
      card('shed'),
      card('cabin'),
      edgeEl(host, 'tank', 'cabin', 'water'),
    ];
    view.update(graph(), 'cabin');
    expect(card('shed')).toBe(shed);
    expect(edgeEl(host, 'tank', 'cabin', 'water')).toBe(water);
    expect(card('cabin')).not.toBe(cabin);
    expect(card('cabin').querySelector('rect')!.classList.contains('is-selected')).toBe(true);
    view.update(graph(), null);
    expect(card('cabin').querySelector('rect')!.classList.contains('is-selected')).toBe(false);
    const more = graph();
    more.edges[1] = edge('w2', 'tank', 'shed', 'water', 90);
    view.update(more, null);
    expect(card('shed')).toBe(shed);
    expect(edgeEl(host, 'tank', 'cabin', 'water').getAttribute('stroke-width')).not.toBe('5.20');
    expect(edgeEl(host, 'tank', 'shed', 'water').getAttribute('stroke-width')).toBe('5.20');
    expect(host.querySelectorAll('.sim-flow-node')).toHaveLength(4);
  });

  describe('an update draws what a fresh view draws for the same graph', () => {
    /** The test graph with a second water edge whose label sits on the first one's. */
    const base = (): FlowGraph => {
      const g = graph();
      g.edges.push(edge('w3', 'tank', 'cabin', 'water', 5));
      return g;
    };
    const cases: [string, (g: FlowGraph) => void][] = [
      [
        'amounts only',
        (g) => {
          g.edges[0].qty = 41;
          g.nodes[0].outs[0].qty = 12.5;
          g.nodes[1].ins[0].status = 'short';
          g.dangles[0].text = 'short 4 gal';
        },
      ],
      ['a new edge', (g) => g.edges.push(edge('p2', 'cabin', 'shed', 'electricity', 300))],
      ['an edge gone', (g) => g.edges.splice(1, 1)],
      ['a label grows and moves the one it meets', (g) => (g.edges[3].qty = 1234.4)],
      ['a dangle gone', (g) => g.dangles.splice(0, 1)],
    ];
    const drawing = (host: HTMLElement) =>
      host.querySelector('.sim-flow-vp')!.innerHTML +
      host.querySelector('.sim-flow-legend')!.innerHTML +
      host.querySelector('.sim-flow-foot')!.textContent;

    it.each(cases)('%s', (_, change) => {
      const changed = base();
      change(changed);
      const kept = mount(undefined, base());
      const before = [...kept.host.querySelectorAll('.sim-flow-edge')];
      kept.view.update(changed, null);
      const fresh = mount(undefined, changed);
      expect(drawing(kept.host)).toBe(drawing(fresh.host));
      // every edge in both graphs is the same element, set in place
      const ids = new Set(changed.edges.map((e) => e.id));
      const after = new Set(kept.host.querySelectorAll('.sim-flow-edge'));
      expect(before.filter((e) => after.has(e))).toHaveLength(
        base().edges.filter((e) => ids.has(e.id)).length,
      );
    });
  });

  it('after layout no two label pills overlap', () => {
    const labels = Array.from({ length: 12 }, (_, i) => ({
      x: 100 + (i % 3) * 10,
      y: 50 + (i % 4) * 3,
      w: pillWidth('1,234 gal'),
    }));
    const placed = placeLabels(labels);
    for (let i = 0; i < placed.length; i++)
      for (let j = i + 1; j < placed.length; j++) {
        const [a, b] = [placed[i], placed[j]];
        const apart = Math.abs(a.x - b.x) >= (a.w + b.w) / 2 + 2 || Math.abs(a.y - b.y) >= 17;
        expect(apart).toBe(true);
      }
  });
});

describe('the flow view in the designer', () => {
  it('fits again 280 ms after the math panel closes, 300 ms after the drawer opens, and after a preset', async () => {
    const host = document.createElement('div');
    document.body.appendChild(host);
    const deps = fakeDeps();
    const { app } = mountWith(host, {}, deps);
    const view = (app.parts.get('flowView') as { view: FlowView }).view;
    const moved = (): boolean => {
      view.zoomAt(10, 10, 1.25);
      return view.userMoved;
    };
    const settle = () => Promise.resolve();
    expect(moved()).toBe(true);
    app.togglePanel('right', false);
    await settle();
    deps.timers.advance(REFIT_RIGHT_MS - 1);
    expect(view.userMoved).toBe(true);
    deps.timers.advance(1);
    expect(view.userMoved).toBe(false);
    expect(moved()).toBe(true);
    app.togglePanel('left', true);
    await settle();
    deps.timers.advance(REFIT_DRAWER_MS);
    expect(view.userMoved).toBe(false);
    expect(moved()).toBe(true);
    const preset = app.q<HTMLSelectElement>('.sim-preset');
    preset.value = preset.options[preset.options.length - 1].value;
    preset.dispatchEvent(new Event('change'));
    deps.timers.advance(0);
    expect(view.userMoved).toBe(false);
    app.dispose();
    host.remove();
  });
});

describe('the flow view keeps clear of the panels', () => {
  /** A root of the given width with boxes (left, top, right, bottom) for the stage and panels. */
  function root(
    width: number,
    cls: string,
    boxes: Record<string, [number, number, number, number]>,
  ) {
    const r = document.createElement('div');
    r.className = cls;
    Object.defineProperty(r, 'clientWidth', { value: width });
    const at = (e: HTMLElement, [left, top, right, bottom]: [number, number, number, number]) => {
      e.getBoundingClientRect = () =>
        ({ left, top, right, bottom, width: right - left, height: bottom - top }) as DOMRect;
      return e;
    };
    const stage = at(document.createElement('div'), boxes.stage);
    for (const [sel, b] of Object.entries(boxes)) {
      if (sel === 'stage') continue;
      const e = document.createElement('div');
      e.className = sel.slice(1);
      r.appendChild(at(e, b));
    }
    return { r, stage };
  }
  const panels = {
    stage: [100, 50, 1400, 950] as [number, number, number, number],
    '.sim-head': [112, 62, 512, 160] as [number, number, number, number],
    '.sim-drawer': [112, 172, 512, 900] as [number, number, number, number],
    '.sim-right': [1088, 122, 1388, 938] as [number, number, number, number],
    '.sim-flow-legend': [600, 122, 1000, 200] as [number, number, number, number],
  };

  it.each([
    // [case, width, root classes, selected, expected insets]
    [
      'both panels open: past each, below the legend',
      1300,
      '',
      false,
      { l: 420, r: 320, t: 160, b: 56 },
    ],
    [
      'drawer hidden: the left edge, below the header card too',
      1300,
      'hide-left',
      false,
      { l: 12, r: 320, t: 160, b: 56 },
    ],
    [
      'both hidden, something selected: room for the inspector',
      1300,
      'hide-left hide-right',
      true,
      { l: 12, r: 12, t: 160, b: 150 },
    ],
    [
      'a narrow root: panels ignored, at least 156 from the top',
      740,
      '',
      false,
      { l: 12, r: 12, t: 160, b: 56 },
    ],
  ])('%s', (_case, width, cls, selected, want) => {
    const { r, stage } = root(width, cls, panels);
    expect(insetsOf(r, stage, selected)).toEqual(want);
  });

  it('keeps the least top when the legend and header sit high', () => {
    const { r, stage } = root(1300, 'hide-left', {
      ...panels,
      '.sim-head': [112, 52, 512, 100],
      '.sim-flow-legend': [600, 52, 1000, 90],
    });
    expect(insetsOf(r, stage, false).t).toBe(120);
    const narrow = root(850, 'hide-left', {
      ...panels,
      '.sim-head': [112, 52, 512, 100],
      '.sim-flow-legend': [600, 52, 1000, 90],
    });
    expect(insetsOf(narrow.r, narrow.stage, false).t).toBe(156);
  });
});
