// The garden plan as a calendar file: starting seeds indoors, sowing or setting out, the first
// picking and the fall sowings, each a yearly all-day event.
import { saveFile } from '../../lib/bridge';
import { ICS_FILTER, ICS_TYPE, icsCalendar, icsDate, icsStampUtc, icsText } from '../util/ics';
import type { CropRecord } from './crops';
import type { GardenPlan, Planting } from './plan';

const YEAR = 365;
const SET_OUT = new Set(['transplant', 'slips', 'plants']);

interface GardenEvent {
  key: string;
  day: number;
  summary: string;
  description: string;
}

const lower = (c: CropRecord) => c.name.toLowerCase();
/** "a-b", or one figure when both ends agree. */
const span = (r: readonly [number, number]) => (r[0] === r[1] ? `${r[0]}` : `${r[0]}-${r[1]}`);

function amount(p: Planting): string {
  if (p.where === 'row') return `${Math.round(p.rowFt)} ft of row`;
  if (p.where === 'bag') return `${p.bags ?? 0} grow bags`;
  return `${Math.round(p.ft2)} sq ft of bed`;
}

/** "Set out", "Plant" or "Sow": how a crop goes into the ground. */
export function plantVerb(crop: CropRecord): string {
  if (SET_OUT.has(crop.from)) return 'Set out';
  return crop.from === 'pieces' ? 'Plant' : 'Sow';
}

export type EventKind = 'indoors' | 'plant' | 'pick' | 'fall';

/**
 * The days a crop's work falls on, in order: starting indoors (crops set out that start indoors),
 * planting, the first picking (not for perennials) and the fall sowing.
 */
export function eventDays(
  crop: CropRecord,
  dates: Pick<Planting, 'sow' | 'harvest' | 'fallSow'>,
): { kind: EventKind; day: number }[] {
  const out: { kind: EventKind; day: number }[] = [];
  if (dates.sow !== null) {
    if (crop.indoorsWk && SET_OUT.has(crop.from))
      out.push({ kind: 'indoors', day: dates.sow - 7 * crop.indoorsWk[1] });
    out.push({ kind: 'plant', day: dates.sow });
    if (!crop.perennial && dates.harvest) out.push({ kind: 'pick', day: dates.harvest[0] });
  }
  if (dates.fallSow !== null) out.push({ kind: 'fall', day: dates.fallSow });
  return out;
}

function eventText(p: Planting, kind: EventKind): { summary: string; description: string } {
  const crop = p.crop;
  if (kind === 'indoors')
    return {
      summary: `Start ${lower(crop)} indoors`,
      description: `${span(crop.indoorsWk ?? [0, 0])} weeks before setting out.`,
    };
  if (kind === 'plant')
    return {
      summary: `${plantVerb(crop)} ${lower(crop)}`,
      description: `${amount(p)}, ${p.plants} plants, ${span(crop.inRow)} in apart.`,
    };
  if (kind === 'pick')
    return {
      summary: `${crop.name}: start picking`,
      description: `${span(crop.days)} days from planting.`,
    };
  return crop.id === 'garlic'
    ? {
        summary: 'Plant garlic cloves',
        description: '1-2 weeks after the first killing frost; harvest next summer.',
      }
    : {
        summary: `Sow ${lower(crop)} for fall`,
        description: 'For a fall harvest before the hard freezes.',
      };
}

/** The events of one planting, in order: indoors, planting, first picking, fall sowing. */
export function plantingEvents(p: Planting): GardenEvent[] {
  return eventDays(p.crop, p).map(({ kind, day }) => ({
    key: `${p.crop.id}-${kind}`,
    day,
    ...eventText(p, kind),
  }));
}

/** A day counted past the year's ends brought into it: 1 to 365. */
export function dayInYear(day: number): number {
  return ((Math.round(day) % YEAR) + YEAR) % YEAR || YEAR;
}

/** The date of a day of the year this year, or next year once it has passed. */
export function nextDateOf(day: number, now: Date): Date {
  const d = dayInYear(day);
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  const date = new Date(now.getFullYear(), 0, d);
  return date < today ? new Date(now.getFullYear() + 1, 0, d) : date;
}

/** The garden plan's calendar, made at `now`. */
export function gardenCalendar(plan: GardenPlan, now: Date): string {
  const stamp = icsStampUtc(now);
  const events = plan.plantings.flatMap(plantingEvents).map((e) => {
    const start = nextDateOf(e.day, now);
    const end = new Date(start.getFullYear(), start.getMonth(), start.getDate() + 1);
    return [
      `UID:tarnwick-garden-${e.key}@tarnwick`,
      `DTSTAMP:${stamp}`,
      `DTSTART;VALUE=DATE:${icsDate(start)}`,
      `DTEND;VALUE=DATE:${icsDate(end)}`,
      'RRULE:FREQ=YEARLY',
      `SUMMARY:${icsText(e.summary)}`,
      `DESCRIPTION:${icsText(e.description)}`,
      'TRANSP:TRANSPARENT',
    ];
  });
  return icsCalendar('Garden calendar', 'Garden calendar', events);
}

/** Saves the garden calendar where the user chooses (a download in a browser). */
export function saveGardenCalendar(
  plan: GardenPlan,
  name = 'garden-calendar.ics',
  now: () => Date = () => new Date(),
  save = saveFile,
): Promise<boolean> {
  return save(name, new TextEncoder().encode(gardenCalendar(plan, now())), ICS_TYPE, ICS_FILTER);
}
