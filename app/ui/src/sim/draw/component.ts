// The Draw panel as a part of the designer: the toolbar's draw button opens it; its builds are
// drawn on the lot, re-routed (without a history step) after every change and shape change.
import './draw.css';
import { Group, type Object3D } from 'three';

import { setHtml } from '../panels/html';
import { FT_TO_M } from '../units';
import { FenceGuideLayer } from './guide';
import { PATH_SURFACES, PATH_WIDTHS } from './materials';
import { paint } from './paint';
import { redraw, type Marks } from './redraw';
import { BuildTools, type Tab, type ToolsHost } from './tools';
import type { ToolItem } from './things';
import type { FenceKey, Pt, SurfaceKey, WidthKey } from './types';

export interface BuildToolsApp {
  readonly root: HTMLElement;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  readonly world: { readonly items: Object3D };
  /** Set while drawings are re-routed: their save takes no history step. */
  rerouting: boolean;
  readonly detailListeners: Set<(model: string) => void>;
  buildToolsHost(): ToolsHost;
  requestRender(): void;
}

export interface BuildToolsPart {
  tools: BuildTools;
  changed(): void;
  escape(): boolean;
  deleteOwn(): boolean;
  holdsKeys(): boolean;
  capturing(): boolean;
  click(x: number, y: number): void;
  /** The pointer over the lot while capturing; a press answers true when the tool takes the drag. */
  pointer(phase: ToolPhase, x: number, y: number): boolean;
  groundClick(x: number, y: number): boolean;
  dispose(): void;
}

export type ToolPhase = 'hover' | 'press' | 'drag' | 'release';

/** The fence guide's label sits this far (px) below and right of the pointer. */
const LABEL_OFFSET_PX = 14;

const MAC = typeof navigator !== 'undefined' && /Mac|iPhone|iPad/.test(navigator.platform);

/** The marks drawn while the panel is open: stops, the pair's ends and bends, posts being placed. */
function marksOf(tools: BuildTools, items: readonly ToolItem[]): Marks | null {
  if (!tools.active) return null;
  const at = (uid: string | null): Pt[] => {
    const t = uid ? items.find((x) => x.uid === uid) : undefined;
    return t ? [[t.x, t.z]] : [];
  };
  const pair = tools.pair;
  const rings = pair
    ? [...at(pair.a), ...at(pair.b)]
    : tools.tab === 'path'
      ? tools.stops.flatMap(at)
      : [];
  const bends = pair ? [...pair.pts, ...(tools.sketch?.pts ?? [])] : [];
  const preview =
    pair && pair.a && pair.b && bends.length > 0
      ? {
          line: [...at(pair.a), ...bends, ...at(pair.b)],
          colour: PATH_SURFACES[tools.ptype].colour,
          w: PATH_WIDTHS[tools.pwidth].m,
        }
      : null;
  return { rings, posts: tools.drawing ?? [], preview };
}

/** What each of the panel's buttons does. */
function actionsFor(tools: BuildTools, arg: string): Record<string, () => void> {
  return {
    close: () => tools.hide(),
    tab: () => tools.setTab(arg as Tab),
    style: () => (tools.pstyle = arg === 'grid' ? 'grid' : 'natural'),
    net: () => tools.connectAll(arg === 'plentiful' ? 'plentiful' : 'simple'),
    pair: () => tools.startPair(),
    finish: () => tools.finishPair(),
    'cancel-pair': () => (tools.pair = null),
    'draw-path': () => tools.drawTapped(),
    suggest: () => {
      tools.stops = [];
      tools.freshStops();
    },
    'clear-stops': () => (tools.stops = []),
    'smart-fill': () => tools.fenceIn(),
    hand: () => tools.startFence(),
    'close-fence': () => tools.closeFence(),
    'undo-post': () => tools.undoPost(),
    'cancel-fence': () => tools.cancelFence(),
    water: () => tools.waterAll(),
    takeoff: () => (tools.open.has(arg) ? tools.open.delete(arg) : tools.open.add(arg)),
    edit: () => tools.editCorners(arg),
    remove: () => tools.remove(arg),
  };
}

/** A select of the panel changed; true when it was one of the tool's settings. */
function applySetting(tools: BuildTools, name: string, v: string): boolean {
  switch (name) {
    case 'ptype':
      tools.ptype = v as SurfaceKey;
      return true;
    case 'pwidth':
      tools.pwidth = v as WidthKey;
      return true;
    case 'ftype':
      tools.ftype = v as FenceKey;
      return true;
    case 'gates':
      tools.gates = Number(v);
      return true;
    case 'lift':
      tools.lift = Number(v);
      return true;
    default:
      return false;
  }
}

/** The fence guide on the lot and its label by the pointer, following the pointer's last spot. */
function createGuide(
  app: BuildToolsApp,
  tools: BuildTools,
): { show(): void; hover(x: number, y: number): void; dispose(): void } {
  const layer = new FenceGuideLayer();
  (app.world.items.parent ?? app.world.items).add(layer.group);
  const label = document.createElement('div');
  label.className = 'sim-draw-guide';
  label.hidden = true;
  app.root.appendChild(label);
  let at: { x: number; y: number } | null = null;
  const show = (): void => {
    const g = at ? tools.guideAt(at.x, at.y) : null;
    label.hidden = g === null;
    if (!g || !at) {
      if (layer.group.visible) {
        layer.hide();
        app.requestRender();
      }
      return;
    }
    layer.show(g);
    const r = app.root.getBoundingClientRect();
    label.textContent = g.label;
    label.style.left = `${at.x - r.left + LABEL_OFFSET_PX}px`;
    label.style.top = `${at.y - r.top + LABEL_OFFSET_PX}px`;
    app.requestRender();
  };
  return {
    show,
    hover: (x, y) => {
      at = { x, y };
      show();
    },
    dispose: () => {
      layer.dispose();
      label.remove();
    },
  };
}

export function createBuildTools(app: BuildToolsApp): BuildToolsPart {
  const host = app.buildToolsHost();
  const tools = new BuildTools(host);
  const panel = document.createElement('div');
  panel.className = 'sim-draw-panel';
  panel.hidden = true;
  panel.setAttribute('aria-label', 'Draw');
  app.root.appendChild(panel);
  const button = app.q('.sim-draw');
  const group = new Group();
  group.name = 'drawn builds';
  (app.world.items.parent ?? app.world.items).add(group);
  const guide = createGuide(app, tools);
  const draw = (): void => {
    redraw(group, tools.builds(), {
      seg: tools.seg,
      door: tools.door(),
      marks: marksOf(tools, host.items()),
    });
    app.requestRender();
  };

  const repaint = (): void => {
    button.setAttribute('aria-pressed', String(tools.active));
    panel.hidden = !tools.active;
    if (!tools.active) return;
    const names = new Map(host.items().map((t) => [t.uid, t.name]));
    const d = tools.drawing;
    const runFt =
      d && d.length >= 2
        ? Math.round(
            Math.hypot(
              d[d.length - 1][0] - d[d.length - 2][0],
              d[d.length - 1][1] - d[d.length - 2][1],
            ) / FT_TO_M,
          )
        : null;
    setHtml(panel, paint(tools, { names, mac: MAC, runFt }));
  };

  const update = (): void => {
    repaint();
    draw();
    guide.show();
  };

  const reroute = (): void => {
    app.rerouting = true;
    try {
      tools.refresh();
    } finally {
      app.rerouting = false;
    }
  };

  const toggle = (): void => {
    if (tools.active) tools.hide();
    else tools.show();
    update();
  };

  const onPanelClick = (e: Event): void => {
    const el = (e.target as Element).closest<HTMLElement>('[data-draw]');
    if (!el) return;
    const arg = el.dataset.arg ?? '';
    actionsFor(tools, arg)[el.dataset.draw ?? '']?.();
    update();
  };

  const onPanelChange = (e: Event): void => {
    const el = e.target as HTMLSelectElement;
    if (applySetting(tools, el.dataset.drawSet ?? '', el.value)) update();
  };

  const onKey = (e: KeyboardEvent): void => {
    if (e.key === 'Alt') {
      tools.alt = e.type === 'keydown';
      guide.show();
    }
    if (e.type !== 'keydown' || !tools.holdsKeys()) return;
    if (tools.key(e)) {
      e.preventDefault();
      e.stopPropagation();
      update();
    }
  };

  const onDetail = (): void => {
    reroute();
    draw();
  };

  button.addEventListener('click', toggle);
  panel.addEventListener('click', onPanelClick);
  panel.addEventListener('change', onPanelChange);
  window.addEventListener('keydown', onKey, true);
  window.addEventListener('keyup', onKey, true);
  app.detailListeners.add(onDetail);

  return {
    tools,
    changed: () => {
      reroute();
      update();
    },
    escape: () => {
      if (!tools.seg) return false;
      tools.seg = null;
      draw();
      return true;
    },
    deleteOwn: () => {
      const done = tools.deleteSegment();
      if (done) update();
      return done;
    },
    holdsKeys: () => tools.holdsKeys(),
    capturing: () => tools.capturing(),
    click: (x, y) => {
      tools.click(x, y);
      update();
    },
    pointer: (phase, x, y) => {
      if (phase === 'hover') {
        guide.hover(x, y);
        return false;
      }
      if (phase === 'press') return tools.pressSketch(x, y);
      if (phase === 'drag') {
        tools.dragSketch(x, y);
        draw();
      } else {
        tools.releaseSketch(x, y);
        update();
      }
      return true;
    },
    groundClick: (x, y) => {
      const g = host.groundAt(x, y);
      const hit = g ? tools.pickSegmentAt(g.x, g.z) : false;
      if (!hit && tools.seg) tools.seg = null;
      draw();
      return hit;
    },
    dispose: () => {
      button.removeEventListener('click', toggle);
      panel.removeEventListener('click', onPanelClick);
      panel.removeEventListener('change', onPanelChange);
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('keyup', onKey, true);
      app.detailListeners.delete(onDetail);
      redraw(group, [], { seg: null, door: null, marks: null });
      group.removeFromParent();
      guide.dispose();
      panel.remove();
    },
  };
}
