// Native landscaping plants of the county's region (a shrub, a shade tree and, where one grows, a
// windbreak evergreen) and how the place-dependent catalog entries follow a change of county.
import type { Catalog } from '../catalog';
import { applyPriceMode, loadPriceMode, setItemBase } from '../pricemode';
import type { CatalogItem } from '../types';
import { familyItem, FAMILY_BEDROOMS, largerHomes } from './larger';

interface Region {
  name: string;
  states: readonly string[];
  shrub: string;
  shade: { builder: string; name: string };
  windbreak: { builder: string; name: string } | null;
}

export const LANDSCAPE_REGIONS: readonly Region[] = [
  {
    name: 'Southeast',
    states: ['GA', 'FL', 'AL', 'MS', 'SC', 'NC', 'TN', 'LA', 'AR', 'VA', 'KY'],
    shrub: 'American beautyberry',
    shade: { builder: 'vegOak', name: 'Southern red oak' },
    windbreak: { builder: 'vegJuniper', name: 'Eastern red cedar' },
  },
  {
    name: 'Northeast',
    states: ['ME', 'NH', 'VT', 'MA', 'RI', 'CT', 'NY', 'NJ', 'PA', 'DE', 'MD', 'WV', 'DC'],
    shrub: 'Arrowwood viburnum',
    shade: { builder: 'vegMaple', name: 'Red maple' },
    windbreak: { builder: 'pine', name: 'Eastern white pine' },
  },
  {
    name: 'Midwest',
    states: ['OH', 'IN', 'IL', 'MI', 'WI', 'MN', 'IA', 'MO', 'KS', 'NE', 'SD', 'ND', 'OK'],
    shrub: 'American hazelnut',
    shade: { builder: 'vegOak', name: 'Bur oak' },
    windbreak: { builder: 'vegJuniper', name: 'Eastern red cedar' },
  },
  {
    name: 'Mountain West',
    states: ['MT', 'WY', 'CO', 'ID', 'UT'],
    shrub: 'Golden currant',
    shade: { builder: 'vegCottonwood', name: 'Narrowleaf cottonwood' },
    windbreak: { builder: 'vegPonderosa', name: 'Ponderosa pine' },
  },
  {
    name: 'Southwest',
    states: ['AZ', 'NM', 'NV', 'TX'],
    shrub: 'Desert lavender',
    shade: { builder: 'vegCottonwood', name: 'Fremont cottonwood' },
    windbreak: { builder: 'vegPinyon', name: 'Pinyon pine' },
  },
  {
    name: 'Pacific Northwest',
    states: ['WA', 'OR', 'AK'],
    shrub: 'Red-flowering currant',
    shade: { builder: 'vegMaple', name: 'Bigleaf maple' },
    windbreak: { builder: 'vegFir', name: 'Douglas fir' },
  },
  {
    name: 'California',
    states: ['CA', 'HI'],
    shrub: 'Toyon',
    shade: { builder: 'vegOak', name: 'Valley oak' },
    windbreak: null,
  },
];

const NURSERY =
  'Prices from one nursery each (Oct 29); a local native-plant nursery will carry the same kind.';

export function landscapeRegion(state: string | null | undefined): Region {
  const up = (state ?? '').toUpperCase();
  return LANDSCAPE_REGIONS.find((r) => r.states.includes(up)) ?? LANDSCAPE_REGIONS[0];
}

function plant(
  id: string,
  name: string,
  price: number,
  priceHigh: number,
  vendor: string,
  builder: string,
  note: string,
): CatalogItem {
  return {
    id,
    name,
    category: 'Landscape',
    group: 'Landscaping',
    price,
    priceHigh,
    vendor,
    builder,
    specs: {},
    inputs: [],
    outputs: [],
    priceVerified: true,
    note: `${note} ${NURSERY}`,
    source: 'homestead',
  };
}

/** The region's native shrub, shade tree and (where one grows) windbreak evergreen. */
export function landscapingItems(
  county: { state?: string | null } | null | undefined,
): CatalogItem[] {
  const r = landscapeRegion(county?.state);
  const out = [
    plant(
      'ls:shrub',
      `${r.shrub} (native shrub, ${r.name})`,
      34.99,
      34.99,
      'Local native-plant nursery',
      'vegShrub',
      `A 3-gal container shrub native to the ${r.name}, priced as a 3-gal American beautyberry.`,
    ),
    plant(
      'ls:shade',
      `${r.shade.name} (shade tree, ${r.name})`,
      94.91,
      94.91,
      'Local nursery',
      r.shade.builder,
      'West or south-west of the house for summer afternoon shade; bare in winter, so the sun comes in. Priced as a 7-gal red oak.',
    ),
  ];
  if (r.windbreak)
    out.push(
      plant(
        'ls:windbreak',
        `${r.windbreak.name} (windbreak, ${r.name})`,
        1.25,
        32,
        'State forestry nursery (seedlings) / local nursery',
        r.windbreak.builder,
        'Evergreens on the north and west break the winter wind. DIY: a seedling from a state forestry nursery, $1.25 each in bundles of 50 (Maryland DNR); Buy Direct: about $32 for a 3-gal nursery tree.',
      ),
    );
  return out;
}

/**
 * Brings the place-dependent catalog entries in line with a county: landscaping plants take the
 * region's name, model and note (their prices stay), family homes the state's price range and
 * note; missing entries are registered.
 */
export function placeCatalog(
  catalog: Catalog,
  county: { state?: string | null } | null | undefined,
): void {
  for (const item of landscapingItems(county)) {
    const known = catalog.byId.get(item.id);
    if (!known) catalog.register(item);
    else Object.assign(known, { name: item.name, builder: item.builder, note: item.note });
  }
  largerHomes((item) => catalog.register(item), county?.state);
  for (const b of FAMILY_BEDROOMS) {
    const fresh = familyItem(b, county?.state);
    const known = catalog.byId.get(fresh.id);
    if (!known) continue;
    Object.assign(known, { price: fresh.price, priceHigh: fresh.priceHigh, note: fresh.note });
    setItemBase(known, fresh.price, fresh.priceHigh ?? fresh.price);
  }
  applyPriceMode(catalog, loadPriceMode());
}
