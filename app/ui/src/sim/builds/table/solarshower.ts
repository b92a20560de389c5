// The outdoor shower build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const solarshower: ConfigurableBuild = {
  id: 'solarshower',
  name: 'Outdoor shower',
  category: 'Water',
  builder: 'shower',
  about: 'An outdoor shower with solar, wood or propane hot water, an enclosure, a floor and a drain.',
  size: { shape: 'box', l: [3, 6, 4, 0.5], w: [3, 6, 4, 0.5], h: [6.5, 7, 7, 0.5] },
  hours: { base: 6, per: 8, measure: 'wall' },
  rate: 50,
  outputs: ['water'],
  basis: 'Our take-off from the size: enclosure from the wall area, floor from the floor area, and one water heater and drain. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'hotwater', label: 'Hot water', measure: 'one', options: [
      { id: 'bag', label: 'Solar shower bag', tier: 1, note: 'A 5 gal black bag warmed in the sun and hung overhead', parts: [
        est('p', '5 gal solar shower bag', 20, 'bag', 1),
      ] },
      { id: 'drum', label: 'Black drum overhead', tier: 1, hours: 400, note: 'A black-painted 55 gal drum on the frame feeds a shower head by gravity', parts: [
        est('f', '55 gal food-grade plastic drum', 70, 'drum', 1),
        est('p', 'Shower head, valve and fittings', 40, 'set', 1),
        est('l', 'Flat black exterior paint, 1 qt', 15, 'qt', 1),
      ] },
      { id: 'tower', label: 'Solar shower tower', tier: 2, note: 'A freestanding black tower that warms about 9 gal', parts: [
        est('f', 'Freestanding solar shower tower, 9 gal', 250, 'tower', 1),
      ] },
      { id: 'propane', label: 'Propane tankless', tier: 3, hours: 300, note: 'A portable propane water heater and a 12 V pump; hot water on demand', parts: [
        est('p', 'Portable propane tankless water heater, 1.5 gpm', 170, 'heater', 1),
        est('p', '12 V diaphragm water pump', 70, 'pump', 1),
        est('l', '20 lb propane tank, filled', 60, 'tank', 1),
      ] },
    ] },
    { id: 'enclosure', label: 'Enclosure', measure: 'wall', options: [
      { id: 'tent', label: 'Pop-up shower tent', tier: 1, fits: [3, 4], note: 'A pop-up privacy tent, for small stalls only', parts: [
        est('p', 'Pop-up privacy shower tent', 60, 'tent', 112),
      ] },
      { id: 'ptslats', label: 'Treated slats', tier: 1, note: 'Treated 1×4 slats on 4×4 posts', parts: [
        est('l', '4x4 x 8 ft pressure-treated post', 14, 'post', 28),
        est('l', '1x4 x 8 ft pressure-treated board', 5, 'board', 2),
      ] },
      { id: 'cedar', label: 'Cedar slats', tier: 3, hours: 5, natural: true, note: 'Cedar slats on cedar posts; rot-resistant', parts: [
        est('l', '4x4 x 8 ft cedar post', 35, 'post', 28),
        est('l', '1x4 x 8 ft cedar board', 12, 'board', 2),
      ] },
      { id: 'metal', label: 'Corrugated steel', tier: 2, note: 'Corrugated panels on treated posts', parts: [
        est('l', '4x4 x 8 ft pressure-treated post', 14, 'post', 28),
        est('l', '8 ft corrugated galvanized steel panel', 20, 'panel', 14),
      ] },
    ] },
    { id: 'floor', label: 'Floor', measure: 'floor', options: [
      { id: 'gravel', label: 'Gravel', tier: 1, natural: true, note: 'A gravel bed that drains straight down', parts: [
        est('l', 'Crushed gravel, bagged, 0.5 ft³', 6, 'bag', 1.5),
      ] },
      { id: 'deck', label: 'Slatted deck', tier: 2, hours: 10, note: 'Treated deck boards over gravel', parts: [
        est('l', '5/4 x 6 in x 8 ft pressure-treated decking board', 9, 'board', 3.7),
        est('l', '2x4 x 8 ft pressure-treated board', 7, 'board', 8),
      ] },
      { id: 'concrete', label: 'Concrete pad', tier: 3, hours: 15, note: 'A sloped pad with a floor drain', parts: [
        est('l', 'Concrete mix, 80 lb bag', 6.5, 'bag', 1.8),
        est('p', 'Shower floor drain, 2 in', 25, 'drain', 100),
      ] },
    ] },
    { id: 'drain', label: 'Drain', measure: 'one', options: [
      { id: 'pit', label: 'Gravel soak pit', tier: 1, hours: 400, note: 'A gravel-filled pit beside the floor', parts: [
        est('l', 'Crushed gravel, delivered', 45, 'yd³', 1),
      ] },
      { id: 'greywater', label: 'Pipe to a mulch basin', tier: 2, hours: 300, note: 'A drain and pipe to a mulch basin in the garden', parts: [
        est('p', 'Shower drain, 2 in', 25, 'drain', 1),
        est('l', '1-1/2 in x 10 ft Schedule 40 PVC pipe', 12, 'pipe', 0.5),
      ] },
    ] },
  ],
  always: [
    always('one', 1, est('p', 'Hooks, a soap shelf and screws, allowance', 25, 'kit', 1)),
  ],
};
