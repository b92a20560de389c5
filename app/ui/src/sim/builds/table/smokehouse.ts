// The smokehouse build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const smokehouse: ConfigurableBuild = {
  id: 'smokehouse',
  name: 'Smokehouse',
  category: 'Food',
  builder: 'smokehouse',
  about: 'A small smokehouse with a firebox, racks and a vent for curing meat and fish.',
  size: { shape: 'box', l: [3, 6, 4, 1], w: [3, 6, 4, 1], h: [5, 7, 6.5, 0.5] },
  hours: { base: 15, per: 24, measure: 'wall' },
  rate: 55,
  outputs: ['food'],
  basis: 'Our take-off from the size: walls from the wall area, roof from the roof area, racks from the floor, and one firebox and vent. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'walls', label: 'Walls', measure: 'wall', options: [
      { id: 'pine', label: 'Pine boards', tier: 1, natural: true, note: 'Untreated pine boards; fine for smoke, never treated wood', parts: [
        est('l', '1x8 x 8 ft pine board', 12, 'board', 5),
      ] },
      { id: 'cedar', label: 'Cedar boards', tier: 3, natural: true, note: 'Cedar boards; rot-resistant, and they season with the smoke', parts: [
        est('l', '1x8 x 8 ft cedar board', 20, 'board', 5),
      ] },
      { id: 'block', label: 'Concrete block', tier: 2, hours: 10, note: 'Block walls; fireproof and they last forever', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 0.89),
        est('l', 'Type S mortar mix, 80 lb bag', 9, 'bag', 25),
      ] },
    ] },
    { id: 'roof', label: 'Roof', measure: 'roof', options: [
      { id: 'roll', label: 'Roll roofing', tier: 1, note: 'Mineral roll roofing over boards', parts: [
        est('l', 'Mineral-surface roll roofing, 100 ft² roll', 45, 'roll', 90),
        est('l', '1/2 in 4 x 8 ft plywood', 38, 'sheet', 30),
      ] },
      { id: 'metal', label: 'Metal roof', tier: 2, note: 'Corrugated steel on purlins', parts: [
        est('l', '8 ft corrugated galvanized steel panel', 20, 'panel', 14),
      ] },
      { id: 'shingle', label: 'Shingles', tier: 2, hours: 2, note: 'Asphalt shingles over plywood', parts: [
        est('l', '3-tab asphalt shingles, 33 ft² bundle', 38, 'bundle', 30),
        est('l', '1/2 in 4 x 8 ft plywood', 38, 'sheet', 30),
      ] },
      { id: 'cedar', label: 'Cedar shingles', tier: 3, hours: 3, natural: true, note: 'Cedar shingles on skip sheathing', parts: [
        est('l', 'Cedar shingles, bundle (about 25 ft²)', 75, 'bundle', 25),
      ] },
    ] },
    { id: 'firebox', label: 'Firebox', measure: 'one', options: [
      { id: 'electric', label: 'Electric smoke element', tier: 2, note: 'An electric hot plate and chip pan; steady heat, needs power', parts: [
        est('p', 'Electric smoker element with chip pan', 60, 'element', 1),
      ] },
      { id: 'brickbox', label: 'Brick firebox', tier: 2, hours: 600, note: 'A firebrick box outside the house feeding smoke through a buried pipe', parts: [
        est('l', 'Dense firebrick, 9 x 4.5 x 2.5 in', 3, 'brick', 0.025),
        est('l', '6 in x 24 in single-wall stove pipe', 12, 'length', 0.25),
      ] },
      { id: 'barrel', label: 'Barrel stove firebox', tier: 1, hours: 400, note: 'A barrel stove kit on a steel drum, piped into the house', parts: [
        est('p', 'Barrel stove kit', 80, 'kit', 1),
        est('f', 'Reconditioned 55 gal open-head steel drum', 40, 'drum', 1),
      ] },
      { id: 'smokegen', label: 'Cold smoke generator', tier: 3, note: 'A pellet or dust maze for cold smoking cheese and fish', parts: [
        est('p', 'Cold smoke generator, maze type', 40, 'unit', 1),
        est('p', 'Smoking wood dust, 5 lb', 20, 'bag', 1),
      ] },
    ] },
    { id: 'racks', label: 'Racks & hooks', measure: 'floor', options: [
      { id: 'sticks', label: 'Hardwood sticks', tier: 1, natural: true, note: 'Hardwood dowels across the walls', parts: [
        est('l', '1 in x 4 ft hardwood dowel', 5, 'dowel', 3),
      ] },
      { id: 'alsticks', label: 'Aluminium rods', tier: 2, note: 'Aluminium rods that clean easily', parts: [
        est('l', '1/2 in x 4 ft aluminium rod', 12, 'rod', 3),
      ] },
      { id: 'sshooks', label: 'Stainless hooks', tier: 2, note: 'Stainless S-hooks on rods for hams and sausages', parts: [
        est('p', 'Stainless steel S-hooks, 20-pack', 20, 'pack', 6),
        est('l', '1/2 in x 4 ft aluminium rod', 12, 'rod', 3),
      ] },
      { id: 'shelves', label: 'Stainless shelves', tier: 3, note: 'Stainless mesh shelves on rails', parts: [
        est('p', 'Stainless steel mesh smoker shelf, 16 x 16 in', 30, 'shelf', 2),
      ] },
    ] },
    { id: 'vent', label: 'Vent', measure: 'one', options: [
      { id: 'slot', label: 'Gable slots', tier: 1, note: 'Open slots under the roof peak', parts: [
        est('l', 'Aluminium insect screen, 36 in x 7 ft', 11, 'roll', 1),
      ] },
      { id: 'pipedamper', label: 'Pipe with damper', tier: 2, note: 'A short stove pipe with a damper to control the draw', parts: [
        est('l', '6 in x 24 in single-wall stove pipe', 12, 'length', 1),
        est('l', '6 in stove pipe damper', 15, 'damper', 1),
      ] },
      { id: 'squarestack', label: 'Square stack', tier: 2, hours: 200, note: 'A boxed wooden stack on the ridge', parts: [
        est('l', '1x6 x 8 ft pine board', 8, 'board', 0.5),
      ] },
      { id: 'stackdamper', label: 'Stack with damper', tier: 3, hours: 200, note: 'A boxed stack with a sliding damper', parts: [
        est('l', '1x6 x 8 ft cedar board', 14, 'board', 0.5),
        est('p', 'Sliding damper plate, galvanized', 25, 'plate', 1),
      ] },
    ] },
  ],
  always: [
    always('perim', 1, est('l', '4x4 x 8 ft pressure-treated post (corner posts and sill)', 14, 'post', 8)),
    always('floor', 1, est('l', 'Crushed gravel, bagged, 0.5 ft³ (floor)', 6, 'bag', 1.5)),
    always('one', 1, est('p', 'Hinges and a door latch', 25, 'set', 1)),
    always('one', 1, est('p', 'Exterior screws, 5 lb box', 35, 'box', 1)),
    always('one', 1, est('p', 'Smoke thermometer, dial', 20, 'unit', 1)),
  ],
};
