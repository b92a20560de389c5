// The wood-fired hot tub build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const hottub: ConfigurableBuild = {
  id: 'hottub',
  name: 'Wood-fired hot tub',
  category: 'Water',
  builder: 'hottub',
  about: 'A wood-fired (or propane) soaking tub with a heater, cover, base and drain.',
  size: { shape: 'tank', gal: [150, 700, 400, 50] },
  hours: { base: 12, per: 2, measure: 'gal' },
  rate: 50,
  outputs: ['water', 'heat'],
  basis: 'Our take-off from the size: one tub, heater and drain, and cover and base by capacity in gallons. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'tub', label: 'Tub', measure: 'one', options: [
      { id: 'poly150', label: 'Poly tub, 150 gal', tier: 1, fits: [150, 240], note: 'A 150 gal poly stock tank', parts: [
        est('l', 'Poly stock tank, 150 gal', 200, 'tank', 1),
      ] },
      { id: 'galv170', label: 'Galvanized tub, 170 gal', tier: 1, fits: [150, 240], note: 'A round galvanized stock tank, about 170 gal', parts: [
        est('l', 'Galvanized round stock tank, 170 gal', 260, 'tank', 1),
      ] },
      { id: 'poly350', label: 'Poly tub, 350 gal', tier: 2, fits: [241, 450], note: 'A 350 gal poly stock tank; room for two or three', parts: [
        est('l', 'Poly stock tank, 350 gal', 380, 'tank', 1),
      ] },
      { id: 'galv390', label: 'Galvanized tub, 390 gal', tier: 2, fits: [241, 550], note: 'An 8 ft round galvanized stock tank, about 390 gal', parts: [
        est('l', 'Galvanized round stock tank, 390 gal', 450, 'tank', 1),
      ] },
      { id: 'galv700', label: 'Galvanized tub, 700 gal', tier: 2, fits: [551, 700], note: 'A large galvanized stock tank, about 700 gal', parts: [
        est('l', 'Galvanized round stock tank, 700 gal', 660, 'tank', 1),
      ] },
      { id: 'woodtub', label: 'Cedar tub', tier: 3, fits: [250, 500], hours: 1000, natural: true, note: 'A staved cedar tub with steel bands', parts: [
        est('f', 'Cedar hot tub kit, staves and bands', 3500, 'tub', 1),
      ] },
    ] },
    { id: 'heater', label: 'Heater', measure: 'one', options: [
      { id: 'propane', label: 'Propane heater', tier: 2, note: 'A propane water heater loop with a small pump', parts: [
        est('p', 'Propane tub heater with circulation pump', 450, 'heater', 1),
      ] },
      { id: 'coil', label: 'Fire coil', tier: 1, hours: 400, note: 'A copper coil in a fire pit, thermosiphoning water through the tub', parts: [
        est('p', '1/2 in soft copper tube, 50 ft coil', 120, 'coil', 1),
        est('p', 'Tank bulkhead fittings and hose', 40, 'set', 1),
      ] },
      { id: 'snorkel', label: 'Submerged wood stove', tier: 3, note: 'A wood stove that sits in the water and heats it directly', parts: [
        est('f', 'Submerged wood-fired tub heater with stack', 900, 'heater', 1),
      ] },
    ] },
    { id: 'cover', label: 'Insulated cover', measure: 'gal', options: [
      { id: 'xps', label: 'Foam board cover', tier: 1, note: '2 in foam board cut to the tub', parts: [
        est('l', '2 in 4 x 8 ft rigid foam board', 45, 'sheet', 400),
      ] },
      { id: 'floating', label: 'Floating thermal blanket', tier: 2, note: 'A floating bubble blanket on the water', parts: [
        est('p', 'Floating thermal blanket, cut to fit', 60, 'blanket', 700),
      ] },
      { id: 'cedarcover', label: 'Cedar lid', tier: 3, hours: 1, natural: true, note: 'A cedar board lid with battens', parts: [
        est('l', '1x6 x 8 ft cedar board', 14, 'board', 60),
      ] },
      { id: 'vinyl', label: 'Vinyl cover', tier: 2, note: 'A vinyl-wrapped foam cover with straps', parts: [
        est('f', 'Vinyl-covered foam tub cover, custom size', 300, 'cover', 700),
      ] },
    ] },
    { id: 'base', label: 'Base / pad', measure: 'gal', options: [
      { id: 'gravel', label: 'Gravel pad', tier: 1, note: 'Level compacted gravel', parts: [
        est('l', 'Crushed gravel, delivered', 45, 'yd³', 700),
      ] },
      { id: 'concrete', label: 'Concrete pad', tier: 3, hours: 1, note: 'A small reinforced slab', parts: [
        est('l', 'Concrete mix, 80 lb bag', 6.5, 'bag', 25),
      ] },
      { id: 'deck', label: 'Deck platform', tier: 2, hours: 1, note: 'A treated deck around the tub', parts: [
        est('l', '5/4 x 6 in x 8 ft pressure-treated decking board', 9, 'board', 20),
        est('l', '2x6 x 8 ft pressure-treated board', 10, 'board', 40),
      ] },
    ] },
    { id: 'drain', label: 'Drain', measure: 'one', options: [
      { id: 'hose', label: 'Drain hose', tier: 1, note: 'A bulkhead, valve and garden hose to drain the tub', parts: [
        est('p', '1 in bulkhead fitting with ball valve', 30, 'set', 1),
        est('l', 'Garden hose, 50 ft', 25, 'hose', 1),
      ] },
      { id: 'mulchbasin', label: 'Pipe to a mulch basin', tier: 2, hours: 300, note: 'A pipe from the drain to a mulch basin, for soap-free water', parts: [
        est('p', '1 in bulkhead fitting with ball valve', 30, 'set', 1),
        est('l', '1-1/2 in x 10 ft Schedule 40 PVC pipe', 12, 'pipe', 0.33),
      ] },
    ] },
  ],
  always: [
    always('one', 1, est('p', 'Thermometer, scoop and fittings, allowance', 40, 'kit', 1)),
  ],
};
