// Stand-ins for the stands and racks of food work, each drawn as its own thing rather than a table
// on legs: length along x, width along z, front toward +z; the props builder fits the result to
// the row's box.
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';

/** A drying rack: two A-frame ends, rails between them, cloths and herb bundles hung over them. */
function dryingRack(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const leg = 0.025;
  for (const x of [-l / 2 + leg, l / 2 - leg])
    for (const s of [-1, 1])
      k.segment('leg', row.colors[0], [x, 0, s * (w / 2 - leg)], [x, h - leg, 0], leg, 4);
  const rails: [number, number][] = [
    [h - leg, 0],
    [h * 0.62, w * 0.16],
    [h * 0.62, -w * 0.16],
  ];
  for (const [y, z] of rails)
    k.segment('rail', row.colors[0], [-l / 2, y, z], [l / 2, y, z], leg * 0.8, 4);
  // Cloths over the side rails, bundles hung head down from the top one.
  for (const [i, x] of [-l * 0.3, 0, l * 0.3].entries())
    k.solidBox(
      'cloth',
      i === 1 ? 'white' : row.colors[1],
      x,
      h * 0.62 - 0.2,
      w * 0.17,
      l * 0.22,
      0.4,
      0.015,
    );
  for (let i = 0; i < 6; i++) {
    const x = -l * 0.4 + (l * 0.8 * i) / 5;
    k.segment('string', 'oat', [x, h - leg, 0], [x, h - 0.12, 0], 0.006, 3);
    k.cylY('bundle', i % 2 ? 'veg' : 'sage', x, h - 0.42, 0, 0.07, 0.03, 0.3, 6);
  }
}

/** A goat milking stand: a raised deck on legs, a tall head yoke at one end, a feed pan before it. */
function milkingStand(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const deck = h * 0.33;
  k.solidBox('deck', row.colors[0], 0, deck - 0.025, 0, l, 0.05, w);
  for (const x of [-l / 2 + 0.04, l / 2 - 0.04])
    for (const z of [-w / 2 + 0.04, w / 2 - 0.04])
      k.solidBox('leg', row.colors[0], x, (deck - 0.05) / 2, z, 0.06, deck - 0.05, 0.06);
  const yx = l / 2 - 0.08;
  for (const z of [-w / 2 + 0.03, w / 2 - 0.03])
    k.solidBox('post', row.colors[0], yx, (h + deck) / 2, z, 0.07, h - deck, 0.06);
  for (const z of [-0.05, 0.05])
    k.solidBox(
      'yoke',
      row.colors[0],
      yx,
      deck + (h - deck) * 0.55,
      z,
      0.05,
      (h - deck) * 0.9,
      0.04,
    );
  k.solidBox('cap', row.colors[0], yx, h - 0.03, 0, 0.09, 0.06, w);
  k.cylY('pan', row.colors[1], l / 2 - 0.2, deck, 0, 0.11, 0.13, 0.1, 10);
  k.solidBox('step', row.colors[0], -l / 2 + 0.18, deck * 0.5, w / 2 - 0.06, 0.3, 0.04, 0.12);
}

/** A canning table: a table holding a big canner on its burner, a stockpot and rows of jars. */
function canningStation(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const top = h * 0.6;
  k.solidBox('top', row.colors[0], 0, top - 0.025, 0, l, 0.05, w);
  for (const x of [-l / 2 + 0.04, l / 2 - 0.04])
    for (const z of [-w / 2 + 0.04, w / 2 - 0.04])
      k.solidBox('leg', 'timber', x, (top - 0.05) / 2, z, 0.05, top - 0.05, 0.05);
  k.solidBox('burner', 'charcoal', -l * 0.3, top + 0.03, 0, 0.46, 0.06, 0.46);
  k.cylY('canner', row.colors[1], -l * 0.3, top + 0.06, 0, 0.21, 0.21, h - top - 0.1, 14);
  k.cylY('lid', row.colors[1], -l * 0.3, h - 0.04, 0, 0.21, 0.06, 0.04, 14);
  k.cylY('stockpot', row.colors[1], 0, top, -w * 0.1, 0.15, 0.15, 0.24, 12);
  for (let i = 0; i < 8; i++) {
    const x = l * 0.16 + (i % 4) * 0.11;
    const z = (i < 4 ? -1 : 1) * 0.12;
    k.cylY('jar', 'glass', x, top, z, 0.045, 0.045, 0.17, 8);
    k.cylY('ring', 'sun', x, top + 0.17, z, 0.045, 0.045, 0.02, 8);
  }
}

/** The forms drawn here, by the form name a props row gives. */
export const STAND_FORMS = { dryingRack, milkingStand, canningStation } satisfies Record<
  'dryingRack' | 'milkingStand' | 'canningStation',
  Draw
>;
