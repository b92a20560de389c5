// What paths, fences and drip lines are made of, with the shop prices the take-offs use. The
// prices were seen on the shops' pages on Oct 27, 2026; those pages are not linked from here, so
// a source shows as its label alone.
import type { FenceKey, SurfaceKey, WidthKey } from './types';

export interface Surface {
  name: string;
  colour: string;
  note: string;
}

export const PATH_SURFACES: Readonly<Record<SurfaceKey, Surface>> = {
  chips: {
    name: 'Wood chips',
    colour: '#7B5A3C',
    note: '6 in deep; top up as weeds come through.',
  },
  gravel: {
    name: 'Gravel',
    colour: '#A49C90',
    note: 'Dig 4 in, 2½ in of tamped crushed stone, fabric, steel edging, gravel to ½ in below the edging.',
  },
  pea: {
    name: 'Pea gravel',
    colour: '#C4B8A2',
    note: '2 in on landscape fabric between steel edging.',
  },
  stones: {
    name: 'Stepping stones',
    colour: '#8E8C86',
    note: '16 in stones every 2 ft, set level in the soil.',
  },
  dirt: {
    name: 'Packed dirt',
    colour: '#8A6A48',
    note: 'Cleared and tamped; muddy in wet weather.',
  },
  grass: { name: 'Mown grass', colour: '#6F8F4E', note: 'A mown strip; nothing to buy.' },
};

export const SURFACE_KEYS = Object.keys(PATH_SURFACES) as SurfaceKey[];

export const PATH_WIDTHS: Readonly<Record<WidthKey, { name: string; m: number }>> = {
  walk: { name: 'Garden walk, 24 in', m: 0.61 },
  barrow: { name: 'Wheelbarrow, 36 in', m: 0.91 },
  cart: { name: 'Garden cart, 48 in', m: 1.22 },
  wheelchair: { name: 'Wheelchair-friendly, 48 in', m: 1.22 },
  vehicle: { name: 'Vehicle, 10 ft', m: 3.05 },
};

export const WIDTH_KEYS = Object.keys(PATH_WIDTHS) as WidthKey[];

export interface FenceType {
  name: string;
  /** Post spacing in ft. */
  spacingFt: number;
  rollPrice: number;
  rollFt: number;
  note: string;
  /** Height in metres. */
  heightM: number;
}

export const FENCE_TYPES: Readonly<Record<FenceKey, FenceType>> = {
  field: {
    name: 'Woven wire field fence, 47 in',
    spacingFt: 10,
    rollPrice: 429.99,
    rollFt: 330,
    note: 'For goats, pigs and sheep: T-posts every 10 ft, braced wood posts at corners and gates.',
    heightM: 1.2,
  },
  garden: {
    name: 'Welded wire garden fence, 4 ft',
    spacingFt: 8,
    rollPrice: 129.99,
    rollFt: 100,
    note: 'Keeps out dogs, rabbits (bury the bottom) and chickens. Deer jump it; they need 7-8 ft.',
    heightM: 1.22,
  },
};

export const FENCE_KEYS = Object.keys(FENCE_TYPES) as FenceKey[];

/** Unit prices in dollars. */
export const PRICE = {
  mulchBag: 3.33,
  mulchYard: 32,
  mulchDelivery: 45,
  stoneTon: 68,
  stoneDelivery: 160,
  topGravelBag: 6.97,
  peaGravelBag: 5.74,
  fabricRoll: 28.68,
  edgingPiece: 26.97,
  stepStone: 5.97,
  tPost: 5.69,
  woodPost: 16.99,
  tubeGate: 159.99,
  dripKit: 64.98,
  mainlineRoll: 15.97,
  emitterRoll: 20.97,
} as const;

export interface PriceSource {
  label: string;
  /** The shop's or reference's page; absent while it cannot be checked. */
  url?: string;
}

const src = (label: string): PriceSource => ({ label });

export const SOURCES = {
  mulchBag: src('Home Depot, Vigoro 2 cu ft mulch $3.33'),
  mulchBulk: src('Heritage Landscape Supply, hardwood mulch $32 a yard, delivery $20-70'),
  stone: src('Green Landscape Supply, #57 stone $68 a ton'),
  stoneDensity: src('Select Sand & Gravel: crushed stone 1.35-1.4 tons a cubic yard'),
  bagged: src('Home Depot, 0.5 cu ft bagged rock and pea gravel'),
  fabric: src('Home Depot, Landmaster 4 x 100 ft landscape fabric $28.68'),
  edging: src('Home Depot, Colmet 4 in x 8 ft steel edging $26.97'),
  stepStone: src('Home Depot, 16 in concrete step stone $5.97'),
  gravelHowTo: src('This Old House, how to lay a gravel path'),
  chipDrop: src('ChipDrop: free wood chips from tree crews'),
  access: src('U.S. Access Board, ADA chapter 4: accessible routes'),
  fieldFence: src('Tractor Supply, Red Brand 47 in x 330 ft field fence $429.99'),
  gardenFence: src('Tractor Supply, Red Brand 4 ft x 100 ft welded wire $129.99'),
  tPost: src('Tractor Supply, 6 ft studded T-post $5.69'),
  woodPost: src('Tractor Supply, treated 4-5 in x 8 ft post $16.99'),
  tubeGate: src('Tractor Supply, 12 ft tube gate $159.99'),
  dripTubing: src('Home Depot, Rain Bird 1/2 in x 100 ft drip tubing $15.97'),
  dripKit: src('Home Depot, DIG GF100 gravity drip kit $64.98 (filter, regulator; 2-15 psi)'),
  head: src('WSU irrigation formulas: 1 psi = 2.31 ft of water'),
} as const satisfies Record<string, PriceSource>;

/** The date the prices were seen, as the panel says it. */
export const PRICES_SEEN = 'Oct 27, 2026';
