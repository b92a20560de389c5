// The storage shed or workshop build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { est } from './estimate';
import { optionsOf } from './options';
import { TINY_ALWAYS, TINY_SLOTS } from './tinyhome';

export const shed: ConfigurableBuild = {
  id: 'shed',
  name: 'Storage shed or workshop',
  category: 'Shelter',
  builder: 'shed',
  about: 'A framed storage shed or workshop on skids, gravel or piers.',
  size: { shape: 'box', l: [8, 16, 12, 2], w: [8, 12, 10, 2], h: [7, 8, 8, 0.5] },
  hours: { base: 20, per: 30, measure: 'floor' },
  rate: 55,
  basis: 'Our take-off from the size: floor, wall, roof (1 ft overhang, 15 % for pitch) and window count from length, width and height. Framing, siding, roofing, window and pier options and the roof framing and fixings are the tiny home\'s records with prices seen in October 2026; the other foundations and the doors are our estimates of typical prices.',
  checked: '',
  slots: [
    { id: 'foundation', label: 'Foundation', measure: 'floor', options: [
      { id: 'skidsblocks', label: 'Skids on blocks', tier: 1, hours: 2, note: 'Treated 4×6 skids on solid concrete blocks; the usual shed base, and it can be moved later', parts: [
        est('l', '4x6 x 12 ft ground-contact pressure-treated timber (skids about 4 ft apart)', 30, 'timber', 40),
        est('l', '8 x 8 x 16 in solid concrete block (under the skids)', 3, 'block', 20),
        est('l', '2x6 x 10 ft ground-contact pressure-treated board (floor joists at 16 in)', 14, 'board', 12),
        est('l', '3/4 in 4 x 8 ft tongue-and-groove plywood subfloor', 50, 'sheet', 32),
      ] },
      { id: 'gravelpad', label: 'Gravel pad', tier: 1, hours: 3, note: '4 in of compacted gravel in a timber frame under the floor frame; drains well, nothing rots underneath', parts: [
        est('l', 'Crushed gravel, delivered (4 in pad, 1 ft wider than the shed)', 45, 'yd³', 60),
        est('l', '4x4 x 8 ft ground-contact pressure-treated timber (pad frame)', 14, 'timber', 30),
        est('l', '2x6 x 10 ft ground-contact pressure-treated board (skids and floor joists)', 14, 'board', 10),
        est('l', '3/4 in 4 x 8 ft tongue-and-groove plywood subfloor', 50, 'sheet', 32),
      ] },
      ...optionsOf(TINY_SLOTS.foundation, 'piers'),
    ] },
    TINY_SLOTS.framing,
    { ...TINY_SLOTS.siding, options: optionsOf(TINY_SLOTS.siding, 'lp', 't111', 'metal', 'boardbatten') },
    TINY_SLOTS.roofing,
    { id: 'door', label: 'Door', measure: 'one', options: [
      { id: 'sitebuilt', label: 'Site-built double door', tier: 1, hours: 600, note: 'Two plywood leaves on a 2×4 frame with strap hinges; wide enough for a mower', parts: [
        est('l', '2x4 x 8 ft stud (door frames)', 4.5, 'stud', 0.125),
        est('l', '3/4 in 4 x 8 ft exterior plywood (door leaves)', 55, 'sheet', 0.5),
        est('p', 'Heavy strap hinges, handles and a lockable hasp', 40, 'set', 1),
      ] },
      { id: 'prehung', label: 'Prehung steel door', tier: 2, note: '36 in insulated steel door in its own frame; seals and locks like a house door', parts: [
        est('f', '36 x 80 in prehung insulated steel exterior door', 300, 'door', 1),
      ] },
      { id: 'rollup', label: 'Roll-up door', tier: 3, hours: 300, note: '6 × 7 ft steel roll-up door for a workshop, cart or small tractor', parts: [
        est('f', '6 x 7 ft steel roll-up door with track and springs', 650, 'door', 1),
        est('l', '2x6 x 8 ft stud (door header and jambs)', 9, 'stud', 0.2),
      ] },
    ] },
    { ...TINY_SLOTS.windows, factor: 0.5, optional: true, options: optionsOf(TINY_SLOTS.windows, 'slider', 'vinyl') },
  ],
  always: TINY_ALWAYS,
};
