// The outhouse build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';
import { optionsOf } from './options';
import { TINY_SLOTS } from './tinyhome';

export const outhouse: ConfigurableBuild = {
  id: 'outhouse',
  name: 'Outhouse',
  category: 'Waste',
  builder: 'outhouse',
  about: 'A small framed outhouse over a bucket, a pit or a sealed vault.',
  size: { shape: 'box', l: [4, 6, 4, 1], w: [4, 6, 4, 1], h: [7, 7, 7, 1] },
  hours: { base: 10, per: 12, measure: 'wall' },
  rate: 55,
  outputs: ['compost'],
  basis: 'Our take-off from the size: framing and siding from the wall area, roofing from the roof area, and one pit, seat, door and vent. Cedar siding, the corrugated roof and the steel door are the tiny home\'s records with prices seen in October 2026; the rest are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'pit', label: 'Pit / vault', measure: 'one', options: [
      { id: 'bucket', label: 'Bucket', tier: 1, note: 'A bucket under the seat, emptied to a compost bin', parts: [
        est('l', '5 gal bucket with lid', 6, 'bucket', 0.5),
      ] },
      { id: 'dugpit', label: 'Dug pit', tier: 1, hours: 1000, note: 'A hand-dug pit about 4 ft deep, well away from water', parts: [
        est('l', '4x4 x 8 ft pressure-treated timber (pit curb)', 14, 'timber', 0.25),
      ] },
      { id: 'vault', label: 'Sealed vault', tier: 3, hours: 800, note: 'A sealed plastic vault you pump out; for high water tables', parts: [
        est('f', '300 gal plastic holding tank', 500, 'tank', 1),
      ] },
    ] },
    { id: 'framing', label: 'Framing', measure: 'wall', options: [
      { id: 'spf', label: 'Whitewood', tier: 1, note: '2×4 SPF framing on a treated floor', parts: [
        est('l', '2x4 x 8 ft SPF stud', 4.5, 'stud', 7),
      ] },
      { id: 'pt', label: 'Treated', tier: 2, note: 'Pressure-treated 2×4s; lasts near the damp ground', parts: [
        est('l', '2x4 x 8 ft pressure-treated stud', 7, 'stud', 7),
      ] },
      { id: 'post', label: 'Post frame', tier: 2, hours: 5, note: '4×4 corner posts set in the ground with 2×4 girts', parts: [
        est('l', '4x4 x 10 ft pressure-treated post', 18, 'post', 25),
        est('l', '2x4 x 8 ft pressure-treated stud', 7, 'stud', 16),
      ] },
    ] },
    { id: 'siding', label: 'Siding', measure: 'wall', options: [
      { id: 'ptpicket', label: 'Treated pickets', tier: 1, note: 'Treated fence pickets nailed board-and-gap', parts: [
        est('l', '5/8 in x 5-1/2 in x 6 ft pressure-treated fence picket', 3, 'picket', 2.75),
      ] },
      { id: 'panel', label: 'Plywood panel', tier: 1, note: 'T1-11 or plywood panel; paint it', parts: [
        est('l', 'T1-11 plywood siding panel, 4 x 8 ft', 47, 'sheet', 32),
      ] },
      ...optionsOf(TINY_SLOTS.siding, 'cedar'),
      { id: 'corrugated', label: 'Corrugated steel', tier: 1, hours: -1, note: 'Corrugated steel panels run up the walls; quick and rot-proof', parts: [
        est('l', '8 ft corrugated galvanized steel panel', 20, 'panel', 14),
      ] },
    ] },
    { id: 'roofing', label: 'Roofing', measure: 'roof', options: [
      ...optionsOf(TINY_SLOTS.roofing, 'corrugated'),
      { id: '5v', label: '5V crimp steel', tier: 2, note: 'Galvalume 5V panels; tidy and long-lived', parts: [
        est('l', '5V crimp galvalume roof panel, 24 in x 8 ft', 35, 'panel', 14),
      ] },
      { id: 'polycarb', label: 'Clear panel', tier: 2, note: 'Clear corrugated panel lets daylight in', parts: [
        est('l', 'Clear corrugated polycarbonate panel, 26 in x 8 ft', 30, 'panel', 14),
      ] },
      { id: 'shingles', label: 'Shingles', tier: 1, hours: 2, note: 'Asphalt shingles over OSB', parts: [
        est('l', '3-tab asphalt shingles, 33 ft² bundle', 38, 'bundle', 30),
        est('l', '7/16 in 4 x 8 ft OSB panel', 14, 'sheet', 30),
      ] },
    ] },
    { id: 'seat', label: 'Seat', measure: 'one', options: [
      { id: 'cedar', label: 'Cedar bench seat', tier: 2, hours: 200, natural: true, note: 'A cedar bench with a cut-out and a standard seat', parts: [
        est('l', '1x12 x 8 ft cedar board', 45, 'board', 0.5),
        est('p', 'Toilet seat with lid, standard', 25, 'seat', 1),
      ] },
      { id: 'plywood', label: 'Plywood bench seat', tier: 1, hours: 150, note: 'A plywood bench with a cut-out and a standard seat', parts: [
        est('l', '3/4 in 4 x 8 ft plywood', 55, 'sheet', 1),
        est('p', 'Toilet seat with lid, standard', 25, 'seat', 1),
      ] },
      { id: 'trelino', label: 'Urine-diverting seat', tier: 3, note: 'A ready-made urine-diverting seat unit; less smell, smaller pit', parts: [
        est('p', 'Urine-diverting dry toilet seat unit', 450, 'unit', 1),
      ] },
    ] },
    { id: 'door', label: 'Door', measure: 'one', options: [
      { id: 'panel', label: 'Plywood door', tier: 1, hours: 300, note: 'A plywood door on a 2×2 frame', parts: [
        est('l', '3/4 in 4 x 8 ft exterior plywood', 55, 'sheet', 1),
        est('l', '2x2 x 8 ft board', 3, 'board', 0.25),
      ] },
      { id: 'batten', label: 'Board and batten door', tier: 2, hours: 400, natural: true, note: 'Vertical boards on a Z brace, the classic outhouse door', parts: [
        est('l', '1x6 x 8 ft pine board', 8, 'board', 0.14),
      ] },
      ...optionsOf(TINY_SLOTS.door, 'steel'),
    ] },
    { id: 'vent', label: 'Vent', measure: 'one', options: [
      { id: 'pvc', label: 'PVC vent pipe', tier: 1, note: 'A 4 in PVC pipe from the pit above the roof, painted black', parts: [
        est('l', '4 in x 10 ft PVC pipe', 38, 'pipe', 1),
        est('p', '4 in PVC cap with screen', 12, 'cap', 1),
      ] },
      { id: 'duct', label: 'Metal duct', tier: 1, note: 'Galvanized duct from the pit above the roof', parts: [
        est('l', '4 in galvanized duct, 5 ft', 12, 'duct', 0.5),
      ] },
      { id: 'solarfan', label: 'Solar vent fan', tier: 3, note: 'A small solar fan draws air down through the seat and out', parts: [
        est('p', 'Solar-powered vent fan kit', 90, 'kit', 1),
        est('l', '4 in x 10 ft PVC pipe', 38, 'pipe', 1),
      ] },
    ] },
  ],
  always: [
    always('perim', 1, est('l', '2x6 x 8 ft pressure-treated board (floor frame)', 10, 'board', 6)),
    always('one', 16, est('l', '3/4 in 4 x 8 ft pressure-treated plywood (floor)', 60, 'sheet', 32)),
    always('one', 1, est('p', 'Exterior screws, 5 lb box', 35, 'box', 1)),
    always('one', 1, est('p', 'Hinges and a door latch', 25, 'set', 1)),
    always('wall', 1, est('l', 'Exterior paint or stain, 1 gal', 35, 'gal', 250)),
  ],
};
