// The position web's second way in: one bucket per Brain Trust theme, with the same ids.

export interface Bucket {
  id: string;
  label: string;
  blurb: string;
}

export const BRAIN_TRUST_BUCKETS: readonly Bucket[] = [
  {
    id: 'energy',
    label: 'Energy & resources',
    blurb: 'Oil, minerals, net energy and what runs out.',
  },
  {
    id: 'economy',
    label: 'Money, debt & work',
    blurb: 'Growth, debt, jobs, degrees and the cost of living.',
  },
  {
    id: 'complexity',
    label: 'Collapse & complexity',
    blurb: 'How complex societies strain, break and simplify.',
  },
  {
    id: 'ecology',
    label: 'Ecology & overshoot',
    blurb: 'Limits, climate, soil and living within nature.',
  },
  { id: 'food', label: 'Agriculture & land', blurb: 'Farming, gardens, soil and food systems.' },
  {
    id: 'society',
    label: 'Politics & institutions',
    blurb: 'The state, regulation, schooling and power.',
  },
  {
    id: 'technology',
    label: 'Technology & tools',
    blurb: 'Which tools serve people and which master them.',
  },
  {
    id: 'household',
    label: 'Household & self-reliance',
    blurb: 'Shelter, skills, frugality and making at home.',
  },
  {
    id: 'community',
    label: 'Community & place',
    blurb: 'Neighbours, local economies and shared living.',
  },
  {
    id: 'family',
    label: 'Family & gender dynamics',
    blurb: 'Men, women, marriage, children and the home.',
  },
  {
    id: 'meaning',
    label: 'Meaning & the good life',
    blurb: 'Enough, purpose, faith and how to live.',
  },
];
