// Guide cover images: the image service has one per display code of the current edition.
import { IMAGE_URL } from './config';

// The whole country, a state by its postal code, or a county by its five-digit code.
const COVERED_CODE = /^TW26-(?:USA|S-[A-Z]{2}|C-\d{5})$/;

/** The cover image of a display code at a width in pixels, or null for a code with no cover. */
export function coverImageUrl(
  code: string,
  width: number,
  base: string = IMAGE_URL,
): string | null {
  if (!COVERED_CODE.test(code)) return null;
  return `${base}${code}.jpg?width=${Math.round(width)}`;
}
