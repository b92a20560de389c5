// The cob pizza oven build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const coboven: ConfigurableBuild = {
  id: 'coboven',
  name: 'Cob pizza oven',
  category: 'Heat & Cooking',
  builder: 'cobOven',
  about: 'A wood-fired cob oven on a plinth, with an insulated hearth, a door and a roof over it.',
  size: { shape: 'round', h: [1.25, 2.5, 1.5, 0.25], d: [2.5, 4.5, 3, 0.25] },
  hours: { base: 30, per: 70, measure: 'wall' },
  rate: 55,
  outputs: ['cooking', 'food'],
  basis: 'Our take-off from the size: plinth along twice the perimeter, hearth from the floor, insulation, dome and render from the dome\'s surface, and one door and optional roof. Prices are typical prices we estimated, not listings; clay dug on site is counted free.',
  checked: '',
  slots: [
    { id: 'plinth', label: 'Base / plinth', measure: 'perim', factor: 2, options: [
      { id: 'block', label: 'Concrete block', tier: 1, note: 'Dry-stacked block filled with rubble', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 1),
      ] },
      { id: 'timber', label: 'Timber frame', tier: 1, hours: 50, note: 'A treated timber box filled with gravel', parts: [
        est('l', '4x4 x 8 ft pressure-treated timber', 14, 'timber', 4),
        est('l', 'Crushed gravel, bagged, 0.5 ft³', 6, 'bag', 1),
      ] },
      { id: 'stone', label: 'Dry stone', tier: 3, hours: 150, natural: true, note: 'A dry-stone plinth of fieldstone', parts: [
        est('l', 'Fieldstone, by the ton', 150, 'ton', 12),
      ] },
    ] },
    { id: 'hearth', label: 'Hearth', measure: 'floor', options: [
      { id: 'firebrick', label: 'Firebrick hearth', tier: 2, note: 'Dense firebrick laid flat in sand', parts: [
        est('l', 'Dense firebrick, 9 x 4.5 x 2.5 in', 3, 'brick', 0.28),
      ] },
      { id: 'ifbfloor', label: 'Insulated firebrick hearth', tier: 3, note: 'Firebrick over a layer of insulating brick; heats up sooner', parts: [
        est('l', 'Dense firebrick, 9 x 4.5 x 2.5 in', 3, 'brick', 0.28),
        est('p', 'Insulating firebrick, 9 x 4.5 x 2.5 in', 5, 'brick', 0.28),
      ] },
      { id: 'pavers', label: 'Clay pavers', tier: 1, natural: true, note: 'Clay pavers over glass bottles and sand; the cheap old way', parts: [
        est('l', 'Clay paver, 4 x 8 in', 1, 'paver', 0.22),
      ] },
    ] },
    { id: 'insulation', label: 'Insulation layer', measure: 'wall', options: [
      { id: 'strawclay', label: 'Straw-clay', tier: 1, natural: true, note: 'Straw tossed in clay slip, packed around the dome', parts: [
        est('l', 'Straw bale, two-string', 10, 'bale', 30),
      ] },
      { id: 'perliteclay', label: 'Perlite and clay', tier: 2, note: 'Perlite bound in clay slip; light and heat-proof', parts: [
        est('l', 'Perlite, 4 ft³ bag', 30, 'bag', 12),
        est('l', 'Fireclay, 50 lb bag', 25, 'bag', 20),
      ] },
      { id: 'blanket', label: 'Ceramic blanket', tier: 3, note: 'Ceramic fibre blanket under the outer cob; the best insulation', parts: [
        est('p', 'Ceramic fibre blanket, 1 in x 24 in x 25 ft', 120, 'roll', 50),
      ] },
    ] },
    { id: 'dome', label: 'Dome', measure: 'wall', options: [
      { id: 'cobsite', label: 'Site cob', tier: 1, hours: 150, natural: true, note: 'Clay subsoil and sand from site, trodden with straw', parts: [
        est('l', 'Plaster sand, delivered', 45, 'yd³', 60),
      ] },
      { id: 'cobbagged', label: 'Bagged-clay cob', tier: 2, hours: 150, natural: true, note: 'Cob from bagged clay and sand where the soil has no clay', parts: [
        est('l', 'Bagged fine clay, 50 lb', 20, 'bag', 3),
        est('l', 'Plaster sand, delivered', 45, 'yd³', 60),
      ] },
      { id: 'brickdome', label: 'Firebrick dome', tier: 3, hours: 200, note: 'A dome of firebrick laid over a sand form', parts: [
        est('l', 'Dense firebrick, 9 x 4.5 x 2.5 in', 3, 'brick', 0.28),
        est('l', 'Refractory mortar, 50 lb', 45, 'bag', 15),
      ] },
    ] },
    { id: 'render', label: 'Render', measure: 'wall', factor: 2.2, options: [
      { id: 'lime', label: 'Lime render', tier: 2, hours: 10, natural: true, note: 'Lime and sand; sheds rain better than earth', parts: [
        est('l', 'Type S hydrated lime, 50 lb bag', 18, 'bag', 40),
      ] },
      { id: 'earth', label: 'Earth render', tier: 1, hours: 10, natural: true, note: 'Clay, sand and fine straw; needs a roof over it', parts: [
        est('l', 'Bagged fine clay, 50 lb', 20, 'bag', 25),
      ] },
      { id: 'limeoverearth', label: 'Lime over earth', tier: 3, hours: 15, natural: true, note: 'An earth base coat with a lime finish coat', parts: [
        est('l', 'Bagged fine clay, 50 lb', 20, 'bag', 25),
        est('l', 'Type S hydrated lime, 50 lb bag', 18, 'bag', 40),
      ] },
    ] },
    { id: 'door', label: 'Door', measure: 'one', options: [
      { id: 'wood', label: 'Wooden door', tier: 1, natural: true, note: 'Hardwood planks with a handle, soaked before each bake so they only char', parts: [
        est('l', 'Hardwood plank oven door with a handle, cut to the arch', 40, 'door', 1),
      ] },
      { id: 'stainless', label: 'Stainless door', tier: 2, note: 'A stainless steel door with a handle', parts: [
        est('p', 'Stainless steel oven door with handle', 90, 'door', 1),
      ] },
      { id: 'iron', label: 'Cast iron door', tier: 3, note: 'A cast iron door in a frame, set in the cob', parts: [
        est('f', 'Cast iron oven door with frame', 220, 'door', 1),
      ] },
    ] },
    { id: 'roof', label: 'Roof over it', measure: 'perim', optional: true, options: [
      { id: 'metal', label: 'Metal roof', tier: 1, note: 'A small post frame with a corrugated steel roof', parts: [
        est('l', '4x4 x 8 ft pressure-treated post', 14, 'post', 4),
        est('l', '8 ft corrugated galvanized steel panel', 20, 'panel', 5),
      ] },
      { id: 'poly', label: 'Clear panel roof', tier: 2, note: 'Clear corrugated panels let the light in', parts: [
        est('l', '4x4 x 8 ft pressure-treated post', 14, 'post', 4),
        est('l', 'Clear corrugated polycarbonate panel, 26 in x 8 ft', 30, 'panel', 5),
      ] },
      { id: 'cedar', label: 'Cedar shingle roof', tier: 3, hours: 10, natural: true, note: 'A cedar post frame with cedar shingles', parts: [
        est('l', '4x4 x 8 ft cedar post', 35, 'post', 4),
        est('l', 'Cedar shingles, bundle (about 25 ft²)', 75, 'bundle', 6),
      ] },
    ] },
  ],
  always: [
    always('wall', 1, est('l', 'Straw bale, two-string (cob and render fibre)', 10, 'bale', 30)),
  ],
};
