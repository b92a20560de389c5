// The detailed model names that have no procedural builder: what each one is, its size and the
// archetype its stand-in is drawn from. Sizes are our own estimates of an ordinary one, in metres:
// length along x, height, width along z. No row copies a product's likeness or a maker's figure.
import type { PartKit } from './kit';
import type { Box6 } from './types';

/** The stand-in shapes: each draws an honest, plain version of its kind at the row's size. */
export type Archetype =
  | 'animal' // a four-legged animal
  | 'gabled' // a building with walls and a pitched roof
  | 'shed' // an open-fronted shed or canopy on posts
  | 'tank' // a drum, tank, bin or box
  | 'rack' // a table, bench, rack or frame on legs
  | 'trailer' // a box body on wheels with a hitch
  | 'mound' // a raised bed, heap or dome
  | 'mast' // a pole carrying something at its top
  | 'tent' // a ridge tent, hoop or cone
  | 'plant' // a tree, bush or cactus
  | 'rock' // a rock pile, log or stack
  | 'cart' // a small vehicle or barrow with wheels
  | 'enclosure'; // a ring of posts and rails

/** Tools, barrows and carts, pedal machines, workshop horses and garden timberwork, each drawn as its own thing. */
export type ToolForm =
  | 'dryingRack'
  | 'milkingStand'
  | 'canningStation'
  | 'walkBehindTractor'
  | 'logSplitter'
  | 'hayFeeder'
  | 'picnicTable'
  | 'pergola'
  | 'trellisArch'
  | 'canoeRack'
  | 'wheelbarrow'
  | 'gardenCart'
  | 'bikeRack'
  | 'concreteMixer'
  | 'wheelHoe'
  | 'grindstone'
  | 'pedalGen'
  | 'cargoBike'
  | 'dairyTools'
  | 'fencingTools'
  | 'shavingHorse'
  | 'sawbuck'
  | 'toolRack'
  | 'milkStation'
  | 'seedrack'
  | 'fodderRack'
  | 'winnowingStation'
  | 'campKitchen'
  | 'fiberStation'
  | 'harvestWashStation'
  | 'pottingbench'
  | 'lumberRack'
  | 'atv'
  | 'tractor'
  | 'solarGenCart'
  | 'ciderPress'
  | 'coolerBox'
  | 'grainMill'
  | 'honeyExtractor'
  | 'poultryFeeder'
  | 'rocketStove'
  | 'smoker'
  | 'welder'
  | 'woodCookstove'
  | 'wringerWasher'
  | 'zeerPot'
  | 'forge'
  | 'mapleEvaporator'
  | 'solarDehydrator'
  | 'brooder'
  | 'compostTumbler'
  | 'feedBins'
  | 'harvestCrates'
  | 'wormbin'
  | 'fermentationCrocks'
  | 'springBox'
  | 'sandFilter'
  | 'ceramicFilter'
  | 'waterTrough'
  | 'stormShelter'
  | 'satDish'
  | 'solarTracker'
  | 'slattedBays'
  | 'weatherStation'
  | 'verticalWind'
  | 'radioMast'
  | 'handpump'
  | 'deerStand'
  | 'solarPumpStation'
  | 'solarFenceCharger'
  | 'solarSuitcase'
  | 'hoopbed'
  | 'growbags'
  | 'mapleTap'
  | 'stoneTub'
  | 'hayboxCooker'
  | 'bulkStorage'
  | 'sawmill'
  | 'clothesline'
  | 'chickenTractor'
  | 'boardwalk'
  | 'flagstones'
  | 'reedBed'
  | 'plungeTub'
  | 'baleStack'
  | 'cornCrib'
  | 'roundPen'
  | 'utilityTrailer'
  | 'panelHoop'
  | 'trellisTunnel'
  | 'coldFrame'
  | 'hayWagon'
  | 'treehouse'
  | 'aframe'
  | 'containerCabin'
  | 'vardo'
  | 'skoolie'
  | 'overlandTrailer'
  | 'solarStill'
  | 'waterTower';

export interface PropRow {
  what: string;
  /** Length along x, height, width along z (m): our estimate. */
  size: [number, number, number];
  kind: Archetype;
  /** Main and second colour (palette names). */
  colors: [string, string];
  door?: boolean;
  lamp?: boolean;
  /**
   * A variant of the archetype: a box-shaped tank, a tank on legs, a log, a cone tent, a ribbed
   * cactus with arms, a hive of stacked boxes, a generator on a wheeled frame, a row of bushes
   * hung with berries, a digging fork with two long handles, a pot hung from a tripod over a
   * fire, a bench or a tyre hung from an A-frame, a pair of sawhorses, a pair of lawn chairs,
   * or one of the tools and workshop pieces drawn as themselves (`ToolForm`).
   */
  form?:
    | ToolForm
    | 'box'
    | 'legs'
    | 'log'
    | 'cone'
    | 'cactus'
    | 'hive'
    | 'generator'
    | 'bushes'
    | 'fork'
    | 'tripod'
    | 'bench'
    | 'tyre'
    | 'horses'
    | 'chairs';
}

/** Draws a row's thing at length l, height h and width w (m), front toward +z. */
export type Draw = (k: PartKit, row: PropRow, l: number, h: number, w: number) => void;

type Flags = Pick<PropRow, 'door' | 'lamp' | 'form'>;
const r = (
  what: string,
  l: number,
  h: number,
  w: number,
  kind: Archetype,
  c1: string,
  c2: string,
  f: Flags = {},
): PropRow => ({
  what,
  size: [l, h, w],
  kind,
  colors: [c1, c2],
  ...f,
});

export const PROPS: Readonly<Record<string, PropRow>> = {
  adirondackChairs: r('two wooden lawn chairs', 1.6, 1, 0.8, 'rack', 'white', 'timber', {
    form: 'chairs',
  }),
  adobeBricks: r('a stack of sun-dried mud bricks', 1.5, 0.6, 1, 'rock', 'cob', 'soil', {
    form: 'box',
  }),
  aframe: r('an A-frame cabin', 7.3, 6, 6.1, 'tent', 'timber', 'roof', {
    door: true,
    lamp: true,
    form: 'aframe',
  }),
  atv: r('a four-wheeled all-terrain vehicle', 2, 1.15, 1.2, 'cart', 'barn', 'tire', {
    lamp: true,
    form: 'atv',
  }),
  barn: r('a pole barn, 30 x 40 ft', 12.2, 6, 9.1, 'gabled', 'barn', 'slate', {
    door: true,
    lamp: true,
  }),
  batteryShed: r('a small shed for a battery bank', 2.4, 2.2, 1.8, 'gabled', 'sage', 'slate', {
    door: true,
  }),
  beehive: r('a box beehive on a stand', 0.5, 0.9, 0.42, 'tank', 'white', 'sun', { form: 'hive' }),
  berryBushes: r('a row of berry bushes', 3, 1.5, 1.2, 'plant', 'foliage2', 'cell', {
    form: 'bushes',
  }),
  bikeRack: r('a bicycle rack', 1.8, 0.8, 0.6, 'rack', 'galv', 'frame', { form: 'bikeRack' }),
  blackCabin: r('a small black-sided cabin', 6, 4.5, 5, 'gabled', 'charcoal', 'slate', {
    door: true,
    lamp: true,
  }),
  boardwalk: r('a raised plank walkway', 6, 0.3, 1.2, 'rack', 'plank', 'trunk', {
    form: 'boardwalk',
  }),
  broadfork: r('a two-handled broadfork', 0.6, 1.5, 0.1, 'rack', 'steel', 'timber', {
    form: 'fork',
  }),
  brooder: r('a chick brooder box with a heat plate', 1.2, 0.6, 0.6, 'tank', 'timber', 'lamp', {
    form: 'brooder',
  }),
  bulkStorage: r('a shelf of bulk food buckets and bins', 1.2, 1.8, 0.5, 'rack', 'galv', 'slate', {
    form: 'bulkStorage',
  }),
  butcherTable: r('a butchering table', 1.8, 0.9, 0.8, 'rack', 'steel', 'frame'),
  campKitchen: r('an outdoor camp kitchen', 1.5, 1.5, 0.6, 'rack', 'table', 'frame', {
    form: 'campKitchen',
  }),
  canningStation: r('a canning table with pots', 1.8, 1, 0.7, 'rack', 'table', 'steel', {
    form: 'canningStation',
  }),
  canoeRack: r('a rack holding canoes', 5, 1.5, 1.2, 'rack', 'timber', 'waterBlue', {
    form: 'canoeRack',
  }),
  cargoBike: r('a cargo bicycle', 2.6, 1.1, 0.7, 'cart', 'orange', 'tire', { form: 'cargoBike' }),
  cattlePanelHoop: r('a hoop house of bent stock panels', 4.9, 2.1, 2.4, 'tent', 'film', 'galv', {
    form: 'panelHoop',
  }),
  ceramicFilter: r(
    'a ceramic water filter on a stand',
    0.35,
    0.6,
    0.35,
    'tank',
    'terracotta',
    'white',
    { form: 'ceramicFilter' },
  ),
  chickenTractor: r('a mobile chicken pen on wheels', 3, 1.2, 1.8, 'trailer', 'cage', 'timber', {
    form: 'chickenTractor',
  }),
  ciderPress: r('a cider press', 0.6, 1.1, 0.6, 'tank', 'timber', 'iron', { form: 'ciderPress' }),
  clothesline: r('a clothesline on two posts', 6, 2, 0.6, 'rack', 'white', 'post', {
    form: 'clothesline',
  }),
  cobOven: r('a domed cob oven', 1.5, 1.6, 1.5, 'mound', 'cob', 'stone', { lamp: true }),
  coldPlunge: r('a cold-plunge tub', 1.6, 0.8, 0.9, 'tank', 'galv', 'water', { form: 'plungeTub' }),
  coldframe: r('a glass-topped cold frame', 1.2, 0.85, 0.9, 'mound', 'timber', 'glass', {
    form: 'coldFrame',
  }),
  communityBoard: r('a roofed notice board', 1.8, 2.2, 0.5, 'shed', 'timber', 'roof'),
  compostTumbler: r('a compost tumbler on a stand', 1, 1.2, 0.8, 'tank', 'charcoal', 'frame', {
    form: 'compostTumbler',
  }),
  concreteMixer: r('a small concrete mixer', 1.4, 1.4, 0.8, 'cart', 'orange', 'tire', {
    form: 'concreteMixer',
  }),
  containerCabin: r('a cabin in a shipping container', 2.44, 2.9, 6.1, 'tank', 'sage', 'slate', {
    form: 'containerCabin',
    door: true,
    lamp: true,
  }),
  coolerBox: r('a camp cooler', 0.7, 0.45, 0.45, 'tank', 'white', 'waterBlue', {
    form: 'coolerBox',
  }),
  cornCrib: r('a slatted corn crib', 2.4, 3, 1.5, 'gabled', 'timber', 'galv', { form: 'cornCrib' }),
  dairyCow: r('a dairy cow', 2.5, 1.5, 0.7, 'animal', 'white', 'charcoal'),
  dairyTools: r('a rack of dairy pails and tools', 1.2, 1, 0.5, 'rack', 'steel', 'timber', {
    form: 'dairyTools',
  }),
  deerStand: r('a raised hunting blind', 1.5, 4.5, 1.5, 'mast', 'bag', 'timber', {
    form: 'deerStand',
  }),
  dogHouse: r('a dog house', 1.1, 1, 0.9, 'gabled', 'barn', 'slate', { door: true }),
  dryingRack: r('a drying rack', 1.8, 1.5, 0.6, 'rack', 'timber', 'oat', { form: 'dryingRack' }),
  duckHouse: r('a duck house', 1.5, 1, 1.2, 'gabled', 'timber', 'roof', { door: true }),
  dutchOvenTripod: r('a cooking tripod over a fire', 1, 1.2, 1, 'mast', 'iron', 'ember', {
    lamp: true,
    form: 'tripod',
  }),
  eggMobile: r('a mobile laying-hen house on wheels', 3.6, 2.2, 2.4, 'trailer', 'white', 'galv', {
    door: true,
  }),
  farmGate: r('a farm gate between posts', 3.7, 1.3, 0.1, 'rack', 'galv', 'post'),
  farmStand: r('a roadside farm stand', 2.4, 2.4, 1.5, 'shed', 'barn', 'roof'),
  feedBins: r('lidded feed bins', 1.5, 0.9, 0.6, 'tank', 'galv', 'lid', { form: 'feedBins' }),
  fencingTools: r('a rack of fencing tools', 1.2, 1, 0.6, 'rack', 'iron', 'timber', {
    form: 'fencingTools',
  }),
  fermentationCrocks: r('stoneware fermentation crocks', 1, 0.5, 0.4, 'tank', 'oat', 'charcoal', {
    form: 'fermentationCrocks',
  }),
  fiberStation: r('a spinning and weaving station', 1.5, 1.4, 1, 'rack', 'timber', 'bloom', {
    form: 'fiberStation',
  }),
  fireStation: r('a fire-tool station with a water tank', 1.5, 1.8, 0.6, 'shed', 'tomato', 'roof'),
  fodderRack: r('a fodder sprouting rack', 1.2, 1.8, 0.6, 'rack', 'frame', 'veg', {
    form: 'fodderRack',
  }),
  forge: r('a small propane forge and anvil', 1.2, 1, 0.8, 'tank', 'iron', 'ember', {
    form: 'forge',
    lamp: true,
  }),
  fruittree: r('a young fruit tree', 3.5, 4, 3.5, 'plant', 'foliage', 'trunk'),
  gardencart: r('a garden cart', 1.4, 0.8, 0.7, 'cart', 'timber', 'tire', { form: 'gardenCart' }),
  generator: r(
    'a portable generator on a wheeled frame',
    0.7,
    0.58,
    0.52,
    'tank',
    'tomato',
    'iron',
    {
      form: 'generator',
    },
  ),
  geodome: r('a geodesic dome', 7.3, 3.6, 7.3, 'mound', 'white', 'frame', {
    door: true,
    lamp: true,
  }),
  grainMill: r('a hand grain mill on a stand', 0.5, 0.8, 0.4, 'tank', 'iron', 'timber', {
    form: 'grainMill',
  }),
  grindstone: r('a treadle grindstone', 1, 1.1, 0.6, 'cart', 'stone', 'timber', {
    form: 'grindstone',
  }),
  growbags: r('a row of fabric grow bags', 2.4, 0.5, 0.8, 'mound', 'bag', 'veg', {
    form: 'growbags',
  }),
  hammockCamp: r('a hammock under a tarp', 3.5, 1.6, 1.5, 'tent', 'bag', 'orange'),
  handpump: r('a pitcher pump on a post', 0.5, 1.5, 0.3, 'mast', 'iron', 'post', {
    form: 'handpump',
  }),
  harvestCrates: r('stacked harvest crates', 1.2, 0.8, 0.8, 'tank', 'timber', 'veg', {
    form: 'harvestCrates',
  }),
  harvestWashStation: r('a produce wash table', 2.4, 1.2, 0.8, 'rack', 'steel', 'frame', {
    form: 'harvestWashStation',
  }),
  hayFeeder: r('a hay feeder', 1.8, 1.5, 1.8, 'rack', 'galv', 'oat', { form: 'hayFeeder' }),
  hayStack: r('a stack of hay bales', 3, 2.2, 2, 'mound', 'oat', 'cedar', { form: 'baleStack' }),
  hayWagon: r('a flat hay wagon', 4.5, 2.2, 2.2, 'trailer', 'timber', 'oat', { form: 'hayWagon' }),
  hayboxCooker: r('an insulated haybox cooker', 0.6, 0.55, 0.6, 'tank', 'timber', 'oat', {
    form: 'hayboxCooker',
  }),
  herbspiral: r('a stone herb spiral', 2, 0.9, 2, 'mound', 'stone', 'veg'),
  honeyExtractor: r('a honey extractor drum', 0.6, 1, 0.6, 'tank', 'steel', 'frame', {
    form: 'honeyExtractor',
  }),
  hoopbed: r('a raised bed under low hoops', 2.4, 1, 1.2, 'mound', 'timber', 'film', {
    form: 'hoopbed',
  }),
  hugelmound: r('a buried-wood garden mound', 4, 1.2, 2, 'mound', 'soil', 'veg'),
  humanureBins: r('three slatted compost bins', 3.6, 1.2, 1.2, 'shed', 'timber', 'compost', {
    form: 'slattedBays',
  }),
  joshuaTree: r('a branching desert yucca', 4, 6, 4, 'plant', 'sage', 'bark'),
  keyholegarden: r('a round keyhole garden bed', 2, 0.8, 2, 'mound', 'stone', 'veg'),
  kidsPlay: r("a children's play fort", 3, 2.5, 2.5, 'gabled', 'timber', 'roof'),
  lanternPost: r('a lantern on a post', 0.4, 2.2, 0.4, 'mast', 'post', 'lamp', { lamp: true }),
  littleLibrary: r('a book box on a post', 0.6, 1.6, 0.5, 'mast', 'post', 'barn'),
  logCabin: r('a log cabin', 8, 5.5, 6, 'gabled', 'trunk', 'roof', { door: true, lamp: true }),
  logSplitter: r('a towable log splitter', 2.4, 1.2, 1, 'cart', 'tomato', 'tire', {
    form: 'logSplitter',
  }),
  lumberPile: r('a pile of sawn lumber', 3.6, 0.8, 1.2, 'rock', 'plank', 'timber', { form: 'box' }),
  lumberRack: r('a covered lumber rack', 3.6, 2, 0.9, 'rack', 'timber', 'plank', {
    form: 'lumberRack',
  }),
  mailbox: r('a mailbox on a post', 0.5, 1.2, 0.25, 'mast', 'post', 'galv'),
  manureBin: r('a three-sided manure bin', 1.8, 1, 1.2, 'shed', 'timber', 'compost', {
    form: 'slattedBays',
  }),
  mapleEvaporator: r('a wood-fired sap evaporator', 2.4, 2.2, 1, 'tank', 'iron', 'steel', {
    form: 'mapleEvaporator',
    lamp: true,
  }),
  mapleTap: r('a tapped maple with its sap bucket', 0.5, 1.2, 0.6, 'plant', 'galv', 'bark', {
    form: 'mapleTap',
  }),
  marketTent: r('a market canopy', 3, 2.8, 3, 'shed', 'white', 'frame'),
  milkStation: r('a milk cooling table', 1.5, 1.2, 0.7, 'rack', 'steel', 'frame', {
    form: 'milkStation',
  }),
  milkingStand: r('a milking stand', 1.2, 1.3, 0.5, 'rack', 'timber', 'frame', {
    form: 'milkingStand',
  }),
  outdoorBathtub: r('a tub for bathing outdoors', 1.7, 0.6, 0.8, 'tank', 'white', 'water'),
  outdoorClassroom: r('an open-sided roofed classroom', 6, 3, 5, 'shed', 'timber', 'roof'),
  overlandTrailer: r(
    'a small off-road camping trailer',
    3.5,
    1.6,
    1.7,
    'trailer',
    'slate',
    'tire',
    {
      form: 'overlandTrailer',
    },
  ),
  pantryShelves: r('pantry shelves', 1.2, 1.8, 0.4, 'rack', 'timber', 'oat'),
  pedalGen: r('a pedal generator', 1.2, 1.1, 0.6, 'cart', 'frame', 'charcoal', {
    form: 'pedalGen',
  }),
  pergola: r('a timber pergola', 3.6, 2.6, 3, 'rack', 'timber', 'trunk', { form: 'pergola' }),
  picnicTable: r('a picnic table', 1.8, 0.75, 1.5, 'rack', 'timber', 'plank', {
    form: 'picnicTable',
  }),
  porchSwing: r('a swing in a frame', 1.8, 2.2, 1.2, 'rack', 'timber', 'plank', { form: 'bench' }),
  pottingbench: r('a potting bench', 1.5, 1.5, 0.6, 'rack', 'timber', 'soil', {
    form: 'pottingbench',
  }),
  poultryFeeder: r('a hanging poultry feeder', 0.4, 0.6, 0.4, 'tank', 'galv', 'oat', {
    form: 'poultryFeeder',
  }),
  quailHutch: r('a quail hutch', 1.2, 1.2, 0.6, 'gabled', 'timber', 'galv'),
  rabbitHutch: r('a rabbit hutch', 1.8, 1.4, 0.8, 'gabled', 'timber', 'roof', { door: true }),
  radioMast: r('a radio mast', 1, 10, 1, 'mast', 'galv', 'white', {
    form: 'radioMast',
  }),
  recyclingStation: r('a roofed recycling sort station', 1.8, 1.2, 0.7, 'shed', 'sage', 'roof'),
  reedBed: r('a reed-bed water filter', 4, 1.5, 2, 'mound', 'soil', 'sage', { form: 'reedBed' }),
  rocketStove: r('a small rocket cook stove', 0.4, 0.6, 0.4, 'tank', 'iron', 'ember', {
    form: 'rocketStove',
    lamp: true,
  }),
  roundPen: r('a round livestock pen', 15, 1.7, 15, 'enclosure', 'galv', 'cob', {
    form: 'roundPen',
  }),
  roundTub: r('a round stock tub', 1.5, 0.7, 1.5, 'tank', 'galv', 'water'),
  runInShed: r('a run-in shed for livestock', 3.6, 3, 3, 'shed', 'barn', 'slate'),
  rustyContainer: r('a weathered shipping container', 6.1, 2.6, 2.44, 'tank', 'barn', 'iron', {
    form: 'box',
    door: true,
  }),
  sandFilter: r('a slow sand filter tank', 0.8, 1.2, 0.8, 'tank', 'poly', 'stone', {
    form: 'sandFilter',
  }),
  satDish: r('a satellite dish on a post', 1, 1.6, 1, 'mast', 'white', 'galv', {
    form: 'satDish',
  }),
  sauna: r('a wood-fired sauna cabin', 2.4, 2.5, 2.4, 'gabled', 'cedar', 'roof', {
    door: true,
    lamp: true,
  }),
  sawbuck: r('a sawbuck', 0.8, 0.9, 0.6, 'rack', 'timber', 'trunk', { form: 'sawbuck' }),
  sawhorses: r('a pair of sawhorses', 1.2, 0.8, 0.6, 'rack', 'timber', 'plank', { form: 'horses' }),
  sawmill: r('a portable band sawmill on its track', 6, 1.8, 1.5, 'trailer', 'orange', 'galv', {
    form: 'sawmill',
  }),
  seedrack: r('a seed-starting rack with lights', 1.2, 1.8, 0.5, 'rack', 'frame', 'veg', {
    lamp: true,
    form: 'seedrack',
  }),
  shavingHorse: r('a shaving horse', 1.5, 0.9, 0.5, 'rack', 'timber', 'trunk', {
    form: 'shavingHorse',
  }),
  skoolie: r('a converted school bus', 2.5, 3.2, 11, 'trailer', 'sun', 'tire', {
    door: true,
    lamp: true,
    form: 'skoolie',
  }),
  smokehouse: r('a smokehouse', 1.5, 2.5, 1.5, 'gabled', 'timber', 'roof', { door: true }),
  smoker: r('an offset barbecue smoker', 1.5, 1.4, 0.8, 'tank', 'iron', 'charcoal', {
    form: 'smoker',
    lamp: true,
  }),
  solarDehydrator: r('a solar food dryer', 1.2, 1.5, 0.6, 'tank', 'timber', 'glass', {
    form: 'solarDehydrator',
  }),
  solarFenceCharger: r('a solar fence charger on a post', 0.4, 1.2, 0.4, 'mast', 'post', 'cell', {
    form: 'solarFenceCharger',
  }),
  solarGenCart: r('a solar generator cart', 1.5, 1.3, 0.9, 'cart', 'battery', 'charcoal', {
    form: 'solarGenCart',
  }),
  solarPergola: r('a pergola roofed with solar panels', 4, 3, 3.6, 'rack', 'cell', 'timber'),
  solarPumpStation: r('a solar panel on a post over a pump', 2, 2.5, 1.5, 'mast', 'galv', 'cell', {
    form: 'solarPumpStation',
  }),
  solarStill: r('a glass-roofed solar still', 1.2, 0.5, 0.8, 'tent', 'glass', 'charcoal', {
    form: 'solarStill',
  }),
  solarSuitcase: r(
    'a folding suitcase solar panel and power station',
    1,
    0.6,
    0.6,
    'tent',
    'cell',
    'frame',
    {
      form: 'solarSuitcase',
    },
  ),
  solarTracker: r('a pole-mounted solar tracker', 4, 4.5, 3, 'mast', 'galv', 'galv', {
    form: 'solarTracker',
  }),
  springBox: r('a concrete spring box', 1.2, 0.8, 1.2, 'tank', 'concrete', 'slate', {
    form: 'springBox',
  }),
  stonePatio: r('a flagstone patio', 4, 0.15, 4, 'rock', 'stone', 'canvasDark', {
    form: 'flagstones',
  }),
  stoneTub: r('a stone soaking tub', 2, 0.8, 1.5, 'tank', 'stone', 'water', {
    form: 'stoneTub',
  }),
  stormShelter: r('a buried storm shelter', 3, 1.5, 2.5, 'mound', 'grass', 'concrete', {
    form: 'stormShelter',
  }),
  summerKitchen: r('a roofed summer kitchen', 4, 3, 3, 'shed', 'timber', 'roof', { lamp: true }),
  swale: r('a swale and berm on contour', 10, 0.4, 2, 'mound', 'grass', 'soil'),
  tipi: r('a canvas tipi', 6, 7, 6, 'tent', 'canvas', 'post', { form: 'cone', lamp: true }),
  tireSwing: r('a tire swing in a frame', 2, 3, 2, 'rack', 'timber', 'tire', { form: 'tyre' }),
  toolrack: r('a tool rack', 1.5, 1.8, 0.4, 'rack', 'timber', 'iron', { form: 'toolRack' }),
  tractor: r('a compact tractor', 3.2, 2.5, 1.8, 'cart', 'foliage', 'tire', {
    lamp: true,
    form: 'tractor',
  }),
  treehouse: r('a treehouse on a trunk', 4, 6, 4, 'mast', 'timber', 'trunk', { form: 'treehouse' }),
  trellisArch: r('a garden arch trellis', 1.5, 2.4, 0.6, 'rack', 'timber', 'veg', {
    form: 'trellisArch',
  }),
  trellisTunnel: r('a trellis tunnel', 4, 2.2, 2, 'tent', 'galv', 'veg', { form: 'trellisTunnel' }),
  truckCamper: r('a pickup with a camper on its bed', 5.8, 2.9, 2, 'cart', 'camper', 'tire', {
    lamp: true,
  }),
  turfhouse: r('a turf-roofed house', 8, 3.5, 6, 'mound', 'grass', 'stone', {
    door: true,
    lamp: true,
  }),
  turkeyPen: r('a turkey pen', 4, 1.5, 3, 'enclosure', 'cage', 'soil'),
  utilityTrailer: r('a utility trailer', 3.6, 1.2, 1.8, 'trailer', 'galv', 'tire', {
    form: 'utilityTrailer',
  }),
  vardo: r('a horse-drawn wagon home', 3.6, 3.2, 2, 'trailer', 'tomato', 'roof', {
    door: true,
    lamp: true,
    form: 'vardo',
  }),
  vegAspen: r('an aspen', 4, 11, 4, 'plant', 'veg', 'white'),
  vegBirch: r('a birch', 4.4, 10, 4.4, 'plant', 'leaf', 'white'),
  vegBoulders: r('a few boulders', 2, 1, 1.6, 'rock', 'rock', 'stone'),
  vegCottonwood: r('a cottonwood', 11, 14, 11, 'plant', 'foliage3', 'bark'),
  vegFir: r('a fir', 4, 12, 4, 'plant', 'foliage', 'bark'),
  vegJuniper: r('a juniper', 2.6, 3, 2.6, 'plant', 'sage', 'bark'),
  vegLog: r('a fallen log', 4, 0.5, 0.5, 'rock', 'bark', 'logEnd', { form: 'log' }),
  vegMaple: r('a maple', 7.6, 11, 7.6, 'plant', 'foliage2', 'bark'),
  vegOak: r('an oak', 10, 9, 10, 'plant', 'foliage', 'bark'),
  vegPalm: r('a palm', 4.8, 9, 4.8, 'plant', 'foliage3', 'trunk'),
  vegPinyon: r('a pinyon pine', 3.6, 4.6, 3.6, 'plant', 'foliage', 'bark'),
  vegPonderosa: r('a ponderosa pine', 7, 13.2, 7, 'plant', 'foliage', 'cedar'),
  vegSage: r('a sagebrush', 1.4, 0.8, 1.4, 'plant', 'sage', 'bark'),
  vegSaguaro: r('a saguaro cactus', 2.6, 6, 0.8, 'plant', 'foliage3', 'foliage', {
    form: 'cactus',
  }),
  vegShrub: r('a shrub', 2, 1.5, 2, 'plant', 'foliage2', 'bark'),
  vegSpruce: r('a spruce', 4.5, 14, 4.5, 'plant', 'foliage', 'bark'),
  verticalWind: r('a vertical-axis wind turbine', 1.1, 4, 0.95, 'mast', 'galv', 'white', {
    form: 'verticalWind',
  }),
  walkBehindTractor: r(
    'a two-wheeled walk-behind tractor',
    1.8,
    1.1,
    0.7,
    'cart',
    'tomato',
    'tire',
    { form: 'walkBehindTractor' },
  ),
  waterBladder: r('a water storage bladder', 3, 0.6, 2, 'mound', 'charcoal', 'iron'),
  waterTower: r('a water tank on a tower', 3, 6, 3, 'tank', 'steel', 'timber', {
    form: 'waterTower',
  }),
  waterTrough: r('a livestock water trough', 2.4, 0.6, 0.8, 'tank', 'galv', 'water', {
    form: 'waterTrough',
  }),
  weatherStation: r('a weather station on a pole', 0.6, 2.5, 0.6, 'mast', 'white', 'galv', {
    form: 'weatherStation',
  }),
  welder: r('a welder on a cart', 0.6, 0.6, 0.35, 'tank', 'waterBlue', 'charcoal', {
    form: 'welder',
  }),
  wheelHoe: r('a wheel hoe', 1.5, 1.1, 0.5, 'cart', 'timber', 'tire', { form: 'wheelHoe' }),
  wheelbarrow: r('a wheelbarrow', 1.5, 0.7, 0.7, 'cart', 'foliage', 'tire', {
    form: 'wheelbarrow',
  }),
  winnowingStation: r('a grain winnowing table and fan', 1.5, 1.5, 0.8, 'rack', 'timber', 'oat', {
    form: 'winnowingStation',
  }),
  woodCookstove: r('a wood-fired cookstove', 1.1, 1.6, 0.7, 'tank', 'iron', 'steel', {
    form: 'woodCookstove',
    lamp: true,
  }),
  woodshed: r('an open woodshed', 3, 2.4, 1.5, 'shed', 'timber', 'slate'),
  workbench: r('a workbench', 1.8, 0.9, 0.7, 'rack', 'timber', 'iron'),
  wormbin: r('a stacked worm bin', 0.6, 0.8, 0.6, 'tank', 'charcoal', 'compost', {
    form: 'wormbin',
  }),
  wringerWasher: r('a wringer washing machine', 0.7, 1.1, 0.7, 'tank', 'white', 'galv', {
    form: 'wringerWasher',
  }),
  zeerPot: r('a pot-in-pot evaporative cooler', 0.5, 0.5, 0.5, 'tank', 'terracotta', 'oat', {
    form: 'zeerPot',
  }),
};

/** The row's box: centred on the origin, standing on the ground. */
export function propBox(row: PropRow): Box6 {
  const [l, h, w] = row.size;
  return [-l / 2, 0, -w / 2, l / 2, h, w / 2];
}
