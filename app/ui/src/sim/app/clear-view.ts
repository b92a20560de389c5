// The part of the designer's 3D view its panels leave clear: the heading card, the tool bar, the
// drawer and the math panel while they are open, the interior editor's panels, and the page's
// help dock. The view centres on it and the framings stand back to fit it.
import { clearRect, inflate, type Rect } from '../../lib/clear-rect';
import { helpDockElement } from '../../velko/dock';

/** Space kept between a framing and the view's edges or a panel (the panels' own gap). */
const VIEW_GAP = 12;
/** Framings are judged by the ball around what they show: a round picture. */
const FRAMED_ASPECT = 1;

/**
 * Where a panel stands over the stage once its slide has ended: its layout box, which leaves the
 * sliding transform out, so a panel on its way in already counts where it will rest.
 */
export function restingRectIn(panel: HTMLElement, stage: HTMLElement): Rect | null {
  if (panel.offsetWidth <= 0 || panel.offsetHeight <= 0) return null;
  if (panel.offsetParent !== null && panel.offsetParent === stage.offsetParent) {
    const x = panel.offsetLeft - stage.offsetLeft;
    const y = panel.offsetTop - stage.offsetTop;
    return [x, y, x + panel.offsetWidth, y + panel.offsetHeight];
  }
  // A fixed panel (the help dock) does not slide: where it shows is where it rests.
  const r = panel.getBoundingClientRect();
  const f = stage.getBoundingClientRect();
  return [r.left - f.left, r.top - f.top, r.right - f.left, r.bottom - f.top];
}

/** The panels over the 3D view now; the drawer and the math panel only while open, the interior editor's while it is. */
export function openPanels(root: HTMLElement): HTMLElement[] {
  const pick = (selector: string, open = true) =>
    open ? root.querySelector<HTMLElement>(selector) : null;
  return [
    pick('.sim-head'),
    pick('.sim-util'),
    pick('.sim-drawer', !root.classList.contains('hide-left')),
    pick('.sim-right', !root.classList.contains('hide-right')),
    // The interior editor's side panels, while it is open.
    pick('.fill-ui > .fill-left'),
    pick('.fill-ui > .fill-right'),
    helpDockElement(),
  ].filter((p): p is HTMLElement => p !== null);
}

/** The clear part of the stage (CSS px), or null while the stage has no size to speak of. */
export function viewClearRect(root: HTMLElement, stage: HTMLElement): Rect | null {
  const w = stage.clientWidth;
  const h = stage.clientHeight;
  if (w <= 2 * VIEW_GAP || h <= 2 * VIEW_GAP) return null;
  const obstacles: Rect[] = [];
  for (const panel of openPanels(root)) {
    const r = restingRectIn(panel, stage);
    if (r) obstacles.push(inflate(r, VIEW_GAP));
  }
  const bounds: Rect = [VIEW_GAP, VIEW_GAP, w - VIEW_GAP, h - VIEW_GAP];
  return clearRect(bounds, obstacles, FRAMED_ASPECT);
}

/** What the size watch reads of the designer. */
export interface SizedView {
  readonly root: HTMLElement;
  readonly stage: HTMLElement;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  placeView(): void;
  requestRender(): void;
}

/**
 * Keeps the heading's and the inspector's heights in the root's style and the view centred on
 * the clear part of the stage as panels open, close and resize; answers the disconnect.
 */
export function observeSizes(view: SizedView): () => void {
  const head = view.q('.sim-head');
  const insp = view.q('.sim-insp');
  const update = () => {
    view.root.style.setProperty('--sim-head-h', `${Math.max(0, head.offsetHeight - 1)}px`);
    view.root.style.setProperty('--sim-insp-h', `${insp.hidden ? 0 : insp.offsetHeight}px`);
  };
  // A panel opening or closing changes the clear part of the view.
  const panels = new MutationObserver(() => view.placeView());
  panels.observe(view.root, { attributes: true, attributeFilter: ['class'] });
  if (typeof ResizeObserver === 'undefined') {
    update();
    return () => panels.disconnect();
  }
  const sizes = new ResizeObserver((entries) => {
    update();
    if (entries.some((e) => e.target === view.stage || e.target === head)) {
      view.placeView();
      view.requestRender();
    }
  });
  for (const node of [view.stage, head, insp]) sizes.observe(node);
  return () => {
    panels.disconnect();
    sizes.disconnect();
  };
}
