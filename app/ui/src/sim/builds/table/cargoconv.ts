// The cargo trailer camper build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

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
    { id: 'insulation', label: 'Insulation', measure: 'wall', factor: 1.35, options: [
      { id: 'reflectixfoam', label: 'Foam board and foil', tier: 1, note: '1 in foil-faced polyiso in the panels with foil bubble over the ribs', parts: [
        est('l', '1 in 4 x 8 ft foil-faced polyiso board', 28, 'sheet', 32),
        est('p', 'Double reflective bubble insulation, 4 x 125 ft roll', 140, 'roll', 500),
      ] },
      { id: 'wool', label: 'Sheep wool', tier: 2, natural: true, note: 'Wool batts stuffed in the panels and ribs; handles condensation well', parts: [
        est('p', 'Sheep wool van insulation batts, 1.5 in, 50 ft² bag', 150, 'bag', 50),
      ] },
      { id: 'thinsulate', label: 'Synthetic batting', tier: 3, note: 'Automotive synthetic batting that holds no water; quick to fit', parts: [
        est('p', 'Automotive synthetic insulation batting, 60 in x 15 ft roll (75 ft²)', 230, 'roll', 75),
      ] },
    ] },
    { id: 'walls', label: 'Walls & ceiling', measure: 'wall', factor: 1.35, options: [
      { id: 'ply', label: 'Plywood', tier: 1, note: '1/4 in birch plywood screwed to furring strips; paint or oil it', parts: [
        est('l', '1/4 in 4 x 8 ft birch plywood', 40, 'sheet', 32),
        est('l', '1x2 x 8 ft furring strip', 2, 'strip', 10),
      ] },
      { id: 'pine', label: 'Pine planks', tier: 2, hours: 2, natural: true, note: 'Thin tongue-and-groove pine on furring; a warm cabin look', parts: [
        est('l', '1/4 in x 3.5 in x 8 ft pine tongue-and-groove plank, 6-pack (14 ft²)', 24, 'pack', 14),
        est('l', '1x2 x 8 ft furring strip', 2, 'strip', 10),
      ] },
      { id: 'cedar', label: 'Cedar planks', tier: 3, hours: 2, natural: true, note: 'Aromatic cedar planks; light, and the smell keeps moths off', parts: [
        est('l', '1/4 in cedar tongue-and-groove plank, 6-pack (14 ft²)', 32, 'pack', 14),
        est('l', '1x2 x 8 ft furring strip', 2, 'strip', 10),
      ] },
    ] },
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
    { id: 'electrical', label: 'Electrical', measure: 'one', optional: true, options: [
      { id: 'river', label: 'Small power station', tier: 1, note: 'A 286 Wh portable power station: lights, phones and a fan', parts: [
        est('p', 'Portable lithium power station, 286 Wh', 250, 'unit', 1),
      ] },
      { id: 'delta', label: 'Large power station', tier: 2, note: 'A 1,024 Wh portable power station that runs a 12 V fridge for a day', parts: [
        est('p', 'Portable lithium power station, 1,024 Wh', 550, 'unit', 1),
      ] },
      { id: 'diy', label: 'DIY 12 V system', tier: 3, hours: 600, note: 'LiFePO4 battery, charger, inverter and fuse block wired in', parts: [
        est('p', 'LiFePO4 battery 200Ah 12V', 600, 'battery', 1),
        est('p', 'Pure sine inverter, 2,000 watt, 12 V input', 350, 'unit', 1),
        est('p', 'Battery-to-battery charger, 40 A', 200, 'unit', 1),
        est('p', '12-circuit fuse block, battery cable and lugs', 150, 'set', 1),
      ] },
    ] },
    { id: 'fan', label: 'Roof fan', measure: 'one', optional: true, options: [
      { id: 'fantastic', label: 'Basic roof fan', tier: 1, hours: 300, note: 'A 14 in roof vent fan, three speeds; close it in the rain', parts: [
        est('p', '14 in roof vent fan, 12 V, three speeds', 170, 'fan', 1),
      ] },
      { id: 'maxx7000', label: 'Fan with rain cover', tier: 2, hours: 300, note: 'Ten speeds and a built-in cover, so it runs in the rain', parts: [
        est('p', '14 in roof vent fan with built-in rain cover, 12 V', 300, 'fan', 1),
      ] },
      { id: 'maxx7500', label: 'Fan with cover and remote', tier: 3, hours: 300, note: 'Rain cover, thermostat and a remote control', parts: [
        est('p', '14 in roof vent fan with rain cover, thermostat and remote, 12 V', 380, 'fan', 1),
      ] },
    ] },
    { id: 'window', label: 'Windows', measure: 'one', optional: true, options: [
      { id: 'slider', label: 'One sliding window', tier: 1, hours: 400, note: 'One sliding side window, cut into the side door or a panel', parts: [
        est('p', 'Van sliding side window with frame', 280, 'window', 1),
      ] },
      { id: 'slider2', label: 'Two sliding windows', tier: 2, hours: 800, note: 'Sliding windows on both sides for a through draught', parts: [
        est('p', 'Van sliding side window with frame', 280, 'window', 0.5),
      ] },
    ] },
    { id: 'bed', label: 'Bed', measure: 'one', options: [
      { id: 'plybed', label: 'Plywood platform', tier: 1, note: 'Fixed plywood platform over storage, with a 4 in foam mattress', parts: [
        est('l', '3/4 in 4 x 8 ft plywood', 55, 'sheet', 0.5),
        est('l', '2x3 x 8 ft stud (bed frame)', 4, 'stud', 0.1),
        est('p', '4 in foam mattress, full size', 180, 'mattress', 1),
      ] },
      { id: 'cedarbed', label: 'Cedar slat bed', tier: 2, hours: 400, natural: true, note: 'Cedar slats on a frame, so air gets under the mattress', parts: [
        est('l', '1x4 x 8 ft cedar board (slats)', 12, 'board', 0.08),
        est('l', '2x3 x 8 ft stud (bed frame)', 4, 'stud', 0.1),
        est('p', '4 in foam mattress, full size', 180, 'mattress', 1),
      ] },
    ] },
  ],
  always: [
    always('one', 1, est('p', 'Roof vent cut-in kit: frame, butyl tape and lap sealant', 60, 'kit', 1)),
    always('one', 1, est('p', 'Construction adhesive and screws, trailer allowance', 80, 'kit', 1)),
    always('one', 1, est('p', '30 A shore-power inlet with cord', 120, 'kit', 1)),
  ],
};
