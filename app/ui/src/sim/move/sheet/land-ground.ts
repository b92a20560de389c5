// The ground the land block asks of the designer: the look, the aerial photo at the pin when it is
// chosen, contour lines, forgetting the pin, and at start the saved look and the pin's county.
import type { SheetCore } from './core';
import { countyOf, normalisePlace } from './land';
import { PHOTO_FAILED, type LookId } from './land-table';

/** After the sheet is made, the pin's county is checked this much later. */
export const PIN_COUNTY_DELAY_MS = 1800;

/** The look saved in the answers: the chosen one, else the photo when it was on, else 3D. */
export const savedLook = (s: SheetCore): LookId =>
  s.inputs.look ?? (s.inputs.aerial ? 'photo' : 'real');

/**
 * Shows the ground at the pin: the aerial photo when it is chosen, else none (the designer's
 * ground follows the pin either way). False when the photo was asked for and did not come.
 */
export async function showGround(s: SheetCore): Promise<boolean> {
  if (!s.host.aerial) return true;
  const photo = s.inputs.aerial === true && !!s.inputs.pin;
  const ok = await s.host.aerial(photo ? s.inputs.pin! : null).catch(() => false);
  return ok || !photo;
}

/** Picks a look: stored, laid on the ground, and the photo shown or taken off. */
export async function chooseLook(s: SheetCore, look: LookId): Promise<void> {
  s.inputs.look = look;
  s.inputs.aerial = look === 'photo';
  s.save();
  s.host.look?.(look);
  s.paint();
  const ok = await showGround(s);
  if (!ok && !s.isDisposed && s.inputs.look === look) {
    s.ui.pinMsg = PHOTO_FAILED;
    s.refresh();
  }
}

/** Removes the pin and parcel and turns the photo off; the lot goes back near the county's middle. */
export function forgetPin(s: SheetCore): void {
  delete s.inputs.pin;
  delete s.inputs.parcel;
  s.inputs.aerial = false;
  if (s.inputs.look === 'photo') s.inputs.look = 'real';
  s.ui.instead = null;
  s.ui.pinMsg = '';
  s.save();
  s.host.look?.(savedLook(s));
  void showGround(s);
  s.paint();
}

/** Contour lines on or off. */
export function setContours(s: SheetCore, on: boolean): void {
  s.host.contours?.(on);
  s.paint();
}

/**
 * At start: the saved look and, once the designer is up, the photo at the pin; with a pin, a
 * little later its county, made the plan's place when it is another than the designer's.
 */
export function startGround(
  s: SheetCore,
  switchPlace: (id: string, label: string) => Promise<void>,
): void {
  s.host.look?.(savedLook(s));
  const pin = s.inputs.pin;
  if (!pin) return;
  // The designer loads its ground at the pin itself once it is up; the photo comes after that.
  if (s.inputs.aerial) s.later(0, () => void showGround(s));
  s.later(PIN_COUNTY_DELAY_MS, () => {
    void countyOf(pin, false, s.pinDeps()).then(async (hit) => {
      const current = s.host.county();
      if (s.isDisposed || !hit || s.inputs.pin !== pin) return;
      if (current && normalisePlace(hit.label) === normalisePlace(current.name ?? '')) return;
      s.ui.instead = hit;
      await switchPlace(hit.id, hit.label);
    });
  });
}
