// What a model's roof is made of, where that decides what can be fixed to it.

/**
 * Models roofed in earth, turf or canvas, or shaped as a curved shell: the roof has an area and
 * sheds rain, but takes neither a gutter nor panels.
 */
export const BARE_ROOFS: ReadonlySet<string> = new Set([
  'hobbit',
  'earthberm',
  'turfhouse',
  'wofati',
  'yurt',
  'belltent',
  'tipi',
  'walltent',
  'domehome',
  'geodome',
  'canvasouthouse',
  'hammockCamp',
]);
