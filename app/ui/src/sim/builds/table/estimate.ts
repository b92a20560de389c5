// Parts we priced ourselves: a plain material description at a typical price, bought from the kind
// of shop the ready recipes name. No listing stands behind them, so each is marked an estimate and
// carries no link.
import { SHIP, STORE } from '../../content/recipes';
import type { AlwaysPart, BuildPart, MeasureName } from '../engine';

/** The shop kinds of the ready recipes: p an online shop (parcel), l a local yard, f freight. */
export type ShopKind = 'p' | 'l' | 'f';

export function est(shop: ShopKind, name: string, each: number, unit: string, covers: number): BuildPart {
  return { name, each, unit, covers, store: STORE[shop], url: '', ship: SHIP[shop] ?? 'parcel', estimate: true };
}

/** An estimated part every configuration needs, sized by a measure (times a factor). */
export function always(measure: MeasureName, factor: number, part: BuildPart): AlwaysPart {
  return factor === 1 ? { ...part, measure } : { ...part, measure, factor };
}
