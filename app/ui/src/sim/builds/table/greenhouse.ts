// The greenhouse / hoop house build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const greenhouse: ConfigurableBuild = {
  id: 'greenhouse',
  name: 'Greenhouse / hoop house',
  category: 'Food',
  builder: 'greenhouse',
  about: 'A hoop house or small greenhouse: frame, cover, base, door, vents and benches.',
  size: { shape: 'box', l: [8, 30, 16, 2], w: [6, 16, 10, 1], h: [6, 9, 7, 0.5] },
  hours: { base: 8, per: 12, measure: 'floor' },
  rate: 55,
  outputs: ['food'],
  basis: 'Our take-off from the size: frame from the floor, cover from the wall area plus 30 % for the roof curve, base along the perimeter, one vent per opening and benches along 40 % of the perimeter. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'frame', label: 'Frame', measure: 'floor', options: [
      { id: 'pvc', label: 'PVC hoops', tier: 1, note: '1 in PVC hoops on rebar stakes every 4 ft; light, good for a few seasons', parts: [
        est('l', '1 in x 10 ft Schedule 40 PVC pipe', 9, 'pipe', 8),
        est('l', '#4 rebar stake, 2 ft', 3, 'stake', 10),
      ] },
      { id: 'cattlepanel', label: 'Cattle-panel hoops', tier: 1, note: 'Welded cattle panels bent into arches on T-posts; strong and simple', parts: [
        est('l', '16 ft x 50 in galvanized cattle panel', 30, 'panel', 30),
        est('l', 'Steel T-post, 6 ft', 6, 'post', 20),
      ] },
      { id: 'wood', label: 'Timber frame', tier: 2, hours: 5, note: '2×4 walls and rafters; takes rigid panels and shelves', parts: [
        est('l', '2x4 x 8 ft stud', 4.5, 'stud', 3),
      ] },
      { id: 'steelkit', label: 'Steel hoop kit', tier: 3, fits: [16, 24], note: 'Galvanized steel hoop-house frame with purlins and end frames', parts: [
        est('f', 'Galvanized steel hoop-house frame kit, priced by floor area', 4, 'ft²', 1),
      ] },
    ] },
    { id: 'cover', label: 'Cover', measure: 'wall', factor: 1.3, options: [
      { id: 'poly', label: '6-mil film', tier: 1, note: '6-mil UV-treated greenhouse film held in wiggle-wire channel; lasts about four years', parts: [
        est('p', '6 mil UV-treated greenhouse film, 24 x 50 ft', 190, 'roll', 1200),
        est('p', 'Wiggle wire and aluminium channel, 6 ft piece', 5, 'piece', 20),
      ] },
      { id: 'corrugated', label: 'Corrugated polycarbonate', tier: 2, note: 'Clear corrugated panels screwed to purlins; shrugs off hail', parts: [
        est('l', 'Clear corrugated polycarbonate panel, 26 in x 8 ft', 30, 'panel', 16),
      ] },
      { id: 'twinwall', label: 'Twin-wall polycarbonate', tier: 3, hours: 2, note: '8 mm twin-wall panels insulate like double glazing', parts: [
        est('l', '8 mm twin-wall polycarbonate sheet, 4 x 8 ft', 95, 'sheet', 32),
      ] },
    ] },
    { id: 'base', label: 'Base', measure: 'perim', options: [
      { id: 'ptlumber', label: 'Treated boards', tier: 1, note: 'Ground-contact 2×6 boards staked around the edge', parts: [
        est('l', '2x6 x 12 ft ground-contact pressure-treated board', 14, 'board', 12),
      ] },
      { id: 'blocks', label: 'Concrete blocks', tier: 2, hours: 3, note: 'A course of block on gravel; heavy and rot-proof', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 1.33),
      ] },
      { id: 'cedarbase', label: 'Cedar boards', tier: 3, natural: true, note: 'Rough 2×8 cedar; rot-resistant without treatment beside the beds', parts: [
        est('l', '2x8 x 12 ft rough cedar board', 35, 'board', 12),
      ] },
    ] },
    { id: 'door', label: 'Door', measure: 'one', options: [
      { id: 'filmdoor', label: 'Film door', tier: 1, hours: 300, note: 'A 2×2 frame covered with the same film, on hinges', parts: [
        est('l', '2x2 x 8 ft board', 3, 'board', 0.2),
        est('p', 'Gate hinges and latch', 20, 'set', 1),
      ] },
      { id: 'twinwalldoor', label: 'Twin-wall door', tier: 2, hours: 300, note: 'A framed door glazed with twin-wall panel', parts: [
        est('l', '2x4 x 8 ft stud', 4.5, 'stud', 0.2),
        est('l', '8 mm twin-wall polycarbonate sheet, 4 x 8 ft', 95, 'sheet', 1),
        est('p', 'Gate hinges and latch', 20, 'set', 1),
      ] },
    ] },
    { id: 'vents', label: 'Vents', measure: 'openings', options: [
      { id: 'manualvent', label: 'Manual vents', tier: 1, note: 'Hinged vent panels you prop open by hand', parts: [
        est('p', 'Hinged vent panel kit, 2 x 2 ft', 35, 'vent', 1),
      ] },
      { id: 'autovent', label: 'Solar vent openers', tier: 2, note: 'A wax-cylinder opener lifts each vent as it warms; no power', parts: [
        est('p', 'Hinged vent panel kit, 2 x 2 ft', 35, 'vent', 1),
        est('p', 'Automatic vent opener, wax cylinder', 40, 'opener', 1),
      ] },
      { id: 'bayliss', label: 'Heavy-duty openers', tier: 3, note: 'Stronger automatic openers for large roof vents', parts: [
        est('p', 'Hinged vent panel kit, 2 x 2 ft', 35, 'vent', 1),
        est('p', 'Heavy-duty automatic vent opener, 15 lb lift', 75, 'opener', 1),
      ] },
    ] },
    { id: 'benches', label: 'Benches', measure: 'perim', factor: 0.4, optional: true, options: [
      { id: 'blockbench', label: 'Blocks and boards', tier: 1, note: 'Boards laid on concrete block legs', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 1),
        est('l', '2x10 x 8 ft board', 14, 'board', 4),
      ] },
      { id: 'woodbench', label: 'Treated bench', tier: 2, hours: 10, note: 'Slatted bench of treated lumber', parts: [
        est('l', '2x4 x 8 ft pressure-treated board', 7, 'board', 1.5),
      ] },
      { id: 'cedarbench', label: 'Cedar bench', tier: 3, hours: 10, natural: true, note: 'Slatted bench of untreated cedar', parts: [
        est('l', '2x4 x 8 ft cedar board', 18, 'board', 1.5),
      ] },
    ] },
  ],
  always: [
    always('floor', 1, est('p', 'Galvanized screws, clips and purlin hardware allowance', 35, 'kit', 200)),
  ],
};
