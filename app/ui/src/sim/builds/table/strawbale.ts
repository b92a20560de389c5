// The straw-bale cabin build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';
import { optionsOf, slotOf } from './options';
import { earthbag } from './earthbag';
import { TINY_SLOTS } from './tinyhome';
import { yurt } from './yurt';

export const strawbale: ConfigurableBuild = {
  id: 'strawbale',
  name: 'Straw-bale cabin',
  category: 'Shelter',
  builder: 'cabin',
  about: 'A small cabin with straw-bale walls on a raised foundation, plastered inside and out.',
  size: { shape: 'box', l: [12, 24, 16, 2], w: [10, 20, 12, 2], h: [8, 9, 8, 0.5] },
  hours: { base: 120, per: 55, measure: 'wall' },
  rate: 55,
  outputs: ['shelter'],
  basis: 'Our take-off from the size: bales from the wall face (a two-string bale lays about 5.3 ft² of wall), plaster on both faces, foundation and structure along the perimeter, roof from the roof area and floor from the floor. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'foundation', label: 'Foundation', measure: 'perim', options: [
      { id: 'rubble', label: 'Rubble trench', tier: 1, hours: 20, natural: true, note: 'Gravel-filled trench with a drain, a raised toe-up keeps bales off the ground', parts: [
        est('l', 'Crushed gravel, delivered', 45, 'yd³', 6.7),
        est('l', '4 in perforated drain pipe, 10 ft', 12, 'pipe', 10),
        est('l', '4x4 x 8 ft pressure-treated toe-up timber', 14, 'timber', 4),
      ] },
      { id: 'stem', label: 'Concrete stem wall', tier: 2, hours: 15, note: 'Poured footing and short stem wall; the bales sit 8 in above grade', parts: [
        est('l', 'Concrete mix, 80 lb bag', 6.5, 'bag', 0.25),
        est('l', '#4 rebar, 20 ft', 14, 'bar', 7),
      ] },
      { id: 'block', label: 'Block stem wall', tier: 2, hours: 18, note: 'Concrete block on a footing; no forms, more labour', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 0.44),
        est('l', 'Concrete mix, 80 lb bag', 6.5, 'bag', 0.6),
        est('l', 'Type S mortar mix, 80 lb bag', 9, 'bag', 4),
      ] },
    ] },
    { id: 'bales', label: 'Straw bales', measure: 'wall', options: [
      { id: 'farm', label: 'Farm bales', tier: 1, natural: true, note: 'Two-string wheat or rice straw bales bought off the field; check they are dry', parts: [
        est('l', 'Two-string straw bale, from a farm', 6, 'bale', 5.3),
      ] },
      { id: 'retail', label: 'Store bales', tier: 2, natural: true, note: 'Bales from a farm store; dearer, but easy to find in small numbers', parts: [
        est('l', 'Two-string wheat straw bale, farm-store price', 11, 'bale', 5.3),
      ] },
    ] },
    { id: 'frame', label: 'Structure', measure: 'perim', options: [
      { id: 'loadbear', label: 'Load-bearing bales', tier: 1, natural: true, note: 'The bale walls carry the roof on a wood box beam; the simplest build', parts: [
        est('l', '2x4 x 8 ft stud (window and door bucks, corner bracing)', 4.5, 'stud', 3),
      ] },
      { id: 'postbeam', label: 'Post and beam', tier: 2, hours: 25, note: 'A timber frame carries the roof; the bales are infill, so the roof goes on first', parts: [
        est('l', '6x6 x 10 ft pressure-treated post', 60, 'post', 8),
        est('l', '4x8 x 12 ft beam, Douglas fir', 75, 'beam', 12),
        est('p', 'Post base and beam connector set', 25, 'set', 8),
      ] },
    ] },
    { id: 'roof', label: 'Roof', measure: 'roof', options: [
      ...optionsOf(slotOf(earthbag, 'roof'), 'metal', 'shingle', 'living'),
    ] },
    { id: 'plaster', label: 'Plaster', measure: 'wall', factor: 2, options: [
      { id: 'earth', label: 'Earth plaster', tier: 1, hours: 10, natural: true, note: 'Clay, sand and chopped straw, three coats; breathes with the bales', parts: [
        est('l', 'Bagged fine clay, 50 lb', 20, 'bag', 25),
        est('l', 'Plaster sand, delivered', 45, 'yd³', 300),
      ] },
      { id: 'lime', label: 'Lime plaster', tier: 2, hours: 12, natural: true, note: 'Hydrated lime and sand; sheds weather better on exposed walls', parts: [
        est('l', 'Type S hydrated lime, 50 lb bag', 18, 'bag', 40),
        est('l', 'Plaster sand, delivered', 45, 'yd³', 300),
      ] },
      ...optionsOf(slotOf(earthbag, 'plaster'), 'fireclay'),
    ] },
    { id: 'windows', label: 'Windows', measure: 'openings', options: [
      { id: 'small', label: 'Small windows', tier: 1, note: '24 × 36 in double-pane vinyl windows set in wood bucks', parts: [
        est('p', '24 x 36 in double-pane vinyl window', 140, 'window', 1),
      ] },
      { id: 'picture', label: 'Picture windows', tier: 2, note: 'Fixed 36 × 48 in Low-E windows; lots of light, no opening', parts: [
        est('f', '36 x 48 in fixed Low-E vinyl picture window', 260, 'window', 1),
      ] },
      { id: 'large', label: 'Large opening windows', tier: 3, hours: 1, note: '36 × 60 in Low-E double-hung windows with deep straw sills', parts: [
        est('f', '36 x 60 in Low-E vinyl double-hung window', 380, 'window', 1),
      ] },
    ] },
    { id: 'door', label: 'Door', measure: 'one', options: [
      ...optionsOf(slotOf(yurt, 'door'), 'plank'),
      ...optionsOf(TINY_SLOTS.door, 'steel'),
    ] },
    { id: 'floor', label: 'Flooring', measure: 'floor', options: [
      { id: 'earthen', label: 'Earthen floor', tier: 1, hours: 10, natural: true, note: 'Tamped gravel, then clay-sand-straw layers sealed with linseed oil', parts: [
        est('l', 'Crushed gravel, delivered (4 in base)', 45, 'yd³', 80),
        est('l', 'Bagged fine clay, 50 lb', 20, 'bag', 20),
        est('p', 'Raw linseed oil, 1 gal', 45, 'gal', 100),
      ] },
      { id: 'slab', label: 'Concrete slab', tier: 2, hours: 6, note: '4 in slab on gravel and a vapour barrier; stain or polish it', parts: [
        est('l', 'Ready-mix concrete, delivered', 160, 'yd³', 80),
        est('l', 'Steel remesh sheet, 42 x 84 in', 11, 'sheet', 22),
        est('l', '6 mil polyethylene sheeting, 10 x 100 ft roll', 80, 'roll', 900),
      ] },
      { id: 'pine', label: 'Pine boards', tier: 2, hours: 3, natural: true, note: 'Tongue-and-groove pine on sleepers over gravel, oiled', parts: [
        est('l', '1x6 x 8 ft tongue-and-groove pine board', 9, 'board', 3.1),
        est('l', '2x4 x 8 ft pressure-treated sleeper', 6, 'board', 10),
      ] },
      { id: 'cork', label: 'Cork', tier: 3, natural: true, note: 'Floating cork planks over a subfloor; warm and quiet underfoot', parts: [
        est('p', 'Floating cork plank flooring, by the square foot', 6, 'ft²', 0.92),
        est('l', '3/4 in 4 x 8 ft tongue-and-groove plywood subfloor', 50, 'sheet', 30),
      ] },
    ] },
  ],
  always: [
    always('perim', 1, est('l', '2x6 x 12 ft board (top plate and box beam on the bales)', 12, 'board', 6)),
    always('wall', 1, est('p', 'Polyester strapping and buckles for compressing the walls, 1,000 ft roll', 60, 'roll', 300)),
  ],
};
