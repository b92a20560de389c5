// The one calendar (iCalendar) writer: text values escaped, long lines folded without splitting a
// character, CRLF line ends and a final CRLF.

const CRLF = '\r\n';
/** Octets on a calendar line before folding; continuation lines spend one on their space. */
const LINE_OCTETS = 75;

const encoder = new TextEncoder();

/** A text value escaped: backslash, semicolon and comma take a backslash; new lines become \n. */
export function icsText(text: string): string {
  return text.replace(/[\\;,]/g, (c) => `\\${c}`).replace(/\r\n|\r|\n/g, '\\n');
}

/**
 * One content line folded at 75 octets: the first part holds up to 75, each continuation line a
 * space and up to 74 more. Whole characters only, so no UTF-8 sequence is cut.
 */
export function foldLine(line: string): string {
  const parts: string[] = [];
  let part = '';
  let octets = 0;
  let room = LINE_OCTETS;
  for (const ch of line) {
    const size = encoder.encode(ch).length;
    if (octets + size > room) {
      parts.push(part);
      part = '';
      octets = 0;
      room = LINE_OCTETS - 1;
    }
    part += ch;
    octets += size;
  }
  parts.push(part);
  return parts.join(`${CRLF} `);
}

/** "yyyymmddThhmm00Z": a time in UTC, seconds dropped. */
export function icsStampUtc(at: Date): string {
  const p = (n: number) => String(n).padStart(2, '0');
  return `${at.getUTCFullYear()}${p(at.getUTCMonth() + 1)}${p(at.getUTCDate())}T${p(at.getUTCHours())}${p(at.getUTCMinutes())}00Z`;
}

/** "yyyymmdd" of a local calendar day. */
export function icsDate(day: Date): string {
  const p = (n: number) => String(n).padStart(2, '0');
  return `${day.getFullYear()}${p(day.getMonth() + 1)}${p(day.getDate())}`;
}

/** "yyyymmddThhmm00": a local date and time with no zone. */
export function icsLocalTime(day: Date, minutes: number): string {
  const p = (n: number) => String(n).padStart(2, '0');
  const total = Math.round(minutes);
  return `${icsDate(day)}T${p(Math.floor(total / 60))}${p(total % 60)}00`;
}

/** A calendar: its name and product line, then the events, each a list of unfolded lines. */
export function icsCalendar(product: string, name: string, events: readonly string[][]): string {
  const lines = [
    'BEGIN:VCALENDAR',
    'VERSION:2.0',
    `PRODID:-//Tarnwick//${product}//EN`,
    'CALSCALE:GREGORIAN',
    `X-WR-CALNAME:${icsText(name)}`,
    ...events.flatMap((e) => ['BEGIN:VEVENT', ...e, 'END:VEVENT']),
    'END:VCALENDAR',
  ];
  return lines.map(foldLine).join(CRLF) + CRLF;
}

export const ICS_TYPE = 'text/calendar';
export const ICS_FILTER = { name: 'Calendar', extensions: ['ics'] };
