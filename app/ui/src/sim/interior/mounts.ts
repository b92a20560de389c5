// How each catalog panel model stands: the tilt of its own stand, the model axis its cells
// face, and its footprint when it lies on a roof (only those with one can be roof-mounted).

export interface PanelMount {
  /** The stand's tilt (degrees). */
  tilt: number;
  /** The model's local axis the cells face. */
  face: '+x' | '-z';
  /** The panel's footprint (m) when it lies on a roof. */
  roof?: { w: number; d: number };
}

/** By model id; the maker showcase adds its panels when it registers them. */
export const PANEL_MOUNTS: Record<string, PanelMount> = {
  solar400: { tilt: 36, face: '+x', roof: { w: 1.72, d: 1.13 } },
  flexpanel: { tilt: 18, face: '-z', roof: { w: 1.22, d: 0.54 } },
  panel: { tilt: 57, face: '+x' },
  panel200: { tilt: 57, face: '+x' },
};

export function panelMount(model: string): PanelMount | undefined {
  return Object.hasOwn(PANEL_MOUNTS, model) ? PANEL_MOUNTS[model] : undefined;
}
