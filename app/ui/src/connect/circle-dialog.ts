// Starting a circle, inviting to one (the host) or suggesting someone for it (a member), and the
// circle icon picker.
import { accentText, el } from '../lib/dom';
import { modal } from '../lib/feedback';
import type { Id } from './api';
import type { ConnectPerson, Conversation } from './records';
import { avatar, errText, LONG_TOAST_MS, type Cx } from './ui';

export const CIRCLE_CAPACITY = 12;
const NAME_MAX = 60;
const ABOUT_MAX = 200;
const DEFAULT_ICON = '🌱';

/** How many more people may be picked: the capacity less the members (or less the starter). */
export function circleRoom(capacity: number, members: number | null): number {
  return Math.max(0, capacity - (members ?? 1));
}

export function capacityText(capacity: number): string {
  return 'A circle holds up to ' + capacity + ' people.';
}

/** A radio group of the catalog's circle icons, the current one pressed. */
export function iconPicker(
  icons: readonly string[],
  current: string,
  onPick: (icon: string) => void,
): HTMLElement {
  const group = el('div', { class: 'cx-icons', role: 'radiogroup', 'aria-label': 'Circle icon' });
  const draw = (chosen: string) => {
    group.replaceChildren(
      ...icons.map((icon) =>
        el(
          'button',
          {
            type: 'button',
            role: 'radio',
            class: 'cx-icon-choice',
            'aria-checked': icon === chosen ? 'true' : 'false',
            onclick: () => {
              onPick(icon);
              draw(icon);
            },
          },
          icon,
        ),
      ),
    );
  };
  draw(current);
  return group;
}

function field(label: string, input: HTMLElement, hint?: string): HTMLElement {
  return el(
    'label',
    { class: 'cx-field' },
    el('span', { class: 'cx-label' }, label),
    input,
    hint ? el('span', { class: 'muted cx-hint' }, hint) : null,
  );
}

/**
 * Opens the dialog: starting a circle when `circle` is null, else inviting to (host) or
 * suggesting for (member) that circle's conversation. `onDone` runs after an invite went out.
 */
export function circleModal(cx: Cx, circle: Conversation | null, onDone: () => void): void {
  if (circle === null && cx.me.new_account) {
    cx.env.toast(
      'You can start a circle once your account is two weeks old.',
      'info',
      LONG_TOAST_MS,
    );
    return;
  }
  cx.env.api
    .connections()
    .then(({ people }) => {
      if (!cx.alive()) return;
      const inside = new Set((circle?.members ?? []).map((m) => String(m.id)));
      const candidates = people.filter((p) => !inside.has(String(p.id)));
      if (circle !== null && candidates.length === 0) {
        cx.env.toast(
          "Everyone you're connected with is already here. Connect with someone first, then invite them.",
          'info',
          LONG_TOAST_MS,
        );
        return;
      }
      openDialog(cx, circle, candidates, onDone);
    })
    .catch((err: unknown) => cx.env.toast(errText(err), 'error', LONG_TOAST_MS));
}

function openDialog(
  cx: Cx,
  circle: Conversation | null,
  candidates: ConnectPerson[],
  onDone: () => void,
): void {
  const capacity = circle?.circle?.capacity ?? CIRCLE_CAPACITY;
  const room = circleRoom(capacity, circle ? circle.members.length : null);
  const picked = new Set<string>();
  const counter = el('span', { class: 'muted cx-counter' }, '0 picked');
  const error = el('p', { class: 'cx-error', role: 'alert' });
  const boxes = candidates.map((p) => {
    const box = el('input', { type: 'checkbox', value: String(p.id) });
    box.addEventListener('change', () => {
      if (box.checked && picked.size >= room) {
        box.checked = false;
        cx.env.toast(capacityText(capacity), 'info', LONG_TOAST_MS);
        return;
      }
      if (box.checked) picked.add(String(p.id));
      else picked.delete(String(p.id));
      counter.textContent = picked.size + ' picked';
      if (circle) submit.disabled = picked.size === 0;
    });
    return el('label', { class: 'cx-pick' }, box, avatar(cx.catalog, p.avatar_key, 26), p.name);
  });
  const pickIds = (): Id[] => candidates.filter((p) => picked.has(String(p.id))).map((p) => p.id);
  const host = circle?.starter ?? false;
  const submit = el(
    'button',
    { type: 'submit', class: 'btn btn-primary', disabled: circle !== null },
    circle === null ? 'Start circle' : host ? 'Invite' : 'Suggest to the host',
  );
  const form = el('form', { class: 'cx-dialog' });
  let close = () => undefined as void;

  if (circle === null) {
    const name = el('input', {
      type: 'text',
      required: true,
      maxlength: NAME_MAX,
      placeholder: 'e.g. French Broad growers',
    });
    const about = el('textarea', {
      class: 'cx-textarea',
      rows: 2,
      maxlength: ABOUT_MAX,
      placeholder: "Optional. One or two lines: who it's for and what you'll share.",
    });
    let icon = cx.catalog.circle_icons[0] ?? DEFAULT_ICON;
    const listed = el('input', { type: 'checkbox', checked: true });
    form.append(
      el('h2', { class: 'cx-dialog-title' }, accentText('Start a *circle.*')),
      el(
        'p',
        { class: 'muted' },
        'A small local group of up to ' +
          capacity +
          ' people with its own chat. It shows on the Circles map once three people are in, and you approve everyone who asks to join.',
      ),
      field('Circle name', name),
      field('Short description', about),
      el(
        'div',
        { class: 'cx-field' },
        el('span', { class: 'cx-label' }, 'Icon'),
        iconPicker(cx.catalog.circle_icons, icon, (i) => (icon = i)),
      ),
      el(
        'label',
        { class: 'cx-check' },
        listed,
        ' Show on the Circles map so neighbors can ask to join',
      ),
      el(
        'div',
        { class: 'cx-field' },
        el('span', { class: 'cx-label' }, "Invite people you're connected with (optional)"),
        boxes,
        counter,
      ),
      error,
      submit,
    );
    form.addEventListener('submit', (e) => {
      e.preventDefault();
      if (name.value.trim() === '') {
        name.focus();
        return;
      }
      submit.disabled = true;
      const aboutText = about.value.trim();
      cx.env.api
        .startCircle({
          name: name.value.trim(),
          member_ids: pickIds(),
          ...(aboutText === '' ? {} : { about: aboutText }),
          icon,
          listed: listed.checked,
        })
        .then(({ conversation }) => {
          close();
          cx.env.toast('Circle started.', 'ok');
          cx.env.navigate('/connect/circle/' + encodeURIComponent(String(conversation.id)));
        })
        .catch((err: unknown) => {
          error.textContent = errText(err);
          submit.disabled = false;
        });
    });
  } else {
    form.append(
      el(
        'h2',
        { class: 'cx-dialog-title' },
        host ? 'Invite to ' : 'Suggest someone for ',
        el('em', { class: 'accent' }, circle.name ?? ''),
      ),
      el(
        'p',
        { class: 'muted' },
        host
          ? "Pick people you're connected with. Each one chooses whether to join."
          : "Pick people you're connected with. The host sends the invite if it's a fit.",
      ),
      el('div', { class: 'cx-field' }, boxes, counter),
      error,
      submit,
    );
    form.addEventListener('submit', (e) => {
      e.preventDefault();
      if (picked.size === 0) return;
      submit.disabled = true;
      cx.env.api
        .invite(circle.id, pickIds())
        .then((answer) => {
          close();
          cx.env.toast(answer?.suggested ? 'Sent to the host to approve.' : 'Invites sent.', 'ok');
          onDone();
        })
        .catch((err: unknown) => {
          error.textContent = errText(err);
          submit.disabled = false;
        });
    });
  }
  close = modal(form, { label: circle === null ? 'Start a circle' : 'Invite' });
}
