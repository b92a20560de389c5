// The compost bins build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const compostbins: ConfigurableBuild = {
  id: 'compostbins',
  name: 'Compost bins',
  category: 'Food',
  builder: 'compostbays',
  about: 'A row of compost bays for kitchen and garden waste, with lids and fronts.',
  size: { shape: 'count', n: [1, 4, 3, 1], nLabel: 'bins' },
  hours: { base: 2, per: 400, measure: 'n' },
  rate: 45,
  outputs: ['compost'],
  basis: 'Our take-off per bin: a bay about 3 ft on a side, walls shared with the next bay, one lid, floor and front each. Prices are typical prices we estimated, not listings; used pallets are counted free.',
  checked: '',
  slots: [
    { id: 'walls', label: 'Walls', measure: 'n', options: [
      { id: 'pallets', label: 'Pallets', tier: 1, natural: true, note: 'Free pallets wired together, three a bay with shared walls', parts: [
        est('l', 'Used wooden pallet (free from shops)', 0, 'pallet', 0.33),
        est('l', 'Galvanized tie wire, 100 ft roll', 10, 'roll', 3),
      ] },
      { id: 'wire', label: 'Wire mesh', tier: 1, note: 'Welded wire rings on T-posts; turn the pile by lifting the ring', parts: [
        est('l', 'Welded wire fence, 2 x 4 in mesh, 36 in x 50 ft', 55, 'roll', 4),
        est('l', 'Steel T-post, 6 ft', 6, 'post', 0.33),
      ] },
      { id: 'blocks', label: 'Concrete blocks', tier: 2, hours: 100, note: 'Dry-stacked block bays; they last forever', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 0.025),
      ] },
      { id: 'cedar', label: 'Cedar slats', tier: 3, hours: 200, natural: true, note: 'Slatted cedar bays on cedar posts', parts: [
        est('l', '1x6 x 8 ft cedar board', 14, 'board', 0.07),
        est('l', '4x4 x 8 ft cedar post', 35, 'post', 0.5),
      ] },
      { id: 'boards', label: 'Treated boards', tier: 2, hours: 150, note: 'Treated boards on posts, gapped for air', parts: [
        est('l', '2x6 x 8 ft pressure-treated board', 10, 'board', 0.1),
        est('l', '4x4 x 8 ft pressure-treated post', 14, 'post', 0.5),
      ] },
    ] },
    { id: 'lids', label: 'Lids', measure: 'n', optional: true, options: [
      { id: 'metal', label: 'Metal panel', tier: 1, note: 'A corrugated steel panel laid over the bay', parts: [
        est('l', '8 ft corrugated galvanized steel roof panel', 20, 'panel', 1),
      ] },
      { id: 'plywood', label: 'Plywood lid', tier: 1, note: 'A hinged plywood lid; paint it', parts: [
        est('l', '3/4 in 4 x 8 ft exterior plywood', 55, 'sheet', 1.5),
      ] },
      { id: 'clear', label: 'Clear panel', tier: 2, note: 'A clear panel lets the sun warm the pile', parts: [
        est('l', 'Clear corrugated polycarbonate panel, 26 in x 8 ft', 30, 'panel', 0.5),
      ] },
    ] },
    { id: 'floor', label: 'Floor', measure: 'n', optional: true, options: [
      { id: 'palletfloor', label: 'Pallet floor', tier: 1, natural: true, note: 'A pallet under the pile lets air in from below', parts: [
        est('l', 'Used wooden pallet (free from shops)', 0, 'pallet', 1),
      ] },
      { id: 'rodentmesh', label: 'Rodent mesh', tier: 2, note: '1/4 in hardware cloth under the pile keeps rats out', parts: [
        est('p', '1/4 in mesh hardware cloth, 36 in x 10 ft', 25, 'roll', 1),
      ] },
    ] },
    { id: 'front', label: 'Front', measure: 'n', optional: true, options: [
      { id: 'palletgate', label: 'Pallet gate', tier: 1, natural: true, note: 'A pallet on hinges as a swinging front', parts: [
        est('l', 'Used wooden pallet (free from shops)', 0, 'pallet', 1),
        est('p', 'Gate hinges and latch', 15, 'set', 1),
      ] },
      { id: 'slats', label: 'Slide-in boards', tier: 2, hours: 30, note: 'Boards slide into channels as the pile grows', parts: [
        est('l', '1x6 x 8 ft pressure-treated board', 8, 'board', 0.2),
        est('l', '2x2 x 8 ft board (slide channels)', 3, 'board', 0.5),
      ] },
    ] },
  ],
  always: [
    always('n', 1, est('p', 'Long-stem compost thermometer, 20 in', 20, 'unit', 4)),
  ],
};
