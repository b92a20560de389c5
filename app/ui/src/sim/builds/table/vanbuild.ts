// The camper van conversion build: its size model, slots and options.
import type { BuildSlot, ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

// The camper van's slots by id: the cargo trailer conversion takes its fit-out records from here.
export const VAN_SLOTS = {
  van: { id: 'van', label: 'Van', measure: 'one', options: [
    { id: 'own', label: 'Your own van', tier: 1, note: 'Convert a van you already have; nothing to buy here', parts: [
      est('l', 'Your own cargo van (already owned)', 0, 'van', 1),
    ] },
    { id: 'promaster', label: 'Used ProMaster', tier: 2, fits: [9, 13], note: 'Front-wheel drive, the widest box and a low floor; high roof', parts: [
      est('l', 'Used high-roof cargo van, ProMaster 2500 class, about 100,000 miles', 28000, 'van', 1),
    ] },
    { id: 'transit', label: 'Used Transit', tier: 2, fits: [9, 12], note: 'Rear- or all-wheel drive, a little narrower; high roof', parts: [
      est('l', 'Used high-roof cargo van, Transit 250 class, about 100,000 miles', 32000, 'van', 1),
    ] },
    { id: 'sprinter', label: 'Used Sprinter', tier: 3, fits: [9, 14], note: 'Diesel, tallest box, holds value; dearer parts and service', parts: [
      est('l', 'Used high-roof cargo van, Sprinter 2500 class, about 100,000 miles', 42000, 'van', 1),
    ] },
  ] },
  insulation: { id: 'insulation', label: 'Insulation', measure: 'wall', factor: 1.3, options: [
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
  walls: { id: 'walls', label: 'Walls & ceiling', measure: 'wall', factor: 1.3, options: [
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
  floor: { id: 'floor', label: 'Floor', measure: 'floor', options: [
    { id: 'paintply', label: 'Painted plywood', tier: 1, note: '1/2 in plywood over foam board, painted with floor paint', parts: [
      est('l', '1/2 in 4 x 8 ft plywood', 38, 'sheet', 32),
      est('l', '1/2 in 4 x 8 ft rigid foam board', 18, 'sheet', 32),
      est('l', 'Porch and floor paint, 1 gal', 40, 'gal', 300),
    ] },
    { id: 'vinyl', label: 'Vinyl plank', tier: 2, note: 'Click vinyl plank over plywood and foam; waterproof', parts: [
      est('l', '1/2 in 4 x 8 ft plywood', 38, 'sheet', 32),
      est('l', '1/2 in 4 x 8 ft rigid foam board', 18, 'sheet', 32),
      est('l', 'Click vinyl plank flooring, 20 ft² case', 45, 'case', 20),
    ] },
    { id: 'cork', label: 'Cork', tier: 3, natural: true, note: 'Cork planks over plywood; warm and quiet on the road', parts: [
      est('l', '1/2 in 4 x 8 ft plywood', 38, 'sheet', 32),
      est('p', 'Floating cork plank flooring, by the square foot', 6, 'ft²', 0.92),
    ] },
  ] },
  electrical: { id: 'electrical', label: 'Electrical', measure: 'one', optional: true, options: [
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
  solar: { id: 'solar', label: 'Solar', measure: 'one', optional: true, options: [
    { id: 'flex1', label: 'One flexible panel', tier: 1, note: 'A 100 W flexible panel bonded to the roof, with its controller', parts: [
      est('p', 'Flexible solar panel 100 W', 140, 'panel', 1),
      est('p', 'MPPT charge controller, 20 A', 90, 'unit', 1),
    ] },
    { id: 'flex2', label: 'Two flexible panels', tier: 2, note: '200 W of flexible panels on the roof, with their controller', parts: [
      est('p', 'Flexible solar panel 100 W', 140, 'panel', 0.5),
      est('p', 'MPPT charge controller, 20 A', 90, 'unit', 1),
    ] },
    { id: 'portable', label: 'Portable panel', tier: 2, note: 'A 200 W folding panel set out in the sun at camp; nothing on the roof', parts: [
      est('p', 'Folding portable solar panel 200 W', 300, 'panel', 1),
    ] },
  ] },
  fan: { id: 'fan', label: 'Roof fan', measure: 'one', optional: true, options: [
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
  windows: { id: 'windows', label: 'Windows', measure: 'one', optional: true, options: [
    { id: 'slider', label: 'One sliding window', tier: 1, hours: 400, note: 'One sliding side window, cut into the side door or a panel', parts: [
      est('p', 'Van sliding side window with frame', 280, 'window', 1),
    ] },
    { id: 'slider2', label: 'Two sliding windows', tier: 2, hours: 800, note: 'Sliding windows on both sides for a through draught', parts: [
      est('p', 'Van sliding side window with frame', 280, 'window', 0.5),
    ] },
    { id: 'crl', label: 'Bonded window', tier: 3, hours: 400, note: 'A flush bonded window for a finished look', parts: [
      est('f', 'Van flush-bonded window with frame', 450, 'window', 1),
    ] },
  ] },
  bed: { id: 'bed', label: 'Bed', measure: 'one', options: [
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
  water: { id: 'water', label: 'Water', measure: 'one', options: [
    { id: 'jugs', label: 'Water jugs', tier: 1, note: 'Two 7 gal jugs with spouts; refill in town', parts: [
      est('p', '7 gal rigid water jug', 25, 'jug', 0.5),
    ] },
    { id: 'jugpump', label: 'Jugs and a pump', tier: 2, hours: 200, note: 'Jugs feeding a small sink through a 12 V pump', parts: [
      est('p', '7 gal rigid water jug', 25, 'jug', 0.5),
      est('p', '12 V diaphragm water pump', 70, 'pump', 1),
      est('p', 'Small stainless sink with drain', 90, 'sink', 1),
    ] },
    { id: 'tank', label: 'Fixed tanks', tier: 3, hours: 600, note: 'A 20 gal fresh tank and a grey tank under the floor, pump and sink', parts: [
      est('p', '20 gal fresh water tank', 150, 'tank', 1),
      est('p', '10 gal grey water tank', 100, 'tank', 1),
      est('p', '12 V diaphragm water pump', 70, 'pump', 1),
      est('p', 'Small stainless sink with drain', 90, 'sink', 1),
    ] },
  ] },
  heater: { id: 'heater', label: 'Heater', measure: 'one', optional: true, options: [
    { id: 'vevor', label: 'Budget diesel heater', tier: 1, hours: 500, note: 'A low-cost diesel air heater; fit a CO alarm and check the exhaust', parts: [
      est('p', 'Diesel air heater 5 kW, 12 V, with tank and exhaust', 150, 'heater', 1),
    ] },
    { id: 'espar', label: 'Marine-grade diesel heater', tier: 3, hours: 500, note: 'A quiet, long-lived diesel air heater sized for a van', parts: [
      est('p', 'Diesel air heater 2.2 kW, 12 V, with install kit', 1400, 'heater', 1),
    ] },
  ] },
} satisfies Record<string, BuildSlot>;

export const vanbuild: ConfigurableBuild = {
  id: 'vanbuild',
  name: 'Camper van conversion',
  category: 'Vehicles',
  builder: 'van',
  about: 'A camper conversion of a cargo van: insulation, walls, floor, bed, power, water and heat.',
  size: { shape: 'box', l: [9, 14, 12, 0.5], w: [5.5, 6, 5.8, 0.1], h: [4.5, 6.5, 6, 0.25] },
  hours: { base: 150, per: 250, measure: 'floor' },
  rate: 85,
  outputs: ['shelter'],
  basis: 'Our take-off from the size: insulation and wall lining from the box\'s wall area plus 30 % for the roof and wheel wells, flooring from the floor, and one each of the fittings. Vans are priced at typical used-market asking prices for a high-roof cargo van; everything else at typical prices we estimated, not listings.',
  checked: '',
  slots: [
    VAN_SLOTS.van, VAN_SLOTS.insulation, VAN_SLOTS.walls, VAN_SLOTS.floor, VAN_SLOTS.electrical,
    VAN_SLOTS.solar, VAN_SLOTS.fan, VAN_SLOTS.windows, VAN_SLOTS.bed, VAN_SLOTS.water,
    VAN_SLOTS.heater,
  ],
  always: [
    always('wall', 0.5, est('p', 'Butyl sound-deadening mat, 36 ft² pack', 60, 'pack', 36)),
    always('one', 1, est('p', 'Construction adhesive, rivet nuts and screws, van allowance', 120, 'kit', 1)),
    always('one', 1, est('p', 'Butyl tape and lap sealant for the roof cut-outs', 40, 'kit', 1)),
  ],
};
