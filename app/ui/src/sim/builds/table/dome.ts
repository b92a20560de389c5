// The geodesic dome build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';
import { optionsOf, slotOf } from './options';
import { TINY_SLOTS } from './tinyhome';
import { yurt } from './yurt';

export const dome: ConfigurableBuild = {
  id: 'dome',
  name: 'Geodesic dome',
  category: 'Shelter',
  builder: 'yurt',
  about: 'A geodesic dome of wood or conduit struts on a platform, with a skin and insulation.',
  size: { shape: 'round', h: [10, 20, 13, 0.5], d: [16, 30, 20, 2] },
  toggles: [{ id: 'emt', label: 'EMT conduit frame', def: false }],
  hours: { base: 100, per: 45, measure: 'roof' },
  rate: 60,
  outputs: ['shelter'],
  basis: 'Our take-off from the size: strut length from the perimeter (a 3V dome runs about 10.8 ft of strut per foot of base), skin and insulation from about twice the floor area, and the platform from the floor. Prices are typical prices we estimated, not listings; maker-made covers are priced at what a dome maker typically asks for that size.',
  checked: '',
  slots: [
    { id: 'hubs', label: 'Hub connectors', measure: 'one', when: '!emt', options: [
      { id: 'plyhub', label: 'Plywood hubs', tier: 1, hours: 1000, note: 'Plywood disc hubs screwed to the strut ends; cheap but slow to cut', parts: [
        est('l', '3/4 in 4 x 8 ft exterior plywood (hub discs)', 55, 'sheet', 0.5),
        est('p', 'Structural wood screws, 5 lb box', 40, 'box', 0.5),
      ] },
      { id: 'steelkit', label: 'Steel hub kit', tier: 2, note: 'Powder-coated steel hub set for a 3V dome; the struts bolt in', parts: [
        est('p', 'Steel geodesic dome hub connector kit, 3V', 450, 'kit', 1),
      ] },
    ] },
    { id: 'struts', label: 'Struts', measure: 'perim', factor: 10.8, when: '!emt', options: [
      { id: 's2x3', label: '2×3 struts', tier: 1, note: 'Light struts for small domes with a fabric skin', parts: [
        est('l', '2x3 x 8 ft stud', 4, 'stud', 8),
      ] },
      { id: 's2x4', label: '2×4 struts', tier: 2, note: 'Stiffer struts that carry a plywood and shingle shell', parts: [
        est('l', '2x4 x 8 ft stud', 4.5, 'stud', 8),
      ] },
    ] },
    { id: 'emtstruts', label: 'Struts', measure: 'perim', factor: 10.8, when: 'emt', options: [
      { id: 'semt', label: 'EMT conduit struts', tier: 2, hours: -10, note: '3/4 in EMT flattened and drilled at the ends and bolted at each hub; no hubs to make', parts: [
        est('l', '3/4 in x 10 ft EMT conduit', 9, 'stick', 10),
        est('p', '5/16 in bolts, nuts and washers, 50-pack', 25, 'pack', 150),
      ] },
    ] },
    { id: 'skin', label: 'Skin', measure: 'roof', factor: 2.05, options: [
      { id: 'osbshingle', label: 'OSB and shingles', tier: 1, hours: 8, note: 'OSB triangles under felt and 3-tab shingles: the classic hard shell', parts: [
        est('l', '7/16 in 4 x 8 ft OSB panel', 14, 'sheet', 28),
        est('l', '3-tab asphalt shingles, 33 ft² bundle', 38, 'bundle', 30),
        est('l', '#15 roofing felt, 432 ft² roll', 35, 'roll', 400),
      ] },
      { id: 'vinyl', label: 'Vinyl fabric', tier: 1, note: 'Laminated vinyl stretched over the frame; light and quick', parts: [
        est('p', '18 oz laminated vinyl fabric, 61 in wide, by the linear yard', 12, 'yard', 15),
      ] },
      { id: 'canvas', label: 'Treated canvas', tier: 2, note: 'Water- and fire-treated cotton canvas; breathes, needs re-proofing', parts: [
        est('p', '10 oz treated cotton canvas, 60 in wide, by the linear yard', 16, 'yard', 15),
      ] },
      { id: 'dr16', label: 'Maker cover, 16 ft', tier: 3, fits: [16, 16], note: 'A dome maker\'s fitted PVC cover with a door opening, 16 ft', parts: [
        est('f', 'Fitted PVC dome cover, 16 ft', 1500, 'cover', 540),
      ] },
      { id: 'dr20', label: 'Maker cover, 20 ft', tier: 3, fits: [20, 20], note: 'A dome maker\'s fitted PVC cover with a door opening, 20 ft', parts: [
        est('f', 'Fitted PVC dome cover, 20 ft', 2200, 'cover', 840),
      ] },
      { id: 'dr24', label: 'Maker cover, 24 ft', tier: 3, fits: [24, 24], note: 'A dome maker\'s fitted PVC cover with a door opening, 24 ft', parts: [
        est('f', 'Fitted PVC dome cover, 24 ft', 3000, 'cover', 1210),
      ] },
    ] },
    { id: 'insulation', label: 'Insulation', measure: 'roof', factor: 2.05, optional: true, options: [
      ...optionsOf(slotOf(yurt, 'insulation'), 'reflectix'),
      { id: 'xps', label: 'Rigid foam', tier: 2, hours: 3, note: '1 in XPS board cut to the triangles; goes with a hard shell', parts: [
        est('l', '1 in 4 x 8 ft XPS foam board, R-5', 28, 'sheet', 30),
      ] },
      { id: 'wool', label: 'Wool batting', tier: 3, natural: true, note: 'Felted wool batts; breathe and keep warm when damp', parts: [
        est('p', 'Felted sheep wool insulation, 1 in thick, 50 ft² roll', 110, 'roll', 50),
      ] },
    ] },
    { id: 'platform', label: 'Platform floor', measure: 'floor', options: [
      ...optionsOf(slotOf(yurt, 'platform'), 'plydeck', 'deckboard', 'insdeck'),
    ] },
    { id: 'door', label: 'Door', measure: 'one', options: [
      ...optionsOf(slotOf(yurt, 'door'), 'plank'),
      ...optionsOf(TINY_SLOTS.door, 'steel'),
    ] },
  ],
  always: [
    always('roof', 1, est('p', 'Exterior sealant, seam tape and fastener allowance', 60, 'kit', 400)),
  ],
};
