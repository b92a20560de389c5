// The fire pit patio build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const firepit: ConfigurableBuild = {
  id: 'firepit',
  name: 'Fire pit patio',
  category: 'Heat & Cooking',
  builder: 'firepit',
  about: 'A fire ring on a gravel or paver patio, with seating.',
  size: { shape: 'area', l: [8, 20, 12, 1], w: [8, 20, 12, 1] },
  hours: { base: 6, per: 12, measure: 'floor' },
  rate: 38,
  outputs: ['heat', 'cooking'],
  basis: 'Our take-off from the size: patio surface and base from the floor area, one ring and one set of seats. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'ring', label: 'Fire ring', measure: 'one', options: [
      { id: 'steelring', label: 'Steel fire ring', tier: 1, note: 'A 36 in steel campfire ring', parts: [
        est('l', 'Steel fire ring, 36 in', 90, 'ring', 1),
      ] },
      { id: 'stonering', label: 'Stacked stone ring', tier: 2, hours: 400, natural: true, note: 'A ring of fieldstone around a steel liner', parts: [
        est('l', 'Fieldstone, by the ton', 150, 'ton', 2),
        est('l', 'Steel fire ring, 36 in', 90, 'ring', 1),
      ] },
      { id: 'blockkit', label: 'Block fire pit kit', tier: 2, hours: 200, note: 'Interlocking retaining blocks with a steel insert', parts: [
        est('f', 'Block fire pit kit with steel insert', 300, 'kit', 1),
      ] },
      { id: 'heavyring', label: 'Heavy fire ring', tier: 3, note: 'A thick steel ring with a cooking grate', parts: [
        est('f', 'Heavy steel fire ring with cooking grate, 40 in', 350, 'ring', 1),
      ] },
    ] },
    { id: 'surface', label: 'Patio surface', measure: 'floor', options: [
      { id: 'peagravel', label: 'Pea gravel', tier: 1, natural: true, note: '3 in of pea gravel; drains and never cracks', parts: [
        est('l', 'Pea gravel, delivered', 45, 'yd³', 100),
      ] },
      { id: 'pavers', label: 'Concrete pavers', tier: 2, hours: 10, note: 'Concrete pavers on sand', parts: [
        est('l', 'Concrete paver, 12 x 12 in', 3, 'paver', 1),
      ] },
      { id: 'flagstone', label: 'Flagstone', tier: 3, hours: 20, natural: true, note: 'Flagstone set in stone dust', parts: [
        est('l', 'Flagstone, by the ton', 300, 'ton', 70),
      ] },
    ] },
    { id: 'base', label: 'Base', measure: 'floor', options: [
      { id: 'fabric', label: 'Landscape fabric', tier: 1, note: 'Fabric under the surface to keep weeds down', parts: [
        est('p', 'Landscape fabric, 3 x 50 ft roll', 20, 'roll', 150),
      ] },
      { id: 'gravelsand', label: 'Gravel and sand', tier: 2, hours: 5, note: '4 in compacted gravel with 1 in of sand', parts: [
        est('l', 'Crushed gravel, delivered', 45, 'yd³', 80),
        est('l', 'Plaster sand, delivered', 45, 'yd³', 320),
      ] },
      { id: 'gravelstonedust', label: 'Gravel and stone dust', tier: 3, hours: 5, note: '4 in compacted gravel with stone dust that locks the stones in', parts: [
        est('l', 'Crushed gravel, delivered', 45, 'yd³', 80),
        est('l', 'Stone dust, delivered', 50, 'yd³', 320),
      ] },
    ] },
    { id: 'seating', label: 'Seating', measure: 'one', optional: true, options: [
      { id: 'blockbench', label: 'Block benches', tier: 1, note: 'Two benches of blocks and boards', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 0.125),
        est('l', '2x10 x 8 ft pressure-treated board', 18, 'board', 0.25),
      ] },
      { id: 'woodchairs', label: 'Wood chairs', tier: 2, note: 'Four pine outdoor chairs', parts: [
        est('l', 'Pine outdoor chair', 80, 'chair', 0.25),
      ] },
      { id: 'polychairs', label: 'Recycled plastic chairs', tier: 3, note: 'Four recycled-plastic outdoor chairs; no upkeep', parts: [
        est('f', 'Recycled plastic outdoor chair', 250, 'chair', 0.25),
      ] },
      { id: 'cedarchairs', label: 'Cedar chairs', tier: 3, natural: true, note: 'Four cedar outdoor chairs', parts: [
        est('f', 'Cedar outdoor chair', 180, 'chair', 0.25),
      ] },
    ] },
  ],
  always: [
    always('one', 1, est('p', 'Steel fire poker and a spark screen', 60, 'set', 1)),
  ],
};
