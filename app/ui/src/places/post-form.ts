// The new "looking for" post form.
import { el } from '../lib';
import { backLink } from './parts';
import { GOALS, LISTING_KINDS, singularKind, TIMELINES } from './records';
import * as api from './service';
import { pageHead } from './market-parts';
import { field, formActions, sendForReview, stateSelect, TITLE_MAX } from './listing-form';

const MAX_POST_STATES = 5;

const POST_TEXT_MAX = 2000;

export function addState(picked: readonly string[], code: string): string[] {
  if (code === '' || picked.includes(code) || picked.length >= MAX_POST_STATES)
    return picked.slice();
  return [...picked, code];
}

export function newPostForm(): HTMLElement {
  const title = el('input', {
    required: true,
    maxlength: TITLE_MAX,
    placeholder: 'e.g. 5-20 acres with water, East Tennessee',
  });
  const goal = el(
    'select',
    { class: 'pl-select' },
    GOALS.map((g) => el('option', { value: g.id }, g.label)),
  );
  const when = el(
    'select',
    { class: 'pl-select' },
    TIMELINES.map((t) => el('option', { value: t.id, selected: t.id === 'year' }, t.label)),
  );
  const kinds = new Set<string>();
  const kindChips = el(
    'div',
    { class: 'mk-chips', role: 'group', 'aria-label': 'Kind of place (pick any)' },
    LISTING_KINDS.map((k) => {
      const chip = el(
        'button',
        { type: 'button', class: 'mk-toggle', 'aria-pressed': 'false', dataset: { kind: k.id } },
        singularKind(k.id),
      );
      chip.addEventListener('click', () => {
        if (kinds.has(k.id)) kinds.delete(k.id);
        else kinds.add(k.id);
        chip.setAttribute('aria-pressed', kinds.has(k.id) ? 'true' : 'false');
      });
      return chip;
    }),
  );
  let states: string[] = [];
  const stateChips = el('div', { class: 'mk-chips mk-state-chips' });
  const adder = stateSelect(false, 'Add a state…');
  const drawStates = () => {
    stateChips.replaceChildren(
      ...states.map((s) =>
        el(
          'button',
          {
            type: 'button',
            class: 'mk-toggle is-on',
            title: 'Remove ' + s,
            onclick: () => {
              states = states.filter((x) => x !== s);
              drawStates();
            },
          },
          s,
          el('span', { 'aria-hidden': 'true' }, ' ×'),
        ),
      ),
    );
  };
  adder.addEventListener('change', () => {
    states = addState(states, adder.value);
    adder.value = '';
    drawStates();
  });
  const area = el('input', {
    maxlength: TITLE_MAX,
    placeholder: 'e.g. within an hour of Chattanooga',
  });
  const budget = el('input', { type: 'number', min: 0, step: 1000 });
  const acres = el('input', { type: 'number', min: 0, step: 0.5 });
  const more = el('textarea', { rows: 5, maxlength: POST_TEXT_MAX });
  const error = el('p', { class: 'mk-error', role: 'alert' });
  const submit = el('button', { type: 'submit', class: 'btn btn-primary' }, 'Post for review');
  const num = (input: HTMLInputElement) =>
    input.value.trim() === '' || !Number.isFinite(Number(input.value)) ? null : Number(input.value);
  const form = el(
    'form',
    { class: 'mk-form panel', novalidate: true },
    field('In one line, what are you looking for?', title),
    el('div', { class: 'mk-row' }, field("I'm looking for a place", goal), field('When', when)),
    el(
      'div',
      { class: 'mk-field' },
      el('span', { class: 'mk-label' }, 'Kind of place (pick any)'),
      kindChips,
    ),
    el(
      'div',
      { class: 'mk-field' },
      el('span', { class: 'mk-label' }, 'Where (up to 5 states)'),
      el('div', { class: 'mk-row mk-row-tight' }, adder, stateChips),
    ),
    field('Area, in your words', area),
    el(
      'div',
      { class: 'mk-row' },
      field('Budget up to (USD, monthly if renting)', budget, 'Optional'),
      field('At least this many acres', acres, 'Optional'),
    ),
    field('More about what you need', more),
    error,
    formActions('#/listings/wanted', submit),
  );
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    error.textContent = '';
    if (title.value.trim() === '') {
      error.textContent = 'Say in one line what you are looking for.';
      title.focus();
      return;
    }
    sendForReview(
      () =>
        api.createPost({
          title: title.value.trim(),
          description: more.value.trim(),
          seeking: goal.value,
          timeline: when.value,
          kinds: LISTING_KINDS.map((k) => k.id).filter((k) => kinds.has(k)),
          states: states.slice(),
          place_note: area.value.trim(),
          budget_max: num(budget),
          min_acres: num(acres),
        }),
      'Thanks! Your post is in review and usually goes live within a day.',
      submit,
      error,
    );
  });
  return el(
    'div',
    { class: 'page mk-page mk-narrow' },
    backLink('/listings/wanted', 'Looking for'),
    pageHead(
      '6e',
      'Looking for',
      "Tell people *what you're hoping to find.*",
      'Members who have a fitting place can send you a private note. You choose who to answer. Posts are reviewed first and close after 90 days.',
    ),
    form,
  );
}
