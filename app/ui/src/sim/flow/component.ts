// The flow view as a part of the designer: drawn in the flow stage from the design's flow graph
// after every recompute and selection; a node opens its thing in 3D on a double click.
import './flow.css';
import type { DesignMath } from '../design/math';
import type { Insets } from './geometry';
import { FlowView } from './view';

export interface FlowViewApp {
  readonly root: HTMLElement;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  readonly mathListeners: Set<(math: DesignMath) => void>;
  readonly selectListeners: Set<(uid: string | null) => void>;
  readonly thumbs: ReadonlyMap<string, string>;
  readonly doc: { readonly lastMath?: DesignMath | null };
  readonly deps: { now(): number };
  readonly selected: string | null;
  later(ms: number, fn: () => void): unknown;
  select(uid: string | null): void;
  showView(view: '3d' | 'flow'): void;
  frameSelection(): void;
}

/** After the right panel or the drawer opens or closes, the view fits again once it has slid (ms). */
export const REFIT_RIGHT_MS = 280;
export const REFIT_DRAWER_MS = 300;

/**
 * Fits the view again after a preset is applied, and after the right panel or the drawer opens
 * or closes (once they have slid); answers the function that stops watching.
 */
function watchRefits(app: FlowViewApp, view: FlowView): () => void {
  const hides = (cls: string | null | undefined, side: string): boolean =>
    (cls ?? '').split(/\s+/).includes(`hide-${side}`);
  // one record per class change, each with the class before it: a panel that opened and closed
  // again between two calls still counts
  const panels = new MutationObserver((records) => {
    records.forEach((r, i) => {
      const after = records[i + 1]?.oldValue ?? app.root.className;
      if (hides(r.oldValue, 'right') !== hides(after, 'right'))
        app.later(REFIT_RIGHT_MS, () => view.refit());
      if (hides(r.oldValue, 'left') !== hides(after, 'left'))
        app.later(REFIT_DRAWER_MS, () => view.refit());
    });
  });
  panels.observe(app.root, {
    attributes: true,
    attributeFilter: ['class'],
    attributeOldValue: true,
  });
  // the preset's own handler runs after this one: fit once the new design is drawn
  const preset = app.root.querySelector('.sim-preset');
  const onPreset = (): void => {
    app.later(0, () => view.refit());
  };
  preset?.addEventListener('change', onPreset);
  return () => {
    panels.disconnect();
    preset?.removeEventListener('change', onPreset);
  };
}

/** Where the diagram keeps clear of the panels (px). */
export const FLOW_INSET = {
  /** Beside a hidden panel, and beside both on a root narrower than `panelsPx`. */
  edge: 12,
  panelsPx: 760,
  /** Past an open drawer or math panel. */
  past: 8,
  /** Below the legend and the header card. */
  below: 10,
  top: 120,
  /** The least top on a root narrower than `narrowPx`. */
  topNarrow: 156,
  narrowPx: 900,
  bottom: 56,
  /** Room for the inspector while something is selected. */
  bottomSelected: 150,
} as const;

/**
 * The parts of the view the panels cover: the open drawer and math panel at the sides, the
 * legend at the top and, with the drawer hidden, the header card; the inspector at the bottom
 * while something is selected.
 */
export function insetsOf(root: HTMLElement, stage: HTMLElement, selected: boolean): Insets {
  const I = FLOW_INSET;
  const s = stage.getBoundingClientRect();
  const width = root.clientWidth;
  const box = (sel: string): DOMRect | null => {
    const e = root.querySelector<HTMLElement>(sel);
    if (!e || e.hidden) return null;
    const r = e.getBoundingClientRect();
    return r.width > 0 && r.height > 0 ? r : null;
  };
  const side = (hides: string, sel: string): DOMRect | null =>
    root.classList.contains(hides) || width < I.panelsPx ? null : box(sel);
  const drawer = side('hide-left', '.sim-drawer');
  const math = side('hide-right', '.sim-right');
  const l = drawer ? drawer.right - s.left + I.past : I.edge;
  const legend = box('.sim-flow-legend');
  const head = drawer ? null : box('.sim-head');
  return {
    l,
    r: math ? s.right - math.left + I.past : I.edge,
    t: Math.max(
      width < I.narrowPx ? I.topNarrow : I.top,
      legend ? legend.bottom - s.top + I.below : 0,
      head ? head.bottom - s.top + I.below : 0,
    ),
    b: selected ? I.bottomSelected : I.bottom,
  };
}

export function createFlowView(app: FlowViewApp): {
  view: FlowView;
  reveal(uid: string): void;
  dispose(): void;
} {
  const stage = app.q('.sim-flow-stage');
  const view = new FlowView(stage, {
    select: (uid) => app.select(uid),
    open3d: (uid) => {
      app.select(uid);
      app.showView('3d');
      app.frameSelection();
    },
    thumb: (builder) => app.thumbs.get(builder),
    insets: () => insetsOf(app.root, stage, app.selected !== null),
    now: () => app.deps.now(),
  });
  const onMath = (math: DesignMath): void => {
    view.update(math.graph, app.selected);
  };
  const onSelect = (uid: string | null): void => {
    const math = app.doc.lastMath;
    if (math) view.update(math.graph, uid);
  };
  app.mathListeners.add(onMath);
  app.selectListeners.add(onSelect);
  if (app.doc.lastMath) onMath(app.doc.lastMath);
  const unwatch = watchRefits(app, view);
  return {
    view,
    reveal: (uid) => view.reveal(uid),
    dispose: () => {
      app.mathListeners.delete(onMath);
      app.selectListeners.delete(onSelect);
      unwatch();
      view.dispose();
    },
  };
}
