// The beekeeping starter build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const beehives: ConfigurableBuild = {
  id: 'beehives',
  name: 'Beekeeping starter',
  category: 'Food',
  builder: 'beehive',
  about: 'Hives, bees, protective gear, stands and feeders to start keeping bees.',
  size: { shape: 'count', n: [1, 6, 2, 1], nLabel: 'hives' },
  hours: { base: 4, per: 300, measure: 'n' },
  rate: 60,
  outputs: ['food'],
  basis: 'Our take-off per hive: one hive, one colony, a stand and a feeder each, with one set of protective gear and tools. Prices are typical beekeeping-supply prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'hive', label: 'Hive', measure: 'n', options: [
      { id: 'lang8', label: '8-frame hive', tier: 1, note: 'Langstroth hive with 8-frame boxes; lighter to lift', parts: [
        est('p', '8-frame Langstroth hive: two deep boxes, frames, lid and bottom board', 200, 'hive', 1),
      ] },
      { id: 'lang10', label: '10-frame hive', tier: 2, note: 'The standard Langstroth hive; parts fit everywhere', parts: [
        est('p', '10-frame Langstroth hive: two deep boxes, frames, lid and bottom board', 220, 'hive', 1),
      ] },
      { id: 'topbar', label: 'Top-bar hive', tier: 1, hours: 400, natural: true, note: 'A long box of untreated wood with bars; no lifting of boxes', parts: [
        est('p', 'Top-bar hive of untreated wood, with bars', 180, 'hive', 1),
      ] },
      { id: 'flow', label: 'Tap-harvest hive', tier: 3, note: 'Honey drains from the frames through a tap, without opening the hive', parts: [
        est('f', 'Tap-harvest hive with frames', 700, 'hive', 1),
      ] },
    ] },
    { id: 'bees', label: 'Bees', measure: 'n', options: [
      { id: 'package', label: 'Package bees', tier: 1, note: 'A 3 lb package with a mated queen, shipped in spring', parts: [
        est('p', '3 lb package of bees with a mated queen', 180, 'package', 1),
      ] },
      { id: 'nuc', label: 'Nucleus colony', tier: 2, note: 'Five frames of bees, brood and a laying queen; a faster start', parts: [
        est('l', '5-frame nucleus colony', 220, 'colony', 1),
      ] },
    ] },
    { id: 'gear', label: 'Protective gear', measure: 'one', options: [
      { id: 'veil', label: 'Hat and veil', tier: 1, note: 'A hat, a veil and gloves', parts: [
        est('p', 'Beekeeping hat and veil', 25, 'veil', 1),
        est('p', 'Beekeeping gloves', 15, 'pair', 1),
      ] },
      { id: 'jacket', label: 'Jacket', tier: 2, note: 'A jacket with a hood veil, and gloves', parts: [
        est('p', 'Beekeeping jacket with hood veil', 70, 'jacket', 1),
        est('p', 'Beekeeping gloves', 15, 'pair', 1),
      ] },
      { id: 'suit', label: 'Full suit', tier: 3, note: 'A ventilated full suit, and gloves', parts: [
        est('p', 'Ventilated beekeeping suit', 150, 'suit', 1),
        est('p', 'Beekeeping gloves', 15, 'pair', 1),
      ] },
    ] },
    { id: 'stand', label: 'Hive stand', measure: 'n', options: [
      { id: 'blocks', label: 'Concrete blocks', tier: 1, note: 'Four blocks lift the hive off damp ground', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 0.25),
      ] },
      { id: 'woodstand', label: 'Wood stand', tier: 2, hours: 100, note: 'A treated-wood stand at working height', parts: [
        est('l', '4x4 x 8 ft pressure-treated post', 14, 'post', 0.5),
        est('l', '2x6 x 8 ft pressure-treated board', 10, 'board', 0.5),
      ] },
    ] },
    { id: 'feeder', label: 'Feeder', measure: 'n', optional: true, options: [
      { id: 'entrance', label: 'Entrance feeder', tier: 1, note: 'A quart jar at the entrance; easy to check', parts: [
        est('p', 'Entrance feeder with quart jar', 8, 'feeder', 1),
      ] },
      { id: 'inhive', label: 'Frame feeder', tier: 2, note: 'A feeder that hangs in the box like a frame', parts: [
        est('p', 'In-hive frame feeder', 12, 'feeder', 1),
      ] },
      { id: 'pro', label: 'Top feeder', tier: 3, note: 'A 2 gal feeder on top of the boxes; refill without opening the brood', parts: [
        est('p', 'Hive-top feeder, 2 gal', 35, 'feeder', 1),
      ] },
    ] },
  ],
  always: [
    always('one', 1, est('p', 'Hive tool', 12, 'tool', 1)),
    always('one', 1, est('p', 'Bee smoker with fuel', 45, 'smoker', 1)),
    always('n', 1, est('p', 'Varroa mite test kit and treatment, one season', 30, 'kit', 1)),
  ],
};
