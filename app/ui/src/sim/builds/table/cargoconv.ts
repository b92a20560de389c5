// The cargo trailer camper build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';
import { optionsOf } from './options';
import { VAN_SLOTS } from './vanbuild';

export const cargoconv: ConfigurableBuild = {
  id: 'cargoconv',
  name: 'Cargo trailer camper',
  category: 'Vehicles',
  builder: 'squaredrop',
  about: 'A camper built inside an enclosed cargo trailer: insulation, walls, floor, bed and power.',
  size: { shape: 'box', l: [10, 20, 14, 2], w: [6, 8.5, 7, 0.5], h: [6, 7, 6.5, 0.5] },
  hours: { base: 100, per: 200, measure: 'floor' },
  rate: 85,
  outputs: ['shelter'],
  basis: 'Our take-off from the size: insulation and wall lining from the box\'s wall area plus 35 % for the ceiling, flooring from the floor, and one each of the fittings. Trailers are priced at typical new asking prices for an enclosed cargo trailer of that size; everything else at typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'trailer', label: 'Trailer', measure: 'one', options: [
      { id: 't6x10', label: '6 × 10 ft', tier: 1, fits: [10, 11], note: 'Single-axle enclosed cargo trailer with a ramp door', parts: [
        est('l', 'Enclosed cargo trailer 6 x 10 ft, single axle, new', 5500, 'trailer', 1),
      ] },
      { id: 't6x12', label: '6 × 12 ft', tier: 1, fits: [11, 13], note: 'Single-axle enclosed cargo trailer, a little longer', parts: [
        est('l', 'Enclosed cargo trailer 6 x 12 ft, single axle, new', 6200, 'trailer', 1),
      ] },
      { id: 't7x14', label: '7 × 14 ft', tier: 2, fits: [13, 15], note: 'Tandem axles and 7 ft wide; room for a bed across', parts: [
        est('l', 'Enclosed cargo trailer 7 x 14 ft, tandem axle, new', 8500, 'trailer', 1),
      ] },
      { id: 't7x16', label: '7 × 16 ft', tier: 2, fits: [15, 17], note: 'Tandem axles; room for a bed and a galley', parts: [
        est('l', 'Enclosed cargo trailer 7 x 16 ft, tandem axle, new', 9500, 'trailer', 1),
      ] },
      { id: 't7x18', label: '7 × 18 ft', tier: 2, fits: [17, 19], note: 'Tandem axles; bed, galley and a toilet corner', parts: [
        est('l', 'Enclosed cargo trailer 7 x 18 ft, tandem axle, new', 10500, 'trailer', 1),
      ] },
      { id: 't85x20', label: '8.5 × 20 ft', tier: 3, fits: [19, 20], note: 'Full-width tandem trailer; needs a three-quarter-ton truck to tow', parts: [
        est('l', 'Enclosed cargo trailer 8.5 x 20 ft, tandem axle, new', 13000, 'trailer', 1),
      ] },
    ] },
    { ...VAN_SLOTS.insulation, factor: 1.35 },
    { ...VAN_SLOTS.walls, factor: 1.35 },
    { id: 'floor', label: 'Floor', measure: 'floor', options: [
      { id: 'paint', label: 'Painted deck', tier: 1, note: 'Floor paint straight on the trailer\'s own plywood deck', parts: [
        est('l', 'Porch and floor paint, 1 gal', 40, 'gal', 300),
      ] },
      { id: 'vinyl', label: 'Vinyl plank', tier: 2, note: 'Click vinyl plank laid on the trailer deck', parts: [
        est('l', 'Click vinyl plank flooring, 20 ft² case', 45, 'case', 20),
      ] },
      { id: 'cork', label: 'Cork', tier: 3, natural: true, note: 'Cork planks on the deck; warm and quiet', parts: [
        est('p', 'Floating cork plank flooring, by the square foot', 6, 'ft²', 0.92),
      ] },
      { id: 'insvinyl', label: 'Insulated vinyl', tier: 2, hours: 3, note: 'Foam board and plywood over the deck with vinyl plank on top, for winter', parts: [
        est('l', '1/2 in 4 x 8 ft rigid foam board', 18, 'sheet', 32),
        est('l', '1/2 in 4 x 8 ft plywood', 38, 'sheet', 32),
        est('l', 'Click vinyl plank flooring, 20 ft² case', 45, 'case', 20),
      ] },
    ] },
    VAN_SLOTS.electrical,
    VAN_SLOTS.fan,
    { id: 'window', label: 'Windows', measure: 'one', optional: true, options: optionsOf(VAN_SLOTS.windows, 'slider', 'slider2') },
    VAN_SLOTS.bed,
  ],
  always: [
    always('one', 1, est('p', 'Roof vent cut-in kit: frame, butyl tape and lap sealant', 60, 'kit', 1)),
    always('one', 1, est('p', 'Construction adhesive and screws, trailer allowance', 80, 'kit', 1)),
    always('one', 1, est('p', '30 A shore-power inlet with cord', 120, 'kit', 1)),
  ],
};
