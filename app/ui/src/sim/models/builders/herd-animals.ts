// The animals that live in the housing models, drawn where their herd puts them: each animal's
// body, head and legs are separate solids in the herd's material names, proportioned so that the
// herd's cut tells them apart (legs thin and low, the head forward and up, the rest body).
import { partKit, type PartKit } from '../kit';
import { placeParts } from '../transform';
import type { Vec3 } from '../palette';
import { HERDS, type AnimalKindId, type HomeSpot } from '../../herd/table';

/** One colour per animal material: a material name meets one colour, so the file keeps the name. */
export const HERD_COLOURS: Readonly<Record<string, string>> = {
  goatBrown: '#7a5232',
  goatBlack: '#2b2724',
  goatWhite: '#e8e3d8',
  goatTan: '#b89a6e',
  eye: '#141210',
  hoof: '#3a3430',
  ginger: '#c9824a',
  cream: '#e6d3b3',
  spot: '#3b2e28',
  snout: '#d99a8c',
  wool: '#ece6d6',
  woolGrey: '#b9b3a8',
  sheepFace: '#3a3633',
  sheepCream: '#d8cdb5',
  cowWhite: '#f2efe8',
  cowBlack: '#1f1d1b',
  cowNose: '#d9a39a',
  udder: '#e8b4a8',
  halter: '#8a3b2a',
  henBrown: '#8b4a26',
  henWhite: '#f1ede4',
  henRed: '#c62c23',
  henBeak: '#e0a43a',
  turkeyBronze: '#5a4030',
  turkeyFan: '#6b4a32',
  turkeyTip: '#e6dccb',
  black: '#1c1a18',
  turkeyHead: '#b9c4d6',
  beak: '#d8c9a0',
  turkeyRed: '#b8281f',
  turkeyLeg: '#c7906a',
  duckWhite: '#f4f2ec',
  duckBill: '#e59a2e',
  duckBrown: '#7b5a3c',
  duckGreen: '#1f5a3a',
};

/** Draws in an animal's own frame (forward x, up y, right z), lengths already scaled. */
interface Frame {
  ball(m: string, c: Vec3, r: number | Vec3): void;
  box(m: string, c: Vec3, size: Vec3): void;
  seg(m: string, a: Vec3, b: Vec3, r: number): void;
}

function frameOf(k: PartKit, s: number): Frame {
  const sc = (v: Vec3): Vec3 => [v[0] * s, v[1] * s, v[2] * s];
  const col = (m: string) => HERD_COLOURS[m];
  return {
    ball: (m, c, r) => k.ball(m, col(m), sc(c), typeof r === 'number' ? r * s : sc(r)),
    box: (m, c, size) => {
      const [x, y, z] = sc(c);
      const [w, h, d] = sc(size);
      k.solidBox(m, col(m), x, y, z, w, h, d);
    },
    seg: (m, a, b, r) => k.segment(m, col(m), sc(a), sc(b), r * s, 5),
  };
}

/** Four legs at (±f, ±r) from the ground to `top`, each with a hoof. */
function fourLegs(f: Frame, leg: string, fw: number, side: number, top: number, r: number): void {
  for (const x of [fw, -fw])
    for (const z of [side, -side]) {
      f.seg(leg, [x, 0.04, z], [x, top, z], r);
      f.box('hoof', [x, 0.02, z], [r * 2, 0.04, r * 2]);
    }
}

/** Two bird legs with feet, from the ground to `top`, `side` either way of the middle. */
function twoLegs(f: Frame, m: string, side: number, top: number, r: number, foot: Vec3): void {
  for (const z of [side, -side]) {
    f.seg(m, [0, 0.01, z], [0, top, z], r);
    f.box(m, [foot[0] / 2, foot[1] / 2, z], foot);
  }
}

type Drawer = (f: Frame, i: number) => void;

const DRAW: Readonly<Record<AnimalKindId, Drawer>> = {
  goat: (f, i) => {
    const coat = ['goatBrown', 'goatBlack', 'goatWhite'][i % 3];
    f.ball(coat, [0, 0.5, 0], [0.36, 0.15, 0.14]);
    f.seg(coat, [-0.35, 0.56, 0], [-0.42, 0.64, 0], 0.025);
    f.seg(coat, [0.25, 0.58, 0], [0.38, 0.68, 0], 0.05);
    f.ball(coat, [0.43, 0.7, 0], [0.1, 0.065, 0.06]);
    for (const z of [0.03, -0.03]) f.seg('goatTan', [0.4, 0.75, z], [0.34, 0.86, z * 1.4], 0.014);
    for (const z of [0.05, -0.05]) f.ball('eye', [0.47, 0.72, z], 0.015);
    fourLegs(f, coat, 0.24, 0.08, 0.37, 0.03);
  },
  pig: (f, i) => {
    const hide = i % 2 ? 'cream' : 'ginger';
    f.ball(hide, [0, 0.38, 0], [0.4, 0.19, 0.18]);
    f.ball('spot', [-0.1, 0.5, 0.08], [0.1, 0.05, 0.08]);
    f.seg(hide, [-0.4, 0.42, 0], [-0.46, 0.46, 0], 0.02);
    f.ball(hide, [0.44, 0.36, 0], [0.13, 0.12, 0.11]);
    f.seg('snout', [0.54, 0.33, 0], [0.61, 0.33, 0], 0.05);
    for (const z of [0.07, -0.07]) f.ball(hide, [0.42, 0.48, z], [0.04, 0.02, 0.05]);
    fourLegs(f, hide, 0.22, 0.09, 0.25, 0.04);
  },
  sheep: (f, i) => {
    const fleece = i % 3 === 1 ? 'woolGrey' : 'wool';
    f.ball(fleece, [0, 0.62, 0], [0.42, 0.2, 0.21]);
    f.ball(fleece, [-0.42, 0.64, 0], 0.06);
    f.ball('sheepFace', [0.5, 0.68, 0], [0.12, 0.08, 0.07]);
    for (const z of [0.09, -0.09]) f.ball('sheepFace', [0.45, 0.74, z], [0.03, 0.015, 0.05]);
    for (const z of [0.05, -0.05]) f.ball('eye', [0.58, 0.71, z], 0.015);
    fourLegs(f, 'sheepCream', 0.25, 0.11, 0.4, 0.03);
  },
  cow: (f) => {
    f.ball('cowWhite', [-0.05, 1.1, 0], [0.95, 0.3, 0.3]);
    f.ball('cowBlack', [-0.35, 1.26, 0.16], [0.28, 0.13, 0.13]);
    f.ball('cowBlack', [0.3, 1.12, -0.2], [0.22, 0.14, 0.1]);
    f.ball('udder', [-0.45, 0.74, 0], [0.18, 0.08, 0.15]);
    f.seg('cowWhite', [-0.98, 1.3, 0], [-1.06, 0.72, 0], 0.03);
    f.ball('cowBlack', [-1.07, 0.66, 0], 0.05);
    f.seg('cowWhite', [0.72, 1.18, 0], [0.98, 1.3, 0], 0.14);
    f.ball('cowWhite', [1.07, 1.3, 0], [0.2, 0.14, 0.12]);
    f.ball('cowNose', [1.2, 1.22, 0], [0.06, 0.07, 0.09]);
    f.box('halter', [1.04, 1.3, 0], [0.03, 0.3, 0.26]);
    for (const z of [0.16, -0.16]) f.ball('cowBlack', [0.98, 1.43, z], [0.05, 0.03, 0.08]);
    for (const z of [0.1, -0.1]) f.ball('eye', [1.14, 1.36, z], 0.02);
    fourLegs(f, 'cowWhite', 0.5, 0.17, 0.74, 0.06);
  },
  hen: (f, i) => {
    const plumage = i % 2 ? 'henWhite' : 'henBrown';
    f.ball(plumage, [-0.02, 0.2, 0], [0.15, 0.11, 0.1]);
    f.ball(plumage, [-0.15, 0.28, 0], [0.05, 0.07, 0.03]);
    f.ball(plumage, [0.11, 0.32, 0], 0.055);
    f.box('henRed', [0.11, 0.38, 0], [0.06, 0.04, 0.015]);
    f.ball('henRed', [0.15, 0.28, 0], 0.02);
    f.box('henBeak', [0.17, 0.32, 0], [0.04, 0.02, 0.02]);
    twoLegs(f, 'henBeak', 0.035, 0.12, 0.01, [0.04, 0.01, 0.03]);
  },
  turkey: (f) => {
    f.ball('turkeyBronze', [0, 0.55, 0], [0.25, 0.18, 0.17]);
    for (const z of [0.15, -0.15]) f.ball('black', [-0.02, 0.55, z], [0.18, 0.1, 0.04]);
    f.ball('turkeyFan', [-0.28, 0.75, 0], [0.05, 0.22, 0.25]);
    f.ball('turkeyTip', [-0.31, 0.95, 0], [0.04, 0.04, 0.22]);
    f.seg('turkeyHead', [0.18, 0.62, 0], [0.24, 0.8, 0], 0.03);
    f.ball('turkeyHead', [0.26, 0.84, 0], 0.05);
    f.box('beak', [0.32, 0.84, 0], [0.04, 0.015, 0.015]);
    f.ball('turkeyRed', [0.28, 0.78, 0], [0.015, 0.04, 0.015]);
    twoLegs(f, 'turkeyLeg', 0.06, 0.4, 0.015, [0.05, 0.01, 0.04]);
  },
  duck: (f, i) => {
    const drake = i % 3 === 2;
    const body = drake ? 'duckBrown' : 'duckWhite';
    f.ball(body, [0, 0.15, 0], [0.17, 0.08, 0.09]);
    f.ball(body, [-0.16, 0.19, 0], [0.04, 0.03, 0.03]);
    f.seg(body, [0.1, 0.17, 0], [0.12, 0.24, 0], 0.03);
    f.ball(drake ? 'duckGreen' : body, [0.13, 0.27, 0], 0.05);
    f.box('duckBill', [0.2, 0.26, 0], [0.06, 0.015, 0.035]);
    for (const z of [0.035, -0.035]) f.ball('eye', [0.16, 0.29, z], 0.01);
    twoLegs(f, 'duckBill', 0.04, 0.065, 0.008, [0.04, 0.008, 0.03]);
  },
};

/** One animal at its home: drawn in its own frame, then turned by its yaw and set at its height. */
export function drawAnimal(k: PartKit, home: HomeSpot, index: number): void {
  const s = partKit(k.rng);
  DRAW[home.kind](frameOf(s, home.scale), index);
  k.add(placeParts(s.parts, home.x, -home.y, home.yaw, home.h));
}

/** Every animal of a model's herd (none for a model without one). */
export function herdAnimals(k: PartKit, modelId: string): void {
  if (!Object.hasOwn(HERDS, modelId)) return;
  HERDS[modelId].animals.forEach((home, i) => drawAnimal(k, home, i));
}

/** The herd's platforms: low round stands the animals hop onto, their tops at the platform's height. */
export function herdGrounds(k: PartKit, modelId: string): void {
  if (!Object.hasOwn(HERDS, modelId)) return;
  for (const [x, y, r, h] of HERDS[modelId].platforms)
    k.cylY('platform', 'wood', x, 0, -y, r, r, h, 12);
}
