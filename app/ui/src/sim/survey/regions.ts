// The eight regions a survey may search in; together they hold the 50 states once each.

export interface Region {
  id: string;
  label: string;
  sub: string;
  states: readonly string[];
}

export const REGIONS: readonly Region[] = [
  {
    id: 'northeast',
    label: 'Northeast',
    sub: 'New England, New York, Pennsylvania',
    states: ['ME', 'NH', 'VT', 'MA', 'RI', 'CT', 'NY', 'NJ', 'PA'],
  },
  {
    id: 'southeast',
    label: 'Southeast',
    sub: 'the Carolinas to Florida, Tennessee, Kentucky',
    states: ['DE', 'MD', 'VA', 'WV', 'NC', 'SC', 'GA', 'FL', 'AL', 'MS', 'TN', 'KY', 'AR', 'LA'],
  },
  {
    id: 'midwest',
    label: 'Midwest',
    sub: 'the Great Lakes and the corn belt',
    states: ['OH', 'IN', 'IL', 'MI', 'WI', 'MN', 'IA', 'MO'],
  },
  {
    id: 'plains',
    label: 'Great Plains',
    sub: 'the Dakotas to Oklahoma and Texas',
    states: ['ND', 'SD', 'NE', 'KS', 'OK', 'TX'],
  },
  {
    id: 'southwest',
    label: 'Southwest',
    sub: 'Arizona, New Mexico, Nevada, Utah',
    states: ['AZ', 'NM', 'NV', 'UT'],
  },
  {
    id: 'mountain',
    label: 'Mountain West',
    sub: 'Colorado, Wyoming, Montana, Idaho',
    states: ['CO', 'WY', 'MT', 'ID'],
  },
  {
    id: 'pacific',
    label: 'West Coast',
    sub: 'California, Oregon, Washington',
    states: ['CA', 'OR', 'WA'],
  },
  { id: 'akhi', label: 'Alaska or Hawaii', sub: 'the far edges', states: ['AK', 'HI'] },
];

/** A region by id, or null. */
export function regionById(id: string | null | undefined): Region | null {
  return REGIONS.find((r) => r.id === id) ?? null;
}

/** Every state of every region: "anywhere in the US". */
export function allRegionStates(): string[] {
  return REGIONS.flatMap((r) => r.states);
}
