// The small wind turbine build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est } from './estimate';

export const windturbine: ConfigurableBuild = {
  id: 'windturbine',
  name: 'Small wind turbine',
  category: 'Power',
  builder: 'wind',
  about: 'A small wind turbine on a tower, with its controller, dump load and wiring.',
  size: { shape: 'count', n: [1, 3, 1, 1], nLabel: 'turbines' },
  hours: { base: 8, per: 1200, measure: 'n' },
  rate: 75,
  outputs: ['power'],
  basis: 'Our take-off per turbine: one turbine, tower, controller and cable run each. Prices are typical prices we estimated, not listings; a turbine\'s watts are its rating at strong wind, and the day\'s energy assumes 12 % of it on average.',
  checked: '',
  slots: [
    { id: 'turbine', label: 'Turbine', measure: 'n', options: [
      { id: 'vevor400', label: '400 W budget turbine', tier: 1, note: 'A low-cost 400 W, 12 V turbine; reaches its rating only in strong wind', parts: [
        est('p', 'Small wind turbine 400 W, 12 V, three blades', 230, 'turbine', 1),
      ] },
      { id: 'vevor1500', label: '1500 W budget turbine', tier: 2, note: 'A 1500 W, 48 V turbine; needs steady wind to earn its keep', parts: [
        est('f', 'Small wind turbine 1500 W, 48 V', 650, 'turbine', 1),
      ] },
      { id: 'air40', label: '400 W marine-grade turbine', tier: 3, note: 'A quiet marine-grade 400 W turbine with a built-in regulator', parts: [
        est('p', 'Marine-grade wind turbine 400 W, 12 V', 1200, 'turbine', 1),
      ] },
    ] },
    { id: 'tower', label: 'Tower', measure: 'n', options: [
      { id: 'guyed27', label: '27 ft guyed mast', tier: 1, hours: 400, note: 'Steel pipe mast with guy wires, raised with a gin pole', parts: [
        est('f', 'Guyed tower kit, 27 ft steel pipe', 350, 'kit', 1),
      ] },
      { id: 'guyed45', label: '45 ft guyed mast', tier: 2, hours: 600, note: 'A taller mast clears trees for smoother wind', parts: [
        est('f', 'Guyed tower kit, 45 ft steel pipe', 700, 'kit', 1),
      ] },
      { id: 'eztilt', label: 'Tilt-up tower', tier: 3, hours: 400, note: 'A hinged tower you can lower for service', parts: [
        est('f', 'Tilt-up tower kit, 35 ft, with gin pole', 1100, 'kit', 1),
      ] },
    ] },
    { id: 'controller', label: 'Controller & dump load', measure: 'n', options: [
      { id: 'stopswitch', label: 'Stop switch', tier: 1, note: 'A brake switch; charging through the turbine\'s own regulator', parts: [
        est('p', 'Wind turbine stop switch', 35, 'switch', 1),
      ] },
      { id: 'digital', label: 'Controller and dump load', tier: 2, note: 'A wind charge controller with a dump resistor', parts: [
        est('p', 'Wind charge controller with dump load resistor', 150, 'unit', 1),
      ] },
      { id: 'diversion', label: 'Diversion to hot water', tier: 3, note: 'Surplus power heats water instead of a resistor', parts: [
        est('p', 'Diversion charge controller', 200, 'unit', 1),
        est('p', 'Water heater element for a diversion load', 40, 'element', 1),
      ] },
    ] },
    { id: 'wiring', label: 'Wiring', measure: 'n', options: [
      { id: 'ufb25', label: '25 ft buried cable', tier: 1, note: 'Direct-burial cable for a turbine near the batteries', parts: [
        est('l', '10/3 direct-burial cable, 25 ft', 45, 'length', 1),
      ] },
      { id: 'pvpair100', label: '100 ft wire in conduit', tier: 2, note: 'Two runs of PV wire in buried conduit, 100 ft', parts: [
        est('p', '10 AWG PV wire, 100 ft spool', 70, 'spool', 0.5),
        est('l', '3/4 in PVC conduit, 10 ft', 6, 'length', 0.1),
      ] },
      { id: 'ufb100', label: '100 ft heavy cable', tier: 3, note: 'Heavy direct-burial cable for a tall tower far from the house', parts: [
        est('l', '8/3 direct-burial cable, 100 ft', 220, 'length', 1),
      ] },
    ] },
  ],
};
