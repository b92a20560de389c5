// The diy yurt build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';
import { optionsOf } from './options';
import { TINY_SLOTS } from './tinyhome';

export const yurt: ConfigurableBuild = {
  id: 'yurt',
  name: 'DIY yurt',
  category: 'Shelter',
  builder: 'yurt',
  about: 'A round lattice-wall yurt on a wooden platform, with a fabric roof and walls.',
  size: { shape: 'round', h: [6, 7, 6.5, 0.5], d: [12, 30, 16, 2] },
  hours: { base: 80, per: 50, measure: 'floor' },
  rate: 60,
  outputs: ['shelter'],
  basis: 'Our take-off from the size: platform floor, lattice wall, roof and door from the diameter and wall height, with cover fabric allowing 15 % for seams and overlap. Prices are typical prices we estimated, not listings; maker-made covers are priced at what a yurt maker typically asks for that size.',
  checked: '',
  slots: [
    { id: 'platform', label: 'Platform floor', measure: 'floor', options: [
      { id: 'plydeck', label: 'Plywood deck', tier: 1, note: '2×8 joists on concrete deck blocks under a 3/4 in plywood floor', parts: [
        est('l', '2x8 x 12 ft pressure-treated board (joists at 16 in)', 22, 'board', 12),
        est('l', '3/4 in 4 x 8 ft tongue-and-groove plywood', 50, 'sheet', 30),
        est('l', 'Precast concrete deck block', 10, 'block', 25),
      ] },
      { id: 'deckboard', label: 'Deck boards', tier: 2, hours: 3, note: 'Treated 5/4 decking on the joists; good under a summer yurt', parts: [
        est('l', '2x8 x 12 ft pressure-treated board (joists at 16 in)', 22, 'board', 12),
        est('l', '5/4 x 6 in x 12 ft pressure-treated decking board', 12, 'board', 5.5),
        est('l', 'Precast concrete deck block', 10, 'block', 25),
      ] },
      { id: 'insdeck', label: 'Insulated deck', tier: 3, hours: 4, note: 'Plywood deck with 2 in rigid foam between the joists for winter living', parts: [
        est('l', '2x8 x 12 ft pressure-treated board (joists at 16 in)', 22, 'board', 12),
        est('l', '3/4 in 4 x 8 ft tongue-and-groove plywood', 50, 'sheet', 30),
        est('l', '2 in 4 x 8 ft rigid foam board, R-10', 45, 'sheet', 32),
        est('l', 'Precast concrete deck block', 10, 'block', 25),
      ] },
    ] },
    { id: 'lattice', label: 'Lattice wall', measure: 'wall', options: [
      { id: 'rip2x4', label: 'Ripped 2×4 lattice', tier: 1, hours: 8, natural: true, note: '2×4s ripped into laths and bolted into a folding lattice, the traditional way', parts: [
        est('l', '2x4 x 8 ft stud, ripped into three laths', 4.5, 'stud', 12),
        est('p', '1/4 x 3 in carriage bolts with washers and nuts, 50-pack', 25, 'pack', 50),
      ] },
      { id: 'furring', label: 'Furring-strip lattice', tier: 1, hours: 6, natural: true, note: 'Bought 1×2 furring strips, no ripping; lighter and a little weaker', parts: [
        est('l', '1x2 x 8 ft furring strip', 2, 'strip', 4),
        est('p', '1/4 x 3 in carriage bolts with washers and nuts, 50-pack', 25, 'pack', 50),
      ] },
      { id: 'studwall', label: 'Framed stud wall', tier: 2, hours: -2, note: 'A short 2×4 stud wall sheathed in plywood; stiffer, but it no longer folds', parts: [
        est('l', '2x4 x 8 ft stud', 4.5, 'stud', 6),
        est('l', '1/2 in 4 x 8 ft plywood sheathing', 38, 'sheet', 32),
      ] },
    ] },
    { id: 'rafters', label: 'Rafters', measure: 'roof', options: [
      { id: 'furr14', label: '1×4 rafters', tier: 1, fits: [12, 16], natural: true, note: 'Light rafters, enough for small yurts up to 16 ft', parts: [
        est('l', '1x4 x 10 ft board', 6, 'board', 9),
      ] },
      { id: 'r2x4', label: '2×4 rafters', tier: 1, fits: [12, 18], note: 'Standard rafters for yurts up to 18 ft', parts: [
        est('l', '2x4 x 10 ft stud', 6.5, 'board', 9),
      ] },
      { id: 'r2x6', label: '2×6 rafters', tier: 2, fits: [18, 24], note: 'Longer spans and snow loads on 18 to 24 ft yurts', parts: [
        est('l', '2x6 x 12 ft board', 11, 'board', 10),
      ] },
      { id: 'r2x12', label: '2×12 rafters', tier: 3, fits: [24, 30], note: 'Deep rafters for 24 to 30 ft yurts in snow country', parts: [
        est('l', '2x12 x 16 ft board', 34, 'board', 13),
      ] },
    ] },
    { id: 'crown', label: 'Crown ring', measure: 'one', options: [
      { id: 'plyring', label: 'Plywood ring', tier: 1, fits: [12, 22], note: 'Laminated plywood compression ring with a plain plywood cap', parts: [
        est('l', '3/4 in 4 x 8 ft plywood (ring laminations and cap)', 55, 'sheet', 1),
        est('p', 'Construction adhesive and screws', 25, 'set', 1),
      ] },
      { id: 'plysky', label: 'Plywood ring and skylight', tier: 2, fits: [12, 22], note: 'Plywood ring with a clear acrylic dome on top for daylight', parts: [
        est('l', '3/4 in 4 x 8 ft plywood (ring laminations)', 55, 'sheet', 1),
        est('f', '36 in clear acrylic dome skylight', 220, 'skylight', 1),
      ] },
      { id: 'lumring', label: 'Solid wood ring', tier: 3, hours: 4, natural: true, note: 'Segmented solid-wood ring glued up from clear fir; strong enough for big yurts', parts: [
        est('l', '2x10 x 10 ft clear fir (ring segments)', 45, 'board', 0.25),
        est('f', '36 in clear acrylic dome skylight', 220, 'skylight', 1),
      ] },
    ] },
    { id: 'roofcover', label: 'Roof cover', measure: 'roof', factor: 1.15, options: [
      { id: 'vinyl', label: 'Vinyl fabric', tier: 1, note: '18 oz laminated vinyl sewn to fit; waterproof and UV-rated', parts: [
        est('p', '18 oz laminated vinyl fabric, 61 in wide, by the linear yard', 12, 'yard', 15),
      ] },
      { id: 'canvas', label: 'Treated canvas', tier: 2, note: 'Water- and fire-treated cotton canvas; breathes, needs re-proofing every few years', parts: [
        est('p', '10 oz treated cotton canvas, 60 in wide, by the linear yard', 16, 'yard', 15),
      ] },
      { id: 'py16', label: 'Maker roof cover, 16 ft', tier: 3, fits: [16, 16], note: 'A yurt maker\'s fitted top cover for a 16 ft frame', parts: [
        est('f', 'Fitted architectural-vinyl yurt roof cover, 16 ft', 1900, 'cover', 310),
      ] },
      { id: 'py20', label: 'Maker roof cover, 20 ft', tier: 3, fits: [20, 20], note: 'A yurt maker\'s fitted top cover for a 20 ft frame', parts: [
        est('f', 'Fitted architectural-vinyl yurt roof cover, 20 ft', 2600, 'cover', 470),
      ] },
      { id: 'py24', label: 'Maker roof cover, 24 ft', tier: 3, fits: [24, 24], note: 'A yurt maker\'s fitted top cover for a 24 ft frame', parts: [
        est('f', 'Fitted architectural-vinyl yurt roof cover, 24 ft', 3400, 'cover', 680),
      ] },
      { id: 'py30', label: 'Maker roof cover, 30 ft', tier: 3, fits: [30, 30], note: 'A yurt maker\'s fitted top cover for a 30 ft frame', parts: [
        est('f', 'Fitted architectural-vinyl yurt roof cover, 30 ft', 4800, 'cover', 1060),
      ] },
    ] },
    { id: 'wallcover', label: 'Wall cover', measure: 'wall', factor: 1.1, optional: true, options: [
      { id: 'vinyl', label: 'Vinyl fabric', tier: 1, note: 'Laminated vinyl wall wrap; lasts, but sweats inside without a liner', parts: [
        est('p', '18 oz laminated vinyl fabric, 61 in wide, by the linear yard', 12, 'yard', 15),
      ] },
      { id: 'canvas', label: 'Treated canvas', tier: 2, note: 'Treated cotton canvas wall; breathes, so less condensation', parts: [
        est('p', '10 oz treated cotton canvas, 60 in wide, by the linear yard', 16, 'yard', 15),
      ] },
    ] },
    { id: 'insulation', label: 'Insulation', measure: 'roof', factor: 2.1, optional: true, options: [
      { id: 'reflectix', label: 'Foil bubble wrap', tier: 1, note: 'Double bubble foil; stops drafts and radiant heat, little R-value', parts: [
        est('p', 'Double reflective bubble insulation, 4 x 125 ft roll', 140, 'roll', 500),
      ] },
      { id: 'wool', label: 'Wool batting', tier: 2, natural: true, note: 'Felted wool batts; breathe and keep warm when damp', parts: [
        est('p', 'Felted sheep wool insulation, 1 in thick, 50 ft² roll', 110, 'roll', 50),
      ] },
      { id: 'woolfoil', label: 'Wool and foil', tier: 3, note: 'Wool batting with a foil face toward the inside, for cold climates', parts: [
        est('p', 'Felted sheep wool insulation, 1 in thick, 50 ft² roll', 110, 'roll', 50),
        est('p', 'Double reflective bubble insulation, 4 x 125 ft roll', 140, 'roll', 500),
      ] },
      { id: 'pyins16', label: 'Maker liner, 16 ft', tier: 3, fits: [16, 16], note: 'A yurt maker\'s fitted insulation liner for a 16 ft roof and wall', parts: [
        est('f', 'Fitted yurt insulation liner, 16 ft', 900, 'liner', 550),
      ] },
      { id: 'pyins20', label: 'Maker liner, 20 ft', tier: 3, fits: [20, 20], note: 'A yurt maker\'s fitted insulation liner for a 20 ft roof and wall', parts: [
        est('f', 'Fitted yurt insulation liner, 20 ft', 1200, 'liner', 860),
      ] },
    ] },
    { id: 'door', label: 'Door', measure: 'one', options: [
      { id: 'plank', label: 'Plank door', tier: 1, hours: 400, natural: true, note: 'Site-built door of tongue-and-groove boards on a Z brace, in a 2×6 frame', parts: [
        est('l', '1x6 x 8 ft tongue-and-groove pine board', 9, 'board', 0.1),
        est('l', '2x6 x 8 ft board (door frame)', 9, 'board', 0.33),
        est('p', 'Strap hinges, latch and weatherstrip', 45, 'set', 1),
      ] },
      ...optionsOf(TINY_SLOTS.door, 'steel'),
      { id: 'makerdoor', label: 'Maker\'s yurt door', tier: 3, fits: [16, 30], note: 'Insulated wood door in a frame made to fit a yurt lattice wall', parts: [
        est('f', 'Insulated wooden yurt door with frame', 1100, 'door', 1),
      ] },
    ] },
  ],
  always: [
    always('perim', 1.1, est('p', '3/16 in galvanized steel cable, by the foot (tension band at the top of the lattice)', 0.6, 'ft', 1)),
    always('floor', 1, est('p', 'Structural wood screws and rafter hardware, 5 lb box', 40, 'box', 200)),
  ],
};
