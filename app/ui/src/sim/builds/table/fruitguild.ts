// The fruit tree guild build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const fruitguild: ConfigurableBuild = {
  id: 'fruitguild',
  name: 'Fruit tree guild',
  category: 'Food',
  builder: 'fruitguild',
  about: 'Fruit trees planted with companion plants, guards, mulch and watering.',
  size: { shape: 'count', n: [1, 12, 3, 1], nLabel: 'trees' },
  hours: { base: 2, per: 250, measure: 'n' },
  rate: 50,
  outputs: ['food'],
  basis: 'Our take-off per tree: one tree with its guild plants, guard, about a third of a yard of mulch and a stake and watering line each. Prices are typical nursery and farm-store prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'trees', label: 'Trees', measure: 'n', options: [
      { id: 'applebare', label: 'Bare-root apple', tier: 1, natural: true, note: 'Semi-dwarf apple, bare root, planted while dormant', parts: [
        est('p', 'Semi-dwarf apple tree, bare root, 4 to 5 ft', 35, 'tree', 1),
      ] },
      { id: 'pearbare', label: 'Bare-root pear', tier: 1, natural: true, note: 'Semi-dwarf pear, bare root, planted while dormant', parts: [
        est('p', 'Semi-dwarf pear tree, bare root, 4 to 5 ft', 38, 'tree', 1),
      ] },
      { id: 'applepot', label: 'Potted apple', tier: 2, natural: true, note: 'Semi-dwarf apple in a 5 gal pot; plant any time but midsummer', parts: [
        est('l', 'Semi-dwarf apple tree, 5 gal pot', 60, 'tree', 1),
      ] },
      { id: 'pearxl', label: 'Large potted pear', tier: 3, natural: true, note: 'A bigger pear in a 7 gal pot; fruits a year or two sooner', parts: [
        est('l', 'Semi-dwarf pear tree, 7 gal pot, 6 to 7 ft', 90, 'tree', 1),
      ] },
    ] },
    { id: 'plants', label: 'Guild plants', measure: 'n', options: [
      { id: 'clover', label: 'Clover', tier: 1, natural: true, note: 'White clover under the tree fixes nitrogen', parts: [
        est('p', 'White clover seed, 1 lb', 15, 'lb', 3),
      ] },
      { id: 'comfrey', label: 'Comfrey', tier: 2, natural: true, note: 'Comfrey roots mine minerals and make chop-and-drop mulch', parts: [
        est('p', 'Comfrey root cuttings, 5-pack', 25, 'pack', 1),
      ] },
      { id: 'fullguild', label: 'Full guild', tier: 3, natural: true, note: 'Comfrey, yarrow, chives, daffodils and clover around each tree', parts: [
        est('p', 'Guild plant set: comfrey, yarrow, chives, daffodil bulbs and clover seed', 70, 'set', 1),
      ] },
    ] },
    { id: 'guards', label: 'Tree guards', measure: 'n', options: [
      { id: 'spiral', label: 'Spiral guard', tier: 1, note: 'A plastic spiral keeps voles and mowers off the trunk', parts: [
        est('p', 'Plastic spiral tree guard, 24 in', 3, 'guard', 1),
      ] },
      { id: 'meshcylinder', label: 'Mesh cylinder', tier: 2, note: 'A hardware-cloth cylinder against voles and rabbits', parts: [
        est('p', '1/4 in mesh hardware cloth, 24 in x 10 ft', 20, 'roll', 3),
      ] },
      { id: 'deercage', label: 'Deer cage', tier: 3, hours: 50, note: 'A 5 ft welded-wire cage on T-posts keeps deer off', parts: [
        est('l', 'Welded wire fence, 2 x 4 in mesh, 60 in x 50 ft', 90, 'roll', 4),
        est('l', 'Steel T-post, 6 ft', 6, 'post', 0.33),
      ] },
    ] },
    { id: 'mulch', label: 'Mulch', measure: 'n', options: [
      { id: 'straw', label: 'Straw', tier: 1, natural: true, note: 'Straw mulch; cheap, breaks down in a season', parts: [
        est('l', 'Straw bale, two-string', 10, 'bale', 2),
      ] },
      { id: 'bark', label: 'Wood chips', tier: 1, natural: true, note: 'Bulk wood chips; feeds the fungi trees like', parts: [
        est('l', 'Wood chip mulch, bulk', 35, 'yd³', 3),
      ] },
      { id: 'cedarmulch', label: 'Cedar mulch', tier: 2, natural: true, note: 'Shredded cedar; slow to break down', parts: [
        est('l', 'Shredded cedar mulch, 2 ft³ bag', 7, 'bag', 0.25),
      ] },
      { id: 'bagged', label: 'Bagged mulch', tier: 1, note: 'Bagged hardwood mulch; no truck needed', parts: [
        est('l', 'Bagged hardwood mulch, 2 ft³', 4, 'bag', 0.25),
      ] },
    ] },
    { id: 'stakes', label: 'Stakes', measure: 'n', optional: true, options: [
      { id: 'tpost', label: 'T-post and ties', tier: 1, note: 'A T-post and soft ties for the first two years', parts: [
        est('l', 'Steel T-post, 6 ft', 6, 'post', 1),
        est('p', 'Soft tree ties, 10-pack', 12, 'pack', 5),
      ] },
      { id: 'starkstake', label: 'Staking kit', tier: 2, note: 'Two wooden stakes and straps per tree', parts: [
        est('p', 'Tree staking kit, two stakes and straps', 25, 'kit', 1),
      ] },
    ] },
    { id: 'drip', label: 'Watering', measure: 'n', optional: true, options: [
      { id: 'soaker', label: 'Soaker hose', tier: 1, note: 'A soaker hose looped around the drip line', parts: [
        est('p', '3/8 in x 50 ft soaker hose', 20, 'hose', 3),
      ] },
      { id: 'dripkit', label: 'Drip kit', tier: 2, note: 'Tubing with two emitters a tree', parts: [
        est('p', 'Tree drip kit with emitters and tubing', 40, 'kit', 3),
      ] },
    ] },
  ],
  always: [
    always('n', 1, est('l', 'Bagged compost for the planting hole, 1 ft³', 8, 'bag', 0.5)),
  ],
};
