// The pergola build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est } from './estimate';

export const pergola: ConfigurableBuild = {
  id: 'pergola',
  name: 'Pergola',
  category: 'Landscape',
  builder: 'pergola',
  about: 'A post-and-beam pergola, or a metal kit, with a shade cover.',
  size: { shape: 'area', l: [8, 20, 12, 1], w: [8, 16, 10, 1], h: [7, 9, 8, 0.5] },
  toggles: [{ id: 'kit', label: 'Metal kit', def: false }],
  hours: { base: 12, per: 15, measure: 'floor' },
  rate: 85,
  outputs: ['shelter'],
  basis: 'Our take-off from the size: posts, footings and hardware along the perimeter, beams and rafters and the shade from the floor area. Kits are priced at typical asking prices for metal pergola kits of the size named. All prices are typical prices we estimated, not listings.',
  checked: '',
  slots: [
    { id: 'posts', label: 'Posts', measure: 'perim', when: '!kit', options: [
      { id: 'pt6x6', label: 'Treated 6×6', tier: 2, note: 'Treated 6×6 posts; the usual choice', parts: [
        est('l', '6x6 x 10 ft pressure-treated post', 50, 'post', 11),
      ] },
      { id: 'cedar4x4', label: 'Cedar 4×4', tier: 1, fits: [8, 12], natural: true, note: 'Slim cedar posts for small pergolas up to 12 ft', parts: [
        est('l', '4x4 x 10 ft cedar post', 45, 'post', 11),
      ] },
      { id: 'pt8x8', label: 'Treated 8×8', tier: 3, note: 'Heavy 8×8 posts for big spans and a heavy roof', parts: [
        est('l', '8x8 x 10 ft pressure-treated post', 110, 'post', 11),
      ] },
    ] },
    { id: 'beams', label: 'Beams & rafters', measure: 'floor', when: '!kit', options: [
      { id: 'pt2x8x6', label: 'Beams and rafters at 24 in', tier: 1, note: 'Doubled 2×8 beams with 2×6 rafters at 24 in', parts: [
        est('l', '2x8 x 12 ft pressure-treated board', 20, 'board', 12),
        est('l', '2x6 x 12 ft pressure-treated board', 14, 'board', 20),
      ] },
      { id: 'pt2x8all', label: 'All 2×8', tier: 2, note: '2×8 beams and rafters at 16 in; deeper shade lines', parts: [
        est('l', '2x8 x 12 ft pressure-treated board', 20, 'board', 7),
      ] },
      { id: 'cedar', label: 'Cedar', tier: 3, hours: 2, natural: true, note: 'Rough cedar beams and rafters', parts: [
        est('l', '2x8 x 12 ft rough cedar board', 45, 'board', 7),
      ] },
    ] },
    { id: 'shade', label: 'Shade', measure: 'floor', optional: true, options: [
      { id: 'shadecloth', label: 'Shade cloth', tier: 1, note: '70 % knitted shade cloth tied to the rafters', parts: [
        est('p', 'Knitted shade cloth 70 %, by the square foot', 0.3, 'ft²', 1),
      ] },
      { id: 'sail', label: 'Shade sail', tier: 2, note: 'A tensioned shade sail with turnbuckles', parts: [
        est('p', 'Shade sail with hardware kit, 16 ft square', 150, 'sail', 200),
      ] },
      { id: 'cedarslats', label: 'Cedar slats', tier: 2, hours: 5, natural: true, note: 'Cedar 2×2 slats across the rafters for dappled shade', parts: [
        est('l', '2x2 x 8 ft cedar slat', 8, 'slat', 2.5),
      ] },
      { id: 'metalroof', label: 'Metal roof', tier: 3, hours: 2, note: 'Corrugated steel panels; full rain cover', parts: [
        est('l', '8 ft corrugated galvanized steel panel', 20, 'panel', 14),
      ] },
      { id: 'polycarb', label: 'Clear panels', tier: 3, hours: 2, note: 'Clear panels keep the rain off and the light in', parts: [
        est('l', 'Clear corrugated polycarbonate panel, 26 in x 8 ft', 30, 'panel', 14),
      ] },
    ] },
    { id: 'footings', label: 'Footings', measure: 'perim', when: '!kit', options: [
      { id: 'concrete', label: 'Concrete footings', tier: 1, hours: 10, note: 'Posts on brackets over poured footings', parts: [
        est('l', '12 in x 4 ft concrete form tube', 20, 'tube', 11),
        est('l', 'Concrete mix, 80 lb bag', 6.5, 'bag', 2.2),
        est('p', 'Galvanized post base', 25, 'base', 11),
      ] },
      { id: 'screwpile', label: 'Ground screws', tier: 2, hours: -5, note: 'Steel ground screws with post brackets; no digging', parts: [
        est('f', 'Galvanized ground screw with post bracket', 90, 'screw', 11),
      ] },
    ] },
    { id: 'hardware', label: 'Hardware', measure: 'perim', when: '!kit', options: [
      { id: 'ties', label: 'Structural ties', tier: 1, note: 'Rafter ties and structural screws', parts: [
        est('p', 'Rafter ties, 10-pack', 12, 'pack', 11),
        est('p', 'Structural wood screws, 50-pack', 35, 'pack', 22),
      ] },
      { id: 'postcaps', label: 'Ties and post caps', tier: 2, note: 'Ties, screws and decorative post caps', parts: [
        est('p', 'Rafter ties, 10-pack', 12, 'pack', 11),
        est('p', 'Structural wood screws, 50-pack', 35, 'pack', 22),
        est('p', 'Post cap, 6x6', 12, 'cap', 11),
      ] },
    ] },
    { id: 'kit', label: 'Metal kit', measure: 'one', when: 'kit', options: [
      { id: 'sunjoyarched', label: 'Arched kit, 8 to 11 ft', tier: 1, fits: [8, 11], note: 'A steel arched-roof kit with a canopy', parts: [
        est('f', 'Steel arched pergola kit with canopy, about 10 x 10 ft', 600, 'kit', 1),
      ] },
      { id: 'sunjoy1214', label: 'Louvred kit, 12 to 15 ft', tier: 2, fits: [12, 15], note: 'A 12 × 14 ft aluminium kit with a sliding canopy', parts: [
        est('f', 'Aluminium pergola kit with retractable canopy, 12 x 14 ft', 1300, 'kit', 1),
      ] },
      { id: 'freestyle88', label: 'Small kit, 8 to 9 ft', tier: 1, fits: [8, 9], note: 'A compact 8 × 8 ft steel kit', parts: [
        est('f', 'Steel pergola kit, 8 x 8 ft', 450, 'kit', 1),
      ] },
      { id: 'sojag1012', label: 'Hardtop kit, 10 to 13 ft', tier: 3, fits: [10, 13], note: 'A 10 × 12 ft kit with a steel hard roof', parts: [
        est('f', 'Steel hardtop pergola kit, 10 x 12 ft', 1800, 'kit', 1),
      ] },
    ] },
  ],
};
