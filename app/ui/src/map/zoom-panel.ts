// The zoom buttons in the corner of the scored map and of the world map.
import { el, iconElement } from '../lib';

/** How far one click on a zoom button zooms in or out. */
export const ZOOM_STEP = 1.8;

/** A square icon button of the map's controls, its label also its tooltip. */
export function mapIconButton(label: string, icon: string, onclick: () => void): HTMLElement {
  return el(
    'button',
    { type: 'button', class: 'map-btn icon-btn', title: label, 'aria-label': label, onclick },
    iconElement(icon, 18),
  );
}

/**
 * The zoom panel: zoom in, zoom out and reset, then any further buttons. `zoomBy` reaches the
 * canvas when it exists (the panel is built before it).
 */
export function zoomPanel(
  zoomBy: (factor: number) => void,
  reset: () => void,
  ...more: HTMLElement[]
): HTMLElement {
  return el(
    'div',
    { class: 'map-zoom' },
    mapIconButton('Zoom in', 'plus', () => zoomBy(ZOOM_STEP)),
    mapIconButton('Zoom out', 'minus', () => zoomBy(1 / ZOOM_STEP)),
    mapIconButton('Reset view', 'reset', reset),
    ...more,
  );
}
