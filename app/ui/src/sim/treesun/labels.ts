// The sun lines of the inspector: a garden's hours of direct sun and the crops they suit, and a
// panel's facing and tilt with its share of the best spot after shade.
import { compassWord } from '../geo/compass';
import { orientationFactor } from '../sun/clearsky';
import { panelSpot } from '../interior/effective';
import type { PlacedItem } from '../design/types';
import { cropList, cropSunNeed, CROP_SLACK_H, hoursText } from '../rules/check';
import type { CropSun } from '../rules/types';
import { sunMonths } from './sun';

/** "Sun: about 6 hours a day, April to September (open ground here: about 9 hours). Good for …." */
export function sunLabel(
  sun: { hours: number; open: number },
  lat: number,
  crops: readonly CropSun[],
): string {
  const fits = (c: CropSun) => cropSunNeed(c.sun) <= sun.hours + CROP_SLACK_H;
  const good = crops.filter(fits).map((c) => c.name);
  const want = crops.filter((c) => !fits(c)).map((c) => c.name);
  const verdict = good.length ? `Good for ${cropList(good)}` : 'Too shady for most vegetables';
  const more = good.length && want.length ? `; ${cropList(want)} want more` : '';
  return `Sun: ${hoursText(sun.hours)} a day, ${sunMonths(lat)} (open ground here: ${hoursText(sun.open)}). ${verdict}${more}.`;
}

/** "On the roof, faces south at 30°: 96% of the best spot (4% shaded)". */
export function spotLabel(
  model: string,
  placed: Pick<PlacedItem, 'rot' | 'mount'>,
  lat: number,
  shade: number,
): string {
  const { tilt, az } = panelSpot(model, placed as PlacedItem);
  const share = orientationFactor(lat, tilt, az) * (1 - shade);
  const where = placed.mount ? 'On the roof' : 'On its stand';
  const lost = Math.round(shade * 100);
  const shaded = lost > 0 ? ` (${lost}% shaded)` : '';
  return `${where}, faces ${compassWord(az)} at ${Math.round(tilt)}°: ${Math.round(share * 100)}% of the best spot${shaded}`;
}
