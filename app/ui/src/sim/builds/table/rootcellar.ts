// The root cellar build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const rootcellar: ConfigurableBuild = {
  id: 'rootcellar',
  name: 'Root cellar',
  category: 'Food',
  builder: 'rootcellar',
  about: 'A buried or bermed room that keeps roots, apples and canned food cool all year.',
  size: { shape: 'box', l: [6, 12, 10, 1], w: [6, 10, 8, 1], h: [6.5, 8, 7, 0.5] },
  hours: { base: 60, per: 40, measure: 'wall' },
  rate: 55,
  outputs: ['food'],
  basis: 'Our take-off from the size: walls and waterproofing from the wall area (plus 35 % for the roof), roof from the floor plus 30 % for bearing, shelving along half the perimeter and drainage around it. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'walls', label: 'Walls', measure: 'wall', options: [
      { id: 'block', label: 'Concrete block', tier: 1, hours: 15, note: 'Block walls with filled cores and rebar at the corners', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 0.89),
        est('l', 'Concrete mix, 80 lb bag (core fill)', 6.5, 'bag', 4),
      ] },
      { id: 'timber', label: 'Treated timber', tier: 2, hours: 10, note: 'Ground-contact 6×6 timbers; quicker, lasts 20 to 30 years', parts: [
        est('l', '6x6 x 8 ft ground-contact pressure-treated timber', 45, 'timber', 4),
      ] },
      { id: 'poured', label: 'Poured concrete', tier: 3, hours: 8, note: 'Formed and poured 8 in walls; strongest against soil pressure', parts: [
        est('l', 'Ready-mix concrete, delivered', 160, 'yd³', 40),
        est('l', '#4 rebar, 20 ft', 14, 'bar', 10),
        est('l', '3/4 in 4 x 8 ft form plywood', 55, 'sheet', 32),
      ] },
    ] },
    { id: 'roof', label: 'Roof', measure: 'floor', factor: 1.3, options: [
      { id: 'timberroof', label: 'Timber roof', tier: 1, note: 'Treated beams and plywood under the earth cover', parts: [
        est('l', '4x8 x 12 ft pressure-treated beam', 70, 'beam', 12),
        est('l', '3/4 in 4 x 8 ft pressure-treated plywood', 60, 'sheet', 32),
      ] },
      { id: 'slab', label: 'Concrete slab', tier: 2, hours: 8, note: 'A reinforced slab on forms; carries a deep earth cover', parts: [
        est('l', 'Ready-mix concrete, delivered', 160, 'yd³', 60),
        est('l', '#4 rebar, 20 ft', 14, 'bar', 6),
      ] },
    ] },
    { id: 'waterproof', label: 'Waterproofing', measure: 'wall', factor: 1.35, options: [
      { id: 'poly', label: 'Poly sheeting', tier: 1, note: 'Two layers of 6-mil poly; cheap, but backfill can tear it', parts: [
        est('l', '6 mil polyethylene sheeting, 10 x 100 ft roll', 80, 'roll', 450),
      ] },
      { id: 'henry107', label: 'Asphalt coating', tier: 2, hours: 3, note: 'Brush-on asphalt foundation coating, two coats', parts: [
        est('l', 'Asphalt foundation coating, 5 gal pail', 70, 'pail', 100),
      ] },
      { id: 'epdm', label: 'Rubber membrane', tier: 3, hours: 2, note: '45 mil EPDM wrapped over the walls and roof', parts: [
        est('f', '45 mil EPDM liner, sold by the square foot', 1.1, 'ft²', 1),
      ] },
    ] },
    { id: 'vents', label: 'Vents', measure: 'one', options: [
      { id: 'metalduct', label: 'Metal ducts', tier: 1, note: 'Two 4 in galvanized ducts, one low and one high', parts: [
        est('l', '4 in galvanized duct, 5 ft', 12, 'duct', 0.25),
      ] },
      { id: 'pvc3', label: '3 in PVC', tier: 1, note: 'Two 3 in PVC pipes with screened caps', parts: [
        est('l', '3 in x 10 ft PVC pipe', 18, 'pipe', 0.5),
        est('p', '3 in PVC elbows and screened caps', 15, 'set', 1),
      ] },
      { id: 'pvc4', label: '4 in PVC', tier: 2, note: 'More air flow for a larger cellar', parts: [
        est('l', '4 in x 10 ft PVC pipe', 38, 'pipe', 0.5),
        est('p', '4 in PVC elbows and screened caps', 25, 'set', 1),
      ] },
    ] },
    { id: 'door', label: 'Door', measure: 'one', options: [
      { id: 'diydoor', label: 'Insulated wood door', tier: 1, hours: 600, note: '2×4 frame with plywood faces and a foam core', parts: [
        est('l', '2x4 x 8 ft stud', 4.5, 'stud', 0.2),
        est('l', '3/4 in 4 x 8 ft exterior plywood', 55, 'sheet', 0.5),
        est('l', '2 in 4 x 8 ft rigid foam board', 45, 'sheet', 1),
        est('p', 'Heavy strap hinges and latch', 30, 'set', 1),
      ] },
      { id: 'steeldoor', label: 'Prehung steel door', tier: 2, note: 'An insulated steel door in its own frame', parts: [
        est('f', '36 x 80 in prehung insulated steel exterior door', 300, 'door', 1),
      ] },
    ] },
    { id: 'shelving', label: 'Shelving', measure: 'perim', factor: 0.5, options: [
      { id: 'woodshelf', label: 'Pine shelves', tier: 1, natural: true, note: 'Untreated pine boards on cleats', parts: [
        est('l', '1x12 x 8 ft pine board', 20, 'board', 2),
      ] },
      { id: 'cedarshelf', label: 'Cedar shelves', tier: 2, natural: true, note: 'Cedar boards resist mould in damp air', parts: [
        est('l', '1x12 x 8 ft cedar board', 45, 'board', 2),
      ] },
    ] },
    { id: 'excavator', label: 'Excavator', measure: 'one', optional: true, options: [
      { id: 'rent', label: 'Mini excavator', tier: 1, note: 'Two days of a mini excavator you tow yourself', parts: [
        est('l', 'Mini excavator rental, one day', 350, 'day', 0.5),
      ] },
      { id: 'rentdelivered', label: 'Delivered excavator', tier: 2, note: 'Two days of a mini excavator, delivered and picked up', parts: [
        est('l', 'Mini excavator rental, one day', 350, 'day', 0.5),
        est('l', 'Rental delivery and pickup', 200, 'trip', 1),
      ] },
    ] },
  ],
  always: [
    always('floor', 1, est('l', 'Crushed gravel, delivered (floor and drainage bed)', 45, 'yd³', 80)),
    always('perim', 1, est('l', '4 in perforated drain pipe, 10 ft', 12, 'pipe', 10)),
    always('floor', 1.3, est('l', '2 in 4 x 8 ft rigid foam board (over the roof)', 45, 'sheet', 32)),
    always('one', 1, est('p', 'Thermometer and hygrometer', 15, 'unit', 1)),
  ],
};
