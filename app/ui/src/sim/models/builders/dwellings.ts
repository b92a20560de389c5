// Homes and outbuildings people live or wash in.
import { WARM_LAMP, type Vec3 } from '../palette';
import type { PartKit } from '../kit';
import { ringPoints, sphereCloud } from '../faces';
import type { ModelBuilder } from '../types';
import { cornerBoards, door, gable, model, wheel, windowPane, WINDOW_GLOW } from './shapes';

/** The shed cabin: 4.2 x 3.2 m walls, a steep roof, a deck and a porch. The kit is the building
 * only, so its roof is bare: panels and a stove with its chimney are products of their own. */
function cabin(k: PartKit): void {
  k.prism('wall', 'wall', [[-1.6, 0], [1.6, 0], [1.6, 2.35], [0, 3.49], [-1.6, 2.35]], -2.1, 2.1);
  for (const s of [1, -1]) k.prism('roof', 'roof', [[s * 1.95, 2.116], [0, 3.7], [0, 3.52], [s * 1.95, 1.936]], -2.45, 2.45);
  k.solidBox('roof', 'roof', 0, 3.64, 0, 4.9, 0.2, 0.32);
  k.solidBox('deck', 'deck', 0, 0.15, 2.45, 4.2, 0.3, 1.7);
  k.solidBox('step', 'step', -0.9, 0.08, 3.6, 1.3, 0.16, 0.6);
  for (const x of [-1.85, 1.85]) {
    k.solidBox('post', 'post', x, 1.05, 3.1, 0.18, 1.5, 0.18);
    k.solidBox('lamp', 'lamp', x, 1.74, 3.1, 0.16, 0.14, 0.16, 1);
    k.light([x, 1.62, 3.1], WARM_LAMP, 2.2);
  }
  k.prism('roof', 'roof', [[1.55, 2.05], [3.45, 1.78], [3.45, 1.66], [1.55, 1.93]], -2.25, 2.25);
  k.solidBox('door', 'door', -0.9, 1.15, 1.63, 0.85, 1.7, 0.08);
  k.solidBox('glass', 'glass', 1, 1.5, 1.63, 0.9, 0.8, 0.08, WINDOW_GLOW);
  k.solidBox('glass', 'glass', 2.13, 1.5, -0.3, 0.08, 0.8, 0.8, WINDOW_GLOW);
}

/** A gabled house with a front door and windows, the front facing +z. */
function house(k: PartKit, len: number, width: number, wall: number, ridge: number, wallColor: string, roofColor: string, base = 0): void {
  if (base > 0) k.solidBox('foundation', 'concrete', 0, base / 2, 0, len, base, width);
  gable(k, { len, width, wall, ridge, wallColor, roofColor, base });
  cornerBoards(k, len, width, base, base + wall);
  const zf = width / 2 + 0.03;
  door(k, -len * 0.2, zf, 0.95, 2.05, true, base, 1.6);
  for (const x of [len * 0.12, len * 0.32, -len * 0.38]) windowPane(k, x, base + 1.5, zf, 1, 1.1, true);
  windowPane(k, len / 2 + 0.03, base + 1.5, 0, 1, 1.1, false);
  if (base > 0.15) k.solidBox('step', 'step', -len * 0.2, base / 2, zf + 0.35, 1.2, base, 0.6);
}

function tinyhouse(k: PartKit): void {
  const deck = 0.6;
  k.solidBox('trailer', 'iron', 0, deck - 0.1, 0, 7.3, 0.2, 2.4);
  k.turnedBox('hitch', 'iron', [4.05, deck - 0.2, 0], [1.2, 0.12, 0.12], [0, 0, 0]);
  for (const x of [-0.45, 0.45]) for (const z of [-1.05, 1.05]) wheel(k, x, z, 0.36, 0.22);
  gable(k, { len: 7.3, width: 2.55, wall: 2.75, ridge: 3.5, base: deck, wallColor: 'cedar', roofColor: 'slate', overhang: 0.15 });
  door(k, -2, 1.32, 0.8, 1.95, true, deck, 1.2);
  windowPane(k, 0.6, deck + 1.5, 1.32, 1.4, 0.9, true);
  windowPane(k, 2.6, deck + 1.5, 1.32, 0.7, 0.9, true);
  windowPane(k, 3.68, deck + 2.2, 0, 0.8, 0.6, false);
  k.solidBox('step', 'step', -2, 0.3, 1.75, 0.9, 0.25, 0.5);
}

function yurt(k: PartKit): void {
  const r = 3.05;
  k.solidFromPoints('wall', 'canvas', ringPoints(0, 0, 0, r, r, 2, 16));
  k.solidFromPoints('roof', 'canvasDark', [...ringPoints(0, 2, 0, r + 0.15, 0.55, 1.05, 16)]);
  k.cylY('roof', 'glass', 0, 3.05, 0, 0.55, 0.45, 0.15, 12, WINDOW_GLOW);
  door(k, 0, r + 0.02, 0.9, 1.8, true, 0, 1.4);
  k.solidBox('deck', 'deck', 0, 0.08, r + 0.6, 1.6, 0.16, 1);
}

function belltent(k: PartKit): void {
  const r = 2.5;
  k.solidFromPoints('wall', 'canvas', ringPoints(0, 0, 0, r, r, 0.6, 16));
  k.solidFromPoints('roof', 'canvas', [...ringPoints(0, 0.6, 0, r, 0.05, 2.4, 16)]);
  k.segment('post', 'post', [0, 0, 0], [0, 3.15, 0], 0.03, 5);
  k.prism('door', 'canvasDark', [[r - 0.05, 0], [r + 0.45, 0], [r - 0.05, 1.6]], -0.45, 0.45);
  k.light([0, 1.2, 0], WARM_LAMP, 0.9);
}

function hobbit(k: PartKit): void {
  k.solidFromPoints('wall', 'grass', sphereCloud([0, 0, -0.5], [5, 3.2, 4.2], 5, 14).filter((p) => p[1] >= 0).concat(ringPoints(0, 0, -0.5, 5, 5, 0, 14).map((p) => [p[0], 0, p[2] * 0.84] as Vec3)));
  k.prism('wall', 'stone', [[3.3, 0], [3.9, 0], [3.9, 2.4], [3.3, 2.6]], -2.6, 2.6);
  k.solidFromPoints('door', 'door', ringPoints(0, 0, 3.93, 0.55, 0.55, 1.7, 12).map((p) => [p[0], p[1], 3.93 + (p[2] - 3.93) * 0.1] as Vec3));
  windowPane(k, -1.6, 1.4, 3.93, 0.8, 0.8, true);
  windowPane(k, 1.6, 1.4, 3.93, 0.8, 0.8, true);
  k.solidBox('lamp', 'lamp', 0.9, 2, 4, 0.14, 0.16, 0.14, 1);
  k.light([0.9, 1.9, 4.1], WARM_LAMP, 1.4);
}

function earthship(k: PartKit): void {
  k.prism('wall', 'grass', [[-4, 0], [2, 0], [2, 3.2], [-4, 3.6], [-4.8, 0.2]], -6, 6);
  for (const x of [-6.6, 6.6]) k.prism('wall', 'cob', [[-4.6, 0], [2.4, 0], [2.4, 2.6], [-4, 3.2]], x - 0.6, x + 0.6);
  k.turnedBox('glass', 'glass', [0, 1.8, 3.1], [12, 3.6, 0.1], [-22, 0, 0], WINDOW_GLOW);
  k.prism('wall', 'cob', [[2, 0], [3.9, 0], [3.9, 0.6], [2, 0.6]], -6, 6);
  k.solidBox('roof', 'slate', 0, 3.45, -0.8, 12.4, 0.2, 6);
  door(k, -3.5, 3.7, 0.9, 2, true, 0, 1.4);
  for (const x of [-4.5, -1.5, 1.5, 4.5]) k.solidBox('deck', 'tire', x, 0.15, -4.2, 0.8, 0.3, 0.8);
}

function shed(k: PartKit): void {
  gable(k, { len: 3, width: 2.4, wall: 2.1, ridge: 2.75, wallColor: 'sage', roofColor: 'slate', overhang: 0.15 });
  k.solidBox('door', 'door', 0, 0.95, 1.23, 1.2, 1.85, 0.06);
  k.solidBox('trim', 'trim', 0, 1.9, 1.24, 1.3, 0.08, 0.06);
  windowPane(k, 1.53, 1.5, 0, 0.6, 0.5, false);
}

function outhouse(k: PartKit): void {
  k.solidBox('wall', 'plank', 0, 1.05, 0, 1.2, 2.1, 1.2);
  k.turnedBox('roof', 'roof', [0, 2.22, -0.05], [1.45, 0.06, 1.55], [-12, 0, 0]);
  k.solidBox('door', 'door', 0, 0.95, 0.62, 0.75, 1.8, 0.05);
  k.solidBox('trim', 'trim', 0, 1.75, 0.65, 0.14, 0.2, 0.02);
  k.solidBox('lamp', 'lamp', 0.45, 2, 0.66, 0.12, 0.14, 0.12, 1);
  k.light([0.45, 1.95, 0.75], WARM_LAMP, 0.9);
}

function canvasouthouse(k: PartKit): void {
  for (const x of [-0.55, 0.55]) for (const z of [-0.55, 0.55]) k.segment('post', 'frame', [x, 0, z], [x, 2.05, z], 0.02, 4);
  k.solidBox('wall', 'canvas', 0, 1.1, 0, 1.12, 1.9, 1.12);
  k.solidBox('roof', 'canvasDark', 0, 2.08, 0, 1.2, 0.06, 1.2);
  k.solidBox('door', 'canvasDark', 0, 0.95, 0.57, 0.7, 1.7, 0.02);
  k.solidBox('seat', 'poly', 0, 0.22, -0.2, 0.45, 0.44, 0.5);
}

/** The tent alone: its stove and pipe are a product of their own. */
function walltent(k: PartKit): void {
  k.solidBox('wall', 'canvas', 0, 0.6, 0, 4.3, 1.2, 3);
  k.prism('roof', 'canvas', [[-1.6, 1.15], [1.6, 1.15], [0, 2.6]], -2.2, 2.2);
  k.prism('door', 'canvasDark', [[1.51, 0], [1.55, 0], [1.55, 2.2], [1.51, 2.2]], -0.5, 0.5);
  k.light([0, 1.7, 0], WARM_LAMP, 1);
}

function bathhouse(k: PartKit): void {
  k.solidBox('foundation', 'concrete', 0, 0.1, 0, 3, 0.2, 2.4);
  gable(k, { len: 3, width: 2.4, wall: 2.3, ridge: 3, base: 0.2, wallColor: 'cedar', roofColor: 'roof', overhang: 0.25 });
  door(k, -0.6, 1.23, 0.8, 1.95, true, 0.2, 1.4);
  windowPane(k, 0.8, 2, 1.23, 0.7, 0.35, true);
  k.cylY('chimney', 'chimney', 0.9, 2.6, -0.6, 0.08, 0.08, 0.9, 8);
}

function barnhouse(k: PartKit): void {
  house(k, 21.9, 7.9, 3.6, 7.4, 'barn', 'slate', 0.3);
  for (const x of [-6, 6]) k.solidBox('door', 'door', x, 1.6, 3.99, 3, 2.6, 0.1);
}

function barndo(k: PartKit): void {
  gable(k, { len: 18.3, width: 12.2, wall: 4.3, ridge: 6.3, wallColor: 'steel', roofColor: 'charcoal', overhang: 0.3 });
  k.solidBox('door', 'galv', 5.5, 1.8, 6.13, 3.6, 3.6, 0.1);
  door(k, -4, 6.13, 0.95, 2.1, true, 0, 1.6);
  for (const x of [-6.5, -1.5, 1.5]) windowPane(k, x, 1.5, 6.13, 1.2, 1.2, true);
  k.solidBox('roof', 'charcoal', -4, 2.9, 7.6, 8, 0.12, 3);
  for (const x of [-7.6, -0.4]) k.segment('post', 'post', [x, 0, 8.9], [x, 2.85, 8.9], 0.09, 6);
}

function roundhouse(k: PartKit): void {
  const r = 7.9;
  k.solidFromPoints('wall', 'cob', ringPoints(0, 0, 0, r, r, 3, 20));
  k.solidFromPoints('roof', 'roof', ringPoints(0, 3, 0, r + 0.6, 0.6, 2.9, 20).concat([[0, 6.05, 0]]));
  door(k, 0, r + 0.02, 1, 2.1, true, 0, 1.6);
  for (const a of [40, 140, 220, 320]) {
    const t = (a * Math.PI) / 180;
    k.turnedBox('glass', 'glass', [Math.sin(t) * (r + 0.02), 1.6, Math.cos(t) * (r + 0.02)], [1.2, 1.1, 0.08], [0, a, 0], WINDOW_GLOW);
  }
}

function domehome(k: PartKit): void {
  const r = 3.66;
  k.solidFromPoints('wall', 'white', sphereCloud([0, 0, 0], r, 6, 14).filter((p) => p[1] >= 0).concat(ringPoints(0, 0, 0, r, r, 0, 14).slice(0, 14)));
  k.solidBox('door', 'door', 0, 1, r - 0.02, 0.9, 2, 0.3);
  k.solidBox('trim', 'trim', 0, 2.05, r - 0.05, 1.3, 0.1, 0.6);
  k.turnedBox('glass', 'glass', [0, 2.8, 2.2], [1.2, 0.8, 0.08], [-40, 0, 0], WINDOW_GLOW);
  k.light([0.7, 2, r + 0.1], WARM_LAMP, 1.2);
}

function farmhouse(k: PartKit, storeys: 1 | 2): void {
  const len = storeys === 1 ? 14 : 11;
  const width = storeys === 1 ? 9 : 8;
  const wall = storeys === 1 ? 3 : 5.8;
  house(k, len, width, wall, wall + (storeys === 1 ? 3 : 2.8), 'white', 'slate', 0.4);
  if (storeys === 2) for (const x of [-3, 0.5, 3.5]) windowPane(k, x, 4.4, width / 2 + 0.03, 1, 1.1, true);
  k.solidBox('deck', 'deck', 0, 0.2, width / 2 + 1.2, len * 0.8, 0.4, 2.4);
  k.turnedBox('roof', 'slate', [0, 3.2, width / 2 + 1.25], [len * 0.82, 0.1, 2.6], [8, 0, 0]);
  for (const x of [-len * 0.38, -len * 0.13, len * 0.13, len * 0.38]) k.segment('post', 'trim', [x, 0.4, width / 2 + 2.3], [x, 3.05, width / 2 + 2.3], 0.08, 6);
  k.solidBox('chimney', 'stone', len * 0.3, wall + 1.8, -1.5, 0.8, 3.6, 0.8);
}

export const DWELLINGS: Record<string, ModelBuilder> = {
  cabin: model('Shed cabin', cabin),
  // The kit is the building: no stove, so no chimney.
  vtcottage: model('Cabin kit: Vermont Cottage B 16×20', (k) => {
    house(k, 6.1, 4.9, 2.5, 5.1, 'timber', 'roof', 0.3);
    k.solidBox('deck', 'deck', 0, 0.2, 3.3, 6.1, 0.4, 1.8);
    k.turnedBox('roof', 'roof', [0, 2.75, 3.3], [6.3, 0.1, 2], [12, 0, 0]);
  }),
  modular: model('Small modular home', (k) => {
    house(k, 12, 4.3, 2.6, 3.7, 'sage', 'slate', 0.6);
  }),
  tinyhouse: model('Tiny house on wheels', tinyhouse),
  yurt: model('Yurt', yurt),
  belltent: model('Bell tent', belltent),
  hobbit: model('Earth-berm house', hobbit),
  earthship: model('Earthship', earthship),
  shed: model('Storage shed', shed),
  outhouse: model('Outhouse', outhouse),
  canvasouthouse: model('Canvas outhouse', canvasouthouse),
  walltent: model('Canvas wall tent', walltent),
  bathhouse: model('Bathhouse', bathhouse),
  barnhouse: model('Barnhouse (72 x 26 ft)', barnhouse),
  barndo: model('Barndominium (40 x 60 ft)', barndo),
  roundhouse: model('Round home (52 ft)', roundhouse),
  domehome: model('Dome home (Pacific Domes 24 ft)', domehome),
  farmhouse1: model('Farmhouse, one storey', (k) => farmhouse(k, 1)),
  farmhouse2: model('Farmhouse, two storeys', (k) => farmhouse(k, 2)),
  deck: model('Deck + shade sail', (k) => {
    k.solidBox('deck', 'deck', 0, 0.25, 0, 4, 0.5, 4);
    const posts: Vec3[] = [[-2.2, 0, -2.2], [2.2, 0, -2.2], [2.2, 0, 2.2], [-2.2, 0, 2.2]];
    const tops = [2.9, 2.3, 2.9, 2.3];
    posts.forEach((p, i) => k.segment('post', 'post', p, [p[0], tops[i], p[2]], 0.06, 6));
    k.thicken('sail', 'canvas', posts.map((p, i) => [p[0] * 0.97, tops[i] - 0.05, p[2] * 0.97] as Vec3), 0.02);
    k.solidBox('step', 'step', 0, 0.12, 2.3, 1.2, 0.24, 0.6);
  }),
};
