// Place names: inside their shape, measured, the larger first, the short form where the long one
// doesn't fit, none overlapping, and the selected county's always.
import { describe, expect, it } from 'vitest';
import { placeLabels, type PlaceLabel } from './labels';

// Frame units are screen pixels times two (the map at half size).
const view = { toScreen: (x: number, y: number): [number, number] => [x / 2, y / 2] };
const measure = (text: string) => text.length * 6;

function label(
  key: string,
  text: string,
  x: number,
  y: number,
  w: number,
  area: number,
  short?: string,
): PlaceLabel {
  return { key, text, short, x, y, w, h: 60, area };
}

describe('placeLabels', () => {
  it.each([
    ['a name that fits its shape', [label('TX', 'Texas', 100, 100, 200, 9)], ['Texas']],
    ['a small state by its code', [label('RI', 'Rhode Island', 100, 100, 40, 1, 'RI')], ['RI']],
    [
      'a shape too narrow for either',
      [label('DC', 'District of Columbia', 100, 100, 10, 1, 'DC')],
      [],
    ],
    [
      'two names in one place: the larger place wins',
      [
        label('CT', 'Connecticut', 100, 100, 200, 2),
        label('MA', 'Massachusetts', 110, 104, 200, 3),
      ],
      ['Massachusetts'],
    ],
    [
      'two names apart',
      [label('A', 'Alpha', 100, 100, 200, 2), label('B', 'Bravo', 100, 200, 200, 3)],
      ['Bravo', 'Alpha'],
    ],
  ])('%s', (_, labels, texts) => {
    expect(placeLabels(labels, view, measure, 14).map((p) => p.text)).toEqual(texts);
  });

  it('places the selected county first, whatever its fit, and keeps others off it', () => {
    const sevier = label('47155', 'Sevier', 100, 100, 4, 1);
    const knox = label('47093', 'Knox', 104, 100, 200, 9);
    const placed = placeLabels([knox, sevier], view, measure, 14, [sevier]);
    expect(placed.map((p) => [p.key, p.x, p.y])).toEqual([['47155', 50, 50]]);
  });
});
