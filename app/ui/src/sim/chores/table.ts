// The keeper roles and the chores each kind of thing on the lot brings, with the household's and
// a village's own. Minutes are each time; `per` adds minutes for each more of the same thing.

export type Role = 'fire' | 'water' | 'power' | 'garden' | 'animals' | 'cook' | 'fixer' | 'books';
export type Every = 'day' | 'week' | 'month' | 'year';
export type When = 'cold' | 'warm' | 'spring' | 'fall' | 'winter' | 'late-winter';

export const ROLES: readonly { id: Role; name: string; about: string }[] = [
  { id: 'fire', name: 'Fire keeper', about: 'Stove, firewood, ash and chimney' },
  { id: 'water', name: 'Water keeper', about: 'Tanks, filters, pump and gutters' },
  { id: 'power', name: 'Power keeper', about: 'Panels, batteries and wiring' },
  { id: 'garden', name: 'Gardener', about: 'Beds, compost, planting and harvest' },
  { id: 'animals', name: 'Animal keeper', about: 'Feed, water, eggs, milk and cleaning out' },
  { id: 'cook', name: 'Cook and house', about: 'Meals, dishes and keeping the home tidy' },
  { id: 'fixer', name: 'Fixer', about: 'Repairs, toilets, vehicles and walking the land' },
  { id: 'books', name: 'Bookkeeper', about: 'Bills, orders, spending and settling up' },
];

export interface ChoreDef {
  id: string;
  title: string;
  role: Role;
  every: Every;
  min: number;
  kid?: boolean;
  per?: number;
  unit?: string;
  when?: When;
}

type Opts = Partial<Pick<ChoreDef, 'kid' | 'per' | 'unit' | 'when'>>;
const c = (
  id: string,
  title: string,
  role: Role,
  every: Every,
  min: number,
  o: Opts = {},
): ChoreDef => ({
  id,
  title,
  role,
  every,
  min,
  ...o,
});

const TANKS = c('tanks', 'Check tank levels and lids', 'water', 'week', 10, { kid: true, per: 2 });
const FILTER_FILL = c('filter-fill', 'Fill the drinking-water filter', 'water', 'day', 5, {
  kid: true,
});
const FILTER_CLEAN = c('filter-clean', 'Clean the filter elements', 'water', 'month', 20);
const PANELS = c('panels', 'Brush dust, leaves or snow off the panels', 'power', 'week', 10, {
  per: 2,
});
const BATTERY = c('battery', 'Read the battery charge and inverter display', 'power', 'day', 5, {
  kid: true,
});
const WOOD_IN = c('woodin', 'Carry in firewood', 'fire', 'day', 10, { when: 'cold', kid: true });
const STOVE = [
  c('stove', 'Light and tend the stove', 'fire', 'day', 30, { when: 'cold' }),
  WOOD_IN,
  c('ash', 'Empty the ash', 'fire', 'week', 10, { when: 'cold' }),
  c('chimney', 'Sweep the chimney', 'fire', 'year', 90, { when: 'fall' }),
];
const PROPANE = [c('propane', 'Check the propane gauge', 'fire', 'week', 5, { kid: true })];
const COMPOST_TOILET = [
  c('ct-daily', 'Stir the composting toilet, empty the urine bottle', 'fixer', 'day', 5),
  c('ct-solids', 'Empty the toilet solids into the compost', 'fixer', 'month', 30),
];
const DIGESTER = [c('digester', 'Feed the biogas digester', 'garden', 'day', 10, { kid: true })];
const CAR = [c('car', 'Check tyres, oil and lights', 'fixer', 'month', 15)];

/** Chores by the builder of a thing on the lot. */
export const CHORES_BY_BUILDER: Readonly<Record<string, readonly ChoreDef[]>> = {
  ibc: [TANKS],
  barrel: [TANKS],
  cistern: [c('tanks', 'Check tank levels and lids', 'water', 'week', 10, { kid: true })],
  firstflush: [
    c('flush', 'Empty the first-flush diverter', 'water', 'week', 10),
    c('gutters', 'Clean gutters and tank screens', 'water', 'year', 90, { when: 'fall' }),
  ],
  gravityfilter: [
    FILTER_FILL,
    FILTER_CLEAN,
    c('watertest', 'Test the drinking water at a certified lab', 'water', 'year', 60, {
      when: 'spring',
    }),
  ],
  waterkit: [FILTER_FILL, FILTER_CLEAN],
  wellpump: [
    c('pump', "Pump the day's water", 'water', 'day', 15, { kid: true }),
    c('welltest', 'Test the well water (coliform, nitrates, TDS, pH)', 'water', 'year', 60, {
      when: 'spring',
    }),
  ],
  solarwaterheater: [c('swh', 'Check the solar water heater for leaks', 'water', 'month', 15)],
  waterheater: [c('heater', 'Check the water heater and propane line', 'water', 'month', 10)],
  pond: [c('pond', 'Clear the pond overflow', 'water', 'month', 20, { when: 'warm' })],
  panel: [PANELS],
  solar400: [PANELS],
  flexpanel: [PANELS],
  panel200: [PANELS],
  array: [c('panels', 'Brush dust, leaves or snow off the panels', 'power', 'week', 15)],
  powerwall: [BATTERY, c('wiring', 'Check wiring, fuses and terminals', 'power', 'month', 20)],
  battery: [BATTERY],
  batteryBig: [BATTERY],
  batterySmall: [BATTERY],
  wind: [c('wind', 'Check the wind turbine and its brake', 'power', 'month', 20)],
  microhydro: [c('hydro', 'Clear the micro-hydro intake screen', 'power', 'week', 20)],
  woodstove: STOVE,
  tinystove: STOVE,
  rmh: [c('stove', 'Fire the rocket mass heater', 'fire', 'day', 25, { when: 'cold' }), WOOD_IN],
  firewood: [
    c('split', "Cut, split and stack next winter's firewood", 'fire', 'week', 120, {
      when: 'warm',
    }),
  ],
  propane: PROPANE,
  propane20: PROPANE,
  naturesHead: COMPOST_TOILET,
  canvasouthouse: COMPOST_TOILET,
  toilet: [c('loo', 'Empty the toilet bucket into the compost', 'fixer', 'day', 10)],
  outhouse: [c('outhouse', 'Top up cover material in the outhouse', 'fixer', 'week', 15)],
  biotoilet: DIGESTER,
  puxin: DIGESTER,
  biogas: DIGESTER,
  greywater: [c('grey', 'Rake out the greywater mulch basin', 'garden', 'month', 20)],
  compostbays: [
    c('scraps', 'Take kitchen scraps to the compost', 'garden', 'day', 5, { kid: true }),
    c('turn', 'Turn the compost', 'garden', 'week', 30),
  ],
  biochar: [c('char', 'Make a biochar burn', 'fire', 'year', 180, { when: 'fall' })],
  marketrow: [
    c('water-rows', 'Water the market rows', 'garden', 'day', 15, {
      when: 'warm',
      per: 2,
      unit: 'rows',
    }),
    c('hoe-rows', 'Hoe the market rows', 'garden', 'week', 30, {
      when: 'warm',
      kid: true,
      per: 2,
      unit: 'rows',
    }),
    c('harvest-rows', 'Dig and store the keeping crops', 'garden', 'year', 120, {
      when: 'fall',
      kid: true,
      per: 2,
      unit: 'rows',
    }),
    c('plant-rows', 'Compost and plant the rows', 'garden', 'year', 90, {
      when: 'spring',
      per: 2,
      unit: 'rows',
    }),
  ],
  bed: [
    c('water-beds', 'Water the garden', 'garden', 'day', 10, {
      when: 'warm',
      kid: true,
      per: 1.5,
      unit: 'beds',
    }),
    c('weed', 'Weed the beds', 'garden', 'week', 20, {
      when: 'warm',
      kid: true,
      per: 5,
      unit: 'beds',
    }),
    c('harvest', 'Harvest', 'garden', 'week', 30, {
      when: 'warm',
      kid: true,
      per: 4,
      unit: 'beds',
    }),
    c('plant', 'Plant out after the last frost', 'garden', 'year', 60, {
      when: 'spring',
      per: 20,
      unit: 'beds',
    }),
    c('putaway', 'Mulch and cover the beds for winter', 'garden', 'year', 60, {
      when: 'fall',
      per: 10,
      unit: 'beds',
    }),
  ],
  greenhouse: [c('vent', 'Open and close the greenhouse vents', 'garden', 'day', 5, { kid: true })],
  coop: [
    c('hens', 'Feed and water the hens, collect eggs', 'animals', 'day', 15, { kid: true }),
    c('coop-clean', 'Clean out the coop', 'animals', 'week', 45),
  ],
  goats: [
    c('goats-feed', 'Feed and water the goats', 'animals', 'day', 15, { kid: true }),
    c('milk', 'Milk the goats', 'animals', 'day', 30),
    c('hooves', "Trim the goats' hooves", 'animals', 'month', 30),
  ],
  pigs: [
    c('pigs', 'Feed and water the pigs', 'animals', 'day', 15, { kid: true }),
    c('ark', 'Move the pig ark to fresh ground', 'animals', 'week', 30),
  ],
  bsf: [c('bsf', 'Feed the soldier fly bin', 'animals', 'day', 5, { kid: true })],
  jlf: [c('jlf', 'Stir the liquid fertiliser drums', 'garden', 'week', 10)],
  fruitguild: [
    c('prune', 'Prune the fruit trees', 'garden', 'year', 120, { when: 'late-winter' }),
    c('fruit', 'Pick fruit', 'garden', 'week', 30, { when: 'fall', kid: true }),
  ],
  fridge: [c('fridge', 'Defrost and wipe out the fridge', 'cook', 'month', 20)],
  chestfreezer: [c('freezer', 'Defrost the chest freezer', 'cook', 'year', 60, { when: 'winter' })],
  car: CAR,
  van: CAR,
  ebike: [c('ebike', 'Charge the e-bike', 'power', 'week', 5, { kid: true })],
};

/** Once per household, or per family in a village. */
export const HOUSEHOLD_CHORES: readonly ChoreDef[] = [
  c('cook', 'Cook meals', 'cook', 'day', 60),
  c('dishes', 'Wash up', 'cook', 'day', 20, { kid: true }),
  c('tidy', 'Tidy and sweep the home', 'cook', 'day', 15, { kid: true }),
  c('walk', 'Walk the land: roofs, fences, leaks', 'fixer', 'week', 30),
  c('bills', 'Pay bills and log spending', 'books', 'week', 30),
  c('orders', 'Order parts and supplies', 'books', 'month', 30),
];

/** Shared by all the families of a village. */
export const VILLAGE_CHORES: readonly ChoreDef[] = [
  c('settle', 'Settle up shared costs', 'books', 'month', 30),
  c('meet', 'Village meeting: plan the week', 'books', 'week', 45),
];
