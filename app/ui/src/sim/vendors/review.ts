// The review views partners and developers open with page flags: one maker product beside the
// cabin, all hundred in rows, and the style lab (every model no catalog item uses yet).
import type { CatalogItem } from '../types';
import type { Catalog } from '../catalog';
import type { DesignLayout, PlacedItem } from '../design/types';
import type { View } from '../interact/frame';
import { DECLINED } from '../joins/finder';
import { lowPolyModel } from '../models/lowpoly';
import { modelNames } from '../thumbs/gallery';
import { VENDOR_GROUPS, VENDOR_PRODUCTS, type VendorGroup, type VendorProduct } from './data';
import { MAKER_SOURCE } from './items';

/** What the review views use of the designer. */
export interface ReviewApp {
  readonly catalog: Catalog;
  readonly doc: {
    newUid(): string;
    applyLayout(layout: unknown, withHistory?: boolean): unknown;
  };
  /** Places a thing at exactly that point, pushing neighbours aside; answers its uid. */
  place(id: string, x: number, z: number, rot: number): string | null;
  /** The ground height under a placed thing. */
  groundY(uid: string): number;
  setTime(hour: number): void;
  moveCamera(view: View): void;
  toast(text: string): void;
}

/** The hour a product is shown at. */
export const SHOW_HOUR = 12.5;
/** Where a product of each group stands beside the cabin: x, z (m) and rotation (degrees). */
const SPOTS: Record<VendorGroup, [number, number, number]> = {
  'power-station': [2.6, -3.4, 130],
  'home-battery': [0.6, -2.7, 130],
  inverter: [-1, -2.7, 130],
  'solar-panel': [5.5, -5.5, 90],
  generator: [9, -8, 130],
  fridge: [2.6, -3.8, 130],
  'wood-stove': [3.4, -4.6, 130],
  'compost-toilet': [-3, -3.6, 130],
  'water-filter': [-3.6, -2.6, 130],
  'water-pump': [-5.8, -3.2, 130],
};
const OTHER_SPOT: [number, number, number] = [3, -4, 130];

/** Lower case, every run of characters other than a–z and 0–9 one space, trimmed. */
export function normaliseQuery(text: string): string {
  return text
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, ' ')
    .trim();
}

const isMaker = (item: CatalogItem | undefined): item is CatalogItem =>
  item !== undefined && item.source === MAKER_SOURCE;

/** The maker item a query names: by id, else the first whose vendor and name contain it. */
export function findMaker(catalog: Catalog, query: string): CatalogItem | undefined {
  const byId = catalog.byId.get(query);
  if (isMaker(byId)) return byId;
  const q = normaliseQuery(query);
  if (q === '') return undefined;
  return catalog.items.find(
    (i) => isMaker(i) && normaliseQuery(`${i.vendor ?? ''} ${i.name}`).includes(q),
  );
}

/** The camera on a product of height h and footprint f standing at (x, y, z) turned rot degrees. */
export function productView(
  x: number,
  y: number,
  z: number,
  rot: number,
  h: number,
  f: number,
): View {
  const dist = Math.max(2.6, f * 3.6 + h * 1.4);
  const a = ((rot - 32) * Math.PI) / 180;
  const dir = [Math.cos(a), 0.42, -Math.sin(a)];
  const len = Math.hypot(dir[0], dir[1], dir[2]);
  const target = { x, y: y + h * 0.45, z };
  return {
    target,
    camera: {
      x: target.x + (dir[0] / len) * dist,
      y: target.y + (dir[1] / len) * dist,
      z: target.z + (dir[2] / len) * dist,
    },
  };
}

const groupLabel = (item: CatalogItem): string =>
  VENDOR_GROUPS.find((g) => g.key === item.group)?.label ?? item.group ?? '';

/** Places the product a query names beside the cabin at midday and frames it; an unknown one only toasts. */
export function showVendor(app: ReviewApp, query: string): void {
  const item = findMaker(app.catalog, query);
  if (!item) {
    app.toast(`No vendor product matches “${query}”`);
    return;
  }
  const [x, z, rot] = Object.hasOwn(SPOTS, item.group ?? '')
    ? SPOTS[item.group as VendorGroup]
    : OTHER_SPOT;
  app.setTime(SHOW_HOUR);
  const uid = app.place(item.id, x, z, rot);
  if (!uid) return;
  const model = lowPolyModel(item.builder);
  app.moveCamera(productView(x, app.groundY(uid), z, rot, model.box[4], model.footprint));
  const label = groupLabel(item).toLowerCase();
  const told =
    (item.rankSources?.length ?? 0) > 0
      ? `#${item.rank ?? ''} ${label} maker by revenue`
      : `${label} in the Brands showcase`;
  app.toast(`${item.name}: ${told} · placed beside the cabin`);
}

/** The order of the rows, front to back. */
const ROW_ORDER: readonly VendorGroup[] = [
  'water-filter',
  'compost-toilet',
  'power-station',
  'fridge',
  'water-pump',
  'wood-stove',
  'inverter',
  'generator',
  'home-battery',
  'solar-panel',
];

function slotWidth(p: VendorProduct): number {
  const [w, d] = p.dims;
  // 1.8 m holds the usual module; a longer one gets its own length and a little more.
  if (p.cat === 'solar-panel') return Math.max(1.8, w + 0.1);
  if (p.cat === 'water-pump') return 1.9;
  if (p.cat === 'home-battery' || p.cat === 'inverter') return Math.max(w, 0.5) + 1.1;
  return Math.max(w, d) + 1;
}

function rowDepth(group: VendorGroup, rows: readonly VendorProduct[]): number {
  if (group === 'solar-panel') return 3;
  if (group === 'water-pump') return 2.4;
  return Math.max(...rows.map((p) => Math.max(p.dims[0], p.dims[1]))) + 1.8;
}

const round2 = (v: number): number => Math.round(v * 100) / 100;

/** The hundred products in one row per group, by rank, the block centred on the origin. */
export function makerRows(
  rot = 270,
  products: readonly VendorProduct[] = VENDOR_PRODUCTS,
): { id: string; x: number; z: number; rot: number }[] {
  const out: { id: string; x: number; z: number; rot: number }[] = [];
  let depth = 0;
  for (const group of ROW_ORDER) {
    const row = products.filter((p) => p.cat === group).sort((a, b) => a.rank - b.rank);
    if (row.length === 0) continue;
    const rd = rowDepth(group, row);
    const widths = row.map(slotWidth);
    let x = -widths.reduce((a, b) => a + b, 0) / 2;
    const z = -(depth + rd / 2);
    row.forEach((p, i) => {
      out.push({ id: p.id, x: x + widths[i] / 2, z, rot });
      x += widths[i];
    });
    depth += rd;
  }
  return out.map((e) => ({ ...e, x: round2(e.x), z: round2(e.z + depth / 2) }));
}

/** A fresh lot of the given size with one person, no extras, and these things declined joins. */
function reviewLayout(
  app: ReviewApp,
  acres: number,
  entries: readonly { id: string; x: number; z: number; rot: number }[],
  noJoins: boolean,
): Partial<DesignLayout> {
  const items: PlacedItem[] = entries.map((e) => ({ uid: app.doc.newUid(), ...e }));
  return {
    v: 1,
    acres,
    people: 1,
    extras: [],
    items,
    ...(noJoins ? { unjoined: items.map((t) => DECLINED + t.uid) } : {}),
  };
}

/** Replaces the design by one acre of all hundred products in rows, none of them joined. */
export function showVendors(app: ReviewApp): void {
  app.doc.applyLayout(reviewLayout(app, 1, makerRows(270), true), false);
}

/** The big style-lab models, laid out on their own wider grid. */
const BIG_PROPS = new Set([
  'aframe',
  'barn',
  'containerCabin',
  'farmGate',
  'geodome',
  'hayWagon',
  'outdoorClassroom',
  'radioMast',
  'rampump',
  'roundPen',
  'sawmill',
  'skoolie',
  'swale',
  'tireSwing',
  'truckCamper',
]);
const PROP_ROW = 14;
const PROP_STEP = 6.5;
const BIG_ROW = 5;
const BIG_STEP = 16;
const PROP_Z0 = -82;
const BIG_X0 = -32;
const BIG_GAP = 12;
const PROP_ROT = 270;
const PROP_ACRES = 10;

/** A model id as a name: split before each capital, lower case, first letter in capitals. */
export function propName(id: string): string {
  const words = id
    .replace(/([A-Z])/g, ' $1')
    .trim()
    .toLowerCase();
  return words.charAt(0).toUpperCase() + words.slice(1);
}

/** The catalog item of a style-lab model. */
export function propItem(model: string): CatalogItem {
  return {
    id: 'prop:' + model,
    name: propName(model),
    category: 'Landscape',
    price: 0,
    vendor: 'Style lab',
    builder: model,
    specs: {},
    inputs: [],
    outputs: [],
    note: 'Style-lab model, not in the catalogue yet.',
    source: PROP_SOURCE,
  };
}

/** Where the style lab's items come from. */
export const PROP_SOURCE = 'ferrow';

/** The models no catalog item uses (the style lab's own items aside). */
export function styleLabModels(
  catalog: Catalog,
  models: readonly string[] = modelNames(),
): string[] {
  const used = new Set(catalog.items.filter((i) => i.source !== PROP_SOURCE).map((i) => i.builder));
  return models.filter((m) => !used.has(m));
}

/** Small props in rows of 14 on a 6.5 m grid, then the big ones in rows of 5 on a 16 m grid behind them. */
export function propSpots(
  models: readonly string[],
): { id: string; x: number; z: number; rot: number }[] {
  const small = models.filter((m) => !BIG_PROPS.has(m));
  const big = models.filter((m) => BIG_PROPS.has(m));
  const smallRows = Math.ceil(small.length / PROP_ROW);
  return [
    ...small.map((m, i) => ({
      id: 'prop:' + m,
      x: (-PROP_STEP * (PROP_ROW - 1)) / 2 + (i % PROP_ROW) * PROP_STEP,
      z: PROP_Z0 + Math.floor(i / PROP_ROW) * PROP_STEP,
      rot: PROP_ROT,
    })),
    ...big.map((m, i) => ({
      id: 'prop:' + m,
      x: BIG_X0 + (i % BIG_ROW) * BIG_STEP,
      z: PROP_Z0 + smallRows * PROP_STEP + BIG_GAP + Math.floor(i / BIG_ROW) * BIG_STEP,
      rot: PROP_ROT,
    })),
  ];
}

/** Registers every style-lab model as an item and replaces the design by ten acres of them. */
export function showProps(app: ReviewApp): void {
  const models = styleLabModels(app.catalog);
  for (const m of models) app.catalog.register(propItem(m));
  app.doc.applyLayout(reviewLayout(app, PROP_ACRES, propSpots(models), false), false);
}
