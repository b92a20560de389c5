// The film's plan: its scenes in order, each a number of beats long, the light of its hour and the
// homestead drawn in it. The first scene is the 8-beat opening; the rest make the 96-beat loop,
// so every cut falls on a beat and one falls on the loop point.

export const FPS = 25;
export const WIDTH = 1280;
export const HEIGHT = 720;

/** The light of each hour: sky gradient, hills, sun or moon, and a wash over the whole picture. */
export const LIGHTS = {
  dawn: {
    top: '#F2C9A0',
    bottom: '#F7E6CF',
    far: '#B9A68C',
    near: '#8E9A6E',
    sun: [980, 430, '#F0B060'],
    wash: ['#F4A36A', 0.12],
  },
  morning: {
    top: '#CFE0E6',
    bottom: '#F1ECE0',
    far: '#9AA98A',
    near: '#7C9A6A',
    sun: [1040, 200, '#D9A441'],
    wash: ['#FFFFFF', 0],
  },
  noon: {
    top: '#B8D3E0',
    bottom: '#EEF1EA',
    far: '#9AA98A',
    near: '#7C9A6A',
    sun: [640, 110, '#E9C84A'],
    wash: ['#FFF6DA', 0.06],
  },
  afternoon: {
    top: '#C8DBE0',
    bottom: '#F3EDDD',
    far: '#A7A05A',
    near: '#7C9A6A',
    sun: [380, 180, '#D9A441'],
    wash: ['#FFE9B8', 0.08],
  },
  golden: {
    top: '#F0C48A',
    bottom: '#F8E2C0',
    far: '#B5956A',
    near: '#8E8A52',
    sun: [240, 330, '#E08A3C'],
    wash: ['#E08A3C', 0.16],
  },
  dusk: {
    top: '#6A6E9A',
    bottom: '#E7A8A0',
    far: '#6F6A7E',
    near: '#4F5E4A',
    sun: [160, 470, '#E08A3C'],
    wash: ['#6A4C7A', 0.2],
  },
  night: {
    top: '#1C2541',
    bottom: '#3A4A6B',
    far: '#2E3A4E',
    near: '#23302A',
    moon: [1010, 150],
    wash: ['#1C2541', 0.32],
  },
};

/**
 * Scenes: beats, light, pan (+1 drifts right, −1 left), and the homestead: figures of the scene
 * art as [name, x, scale], trees as [kind, x, height], extras as [kind, x] (solar, tank).
 */
export const SCENES = [
  {
    beats: 8,
    light: 'dawn',
    pan: 1,
    figures: [['cabin', 980, 0.3]],
    trees: [
      ['pine', 300, 150],
      ['pine', 1500, 180],
    ],
    extras: [],
  },
  {
    beats: 12,
    light: 'morning',
    pan: 1,
    figures: [
      ['cabin', 620, 0.62],
      ['garden', 1080, 0.5],
    ],
    trees: [
      ['pine', 240, 230],
      ['tree', 1480, 200],
    ],
    extras: [['solar', 1300]],
  },
  {
    beats: 12,
    light: 'morning',
    pan: -1,
    figures: [
      ['yurt', 700, 0.58],
      ['water', 1120, 0.46],
    ],
    trees: [
      ['tree', 330, 210],
      ['pine', 1600, 240],
    ],
    extras: [],
  },
  {
    beats: 12,
    light: 'noon',
    pan: 1,
    figures: [
      ['tiny_home', 560, 0.6],
      ['garden', 980, 0.55],
    ],
    trees: [
      ['tree', 260, 190],
      ['pine', 1520, 220],
    ],
    extras: [
      ['solar', 1200],
      ['tank', 1400],
    ],
  },
  {
    beats: 12,
    light: 'afternoon',
    pan: -1,
    figures: [
      ['treehouse', 520, 0.6],
      ['tools', 1000, 0.5],
    ],
    trees: [
      ['pine', 1400, 250],
      ['tree', 1650, 180],
    ],
    extras: [],
  },
  {
    beats: 12,
    light: 'afternoon',
    pan: 1,
    figures: [
      ['hobbit', 760, 0.62],
      ['garden', 1220, 0.46],
    ],
    trees: [
      ['pine', 300, 240],
      ['tree', 1580, 210],
    ],
    extras: [['tank', 1450]],
  },
  {
    beats: 12,
    light: 'golden',
    pan: -1,
    figures: [
      ['cabin', 700, 0.66],
      ['water', 1150, 0.44],
    ],
    trees: [
      ['pine', 280, 260],
      ['pine', 1560, 230],
    ],
    extras: [],
  },
  {
    beats: 12,
    light: 'dusk',
    pan: 1,
    figures: [
      ['yurt', 560, 0.56],
      ['tent', 980, 0.5],
    ],
    trees: [
      ['pine', 250, 230],
      ['pine', 1450, 200],
    ],
    extras: [],
  },
  {
    beats: 12,
    light: 'night',
    pan: -1,
    figures: [['cabin', 760, 0.64]],
    trees: [
      ['pine', 320, 250],
      ['pine', 1400, 240],
      ['pine', 1620, 200],
    ],
    extras: [],
  },
];
