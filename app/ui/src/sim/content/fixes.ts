// Load-time fixes to the built-in items: descriptions, price checks, field
// corrections, retirements and the current-product overrides.
import type { CatalogItem, PriceSource } from '../types';
import { marketSearchUrl } from './links';

/** Longer descriptions for the inspector, by item id. */
export const ABOUT: Record<string, string> = {
  wombat:
    'A small teardrop camper you build yourself on a 4×8 utility trailer: a bed for two under a hard roof, towed behind the car you already own.',
  coolcamp:
    'A factory-built small teardrop: a dry, insulated bed box for two with room for a power station inside.',
  rouser:
    'A larger square-drop camper with a bed for two and room to sit up, still light enough for a crossover to tow.',
  cabin:
    'A wood shed kit finished as a one-room cabin: insulate it, add a door, windows and a stove, and it becomes a dry place to live while you build.',
  tinyhouse:
    'A finished tiny house on a trailer: kitchen, bathroom, loft bed and its own wiring, ready to park and hook up.',
  tinyshell:
    'A tiny-house shell on its trailer, dried in (framed, roofed, sided, windows in). You finish the inside yourself.',
  yurt: 'A round fabric-walled home on a wooden frame and platform; quick to raise and roomy for four.',
  belltent:
    'A cotton canvas bell tent: cheap, quick shelter for the first season, with room for a tent stove.',
  vtcottage:
    'A four-season cabin kit with a loft: pre-cut and numbered, raised on a foundation by you or a builder.',
  modular:
    'A small factory-built home delivered in sections and set on a foundation by the dealer.',
  hobbit:
    'A house dug into a south-facing slope with earth against its walls: the ground keeps it cool in summer and mild in winter.',
  shed: 'A kit storage shed for tools, feed and gear. Its roof can also feed a rain tank.',
  walltent:
    'A canvas wall tent with straight walls and room to stand, usually pitched on a wooden deck with a stove jack.',
  rvtrailer: 'A used travel trailer: bed, kitchen, shower and tanks in one, at the price of a car.',
  deck: 'A pressure-treated deck: outdoor living room, or the platform under a wall tent.',
  bathhouse:
    'A small shed fitted as a washroom with an outdoor shower; its drain feeds a greywater bed.',
  river3plus:
    'A small portable power station for phones, lights and a laptop; recharges from a panel or the car.',
  delta3classic:
    'A mid-size power station that runs a 12 V fridge, lights and devices for a day on a charge.',
  delta3plus: 'A mid-size power station with faster charging and room for an extra battery.',
  renogy100flex: 'A thin, light 100 W panel that lies on a curved roof or folds into the car.',
  ecoflow220: 'A folding 220 W two-sided panel that also catches light bounced off the ground.',
  panel200:
    'A folding 200 W panel in its own case: prop it in the sun and plug it into a power station.',
  array: 'Rigid panels on a ground-mount rack: the first step from camping power to house power.',
  wind400:
    'A small 12 V wind turbine on a pole; it helps on cloudy, windy days but makes little in still places.',
  solar400: 'One full-size rigid 400 W panel for a roof or a rack.',
  powerwall:
    'An inverter-charger with a lithium battery bank: stores a day of power for a small cabin.',
  microhydro:
    'A small turbine in a pipe fed from a creek with some drop; where the water allows it, it runs day and night.',
  aquatainer: 'A stackable 7 gal water jug with a spigot; fill it in town and haul it home.',
  ibc: 'A 275 gal tote in a steel cage set under a gutter to catch rain off a roof.',
  barrel: 'A 55 gal rain barrel under a downspout, with a spigot for watering cans.',
  wellpump:
    'A hand pump on a drilled well: water without power, as long as the well is shallow enough.',
  cistern: 'A large plastic tank that stores rain from the gutters for the dry months.',
  firstflush: 'A pipe that diverts the first, dirtiest rain of each storm away from the tank.',
  gravityfilter:
    'A countertop filter: pour rain or well water in the top, draw drinking water from the bottom.',
  bed: 'A 4×8 raised bed of untreated lumber filled with soil and compost; greens and vegetables from the first season.',
  greenhouse:
    'A hoop house of plastic over bent tubing: starts the season earlier and ends it later.',
  coop: 'A coop and run for a small flock of laying hens; kitchen scraps in, eggs and manure out.',
  fridge: 'A 20 L 12 V compressor fridge that runs off a power station.',
  luggableloo:
    'A bucket toilet with a snap-on seat: cover with sawdust and empty into a compost bin.',
  trelino: 'A compact urine-diverting toilet with a small vent fan.',
  natureshead:
    'A urine-diverting composting toilet with a crank and a vent fan; no water and no tank to pump.',
  outhouse:
    'A small outhouse over a bucket or a bin, with sawdust for cover; the compost goes to a pile for a year.',
  greywater:
    'A mulch basin around trees that takes sink and shower water and lets the soil clean it.',
  puxin:
    'A household biogas digester: food scraps and manure in, cooking gas and liquid fertiliser out.',
  gosunsport: 'A tube-shaped solar oven that cooks a meal in an hour of good sun.',
  woodstove: 'A steel wood stove with its chimney pipe: heats a small home and cooks on its top.',
  rmh: 'A rocket mass heater: a small, hot fire whose exhaust warms a cob bench that gives off heat for hours.',
  firewood: 'A cord of split, seasoned firewood and a covered rack to keep it dry.',
};

/** Price checks from shop listings, by item id: filled only with listings actually seen. */
export interface PriceCheck {
  verified: boolean;
  basis: string;
  sources: PriceSource[];
}
export const PRICE_CHECKS: Record<string, PriceCheck> = {};

/** Corrections assigned over a built-in record when the list is built. */
export const FIELD_CORRECTIONS: Record<string, Partial<CatalogItem>> = {
  cabin: {
    name: 'Shed cabin 12×14 with porch (shed kit)',
    vendor: 'Best Barns / Tuff Shed',
    note: 'A wood shed kit finished as a small cabin: the building only. Solar, batteries and a stove are separate products (the plan generator adds them, or drop them on yourself).',
  },
  windowac: { name: 'GE 5,000 BTU window AC', vendor: 'GE' },
  firewood: { name: 'Firewood, 1 cord (delivered and stacked)', vendor: 'Local firewood seller' },
  deck: { name: 'Deck 12×16 (pressure-treated lumber)' },
  fruitguild: { name: 'Dwarf apple tree', vendor: "Stark Bro's" },
  panel200: {
    name: '200 W folding solar suitcase',
    vendor: 'Rich Solar',
    affiliate_url: marketSearchUrl('Rich Solar 200W folding solar suitcase'),
  },
  ibc: { name: 'IBC tote 275 gal (new, food-grade)' },
  shower: { name: 'Solar shower kit 9.25 gal' },
  walltent: {
    name: 'Canvas wall tent 12×14',
    affiliate_url: marketSearchUrl('canvas wall tent 12x14'),
    note: 'Tent only: the deck under it is its own product (Deck 12×16).',
  },
  pigs: { name: 'Kunekune pigs (pair)' },
};

/** Spec keys removed from built-in records. */
export const SPEC_DELETIONS: Record<string, (keyof CatalogItem['specs'])[]> = {
  cabin: ['watts', 'btu'],
  tinyhouse: ['watts'],
  van: ['watts'],
};

/** Output words removed from built-in records. */
export const OUTPUT_DROPS: Record<string, string[]> = {
  cabin: ['power'],
};

/**
 * Io lines (by label, or by flow for unlabelled lines) removed, by item id, from records whose
 * product no longer includes what the line describes: the shed cabin is the building only (no
 * panels, no stove), and the tiny house and camper van carry no panels of their own.
 */
export const IO_LINE_DROPS: Record<string, string[]> = {
  cabin: ['sunlight', 'Firewood', 'Wood stove heat', 'Solar power'],
  tinyhouse: ['sunlight', 'Solar power'],
  van: ['sunlight', 'Solar power'],
};

/** Reasons items are no longer offered; they stay resolvable by id. */
export const RETIRED: Record<string, string> = {
  waterkit:
    'two products sold separately: the Aqua-Tainer is in; a Sawyer filter is too small to place',
  bathhouse: 'a shed kit plus a stock tank: now a custom build (parts list)',
  canvasouthouse: 'a toilet, a sink and a canopy: now a custom build (parts list)',
  hobbit: 'an owner-built design: now a custom build (earth-bermed cabin)',
  rmh: 'an owner build: now a custom build (parts list)',
  outhouse: 'an owner build: now a custom build (parts list)',
  wombat: 'plans plus a trailer: now a custom build (parts list)',
  greywater: 'an owner build: now a custom build (laundry-to-landscape parts list)',
  crate: 'not a product',
};

/** The custom build that replaces a retired item. */
export const REPLACEMENTS: Record<string, string> = {
  bathhouse: 'custom:bathhouse',
  canvasouthouse: 'custom:outdoorloo',
  hobbit: 'custom:earthberm',
  rmh: 'custom:rmh',
  outhouse: 'custom:outhouse',
  wombat: 'custom:wombat',
  greywater: 'custom:greywater',
};

/**
 * The current product behind an id. Every field but `specs` is assigned over the
 * record; `specs` keys are merged. Also applied to items registered later.
 */
export const CURRENT_PRODUCTS: Record<string, Partial<CatalogItem>> = {
  tinyhouse: {
    name: 'Tiny house on wheels (Tumbleweed Elm 26)',
    price: 117959,
    priceHigh: 117959,
    note: 'Now priced as one current model, finished by the builder.',
  },
  'pack:dome': {
    name: 'Geodesic dome home 24 ft (Pacific Domes)',
    price: 13500,
    priceHigh: 17000,
    note: 'Priced as the dome kit itself; the floor and foundation are extra.',
  },
  modular: {
    note: 'Prices vary by dealer and delivery distance; ask for a delivered and set quote.',
  },
  'pack:cargotrl': {
    name: 'Big Tex 30SA utility trailer 5×8',
    note: 'The 5×8 size is the 30SA model.',
  },
  powerwall: {
    name: 'Victron inverter + 5 kWh battery (MultiPlus-II 24/3000 + 25.6 V 200 Ah Smart)',
    price: 3980.55,
    priceHigh: 4980.55,
    links: [
      {
        label: 'Victron MultiPlus-II 24/3000',
        url: marketSearchUrl('Victron MultiPlus-II 24/3000'),
      },
      {
        label: 'Victron 25.6 V 200 Ah Smart battery',
        url: marketSearchUrl('Victron 25.6V 200Ah Smart lithium battery'),
      },
    ],
    note: 'Two products bought separately: the inverter-charger and the battery. The high end adds an installer.',
  },
  'pack:jackery': {
    name: 'Jackery Explorer 2000 v2',
    price: 999,
    priceHigh: 999,
    specs: { wh: 2042 },
    note: 'The current model replaces the Explorer 2000 Pro.',
  },
  wind400: {
    price: 150.94,
    priceHigh: 690.94,
    note: 'Small turbines vary widely in price and output; the low end is a basic 12 V kit.',
  },
  panel200: {
    name: 'BLUETTI PV200S 200 W folding solar panel',
    price: 399,
    priceHigh: 399,
    note: 'Priced as one current folding panel.',
  },
  array: {
    name: 'Ground-mount array 1.6 kW (4 × 400 W)',
    price: 2029.95,
    priceHigh: 3469.95,
    links: [
      { label: '400 W solar panel (×4)', url: marketSearchUrl('400W solar panel') },
      {
        label: 'Ground-mount rack for 4 panels',
        url: marketSearchUrl('solar panel ground mount rack 4 panels'),
      },
    ],
    note: 'Four panels and a rack bought separately; the high end adds an installer.',
  },
  'pack:wind': {
    retired: "Bergey's Excel 6 is discontinued; the Excel 15 is quote only (see the product check)",
  },
  fridge: {
    name: 'Alpicool C20 12 V fridge (refurbished)',
    price: 129.99,
    priceHigh: 129.99,
    note: 'Priced as a refurbished unit.',
  },
  gosungo: { note: 'Sold out at the maker when last checked.' },
  gosunsport: {
    name: 'GoSun Sport-E (hybrid solar oven)',
    price: 219,
    priceHigh: 219,
    note: 'The current Sport has an electric element for cloudy days.',
  },
  woodstove: {
    name: 'Wood stove + chimney (US Stove 900 sq ft + DuraVent DuraPlus)',
    price: 1002.63,
    priceHigh: 2502.63,
    note: 'Stove and chimney kit bought separately; the high end adds a professional install.',
  },
  'pack:woodstove': {
    name: 'Drolet Bistro wood cookstove',
    price: 2849,
    priceHigh: 4819,
    note: 'A current cookstove model; the high end adds the chimney and install.',
  },
  'pack:coldframe': {
    name: 'Exaco Juwel all-year cold frame',
    price: 199.99,
    priceHigh: 199.99,
    note: 'A current cold frame model.',
  },
  'pack:berrypatch': {
    name: 'Blueberry bushes, 6 plants (Peach Sorbet)',
    price: 276.72,
    priceHigh: 426.72,
    note: 'Six potted plants; the high end is larger plants.',
  },
  'pack:rabbit': {
    name: 'Rabbit hutches, 6 cages (Miller Pet Lodge 30 × 36)',
    price: 773.94,
    priceHigh: 773.94,
    note: 'Six cages bought together.',
  },
  'pack:logsplit': {
    name: 'Champion 27-ton log splitter (201312)',
    price: 2399.99,
    priceHigh: 2399.99,
    note: 'The current model is the 27-ton splitter.',
  },
  'pack:recyclestation': {
    name: "Step N' Sort 3-bin recycling station (16 gal)",
    price: 35,
    priceHigh: 35,
    note: 'A current three-bin station.',
  },
  'pack:signpost': {
    name: 'Rural mailbox (Gibraltar Elite T2) + post',
    price: 67.99,
    priceHigh: 217.99,
    note: 'Mailbox and post bought separately; the high end is a decorative post.',
  },
  'pack:fireext': {
    name: 'Fire extinguishers (Kidde, 2-pack)',
    price: 45.45,
    priceHigh: 45.45,
    note: 'Sold as a 2-pack now.',
  },
  homebiogas: {
    retired: 'HomeBiogas no longer sells to individuals; see the PUXIN PX-2.65',
    note: 'No longer sold to individuals.',
  },
  biotoilet: {
    retired: 'HomeBiogas no longer sells to individuals',
    note: 'No longer sold to individuals.',
  },
};
