// The food plan's garden on the lot: a preview of the garden on a day of the year (60 days after
// the last frost, else day 160, or the day picked on the slider), playing on 2 days every 90 ms
// to the year's end, rebuilding the lot around the garden, and the garden calendar file.
import { frostDates, type GardenPlan } from '../../garden/plan';
import { saveGardenCalendar } from '../../garden/calendar';
import { dayLabel } from '../../world/dates';
import { layoutFromInputs } from '../site';
import { rebuildPlan } from './rebuild';
import type { SheetCore } from './core';

export const PREVIEW = {
  afterFrost: 60,
  noFrostDay: 160,
  step: 2,
  everyMs: 90,
  firstDay: 1,
  lastDay: 365,
} as const;

/** The label beside the day slider. */
export const dayText = (day: number) => `Day ${day}: ${dayLabel(day)}`;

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
    showDay(s, day);
    if (day < PREVIEW.lastDay) s.ui.playTimer = s.later(PREVIEW.everyMs, tick);
    else {
      s.ui.playTimer = null;
      s.refresh();
    }
  };
  s.host.garden?.(plan, s.ui.previewDay);
  s.ui.playTimer = s.later(PREVIEW.everyMs, tick);
}

/** Moves the day slider and its label without repainting the card. */
function showDay(s: SheetCore, day: number): void {
  const slider = s.card.querySelector<HTMLInputElement>('[data-f="gardenDay"]');
  if (slider) slider.value = String(day);
  const label = s.card.querySelector('.dp-day');
  if (label) label.textContent = dayText(day);
}

/** Shows the garden on a day picked on the slider (1 to 365); an unreadable day is ignored. */
export function pickDay(s: SheetCore, value: string): void {
  const n = Number(value);
  if (!value.trim() || !Number.isFinite(n)) return;
  stopPlaying(s);
  s.ui.previewDay = Math.round(Math.min(PREVIEW.lastDay, Math.max(PREVIEW.firstDay, n)));
  s.host.garden?.(gardenPlanOf(s), s.ui.previewDay);
}

/** Lays the lot out again with the garden as planned now. */
export function rebuildGarden(s: SheetCore): Promise<void> {
  return rebuildPlan(s, 'garden');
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
