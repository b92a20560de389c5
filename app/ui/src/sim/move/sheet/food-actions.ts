// The food plan's buttons and fields: grow method, leaving out, putting back and adding crops,
// each person's needs, the day of the garden on the lot, rebuilding the lot around the garden and
// the crop library. Each answers whether it handled the event; the card then saves and repaints.
import { addCropTo, putBack, setMethod, skipCrop } from './food-crops';
import {
  addPerson,
  foodUi,
  personField,
  removePerson,
  toggleDetails,
  typicalNeeds,
} from './food-people';
import { pickDay, rebuildGarden } from './garden-actions';
import type { SheetCore } from './core';

const PERSON_FIELD = 'person-';

/** A button of the food plan; true when it was one. */
export function foodAct(s: SheetCore, a: string, v: string): boolean {
  const i = s.inputs;
  if (a === 'growMethod') setMethod(i, v);
  else if (a === 'cropSkip') skipCrop(i, v);
  else if (a === 'cropsBack') putBack(i);
  else if (a === 'foodDetails') toggleDetails(s);
  else if (a === 'foodTypical') typicalNeeds(s);
  else if (a === 'personAdd') addPerson(s, v === 'child' ? 'child' : 'adult');
  else if (a === 'personRemove') removePerson(s, v);
  else if (a === 'rebuildGarden') void rebuildGarden(s);
  else if (a === 'library') {
    const ui = foodUi(s);
    ui.library = !ui.library;
  } else if (a === 'crop') {
    const ui = foodUi(s);
    ui.crop = ui.crop === v ? null : v;
  } else return false;
  return true;
}

/** A field of the food plan; true when it was one. */
export function foodField(s: SheetCore, f: string, v: string, value: string): boolean {
  if (f === 'cropAdd') addCropTo(s.inputs, value);
  else if (f === 'gardenDay') pickDay(s, value);
  else if (f.startsWith(PERSON_FIELD)) personField(s, v, f.slice(PERSON_FIELD.length), value);
  else return false;
  return true;
}
