// The food plan's fixed words: the grow methods and what each does, why a crop is in the plan,
// a crop's role, the life stages a person's needs follow, and the section's own sentences.
import type { CropRole } from '../../garden/crops';
import type { Why } from '../../garden/plan';

export type GrowMethod = 'auto' | 'beds' | 'rows' | 'bags';

/** The grow methods in the order shown; the pots source goes with grow bags. */
export const GROW_METHODS: readonly { id: GrowMethod; label: string; text: string }[] = [
  {
    id: 'auto',
    label: 'Auto',
    text: 'Raised beds for the fresh crops; the keeping crops go into market rows once they would fill more than ten beds.',
  },
  { id: 'beds', label: 'Raised beds', text: 'Everything in 4×8 ft raised beds.' },
  {
    id: 'rows',
    label: 'Market rows',
    text: 'Everything in long rows in the ground, 100 ft to a row on the lot.',
  },
  {
    id: 'bags',
    label: 'Grow bags',
    text: "Everything in grow bags and pots, for a patio or poor ground. Crops that don't suit a pot are left out.",
  },
];

export const WHY_LABELS: Readonly<Record<Why, string>> = {
  fresh: 'Fresh',
  flavor: 'Flavor',
  added: 'Added',
  staple: 'Staple',
  protein: 'Protein',
};

export const ROLE_LABELS: Readonly<Record<CropRole, string>> = {
  calories: 'Calories',
  protein: 'Protein',
  vitamins: 'Vitamins',
  fruit: 'Fruit',
  flavor: 'Flavor',
};

/** A woman's life stage on the person row: pregnancy by trimester, or nursing months. */
export const LIFE_STAGES: readonly {
  id: string;
  label: string;
  preg?: number;
  lactMonths?: number;
}[] = [
  { id: '', label: 'Not pregnant or nursing' },
  { id: 'preg1', label: 'Pregnant, 1st trimester', preg: 1 },
  { id: 'preg2', label: 'Pregnant, 2nd trimester', preg: 2 },
  { id: 'preg3', label: 'Pregnant, 3rd trimester', preg: 3 },
  { id: 'nurse3', label: 'Nursing, 0–6 months', lactMonths: 3 },
  { id: 'nurse9', label: 'Nursing, 7–12 months', lactMonths: 9 },
];

/** Person rows: the youngest age shown a life stage, and the limits of the typed values. */
export const PERSON_LIMITS = {
  stageAge: 14,
  adultAge: 18,
  age: [0, 110],
  minKg: 2,
  minCm: 40,
  nameMax: 40,
} as const;

export const FOOD_TEXT = {
  advanced: 'Advanced: enter each person',
  hide: "Hide each person's details",
  typical: 'Back to typical needs',
  addAdult: 'Add an adult',
  addChild: 'Add a child',
  remove: 'Remove',
  putBack: 'Put back the crops I left out',
  addCrop: 'Add a crop',
  show: 'Show it on the lot',
  unshow: 'Back to the finished garden',
  play: 'Play the year',
  pause: 'Pause',
  rebuild: 'Rebuild the lot with this garden',
  rebuilding: 'Rebuilding…',
  calendar: 'Add to my calendar (.ics)',
  browse: 'Browse all crops',
  hideLibrary: 'Hide the library',
  library: (n: number) =>
    `${n} crops so far, each from land-grant extension guides and USDA FoodData Central. More fruit, nut trees and perennials are coming.`,
  noFrost: "No frost dates on file for this county: the plan sizes the crops but can't date them.",
  frostFree: 'No frost most years: the garden can run all year.',
} as const;
