// The "Larger homes" of the catalog: four kit homes at their makers' prices and five site-built
// family homes priced per sq ft for the county's region.
import type { CatalogItem } from '../types';
import { familyHomeFt2, familyRoofM2, TWO_FLOORS_FROM } from './homes';

const ON_TOP =
  'Land, a well (about $9,180), septic (about $6,100), off-grid power ($40-80k for 5-10 kW), the driveway and permits (about $7,640) are on top.';
/** The builder's overhead and profit over the cost to build. */
const BUILDER_MARGIN = 1.25;
/** The high end: finishes and a tight market. */
const HIGH_END = 1.35;

interface Kit {
  id: string;
  name: string;
  price: number;
  priceHigh: number;
  vendor: string;
  url: string;
  builder: string;
  floorFt2: number;
  sleeps: number;
  roofM2: number;
  loadWhDay: number;
  note: string;
}

const KITS: readonly Kit[] = [
  {
    id: 'den-barnhouse-33',
    name: 'DEN Barnhouse 3.3 (3 bed, 1,900 sq ft kit)',
    price: 275429,
    // 2.2 × the kit, to whole dollars.
    priceHigh: Math.round(275429 * 2.2),
    vendor: 'DEN Outdoors',
    url: 'https://denoutdoors.com/',
    builder: 'barnhouse',
    floorFt2: 1900,
    sleeps: 6,
    roofM2: 205,
    loadWhDay: 9000,
    note: '72 × 26 ft, 3 bedrooms, 3 baths. The price is the shell kit, shipped; finishing it roughly doubles the cost; 3-6 months from foundation to move-in.',
  },
  {
    id: 'deltec-oasis',
    name: 'Deltec Oasis round home (3-4 bed, 2,070 sq ft shell)',
    price: 127581,
    priceHigh: Math.round(127581 / 0.2),
    vendor: 'Deltec Homes',
    url: 'https://www.deltechomes.com/',
    builder: 'roundhouse',
    floorFt2: 2070,
    sleeps: 8,
    roofM2: 225,
    loadWhDay: 9500,
    note: '52 ft across, hurricane-rated panels. The price is the shell; Deltec says the shell is 20-35% of the finished home, which runs $250-600 per sq ft.',
  },
  {
    id: 'mueller-homestead-2400',
    name: 'Mueller Homestead 2400 steel barndominium shell (40 × 60 ft)',
    price: 41895,
    priceHigh: 212895,
    vendor: 'Mueller',
    url: 'https://www.muellerinc.com/',
    builder: 'barndo',
    floorFt2: 2400,
    sleeps: 8,
    roofM2: 235,
    loadWhDay: 10000,
    note: "Frame and panels only. General Steel's 40 × 60 totals: the slab $30-45k, putting it up $21-36k, the inside $120-480k.",
  },
  {
    id: 'hansen-barndo-40x60',
    name: 'Hansen 40 × 60 × 12 barndominium kit',
    price: 72194,
    priceHigh: 243194,
    vendor: 'Hansen Pole Buildings',
    url: 'https://www.hansenpolebuildings.com/',
    builder: 'barndo',
    floorFt2: 2400,
    sleeps: 8,
    roofM2: 235,
    loadWhDay: 10000,
    note: 'A post-frame kit with its engineered plans. The slab, putting it up and the inside work as for any 40 × 60 barndo ($170k-560k all in).',
  },
];

/** NAHB's 2024 construction cost per sq ft by region, first match. */
const RATES: readonly { states: readonly string[]; rate: number; where: string }[] = [
  {
    states: ['CT', 'ME', 'MA', 'NH', 'RI', 'VT', 'NJ', 'NY', 'PA'],
    rate: 188,
    where: 'the Northeast',
  },
  {
    states: ['IL', 'IN', 'MI', 'OH', 'WI', 'IA', 'KS', 'MN', 'MO', 'NE', 'ND', 'SD'],
    rate: 188,
    where: 'the Midwest',
  },
  {
    states: ['DE', 'DC', 'FL', 'GA', 'MD', 'NC', 'SC', 'VA', 'WV'],
    rate: 155,
    where: 'the South Atlantic states',
  },
  { states: ['AL', 'KY', 'MS', 'TN'], rate: 129, where: 'the East South Central states' },
];
const US_RATE = { rate: 162, where: 'the US on average' };

export function buildRate(state: string | null | undefined): { rate: number; where: string } {
  const up = (state ?? '').toUpperCase();
  return RATES.find((r) => r.states.includes(up)) ?? US_RATE;
}

function kitItem(k: Kit): CatalogItem {
  return {
    id: k.id,
    name: k.name,
    category: 'Shelter',
    group: 'Larger homes',
    price: k.price,
    priceHigh: k.priceHigh,
    vendor: k.vendor,
    productUrl: k.url,
    builder: k.builder,
    specs: { floorFt2: k.floorFt2, sleeps: k.sleeps, roofM2: k.roofM2, loadWhDay: k.loadWhDay },
    inputs: ['power', 'water'],
    outputs: ['shelter'],
    note: `${k.note} ${ON_TOP}`,
    source: 'homestead',
  };
}

/** The site-built family home of b bedrooms priced for a state. */
export function familyItem(b: number, state: string | null | undefined): CatalogItem {
  const ft2 = familyHomeFt2(b);
  const big = b >= TWO_FLOORS_FROM;
  const { rate, where } = buildRate(state);
  const cost = ft2 * rate * BUILDER_MARGIN;
  return {
    id: `family:${b}`,
    name: `Family home, ${b} bedrooms (${ft2.toLocaleString('en-US')} sq ft, built on site, estimate)`,
    category: 'Shelter',
    group: 'Larger homes',
    price: Math.round(cost / 100) * 100,
    priceHigh: Math.round((cost * HIGH_END) / 100) * 100,
    vendor: 'Local builder (estimate)',
    productUrl: 'https://www.nahb.org/',
    builder: big ? 'farmhouse2' : 'farmhouse1',
    scale: Math.min(1.15, Math.max(0.85, Math.sqrt(ft2 / (big ? 2232 : 1390)))),
    specs: { floorFt2: ft2, sleeps: 2 * b, roofM2: familyRoofM2(b), loadWhDay: 4000 + 1500 * b },
    inputs: ['power', 'water'],
    outputs: ['shelter'],
    note:
      `Sized for ${2 * b} people (two to a bedroom, HUD): ${b} bedrooms, ${Math.ceil(b / 2)} bath${b > 2 ? 's' : ''}, kitchen, dining and living rooms${big ? ' on two floors' : ''}. ` +
      `At $${rate}/sq ft, NAHB's 2024 cost to build in ${where}, plus about 25% for the builder's overhead and profit (NAHB: 5.3% and 11.0% of the sales price); the high end allows 35% more for finishes and a tight market. ${ON_TOP}`,
    source: 'homestead',
  };
}

export const FAMILY_BEDROOMS = [2, 3, 4, 5, 6] as const;

/** The four kits and the five family homes for a state. */
export function largerHomeItems(state: string | null | undefined): CatalogItem[] {
  return [...KITS.map(kitItem), ...FAMILY_BEDROOMS.map((b) => familyItem(b, state))];
}

/** Registers the larger homes for a state (items already registered stay as they are). */
export function largerHomes(
  register: (item: CatalogItem) => boolean,
  state: string | null | undefined,
): void {
  for (const item of largerHomeItems(state)) register(item);
}
