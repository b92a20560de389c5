// The start sheet's words: the tiles and choices of both modes, as data.
import type { RetrofitAnswers } from '../retrofit/types';
import type { GridChoice, Household } from '../types';

export const START_TEXT = {
  kicker: 'Tarnwick · Solvane Simulator',
  title: 'Plan your homestead',
  retroTitle: 'Upgrade my home',
  lead: 'Answer six quick questions and press Deploy. You can change any answer later.',
  retroLead: 'A short checklist about the house, then what fits, what it costs and what it saves.',
  survey: 'Take the guided walkthrough instead',
  deploy: 'Deploy my homestead',
  building: 'Building your plan…',
  retroDeploy: 'Make my upgrade plan',
  noPlace: 'No place picked yet: prices and rules will be generic.',
  retroNoPlace: 'Pick the county the home is in.',
  homeNote: 'Pick one to start. You can switch homes any time with Edit answers.',
  foodNote:
    "We recommend starting at 20–25%. Growing all your food takes far more land, time and skill, and one bad season shouldn't leave you short.",
  deployFailed: 'Something went wrong building the plan',
} as const;

export const MODE_TILES = [
  { id: 'new', title: 'Build something new', sub: 'a homestead on land' },
  { id: 'retrofit', title: 'Upgrade my home', sub: 'off-grid the house I have' },
] as const;

export const HOUSEHOLD_TILES: readonly { id: Household; title: string; sub: string }[] = [
  { id: 'single', title: 'Just me', sub: '1 person' },
  { id: 'couple', title: 'Two of us', sub: '2 people' },
  { id: 'family', title: 'Family', sub: 'adults and kids' },
  { id: 'village', title: 'Village', sub: 'two or more families' },
];

export const MONEY_TILES = [
  { id: 'pooled', title: 'One pot', sub: 'everyone pays in, one plan for all' },
  {
    id: 'clan',
    title: 'Each family pays its own way',
    sub: 'and shares land, water and tools by rules',
  },
] as const;

export const GRID_TILES: readonly { id: GridChoice; title: string; sub: string }[] = [
  { id: 'off', title: 'Fully off-grid', sub: 'solar and batteries only' },
  { id: 'hybrid', title: 'Hybrid', sub: 'solar with grid backup' },
];

export const GOAL_TILES: readonly { id: RetrofitAnswers['goal']; title: string; sub: string }[] = [
  { id: 'backup', title: 'Backup power', sub: 'ride out outages' },
  { id: 'bills', title: 'Lower bills', sub: 'make most of my own power' },
  { id: 'offgrid', title: 'Fully off the grid', sub: 'where the town allows it' },
];

export const OWN_TILES = [
  { id: 'own', title: 'I own it', sub: 'everything is on the table' },
  { id: 'rent', title: 'I rent', sub: 'portable options only' },
] as const;

/** A choice of the house checklist: field, label and its options (value, text). */
export interface RetroChoice {
  field: keyof RetrofitAnswers;
  label: string;
  options: readonly (readonly [string, string])[];
}

/** The house checklist's choices about the house. */
export const RETRO_CHOICES: readonly RetroChoice[] = [
  {
    field: 'home',
    label: 'Home type',
    options: [
      ['site', 'Site-built house'],
      ['manufactured', 'Manufactured home'],
      ['cabin', 'Cabin'],
      ['apartment', 'Apartment or condo'],
    ],
  },
  {
    field: 'roof',
    label: 'Roof',
    options: [
      ['shingle', 'Asphalt shingle'],
      ['metal', 'Metal'],
      ['tile', 'Tile'],
      ['flat', 'Flat'],
    ],
  },
  {
    field: 'facing',
    label: 'Biggest roof side faces',
    options: [
      ['S', 'South'],
      ['SE', 'Southeast'],
      ['SW', 'Southwest'],
      ['E', 'East'],
      ['W', 'West'],
      ['N', 'North'],
    ],
  },
  {
    field: 'shade',
    label: 'Shade on the roof',
    options: [
      ['none', 'None'],
      ['some', 'Some'],
      ['lots', 'A lot'],
    ],
  },
];

/** The house checklist's choices about what the house runs on today. */
export const RETRO_TODAY: readonly RetroChoice[] = [
  {
    field: 'heat',
    label: 'Heat',
    options: [
      ['gas', 'Natural gas'],
      ['propane', 'Propane'],
      ['electric', 'Electric baseboard or furnace'],
      ['heatpump', 'Heat pump'],
      ['wood', 'Wood'],
    ],
  },
  {
    field: 'fireplace',
    label: 'Fireplace',
    options: [
      ['false', 'No'],
      ['true', 'Yes, open fireplace'],
    ],
  },
  {
    field: 'water',
    label: 'Water',
    options: [
      ['city', 'City water'],
      ['well', 'Well'],
    ],
  },
  {
    field: 'waste',
    label: 'Waste',
    options: [
      ['sewer', 'Sewer'],
      ['septic', 'Septic'],
    ],
  },
  {
    field: 'panel',
    label: 'Electrical panel',
    options: [
      ['200', '200 amps'],
      ['100', '100 amps'],
    ],
  },
  {
    field: 'yard',
    label: 'Yard',
    options: [
      ['none', 'None'],
      ['small', 'Small'],
      ['big', 'Big'],
    ],
  },
  {
    field: 'hoa',
    label: 'HOA',
    options: [
      ['false', 'No'],
      ['true', 'Yes'],
    ],
  },
];

export const FOOD_SHARE = { min: 0.1, max: 0.5, step: 0.05 } as const;
export const MAX_PEOPLE_EACH = 10;
export const MAX_FAMILIES = 6;
export const NAME_MAX = 40;
export const SPOT_MAX = 48;
export const SEARCH_DELAY_MS = 220;
export const SEARCH_MIN_CHARS = 2;
export const SEARCH_HITS = 6;
/** A deploy that runs longer is let go: the card shows anyway. */
export const DEPLOY_RACE_MS = 25_000;
