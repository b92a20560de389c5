// The needs a home's inside answers and the products that answer them: lookups over the two
// tables, the empty fit-out and a product's size as text.
import type { FitOut } from '../types';
import { INTERIOR_NEEDS, INTERIOR_PRODUCTS } from './product-table';
import type { InteriorNeed, InteriorProduct } from './types';

export type { InteriorNeed, InteriorProduct, NeedId, Clearance } from './types';

export { INTERIOR_NEEDS, INTERIOR_PRODUCTS } from './product-table';

const byId = new Map<string, InteriorProduct>();
const needs = new Map<string, InteriorNeed>();

export function productById(id: string): InteriorProduct | undefined {
  if (byId.size === 0) for (const p of INTERIOR_PRODUCTS) byId.set(p.id, p);
  return byId.get(id);
}

export function needById(id: string): InteriorNeed | undefined {
  if (needs.size === 0) for (const n of INTERIOR_NEEDS) needs.set(n.id, n);
  return needs.get(id);
}

/** The products of one need, in table order. */
export function interiorProductsFor(need: string): InteriorProduct[] {
  return INTERIOR_PRODUCTS.filter((p) => p.need === need);
}

export function emptyFitOut(): FitOut {
  return { items: [], fixtures: [] };
}

const INCH = 0.0254;

/** "<w> x <d> x <h> in · <w> x <d> x <h> cm". */
export function productSizeText(p: Pick<InteriorProduct, 'w' | 'd' | 'h'>): string {
  const dims = [p.w, p.d, p.h];
  const inches = dims.map((m) => Math.round(m / INCH)).join(' x ');
  const cm = dims.map((m) => Math.round(m * 100)).join(' x ');
  return `${inches} in · ${cm} cm`;
}
