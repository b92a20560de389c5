// The run-in shelter build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est } from './estimate';
import { optionsOf } from './options';
import { TINY_SLOTS } from './tinyhome';

export const runin: ConfigurableBuild = {
  id: 'runin',
  name: 'Run-in shelter',
  category: 'Shelter',
  builder: 'runInShed',
  about: 'A three-sided run-in shelter for livestock, framed or from a steel and fabric kit.',
  size: { shape: 'box', l: [8, 24, 12, 2], w: [8, 14, 10, 1], h: [7, 9, 8, 0.5] },
  toggles: [{ id: 'kit', label: 'Steel & fabric kit', def: false }],
  hours: { base: 20, per: 21, measure: 'floor' },
  rate: 40,
  outputs: ['shelter'],
  basis: 'Our take-off from the size: frame along the perimeter, siding on three open-fronted walls (73 % of the wall area), roofing from the roof area and floor from the floor. Metal, T1-11 and cedar siding and the corrugated roof are the tiny home\'s records with prices seen in October 2026; the rest are typical prices we estimated, not listings. Kits are priced at typical asking prices for 12 ft wide steel and fabric shelters.',
  checked: '',
  slots: [
    { id: 'frame', label: 'Frame', measure: 'perim', when: '!kit', options: [
      { id: 'pt4x4', label: 'Treated 4×4', tier: 1, note: '4×4 posts every 6 ft with 2×6 girts and rafters', parts: [
        est('l', '4x4 x 10 ft pressure-treated post', 18, 'post', 6),
        est('l', '2x6 x 12 ft pressure-treated board', 14, 'board', 3),
      ] },
      { id: 'pt6x6', label: 'Treated 6×6', tier: 2, hours: 5, note: 'Heavier 6×6 posts stand up to horses leaning and kicking', parts: [
        est('l', '6x6 x 10 ft pressure-treated post', 50, 'post', 6),
        est('l', '2x6 x 12 ft pressure-treated board', 14, 'board', 3),
      ] },
    ] },
    { id: 'siding', label: 'Siding', measure: 'wall', factor: 0.73, when: '!kit', options: [
      { id: 'ptpickets', label: 'Treated pickets', tier: 1, note: 'Treated fence boards nailed tight', parts: [
        est('l', '5/8 in x 5-1/2 in x 6 ft pressure-treated fence picket', 3, 'picket', 2.75),
      ] },
      ...optionsOf(TINY_SLOTS.siding, 'metal', 't111', 'cedar'),
      { id: 'pt2x6', label: 'Treated 2×6 boards', tier: 2, hours: 2, note: 'Heavy 2×6 boards; kick-proof for horses', parts: [
        est('l', '2x6 x 12 ft pressure-treated board', 14, 'board', 5.5),
      ] },
    ] },
    { id: 'roofing', label: 'Roofing', measure: 'roof', when: '!kit', options: [
      { id: 'shingles', label: 'Shingles', tier: 1, hours: 1, note: 'Asphalt shingles over OSB', parts: [
        est('l', '3-tab asphalt shingles, 33 ft² bundle', 38, 'bundle', 30),
        est('l', '7/16 in 4 x 8 ft OSB panel', 14, 'sheet', 30),
      ] },
      ...optionsOf(TINY_SLOTS.roofing, 'corrugated'),
      { id: '5v', label: '5V crimp steel', tier: 2, note: 'Galvalume 5V panels on purlins', parts: [
        est('l', '5V crimp galvalume roof panel, 24 in x 8 ft', 35, 'panel', 14),
      ] },
      { id: 'polycarb', label: 'Clear panels', tier: 2, note: 'Clear corrugated panels keep the shelter light', parts: [
        est('l', 'Clear corrugated polycarbonate panel, 26 in x 8 ft', 30, 'panel', 14),
      ] },
    ] },
    { id: 'kit', label: 'Shelter kit', measure: 'one', when: 'kit', options: [
      { id: 'sl3in1', label: 'Three-sided fabric kit', tier: 2, fits: [16, 24], note: 'A steel frame with a fabric cover, three sides closed', parts: [
        est('f', 'Steel-frame fabric run-in shelter kit, 12 ft wide, 16 to 24 ft', 2800, 'kit', 1),
      ] },
      { id: 'slrunin', label: 'Heavy run-in kit', tier: 3, fits: [16, 24], note: 'A heavier steel frame with a thicker fabric cover', parts: [
        est('f', 'Heavy steel-frame fabric run-in shelter kit, 12 ft wide, 16 to 24 ft', 4200, 'kit', 1),
      ] },
    ] },
    { id: 'floor', label: 'Floor', measure: 'floor', optional: true, options: [
      { id: 'gravel', label: 'Gravel', tier: 1, natural: true, note: 'Compacted gravel drains the shelter floor', parts: [
        est('l', 'Crushed gravel, delivered', 45, 'yd³', 80),
      ] },
      { id: 'stonedust', label: 'Stone dust', tier: 2, natural: true, note: 'Compacted stone dust; firm and kind to hooves', parts: [
        est('l', 'Stone dust, delivered', 50, 'yd³', 80),
      ] },
      { id: 'mats', label: 'Rubber mats', tier: 3, note: '4 × 6 ft stall mats over stone dust', parts: [
        est('l', 'Rubber stall mat, 4 x 6 ft', 60, 'mat', 24),
      ] },
    ] },
    { id: 'feeder', label: 'Hay feeder', measure: 'one', optional: true, options: [
      { id: 'basket', label: 'Hay basket', tier: 1, note: 'A wall-mounted steel hay basket', parts: [
        est('l', 'Steel wall hay basket', 50, 'basket', 1),
      ] },
      { id: 'hayrack', label: 'Hay rack', tier: 2, note: 'A larger corner hay rack', parts: [
        est('l', 'Steel corner hay rack', 90, 'rack', 1),
      ] },
      { id: 'racktrough', label: 'Rack and trough', tier: 2, note: 'A hay rack over a trough that catches the leaves', parts: [
        est('l', 'Hay rack with trough', 180, 'unit', 1),
      ] },
      { id: 'freestanding', label: 'Freestanding feeder', tier: 3, note: 'A freestanding feeder for round bales', parts: [
        est('f', 'Freestanding round-bale feeder', 450, 'feeder', 1),
      ] },
    ] },
    { id: 'trough', label: 'Water trough', measure: 'one', optional: true, options: [
      { id: 'tuff40', label: '40 gal poly trough', tier: 1, note: 'A 40 gal poly stock tank', parts: [
        est('l', 'Poly stock tank, 40 gal', 70, 'tank', 1),
      ] },
      { id: 'brute100', label: '100 gal poly trough', tier: 2, note: 'A 100 gal poly stock tank', parts: [
        est('l', 'Poly stock tank, 100 gal', 130, 'tank', 1),
      ] },
      { id: 'galv100', label: '100 gal galvanized trough', tier: 2, note: 'A 100 gal galvanized stock tank', parts: [
        est('l', 'Galvanized stock tank, 100 gal', 150, 'tank', 1),
      ] },
      { id: 'auto100', label: 'Automatic waterer', tier: 3, hours: 300, note: 'A float-valve waterer fed from a hose or line', parts: [
        est('p', 'Automatic float-valve livestock waterer', 250, 'waterer', 1),
      ] },
    ] },
  ],
};
