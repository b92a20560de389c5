// The composting toilet build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const composttoilet: ConfigurableBuild = {
  id: 'composttoilet',
  name: 'Composting toilet',
  category: 'Waste',
  builder: 'toilet',
  about: 'A bucket or urine-diverting composting toilet with cover material and compost bins.',
  size: { shape: 'count', n: [1, 8, 2, 1], nLabel: 'people' },
  hours: { base: 6, per: 150, measure: 'n' },
  rate: 45,
  outputs: ['compost'],
  basis: 'Our take-off per person: cover material for three months, one compost bin per two people, and one toilet and vent. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'toilet', label: 'Toilet box', measure: 'one', options: [
      { id: 'cedarbench', label: 'Cedar bucket bench', tier: 2, hours: 800, natural: true, note: 'A cedar box over a 5 gal bucket with a standard seat', parts: [
        est('l', '1x12 x 8 ft cedar board', 45, 'board', 0.5),
        est('p', 'Toilet seat with lid, standard', 25, 'seat', 1),
      ] },
      { id: 'bucketbench', label: 'Plywood bucket bench', tier: 1, hours: 500, note: 'A plywood box over a bucket with a seat; the cheapest way', parts: [
        est('l', '3/4 in 4 x 8 ft plywood', 55, 'sheet', 1),
        est('p', 'Toilet seat with lid, standard', 25, 'seat', 1),
      ] },
      { id: 'urinediverting', label: 'Urine-diverting insert', tier: 2, hours: 400, note: 'A diverter insert keeps urine apart, so the bucket smells less and fills slower', parts: [
        est('p', 'Urine-diverting toilet insert with seat', 90, 'insert', 1),
        est('l', '3/4 in 4 x 8 ft plywood', 55, 'sheet', 1),
      ] },
      { id: 'naturehead', label: 'Ready-made diverting toilet', tier: 3, note: 'A self-contained urine-diverting toilet with a crank agitator and fan', parts: [
        est('f', 'Self-contained urine-diverting composting toilet with fan', 1000, 'toilet', 1),
      ] },
    ] },
    { id: 'cover', label: 'Cover material (first 3 months)', measure: 'n', options: [
      { id: 'shavings', label: 'Pine shavings', tier: 1, natural: true, note: 'Pine shavings from a farm store', parts: [
        est('l', 'Pine shavings, 12 ft³ bale', 9, 'bale', 0.5),
      ] },
      { id: 'peat', label: 'Peat moss', tier: 2, note: 'Peat moss; absorbs well, not renewable', parts: [
        est('l', 'Peat moss, 3 ft³ bale', 18, 'bale', 0.5),
      ] },
      { id: 'coir', label: 'Coco coir', tier: 2, natural: true, note: 'Compressed coconut coir bricks; light to store', parts: [
        est('p', 'Coco coir brick, 11 lb', 20, 'brick', 0.4),
      ] },
    ] },
    { id: 'bins', label: 'Compost bins', measure: 'n', options: [
      { id: 'geobin', label: 'Mesh ring bin', tier: 1, note: 'A plastic mesh ring bin; quick to set up', parts: [
        est('p', 'Expandable plastic mesh compost bin, 216 gal', 35, 'bin', 2),
      ] },
      { id: 'pallet', label: 'Pallet bays', tier: 1, natural: true, note: 'Pallet bays wired together; free pallets', parts: [
        est('l', 'Used wooden pallet (free from shops)', 0, 'pallet', 0.5),
        est('l', 'Galvanized tie wire, 100 ft roll', 10, 'roll', 4),
      ] },
      { id: 'cedar', label: 'Cedar bays', tier: 3, hours: 50, natural: true, note: 'Slatted cedar bays with lids; rot-resistant', parts: [
        est('l', '1x6 x 8 ft cedar board', 14, 'board', 0.15),
        est('l', '4x4 x 8 ft cedar post', 35, 'post', 1),
      ] },
    ] },
    { id: 'vent', label: 'Vent', measure: 'one', optional: true, options: [
      { id: 'passive', label: 'Passive vent pipe', tier: 1, note: 'A 2 in pipe from the box through the roof', parts: [
        est('l', '2 in x 10 ft PVC pipe with cap', 15, 'pipe', 1),
      ] },
      { id: 'fan12', label: '12 V fan', tier: 2, note: 'A small 12 V fan in the vent pipe, wired to a battery', parts: [
        est('p', '12 V inline vent fan for a composting toilet', 40, 'fan', 1),
        est('l', '2 in x 10 ft PVC pipe with cap', 15, 'pipe', 1),
      ] },
      { id: 'fansolar', label: 'Solar fan', tier: 3, note: 'A vent fan with its own small solar panel', parts: [
        est('p', 'Solar-powered vent fan kit', 90, 'kit', 1),
        est('l', '2 in x 10 ft PVC pipe with cap', 15, 'pipe', 1),
      ] },
    ] },
  ],
  always: [
    always('n', 1, est('l', '5 gal bucket with lid (spares for swapping)', 6, 'bucket', 1)),
    always('one', 1, est('p', 'Long-stem compost thermometer, 20 in', 20, 'unit', 1)),
    always('one', 1, est('p', 'Nitrile gloves and a long-handled scrub brush', 20, 'set', 1)),
  ],
};
