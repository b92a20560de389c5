// The soil section's words: what the survey found, how to take a real test and what to add.
import type { Ref } from './types';

export const SOIL_TITLE = 'Soil: know it, then fix it';

export const SOIL_TEXT = {
  noPin:
    "Pin your land in the land checklist above and the plan looks up its soil in USDA's soil survey.",
  loading: 'Looking up the soil at your pin…',
  error: "Couldn't reach USDA's soil survey just now.",
  empty: 'The soil survey has no data at that pin.',
  typical: 'The map shows typical soil for the area, not your yard.',
  testTitle: 'A real soil test',
} as const;

export const SOIL_TEST_STEPS = [
  'Dig at about 10 spots across the garden, 6 to 8 inches deep, and take a thin slice from the side of each hole.',
  'Mix the slices in a clean bucket and bag half a cup to a cup.',
  "Mail it to your state university's soil lab. Vermont's, for example, charges $17 for a basic test and replies in two to three weeks.",
  'Type the results here and the plan updates.',
] as const;

/** Below this pH the soil is acid, above the other alkaline. */
export const ACID_BELOW = 6;
export const ALKALINE_ABOVE = 7;

export const SOIL_ADVICE = {
  phUnknownTitle: 'pH: test first',
  phUnknown: 'No lime or sulfur until you have a test.',
  surveyPh: (ph: string) =>
    ` The survey's pH of about ${ph} is typical for the area, not your yard.`,
  best: 'Most garden plants do best around pH 6.5.',
  acidTitle: (ph: string) => `pH ${ph}: on the acid side`,
  acid: "Limestone raises pH. How much depends on the test and the soil's texture, so use the rate on your lab report. Blueberries like it acid and get their own bed.",
  alkalineTitle: (ph: string) => `pH ${ph}: on the alkaline side`,
  alkaline:
    "Elemental sulfur lowers pH, at the rate on your lab report. Don't use aluminum sulfate, which can harm plants.",
  fineTitle: (ph: string) => `pH ${ph}: fine for most crops`,
  omTitle: (om: string) => `Organic matter ${om}%: keep building it`,
  omUnknownTitle: 'Organic matter: build it every year',
  om: 'Compost is the main fix for almost every soil. Add leaf or wood-chip mulch and cover crops, and keep the soil covered.',
  wetTitle: 'Stays wet',
  wet: 'The survey says this soil drains poorly: raised beds drain and warm up sooner in spring.',
  forkTitle: 'Broadfork, not a yearly tiller',
  fork: "A broadfork loosens soil without flipping it. Tilling breaks up the soil's structure and burns through organic matter; it's fine for breaking new ground the first year, not every year.",
  biocharTitle: 'Biochar, with care',
  biochar:
    "Biochar is strongly alkaline, close to lime. It's optional, only for acidic soils, and never near blueberries.",
} as const;

export const SOIL_SOURCES: readonly Ref[] = [
  { label: 'USDA NRCS Soil Data Access (SSURGO)', url: 'https://sdmdataaccess.nrcs.usda.gov/' },
  {
    label: 'UVM Extension, Get your garden ready: spring soil test',
    url: 'https://www.uvm.edu/extension',
  },
  {
    label: 'UW-Madison Extension, Do soils need limestone or sulfur?',
    url: 'https://extension.wisc.edu/',
  },
  { label: 'USDA NRCS, Soil health principles', url: 'https://www.nrcs.usda.gov/' },
  {
    label: 'Garden Professors, Should we use biochar in our gardens?',
    url: 'https://gardenprofessors.com/',
  },
];
