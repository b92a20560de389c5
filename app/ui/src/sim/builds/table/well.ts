// The hand-pump well build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est } from './estimate';

export const well: ConfigurableBuild = {
  id: 'well',
  name: 'Hand-pump well',
  category: 'Water',
  builder: 'wellpump',
  about: 'A shallow well driven, augered or drilled, cased, with a hand pump and a cap.',
  size: { shape: 'count', n: [15, 200, 25, 5], nLabel: 'ft deep' },
  hours: { base: 6, per: 4, measure: 'n' },
  rate: 90,
  outputs: ['water'],
  basis: 'Our take-off by depth: casing or drop pipe for the depth in feet, the method\'s tools or hire for that depth, and one pump and cap. Prices are typical prices we estimated, not listings; a driller\'s charge per foot is a typical figure for shallow wells.',
  checked: '',
  slots: [
    { id: 'method', label: 'Well method', measure: 'n', options: [
      { id: 'driven', label: 'Driven point', tier: 1, fits: [15, 30], hours: 50, note: 'A well point driven with a post driver; sandy ground with water within 30 ft', parts: [
        est('p', '1-1/4 in stainless drive well point, 24 in', 90, 'point', 100),
        est('l', '1-1/4 in galvanized drive pipe, 5 ft', 40, 'length', 5),
      ] },
      { id: 'driller', label: 'Hired driller', tier: 3, note: 'A well driller with a rig; any depth, charged by the foot', parts: [
        est('l', 'Well drilling, hired rig, per foot (typical shallow-well rate)', 40, 'ft', 1),
      ] },
      { id: 'augered', label: 'Hand auger', tier: 2, fits: [15, 55], hours: 80, note: 'A hand-turned well auger in clay or loam, to about 50 ft', parts: [
        est('l', 'Hand well auger set with extension rods, rental for the job', 250, 'set', 200),
      ] },
    ] },
    { id: 'casing', label: 'Casing / drop pipe', measure: 'n', options: [
      { id: 'pvcpvc', label: 'PVC casing, PVC drop', tier: 1, note: '4 in PVC casing with a 1-1/4 in PVC drop pipe', parts: [
        est('l', '4 in PVC well casing, 20 ft', 45, 'length', 20),
        est('l', '1-1/4 in Schedule 80 PVC drop pipe, 10 ft', 22, 'length', 10),
      ] },
      { id: 'pvcpoly', label: 'PVC casing, poly drop', tier: 2, note: '4 in PVC casing with poly drop pipe; flexes without cracking', parts: [
        est('l', '4 in PVC well casing, 20 ft', 45, 'length', 20),
        est('l', '1-1/4 in poly drop pipe, 100 ft coil', 90, 'coil', 100),
      ] },
      { id: 'galv', label: 'Galvanized', tier: 2, note: 'Galvanized steel drop pipe; strong, can corrode in acid water', parts: [
        est('l', '4 in PVC well casing, 20 ft', 45, 'length', 20),
        est('l', '1-1/4 in galvanized pipe, 10 ft', 60, 'length', 10),
      ] },
      { id: 'rodpump', label: 'Deep-well rod set', tier: 3, note: 'Sucker rods and a cylinder for a deep-well hand pump', parts: [
        est('l', '4 in PVC well casing, 20 ft', 45, 'length', 20),
        est('p', 'Fibreglass pump rod with couplings, 10 ft', 40, 'length', 10),
      ] },
    ] },
    { id: 'pump', label: 'Hand pump', measure: 'one', options: [
      { id: 'pitcher', label: 'Pitcher pump', tier: 1, fits: [15, 25], note: 'A cast-iron pitcher pump; lifts water from about 25 ft', parts: [
        est('p', 'Cast iron pitcher pump, 25 ft lift', 60, 'pump', 1),
      ] },
      { id: 'countyline', label: 'Shallow well hand pump', tier: 2, fits: [15, 25], note: 'A heavier cast-iron lever pump for shallow wells', parts: [
        est('p', 'Cast iron shallow well lever hand pump', 150, 'pump', 1),
      ] },
      { id: 'simplepump', label: 'Deep-well hand pump', tier: 3, note: 'Stainless lever pump that lifts from 100 ft and more', parts: [
        est('f', 'Stainless deep well hand pump with cylinder', 1600, 'pump', 1),
      ] },
      { id: 'bison', label: 'Heavy deep-well pump', tier: 3, note: 'Stainless pump that can also pressurise a tank', parts: [
        est('f', 'Stainless deep well hand pump, pressure-capable', 2000, 'pump', 1),
      ] },
    ] },
    { id: 'cap', label: 'Well cap / pad', measure: 'one', options: [
      { id: 'gravel', label: 'Gravel and a cap', tier: 1, note: 'A sanitary cap and gravel around the casing', parts: [
        est('p', '4 in sanitary well cap', 35, 'cap', 1),
        est('l', 'Crushed gravel, bagged, 0.5 ft³', 6, 'bag', 0.25),
      ] },
      { id: 'concrete', label: 'Concrete pad', tier: 2, hours: 400, note: 'A sloped concrete pad sheds surface water away from the casing', parts: [
        est('p', '4 in sanitary well cap', 35, 'cap', 1),
        est('l', 'Concrete mix, 80 lb bag', 6.5, 'bag', 0.1),
      ] },
      { id: 'cap6', label: '6 in pad and cap', tier: 3, hours: 400, note: 'A wider pad with a vented sanitary cap', parts: [
        est('p', '6 in vented sanitary well cap', 60, 'cap', 1),
        est('l', 'Concrete mix, 80 lb bag', 6.5, 'bag', 0.07),
      ] },
    ] },
  ],
};
