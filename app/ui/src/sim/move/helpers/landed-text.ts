// A cost line's delivered price in words: the item, its shipping, tax and fees.
import { SHIP_MODE_LABELS, type LandedCost } from '../../landed';
import { fmtUsd } from '../../solvane';

export const FREE_SHIPPING = 'free shipping (typical)';

/** "<$> item · <$> shipping (<kind>, estimate) · <$> tax · <$> fees", zero tax and fees left out. */
export function landedText(c: LandedCost): string {
  const parts = [`${fmtUsd(c.sticker)} item`];
  const kind = SHIP_MODE_LABELS[c.kind];
  if (c.ship > 0) parts.push(`${fmtUsd(c.ship)} shipping (${kind}, estimate)`);
  else parts.push(c.kind === 'parcel' ? FREE_SHIPPING : kind);
  if (c.tax !== 0) parts.push(`${fmtUsd(c.tax)} tax`);
  if (c.fee !== 0) parts.push(`${fmtUsd(c.fee)} fees`);
  return parts.join(' · ');
}
