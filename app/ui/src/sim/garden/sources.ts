// Where the garden's figures come from. Each label names the exact guide; the link goes to its
// publisher's home page, where the guide can be searched for by that name (no page address of a
// guide is assumed).

export interface GardenSource {
  label: string;
  url: string;
}

const VT = 'https://ext.vt.edu/';
const OKSTATE = 'https://extension.okstate.edu/';
const UMN = 'https://extension.umn.edu/';
const USU = 'https://extension.usu.edu/';
const UWISC = 'https://extension.wisc.edu/';
const NCSU = 'https://www.ces.ncsu.edu/';

/** The crop table's source keys. */
export const CROP_SOURCES: Readonly<Record<string, GardenSource>> = {
  VCE: {
    label: 'Virginia Cooperative Extension 426-331, Home Garden Vegetable Planting Guide (2025)',
    url: VT,
  },
  VCEfall: { label: 'Virginia Cooperative Extension 426-334, Fall Vegetable Gardening', url: VT },
  UGA: {
    label: 'University of Georgia C963, Vegetable Planting Chart',
    url: 'https://extension.uga.edu/',
  },
  LSU: {
    label: 'LSU AgCenter, Expected Vegetable Garden Yields',
    url: 'https://www.lsuagcenter.com/',
  },
  PUR: {
    label: 'Purdue HO-186-W, Indiana Vegetable Planting Calendar',
    url: 'https://extension.purdue.edu/',
  },
  CSU: {
    label: 'Colorado State GardenNotes #720, Vegetable Planting Guide',
    url: 'https://extension.colostate.edu/',
  },
  MU: {
    label: 'University of Missouri G6201, Vegetable Planting Calendar',
    url: 'https://extension.missouri.edu/',
  },
  ANR: {
    label: 'Alabama Extension ANR-1061, Soil Temperature for Vegetable Seed Germination',
    url: 'https://www.aces.edu/',
  },
  OKpH: {
    label: 'Oklahoma State HLA-6036, Soil Test Interpretations for Vegetable Crops',
    url: OKSTATE,
  },
  UW: { label: 'UW-Madison Extension, Growing Vegetables in Containers', url: UWISC },
  UMDc: {
    label: 'University of Maryland Extension, Types of Containers for Growing Vegetables',
    url: 'https://extension.umd.edu/',
  },
  ISUs: {
    label: 'Iowa State Extension, Growing Edible Plants in Shady Areas',
    url: 'https://www.extension.iastate.edu/',
  },
  RUT: { label: 'Rutgers FS055, container vegetables and sun', url: 'https://njaes.rutgers.edu/' },
  UMNg: { label: 'University of Minnesota Extension, Growing Garlic', url: UMN },
  UMNsc: { label: 'University of Minnesota Extension, Spinach and Swiss Chard', url: UMN },
  UMNs: { label: 'University of Minnesota Extension, Starting Seeds Indoors', url: UMN },
  WSU: {
    label: 'Washington State FS135E, Growing Dry Beans in Home Gardens',
    url: 'https://extension.wsu.edu/',
  },
  UT: {
    label: 'University of Tennessee SP291-G, Fall Vegetable Gardens',
    url: 'https://extension.tennessee.edu/',
  },
  TSU: {
    label: 'Tennessee State ANR-2, Spring Warm-Season Vegetable Crops',
    url: 'https://www.tnstate.edu/',
  },
  USUs: { label: 'Utah State Extension, How to Grow Strawberries', url: USU },
  USUb: { label: 'Utah State Extension, How to Grow Basil', url: USU },
  NCSU: {
    label: 'NC State, Garden Planting Calendar for Annual Vegetables, Fruits and Herbs',
    url: NCSU,
  },
  OKstraw: { label: 'Oklahoma State, Growing Strawberries in the Home Garden', url: OKSTATE },
  UConn: { label: 'UConn Soil Testing, Plant pH Preferences', url: 'https://uconn.edu/' },
  OSUg: {
    label: 'Ohio State HYG-1627, Growing Garlic in the Garden',
    url: 'https://ohioline.osu.edu/',
  },
  FDC: { label: 'USDA FoodData Central (SR Legacy)', url: 'https://fdc.nal.usda.gov/' },
};

const ACADEMIES = 'https://www.nationalacademies.org/';
const ODS = 'https://ods.od.nih.gov/';

/** The needs model's sources: energy, macronutrients and protein, vitamin A, vitamin C. */
export const NEEDS_SOURCES: readonly GardenSource[] = [
  { label: 'National Academies, Dietary Reference Intakes for Energy (2023)', url: ACADEMIES },
  {
    label: 'National Academies DRI summary tables: macronutrient ranges and protein',
    url: ACADEMIES,
  },
  { label: 'NIH Office of Dietary Supplements, Vitamin A', url: ODS },
  { label: 'NIH Office of Dietary Supplements, Vitamin C', url: ODS },
];

/** The garden plan's own sources: the frost dates, the laying-hen line and the grow bags. */
export const PLAN_SOURCES: Readonly<Record<'frost' | 'hens' | 'pots', GardenSource>> = {
  frost: {
    label: 'NC State AG-873, Interpreting freeze and frost probabilities (NOAA tables)',
    url: NCSU,
  },
  hens: {
    label: 'University of Delaware, Backyard layer flock economics',
    url: 'https://www.udel.edu/',
  },
  pots: { label: 'UW-Madison Extension, Growing vegetables in containers', url: UWISC },
};
