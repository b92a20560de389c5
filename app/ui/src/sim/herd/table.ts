// The herds that live in detailed models of animal housing: where each animal stands in its
// model's plan (x across, y along, metres; height; yaw in degrees), what it avoids, where it may
// hop up, its pen, and per kind how its parts are told apart and how it moves.

export type AnimalKindId = 'goat' | 'pig' | 'sheep' | 'cow' | 'hen' | 'turkey' | 'duck';

export interface HomeSpot {
  x: number;
  y: number;
  h: number;
  yaw: number;
  scale: number;
  kind: AnimalKindId;
}

export interface HerdSpec {
  materials: readonly string[];
  range: number;
  animals: readonly HomeSpot[];
  avoid: readonly (readonly [number, number, number, number])[];
  round: readonly (readonly [number, number, number])[];
  platforms: readonly (readonly [number, number, number, number])[];
  pens: readonly (readonly [number, number, number, number])[];
}

const a = (
  x: number,
  y: number,
  h: number,
  yaw: number,
  scale: number,
  kind: AnimalKindId,
): HomeSpot => ({
  x,
  y,
  h,
  yaw,
  scale,
  kind,
});
const HENS = ['henBrown', 'henWhite', 'henRed', 'henBeak'];

export const HERDS: Readonly<Record<string, HerdSpec>> = {
  goats: {
    materials: ['goatBrown', 'goatBlack', 'goatWhite', 'goatTan', 'eye', 'hoof'],
    range: 3.2,
    animals: [a(0.3, 0.2, 0, 20, 1, 'goat'), a(0.9, -0.8, 0.452, -70, 0.85, 'goat')],
    avoid: [[-1.75, -0.45, -0.92, 0.92]],
    round: [[0.2, 1, 0.36]],
    platforms: [[0.9, -0.8, 0.3, 0.452]],
    pens: [],
  },
  pigs: {
    materials: ['ginger', 'cream', 'spot', 'snout', 'hoof'],
    range: 2.6,
    animals: [a(0.72, 0.15, 0, 10, 1, 'pig'), a(0.85, -0.95, 0, -25, 1, 'pig')],
    avoid: [
      [-2.1, -0.15, -0.95, 0.95],
      [0.12, 0.48, -1.5, -0.5],
    ],
    round: [],
    platforms: [],
    pens: [],
  },
  sheep: {
    materials: ['wool', 'woolGrey', 'sheepFace', 'sheepCream', 'eye', 'hoof'],
    range: 3.6,
    animals: [
      a(-0.35, 0.45, 0, 15, 1, 'sheep'),
      a(-0.2, -0.6, 0, -20, 1, 'sheep'),
      a(0.35, -0.08, 0, 10, 0.6, 'sheep'),
    ],
    avoid: [],
    round: [[0.95, 0.05, 0.3]],
    platforms: [],
    pens: [],
  },
  dairyCow: {
    materials: ['cowWhite', 'cowBlack', 'cowNose', 'eye', 'hoof', 'udder', 'halter'],
    range: 4,
    animals: [a(0, 0, 0, 0, 1, 'cow')],
    avoid: [],
    round: [],
    platforms: [],
    pens: [],
  },
  coop: {
    materials: HENS,
    range: 1.8,
    animals: [
      a(1.25, 0.35, 0, 160, 1, 'hen'),
      a(-1.4, 0.45, 0, 30, 1, 'hen'),
      a(-2.1, -0.4, 0, -60, 1, 'hen'),
    ],
    avoid: [
      [-0.85, 0.85, -0.62, 0.98],
      [0.78, 1.56, -0.34, -0.06],
    ],
    round: [],
    platforms: [],
    pens: [[-2.55, -0.88, -0.86, 0.86]],
  },
  chickenTractor: {
    materials: HENS,
    range: 1,
    animals: [
      a(-0.2, 0.15, 0, 20, 1, 'hen'),
      a(0.5, -0.2, 0, 200, 1, 'hen'),
      a(0.75, 0.3, 0, 140, 1, 'hen'),
    ],
    avoid: [],
    round: [],
    platforms: [],
    pens: [[-0.85, 1.05, -0.42, 0.42]],
  },
  eggMobile: {
    materials: HENS,
    range: 2,
    animals: [
      a(-2.55, -0.25, 0, 160, 1, 'hen'),
      a(0.6, -0.45, 0, -40, 1, 'hen'),
      a(1, -1.35, 0, 200, 1, 'hen'),
    ],
    avoid: [],
    round: [],
    platforms: [],
    pens: [],
  },
  turkeyPen: {
    materials: [
      'turkeyBronze',
      'turkeyFan',
      'turkeyTip',
      'black',
      'turkeyHead',
      'beak',
      'turkeyRed',
      'turkeyLeg',
    ],
    range: 2,
    animals: [a(1.1, 0.3, 0, 200, 1, 'turkey'), a(0.1, -0.55, 0, -30, 1, 'turkey')],
    avoid: [],
    round: [],
    platforms: [],
    pens: [[-0.7, 2.15, -1.25, 1.25]],
  },
  duckHouse: {
    materials: ['duckWhite', 'duckBill', 'eye', 'duckBrown', 'duckGreen'],
    range: 2,
    animals: [
      a(1.1, -0.6, 0, 160, 1, 'duck'),
      a(1.45, -0.3, 0, 200, 1, 'duck'),
      a(1, -0.98, 0, 140, 1, 'duck'),
    ],
    avoid: [[-0.7, 0.62, -0.6, 0.6]],
    round: [],
    platforms: [[1.5, 0.9, 0.48, 0.24]],
    pens: [],
  },
};

export interface AnimalKind {
  headF: number;
  headU: number;
  neck: readonly [number, number];
  legTop: number;
  legW: number;
  legF: number;
  reach: number;
  speed: number;
  gait: number;
  legAmp: number;
  graze: number;
  hopper?: boolean;
  biped?: boolean;
  pecker?: boolean;
}

/** Lengths in metres at scale 1. */
export const ANIMAL_KINDS: Readonly<Record<AnimalKindId, AnimalKind>> = {
  goat: {
    headF: 0.2,
    headU: 0.5,
    neck: [0.17, 0.53],
    legTop: 0.38,
    legW: 0.09,
    legF: 0.3,
    reach: 0.65,
    speed: 0.5,
    gait: 2.3,
    legAmp: 0.45,
    graze: -0.8,
    hopper: true,
  },
  pig: {
    headF: 0.28,
    headU: -1,
    neck: [0.27, 0.38],
    legTop: 0.27,
    legW: 0.13,
    legF: 0.3,
    reach: 0.75,
    speed: 0.38,
    gait: 2.6,
    legAmp: 0.38,
    graze: -0.38,
  },
  sheep: {
    headF: 0.33,
    headU: -1,
    neck: [0.32, 0.62],
    legTop: 0.42,
    legW: 0.08,
    legF: 0.3,
    reach: 0.75,
    speed: 0.42,
    gait: 2.2,
    legAmp: 0.4,
    graze: -0.75,
  },
  cow: {
    headF: 0.48,
    headU: -1,
    neck: [0.5, 1.08],
    legTop: 0.8,
    legW: 0.16,
    legF: 0.52,
    reach: 1.4,
    speed: 0.3,
    gait: 1.4,
    legAmp: 0.28,
    graze: -0.35,
  },
  hen: {
    headF: 0.04,
    headU: 0.22,
    neck: [0.05, 0.22],
    legTop: 0.18,
    legW: 0.03,
    legF: 0.06,
    reach: 0.32,
    speed: 0.38,
    gait: 4.2,
    legAmp: 0.55,
    graze: -1.05,
    biped: true,
    pecker: true,
  },
  turkey: {
    headF: 0.08,
    headU: 0.5,
    neck: [0.06, 0.46],
    legTop: 0.42,
    legW: 0.04,
    legF: 0.06,
    reach: 0.5,
    speed: 0.36,
    gait: 2.6,
    legAmp: 0.45,
    graze: -0.95,
    biped: true,
    pecker: true,
  },
  duck: {
    headF: 0.08,
    headU: 0.18,
    neck: [0.1, 0.17],
    legTop: 0.07,
    legW: 0.03,
    legF: 0.06,
    reach: 0.3,
    speed: 0.3,
    gait: 3.4,
    legAmp: 0.6,
    graze: -1,
    biped: true,
    pecker: true,
  },
};

/** Placed models that count as thin poles (discs of 0.4 m) among a herd's obstacles. */
export const POLE_MODELS: readonly string[] = [
  'pine',
  'pineTall',
  'fruittree',
  'man',
  'woman',
  'kid',
  'chair',
  'lanternPost',
  'mailbox',
  'satDish',
  'radioMast',
];

export type HerdKind = 'penned' | 'birds' | 'livestock';

/** How a model's herd lives: a chicken tractor keeps its hens penned; peckers are birds; the rest livestock. */
export function herdKind(modelId: string): HerdKind | null {
  if (!Object.hasOwn(HERDS, modelId)) return null;
  if (modelId === 'chickenTractor') return 'penned';
  return HERDS[modelId].animals.every((s) => ANIMAL_KINDS[s.kind].pecker === true)
    ? 'birds'
    : 'livestock';
}
