// The earthbag roundhouse build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est } from './estimate';

export const earthbag: ConfigurableBuild = {
  id: 'earthbag',
  name: 'Earthbag roundhouse',
  category: 'Shelter',
  builder: 'hobbit',
  about: 'A round house of stacked earth-filled bags and barbed wire, plastered, with a roof or a corbelled dome.',
  size: { shape: 'round', h: [6, 12, 8, 0.5], d: [10, 20, 14, 1] },
  toggles: [{ id: 'dome', label: 'Earthbag dome (no roof)', def: false }],
  hours: { base: 100, per: 35, measure: 'wall' },
  rate: 55,
  outputs: ['shelter'],
  basis: 'Our take-off from the size: bag courses, fill and wire from the wall face (about 5 in a course, 15 in thick), plaster on both faces, foundation along the perimeter and the roof from the roof area. Prices are typical prices we estimated, not listings; site soil is counted free.',
  checked: '',
  slots: [
    { id: 'bags', label: 'Bags', measure: 'wall', options: [
      { id: 'cutbags', label: 'Poly bags', tier: 1, note: '18 × 30 in woven polypropylene bags, filled and tamped one by one', parts: [
        est('p', '18 x 30 in woven polypropylene bag', 0.4, 'bag', 0.55),
      ] },
      { id: 'tube', label: 'Tube on a roll', tier: 2, hours: -10, note: 'Continuous woven poly tube filled in long runs; fewer seams, faster courses', parts: [
        est('f', '18 in woven polypropylene tube, 1,000 ft roll', 380, 'roll', 400),
      ] },
    ] },
    { id: 'fill', label: 'Fill', measure: 'wall', options: [
      { id: 'site', label: 'Site soil', tier: 1, natural: true, note: 'Your own clay-bearing subsoil, dug on site; free but heavy work', parts: [
        est('l', 'Subsoil dug on site (free)', 0, 'yd³', 22),
      ] },
      { id: 'roadbase', label: 'Road base', tier: 2, natural: true, note: 'Crushed stone with fines, delivered; tamps hard and drains', parts: [
        est('l', 'Road base (crushed stone with fines), delivered', 40, 'yd³', 22),
      ] },
      { id: 'stabilized', label: 'Cement-stabilised', tier: 3, note: 'Road base with about 10 % cement, for wet sites and the lower courses', parts: [
        est('l', 'Road base (crushed stone with fines), delivered', 40, 'yd³', 22),
        est('l', 'Portland cement, 94 lb bag', 16, 'bag', 8),
      ] },
    ] },
    { id: 'wire', label: 'Barbed wire', measure: 'wall', options: [
      { id: 'ht155', label: 'High-tensile barbed', tier: 2, note: 'Two strands of light high-tensile wire between courses keep the bags from slipping', parts: [
        est('l', '15.5 ga high-tensile barbed wire, 1,320 ft roll', 95, 'roll', 275),
      ] },
      { id: 'std125', label: 'Standard barbed', tier: 1, note: 'Heavier 12.5 ga wire; cheaper per roll, harder to handle', parts: [
        est('l', '12.5 ga barbed wire, 1,320 ft roll', 85, 'roll', 275),
      ] },
    ] },
    { id: 'foundation', label: 'Foundation', measure: 'perim', options: [
      { id: 'rubble', label: 'Rubble trench', tier: 1, hours: 20, natural: true, note: 'Gravel-filled trench with a drain pipe under the first course', parts: [
        est('l', 'Crushed gravel, delivered', 45, 'yd³', 6.7),
        est('l', '4 in perforated drain pipe, 10 ft', 12, 'pipe', 10),
      ] },
      { id: 'concrete', label: 'Concrete footing', tier: 2, hours: 15, note: 'Poured footing about 2 ft wide for soft or frost-prone ground', parts: [
        est('l', 'Concrete mix, 80 lb bag', 6.5, 'bag', 0.3),
        est('l', '#4 rebar, 20 ft', 14, 'bar', 7),
      ] },
    ] },
    { id: 'plaster', label: 'Plaster', measure: 'wall', factor: 2, options: [
      { id: 'earth', label: 'Earth plaster', tier: 1, hours: 10, natural: true, note: 'Clay, sand and chopped straw; needs a good roof overhang', parts: [
        est('l', 'Bagged fine clay, 50 lb', 20, 'bag', 25),
        est('l', 'Plaster sand, delivered', 45, 'yd³', 300),
      ] },
      { id: 'lime', label: 'Lime plaster', tier: 2, hours: 12, natural: true, note: 'Hydrated lime and sand; breathes and sheds rain better than earth', parts: [
        est('l', 'Type S hydrated lime, 50 lb bag', 18, 'bag', 40),
        est('l', 'Plaster sand, delivered', 45, 'yd³', 300),
      ] },
      { id: 'stucco', label: 'Cement stucco', tier: 2, hours: 8, note: 'Portland stucco over wire mesh; hard, but holds damp in the bags', parts: [
        est('l', 'Premixed stucco, 80 lb bag', 12, 'bag', 8),
        est('l', 'Stucco wire mesh, 3 x 150 ft roll', 120, 'roll', 450),
      ] },
      { id: 'fireclay', label: 'Fireclay and lime', tier: 3, hours: 12, natural: true, note: 'Lime plaster with fireclay for a harder, smoother finish coat', parts: [
        est('l', 'Type S hydrated lime, 50 lb bag', 18, 'bag', 40),
        est('l', 'Fireclay, 50 lb bag', 25, 'bag', 50),
        est('l', 'Plaster sand, delivered', 45, 'yd³', 300),
      ] },
    ] },
    { id: 'roof', label: 'Roof', measure: 'roof', when: '!dome', options: [
      { id: 'metal', label: 'Metal roof', tier: 1, note: 'Corrugated steel on a rafter frame with a wide overhang', parts: [
        est('l', '2x6 x 12 ft rafter board', 12, 'board', 16),
        est('l', '29 ga corrugated steel roof panel, 12 ft', 35, 'panel', 24),
      ] },
      { id: 'shingle', label: 'Shingle roof', tier: 2, hours: 3, note: 'Plywood deck with felt and asphalt shingles', parts: [
        est('l', '2x6 x 12 ft rafter board', 12, 'board', 16),
        est('l', '1/2 in 4 x 8 ft plywood roof deck', 35, 'sheet', 30),
        est('l', '3-tab asphalt shingles, 33 ft² bundle', 38, 'bundle', 30),
      ] },
      { id: 'living', label: 'Living roof', tier: 3, hours: 10, natural: true, note: 'Pond liner, drain mat and 4 in of soil planted with sedum; heavy, so deeper rafters', parts: [
        est('l', '2x8 x 12 ft rafter board', 18, 'board', 12),
        est('l', '1/2 in 4 x 8 ft plywood roof deck', 35, 'sheet', 30),
        est('f', '45 mil EPDM roof liner, sold by the square foot', 1.1, 'ft²', 1),
        est('l', 'Topsoil, delivered', 45, 'yd³', 80),
      ] },
    ] },
    { id: 'openings', label: 'Door & windows', measure: 'one', options: [
      { id: 'bucks', label: 'Wood bucks, site door', tier: 1, hours: 1200, natural: true, note: 'Box frames set in the bag wall, with a plank door and two fixed windows', parts: [
        est('l', '2x10 x 10 ft board (door and window bucks)', 20, 'board', 0.125),
        est('p', 'Tempered glass pane, 24 x 36 in', 90, 'pane', 0.5),
        est('l', '1x6 x 8 ft tongue-and-groove pine board (plank door)', 9, 'board', 0.1),
      ] },
      { id: 'prehung', label: 'Prehung door and windows', tier: 2, hours: 400, note: 'A prehung steel door and two vinyl windows set in wood bucks', parts: [
        est('l', '2x10 x 10 ft board (door and window bucks)', 20, 'board', 0.125),
        est('f', '36 x 80 in prehung insulated steel exterior door', 300, 'door', 1),
        est('p', '24 x 36 in double-pane vinyl window', 140, 'window', 0.5),
      ] },
    ] },
  ],
};
