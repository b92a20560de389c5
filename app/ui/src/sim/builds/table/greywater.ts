// The greywater to landscape build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const greywater: ConfigurableBuild = {
  id: 'greywater',
  name: 'Greywater to landscape',
  category: 'Waste',
  builder: 'greywater',
  about: 'Pipes from sink, shower and laundry to mulch basins that water the landscape.',
  size: { shape: 'count', n: [2, 12, 6, 1], nLabel: 'outlets' },
  hours: { base: 6, per: 75, measure: 'n' },
  rate: 75,
  outputs: ['water'],
  basis: 'Our take-off per outlet: about 25 ft of pipe and one mulch basin with its shield and mulch each, one diverter valve and an optional surge tank. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'valve', label: 'Diverter valve', measure: 'one', options: [
      { id: 'teevalves', label: 'Tee and two valves', tier: 1, note: 'A PVC tee with two ball valves: one to the sewer or septic, one to the yard', parts: [
        est('p', '1-1/2 in PVC tee and two ball valves', 35, 'set', 1),
      ] },
      { id: 'brass3way', label: 'Brass 3-way valve', tier: 2, note: 'One brass three-way valve turns the flow', parts: [
        est('p', '1-1/2 in brass three-way diverter valve', 120, 'valve', 1),
      ] },
      { id: 'pentair', label: 'Pool 3-way valve', tier: 2, note: 'A pool-style three-way PVC valve; smooth, no corrosion', parts: [
        est('p', '1-1/2 in PVC three-way diverter valve, pool type', 60, 'valve', 1),
      ] },
      { id: 'l2lkit', label: 'Laundry-to-landscape kit', tier: 3, note: 'A washer diverter kit with a valve and an air vent', parts: [
        est('p', 'Laundry-to-landscape diverter kit with three-way valve and vent', 150, 'kit', 1),
      ] },
    ] },
    { id: 'pipe', label: 'Pipe', measure: 'n', options: [
      { id: 'hdpe', label: '1 in HDPE tubing', tier: 1, note: 'Flexible 1 in tubing laid on grade from basin to basin', parts: [
        est('l', '1 in HDPE tubing, 100 ft coil', 60, 'coil', 4),
      ] },
      { id: 'pvc', label: '1-1/2 in PVC', tier: 2, note: 'Rigid PVC on a steady slope; needs trenching', parts: [
        est('l', '1-1/2 in x 10 ft Schedule 40 PVC pipe', 12, 'pipe', 0.4),
      ] },
      { id: 'hdpebranch', label: 'HDPE with branch tees', tier: 3, note: 'Tubing split at double-ell branches to spread the flow evenly', parts: [
        est('l', '1 in HDPE tubing, 100 ft coil', 60, 'coil', 4),
        est('p', '1 in double-ell branch fitting', 15, 'fitting', 2),
      ] },
    ] },
    { id: 'outlets', label: 'Outlets / mulch shields', measure: 'n', options: [
      { id: 'bucket', label: 'Buckets', tier: 1, note: 'A bucket with holes in each basin over the outlet', parts: [
        est('l', '5 gal bucket with lid', 6, 'bucket', 1),
      ] },
      { id: 'valvebox', label: 'Valve boxes', tier: 2, note: 'A plastic valve box in each basin keeps mulch off the outlet', parts: [
        est('l', 'Round irrigation valve box, 10 in', 18, 'box', 1),
      ] },
      { id: 'emitterbox', label: 'Valve boxes and shields', tier: 3, hours: 10, note: 'A valve box with a mulch shield at every outlet', parts: [
        est('l', 'Round irrigation valve box, 10 in', 18, 'box', 1),
        est('p', 'Mulch shield for a greywater outlet', 12, 'shield', 1),
      ] },
    ] },
    { id: 'mulch', label: 'Mulch', measure: 'n', options: [
      { id: 'straw', label: 'Straw', tier: 1, natural: true, note: 'A bale of straw a basin; replace yearly', parts: [
        est('l', 'Straw bale, two-string', 10, 'bale', 1),
      ] },
      { id: 'bagged', label: 'Bagged mulch', tier: 1, note: 'Bagged wood mulch', parts: [
        est('l', 'Bagged hardwood mulch, 2 ft³', 4, 'bag', 0.5),
      ] },
      { id: 'bark', label: 'Wood chips', tier: 2, natural: true, note: 'Bulk wood chips; the usual basin fill', parts: [
        est('l', 'Wood chip mulch, bulk', 35, 'yd³', 3),
      ] },
    ] },
    { id: 'surge', label: 'Surge tank', measure: 'one', optional: true, options: [
      { id: 'drum', label: '55 gal drum', tier: 1, note: 'A drum evens out a washer\'s surges before the pipe', parts: [
        est('f', '55 gal food-grade plastic drum', 70, 'drum', 1),
      ] },
      { id: 'ibc', label: 'IBC tote', tier: 2, note: 'A 275 gal tote for large flows; screen the inlet', parts: [
        est('f', 'Used 275 gal IBC tote', 150, 'tote', 1),
      ] },
    ] },
  ],
  always: [
    always('n', 1, est('p', 'PVC primer, cement and hose clamps, allowance', 25, 'kit', 6)),
  ],
};
