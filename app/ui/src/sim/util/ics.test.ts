import { describe, expect, it } from 'vitest';
import { foldLine, icsCalendar, icsText } from './ics';

const octets = (s: string) => new TextEncoder().encode(s).length;

describe('calendar writer', () => {
  it('escapes backslash, semicolon and comma, and new lines as \\n', () => {
    expect(icsText('a\\b;c,d\ne\r\nf')).toBe('a\\\\b\\;c\\,d\\ne\\nf');
  });

  it.each([
    ['plain text exactly 75 octets stays one line', 'x'.repeat(75), 1],
    ['76 octets fold once', 'x'.repeat(76), 2],
    ['en dashes straddling the fold stay whole', `${'x'.repeat(73)}beds 1–20 ${'–'.repeat(40)}`, 3],
    ['emoji (4 octets, 2 UTF-16 units) are never cut', '🐐'.repeat(40), 3],
  ])('%s', (_why, line, parts) => {
    const folded = foldLine(line).split('\r\n');
    expect(folded).toHaveLength(parts);
    folded.forEach((l, i) => {
      expect(octets(l)).toBeLessThanOrEqual(75);
      if (i > 0) expect(l.startsWith(' ')).toBe(true);
    });
    expect(folded.map((l, i) => (i > 0 ? l.slice(1) : l)).join('')).toBe(line);
    expect(folded.join('')).not.toContain('\uFFFD');
  });

  it('frames events with CRLF and ends with one', () => {
    const text = icsCalendar('Thing', 'Thing, mine', [['SUMMARY:x']]);
    expect(text).toBe(
      'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tarnwick//Thing//EN\r\nCALSCALE:GREGORIAN\r\n' +
        'X-WR-CALNAME:Thing\\, mine\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n',
    );
  });
});
