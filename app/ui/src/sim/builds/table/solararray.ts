// The off-grid solar array build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est } from './estimate';

export const solararray: ConfigurableBuild = {
  id: 'solararray',
  name: 'Off-grid solar array',
  category: 'Power',
  builder: 'array',
  about: 'A ground-mounted solar array with racking, inverter-charger, battery, wiring and monitoring.',
  size: { shape: 'count', n: [2, 24, 8, 1], nLabel: 'panels' },
  hours: { base: 16, per: 300, measure: 'n' },
  rate: 75,
  outputs: ['power'],
  basis: 'Our take-off by panel count: one panel, its share of racking, about 10 ft of cable a panel, and one inverter, battery bank and monitor. Prices are typical prices we estimated, not listings; a panel\'s watts are its rating.',
  checked: '',
  slots: [
    { id: 'panels', label: 'Panels', measure: 'n', options: [
      { id: 'maxeon415', label: '415 W high-efficiency', tier: 3, note: 'High-efficiency back-contact panel with a long warranty', parts: [
        est('f', 'High-efficiency solar panel 415 W', 450, 'panel', 1),
      ] },
      { id: 'seraphim450', label: '450 W mono', tier: 1, note: 'Large mono panel; the cheapest watts', parts: [
        est('f', 'Mono solar panel 450 W', 170, 'panel', 1),
      ] },
      { id: 'mission435', label: '435 W black frame', tier: 2, note: 'Mono panel with a black frame', parts: [
        est('f', 'Mono solar panel 435 W, black frame', 260, 'panel', 1),
      ] },
      { id: 'richmega400', label: '400 W mono', tier: 1, note: 'Standard 400 W mono panel', parts: [
        est('f', 'Mono solar panel 400 W', 160, 'panel', 1),
      ] },
      { id: 'sirius450', label: '450 W bifacial', tier: 2, note: 'Bifacial panel; gains a little from light off the ground', parts: [
        est('f', 'Bifacial solar panel 450 W', 220, 'panel', 1),
      ] },
    ] },
    { id: 'racking', label: 'Racking', measure: 'n', options: [
      { id: 'diywood', label: 'Treated wood rack', tier: 1, hours: 100, note: 'Posts and rails of treated lumber with panel clamps', parts: [
        est('l', '4x4 x 10 ft pressure-treated post', 18, 'post', 1),
        est('l', '2x6 x 12 ft pressure-treated board', 14, 'board', 1),
        est('p', 'Panel mid and end clamps, set', 8, 'set', 1),
      ] },
      { id: 'diystrut', label: 'Strut channel rack', tier: 2, hours: 80, note: 'Galvanized strut channel on posts with panel clamps', parts: [
        est('l', '1-5/8 in galvanized strut channel, 10 ft', 35, 'channel', 1),
        est('l', '4x4 x 10 ft pressure-treated post', 18, 'post', 2),
        est('p', 'Panel mid and end clamps, set', 8, 'set', 1),
      ] },
      { id: 'ironridge', label: 'Aluminium rails on pipe', tier: 3, hours: 50, note: 'Aluminium rails on steel pipe posts, rated for wind and snow', parts: [
        est('f', 'Aluminium ground-mount rail and clamp kit, per panel', 90, 'kit', 1),
        est('l', '2 in Schedule 40 steel pipe, 10 ft', 60, 'pipe', 2),
      ] },
      { id: 'integrarack', label: 'Ballasted rack', tier: 2, hours: 60, note: 'A ground frame held down by blocks; no digging', parts: [
        est('f', 'Ballasted ground-mount frame, per panel', 110, 'frame', 1),
        est('l', '8 x 8 x 16 in solid concrete block', 3, 'block', 0.25),
      ] },
    ] },
    { id: 'inverter', label: 'Inverter/charger', measure: 'one', options: [
      { id: 'growatt6k', label: '6 kW all-in-one', tier: 1, note: 'A 48 V off-grid inverter-charger with a built-in solar controller', parts: [
        est('f', 'All-in-one off-grid inverter-charger 6 kW, 48 V, with MPPT', 1100, 'unit', 1),
      ] },
      { id: 'eg46000xp', label: '6 kW split-phase', tier: 2, note: '120/240 V split-phase output for well pumps and shop tools', parts: [
        est('f', 'Split-phase hybrid inverter 6 kW, 48 V, with MPPT', 1700, 'unit', 1),
      ] },
      { id: 'victron', label: 'Modular inverter and controller', tier: 3, note: 'A separate long-lived inverter-charger and solar controller', parts: [
        est('f', 'Inverter-charger 5 kVA, 48 V', 2200, 'unit', 1),
        est('p', 'MPPT solar charge controller 150 V, 70 A', 700, 'unit', 1),
      ] },
    ] },
    { id: 'battery', label: 'Battery', measure: 'one', options: [
      { id: 'lfp5', label: '5 kWh LiFePO4', tier: 1, note: 'One 48 V rack battery, 5.12 kWh', parts: [
        est('f', 'LiFePO4 rack battery 48 V, 5.12 kWh', 1300, 'battery', 1),
      ] },
      { id: 'agm', label: 'AGM lead-acid', tier: 1, note: 'Four 12 V AGM batteries in series; cheap up front, use only half, shorter life', parts: [
        est('f', 'AGM deep-cycle battery 200Ah 12V', 400, 'battery', 0.25),
      ] },
      { id: 'lfp10', label: '10 kWh LiFePO4', tier: 2, note: 'Two 48 V rack batteries, 10.24 kWh', parts: [
        est('f', 'LiFePO4 rack battery 48 V, 5.12 kWh', 1300, 'battery', 0.5),
      ] },
      { id: 'lfp15', label: '15 kWh LiFePO4', tier: 3, note: 'Three 48 V rack batteries in a cabinet, 15.36 kWh', parts: [
        est('f', 'LiFePO4 rack battery 48 V, 5.12 kWh', 1300, 'battery', 0.3334),
        est('f', 'Battery rack cabinet for three batteries', 300, 'cabinet', 1),
      ] },
    ] },
    { id: 'wiring', label: 'Wiring & protection', measure: 'n', options: [
      { id: 'cable', label: 'PV cable and connectors', tier: 1, note: '10 AWG PV wire and MC4 connectors, about 10 ft a panel', parts: [
        est('p', '10 AWG PV wire, 100 ft spool', 70, 'spool', 10),
        est('p', 'MC4 connector pairs, 10-pack', 20, 'pack', 10),
      ] },
      { id: 'combiner', label: 'Cable and combiner box', tier: 2, note: 'PV wire and a fused combiner box with breaker and surge protection', parts: [
        est('p', '10 AWG PV wire, 100 ft spool', 70, 'spool', 10),
        est('p', 'PV combiner box with fuses, breaker and surge protection', 150, 'box', 12),
      ] },
    ] },
    { id: 'monitoring', label: 'Monitoring', measure: 'one', optional: true, options: [
      { id: 'smartshunt', label: 'Battery shunt', tier: 1, note: 'A shunt that reads the battery\'s charge to your phone', parts: [
        est('p', 'Battery monitor shunt, 500 A, Bluetooth', 130, 'unit', 1),
      ] },
      { id: 'cerbo', label: 'System monitor', tier: 2, note: 'A hub that logs the whole system and shows it online', parts: [
        est('p', 'System monitoring hub', 300, 'unit', 1),
      ] },
      { id: 'cerbotouch', label: 'Monitor and touchscreen', tier: 3, note: 'The monitoring hub with a wall touchscreen', parts: [
        est('p', 'System monitoring hub', 300, 'unit', 1),
        est('p', '7 in touchscreen display', 250, 'unit', 1),
      ] },
    ] },
  ],
};
