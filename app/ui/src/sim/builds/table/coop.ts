// The chicken coop and run build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const coop: ConfigurableBuild = {
  id: 'coop',
  name: 'Chicken coop and run',
  category: 'Food',
  builder: 'coop',
  about: 'A framed chicken coop with nest boxes, roosts, feeder, waterer and a predator-proof run.',
  size: { shape: 'count', n: [3, 30, 6, 1], nLabel: 'hens' },
  toggles: [{ id: 'mobile', label: 'On wheels', def: false }],
  hours: { base: 20, per: 300, measure: 'n' },
  rate: 50,
  outputs: ['food', 'compost'],
  basis: 'Our take-off per hen: about 4 ft² of coop and 10 ft² of run a bird, one nest box per four hens and 10 in of roost each, scaled by the number of hens. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'framing', label: 'Framing', measure: 'n', options: [
      { id: 'spf', label: 'Whitewood framing', tier: 1, note: '2×4 SPF framing, about one stud per hen', parts: [
        est('l', '2x4 x 8 ft SPF stud', 4.5, 'stud', 1),
      ] },
      { id: 'pt', label: 'Treated framing', tier: 2, note: 'Pressure-treated 2×4s; lasts where the coop meets the ground', parts: [
        est('l', '2x4 x 8 ft pressure-treated stud', 7, 'stud', 1),
      ] },
    ] },
    { id: 'siding', label: 'Siding', measure: 'n', options: [
      { id: 'osb', label: 'Painted OSB', tier: 1, note: '7/16 in OSB with exterior paint; keep it off the ground', parts: [
        est('l', '7/16 in 4 x 8 ft OSB panel', 14, 'sheet', 4),
      ] },
      { id: 't111', label: 'T1-11 panel', tier: 2, note: 'Grooved plywood siding; stain it every few years', parts: [
        est('l', 'T1-11 plywood siding panel, 4 x 8 ft', 47, 'sheet', 4),
      ] },
      { id: 'cedarsiding', label: 'Cedar boards', tier: 3, hours: 50, natural: true, note: 'Cedar boards; rot-resistant, no paint needed', parts: [
        est('l', '1x6 x 8 ft cedar board', 14, 'board', 0.5),
      ] },
    ] },
    { id: 'roofing', label: 'Roofing', measure: 'n', options: [
      { id: 'corrugated', label: 'Corrugated steel', tier: 1, note: 'Corrugated steel, about one 8 ft panel per three hens', parts: [
        est('l', '8 ft corrugated galvanized steel roof panel', 20, 'panel', 3),
      ] },
      { id: 'rollroof', label: 'Roll roofing', tier: 1, note: 'Mineral roll roofing over OSB', parts: [
        est('l', 'Mineral-surface roll roofing, 100 ft² roll', 45, 'roll', 20),
        est('l', '7/16 in 4 x 8 ft OSB panel', 14, 'sheet', 6),
      ] },
      { id: 'shingles', label: 'Shingles', tier: 2, hours: 20, note: 'Asphalt shingles over OSB', parts: [
        est('l', '3-tab asphalt shingles, 33 ft² bundle', 38, 'bundle', 7),
        est('l', '7/16 in 4 x 8 ft OSB panel', 14, 'sheet', 6),
      ] },
      { id: '5v', label: '5V crimp steel', tier: 3, note: 'Galvalume 5V panels; tidy and long-lived', parts: [
        est('l', '5V crimp galvalume roof panel, 24 in x 8 ft', 35, 'panel', 3),
      ] },
    ] },
    { id: 'hardwarecloth', label: 'Hardware cloth', measure: 'n', options: [
      { id: 'fencer12', label: '1/2 in cloth, 48 in', tier: 2, note: '19 ga galvanized hardware cloth over vents and as a buried run skirt', parts: [
        est('p', '1/2 in mesh 19 ga galvanized hardware cloth, 48 in x 50 ft roll', 90, 'roll', 10),
      ] },
      { id: 'ferrow14', label: 'Heavy 14 ga cloth', tier: 3, note: 'Heavy welded mesh that raccoons cannot tear', parts: [
        est('p', '1/2 in mesh 14 ga welded hardware cloth, 36 in x 25 ft roll', 130, 'roll', 6),
      ] },
      { id: 'yardgard12', label: '1/2 in cloth, 36 in', tier: 1, note: 'A lighter 36 in roll; enough for vents and a small run', parts: [
        est('p', '1/2 in mesh 19 ga galvanized hardware cloth, 36 in x 25 ft roll', 40, 'roll', 5),
      ] },
    ] },
    { id: 'nests', label: 'Nest boxes', measure: 'n', options: [
      { id: 'diynest', label: 'Plywood boxes', tier: 1, hours: 25, note: 'Boxes built from plywood, one per four hens', parts: [
        est('l', '1/2 in 4 x 8 ft plywood', 38, 'sheet', 12),
      ] },
      { id: 'bucketnest', label: 'Bucket nests', tier: 1, note: '5 gal buckets on their side, screwed to a shelf', parts: [
        est('l', '5 gal bucket with lid', 6, 'bucket', 4),
      ] },
      { id: 'metalnest', label: 'Metal nest bank', tier: 2, note: 'A galvanized bank of four nests with a perch', parts: [
        est('p', 'Galvanized 4-hole nest box bank', 120, 'bank', 16),
      ] },
      { id: 'rollaway', label: 'Roll-away nests', tier: 3, note: 'Eggs roll out of reach: cleaner eggs, no egg eating', parts: [
        est('p', 'Roll-away nest box, two holes', 110, 'box', 8),
      ] },
    ] },
    { id: 'roosts', label: 'Roosts', measure: 'n', options: [
      { id: 'bar', label: 'Wooden bars', tier: 1, natural: true, note: 'Rounded 2×2 roost bars, 10 in per hen', parts: [
        est('l', '2x2 x 8 ft board', 3, 'board', 9),
      ] },
      { id: 'barboard', label: 'Bars over a dropping board', tier: 2, hours: 20, note: 'Roost bars over a board that slides out for cleaning', parts: [
        est('l', '2x4 x 8 ft stud', 4.5, 'stud', 9),
        est('l', '1/2 in 4 x 8 ft plywood', 38, 'sheet', 12),
      ] },
    ] },
    { id: 'waterer', label: 'Waterer', measure: 'n', options: [
      { id: 'nipplebucket', label: 'Nipple bucket', tier: 1, hours: 5, note: 'A 5 gal bucket with drinker nipples; the water stays clean', parts: [
        est('l', '5 gal bucket with lid', 6, 'bucket', 12),
        est('p', 'Poultry drinker nipples, 10-pack', 12, 'pack', 30),
      ] },
      { id: 'fount', label: 'Plastic fount', tier: 1, note: 'A 3 gal plastic fount on a block', parts: [
        est('p', '3 gal plastic poultry fount', 25, 'fount', 10),
      ] },
      { id: 'doublewall', label: 'Galvanized fount', tier: 2, note: 'A 5 gal double-wall galvanized fount', parts: [
        est('p', '5 gal double-wall galvanized poultry fount', 55, 'fount', 15),
      ] },
      { id: 'heated', label: 'Heated waterer', tier: 3, note: 'A heated base keeps the water open through freezes', parts: [
        est('p', 'Heated poultry waterer, 3 gal', 70, 'waterer', 12),
      ] },
    ] },
    { id: 'feeder', label: 'Feeder', measure: 'n', options: [
      { id: 'hanging', label: 'Hanging tube', tier: 1, note: 'A hanging tube feeder', parts: [
        est('p', 'Hanging tube feeder, 15 lb', 25, 'feeder', 8),
      ] },
      { id: 'feedomatic', label: 'Covered feeder', tier: 2, note: 'A covered gravity feeder that holds a week of feed', parts: [
        est('p', 'Covered gravity feeder, 30 lb', 45, 'feeder', 12),
      ] },
      { id: 'grandpas', label: 'Treadle feeder', tier: 3, note: 'A step-on lid keeps rats and wild birds out of the feed', parts: [
        est('p', 'Treadle poultry feeder, 20 lb', 160, 'feeder', 12),
      ] },
    ] },
    { id: 'run', label: 'Run fence', measure: 'n', options: [
      { id: 'hex', label: 'Poultry netting', tier: 1, note: 'Hex wire on T-posts; keeps hens in, not predators out', parts: [
        est('p', '1 in hex poultry netting, 48 in x 50 ft', 40, 'roll', 12),
        est('l', 'Steel T-post, 6 ft', 6, 'post', 2),
      ] },
      { id: 'welded', label: 'Welded wire', tier: 2, note: '2 × 4 in welded wire on T-posts with a buried skirt', parts: [
        est('l', 'Welded wire fence, 2 x 4 in mesh, 48 in x 50 ft', 70, 'roll', 12),
        est('l', 'Steel T-post, 6 ft', 6, 'post', 2),
      ] },
      { id: 'walkin', label: 'Covered walk-in run', tier: 3, hours: 40, note: 'A framed run roofed in mesh; predator-proof', parts: [
        est('l', '2x4 x 8 ft pressure-treated stud', 7, 'stud', 0.7),
        est('l', 'Welded wire fence, 2 x 4 in mesh, 48 in x 50 ft', 70, 'roll', 8),
      ] },
    ] },
    { id: 'wheels', label: 'Wheel kit', measure: 'one', when: 'mobile', options: [
      { id: 'smallwheels', label: 'Small wheels', tier: 1, fits: [3, 10], note: '8 in wheels on a bolt-on axle, for small coops', parts: [
        est('p', '8 in wheel and axle kit', 60, 'kit', 1),
      ] },
      { id: 'pneumatic', label: 'Pneumatic wheels', tier: 2, fits: [3, 30], note: '13 in air-filled wheels roll over rough pasture', parts: [
        est('p', '13 in pneumatic wheel pair with axle', 110, 'kit', 1),
      ] },
      { id: 'flatfree', label: 'Flat-free wheels', tier: 3, fits: [3, 30], note: '13 in solid-foam wheels that never go flat', parts: [
        est('p', '13 in flat-free wheel pair with axle', 150, 'kit', 1),
      ] },
    ] },
  ],
  always: [
    always('n', 1, est('p', 'Galvanized exterior screws, 5 lb box', 35, 'box', 15)),
    always('n', 1, est('p', 'Hinges, hasps and raccoon-proof latches', 30, 'set', 30)),
    always('n', 1, est('l', 'Pine shavings bedding, 12 ft³ bale', 9, 'bale', 6)),
    always('n', 1, est('l', 'Exterior paint or stain, 1 gal', 35, 'gal', 12)),
  ],
};
