// The rocket mass heater build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const rmh: ConfigurableBuild = {
  id: 'rmh',
  name: 'Rocket mass heater',
  category: 'Heat & Cooking',
  builder: 'rmh',
  about: 'A rocket mass heater: a J-tube core under a steel barrel, with its exhaust through a thermal-mass bench.',
  size: { shape: 'area', l: [6, 14, 10, 1], w: [2, 3, 2.5, 0.5], h: [1.25, 2, 1.5, 0.25] },
  hours: { base: 70, per: 200, measure: 'floor' },
  rate: 65,
  outputs: ['heat'],
  basis: 'Our take-off from the size: bench duct along the perimeter, thermal mass from the bench volume, and one barrel, core, riser, chimney and set of cleanouts. Prices are typical prices we estimated, not listings; clay dug on site is counted free.',
  checked: '',
  slots: [
    { id: 'barrel', label: 'Barrel', measure: 'one', options: [
      { id: 'recon', label: 'Reconditioned drum', tier: 1, note: 'A used 55 gal steel drum, burned out and cleaned', parts: [
        est('f', 'Reconditioned 55 gal open-head steel drum', 40, 'drum', 1),
      ] },
      { id: 'newdrum', label: 'New steel drum', tier: 2, note: 'A new unlined 55 gal steel drum', parts: [
        est('f', 'New 55 gal unlined steel drum', 110, 'drum', 1),
      ] },
    ] },
    { id: 'core', label: 'Core', measure: 'one', options: [
      { id: 'firebrick6', label: 'Firebrick core, 6 in', tier: 1, note: 'A 6 in J-tube of dense firebrick; for a small room or cabin', parts: [
        est('l', 'Dense firebrick, 9 x 4.5 x 2.5 in', 3, 'brick', 0.0125),
        est('l', 'Fireclay, 50 lb bag', 25, 'bag', 1),
      ] },
      { id: 'firebrick8', label: 'Firebrick core, 8 in', tier: 2, note: 'An 8 in J-tube; almost twice the heat, for a larger space', parts: [
        est('l', 'Dense firebrick, 9 x 4.5 x 2.5 in', 3, 'brick', 0.0083),
        est('l', 'Fireclay, 50 lb bag', 25, 'bag', 0.5),
      ] },
      { id: 'ifb', label: 'Insulating brick core, 6 in', tier: 3, note: 'A 6 in core of light insulating firebrick; heats up and burns clean sooner', parts: [
        est('p', 'Insulating firebrick, 9 x 4.5 x 2.5 in', 5, 'brick', 0.0125),
        est('l', 'Fireclay, 50 lb bag', 25, 'bag', 1),
      ] },
    ] },
    { id: 'duct', label: 'Bench duct', measure: 'perim', options: [
      { id: 'pipe6', label: '6 in stove pipe', tier: 1, note: 'Plain 6 in single-wall pipe through the bench', parts: [
        est('l', '6 in x 24 in single-wall stove pipe', 12, 'length', 2),
      ] },
      { id: 'durablack6', label: '6 in heavy pipe', tier: 2, note: '22 ga black stove pipe; lasts longer in the mass', parts: [
        est('l', '6 in x 24 in 22 ga black stove pipe', 20, 'length', 2),
      ] },
      { id: 'pipe8', label: '8 in stove pipe', tier: 2, note: '8 in pipe to go with an 8 in core', parts: [
        est('l', '8 in x 24 in single-wall stove pipe', 18, 'length', 2),
      ] },
    ] },
    { id: 'mass', label: 'Thermal mass', measure: 'vol', options: [
      { id: 'cobsite', label: 'Site cob', tier: 1, hours: 100, natural: true, note: 'Clay subsoil, sand and straw mixed on site', parts: [
        est('l', 'Plaster sand, delivered', 45, 'yd³', 1.5),
        est('l', 'Straw bale, two-string', 10, 'bale', 2),
      ] },
      { id: 'cobbagged', label: 'Bagged-clay cob', tier: 2, hours: 100, natural: true, note: 'Cob from bagged clay and sand where the soil has no clay', parts: [
        est('l', 'Bagged fine clay, 50 lb', 20, 'bag', 0.06),
        est('l', 'Plaster sand, delivered', 45, 'yd³', 1.5),
        est('l', 'Straw bale, two-string', 10, 'bale', 2),
      ] },
      { id: 'stone', label: 'Stone in cob', tier: 2, hours: 80, natural: true, note: 'Fieldstone set in cob; stores heat well', parts: [
        est('l', 'Fieldstone, by the ton', 150, 'ton', 0.7),
        est('l', 'Bagged fine clay, 50 lb', 20, 'bag', 0.2),
      ] },
      { id: 'brick', label: 'Brick', tier: 3, hours: 120, note: 'Solid brick laid in clay mortar', parts: [
        est('l', 'Solid clay brick', 0.8, 'brick', 0.00167),
        est('l', 'Bagged fine clay, 50 lb', 20, 'bag', 0.2),
      ] },
    ] },
    { id: 'riser', label: 'Riser insulation', measure: 'one', options: [
      { id: 'blanket', label: 'Ceramic fibre blanket', tier: 2, note: '1 in ceramic fibre blanket wrapped around the riser', parts: [
        est('p', 'Ceramic fibre blanket, 1 in x 24 in x 25 ft', 120, 'roll', 1),
      ] },
      { id: 'perliteclay', label: 'Perlite and clay', tier: 1, note: 'Perlite bound with clay slip inside a metal sleeve', parts: [
        est('l', 'Perlite, 4 ft³ bag', 30, 'bag', 0.5),
        est('l', 'Fireclay, 50 lb bag', 25, 'bag', 1),
      ] },
      { id: 'ifbriser', label: 'Insulating brick riser', tier: 3, note: 'A riser of insulating firebrick; lasts longest', parts: [
        est('p', 'Insulating firebrick, 9 x 4.5 x 2.5 in', 5, 'brick', 0.025),
      ] },
    ] },
    { id: 'chimney', label: 'Chimney', measure: 'one', options: [
      { id: 'singlewall', label: 'Single-wall pipe', tier: 1, note: 'Single-wall pipe out through a wall thimble', parts: [
        est('l', '6 in x 24 in single-wall stove pipe', 12, 'length', 0.2),
        est('p', 'Wall thimble, 6 in', 60, 'thimble', 1),
      ] },
      { id: 'classaroof', label: 'Insulated chimney, roof', tier: 3, hours: 400, note: 'Class A insulated chimney through the roof with support and flashing', parts: [
        est('f', '6 in Class A insulated chimney pipe, 36 in', 150, 'length', 0.25),
        est('p', 'Roof support kit and flashing', 250, 'kit', 1),
      ] },
      { id: 'classawall', label: 'Insulated chimney, wall', tier: 2, hours: 300, note: 'Class A chimney out through the wall with a tee and bracket', parts: [
        est('f', '6 in Class A insulated chimney pipe, 36 in', 150, 'length', 0.25),
        est('p', 'Wall pass-through kit with tee and bracket', 300, 'kit', 1),
      ] },
    ] },
    { id: 'cleanout', label: 'Cleanouts', measure: 'one', options: [
      { id: 'teecap', label: 'Tees with caps', tier: 1, note: 'Stove-pipe tees with caps at the bends', parts: [
        est('l', '6 in stove pipe tee with cap', 25, 'tee', 0.5),
      ] },
      { id: 'weldedtee', label: 'Welded cleanouts', tier: 2, note: 'Welded steel cleanout boxes with gasketed lids', parts: [
        est('p', 'Welded steel cleanout box with gasketed lid', 70, 'box', 0.5),
      ] },
    ] },
  ],
  always: [
    always('floor', 1, est('l', 'Bagged fine clay, 50 lb (finish plaster on the bench)', 20, 'bag', 8)),
  ],
};
