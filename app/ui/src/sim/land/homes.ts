// The kinds of home a move plan can start from, how big each is and what sleeps in it, and the
// site-built family home sized to the household.
import type { RuleSource } from '../rules/sources';

export type HomeType =
  'shell' | 'cabin' | 'modular' | 'barnhouse' | 'barndo' | 'roundhouse' | 'family';

export interface HomeFoot {
  left: number;
  right: number;
  back: number;
  front: number;
  stoop?: number;
}

export interface HomeKind {
  type: HomeType;
  id: string;
  title: string;
  sub: string;
  ft2: number;
  roofM2: number;
  sleeps: number;
  onWheels: boolean;
  /** Clearances round the home, metres. */
  foot: HomeFoot;
  how: string;
  diyHours: number;
  hoursNote: string;
  source: RuleSource;
}

export interface HomeInputs {
  home?: string;
  adults?: number;
  kids?: number;
}

const SQFT_TO_M2 = 0.0929;
/** Roof over floor: eaves and pitch. */
const ROOF_OVER_FLOOR = 1.15;
const MIN_BEDROOMS = 2;
const MAX_BEDROOMS = 6;
/** From this many bedrooms a family home has two floors and the larger rooms. */
export const TWO_FLOORS_FROM = 4;

/** Floor area of a site-built family home of b bedrooms, sq ft. */
export function familyHomeFt2(b: number): number {
  const big = b >= TWO_FLOORS_FROM;
  const [kitchen, bath, living] = big ? [150, 100, 150] : [130, 80, 120];
  const rooms = 120 * b + 50 * Math.ceil(b / 2) + kitchen + bath + living + 60;
  return Math.round((rooms * 1.15 + 0.5) / 10) * 10 + (big ? 120 : 60);
}

/** Roof area of a family home of b bedrooms, m² (two floors share one roof). */
export function familyRoofM2(b: number): number {
  const ft2 = familyHomeFt2(b);
  return Math.round((ft2 / (b >= TWO_FLOORS_FROM ? 2 : 1)) * SQFT_TO_M2 * ROOF_OVER_FLOOR);
}

/** Bedrooms for a household: two to a room, 2 to 6. */
export function bedroomsFor(adults = 2, kids = 0): number {
  return Math.min(MAX_BEDROOMS, Math.max(MIN_BEDROOMS, Math.ceil((adults + kids) / 2)));
}

const FAMILY_DEFAULT_BEDROOMS = 3;

export const HOME_KINDS: readonly HomeKind[] = [
  {
    type: 'shell',
    id: 'tinyshell',
    title: 'Tiny house shell',
    sub: '24 ft on wheels, dried in',
    ft2: 204,
    roofM2: 22,
    sleeps: 2,
    onWheels: true,
    foot: { left: 3.85, right: 5.21, back: 1.5, front: 2.05 },
    how: 'Buy the shell built; finish the inside yourself or with a crew. Fill mode picks every product.',
    diyHours: 250,
    hoursNote:
      'Tarnwick estimate for finishing a dried-in 204 sq ft shell: walls, floor, wiring, plumbing.',
    source: {
      label: 'Tiny house shells listed in October 2026',
      url: 'https://www.tinyhomebuilders.com/',
    },
  },
  {
    type: 'cabin',
    id: 'vtcottage',
    title: 'Cabin kit',
    sub: '16×20 post and beam with loft, 4-season',
    ft2: 448,
    roofM2: 33,
    sleeps: 4,
    onWheels: false,
    foot: { left: 3.35, right: 3.35, back: 2.74, front: 2.74 },
    how: 'The pre-cut kit ships; you or a crew put it together on a foundation, then fit it out.',
    diyHours: 160,
    hoursNote:
      'The maker rates the shell at 40 hours for two people; insulation, finishing and fit-out roughly double it (Tarnwick estimate).',
    source: {
      label: 'Jamaica Cottage Shop, Vermont Cottage B',
      url: 'https://www.jamaicacottageshop.com/',
    },
  },
  {
    type: 'modular',
    id: 'modular',
    title: 'Small modular home',
    sub: '30×20 ft ranch, set by crane',
    ft2: 600,
    roofM2: 67,
    sleeps: 4,
    onWheels: false,
    foot: { left: 4.92, right: 4.92, back: 3.4, front: 3.4, stoop: 2 },
    how: 'Built in a factory to the same codes as a site-built home, delivered in sections and set on your foundation.',
    diyHours: 0,
    hoursNote:
      'Done for you: the dealer delivers and sets it; you arrange the foundation and hookups.',
    source: {
      label: 'Maverick Frame, modular home cost (July 2026)',
      url: 'https://maverickframe.com/',
    },
  },
  {
    type: 'barnhouse',
    id: 'den-barnhouse-33',
    title: 'Barnhouse kit',
    sub: 'DEN Barnhouse 3.3: 3 bed, 1,900 sq ft',
    ft2: 1900,
    roofM2: 205,
    sleeps: 6,
    onWheels: false,
    foot: { left: 11.23, right: 11.23, back: 4.21, front: 5.74 },
    how: 'The shell kit ships; a contractor puts it up on your foundation and finishes it, 3 to 6 months to move in.',
    diyHours: 1500,
    hoursNote:
      'DIY price is the shell kit; finishing it yourself is roughly 1,500 hours (Tarnwick estimate). Buy Direct: a contractor finishes it, roughly double the kit.',
    source: { label: 'DEN Outdoors, Barnhouse 3.3', url: 'https://denoutdoors.com/' },
  },
  {
    type: 'barndo',
    id: 'mueller-homestead-2400',
    title: 'Steel barndominium',
    sub: '40×60 ft shell, room for 4 bedrooms',
    ft2: 2400,
    roofM2: 235,
    sleeps: 8,
    onWheels: false,
    foot: { left: 9.45, right: 9.45, back: 6.4, front: 9.05 },
    how: 'The steel frame and panels ship; it goes up on a slab and the inside is framed out like any house.',
    diyHours: 2000,
    hoursNote:
      'DIY price is the steel shell; the slab, putting it up and the inside yourself is roughly 2,000 hours (Tarnwick estimate). By crews: about $170k-560k all in (General Steel).',
    source: {
      label: 'Mueller, Homestead Series barndominium kits',
      url: 'https://www.muellerinc.com/',
    },
  },
  {
    type: 'roundhouse',
    id: 'deltec-oasis',
    title: 'Round home',
    sub: 'Deltec Oasis: 52 ft, 3-4 bed, 2,070 sq ft',
    ft2: 2070,
    roofM2: 225,
    sleeps: 8,
    onWheels: false,
    foot: { left: 8.42, right: 8.42, back: 8.42, front: 11.26 },
    how: 'Deltec ships the pre-built panel shell; a local builder sets it and finishes it.',
    diyHours: 1500,
    hoursNote:
      'DIY price is the panel shell; finishing it yourself is roughly 1,500 hours (Tarnwick estimate). The shell is 20-35% of the finished cost (Deltec).',
    source: { label: 'Deltec Homes, 360 Signature series', url: 'https://www.deltechomes.com/' },
  },
  {
    type: 'family',
    id: `family:${FAMILY_DEFAULT_BEDROOMS}`,
    title: 'Family home, built on site',
    sub: 'Sized to your household · cost estimate',
    ft2: familyHomeFt2(FAMILY_DEFAULT_BEDROOMS),
    roofM2: familyRoofM2(FAMILY_DEFAULT_BEDROOMS),
    sleeps: 2 * FAMILY_DEFAULT_BEDROOMS,
    onWheels: false,
    foot: { left: 6.9, right: 6.9, back: 4, front: 6.3 },
    how: "A builder puts up a stick-framed farmhouse to your plan; the price is NAHB's cost per sq ft for your region plus the builder's overhead and profit.",
    diyHours: 0,
    hoursNote: 'Built by a contractor; owner-builders save labour but take a year or more.',
    source: { label: 'NAHB, cost of constructing a home (2024)', url: 'https://www.nahb.org/' },
  },
];

/** The household's home: the kind named by the plan (else the shell), a family home sized to it. */
export function homeKind(inputs: HomeInputs): HomeKind {
  const kind = HOME_KINDS.find((k) => k.type === inputs.home) ?? HOME_KINDS[0];
  if (kind.type !== 'family') return kind;
  const b = bedroomsFor(inputs.adults ?? 2, inputs.kids ?? 0);
  const ft2 = familyHomeFt2(b);
  return {
    ...kind,
    id: `family:${b}`,
    ft2,
    sleeps: 2 * b,
    roofM2: familyRoofM2(b),
    sub: `${b} bedrooms, ${ft2.toLocaleString('en-US')} sq ft · estimate`,
  };
}

/** Every id a household's main home can have: each kind's and the family homes of 2 to 6 bedrooms. */
export function mainHomeIds(): Set<string> {
  const ids = new Set(HOME_KINDS.map((k) => k.id));
  for (let b = MIN_BEDROOMS; b <= MAX_BEDROOMS; b++) ids.add(`family:${b}`);
  return ids;
}
