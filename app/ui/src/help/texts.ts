// The dialog's computed texts: times, the presence line, titles and notes.
import type { FeedbackThread, StaffPresence } from './api';

export const TITLE_CHARS = 200;
export const BODY_CHARS = 10000;
const DAY_MS = 24 * 60 * 60 * 1000;
const WEEK_DAYS = 7;

function dayStart(t: Date): number {
  return new Date(t.getFullYear(), t.getMonth(), t.getDate()).getTime();
}

function clock(t: Date, locale?: string): string {
  return t.toLocaleTimeString(locale, { hour: 'numeric', minute: '2-digit' });
}

/** A thread's or message's day: the time today, "Yesterday", a weekday, else month and day (and year). */
export function dayLabel(iso: string, now: Date = new Date(), locale?: string): string {
  const t = new Date(iso);
  if (Number.isNaN(t.getTime())) return '';
  const days = Math.round((dayStart(now) - dayStart(t)) / DAY_MS);
  if (days <= 0) return clock(t, locale);
  if (days === 1) return 'Yesterday';
  if (days < WEEK_DAYS) return t.toLocaleDateString(locale, { weekday: 'short' });
  const sameYear = t.getFullYear() === now.getFullYear();
  return t.toLocaleDateString(
    locale,
    sameYear
      ? { month: 'short', day: 'numeric' }
      : { month: 'short', day: 'numeric', year: 'numeric' },
  );
}

/** Beside a message: the day and the time ("Yesterday, 9:05 AM"); today the time alone. */
export function messageTime(iso: string, now: Date = new Date(), locale?: string): string {
  const t = new Date(iso);
  if (Number.isNaN(t.getTime())) return '';
  const day = dayLabel(iso, now, locale);
  const time = clock(t, locale);
  return day === time ? time : `${day}, ${time}`;
}

/** The sentence under the presence row; null when presence is unknown or empty. */
export function presenceSentence(p: StaffPresence | null): string | null {
  if (!p || (p.team.length === 0 && !p.tavry)) return null;
  const online = p.team.filter((m) => m.online).map((m) => m.name);
  if (online.length > 0) {
    const verb = online.length === 1 ? 'is' : 'are';
    const lead = p.tavry ? 'Brannoc, our AI help desk, answers right away, and replies' : 'Replies';
    return `${online.join(' and ')} ${verb} online now. ${lead} usually come in minutes.`;
  }
  if (p.tavry)
    return 'Brannoc, our AI help desk, answers right away. The real Brannoc and Orlan read every conversation and follow up.';
  return "Brannoc and Orlan are away right now. They'll reply here as soon as they're back.";
}

/** A new message's title: its first line, trimmed, at most 200 characters. */
export function titleOf(text: string): string {
  return (text.trim().split('\n')[0] ?? '').trim().slice(0, TITLE_CHARS);
}

/** The line after a new message was sent. */
export function sentText(reference: string, byEmail: boolean): string {
  return `Sent as ${reference}. Brannoc or Orlan will reply right here${byEmail ? ', and by email' : ''}.`;
}

/** The note under an open thread the staff has not answered last; null when none belongs. */
export function waitingNote(t: Pick<FeedbackThread, 'open' | 'last_author'>): string | null {
  if (!t.open || t.last_author === 'team') return null;
  return t.last_author === 'tavry'
    ? "Brannoc or Orlan will follow up here too. We'll put a dot on the Feedback button when they do."
    : "Brannoc or Orlan will reply here. We'll put a dot on the Feedback button when they do.";
}

/** The opening message's body without the title when it begins with it. */
export function openingBody(title: string, body: string): string {
  if (title !== '' && body.startsWith(title)) return body.slice(title.length).replace(/^\s+/, '');
  return body;
}

export type HintPlatform = 'mac-desktop' | 'mac-browser' | 'windows' | 'other';

/** The hint line beside the composer's tools and its tooltip. */
export function pasteHint(
  platform: HintPlatform,
  finePointer: boolean,
): { text: string; title: string } {
  const mac = platform === 'mac-desktop' || platform === 'mac-browser';
  const text =
    (finePointer ? 'Enter sends · Shift+Enter for a new line · ' : '') +
    (mac ? 'Paste a screenshot with ⌘V' : 'Paste a screenshot with Ctrl+V');
  const titles: Record<HintPlatform, string> = {
    'mac-desktop':
      'Press ⇧⌘4 and drag over the problem (add Control to copy it), then paste here with ⌘V.',
    windows: 'Press Windows + Shift + S and drag over the problem, then paste here with Ctrl+V.',
    'mac-browser': 'Press ⇧⌃⌘4 and drag over the problem, then paste here with ⌘V.',
    other:
      "Take a screenshot with your system's screenshot tool, then paste it here or choose the file.",
  };
  return { text, title: titles[platform] };
}

/** The Help page's line about unread replies. */
export function unreadLine(count: number): string {
  return count > 0 ? `${count} new ${count === 1 ? 'reply' : 'replies'} from us. ` : '';
}
