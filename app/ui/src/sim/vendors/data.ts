// Maker products: the record of one product row and the ten product groups
// with the catalog category and shelf label each group's items take.
import type { Category } from '../types';

export type VendorGroup =
  | 'power-station'
  | 'home-battery'
  | 'solar-panel'
  | 'inverter'
  | 'generator'
  | 'fridge'
  | 'wood-stove'
  | 'compost-toilet'
  | 'water-filter'
  | 'water-pump';

/** Groups in showcase order. */
export const VENDOR_GROUPS: readonly { key: VendorGroup; category: Category; label: string }[] = [
  { key: 'power-station', category: 'Power', label: 'Power stations' },
  { key: 'home-battery', category: 'Power', label: 'Home batteries' },
  { key: 'solar-panel', category: 'Power', label: 'Solar panels' },
  { key: 'inverter', category: 'Power', label: 'Inverters' },
  { key: 'generator', category: 'Power', label: 'Generators' },
  { key: 'fridge', category: 'Food', label: '12 V fridges' },
  { key: 'wood-stove', category: 'Heat & Cooking', label: 'Wood stoves' },
  { key: 'compost-toilet', category: 'Waste', label: 'Composting toilets' },
  { key: 'water-filter', category: 'Water', label: 'Water filters' },
  { key: 'water-pump', category: 'Water', label: 'Water pumps' },
];

/** Published specs of a product; only the keys the designer reads are named. */
export interface VendorSpecs {
  wh?: number;
  w?: number;
  surge_w?: number;
  solar_w?: number;
  efficiency?: number;
  pv_w?: number;
  fuel?: string;
  draw_w?: number;
  litres?: number;
  btu?: number;
  sqft?: number;
  fan_w?: number;
  gph?: number;
  gpm?: number;
  head_ft?: number;
  [other: string]: unknown;
}

/** One maker product row. */
export interface VendorProduct {
  /** "v-" + brand and model in lower case, other characters as "-". */
  id: string;
  cat: VendorGroup;
  rank: number;
  brand: string;
  model: string;
  product: string;
  url: string;
  /** Listed price in dollars, 0 when none was found. */
  price: number;
  /** [width, depth, height] in metres. */
  dims: [number, number, number];
  kg?: number;
  colors?: Record<string, string>;
  f?: Record<string, boolean | number | string>;
  s: VendorSpecs;
  rev: string;
  src: string[];
  verify?: boolean;
}

/** The id of a maker product from its brand and model. */
export function vendorId(brand: string, model: string): string {
  const slug = (brand + ' ' + model)
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-|-$/g, '');
  return 'v-' + slug;
}

type Size = [number, number, number];

/**
 * Our own sizes for drawing a product whose maker size we have not confirmed, by kind:
 * [width, depth, height] in metres. Rows using one carry `verify`.
 */
export const CLASS_SIZES = {
  powerStation: [0.6, 0.36, 0.46],
  floorBattery: [0.62, 0.26, 1.05],
  wallBattery: [0.66, 0.18, 0.9],
  panel: [1.72, 1.13, 0.03],
  largePanel: [2.01, 1.23, 0.05],
  stringInverter: [0.46, 0.2, 0.62],
  microInverter: [0.21, 0.05, 0.18],
  standbyGenerator: [1.22, 0.64, 0.74],
  portableGenerator: [0.62, 0.52, 0.56],
  smallGenerator: [0.5, 0.29, 0.44],
  fridge: [0.72, 0.42, 0.47],
  stove: [0.62, 0.66, 0.78],
  toilet: [0.5, 0.55, 0.53],
  drumToilet: [0.6, 0.8, 0.68],
  centralComposter: [1.1, 1.5, 1.2],
  gravityFilter: [0.24, 0.24, 0.6],
  dispenser: [0.28, 0.28, 0.45],
  filterHousing: [0.22, 0.2, 0.62],
  filterSumps: [0.72, 0.2, 0.62],
  filterTank: [0.3, 0.3, 1.35],
  tankAndUv: [0.55, 0.3, 1.35],
  submersiblePump: [0.2, 1.05, 0.24],
  surfacePump: [0.3, 0.46, 0.34],
  smallPump: [0.12, 0.22, 0.12],
  pumpKit: [0.45, 1.05, 0.6],
} as const satisfies Record<string, Size>;

type Kind = keyof typeof CLASS_SIZES;

interface RowFields {
  price?: number;
  dims?: Size;
  kg?: number;
  colors?: Record<string, string>;
  f?: Record<string, boolean | number | string>;
  s?: VendorSpecs;
}

/** A row; without maker dimensions it takes the kind's size and is marked `verify`. */
function row(
  cat: VendorGroup,
  rank: number,
  brand: string,
  model: string,
  product: string,
  kind: Kind,
  more: RowFields = {},
): VendorProduct {
  const given = more.dims !== undefined;
  return {
    id: vendorId(brand, model),
    cat,
    rank,
    brand,
    model,
    product,
    url: '',
    price: more.price ?? 0,
    dims: more.dims ?? ([...CLASS_SIZES[kind]] as Size),
    ...(more.kg !== undefined ? { kg: more.kg } : {}),
    ...(more.colors ? { colors: more.colors } : {}),
    f: more.f ?? {},
    s: more.s ?? {},
    rev: '',
    src: [],
    ...(given ? {} : { verify: true }),
  };
}

/**
 * The hundred showcase products, ten per group in showcase order and rank order within a group.
 * Prices, sizes, weights and specs are only the ones we hold (a spec figure the product's own
 * name states counts); everything else is left out. No row carries a revenue basis or a source,
 * so no rank is told as a revenue rank.
 */
export const VENDOR_PRODUCTS: readonly VendorProduct[] = [
  row('power-station', 1, 'EcoFlow', 'DELTA Pro 3', 'portable power station', 'powerStation', {
    price: 3299,
    dims: [0.693, 0.341, 0.41],
    kg: 51.5,
    colors: { body: '#A7ABAF', trim: '#2E3134', handle: '#2E3134', panel: '#17191B' },
    f: { wheels: true, telescopingHandle: true, topHandles: 2, display: 'front-top' },
    s: { wh: 4096, w: 4000, surge_w: 8000, solar_w: 2600, chemistry: 'LFP' },
  }),
  row(
    'power-station',
    2,
    'Jackery',
    'HomePower 3600 Plus',
    'portable power station',
    'powerStation',
    { f: { wheels: true, telescopingHandle: true } },
  ),
  row('power-station', 3, 'Anker', 'SOLIX F3800 Plus', 'portable power station', 'powerStation', {
    f: { wheels: true, telescopingHandle: true },
  }),
  row('power-station', 4, 'BLUETTI', 'Apex 300', 'home backup power station', 'powerStation', {
    f: { topHandles: 2 },
  }),
  row('power-station', 5, 'Goal Zero', 'Yeti PRO 4000', 'portable power station', 'powerStation', {
    f: { wheels: true, telescopingHandle: true },
  }),
  row('power-station', 6, 'DJI', 'Power 2000', 'portable power station', 'powerStation', {
    f: { topHandles: 2 },
  }),
  row('power-station', 7, 'PECRON', 'E3600LFP', 'portable power station', 'powerStation', {
    f: { wheels: true, telescopingHandle: true },
  }),
  row('power-station', 8, 'OUKITEL', 'P5000', 'portable power station', 'powerStation', {
    f: { wheels: true, telescopingHandle: true },
  }),
  row('power-station', 9, 'VTOMAN', 'FlashSpeed 1500', 'portable power station', 'powerStation', {
    f: { topHandles: 1 },
  }),
  row('power-station', 10, 'Generac', 'GB2000', 'portable power station', 'powerStation', {
    f: { topHandles: 1, sideHandles: true },
  }),

  row('home-battery', 1, 'Tesla', 'Powerwall 3', 'home battery', 'floorBattery', {
    price: 13500,
    f: { lightBar: true },
  }),
  row('home-battery', 2, 'Enphase', 'IQ Battery 5P', 'home battery', 'wallBattery', {
    f: { wallMount: true, lightBar: true },
  }),
  row('home-battery', 3, 'SolarEdge', 'Home Battery 400V', 'home battery', 'floorBattery', {
    f: { display: true },
  }),
  row('home-battery', 4, 'FranklinWH', 'aPower 2 with aGate', 'home battery', 'floorBattery', {
    f: { lightBar: true },
  }),
  row('home-battery', 5, 'Generac', 'PWRcell 2', 'home battery', 'floorBattery', {
    f: { display: true },
    s: { wh: 18000 },
  }),
  row('home-battery', 6, 'LG', 'enblock S 17.7', 'home battery', 'floorBattery'),
  row('home-battery', 7, 'EG4', 'WallMount Indoor 280Ah', 'home battery', 'wallBattery', {
    f: { wallMount: true, display: true },
  }),
  row('home-battery', 8, 'sonnen', 'sonnenCore+ SCORE-P20', 'home battery', 'floorBattery', {
    f: { lightBar: true },
  }),
  row('home-battery', 9, 'BYD', 'Battery-Box Premium LVS 16.0', 'home battery', 'floorBattery'),
  row('home-battery', 10, 'Fortress Power', 'eVault MAX 18.5', 'home battery', 'floorBattery', {
    f: { display: true },
  }),

  row('solar-panel', 1, 'JinkoSolar', 'Tiger Neo', 'solar panel', 'panel', { s: { w: 440 } }),
  row('solar-panel', 2, 'LONGi', 'Hi-MO X6', 'solar panel', 'panel', {
    price: 173.33,
    dims: [1.722, 1.134, 0.03],
    s: { w: 430, efficiency: 22 },
  }),
  row('solar-panel', 3, 'Trina Solar', 'Vertex S+', 'solar panel', 'panel', { s: { w: 440 } }),
  row('solar-panel', 4, 'JA Solar', 'DeepBlue 4.0 Pro', 'solar panel', 'panel', { s: { w: 440 } }),
  row('solar-panel', 5, 'Tongwei', 'TNC', 'solar panel', 'panel', { s: { w: 440 } }),
  row('solar-panel', 6, 'First Solar', 'Series 6 Plus', 'thin-film solar panel', 'largePanel', {
    f: { cells: 0 },
    s: { w: 460 },
  }),
  row('solar-panel', 7, 'Astronergy', 'ASTRO N5s', 'solar panel', 'panel', { s: { w: 440 } }),
  row('solar-panel', 8, 'Canadian Solar', 'TOPHiKu6', 'solar panel', 'panel', { s: { w: 440 } }),
  row('solar-panel', 9, 'GCL', 'NT12R', 'bifacial solar panel', 'panel', { s: { w: 450 } }),
  row('solar-panel', 10, 'DMEGC', 'DM440M10RT', 'solar panel', 'panel', { s: { w: 440 } }),

  row('inverter', 1, 'Huawei', 'SUN2000-6KTL-L1', 'hybrid inverter', 'stringInverter', {
    f: { display: false, fins: true },
  }),
  row('inverter', 2, 'Sungrow', 'SH6.0RS', 'hybrid inverter', 'stringInverter', {
    f: { fins: true },
  }),
  row('inverter', 3, 'SMA', 'Sunny Island 6.0H', 'off-grid inverter-charger', 'stringInverter', {
    f: { display: true, fins: true },
  }),
  row('inverter', 4, 'Enphase', 'IQ8HC', 'microinverter', 'microInverter'),
  row('inverter', 5, 'SolarEdge', 'Home Hub SE11400H', 'hybrid inverter', 'stringInverter', {
    price: 800,
    f: { display: true },
    s: { w: 11400 },
  }),
  row('inverter', 6, 'Deye', 'SUN-12K', 'hybrid inverter', 'stringInverter', {
    f: { display: true, fins: true },
  }),
  row('inverter', 7, 'Solis', 'S6-EH2P11.4K', 'hybrid inverter', 'stringInverter', {
    f: { display: true },
    s: { w: 11400 },
  }),
  row('inverter', 8, 'Growatt', 'SPF 6000T DVM', 'off-grid inverter', 'stringInverter', {
    f: { display: true },
  }),
  row('inverter', 9, 'GoodWe', 'GW7600A-ES', 'hybrid inverter', 'stringInverter', {
    f: { fins: true },
  }),
  row('inverter', 10, 'Fronius', 'Primo GEN24 Plus', 'hybrid inverter', 'stringInverter', {
    f: { display: true },
  }),

  // Standby generators run on natural gas or propane; "dual fuel" means gasoline or propane.
  // A portable's name figure is often its starting watts, so only standby ratings are read as running power.
  row('generator', 1, 'Generac', 'Guardian 22kW', 'standby generator', 'standbyGenerator', {
    price: 6979,
    f: { standby: true },
    s: { w: 22000, fuel: 'natural gas or propane' },
  }),
  row(
    'generator',
    2,
    'Champion',
    '4500W dual fuel',
    'dual-fuel inverter generator',
    'portableGenerator',
    { f: { wheels: true, foldHandle: true }, s: { fuel: 'gasoline or propane' } },
  ),
  row('generator', 3, 'KOHLER', '20RCA', 'standby generator', 'standbyGenerator', {
    f: { standby: true },
    s: { w: 20000, fuel: 'natural gas or propane' },
  }),
  row(
    'generator',
    4,
    'Briggs & Stratton',
    'Q6500 QuietPower',
    'inverter generator',
    'portableGenerator',
    { f: { wheels: true, foldHandle: true } },
  ),
  row('generator', 5, 'Honda', 'EU2200i Super Quiet', 'inverter generator', 'smallGenerator'),
  row('generator', 6, 'Predator', '3500', 'inverter generator', 'portableGenerator', {
    f: { wheels: true, foldHandle: true },
  }),
  row(
    'generator',
    7,
    'Westinghouse',
    'iGen5000DF',
    'dual-fuel inverter generator',
    'portableGenerator',
    { f: { wheels: true, foldHandle: true }, s: { fuel: 'gasoline or propane' } },
  ),
  row('generator', 8, 'Cummins', 'QuietConnect RS20A', 'standby generator', 'standbyGenerator', {
    f: { standby: true },
    s: { w: 20000, fuel: 'natural gas or propane' },
  }),
  row('generator', 9, 'DuroMax', 'XP9500iH', 'dual-fuel inverter generator', 'portableGenerator', {
    f: { wheels: true, foldHandle: true },
    s: { fuel: 'gasoline or propane' },
  }),
  row('generator', 10, 'FIRMAN', 'WH03342', 'dual-fuel inverter generator', 'portableGenerator', {
    f: { wheels: true, foldHandle: true },
    s: { fuel: 'gasoline or propane' },
  }),

  row('fridge', 1, 'Dometic', 'CFX5 55IM', '12 V fridge-freezer', 'fridge', { price: 1199.99 }),
  row('fridge', 2, 'BougeRV', 'CRD2 52QT', 'dual-zone 12 V fridge', 'fridge', {
    f: { dualZone: true },
  }),
  row('fridge', 3, 'ICECO', 'VL45ProS', '12 V fridge-freezer', 'fridge'),
  row('fridge', 4, 'Alpicool', 'C50', '12 V fridge', 'fridge'),
  row('fridge', 5, 'Engel', 'MT45', '12 V fridge-freezer', 'fridge'),
  row('fridge', 6, 'ARB', 'Zero 47', '12 V fridge-freezer', 'fridge'),
  row('fridge', 7, 'EcoFlow', 'GLACIER Classic 55', '12 V fridge', 'fridge', {
    f: { wheels: true },
    s: { litres: 55 },
  }),
  row('fridge', 8, 'Setpower', 'DT45', 'dual-zone 12 V fridge', 'fridge', {
    f: { dualZone: true },
  }),
  row('fridge', 9, 'BODEGA', 'T50', 'dual-zone 12 V fridge', 'fridge', { f: { dualZone: true } }),
  row('fridge', 10, 'Whynter', 'FM-45G', '12 V fridge-freezer', 'fridge'),

  row('wood-stove', 1, 'Quadra-Fire', '3100 Millennium', 'wood stove', 'stove', {
    price: 2399,
    f: { legs: true },
    s: { btu: 51000, sqft: 2600 },
  }),
  row('wood-stove', 2, 'Englander', 'Blue Ridge 300L', 'wood stove', 'stove', {
    f: { legs: true },
  }),
  row('wood-stove', 3, 'Lopi', 'Endeavor NexGen-Hybrid', 'wood stove', 'stove', {
    f: { pedestal: true },
  }),
  row('wood-stove', 4, 'US Stove', '2,000 sq ft pedestal', 'wood stove', 'stove', {
    f: { pedestal: true },
    s: { sqft: 2000 },
  }),
  row('wood-stove', 5, 'Jøtul', 'F 500 V3 Oslo', 'wood stove', 'stove', { f: { legs: true } }),
  row('wood-stove', 6, 'Regency', 'Classic F2450', 'wood stove', 'stove', { f: { legs: true } }),
  row('wood-stove', 7, 'HearthStone', 'Heritage', 'soapstone wood stove', 'stove', {
    f: { legs: true },
  }),
  row('wood-stove', 8, 'Pacific Energy', 'Super 27HD', 'wood stove', 'stove', {
    f: { pedestal: true },
  }),
  row('wood-stove', 9, 'Blaze King', 'Princess 32', 'wood stove', 'stove', { f: { legs: true } }),
  row('wood-stove', 10, 'Woodstock', 'Progress Hybrid', 'soapstone wood stove', 'stove', {
    f: { legs: true },
  }),

  row('compost-toilet', 1, "Nature's Head", '', 'composting toilet', 'toilet', {
    price: 965,
    f: { crank: true, fan: true },
    s: { fan_w: 0.84 },
  }),
  row('compost-toilet', 2, 'Separett', 'Villa', 'urine-diverting toilet', 'toilet', {
    f: { urineBottle: false },
  }),
  row('compost-toilet', 3, 'Sun-Mar', 'Excel', 'composting toilet', 'drumToilet', {
    f: { crank: true },
  }),
  row('compost-toilet', 4, 'BioLet', '65', 'composting toilet', 'drumToilet'),
  row('compost-toilet', 5, 'Clivus Multrum', '', 'central composter', 'centralComposter'),
  row('compost-toilet', 6, 'Air Head', 'Classic', 'composting toilet', 'toilet', {
    f: { crank: true },
  }),
  row('compost-toilet', 7, 'Laveo', '', 'waterless bagging toilet', 'toilet'),
  row('compost-toilet', 8, 'OGO', 'Origin', 'composting toilet', 'toilet', {
    f: { urineBottle: true },
  }),
  row('compost-toilet', 9, 'Trelino', 'Evo L', 'composting toilet', 'toilet', {
    f: { urineBottle: true },
  }),
  row('compost-toilet', 10, 'Cuddy', '', 'composting toilet', 'toilet'),

  row(
    'water-filter',
    1,
    'Culligan',
    'Aquasential Select Series 10-inch whole-house filter',
    'whole-house filter',
    'filterHousing',
    { f: { wholeHouse: true, tanks: 0 }, s: { gpm: 8.4, w: 10 } },
  ),
  row('water-filter', 2, 'Pentek', '20-inch Big Blue housing', 'filter housing', 'filterHousing', {
    f: { wholeHouse: true, tanks: 0 },
  }),
  row('water-filter', 3, 'Aquasana', 'Rhino UV', 'well water and UV system', 'tankAndUv', {
    f: { wholeHouse: true, tanks: 1 },
  }),
  row('water-filter', 4, 'Waterdrop', 'King Tank', 'gravity filter', 'gravityFilter', {
    f: { chambers: 2 },
  }),
  row('water-filter', 5, 'LifeStraw', 'Home dispenser', 'countertop dispenser', 'dispenser'),
  row('water-filter', 6, 'iSpring', 'WGB32BM', '3-stage well filter', 'filterSumps', {
    f: { wholeHouse: true, tanks: 0 },
  }),
  row('water-filter', 7, 'Katadyn', 'Drip Ceradyn', 'gravity filter', 'gravityFilter', {
    f: { chambers: 2 },
  }),
  row('water-filter', 8, 'Big Berkey', '', 'gravity filter', 'gravityFilter', {
    f: { chambers: 2 },
  }),
  row('water-filter', 9, 'SpringWell', 'WS1', 'well water filter', 'filterTank', {
    f: { wholeHouse: true, tanks: 1 },
  }),
  row('water-filter', 10, 'Alexapure', 'Pro', 'gravity filter', 'gravityFilter', {
    f: { chambers: 2 },
  }),

  row(
    'water-pump',
    1,
    'Franklin Electric',
    'FPS TRI-SEAL 4-inch submersible',
    'submersible well pump',
    'submersiblePump',
  ),
  row(
    'water-pump',
    2,
    'Goulds',
    'GS-series 4-inch submersible',
    'submersible well pump',
    'submersiblePump',
  ),
  row(
    'water-pump',
    3,
    'Sta-Rite',
    'HS Signature 2000 4-inch submersible',
    'submersible well pump',
    'submersiblePump',
  ),
  row('water-pump', 4, 'Grundfos', 'SQFlex', 'solar well pump', 'pumpKit', {
    f: { submersible: true, solar: true, controller: true },
    s: { w: 1400 },
  }),
  row(
    'water-pump',
    5,
    'Zoeller',
    'Model 452 4-inch submersible',
    'submersible well pump',
    'submersiblePump',
  ),
  row('water-pump', 6, 'WAYNE', 'SWS100', 'shallow-well jet pump', 'surfacePump'),
  row('water-pump', 7, 'LORENTZ', 'PS2-200', 'solar well pump', 'pumpKit', {
    f: { submersible: true, solar: true, controller: true },
  }),
  row('water-pump', 8, 'RPS', '200 kit', 'solar well pump kit', 'pumpKit', {
    price: 1999.99,
    f: { submersible: true, solar: true, controller: true },
  }),
  row('water-pump', 9, 'SunPumps', 'SDS-T-128', 'solar well pump', 'pumpKit', {
    f: { submersible: true, solar: true, controller: true },
  }),
  row('water-pump', 10, 'Seaflo', '42-Series', '12 V water pump', 'smallPump'),
];
