// The request and report dialogs.
import { accentText, el } from '../lib/dom';
import { modal } from '../lib/feedback';
import type { Id, ReportKind } from './api';
import { hasWebAddress } from './filters';
import type { ConnectPerson } from './records';
import { avatar, errText, LONG_TOAST_MS, placeLine, type Cx } from './ui';

export const NOTE_MIN = 40;
export const NOTE_MAX = 500;
const REPORT_DETAILS_MAX = 1000;
export const NOTE_LINK_TEXT = "Links and web addresses can't go in a request.";

/** The counter under a request note: how many more characters it needs, else how many are left. */
export function noteCounter(note: string): string {
  const n = note.trim().length;
  if (n < NOTE_MIN) {
    const more = NOTE_MIN - n;
    return more === 1 ? '1 more character' : `${more} more characters`;
  }
  return `${NOTE_MAX - n} left`;
}

/** True when a note may be sent: long enough and without a web address. */
export function noteSendable(note: string): boolean {
  const n = note.trim().length;
  return n >= NOTE_MIN && n <= NOTE_MAX && !hasWebAddress(note);
}

function placeholderFor(person: ConnectPerson): string {
  const where = person.heading_to[0]?.label ?? person.home?.region?.label ?? 'the same area';
  return (
    "Say hello and why you're reaching out. For example: \"We're both heading to " +
    where +
    ' and I\'d love to compare notes on goats."'
  );
}

/** Opens the request dialog; `onSent` runs after the service took the request. */
export function requestModal(
  cx: Cx,
  person: ConnectPerson,
  onSent: () => void,
  prefill = '',
): void {
  const note = el('textarea', {
    class: 'cx-textarea',
    rows: 5,
    maxlength: NOTE_MAX,
    placeholder: placeholderFor(person),
    'aria-label': "Why I'm reaching out",
  });
  note.value = prefill;
  const counter = el('span', { class: 'cx-counter muted', 'aria-live': 'polite' });
  const warning = el('p', { class: 'cx-error', role: 'alert' });
  const send = el('button', { type: 'submit', class: 'btn btn-primary' }, 'Send request');
  const update = () => {
    counter.textContent = noteCounter(note.value);
    warning.textContent = hasWebAddress(note.value) ? NOTE_LINK_TEXT : '';
    send.disabled = !noteSendable(note.value);
  };
  note.addEventListener('input', update);
  update();
  const form = el(
    'form',
    { class: 'cx-dialog' },
    el('h2', { class: 'cx-dialog-title' }, accentText('Reach out to *' + person.name + '.*')),
    el(
      'p',
      { class: 'muted' },
      "They'll see your card and this note. If they say yes, a one-on-one chat opens. If not, nothing happens and no one is told.",
    ),
    el(
      'div',
      { class: 'cx-who' },
      avatar(cx.catalog, person.avatar_key, 36),
      el('span', null, el('strong', null, person.name), placeLine(person)),
    ),
    el(
      'label',
      { class: 'cx-field' },
      el('span', { class: 'cx-label' }, "Why I'm reaching out"),
      note,
    ),
    el(
      'div',
      { class: 'cx-field-foot' },
      el('span', { class: 'muted' }, 'No links. Be kind.'),
      counter,
    ),
    warning,
    send,
  );
  const close = modal(form, { label: 'Reach out to ' + person.name });
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    if (!noteSendable(note.value)) return;
    send.disabled = true;
    cx.env.api
      .sendRequest(person.id, note.value.trim())
      .then(() => {
        close();
        onSent();
        cx.env.toast("Request sent. You'll see it in Chats if they say yes.", 'ok', LONG_TOAST_MS);
      })
      .catch((err: unknown) => {
        warning.textContent = errText(err);
        send.disabled = false;
      });
  });
}

export const REPORT_REASONS: readonly [string, string][] = [
  ['scam', 'Scam or asking for money'],
  ['harassment', 'Harassment or hate'],
  ['spam', 'Spam or selling'],
  ['inappropriate', 'Something inappropriate'],
  ['other', 'Something else'],
];

/** The report dialog; `what` is the member's name, "this request from …" or "this message from …". */
export function reportModal(cx: Cx, kind: ReportKind, id: Id, what: string): void {
  const radios = REPORT_REASONS.map(([key, label], i) =>
    el(
      'label',
      { class: 'cx-radio' },
      el('input', { type: 'radio', name: 'reason', value: key, checked: i === 0 }),
      ' ' + label,
    ),
  );
  const details = el('textarea', {
    class: 'cx-textarea',
    rows: 3,
    maxlength: REPORT_DETAILS_MAX,
    placeholder: 'Anything we should know (optional)',
    'aria-label': 'Details',
  });
  const send = el('button', { type: 'submit', class: 'btn btn-primary' }, 'Send report');
  const form = el(
    'form',
    { class: 'cx-dialog' },
    el('h2', { class: 'cx-dialog-title' }, accentText('Report *' + what + '.*')),
    el(
      'p',
      { class: 'muted' },
      "The people who run Tarnwick read every report. The member you report won't be told who reported them.",
    ),
    el('fieldset', { class: 'cx-reasons' }, el('legend', { class: 'sr-only' }, 'Reason'), radios),
    el('label', { class: 'cx-field' }, el('span', { class: 'cx-label' }, 'Details'), details),
    send,
  );
  const close = modal(form, { label: 'Report' });
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    const reason =
      form.querySelector<HTMLInputElement>('input[name="reason"]:checked')?.value ?? 'scam';
    send.disabled = true;
    cx.env.api
      .report(kind, id, reason, details.value)
      .then(() => {
        close();
        cx.env.toast("Thanks. We'll take a look.", 'ok');
      })
      .catch((err: unknown) => {
        cx.env.toast(errText(err), 'error', LONG_TOAST_MS);
        send.disabled = false;
      });
  });
}

/** Blocks a person after the confirmation; answers true when blocked. */
export async function blockPerson(
  cx: Cx,
  person: Pick<ConnectPerson, 'id' | 'name'>,
  question: string,
): Promise<boolean> {
  if (!cx.env.confirm(question)) return false;
  try {
    await cx.env.api.block(person.id);
  } catch (err) {
    cx.env.toast(errText(err), 'error', LONG_TOAST_MS);
    return false;
  }
  cx.env.toast(person.name + ' is blocked.', 'ok');
  return true;
}
