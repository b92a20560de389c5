// The roadmap's fixed content: its eleven steps, where a catalog item or a floor-plan part goes,
// do-it-yourself hours, the trades a contractor sends and the addresses the steps link to.
import type { StepId } from './types';

export interface StepDef {
  id: StepId;
  title: string;
  why: string;
  deps: StepId[];
  critical: boolean;
  /** Title of a how-to video, searched on a public video site. */
  video?: string;
}

export const ROADMAP_STEPS: readonly StepDef[] = [
  {
    id: 'land',
    title: 'Land',
    why: 'Everything sits on it.',
    deps: [],
    critical: true,
    video: 'Buying rural land checklist: 9 things you must do',
  },
  {
    id: 'home',
    title: 'The home',
    why: 'A dry, insulated shell to build out.',
    deps: ['land'],
    critical: true,
    video: 'Tiny house build: finishing the interior',
  },
  {
    id: 'grid',
    title: 'Grid hookup',
    why: "The utility's line and meter: lights, fridge and pump run off the grid from the first night; solar and batteries can follow.",
    deps: ['land'],
    critical: true,
  },
  {
    id: 'toilet',
    title: 'Toilet',
    why: 'Needed from the first night.',
    deps: ['home'],
    critical: true,
    video: "Nature's Head composting toilet: installation and setup",
  },
  {
    id: 'water',
    title: 'Water',
    why: 'Catch, store and filter drinking water.',
    deps: ['home'],
    critical: true,
    video: 'IBC tote rainwater system with first flush, complete build',
  },
  {
    id: 'power',
    title: 'Power',
    why: 'Battery, solar and charge controller for lights, fridge and pump.',
    deps: ['home'],
    critical: true,
    video: 'Complete 12 V or 24 V off-grid solar tutorial for beginners',
  },
  {
    id: 'kitchen',
    title: 'Kitchen and heat',
    why: 'Cook, keep food cold, stay warm.',
    deps: ['home'],
    critical: true,
    video: 'Installing a Dwarf tiny wood stove in a cabin',
  },
  {
    id: 'sleep',
    title: 'Bed',
    why: 'Somewhere good to sleep.',
    deps: ['home'],
    critical: true,
  },
  {
    id: 'garden',
    title: 'Starter garden',
    why: 'Raised beds for the food goal; plant after the last frost.',
    deps: ['land'],
    critical: false,
    video: 'How to build a simple 4x8 raised garden bed',
  },
  {
    id: 'income',
    title: 'Land income',
    why: 'Startup for what the land will earn; the first money comes later.',
    deps: ['land'],
    critical: false,
  },
  { id: 'other', title: 'Everything else', why: 'Nice to have.', deps: ['home'], critical: false },
];

/** The public video site's search page for a title. */
export const VIDEO_SEARCH = 'https://www.youtube.com/results?search_query=';

/** A catalog item's step by its category. */
export const STEP_OF_CATEGORY: Readonly<Record<string, StepId>> = {
  Shelter: 'home',
  Waste: 'toilet',
  Water: 'water',
  Power: 'power',
  'Heat & Cooking': 'kitchen',
  Food: 'garden',
};

/** A floor-plan part's step by its need; other needs go to "other". */
export const STEP_OF_NEED: Readonly<Record<string, StepId>> = {
  toilet: 'toilet',
  water: 'water',
  hotwater: 'water',
  battery: 'power',
  inverter: 'power',
  charger: 'power',
  solar: 'power',
  light: 'power',
  cold: 'kitchen',
  kitchen: 'kitchen',
  cook: 'kitchen',
  heat: 'kitchen',
  sleep: 'sleep',
};

/** Do-it-yourself hours of a catalog item by its id (first) or its model builder. */
export const HOURS_BY_ID: Readonly<Record<string, number>> = {
  tinyhouse: 4,
  tinyshell: 250,
  vtcottage: 160,
  modular: 0,
  cabin: 80,
  rvtrailer: 2,
  coolcamp: 1,
  rouser: 1,
  wombat: 40,
  'den-barnhouse-33': 1500,
  'deltec-oasis': 1500,
  'mueller-homestead-2400': 2000,
  'hansen-barndo-40x60': 2000,
};

export const HOURS_BY_BUILDER: Readonly<Record<string, number>> = {
  tinyhouse: 250,
  cabin: 160,
  shed: 16,
  yurt: 60,
  greenhouse: 16,
  coop: 12,
  deck: 40,
  bathhouse: 40,
  outhouse: 24,
  walltent: 12,
  belltent: 4,
  compostbays: 8,
  bed: 2,
  fence: 2,
  ibc: 2,
  cistern: 8,
  firstflush: 3,
  barrel: 1,
  gravityfilter: 1,
  wellpump: 16,
  shower: 4,
  solarwaterheater: 12,
  pond: 24,
  greywater: 8,
  hottub: 6,
  array: 24,
  solar400: 4,
  panel: 2,
  flexpanel: 2,
  panel200: 1,
  powerwall: 12,
  wind: 12,
  microhydro: 24,
  woodstove: 12,
  tinystove: 10,
  rmh: 60,
  propane: 2,
  naturesHead: 4,
  canvasouthouse: 6,
  homebiogas: 6,
  biogas: 6,
  puxin: 8,
  biotoilet: 8,
  firepit: 3,
  fruitguild: 8,
  chestfreezer: 1,
};

/** Do-it-yourself hours of one floor-plan part by its need. */
export const HOURS_BY_NEED: Readonly<Record<string, number>> = {
  solar: 2,
  battery: 2,
  inverter: 6,
  charger: 3,
  toilet: 4,
  heat: 10,
  cold: 1,
  kitchen: 4,
  cook: 1,
  sleep: 1,
  water: 3,
  hotwater: 6,
  light: 4,
};

export type TradeId = 'electrician' | 'plumber' | 'carpenter' | 'roofer' | 'laborer';

/** BLS median annual wages of the trades, dollars, and the name a roadmap line gives each. */
export const TRADES: Readonly<Record<TradeId, { name: string; wage: number }>> = {
  electrician: { name: 'electrician', wage: 63190 },
  plumber: { name: 'plumber', wage: 63800 },
  carpenter: { name: 'carpenter', wage: 60580 },
  roofer: { name: 'roofer', wage: 55440 },
  laborer: { name: 'construction crew', wage: 46680 },
};
export const WORK_HOURS_A_YEAR = 2080;
/** A contractor bills the wage this many times over: taxes, insurance, overhead and profit. */
export const CONTRACTOR_MARKUP = 2.5;
/** A contractor works this share of the hours a first-time builder needs. */
export const PRO_HOURS_SHARE = 0.6;

export const TRADE_OF_STEP: Readonly<Partial<Record<string, TradeId>>> = {
  home: 'carpenter',
  kitchen: 'carpenter',
  sleep: 'carpenter',
  toilet: 'plumber',
  water: 'plumber',
  power: 'electrician',
};

export const LABOR_NOTE =
  'BLS median wage × 2.5 for taxes, insurance, overhead and profit (estimate)';

export const GRID_LINE = {
  name: 'Grid hookup: service drop, meter base and panel (estimate)',
  price: 5000,
  /** The cost guide's publisher; the page is found from its own site. */
  url: 'https://www.homeserve.com/',
  note: 'About $2,500–12,500 to run power to a home, more where the nearest pole is far (HomeServe cost guide); ask the utility for a quote.',
};

export const PRO_REASONS = {
  gridPower:
    "Connecting to the grid needs a licensed electrician and the utility's approval in most places.",
  modular: 'The dealer delivers and sets a modular home.',
};
