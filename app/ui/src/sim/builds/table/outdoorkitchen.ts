// The outdoor kitchen build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const outdoorkitchen: ConfigurableBuild = {
  id: 'outdoorkitchen',
  name: 'Outdoor kitchen',
  category: 'Heat & Cooking',
  builder: 'summerKitchen',
  about: 'An outdoor counter with a cooker, a sink and a shade roof.',
  size: { shape: 'area', l: [6, 16, 8, 1], w: [2, 3, 2.5, 0.5], h: [2.75, 3.25, 3, 0.25] },
  hours: { base: 20, per: 30, measure: 'wall' },
  rate: 60,
  outputs: ['cooking'],
  basis: 'Our take-off from the size: counter base from the counter\'s face area, top from its area, a shade roof over 3.5 times the counter area, and one cooker and sink. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'base', label: 'Counter base', measure: 'wall', options: [
      { id: 'woodframe', label: 'Wood frame', tier: 1, note: 'A treated 2×4 frame clad in cement board', parts: [
        est('l', '2x4 x 8 ft pressure-treated stud', 7, 'stud', 3),
        est('l', '1/2 in 3 x 5 ft cement board', 15, 'sheet', 15),
      ] },
      { id: 'block', label: 'Concrete block', tier: 2, hours: 5, note: 'Block walls on a gravel footing', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 0.89),
        est('l', 'Type S mortar mix, 80 lb bag', 9, 'bag', 25),
      ] },
      { id: 'blocklime', label: 'Block with lime render', tier: 2, hours: 10, natural: true, note: 'Block walls rendered with lime', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 0.89),
        est('l', 'Type S hydrated lime, 50 lb bag', 18, 'bag', 30),
      ] },
      { id: 'fieldstone', label: 'Fieldstone', tier: 3, hours: 20, natural: true, note: 'Stone laid in mortar', parts: [
        est('l', 'Fieldstone, by the ton', 150, 'ton', 20),
        est('l', 'Type S mortar mix, 80 lb bag', 9, 'bag', 8),
      ] },
    ] },
    { id: 'countertop', label: 'Countertop', measure: 'floor', options: [
      { id: 'concrete', label: 'Poured concrete', tier: 2, hours: 10, note: 'A 2 in reinforced concrete top cast in place; seal it', parts: [
        est('l', 'Countertop concrete mix, 80 lb bag', 15, 'bag', 2.5),
        est('l', 'Steel remesh sheet, 42 x 84 in', 11, 'sheet', 20),
      ] },
      { id: 'deckboards', label: 'Deck boards', tier: 1, note: 'Treated deck boards; cheap, but do not cut on it', parts: [
        est('l', '5/4 x 6 in x 8 ft pressure-treated decking board', 9, 'board', 3.7),
      ] },
      { id: 'butcherblock', label: 'Butcher block', tier: 3, natural: true, note: 'Solid hardwood butcher block, oiled; keep it under the roof', parts: [
        est('f', 'Hardwood butcher block countertop, 25 in x 6 ft', 250, 'top', 12),
      ] },
    ] },
    { id: 'cooking', label: 'Cooking', measure: 'one', options: [
      { id: 'rocket', label: 'Rocket stove', tier: 1, note: 'A small wood-burning rocket stove set in the counter', parts: [
        est('p', 'Portable rocket cook stove', 70, 'stove', 1),
      ] },
      { id: 'kettle', label: 'Kettle grill', tier: 2, note: 'A 22 in charcoal kettle grill built into the counter', parts: [
        est('p', '22 in charcoal kettle grill', 180, 'grill', 1),
      ] },
      { id: 'propane', label: 'Propane burners', tier: 3, note: 'A two-burner propane cooktop with its hose and regulator', parts: [
        est('p', 'Two-burner propane cooktop with regulator', 250, 'cooktop', 1),
        est('l', '20 lb propane tank, filled', 60, 'tank', 1),
      ] },
    ] },
    { id: 'sink', label: 'Sink + drain', measure: 'one', options: [
      { id: 'tubsink', label: 'Utility tub', tier: 1, note: 'A plastic utility tub drained to a mulch basin', parts: [
        est('p', 'Plastic utility sink with faucet', 80, 'sink', 1),
        est('l', '1-1/2 in x 10 ft Schedule 40 PVC pipe', 12, 'pipe', 1),
      ] },
      { id: 'stainless', label: 'Stainless sink', tier: 2, note: 'A stainless drop-in sink and faucet', parts: [
        est('p', 'Stainless steel drop-in sink with faucet', 180, 'sink', 1),
        est('l', '1-1/2 in x 10 ft Schedule 40 PVC pipe', 12, 'pipe', 1),
      ] },
    ] },
    { id: 'shade', label: 'Shade roof', measure: 'floor', factor: 3.5, optional: true, options: [
      { id: 'metal', label: 'Metal roof', tier: 1, note: 'Treated posts and rafters under corrugated steel', parts: [
        est('l', '4x4 x 10 ft pressure-treated post', 18, 'post', 25),
        est('l', '2x6 x 12 ft pressure-treated board', 14, 'board', 12),
        est('l', '8 ft corrugated galvanized steel panel', 20, 'panel', 14),
      ] },
      { id: 'poly', label: 'Clear panel roof', tier: 2, note: 'Clear corrugated panels keep the rain off and the light in', parts: [
        est('l', '4x4 x 10 ft pressure-treated post', 18, 'post', 25),
        est('l', '2x6 x 12 ft pressure-treated board', 14, 'board', 12),
        est('l', 'Clear corrugated polycarbonate panel, 26 in x 8 ft', 30, 'panel', 14),
      ] },
      { id: 'cedar', label: 'Cedar roof', tier: 3, hours: 10, natural: true, note: 'A cedar frame with cedar shingles', parts: [
        est('l', '4x4 x 10 ft cedar post', 45, 'post', 25),
        est('l', '2x6 x 12 ft cedar board', 40, 'board', 12),
        est('l', 'Cedar shingles, bundle (about 25 ft²)', 75, 'bundle', 22),
      ] },
    ] },
  ],
  always: [
    always('one', 1, est('p', 'Exterior screws, anchors and sealant, allowance', 45, 'kit', 1)),
  ],
};
