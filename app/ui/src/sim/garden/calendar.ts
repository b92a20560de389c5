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

function plantVerb(crop: CropRecord): string {
  if (SET_OUT.has(crop.from)) return 'Set out';
  return crop.from === 'pieces' ? 'Plant' : 'Sow';
}

/** The events of one planting, in order: indoors, planting, first picking, fall sowing. */
export function plantingEvents(p: Planting): GardenEvent[] {
  const crop = p.crop;
  const out: GardenEvent[] = [];
  if (p.sow !== null) {
    if (crop.indoorsWk && SET_OUT.has(crop.from))
      out.push({
        key: `${crop.id}-indoors`,
        day: p.sow - 7 * crop.indoorsWk[1],
        summary: `Start ${lower(crop)} indoors`,
        description: `${span(crop.indoorsWk)} weeks before setting out.`,
      });
    out.push({
      key: `${crop.id}-plant`,
      day: p.sow,
      summary: `${plantVerb(crop)} ${lower(crop)}`,
      description: `${amount(p)}, ${p.plants} plants, ${span(crop.inRow)} in apart.`,
    });
    if (!crop.perennial && p.harvest)
      out.push({
        key: `${crop.id}-pick`,
        day: p.harvest[0],
        summary: `${crop.name}: start picking`,
        description: `${span(crop.days)} days from planting.`,
      });
  }
  if (p.fallSow !== null)
    out.push(
      crop.id === 'garlic'
        ? {
            key: `${crop.id}-fall`,
            day: p.fallSow,
            summary: 'Plant garlic cloves',
            description: '1-2 weeks after the first killing frost; harvest next summer.',
          }
        : {
            key: `${crop.id}-fall`,
            day: p.fallSow,
            summary: `Sow ${lower(crop)} for fall`,
            description: 'For a fall harvest before the hard freezes.',
          },
    );
  return out;
}

/** The date of a day of the year this year, or next year once it has passed. */
export function nextDateOf(day: number, now: Date): Date {
  const d = ((Math.round(day) % YEAR) + YEAR) % YEAR || YEAR;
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
