// The small cabin build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';
import { TINY_ALWAYS, TINY_SLOTS } from './tinyhome';

export const cabin: ConfigurableBuild = {
  id: 'cabin',
  name: 'Small cabin',
  category: 'Shelter',
  builder: 'cabin',
  about: 'A small framed cabin on a foundation: walls, roof, windows, insulation and finishes.',
  size: { shape: 'box', l: [12, 24, 20, 2], w: [10, 16, 14, 2], h: [7.5, 9, 8, 0.5] },
  hours: { base: 300, per: 200, measure: 'floor' },
  rate: 65,
  outputs: ['shelter'],
  basis: 'Every slot option is the tiny home\'s record, with the prices seen at the named stores in October 2026, and so are the roof framing and fixings; the quantities are our take-off from this cabin\'s size (insulation for walls, roof and floor, interior lining for walls and ceiling). Seen prices move, so check them before you order.',
  checked: '',
  slots: [
    { id: 'foundation', label: 'Foundation', measure: 'floor', options: TINY_SLOTS.foundation.options },
    TINY_SLOTS.framing, TINY_SLOTS.sheathing, TINY_SLOTS.wrap, TINY_SLOTS.siding, TINY_SLOTS.roofing,
    { ...TINY_SLOTS.insulation, factor: 2 },
    TINY_SLOTS.windows, TINY_SLOTS.door,
    { ...TINY_SLOTS.interior, factor: 1.5 },
    TINY_SLOTS.flooring, TINY_SLOTS.wiring, TINY_SLOTS.plumbing,
  ],
  always: TINY_ALWAYS,
};
