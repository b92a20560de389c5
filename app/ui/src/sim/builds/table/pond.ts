// The wildlife pond build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est } from './estimate';

export const pond: ConfigurableBuild = {
  id: 'pond',
  name: 'Wildlife pond',
  category: 'Water',
  builder: 'pond',
  about: 'A lined wildlife pond with edging stone, plants and an optional pump and filter.',
  size: { shape: 'area', l: [6, 30, 10, 1], w: [4, 20, 8, 1], h: [1.5, 4, 2, 0.5] },
  hours: { base: 16, per: 150, measure: 'vol' },
  rate: 38,
  outputs: ['water'],
  basis: 'Our take-off from the size: liner and underlay from the floor area times 2.8 (the sides and overlap at 2 ft deep), edging and plants along the perimeter, and one pump and filter. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'liner', label: 'Liner', measure: 'floor', factor: 2.8, options: [
      { id: 'rpe', label: 'Reinforced poly liner', tier: 1, note: 'A thin, light reinforced polyethylene liner; cheapest per square foot', parts: [
        est('p', 'Reinforced polyethylene pond liner, by the square foot', 0.5, 'ft²', 1),
      ] },
      { id: 'epdm', label: 'EPDM rubber', tier: 2, note: '45 mil fish-safe rubber; flexible and lasts decades', parts: [
        est('f', '45 mil EPDM pond liner, by the square foot', 1.1, 'ft²', 1),
      ] },
      { id: 'pvc', label: 'PVC liner', tier: 1, note: '20 mil PVC liner; cheap, stiff in the cold', parts: [
        est('p', '20 mil PVC pond liner, by the square foot', 0.45, 'ft²', 1),
      ] },
      { id: 'bentonite', label: 'Bentonite clay', tier: 3, hours: 5, natural: true, note: 'Sodium bentonite mixed into the soil seals the pond without plastic', parts: [
        est('l', 'Sodium bentonite pond sealant, 50 lb bag', 25, 'bag', 25),
      ] },
    ] },
    { id: 'underlay', label: 'Underlayment', measure: 'floor', factor: 2.8, optional: true, options: [
      { id: 'sand', label: 'Sand layer', tier: 1, natural: true, note: '2 in of sand under the liner', parts: [
        est('l', 'Plaster sand, delivered', 45, 'yd³', 160),
      ] },
      { id: 'geotextile', label: 'Geotextile', tier: 2, note: 'Non-woven geotextile fabric under the liner', parts: [
        est('p', 'Non-woven geotextile fabric, 6 x 100 ft', 120, 'roll', 600),
      ] },
      { id: 'pondunderlay', label: 'Pond underlay', tier: 3, note: 'Thick pond underlay felt; the best protection against stones and roots', parts: [
        est('p', 'Pond underlayment felt, by the square foot', 0.4, 'ft²', 1),
      ] },
    ] },
    { id: 'pump', label: 'Pump', measure: 'one', optional: true, options: [
      { id: 'mp1000', label: 'Small fountain pump', tier: 1, note: 'A small submersible pump for a fountain or trickle', parts: [
        est('p', 'Submersible pond pump, 1,000 gph', 90, 'pump', 1),
      ] },
      { id: 'maxflo', label: 'Waterfall pump', tier: 2, note: 'A stronger pump for a waterfall or a filter', parts: [
        est('p', 'Submersible waterfall pump, 2,000 gph', 220, 'pump', 1),
      ] },
      { id: 'solarpump', label: 'Solar pump', tier: 3, note: 'A solar-powered pump with its own panel; no wiring', parts: [
        est('p', 'Solar pond pump kit with panel', 160, 'kit', 1),
      ] },
    ] },
    { id: 'filter', label: 'Filter / aeration', measure: 'one', optional: true, options: [
      { id: 'barley', label: 'Barley straw', tier: 1, natural: true, note: 'Barley straw bales slow algae as they rot', parts: [
        est('p', 'Barley straw pond bale, pack of 2', 20, 'pack', 1),
      ] },
      { id: 'cas1', label: 'Small pressure filter', tier: 2, fits: [6, 12], note: 'A small pressure filter for ponds up to about 12 ft long', parts: [
        est('p', 'Pond pressure filter, small', 150, 'filter', 1),
      ] },
      { id: 'pr20', label: 'Medium pressure filter', tier: 2, fits: [10, 20], note: 'A pressure filter with UV for mid-size ponds', parts: [
        est('p', 'Pond pressure filter with UV, medium', 250, 'filter', 1),
      ] },
      { id: 'pr40', label: 'Large pressure filter', tier: 3, fits: [16, 30], note: 'A large pressure filter with UV for big ponds', parts: [
        est('p', 'Pond pressure filter with UV, large', 400, 'filter', 1),
      ] },
      { id: 'uvfilter', label: 'UV clarifier', tier: 2, fits: [6, 16], note: 'A UV clarifier clears green water in small ponds', parts: [
        est('p', 'Pond UV clarifier, 9 W', 90, 'unit', 1),
      ] },
    ] },
    { id: 'edging', label: 'Edging stone', measure: 'perim', options: [
      { id: 'riverrock', label: 'River rock', tier: 1, natural: true, note: 'Rounded river rock over the liner edge', parts: [
        est('l', 'River rock, by the ton', 120, 'ton', 20),
      ] },
      { id: 'fieldstone', label: 'Fieldstone', tier: 2, natural: true, note: 'Flat fieldstone laid around the rim', parts: [
        est('l', 'Fieldstone, by the ton', 150, 'ton', 15),
      ] },
      { id: 'flagstone', label: 'Flagstone', tier: 3, hours: 5, natural: true, note: 'Flagstone overhanging the edge hides the liner', parts: [
        est('l', 'Flagstone, by the ton', 300, 'ton', 15),
      ] },
    ] },
    { id: 'plants', label: 'Plants', measure: 'perim', optional: true, options: [
      { id: 'cattail', label: 'Cattails and rushes', tier: 1, natural: true, note: 'Native cattails and rushes in the shallows', parts: [
        est('p', 'Native marginal pond plant, 1 qt pot', 10, 'plant', 3),
      ] },
      { id: 'nativemix', label: 'Native mix', tier: 2, natural: true, note: 'A mix of native marginal and floating plants', parts: [
        est('p', 'Native pond plant collection, 6 plants', 70, 'set', 12),
      ] },
      { id: 'lilies', label: 'Water lilies', tier: 3, natural: true, note: 'Hardy water lilies with marginal plants around them', parts: [
        est('p', 'Hardy water lily, potted', 40, 'plant', 10),
        est('p', 'Native marginal pond plant, 1 qt pot', 10, 'plant', 4),
      ] },
    ] },
  ],
};
