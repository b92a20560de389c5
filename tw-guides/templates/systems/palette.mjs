// The flat palette and the ink outline shared by the guides' system pictures
// (systems/draw.mjs) and the interface's figures and scenes (tools/scenes/draw.mjs).

export const C = {
  ink: '#1D2A22',
  forest: '#1F3B2A',
  green: '#2F5D3A',
  sage: '#9AA98A',
  moss: '#5B6B3A',
  sand: '#D9C39A',
  clay: '#B5764A',
  water: '#6E9FB5',
  marker: '#C8553D',
  gold: '#D9A441',
  cream: '#F6F3EA',
  card: '#FBF8F1',
  paperdk: '#E2D9C6',
  soil: '#7A5638',
  sky: '#BFD3DA',
  white: '#FFFFFF',
  purple: '#6A4C7A',
  orange: '#E08A3C',
  yellow: '#E9C84A',
  pink: '#E7A8A0',
  grey: '#8C918A',
  brown: '#8A6446',
  dark: '#3A2A20',
  leafsoft: '#7C9A6A',
  hill: '#A7A05A',
  slate: '#5A7E8C',
};

/** The ink outline every filled shape carries. */
export const S = `stroke="${C.ink}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"`;
