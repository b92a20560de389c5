// The cold frame build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est, always } from './estimate';

export const coldframe: ConfigurableBuild = {
  id: 'coldframe',
  name: 'Cold frame',
  category: 'Food',
  builder: 'coldframe',
  about: 'A low box with a clear lid that stretches the growing season at both ends.',
  size: { shape: 'area', l: [3, 8, 6, 1], w: [2, 4, 3, 0.5], h: [1, 1.5, 1.25, 0.25] },
  hours: { base: 3, per: 15, measure: 'floor' },
  rate: 50,
  outputs: ['food'],
  basis: 'Our take-off from the size: frame from the side area, lid from the floor plus 15 % overlap, and a top-up of 40 % of the bed volume. Prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'frame', label: 'Frame', measure: 'wall', options: [
      { id: 'straw', label: 'Straw bales', tier: 1, natural: true, note: 'Bales around the bed; free insulation, and compost when done', parts: [
        est('l', 'Straw bale, two-string', 10, 'bale', 5),
      ] },
      { id: 'pine', label: 'Pine boards', tier: 1, natural: true, note: 'Untreated pine boards; rot in a few years', parts: [
        est('l', '2x10 x 8 ft untreated pine board', 14, 'board', 6),
      ] },
      { id: 'blocks', label: 'Concrete blocks', tier: 2, note: 'Block walls store the day\'s heat', parts: [
        est('l', '8 x 8 x 16 in concrete block', 2.4, 'block', 0.89),
      ] },
      { id: 'cedar', label: 'Cedar boards', tier: 3, natural: true, note: 'Rough cedar boards; last without treatment', parts: [
        est('l', '2x10 x 8 ft rough cedar board', 38, 'board', 6),
      ] },
    ] },
    { id: 'lid', label: 'Lid', measure: 'floor', factor: 1.15, options: [
      { id: 'oldwindows', label: 'Salvaged windows', tier: 1, note: 'Old sash windows on hinges; check the paint for lead', parts: [
        est('l', 'Salvaged window sash, about 3 x 3 ft', 15, 'sash', 9),
      ] },
      { id: 'film', label: 'Film on a frame', tier: 1, note: '6-mil film stapled to a 2×2 frame', parts: [
        est('p', '6 mil UV-treated greenhouse film, 10 x 25 ft', 35, 'roll', 250),
        est('l', '2x2 x 8 ft board', 3, 'board', 5),
      ] },
      { id: 'twinwall', label: 'Twin-wall panel', tier: 2, note: '8 mm twin-wall polycarbonate; insulates and won\'t break', parts: [
        est('l', '8 mm twin-wall polycarbonate sheet, 4 x 8 ft', 95, 'sheet', 32),
      ] },
    ] },
    { id: 'opener', label: 'Lid opener', measure: 'one', optional: true, options: [
      { id: 'props', label: 'Prop sticks', tier: 1, note: 'Notched sticks; open the lid on sunny mornings', parts: [
        est('p', 'Notched prop sticks and lid handle', 12, 'set', 1),
      ] },
      { id: 'bayliss', label: 'Automatic opener', tier: 3, note: 'A wax-cylinder opener lifts the lid as it warms', parts: [
        est('p', 'Automatic vent opener, wax cylinder', 45, 'opener', 1),
      ] },
    ] },
    { id: 'topup', label: 'Bed top-up', measure: 'vol', factor: 0.4, optional: true, options: [
      { id: 'compost', label: 'Bulk compost', tier: 1, natural: true, note: 'Compost by the yard from a landscape yard', parts: [
        est('l', 'Compost, bulk', 45, 'yd³', 1),
      ] },
      { id: 'bagged', label: 'Bagged compost', tier: 2, note: 'Bagged compost; no truck needed', parts: [
        est('l', 'Compost, 1 ft³ bag', 8, 'bag', 0.037),
      ] },
    ] },
  ],
  always: [
    always('one', 1, est('p', 'Lid hinges and exterior screws', 15, 'set', 1)),
    always('perim', 1, est('p', 'Foam weatherstrip tape, 17 ft roll', 8, 'roll', 17)),
  ],
};
