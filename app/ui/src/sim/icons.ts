// Line icons of the flows and the diagram's glyphs: 24 × 24 stroked drawings,
// no fill, stroke of the current colour, round caps and joins.
import type { FlowId } from './types';

export const FLOW_ICON_PATHS: Record<FlowId, string> = {
  // lightning bolt
  electricity: 'M13 2 4 14h7l-1 8 9-12h-7l1-8z',
  // drop
  water: 'M12 3c-3.5 4.6-6 8-6 11a6 6 0 0 0 12 0c0-3-2.5-6.4-6-11z',
  // sun: circle with eight rays
  sunlight:
    'M12 8a4 4 0 1 0 0 8 4 4 0 1 0 0-8zM12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M4.9 19.1 7 17M17 7l2.1-2.1',
  // three wind strokes, two curling
  wind: 'M3 8h10a3 3 0 1 0-3-3M3 12h15a3 3 0 1 1-3 3M3 16h7',
  // flame
  heat: 'M12 22c4 0 7-2.7 7-6.5 0-3.5-2.5-5.6-4-8.5-.6 2-1.6 3-3 3.5.5-3-.5-6-3-8.5 0 4-5 6.5-5 13.5C4 19.3 7.6 22 12 22z',
  // gas cylinder with collar and band
  gas: 'M9 2h6v3H9zM8 5h8a2 2 0 0 1 2 2v13a2 2 0 0 1-2 2H8a2 2 0 0 1-2-2V7a2 2 0 0 1 2-2zM6 12h12',
  // log with its cut end
  fuel: 'M6 8h13a3 4 0 0 1 0 8H6M6 8a3 4 0 1 0 0 8 3 4 0 1 0 0-8zM6 11a1 1 0 1 0 0 2 1 1 0 1 0 0-2z',
  // apple with stalk
  food: 'M12 7c-2-1.5-6-1.2-7 2.5-1 4 1.5 10.5 4.5 10.5 1 0 1.5-.5 2.5-.5s1.5.5 2.5.5c3 0 5.5-6.5 4.5-10.5-1-3.7-5-4-7-2.5zM12 7c0-2 1-3.5 3-4.5',
  // sprout with two leaves over a ground line
  compost: 'M3 20h18M12 20v-8M12 12c0-3-2-5-6-5 0 3 2 5 6 5zM12 14c0-3 2-6 6-6 0 3-2 6-6 6z',
  // drop over a wave
  greywater:
    'M12 2c-2.3 3-4 5.3-4 7.2a4 4 0 0 0 8 0C16 7.3 14.3 5 12 2zM3 18c2-1.5 4-1.5 6 0s4 1.5 6 0 4-1.5 6 0',
  // toilet bowl
  blackwater: 'M6 3h5v7H6zM4 10h16c0 4-3 6.5-6 7l1 4H9l1-4c-3-.5-6-3-6-7z',
  // house with door
  shelter: 'M3 11 12 3l9 8M5 9.5V21h14V9.5M10 21v-6h4v6',
  // hammer
  labor: 'M14 6 4 16a1.5 1.5 0 0 0 2 2l10-10M12 4l4-1.5 5.5 5.5L20 12l-3-1-2-2-1-3z',
};

export const GLYPH_PATHS = {
  // a shop front
  market:
    'M3 9 5 4h14l2 5M3 9h18M3 9c0 1.7 1.3 3 3 3s3-1.3 3-3c0 1.7 1.3 3 3 3s3-1.3 3-3c0 1.7 1.3 3 3 3s3-1.3 3-3M5 12v8h14v-8M10 20v-5h4v5',
  // a head and shoulders
  person: 'M12 4a4 4 0 1 0 0 8 4 4 0 1 0 0-8zM4 21c0-4 3.6-7 8-7s8 3 8 7',
} as const;

function svg(path: string, size: number): string {
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 24 24" fill="none" ` +
    `stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true" focusable="false">` +
    `<path d="${path}"/></svg>`
  );
}

/** The flow's icon as inline SVG markup, size by size pixels. */
export function flowIcon(flow: FlowId, size = 13): string {
  return svg(FLOW_ICON_PATHS[flow], size);
}

/** A node glyph: a flow's icon, or the market or person drawing. */
export function glyphIcon(glyph: FlowId | keyof typeof GLYPH_PATHS, size = 13): string {
  return svg(
    glyph in GLYPH_PATHS
      ? GLYPH_PATHS[glyph as keyof typeof GLYPH_PATHS]
      : FLOW_ICON_PATHS[glyph as FlowId],
    size,
  );
}
