// The ground-level deck build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const deck: ConfigurableBuild = {
  id: 'deck',
  name: 'Ground-level deck',
  category: 'Landscape',
  builder: 'deck',
  about: 'A ground-level deck on footings: framing, decking, fasteners and an optional railing.',
  size: { shape: 'area', l: [8, 24, 12, 2], w: [8, 16, 12, 2], h: [0.5, 2, 1, 0.5] },
  hours: { base: 16, per: 18, measure: 'floor' },
  rate: 65,
  basis: 'Our take-off from the size: decking, framing, footings and fasteners from the floor area, railing along three quarters of the perimeter. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'decking', label: 'Decking', measure: 'floor', options: [
      { id: 'ptpine', label: 'Treated pine', tier: 1, note: '5/4 treated pine deck boards; stain after a season', parts: [
        est('l', '5/4 x 6 in x 12 ft pressure-treated decking board', 13, 'board', 5.5),
      ] },
      { id: 'trexenhance', label: 'Composite, basic', tier: 2, note: 'Capped composite boards; no staining, can get hot in sun', parts: [
        est('l', 'Capped composite deck board, 12 ft', 40, 'board', 5.5),
      ] },
      { id: 'cedar', label: 'Cedar', tier: 2, hours: 2, natural: true, note: 'Western red cedar deck boards; rot-resistant and soft underfoot', parts: [
        est('l', '5/4 x 6 in x 12 ft cedar decking board', 30, 'board', 5.5),
      ] },
      { id: 'trextranscend', label: 'Composite, premium', tier: 3, note: 'Premium capped composite with a deeper grain and longer warranty', parts: [
        est('l', 'Premium capped composite deck board, 12 ft', 60, 'board', 5.5),
      ] },
    ] },
    { id: 'framing', label: 'Framing', measure: 'floor', options: [
      { id: 'pt2x6', label: 'Treated 2×6', tier: 1, note: '2×6 joists at 16 in; fine for a low deck with short spans', parts: [
        est('l', '2x6 x 12 ft pressure-treated board', 14, 'board', 10),
      ] },
      { id: 'pt2x8', label: 'Treated 2×8', tier: 2, note: '2×8 joists span further with fewer footings', parts: [
        est('l', '2x8 x 12 ft pressure-treated board', 20, 'board', 12),
      ] },
    ] },
    { id: 'footings', label: 'Footings', measure: 'floor', options: [
      { id: 'pads', label: 'Deck blocks', tier: 1, note: 'Precast deck blocks on compacted gravel; not below frost', parts: [
        est('l', 'Precast concrete deck block', 10, 'block', 20),
      ] },
      { id: 'poured', label: 'Poured piers', tier: 2, hours: 6, note: '10 in poured piers below the frost line', parts: [
        est('l', '10 in x 4 ft concrete form tube', 13, 'tube', 30),
        est('l', 'Concrete mix, 80 lb bag', 6.5, 'bag', 10),
      ] },
      { id: 'screwpile', label: 'Ground screws', tier: 3, hours: -2, note: 'Steel ground screws driven in; no digging or concrete', parts: [
        est('f', 'Galvanized ground screw, 3 in x 5 ft, with bracket', 90, 'screw', 30),
      ] },
    ] },
    { id: 'railing', label: 'Railing', measure: 'perim', factor: 0.75, optional: true, options: [
      { id: 'woodrail', label: 'Wood railing', tier: 1, hours: 10, note: 'Treated posts, rails and balusters', parts: [
        est('l', '4x4 x 8 ft pressure-treated post', 14, 'post', 6),
        est('l', '2x2 x 36 in pressure-treated baluster', 2, 'baluster', 0.33),
        est('l', '2x6 x 8 ft pressure-treated board (rail cap)', 10, 'board', 8),
      ] },
      { id: 'trexrail', label: 'Composite railing', tier: 3, hours: 8, note: 'Composite rails and balusters over the posts', parts: [
        est('f', 'Composite railing kit, 6 ft section', 250, 'section', 6),
      ] },
      { id: 'vinylrail', label: 'Vinyl railing', tier: 2, hours: 6, note: 'White vinyl railing sections; no painting', parts: [
        est('f', 'Vinyl railing kit, 6 ft section', 150, 'section', 6),
      ] },
      { id: 'cablerail', label: 'Cable railing', tier: 3, hours: 12, note: 'Stainless cables between posts; keeps the view open', parts: [
        est('p', 'Stainless cable railing kit, per 6 ft bay', 280, 'bay', 6),
        est('l', '4x4 x 8 ft pressure-treated post', 14, 'post', 6),
      ] },
    ] },
    { id: 'fasteners', label: 'Fasteners', measure: 'floor', options: [
      { id: 'coated', label: 'Coated deck screws', tier: 1, note: 'Coated exterior deck screws, face-screwed', parts: [
        est('p', 'Coated exterior deck screws, 5 lb box', 40, 'box', 100),
      ] },
      { id: 'stainless', label: 'Stainless screws', tier: 2, note: 'Stainless screws; no rust streaks, best near the sea or with cedar', parts: [
        est('p', 'Stainless steel deck screws, 5 lb box', 90, 'box', 100),
      ] },
      { id: 'hidden', label: 'Hidden clips', tier: 3, hours: 2, note: 'Edge clips hide the screws for a clean surface', parts: [
        est('p', 'Hidden deck fastener clips with screws, 90 ft² box', 60, 'box', 90),
      ] },
    ] },
  ],
  always: [
    always('floor', 1, est('p', 'Galvanized joist hangers, 10-pack', 18, 'pack', 80)),
    always('floor', 1, est('p', 'Joist flashing tape, 3 in x 50 ft', 25, 'roll', 150)),
    always('floor', 1, est('p', 'Landscape fabric under the deck, 3 x 50 ft roll', 20, 'roll', 150)),
    always('floor', 1, est('l', 'Deck stain and sealer, 1 gal', 40, 'gal', 200)),
  ],
};
