// The firewood shed build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';
import { optionsOf, slotOf } from './options';
import { outhouse } from './outhouse';
import { runin } from './runin';

export const firewoodshed: ConfigurableBuild = {
  id: 'firewoodshed',
  name: 'Firewood shed',
  category: 'Heat & Cooking',
  builder: 'firewood',
  about: 'A roofed, open-sided shed that keeps a season of firewood dry.',
  size: { shape: 'box', l: [4, 16, 8, 1], w: [3, 6, 4, 0.5], h: [5, 7, 6, 0.5] },
  hours: { base: 8, per: 20, measure: 'floor' },
  rate: 40,
  outputs: ['heat'],
  basis: 'Our take-off from the size: frame along the perimeter, roof from the roof area, floor from the floor and sides on two thirds of the wall area. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'frame', label: 'Posts & frame', measure: 'perim', options: [
      { id: 'skid', label: 'Skid frame', tier: 1, note: 'A treated frame on skids; can be dragged to a new spot', parts: [
        est('l', '4x4 x 8 ft pressure-treated post', 14, 'post', 3),
        est('l', '2x6 x 8 ft pressure-treated board', 10, 'board', 3),
      ] },
      { id: 'inground', label: 'Posts in the ground', tier: 2, hours: 10, note: 'Treated posts set in concrete', parts: [
        est('l', '4x4 x 10 ft pressure-treated post', 18, 'post', 4),
        est('l', 'Concrete mix, 80 lb bag', 6.5, 'bag', 2),
        est('l', '2x6 x 8 ft pressure-treated board', 10, 'board', 3),
      ] },
      { id: 'cedar', label: 'Cedar frame', tier: 3, natural: true, note: 'Cedar posts and beams on concrete blocks', parts: [
        est('l', '4x4 x 8 ft cedar post', 35, 'post', 3),
        est('l', '2x6 x 8 ft cedar board', 28, 'board', 3),
      ] },
    ] },
    { id: 'roof', label: 'Roof', measure: 'roof', options: [
      ...optionsOf(slotOf(runin, 'roofing'), 'shingles'),
      { id: 'corrugated', label: 'Corrugated steel', tier: 1, note: 'Corrugated galvanized panels on purlins', parts: [
        est('l', '8 ft corrugated galvanized steel panel', 20, 'panel', 14),
      ] },
      ...optionsOf(slotOf(outhouse, 'roofing'), '5v'),
      { id: 'polycarb', label: 'Clear panels', tier: 2, note: 'Clear panels let the sun help dry the wood', parts: [
        est('l', 'Clear corrugated polycarbonate panel, 26 in x 8 ft', 30, 'panel', 14),
      ] },
    ] },
    { id: 'floor', label: 'Floor', measure: 'floor', options: [
      { id: 'gravel', label: 'Gravel', tier: 1, natural: true, note: 'Gravel under the stacks keeps the bottom row dry', parts: [
        est('l', 'Crushed gravel, bagged, 0.5 ft³', 6, 'bag', 3),
      ] },
      { id: 'runners', label: 'Treated runners', tier: 2, note: 'Treated 2×4 runners lift the wood off the ground', parts: [
        est('l', '2x4 x 8 ft pressure-treated board', 7, 'board', 6),
      ] },
      { id: 'slatted', label: 'Slatted floor', tier: 3, hours: 10, note: 'A slatted deck floor on joists', parts: [
        est('l', '2x6 x 8 ft pressure-treated board', 10, 'board', 3),
        est('l', '5/4 x 6 in x 8 ft pressure-treated decking board', 9, 'board', 3.7),
      ] },
    ] },
    { id: 'sides', label: 'Sides', measure: 'wall', factor: 0.67, optional: true, options: [
      { id: 'ptslats', label: 'Treated slats', tier: 1, note: 'Gapped treated slats let the wind through', parts: [
        est('l', '1x4 x 8 ft pressure-treated board', 5, 'board', 3),
      ] },
      { id: 'metal', label: 'Steel panels', tier: 2, note: 'Corrugated steel on the weather side', parts: [
        est('l', '8 ft corrugated galvanized steel panel', 20, 'panel', 14),
      ] },
      { id: 'cedarslats', label: 'Cedar slats', tier: 3, natural: true, note: 'Gapped cedar slats', parts: [
        est('l', '1x4 x 8 ft cedar board', 12, 'board', 3),
      ] },
    ] },
  ],
  always: [
    always('roof', 1, est('p', 'Exterior screws, 5 lb box', 35, 'box', 200)),
    always('roof', 1, est('p', 'Hurricane ties for the rafters, 10-pack', 12, 'pack', 80)),
  ],
};
