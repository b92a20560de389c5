// The homestead gear list. Apart from the two rows with named products, names,
// vendors and prices here are our own estimates and are marked as such.
import type { CatalogItem, Category, ItemSpecs } from '../types';
import { marketSearchUrl } from './links';

const CAT: Record<string, Category> = {
  S: 'Shelter', P: 'Power', W: 'Water', F: 'Food', X: 'Waste', H: 'Heat & Cooking', V: 'Vehicles', L: 'Landscape',
};

const ESTIMATE_NOTE = 'Estimated price for a typical product of this kind; not checked against a shop listing.';

// [key, category letter, name, price, priceHigh (only for a range), where it is usually bought]
type GearRow = [string, string, string, number, number | null, string];

const ROWS: GearRow[] = [
  ['adirondackChairs', 'L', 'Adirondack chairs (pair)', 320, null, 'Garden centre'],
  ['broadfork', 'L', 'Broadfork', 150, null, 'Garden tool shop'],
  ['campKitchen', 'H', 'Outdoor camp kitchen station', 260, null, 'Outdoor store'],
  ['ceramicFilter', 'W', 'Ceramic gravity water filter', 90, null, 'Outdoor store'],
  ['communityBoard', 'L', 'Community notice board', 180, null, 'Lumber yard'],
  ['dogHouse', 'L', 'Insulated dog house', 220, null, 'Farm supply store'],
  ['eggMobile', 'F', 'Egg-mobile (mobile hen house on wheels)', 1800, 2600, 'Farm supply store'],
  ['fermentationCrocks', 'F', 'Fermentation crocks (2 × 5 L)', 110, null, 'Kitchen shop'],
  ['fruittree', 'F', 'Bare-root fruit tree', 45, null, 'Nursery'],
  ['harvestCrates', 'F', 'Harvest crates (set of 10)', 90, null, 'Farm supply store'],
  ['hayWagon', 'V', 'Hay wagon (used)', 2500, null, 'Farm auction'],
  ['lanternPost', 'P', 'Solar lantern post', 80, null, 'Hardware store'],
  ['mapleEvaporator', 'F', 'Small maple syrup evaporator', 1200, null, 'Sugaring supplier'],
  ['milkingStand', 'F', 'Goat milking stand', 190, null, 'Farm supply store'],
  ['pantryShelves', 'F', 'Pantry shelving unit', 160, null, 'Hardware store'],
  ['porchSwing', 'L', 'Wooden porch swing', 280, null, 'Garden centre'],
  ['radioMast', 'L', 'Antenna mast for radio and cell booster', 240, null, 'Electronics shop'],
  ['solarSuitcase', 'P', 'Jackery Explorer 1000 v2 + SolarSaga 200W solar panel', 699, 879, 'Jackery'],
  ['toolrack', 'L', 'Garden tool rack', 60, null, 'Hardware store'],
  ['waterTower', 'W', 'Water tower with 550 gal tank', 1900, 2800, 'Farm supply store'],
  ['winnowingStation', 'F', 'Grain winnowing station', 140, null, 'Owner-built'],
  ['brooder', 'F', 'Chick brooder with heat plate', 130, null, 'Farm supply store'],
  ['canningStation', 'F', 'Canning station (canner, jars, tools)', 220, null, 'Kitchen shop'],
  ['ciderPress', 'F', 'Fruit and cider press', 420, null, 'Homestead supplier'],
  ['compostTumbler', 'X', 'Compost tumbler', 150, null, 'Garden centre'],
  ['dairyCow', 'F', 'Family milk cow', 2500, 3500, 'Local farm'],
  ['dryingRack', 'F', 'Herb and food drying rack', 60, null, 'Garden centre'],
  ['fiberStation', 'L', 'Spinning and fibre station', 350, null, 'Craft supplier'],
  ['gardencart', 'L', 'Garden cart', 190, null, 'Hardware store'],
  ['growbags', 'F', 'Grow bags (set of 10)', 40, null, 'Garden centre'],
  ['harvestWashStation', 'F', 'Harvest wash station', 240, null, 'Owner-built'],
  ['honeyExtractor', 'F', 'Hand-crank honey extractor', 300, null, 'Beekeeping supplier'],
  ['littleLibrary', 'L', 'Little free library box', 150, null, 'Lumber yard'],
  ['mapleTap', 'F', 'Maple taps and buckets (10 taps)', 80, null, 'Sugaring supplier'],
  ['outdoorBathtub', 'W', 'Outdoor clawfoot bathtub (salvaged)', 400, null, 'Salvage yard'],
  ['pedalGen', 'P', 'Pedal generator', 450, null, 'Online shop'],
  ['pottingbench', 'L', 'Potting bench', 170, null, 'Garden centre'],
  ['roundPen', 'L', 'Round pen panels', 1600, null, 'Farm supply store'],
  ['seedrack', 'F', 'Seed-starting rack with lights', 180, null, 'Garden centre'],
  ['solarGenCart', 'P', 'Solar generator cart', 900, null, 'Online shop'],
  ['solarTracker', 'P', 'Single-axis solar tracker mount', 1500, null, 'Solar supplier'],
  ['trellisArch', 'F', 'Garden trellis arch', 120, null, 'Garden centre'],
  ['verticalWind', 'P', 'Small vertical-axis wind turbine', 600, null, 'Online shop'],
  ['waterTrough', 'W', 'Livestock water trough (100 gal)', 140, null, 'Farm supply store'],
  ['woodshed', 'H', 'Woodshed (open-front firewood shelter)', 900, null, 'Lumber yard'],
  ['batteryShed', 'P', 'Battery and inverter shed', 1400, null, 'Lumber yard'],
  ['bulkStorage', 'F', 'Bulk food storage bins', 120, null, 'Hardware store'],
  ['canoeRack', 'V', 'Canoe and kayak rack', 200, null, 'Outdoor store'],
  ['clothesline', 'L', 'Rotary clothesline', 90, null, 'Hardware store'],
  ['concreteMixer', 'L', 'Electric concrete mixer', 350, null, 'Hardware store'],
  ['dairyTools', 'F', 'Dairy tools (pails, strainer, cream separator)', 250, null, 'Farm supply store'],
  ['duckHouse', 'S', 'Duck house', 260, null, 'Farm supply store'],
  ['feedBins', 'F', 'Rodent-proof feed bins', 90, null, 'Farm supply store'],
  ['fodderRack', 'F', 'Fodder sprouting rack', 260, null, 'Owner-built'],
  ['geodome', 'F', 'Geodesic growing dome', 3500, 6000, 'Greenhouse supplier'],
  ['hammockCamp', 'S', 'Hammock camp with tarp', 150, null, 'Outdoor store'],
  ['hayFeeder', 'F', 'Hay feeder', 180, null, 'Farm supply store'],
  ['hoopbed', 'F', 'Low hoop bed cover', 70, null, 'Garden centre'],
  ['marketTent', 'F', 'Farmers-market tent and table', 260, null, 'Outdoor store'],
  ['pergola', 'L', 'Wooden pergola', 1200, null, 'Lumber yard'],
  ['poultryFeeder', 'F', 'Poultry feeder and waterer set', 60, null, 'Farm supply store'],
  ['runInShed', 'S', 'Run-in livestock shed', 2800, 4200, 'Farm supply store'],
  ['shavingHorse', 'L', 'Shaving horse (woodworking bench)', 180, null, 'Owner-built'],
  ['solarPergola', 'P', 'Solar pergola (3 kW of panels)', 9500, 14000, 'Solar supplier'],
  ['stormShelter', 'S', 'Below-ground storm shelter', 4500, 7500, 'Local installer'],
  ['truckCamper', 'V', 'Truck bed camper (used)', 6500, null, 'Used dealer'],
  ['walkBehindTractor', 'V', 'Walk-behind tractor', 2800, null, 'Farm equipment dealer'],
  ['wheelHoe', 'L', 'Wheel hoe', 170, null, 'Garden tool shop'],
  ['workbench', 'L', 'Workbench', 250, null, 'Hardware store'],
  ['bikeRack', 'L', 'Bike rack', 80, null, 'Outdoor store'],
  ['butcherTable', 'F', 'Stainless butchering table', 300, null, 'Farm supply store'],
  ['cargoBike', 'V', 'Cargo bike (pedal)', 1100, null, 'Bike shop'],
  ['coldPlunge', 'L', 'Cold plunge tub', 250, null, 'Farm supply store'],
  ['coolerBox', 'F', 'Rotomolded cooler box', 250, null, 'Outdoor store'],
  ['deerStand', 'L', 'Ladder deer stand', 160, null, 'Outdoor store'],
  ['dutchOvenTripod', 'H', 'Dutch oven and tripod', 90, null, 'Outdoor store'],
  ['fencingTools', 'L', 'Fencing tool kit', 180, null, 'Farm supply store'],
  ['forge', 'L', 'Small propane forge and anvil', 550, null, 'Online shop'],
  ['grainMill', 'F', 'Hand grain mill', 260, null, 'Homestead supplier'],
  ['handpump', 'W', "Lehman's Versatile deep-well pump head (hand/windmill #110-802)", 1159, null, "Lehman's"],
  ['hayStack', 'F', 'Hay stack (50 small bales)', 400, null, 'Local farm'],
  ['kidsPlay', 'L', "Kids' play set", 450, null, 'Hardware store'],
  ['manureBin', 'X', 'Manure bin', 200, null, 'Owner-built'],
  ['milkStation', 'F', 'Milking station', 350, null, 'Farm supply store'],
  ['overlandTrailer', 'V', 'Overland trailer', 9000, null, 'Trailer dealer'],
  ['picnicTable', 'L', 'Picnic table', 200, null, 'Lumber yard'],
  ['quailHutch', 'F', 'Quail hutch', 180, null, 'Farm supply store'],
  ['sawbuck', 'L', 'Sawbuck', 60, null, 'Owner-built'],
  ['sheep', 'F', 'Sheep (small flock of 3)', 750, null, 'Local farm'],
  ['solarPumpStation', 'W', 'Solar water pump station', 1400, 2200, 'Solar supplier'],
  ['tireSwing', 'L', 'Tire swing', 40, null, 'Hardware store'],
  ['turkeyPen', 'F', 'Turkey pen', 300, null, 'Farm supply store'],
  ['waterBladder', 'W', 'Water storage bladder (500 gal)', 650, null, 'Online shop'],
  ['wheelbarrow', 'L', 'Wheelbarrow', 120, null, 'Hardware store'],
  ['wringerWasher', 'L', 'Hand wringer washer', 160, null, 'Homestead supplier'],
];

/** Gear whose price and name the catalog takes as given for a named product. */
const NAMED: Record<string, { vendor: string; note: string }> = {
  solarSuitcase: { vendor: 'Jackery', note: 'A power station and a folding panel sold as one bundle.' },
  handpump: { vendor: "Lehman's", note: 'Pump head only: the drop pipe, rod and cylinder depend on the well.' },
};

const FOOD_GEAR = new Set([
  'eggMobile', 'fermentationCrocks', 'fruittree', 'mapleEvaporator', 'winnowingStation', 'brooder',
  'canningStation', 'ciderPress', 'dairyCow', 'dryingRack', 'growbags', 'honeyExtractor', 'mapleTap',
  'seedrack', 'trellisArch', 'fodderRack', 'geodome', 'hoopbed', 'grainMill', 'milkStation', 'quailHutch',
  'sheep', 'turkeyPen',
]);

const GEAR_SPECS: Record<string, ItemSpecs> = {
  solarSuitcase: { watts: 200, wh: 1070 },
  solarPergola: { watts: 3000 },
  waterTower: { gallons: 550 },
  handpump: { waterSource: true },
  solarPumpStation: { waterSource: true },
  hammockCamp: { sleeps: 1 },
};

const GEAR_IO_WORDS: Record<string, [string[], string[]]> = {
  solarSuitcase: [['sun'], ['power']],
  handpump: [['muscle'], ['water']],
};

function gearItem([key, cat, name, price, high, vendor]: GearRow): CatalogItem {
  const named = NAMED[key];
  const specs: ItemSpecs = { ...(GEAR_SPECS[key] ?? {}) };
  if (FOOD_GEAR.has(key)) specs.food = true;
  const [inputs, outputs] = GEAR_IO_WORDS[key] ?? [[], []];
  const item: CatalogItem = {
    id: 'gear:' + key,
    name,
    category: CAT[cat],
    price,
    priceHigh: high ?? price,
    vendor: named ? named.vendor : vendor,
    affiliate_url: marketSearchUrl(name),
    builder: key,
    specs,
    inputs: [...inputs],
    outputs: [...outputs],
    note: named ? named.note : ESTIMATE_NOTE,
    source: 'homestead',
    priceVerified: false,
  };
  // The two named products carry the month their price was given for.
  if (named) item.priceCheckedAt = '2026-10';
  return item;
}

/** The 95 homestead gear items, in list order. */
export function gearItems(): CatalogItem[] {
  return ROWS.map(gearItem);
}
