// Day-of-year and clock texts of the time and date controls.

const DAY_MS = 86_400_000;
/** Three-letter month names, January first. */
export const MONTHS = [
  'Jan',
  'Feb',
  'Mar',
  'Apr',
  'May',
  'Jun',
  'Jul',
  'Aug',
  'Sep',
  'Oct',
  'Nov',
  'Dec',
];
/** The (non-leap) year whose calendar names the days of the year. */
const LABEL_YEAR = 2025;
const MINUTES_PER_DAY = 24 * 60;

/** The day of the year of `date`'s calendar day in local time (1 January = 1). */
export function dayOfYear(date: Date): number {
  const y = date.getFullYear();
  return Math.round((Date.UTC(y, date.getMonth(), date.getDate()) - Date.UTC(y, 0, 0)) / DAY_MS);
}

/** "Jun 21" for day 172: month abbreviation and day of the month of a day of the year. */
export function dayLabel(doy: number): string {
  const d = new Date(Date.UTC(LABEL_YEAR, 0, Math.round(doy)));
  return `${MONTHS[d.getUTCMonth()]} ${d.getUTCDate()}`;
}

/** "2:30 PM" for 14.5: the 12-hour clock, minutes rounded; any hour is wrapped into the day. */
export function clockLabel(hour: number): string {
  const total = ((Math.round(hour * 60) % MINUTES_PER_DAY) + MINUTES_PER_DAY) % MINUTES_PER_DAY;
  const h24 = Math.floor(total / 60);
  const minutes = total % 60;
  const h12 = h24 % 12 === 0 ? 12 : h24 % 12;
  return `${h12}:${String(minutes).padStart(2, '0')} ${h24 < 12 ? 'AM' : 'PM'}`;
}
