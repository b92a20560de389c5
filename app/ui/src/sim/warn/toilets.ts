// The toilet and septic items the warnings register: the septic system, the flush toilet, and
// every lot toilet in a wood outhouse or a canvas privy (links to the stores' home pages).
import type { Catalog } from '../catalog';
import { isLotToilet } from '../rules/check';
import type { CatalogItem } from '../types';

export type EnclosureKind = 'wood' | 'canvas';

interface Enclosure {
  kind: EnclosureKind;
  builder: string;
  label: string;
  /** How the toast names it. */
  called: string;
  name: string;
  price: number;
  url: string;
  note: string;
}

export const ENCLOSURES: Readonly<Record<EnclosureKind, Enclosure>> = {
  wood: {
    kind: 'wood',
    builder: 'outhouse',
    label: 'in a 4×4 A-frame outhouse',
    called: 'a wood outhouse',
    name: 'Susquehanna Outdoors 4×4 A-frame outhouse',
    price: 1511,
    url: 'https://www.susquehannaoutdoors.com/',
    note: 'Pine board-and-batten, built and delivered. A 4×4 pre-cut outhouse kit is $2,606.',
  },
  canvas: {
    kind: 'canvas',
    builder: 'canvasouthouse',
    label: 'in a canvas privy',
    called: 'a canvas privy',
    name: 'Caddis Rapid Privacy Shelter',
    price: 199.95,
    url: 'https://www.caddissports.com/',
    note: 'Steel frame and polyester walls with a zip door, 84 × 48 × 48 in, on a small deck (the cheapest pop-up privacy tents are about $60).',
  },
};

export const SEPTIC_ID = 'septic';
export const FLUSH_ID = 'flushtoilet';
const FRESHWATER = 'https://www.freshwatersystems.com/';

export const SEPTIC_ITEM: CatalogItem = {
  id: SEPTIC_ID,
  name: 'Septic system (1,000 gal tank + drain field)',
  category: 'Waste',
  price: 4400,
  priceHigh: 6100,
  vendor: 'Local septic installer',
  builder: 'septic',
  specs: {},
  inputs: ['wastewater'],
  outputs: [],
  source: 'homestead',
  productUrl: FRESHWATER,
  about:
    'Parts: Norwesco 1,000 gal tank $2,257, two Tuf-Tite 24 in risers $249, 34 Quick4 chambers (136 ft) $1,797, pipe and D-box ~$100; most counties want a licensed installer and a perc test',
  note: 'Sized for 2 bedrooms at a 30 min/in perc rate: 136 ft of chambers in three 45 ft trenches 6 ft apart. The tank stays 5 ft and the field 8 ft from buildings, both 100 ft from a well. The soil has to pass a perc test ($700-2,000) first. Installed: $4,500-9,000, about $6,100 on average (Fixr); a mound system $25k-50k',
  links: [
    { label: 'EPA: how your septic system works', url: 'https://www.epa.gov/' },
    { label: 'Norwesco 1,000 gal septic tank #44473 (FreshWaterSystems)', url: FRESHWATER },
    { label: 'Tuf-Tite 24 in riser and lid (FreshWaterSystems)', url: FRESHWATER },
    {
      label: 'Infiltrator Quick4 Standard chamber (PDI)',
      url: 'https://www.infiltratorwater.com/',
    },
  ],
};

export const FLUSH_ITEM: CatalogItem = {
  id: FLUSH_ID,
  name: 'Flush toilet (needs a septic system)',
  category: 'Waste',
  price: 268.45,
  priceHigh: 413,
  vendor: 'American Standard Cadet PRO (215AA.104)',
  productUrl: 'https://www.americanstandard-us.com/',
  builder: 'toilet',
  specs: { toilet: true },
  inputs: ['water'],
  outputs: ['wastewater'],
  source: 'homestead',
  note: '1.28 gal a flush. Goes inside a home or a bathhouse, with water pressure and a septic system (the sim adds one).',
};

export const privyId = (kind: EnclosureKind, toiletId: string): string =>
  `privy:${kind}:${toiletId}`;

/** A lot toilet in an enclosure of its own. */
export function privyVariant(toilet: CatalogItem, kind: EnclosureKind): CatalogItem {
  const e = ENCLOSURES[kind];
  const shop = toilet.productUrl ?? toilet.affiliate_url;
  const links = [
    ...(shop ? [{ label: toilet.name, url: shop }] : []),
    { label: e.name, url: e.url },
  ];
  return {
    id: privyId(kind, toilet.id),
    name: `${toilet.name.replace(/ composting toilet$/i, '')} ${e.label}`,
    category: 'Waste',
    price: toilet.price + e.price,
    priceHigh: (toilet.priceHigh ?? toilet.price) + e.price,
    vendor: `${toilet.vendor ?? toilet.name} + ${e.name}`,
    ...(shop ? { productUrl: shop } : {}),
    links,
    builder: e.builder,
    specs: { ...toilet.specs, toilet: true },
    inputs: [...toilet.inputs],
    outputs: [...toilet.outputs],
    ...(toilet.io ? { io: toilet.io } : {}),
    source: toilet.source,
    note: `${toilet.name} in its own enclosure: ${e.note}`,
    retired: 'Made when a toilet is put in an enclosure',
  };
}

/** Registers the septic system, the flush toilet and every enclosed lot toilet. */
export function registerToilets(catalog: Catalog): void {
  catalog.register({ ...SEPTIC_ITEM, specs: {}, links: [...(SEPTIC_ITEM.links ?? [])] });
  catalog.register({ ...FLUSH_ITEM, specs: { ...FLUSH_ITEM.specs } });
  for (const toilet of [...catalog.items]) {
    if (!isLotToilet(toilet) || toilet.id === FLUSH_ID) continue;
    for (const kind of ['canvas', 'wood'] as const) catalog.register(privyVariant(toilet, kind));
  }
}
