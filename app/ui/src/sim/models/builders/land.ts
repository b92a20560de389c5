// Crops, trees, animals and the garden's structures.
import type { Vec3 } from '../palette';
import type { PartKit } from '../kit';
import { coneCloud, ellipsoidPoints, ringPoints } from '../faces';
import type { ModelBuilder } from '../types';
import { animal, bird, conifer, cropBed, door, drum, gable, model, roundTree, windowPane } from './shapes';
import { herdAnimals, herdGrounds } from './herd-animals';

/** A leafy plant: a jittered blob of radius r and height h standing at (x, y0, z). */
/** A rounded bush; `part` names its material in the model file (the garden's plants hide by it). */
function bush(k: PartKit, x: number, z: number, r: number, h: number, color: string, y0 = 0, part = 'foliage'): void {
  k.solidFromPoints(part, color, ellipsoidPoints(k.rng, [x, y0 + h / 2, z], [r, h / 2, r], 14, 0.15).concat([[x, y0, z]]));
}

/** Fruits dotted over a crown. */
function fruits(k: PartKit, x: number, z: number, cy: number, r: number, n: number, color: string, size: number): void {
  for (let i = 0; i < n; i++) {
    const a = k.rng() * Math.PI * 2;
    const y = (k.rng() - 0.3) * r;
    k.ball('fruit', color, [x + Math.cos(a) * r * 0.92, cy + y, z + Math.sin(a) * r * 0.92], size);
  }
}

function crop(label: string, len: number, width: number, rows: number, per: number, plant: (k: PartKit, x: number, z: number) => void): ModelBuilder {
  return model(label, (k) => cropBed(k, len, width, rows, per, (x, z) => plant(k, x, z)));
}

function stalk(k: PartKit, x: number, z: number, h: number, color: string): void {
  const lean = (k.rng() - 0.5) * 0.1;
  k.segment('stem', color, [x, 0.2, z], [x + lean, 0.2 + h, z + lean], 0.025, 4);
}

function fruitTree(k: PartKit, top: number, r: number, crown: string, fruit: string): void {
  roundTree(k, 0, 0, top * 0.35, r, top, crown, 0.1 + top * 0.012);
  fruits(k, 0, 0, top - r, r, 9, fruit, 0.06);
}

/** A wire run between x0 and x1, `half` either side of the middle: corner posts, top rails and wire strands. */
function run(k: PartKit, x0: number, x1: number, half: number, h: number): void {
  const corners: [number, number][] = [[x0, -half], [x1, -half], [x1, half], [x0, half]];
  for (const [x, z] of corners) k.segment('post', 'post', [x, 0, z], [x, h, z], 0.035, 4);
  corners.forEach(([x, z], i) => {
    const [nx, nz] = corners[(i + 1) % 4];
    for (const y of [0.35, 0.7, h]) k.segment('wire', 'cage', [x, y, z], [nx, y, nz], 0.008, 3);
  });
}

function fence(k: PartKit, len: number, h: number): void {
  for (const x of [-len / 2, 0, len / 2]) k.solidBox('post', 'post', x, h / 2 + 0.05, 0, 0.1, h + 0.1, 0.1);
  for (const y of [h * 0.3, h * 0.65, h * 0.95]) k.solidBox('rail', 'wood', 0, y, 0.06, len, 0.09, 0.03);
}

export const LAND: Record<string, ModelBuilder> = {
  tomato: crop('Tomatoes', 3, 1, 2, 4, (k, x, z) => {
    k.segment('stake', 'wood', [x, 0.2, z], [x, 1.7, z], 0.015, 4);
    bush(k, x, z, 0.28, 1.3, 'foliage2', 0.2);
    fruits(k, x, z, 0.9, 0.28, 3, 'tomato', 0.05);
  }),
  corn: crop('Sweet corn', 3, 3, 4, 6, (k, x, z) => {
    stalk(k, x, z, 1.8, 'veg');
    k.ball('tassel', 'oat', [x, 2.05, z], [0.05, 0.08, 0.05]);
    k.turnedBox('leaf', 'veg', [x + 0.2, 1.2, z], [0.45, 0.02, 0.08], [0, k.rng() * 360, -20]);
  }),
  potato: crop('Potatoes', 3, 1.2, 2, 5, (k, x, z) => bush(k, x, z, 0.25, 0.35, 'foliage3', 0.2)),
  squash: model('Squash and pumpkins', (k) => {
    k.solidBox('soil', 'soil', 0, 0.05, 0, 3, 0.1, 3);
    for (let i = 0; i < 7; i++) bush(k, -1.1 + (i % 3) * 1.1, -1 + Math.floor(i / 3) * 1, 0.45, 0.45, 'foliage3', 0.1);
    for (let i = 0; i < 5; i++) k.ball('fruit', 'orange', [-1.2 + i * 0.6, 0.25, 1.1 - (i % 2) * 0.4], [0.2, 0.16, 0.2]);
  }),
  beans: model('Beans', (k) => {
    k.solidBox('soil', 'soil', 0, 0.1, 0, 3, 0.2, 0.6);
    for (const x of [-1.4, 0, 1.4]) k.segment('post', 'wood', [x, 0.2, 0], [x, 1.9, 0], 0.025, 4);
    k.solidBox('net', 'foliage2', 0, 1.05, 0, 2.8, 1.6, 0.12);
    for (let i = 0; i < 6; i++) bush(k, -1.25 + i * 0.5, 0, 0.22, 1.5, 'veg', 0.25);
  }),
  greens: crop('Leafy greens', 2.4, 1.2, 3, 6, (k, x, z) => bush(k, x, z, 0.14, 0.22, 'leaf', 0.2)),
  pepper: crop('Peppers', 2.4, 1, 2, 5, (k, x, z) => {
    bush(k, x, z, 0.2, 0.55, 'foliage2', 0.2);
    fruits(k, x, z, 0.45, 0.2, 2, k.rng() > 0.5 ? 'tomato' : 'sun', 0.04);
  }),
  garlic: crop('Garlic and onions', 2.4, 1, 3, 8, (k, x, z) => stalk(k, x, z, 0.4, 'sage')),
  sweetpotato: crop('Sweet potatoes', 3, 1.2, 2, 4, (k, x, z) => bush(k, x, z, 0.35, 0.3, 'foliage', 0.2)),
  okra: crop('Okra', 2.4, 1, 2, 4, (k, x, z) => {
    stalk(k, x, z, 1.3, 'foliage2');
    bush(k, x, z, 0.25, 0.6, 'foliage3', 0.9);
  }),
  apple: model('Apple tree', (k) => fruitTree(k, 4.2, 2, 'foliage', 'tomato')),
  peach: model('Peach tree', (k) => fruitTree(k, 3.5, 1.7, 'foliage2', 'orange')),
  citrus: model('Citrus tree', (k) => fruitTree(k, 3, 1.4, 'foliage', 'sun')),
  blueberry: model('Blueberries', (k) => {
    k.solidBox('soil', 'compost', 0, 0.05, 0, 3, 0.1, 1);
    for (const x of [-1, 0, 1]) {
      bush(k, x, 0, 0.45, 1.4, 'foliage2', 0.1);
      fruits(k, x, 0, 0.8, 0.42, 4, 'cell', 0.03);
    }
  }),
  grain: model('Wheat and oats', (k) => {
    k.solidBox('soil', 'soil', 0, 0.04, 0, 4, 0.08, 4);
    for (let i = 0; i < 16; i++) k.solidBox('grain', i % 2 ? 'oat' : 'sun', -1.5 + (i % 4), 0.45, -1.5 + Math.floor(i / 4), 0.95, 0.8 + k.rng() * 0.15, 0.95);
  }),
  hens: model('Laying hens', (k) => {
    const spots: [number, number][] = [[0, 0], [0.6, 0.4], [-0.5, 0.5], [0.3, -0.6], [-0.6, -0.4]];
    spots.forEach(([x, z], i) => bird(k, x, z, k.rng() * 360, i % 2 ? 'hen2' : 'hen', 0.42, false));
  }),
  ducks: model('Ducks', (k) => {
    const spots: [number, number][] = [[0, 0], [0.7, 0.3], [-0.6, 0.4], [0.2, -0.6]];
    spots.forEach(([x, z]) => bird(k, x, z, k.rng() * 360, 'white', 0.45, true));
  }),
  sheep: model('Sheep', (k) => {
    // A hay rack the flock feeds at.
    k.cylY('feeder', 'wood', 0.95, 0, -0.05, 0.28, 0.3, 0.7, 10);
    herdAnimals(k, 'sheep');
  }),
  cattle: model('Cattle', (k) => animal(k, 0, 0, 0, { len: 2.5, height: 1.45, body: 'hen2', head: 'white' })),
  rabbits: model('Rabbits', (k) => {
    k.solidBox('cage', 'wood', 0, 0.75, 0, 1.8, 0.7, 0.8);
    k.solidBox('cage', 'cage', 0, 0.75, 0.41, 1.6, 0.55, 0.02);
    k.turnedBox('roof', 'roof', [0, 1.17, 0], [1.95, 0.06, 1], [-8, 0, 0]);
    for (const x of [-0.85, 0.85]) for (const z of [-0.35, 0.35]) k.segment('leg', 'wood', [x, 0, z], [x, 0.4, z], 0.03, 4);
    for (const x of [-0.5, 0.4]) {
      k.ball('rabbit', 'oat', [x, 0.12, 0.8], [0.16, 0.1, 0.1]);
      k.ball('rabbit', 'oat', [x + 0.14, 0.2, 0.8], 0.06);
    }
  }),
  beehives: model('Beehives', (k) => {
    for (const x of [-0.45, 0.45]) {
      k.solidBox('stand', 'wood', x, 0.15, 0, 0.5, 0.3, 0.55);
      for (let i = 0; i < 3; i++) k.solidBox('box', i % 2 ? 'white' : 'sun', x, 0.42 + i * 0.24, 0, 0.42, 0.24, 0.5);
      k.solidBox('lid', 'galv', x, 1.17, 0, 0.47, 0.06, 0.55);
    }
  }),
  bed: model('Raised bed', (k) => {
    for (const s of [1, -1]) {
      k.solidBox('plank', 'wood', 0, 0.2, s * 0.58, 2.4, 0.4, 0.05);
      k.solidBox('plank', 'wood', s * 1.18, 0.2, 0, 0.05, 0.4, 1.2);
    }
    k.solidBox('soil', 'soil', 0, 0.18, 0, 2.3, 0.36, 1.1);
    for (let i = 0; i < 6; i++) bush(k, -0.9 + (i % 3) * 0.9, i < 3 ? -0.28 : 0.28, 0.2, 0.3, 'leaf', 0.36, i % 2 ? 'leaf2' : 'leaf');
  }),
  marketrow: model('Market row, 100 ft', (k) => {
    k.solidBox('soil', 'soil', 0, 0.08, 0, 30.5, 0.16, 0.75);
    for (let i = 0; i < 20; i++) bush(k, -14.5 + i * 1.53, 0, 0.3, 0.35, i % 2 ? 'leaf' : 'veg', 0.16, i % 2 ? 'potatoLeaf' : 'beanLeaf');
  }),
  coop: model('Chicken coop', (k) => {
    gable(k, { len: 1.6, width: 1.2, wall: 1.3, ridge: 1.75, base: 0.5, wallColor: 'barn', roofColor: 'roof', overhang: 0.12 });
    for (const x of [-0.7, 0.7]) for (const z of [-0.5, 0.5]) k.segment('leg', 'wood', [x, 0, z], [x, 0.5, z], 0.04, 4);
    run(k, -2.55, -0.88, 0.86, 1);
    k.turnedBox('ramp', 'wood', [-0.1, 0.28, 0.85], [0.3, 0.03, 0.7], [45, 0, 0]);
    door(k, 0, 0.62, 0.45, 0.6, true, 0.8);
    k.solidBox('box', 'wood', 0.97, 0.9, 0, 0.35, 0.35, 0.9);
    drum(k, 1.17, 0.2, 0.13, 0.35, 'galv');
    herdAnimals(k, 'coop');
  }),
  greenhouse: model('Greenhouse', (k) => {
    k.solidBox('foundation', 'wood', 0, 0.1, 0, 6, 0.2, 3);
    gable(k, { len: 6, width: 3, wall: 1.9, ridge: 2.6, base: 0.2, wallColor: 'film', roofColor: 'film', overhang: 0.05, thick: 0.04 });
    for (const x of [-3, -1.5, 0, 1.5, 3]) k.prism('frame', 'frame', [[-1.52, 0.2], [1.52, 0.2], [1.52, 2.12], [0, 2.83], [-1.52, 2.12]], x - 0.03, x + 0.03);
    k.solidBox('door', 'frame', 3.03, 1.1, 0, 0.04, 1.8, 0.85);
    for (const z of [-0.9, 0.9]) k.solidBox('bench', 'wood', 0, 0.75, z, 5.2, 0.06, 0.6);
  }),
  pine: model('Pine tree', (k) => conifer(k, 0, 0, 5, 1.5, 4)),
  pineTall: model('Tall pine', (k) => conifer(k, 0, 0, 7.5, 2, 5)),
  rocks: model('Rocks', (k) => {
    for (const [x, z, r] of [[0, 0, 0.5], [0.7, 0.3, 0.32], [-0.55, 0.35, 0.28], [0.2, -0.5, 0.22]] as const) {
      k.solidFromPoints('rock', 'rock', ellipsoidPoints(k.rng, [x, r * 0.45, z], [r, r * 0.7, r * 0.85], 12, 0.2).map((p) => [p[0], Math.max(0, p[1]), p[2]] as Vec3));
    }
  }),
  fence: model('Fence segment', (k) => fence(k, 2.4, 1.2)),
  fruitguild: model('Fruit-tree guild', (k) => {
    k.cylY('mulch', 'compost', 0, 0, 0, 2.5, 2.4, 0.08, 16);
    fruitTree(k, 3.8, 1.7, 'foliage', 'tomato');
    for (let i = 0; i < 8; i++) {
      const a = (i / 8) * Math.PI * 2;
      bush(k, Math.cos(a) * 1.9, Math.sin(a) * 1.9, 0.3, i % 2 ? 0.5 : 0.8, i % 2 ? 'bloom' : 'foliage3', 0.08);
    }
  }),
  compostbays: model('Compost bays', (k) => {
    for (const x of [-1.8, -0.6, 0.6, 1.8]) k.solidBox('plank', 'wood', x, 0.5, 0, 0.06, 1, 1.2);
    k.solidBox('plank', 'wood', 0, 0.5, -0.6, 3.66, 1, 0.06);
    for (const x of [-1.2, 0, 1.2]) k.solidFromPoints('compost', 'compost', coneCloud(k.rng, x, 0, 0, 0.55, 0.75, 6, 0.05));
  }),
  bsf: model('BSF larvae bin', (k) => {
    k.solidBox('bin', 'charcoal', 0, 0.35, 0, 0.8, 0.5, 0.5);
    k.turnedBox('lid', 'lid', [0, 0.63, 0], [0.84, 0.04, 0.54], [0, 0, 0]);
    for (const x of [-0.35, 0.35]) for (const z of [-0.2, 0.2]) k.segment('leg', 'frame', [x, 0, z], [x, 0.1, z], 0.03, 4);
    k.turnedBox('ramp', 'charcoal', [0.48, 0.45, 0], [0.25, 0.03, 0.3], [0, 0, 40]);
  }),
  biochar: model('Biochar kiln', (k) => {
    k.cylY('kiln', 'iron', 0, 0, 0, 0.6, 0.45, 0.7, 12);
    k.cylY('flame', 'flame', 0, 0.68, 0, 0.38, 0.05, 0.35, 8, 1);
    k.light([0, 0.9, 0], [1, 0.55, 0.2], 1.6, 'fire');
  }),
  jlf: model('Liquid fertiliser drums', (k) => {
    drum(k, -0.35, 0, 0.29, 0.88, 'bag');
    drum(k, 0.35, 0, 0.29, 0.88, 'barrel');
  }),
  pigs: model('Kunekune pigs', (k) => {
    // An A-frame ark and a trough beside it.
    k.prism('roof', 'roof', [[-0.95, 0], [0.95, 0], [0, 1.1]], -2.1, -0.15);
    k.solidBox('trough', 'galv', 0.3, 0.12, 1, 0.36, 0.24, 1);
    herdAnimals(k, 'pigs');
  }),
  goats: model('Dwarf goats', (k) => {
    // A lean-to shed, a hay feeder and a spool to climb.
    k.solidBox('wall', 'barn', -1.1, 0.5, 0, 1.3, 1, 1.84);
    k.turnedBox('roof', 'roof', [-1.1, 1.08, 0], [1.45, 0.05, 2], [0, 0, 8]);
    k.cylY('feeder', 'wood', 0.2, 0, -1, 0.3, 0.32, 0.6, 10);
    herdGrounds(k, 'goats');
    herdAnimals(k, 'goats');
  }),
  pond: model('Pond', (k) => {
    k.solidFromPoints('water', 'water', ringPoints(0, -0.05, 0, 2, 2, 0.1, 14).map((p) => [p[0], p[1], p[2] * 0.75] as Vec3));
    for (let i = 0; i < 10; i++) {
      const a = (i / 10) * Math.PI * 2;
      k.solidFromPoints('rock', 'stone', ellipsoidPoints(k.rng, [Math.cos(a) * 2.05, 0.08, Math.sin(a) * 1.55], [0.22, 0.14, 0.18], 9, 0.2).map((p) => [p[0], Math.max(0, p[1]), p[2]] as Vec3));
    }
    bush(k, 1.4, 1.2, 0.3, 0.7, 'foliage3');
  }),
  rootcellar: model('Root cellar', (k) => {
    k.solidFromPoints('wall', 'grass', ellipsoidPoints(k.rng, [0, 0, -0.5], [2, 1.8, 1.8], 30, 0.03).map((p) => [p[0], Math.max(0, p[1]), p[2]] as Vec3));
    k.prism('wall', 'stone', [[1, 0], [1.6, 0], [1.6, 1.9], [1, 2.1]], -1.1, 1.1);
    door(k, 0, 1.62, 0.85, 1.7, true, 0, 0.9);
    windowPane(k, 0, 1.95, 1.62, 0.3, 0.15, true);
  }),
};
