// Ways to earn from the land, per unit, as the extension budgets and price references named with
// each give them (dollars a year unless said; "au" land is animal units × the grazing acres a
// cow-calf pair needs). Addresses are each publisher's own site.
import type { Ref } from './types';

export type IncomeId =
  'eggs' | 'broilers' | 'beef' | 'goats' | 'pork' | 'bees' | 'veg' | 'firewood' | 'hunt' | 'camp';

export interface IncomeDef {
  id: IncomeId;
  name: string;
  unit: string;
  choices: readonly number[];
  units: number;
  startup: number;
  costYr: number;
  /** Low and high income a year. */
  incomeYr: readonly [number, number];
  hoursYr: number;
  /** Acres a unit, or animal units a unit. */
  land: { acres: number } | { au: number };
  firstMonth: number;
  needs: string;
  watch: string;
  /** Some costs are missing from its sources. */
  costsMissing?: boolean;
  sources: readonly Ref[];
  /** What to search the video site for. */
  video: string;
}

const MU_EXT = 'https://extension.missouri.edu/';
const WYOMING_AU: Ref = {
  label: 'University of Wyoming B-1320: animal units',
  url: 'https://www.uwyo.edu/',
};
const FSIS: Ref = {
  label: 'USDA FSIS inspection directory: inspected processors',
  url: 'https://www.fsis.usda.gov/',
};

export const INCOME_OPTIONS: readonly IncomeDef[] = [
  {
    id: 'eggs',
    name: 'Eggs',
    unit: 'hens',
    choices: [12, 25, 60, 100],
    units: 25,
    startup: 101,
    costYr: 60,
    incomeYr: [56, 77],
    hoursYr: 5.2,
    land: { acres: 0.002 },
    firstMonth: 6,
    needs: 'A coop and run',
    watch: 'State egg rules for selling; $3.50-4.70 a dozen in the budgets',
    sources: [
      { label: 'University of Missouri G741, small-flock layer budget (Sept 2025)', url: MU_EXT },
      {
        label: 'University of Maryland, 100-layer budget ($3.50 a dozen)',
        url: 'https://extension.umd.edu/',
      },
    ],
    video: 'start selling eggs from backyard laying hens',
  },
  {
    id: 'broilers',
    name: 'Meat chickens',
    unit: 'birds a year',
    choices: [100, 300, 700],
    units: 300,
    startup: 6.7,
    costYr: 24.5,
    incomeYr: [17.3, 26.8],
    hoursYr: 0.65,
    land: { acres: 0.0005 },
    firstMonth: 3,
    needs: 'Pasture pens and a processing day',
    watch:
      'At $4.00 a lb the Missouri budget loses money; breakeven is $6.20 a lb. Up to 1,000 birds a year under the federal exemption: own birds, in-state, labeled "Exempted P.L. 90-492"',
    sources: [
      { label: 'University of Missouri G742, pastured broiler budget (Sept 2025)', url: MU_EXT },
      {
        label: 'Cornell Small Farms, the 1,000-bird exemption',
        url: 'https://smallfarms.cornell.edu/',
      },
    ],
    video: 'raising pastured meat chickens for sale',
  },
  {
    id: 'beef',
    name: 'Beef (cow-calf)',
    unit: 'cows',
    choices: [2, 5, 10, 20],
    units: 5,
    startup: 4200,
    costYr: 1168,
    incomeYr: [2307, 2307],
    hoursYr: 14.4,
    land: { au: 1 },
    firstMonth: 18,
    needs: 'Pasture, fence, water, hay for the months without grazing',
    watch:
      "Freezer beef by the quarter or half is custom-exempt and can't be resold; retail cuts need an inspected plant",
    sources: [
      {
        label: 'UNL Center for Ag Profitability, 2026 cow-calf budget',
        url: 'https://cap.unl.edu/',
      },
      {
        label: 'MSU Extension, freezer beef pricing (Feb 2026): $3.80-4.25/lb hanging',
        url: 'https://www.canr.msu.edu/',
      },
      { label: 'UMN FINPACK labor hours (Sept 2025)', url: 'https://www.cffm.umn.edu/' },
      FSIS,
      WYOMING_AU,
    ],
    video: 'starting a small cow calf herd',
  },
  {
    id: 'goats',
    name: 'Meat goats',
    unit: 'does',
    choices: [4, 8, 12, 24],
    units: 8,
    startup: 0,
    costYr: 235,
    incomeYr: [223, 223],
    hoursYr: 0,
    land: { au: 0.15 },
    firstMonth: 12,
    needs: 'Strong fence (goats test it), shelter, a guardian for predators',
    watch:
      "In the Texas budget the costs ($71 variable plus $163 fixed a doe) run just over the income; buying does and the hours aren't in it. Same custom-exempt rules as beef",
    costsMissing: true,
    sources: [
      {
        label: 'Texas A&M AgriLife, small-acreage meat goat budget (2025)',
        url: 'https://agrilifeextension.tamu.edu/',
      },
      WYOMING_AU,
    ],
    video: 'raising meat goats on small acreage',
  },
  {
    id: 'pork',
    name: 'Pork (feeder pigs)',
    unit: 'pigs',
    choices: [2, 4, 8],
    units: 2,
    startup: 0,
    costYr: 0,
    incomeYr: [0, 0],
    hoursYr: 0,
    land: { acres: 0.1 },
    firstMonth: 7,
    needs: 'Strong fence or a pig ark, shade, water',
    watch:
      'Sold by the half or whole at about $4.25-4.50 a lb hanging; feed and feeder-pig costs vary a lot, so price them locally',
    costsMissing: true,
    sources: [{ label: 'Little Oxen Farm, 2026 pork prices ($4.25-4.50/lb hanging)' }, FSIS],
    video: 'raising feeder pigs for pork',
  },
  {
    id: 'bees',
    name: 'Honey',
    unit: 'hives',
    choices: [2, 4, 8],
    units: 4,
    startup: 841,
    costYr: 460,
    incomeYr: [567, 722],
    hoursYr: 10,
    land: { acres: 0 },
    firstMonth: 14,
    needs: 'Hives, a little space, protective gear',
    watch:
      '85 lb a hive at $8.50 a lb retail in the budget; some states give farm tax value for enough hives',
    sources: [
      {
        label: 'Mississippi State Extension P4124, honey bee budget (2026)',
        url: 'https://extension.msstate.edu/',
      },
    ],
    video: 'beekeeping for beginners first year',
  },
  {
    id: 'veg',
    name: 'Vegetables (market or CSA)',
    unit: 'acres',
    choices: [0.25, 0.5, 1],
    units: 0.25,
    startup: 0,
    costYr: 0,
    incomeYr: [9335, 9335],
    hoursYr: 3100,
    land: { acres: 1 },
    firstMonth: 6,
    needs: 'Water, good soil; a high tunnel stretches the season',
    watch: 'A 22-week CSA share sells for about $400-1,000; net runs $2,000-9,000 an acre',
    costsMissing: true,
    sources: [
      {
        label: 'UMN Extension, local food operations: $9,335/acre gross',
        url: 'https://extension.umn.edu/',
      },
      {
        label: 'SARE/CISA vegetable benchmarks: net $2,000-9,000/acre, 2,600-3,600 h/acre',
        url: 'https://www.sare.org/',
      },
    ],
    video: 'market garden on a quarter acre',
  },
  {
    id: 'firewood',
    name: 'Firewood',
    unit: 'cords a year',
    choices: [5, 10, 20],
    units: 10,
    startup: 0,
    costYr: 0,
    incomeYr: [355, 355],
    hoursYr: 0,
    land: { acres: 0 },
    firstMonth: 9,
    needs: 'A woodlot, a chainsaw, a splitter, a truck',
    watch: 'Cut sustainably: a forestry plan says how much the woods can give each year',
    costsMissing: true,
    sources: [
      {
        label: "Maine Governor's Energy Office, firewood $355/cord (Feb 2026)",
        url: 'https://www.maine.gov/energy/',
      },
    ],
    video: 'selling firewood side business',
  },
  {
    id: 'hunt',
    name: 'Hunting lease',
    unit: 'acres',
    choices: [20, 40, 80],
    units: 40,
    startup: 0,
    costYr: 0,
    incomeYr: [15, 30],
    hoursYr: 0,
    land: { acres: 1 },
    firstMonth: 9,
    needs: 'Woods or pasture with game',
    watch: 'Liability insurance and a written lease',
    sources: [
      { label: 'University of Missouri G427, hunting lease rates (Aug 2024)', url: MU_EXT },
    ],
    video: 'how to lease land for hunting',
  },
  {
    id: 'camp',
    name: 'Camping (Hipcamp)',
    unit: 'sites',
    choices: [1, 2, 4],
    units: 1,
    startup: 0,
    costYr: 0,
    incomeYr: [3000, 10000],
    hoursYr: 0,
    land: { acres: 0.25 },
    firstMonth: 4,
    needs: 'Road access, parking, a toilet',
    watch: "Tent sites $20-40 a night; zoning and the state's agritourism liability law apply",
    costsMissing: true,
    sources: [{ label: 'Hipcamp, what hosts can earn', url: 'https://www.hipcamp.com/' }],
    video: 'how to become a Hipcamp host',
  },
];

export const FIT_WHY = {
  good: 'Demand is steady for this nearly everywhere, and the plan has room.',
  costs:
    "At the budget's prices the costs run higher than the income; it pays only at better prices or with cheaper inputs.",
  shortSeason: (days: number) =>
    `A short season here (${days} frost-free days); a high tunnel helps.`,
  remote: 'Few buyers nearby in a remote county: plan on a drive to markets, or sell shares ahead.',
  woodlot: 'Needs a woodlot; check the land has one.',
  camp: 'Remote land is what campers come for; needs road access and a toilet.',
  land: (need: number, have: number) =>
    `Needs about ${need.toFixed(1)} acres; the plan has ${have}.`,
} as const;

/** Options that can't run on too little land at all; the others could start smaller. */
export const NEEDS_ITS_LAND: ReadonlySet<IncomeId> = new Set(['hunt', 'beef', 'goats']);
/** Options that sell to people nearby. */
export const SELLS_NEARBY: ReadonlySet<IncomeId> = new Set(['eggs', 'broilers', 'veg', 'pork']);
/** From this rural-urban code a county is remote; unknown counts as 6. */
export const REMOTE_RUCC = 8;
export const UNKNOWN_RUCC = 6;
/** Vegetables with fewer frost-free days than this have a short season. */
export const SHORT_SEASON_DAYS = 100;
/** A terrain that mentions one of these has wood to cut. */
export const WOODED_TERRAIN = /forest|wood|mountain|hill/i;

/** Grazing land a cow-calf pair needs: dry western range, else humid pasture. */
export const GRAZING = {
  dry: {
    acres: 25,
    source: 'SARE and NDSU: 15-36 acres per cow a year on dry western range',
  },
  humid: {
    acres: 3,
    source: 'University of Kentucky: 2 acres per cow by rule of thumb; start at 3-4',
  },
  /** Rainfall (in) below which range is dry anywhere. */
  dryRainIn: 20,
  /** West of this longitude, rainfall below `westDryRainIn` is dry range too. */
  westLon: -100,
  westDryRainIn: 25,
  unknownRainIn: 40,
  unknownLon: -90,
} as const;
