// A model's own measures on the ground, read from its geometry: its box, and its base (the
// rectangle it stands on). The scene object of a placed thing is no measure of these: it also
// carries its ground shadow, its detail levels and whatever moves about beside it.
import { lowPolyModel } from '../models/lowpoly';
import type { CatalogItem } from '../types';
import type { ModelBox } from './lot-push';

/** Vertices up to this height (m) make a model's base. */
const BASE_TOP_M = 0.5;
/** A base spanning no more than this share of the box either way stands in for too little… */
const BASE_MIN_SHARE = 0.4;
/** …and this share of the box is taken instead. */
const BASE_BOX_SHARE = 0.9;

/** A model's unscaled box and base. */
interface Measures {
  box: ModelBox;
  base: ModelBox;
}

const measured = new Map<string, Measures>();

function boxOf(x0: number, x1: number, z0: number, z1: number): ModelBox {
  return { cx: (x0 + x1) / 2, cz: (z0 + z1) / 2, hw: (x1 - x0) / 2, hd: (z1 - z0) / 2 };
}

/** The box and base of a model id, worked out once. */
function measuresOf(model: string): Measures {
  const known = measured.get(model);
  if (known) return known;
  const m = lowPolyModel(model);
  const box = boxOf(m.box[0], m.box[3], m.box[2], m.box[5]);
  const pos = m.arrays.position;
  let [x0, x1, z0, z1] = [Infinity, -Infinity, Infinity, -Infinity];
  for (let i = 0; i < pos.length; i += 3) {
    if (pos[i + 1] > BASE_TOP_M) continue;
    x0 = Math.min(x0, pos[i]);
    x1 = Math.max(x1, pos[i]);
    z0 = Math.min(z0, pos[i + 2]);
    z1 = Math.max(z1, pos[i + 2]);
  }
  const wide = x1 - x0 > 2 * BASE_MIN_SHARE * box.hw && z1 - z0 > 2 * BASE_MIN_SHARE * box.hd;
  const base = wide
    ? boxOf(x0, x1, z0, z1)
    : { ...box, hw: box.hw * BASE_BOX_SHARE, hd: box.hd * BASE_BOX_SHARE };
  const out = { box, base };
  measured.set(model, out);
  return out;
}

/** A box scaled as the item draws its model (a stretch along x and z, else one scale). */
function scaled(b: ModelBox, item: Pick<CatalogItem, 'scale' | 'stretch'>): ModelBox {
  const [sx, sz] = item.stretch ?? [item.scale ?? 1, item.scale ?? 1];
  return { cx: b.cx * sx, cz: b.cz * sz, hw: b.hw * sx, hd: b.hd * sz };
}

/** The unturned box of an item's model at the item's size. */
export function modelBox(item: Pick<CatalogItem, 'builder' | 'scale' | 'stretch'>): ModelBox {
  return scaled(measuresOf(item.builder).box, item);
}

/**
 * The unturned base of an item's model at its size: the extent of the vertices no higher than
 * 0.5 m when it spans more than 40 % of the box each way, else 90 % of the box.
 */
export function modelBase(item: Pick<CatalogItem, 'builder' | 'scale' | 'stretch'>): ModelBox {
  return scaled(measuresOf(item.builder).base, item);
}
