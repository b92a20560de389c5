// Small building blocks the editors share: a part's frame, toggle chips and a text box that saves
// after the typing stops.
import { el } from '../../lib';
import { TEXT_SAVE_MS, type PlanCtx } from './context';

/** A part of an editor: its title, its hint and its body. */
export function partFrame(
  key: string,
  title: string | null,
  hint: string | null,
  ...body: (Node | null)[]
): HTMLElement {
  return el(
    'section',
    { class: 'pl-part', dataset: { part: key } },
    title ? el('h3', { class: 'pl-part-title' }, title) : null,
    hint ? el('p', { class: 'pl-part-hint' }, hint) : null,
    body,
  );
}

/** Chips that toggle their text in a list (kept in tapping order). */
export function toggleChips(
  ctx: PlanCtx,
  options: readonly string[],
  list: () => string[],
  set: (next: string[]) => void,
): HTMLElement {
  const box = el('div', { class: 'pl-chips', role: 'group' });
  for (const option of options) {
    const chip = el(
      'button',
      {
        type: 'button',
        class: 'pl-chip' + (list().includes(option) ? ' on' : ''),
        'aria-pressed': String(list().includes(option)),
        onclick: () => {
          const current = list();
          const on = !current.includes(option);
          set(on ? [...current, option] : current.filter((x) => x !== option));
          chip.classList.toggle('on', on);
          chip.setAttribute('aria-pressed', String(on));
          ctx.answered();
        },
      },
      option,
    );
    box.append(chip);
  }
  return box;
}

export interface TextBoxOptions {
  placeholder: string;
  rows?: number;
  maxLength?: number;
  label: string;
}

/** A text box whose value is written and saved TEXT_SAVE_MS after the last keystroke. */
export function savedTextBox(
  ctx: PlanCtx,
  value: string,
  write: (text: string) => void,
  options: TextBoxOptions,
): HTMLTextAreaElement | HTMLInputElement {
  const save = ctx.later((text: string) => {
    write(text);
    ctx.answered();
  }, TEXT_SAVE_MS);
  const common = {
    class: 'pl-input',
    placeholder: options.placeholder,
    'aria-label': options.label,
    maxlength: options.maxLength ? String(options.maxLength) : null,
    oninput: (e: Event) => save((e.target as HTMLInputElement).value),
  };
  if (options.rows) {
    const area = el('textarea', { ...common, rows: String(options.rows) });
    area.value = value;
    return area;
  }
  const input = el('input', { ...common, type: 'text' });
  input.value = value;
  return input;
}

/** A card that is chosen like a radio button: a picture, a title and a line below. */
export function choiceCard(
  picture: Node | null,
  title: string,
  sub: string,
  chosen: boolean,
  onChoose: () => void,
  extraClass = '',
): HTMLButtonElement {
  return el(
    'button',
    {
      type: 'button',
      class: `pl-card-choice ${extraClass}` + (chosen ? ' on' : ''),
      'aria-pressed': String(chosen),
      onclick: onChoose,
    },
    picture ? el('span', { class: 'pl-choice-pic' }, picture) : null,
    el('span', { class: 'pl-choice-title' }, title),
    el('span', { class: 'pl-choice-sub' }, sub),
  );
}
