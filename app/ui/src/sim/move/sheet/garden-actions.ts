// The food plan's garden on the lot: a preview of the garden on a day of the year (60 days after
// the last frost, else day 160), playing on 2 days every 90 ms to the year's end, and the garden
// calendar file.
import { frostDates, type GardenPlan } from '../../garden/plan';
import { saveGardenCalendar } from '../../garden/calendar';
import { layoutFromInputs } from '../site';
import type { SheetCore } from './core';

export const PREVIEW = {
  afterFrost: 60,
  noFrostDay: 160,
  step: 2,
  everyMs: 90,
  lastDay: 365,
} as const;

/** The garden plan of the answers in the current county. */
export function gardenPlanOf(s: SheetCore): GardenPlan {
  return layoutFromInputs(s.inputs, s.host.county()).garden;
}

/** The day the preview opens on. */
export function previewStart(county: Parameters<typeof frostDates>[0]): number {
  const frost = frostDates(county);
  return frost ? Math.min(PREVIEW.lastDay, frost.last + PREVIEW.afterFrost) : PREVIEW.noFrostDay;
}

function stopPlaying(s: SheetCore): void {
  if (s.ui.playTimer !== null) s.clear(s.ui.playTimer);
  s.ui.playTimer = null;
}

/** Shows the garden on its opening day, or hides it when shown. */
export function togglePreview(s: SheetCore): void {
  stopPlaying(s);
  if (s.ui.previewDay !== null) {
    s.ui.previewDay = null;
    s.host.garden?.(null, null);
    return;
  }
  s.ui.previewDay = previewStart(s.host.county());
  s.host.garden?.(gardenPlanOf(s), s.ui.previewDay);
}

/** Plays the garden on from the day shown to the year's end; pressed while playing, stops. */
export function togglePlay(s: SheetCore): void {
  if (s.ui.playTimer !== null) {
    stopPlaying(s);
    return;
  }
  const plan = gardenPlanOf(s);
  if (s.ui.previewDay === null || s.ui.previewDay >= PREVIEW.lastDay)
    s.ui.previewDay = previewStart(s.host.county());
  const tick = () => {
    const day = Math.min(PREVIEW.lastDay, (s.ui.previewDay ?? 0) + PREVIEW.step);
    s.ui.previewDay = day;
    s.host.garden?.(plan, day);
    if (day < PREVIEW.lastDay) s.ui.playTimer = s.later(PREVIEW.everyMs, tick);
    else {
      s.ui.playTimer = null;
      s.refresh();
    }
  };
  s.host.garden?.(plan, s.ui.previewDay);
  s.ui.playTimer = s.later(PREVIEW.everyMs, tick);
}

/** Saves the garden calendar file where the user chooses. */
export function saveGarden(s: SheetCore): Promise<boolean> {
  const h = s.host;
  return saveGardenCalendar(
    gardenPlanOf(s),
    undefined,
    () => s.today(),
    h.saveFile ? h.saveFile.bind(h) : undefined,
  ).catch(() => false);
}
