// The plan view's fixed texts: the five sections, the thirteen questions, which question answers
// which checklist item, the place-wish cards, the move choices and the dwellings each offers, the
// tier cards' texts, the zoning topics' short names and the territories left out of suggestions.

import { SECTION_IDS, type SectionId } from '../model';

export { SECTION_IDS, type SectionId };

export interface PlanSection {
  id: SectionId;
  label: string;
  question: string;
  sub: string;
  /** A name of the shared icon set. */
  icon: string;
  /** A name of the shared figure pictures. */
  figure: string;
}

export const PLAN_SECTIONS: readonly PlanSection[] = [
  {
    id: 'why',
    label: 'Why',
    question: 'Why do you want this life?',
    sub: 'Your reasons, in a few taps and a sentence',
    icon: 'sun',
    figure: 'garden',
  },
  {
    id: 'where',
    label: 'Where',
    question: 'Where can you live freely?',
    sub: "The kind of place you'd like, and a county that fits",
    icon: 'pin',
    figure: 'land',
  },
  {
    id: 'what',
    label: 'What',
    question: 'What will you live in, and on?',
    sub: 'Your dwelling and the systems you designed',
    icon: 'sim',
    figure: 'tiny_home',
  },
  {
    id: 'who',
    label: 'Who',
    question: "Who's coming with you?",
    sub: 'Your household, skills and community',
    icon: 'people',
    figure: 'community',
  },
  {
    id: 'how',
    label: 'How',
    question: 'How will you get there?',
    sub: 'Tier, budget and a phased timeline',
    icon: 'journey',
    figure: 'tools',
  },
];

export function isSectionId(value: unknown): value is SectionId {
  return typeof value === 'string' && (SECTION_IDS as readonly string[]).includes(value);
}

export function sectionById(id: SectionId): PlanSection {
  return PLAN_SECTIONS.find((s) => s.id === id) ?? PLAN_SECTIONS[0];
}

/** The editor heading of each section (accent in asterisks). */
export const SECTION_HEADINGS: Readonly<Record<SectionId, string>> = {
  why: 'Start with *why.*',
  where: 'Find *where* you can live freely.',
  what: "Decide *what* you'll live in, and on.",
  who: 'Decide *who* comes with you.',
  how: "Work out *how* you'll get there.",
};

export type QuestionKey =
  | 'motives'
  | 'statement'
  | 'place'
  | 'county'
  | 'move'
  | 'dwelling'
  | 'household'
  | 'skills'
  | 'community'
  | 'note'
  | 'tier'
  | 'money'
  | 'launch';

export interface PlanQuestion {
  section: SectionId;
  key: QuestionKey;
  /** The title with its accent in asterisks (shown through `accentText`). */
  title: string;
  hint: string;
}

export const PLAN_QUESTIONS: readonly PlanQuestion[] = [
  {
    section: 'why',
    key: 'motives',
    title: 'What are you *moving toward?*',
    hint: 'Tap any that feel true. There are no wrong answers.',
  },
  {
    section: 'why',
    key: 'statement',
    title: 'Say it in *a sentence or two.*',
    hint: 'What does a good ordinary day look like? It goes on the first page of your plan.',
  },
  {
    section: 'where',
    key: 'place',
    title: 'What would you like *in a place?*',
    hint: "Pick as many as you like. We'll suggest counties that fit on the next screen.",
  },
  {
    section: 'where',
    key: 'county',
    title: 'Here are *places that fit.*',
    hint: 'Tap one to add it. Already know where? Type it in at the bottom. You can change it any time.',
  },
  {
    section: 'what',
    key: 'move',
    title: 'Move around, or *stay put?*',
    hint: 'Not sure is a fine answer.',
  },
  {
    section: 'what',
    key: 'dwelling',
    title: 'What would you like *to live in?*',
    hint: 'Pick one, or let us choose for you from your answers.',
  },
  {
    section: 'who',
    key: 'household',
    title: "Who's *coming with you?*",
    hint: 'This sizes your home, your water and your food.',
  },
  {
    section: 'who',
    key: 'skills',
    title: 'What can your household *already do?*',
    hint: "Tap any. It shows where you're strong and what to learn.",
  },
  {
    section: 'who',
    key: 'community',
    title: 'Where will *your people* come from?',
    hint: 'Simple living is easier with good neighbours.',
  },
  {
    section: 'who',
    key: 'note',
    title: 'Anyone in particular *you want nearby?*',
    hint: 'Optional. People, groups or events to stay close to.',
  },
  {
    section: 'how',
    key: 'tier',
    title: 'How much do you want to *spend getting set up?*',
    hint: "A budget level for your gear. It doesn't change your home.",
  },
  {
    section: 'how',
    key: 'money',
    title: 'Money and *timing.*',
    hint: "Rough numbers are fine. We'll work out when you could move and what life costs once you're there.",
  },
  {
    section: 'how',
    key: 'launch',
    title: 'Your *first 60 days.*',
    hint: "Tick things off as you do them. That's the whole plan: next, see it all on one page.",
  },
];

export const QUESTION_COUNT = PLAN_QUESTIONS.length;

/** The index of a section's first question. */
export function firstQuestionOf(section: SectionId): number {
  return PLAN_QUESTIONS.findIndex((q) => q.section === section);
}

/** Checklist item id → the question that answers it. */
export const CHECK_TO_QUESTION: Readonly<Record<string, QuestionKey>> = {
  motives: 'motives',
  statement: 'statement',
  must: 'place',
  first: 'county',
  short: 'county',
  rules: 'county',
  dwelling: 'dwelling',
  design: 'dwelling',
  needs: 'dwelling',
  balance: 'dwelling',
  household: 'household',
  skills: 'skills',
  community: 'community',
  intro: 'community',
  tier: 'tier',
  money: 'money',
  target: 'money',
  launch: 'launch',
};

export interface PlaceCard {
  /** An id of the plan model's must-haves. */
  id: string;
  title: string;
  sub: string;
}

export const PLACE_CARDS: readonly PlaceCard[] = [
  { id: 'warm', title: 'Warm & sunny', sub: 'Lots of sun, short winters' },
  { id: 'mild', title: 'Mild winters', sub: 'Rarely below freezing' },
  { id: 'rain', title: 'Plenty of rain', sub: 'Green, with water to catch' },
  { id: 'land', title: 'Cheap land', sub: 'Room to spread out' },
  { id: 'unzoned', title: 'Few rules', sub: 'Little or no zoning' },
  { id: 'thow', title: 'Tiny homes allowed', sub: 'Live in a small home legally' },
  { id: 'rural', title: 'Quiet & rural', sub: 'Dark skies, few neighbours' },
  { id: 'town', title: 'Town nearby', sub: 'Shops and a doctor within reach' },
  { id: 'growing', title: 'Long growing season', sub: 'Grow most of your food' },
  { id: 'compost', title: 'Composting toilets OK', sub: 'No septic system needed' },
];

export type MoveId = 'road' | 'stay' | 'unsure';

export interface MoveChoice {
  id: MoveId;
  title: string;
  sub: string;
  figure: string;
}

export const MOVE_CHOICES: readonly MoveChoice[] = [
  {
    id: 'road',
    title: 'On the move',
    sub: "A home on wheels: travel, then settle when you're ready",
    figure: 'van',
  },
  {
    id: 'stay',
    title: 'Staying put',
    sub: 'A place of your own on a piece of land',
    figure: 'cabin',
  },
  {
    id: 'unsure',
    title: 'Not sure yet',
    sub: "We'll suggest one from your other answers",
    figure: 'tent',
  },
];

/** The dwellings offered for a move answer; unsure or no answer offers all of them. */
export const MOVE_DWELLINGS: Readonly<Record<'road' | 'stay', readonly string[]>> = {
  road: ['rv', 'van', 'tiny_home'],
  stay: ['cabin', 'yurt', 'hobbit', 'tiny_home', 'house', 'tent'],
};

export interface TierCardText {
  short: string;
  blurb: string;
}

export const TIER_CARDS: Readonly<Record<string, TierCardText>> = {
  bare: {
    short: 'Bare bones',
    blurb: 'The least you can start with: a battery, a panel, a bucket toilet and water jugs.',
  },
  standard: {
    short: 'Standard',
    blurb: 'A proper battery and solar, a heater and a composting toilet.',
  },
  comfort: {
    short: 'Comfort',
    blurb: 'More power, a fridge, a wood stove, rain catchment and a shower.',
  },
  stage5: {
    short: 'Land + cabin',
    blurb: 'Your own land, with a well or catchment and a garden. Cost depends on the land.',
  },
};

/** The price line of the tier without a price. */
export const UNPRICED_TIER_LINE = 'Land + build';

/** The zoning topics' short names on the county cards. */
export const ZONING_SHORT_NAMES: Readonly<Record<string, string>> = {
  thow: 'Tiny home on wheels',
  composting_toilet: 'Composting toilet',
  offgrid_power: 'Off-grid power',
  camping_own_land: 'Camp while you build',
  owner_builder: 'Owner-builder',
  rainwater: 'Rainwater',
};

/** Territories left out of the county suggestions. */
export const EXCLUDED_STATES: ReadonlySet<string> = new Set(['PR', 'GU', 'VI', 'AS', 'MP']);
