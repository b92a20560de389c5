// The new-listing form, and the fields, buttons and review step the post form shares with it.
import { el, navigate, toast } from '../lib';
import { statesList } from './helpers';
import { backLink } from './parts';
import { LISTING_KINDS, POWER, singularKind } from './records';
import * as api from './service';
import { errorMessage, pageHead } from './market-parts';

export const TITLE_MAX = 120;

const LISTING_TEXT_MAX = 4000;

const WATER_MAX = 120;

export function field(label: string, control: HTMLElement, note?: string): HTMLElement {
  return el(
    'label',
    { class: 'mk-field' },
    el(
      'span',
      { class: 'mk-label' },
      label,
      note ? el('small', { class: 'muted' }, ' ' + note) : null,
    ),
    control,
  );
}

/** A form's buttons: Cancel back to `href`, and its submit button. */
export function formActions(href: string, submit: HTMLElement): HTMLElement {
  return el('div', { class: 'mk-actions' }, el('a', { class: 'btn', href }, 'Cancel'), submit);
}

/**
 * Sends a form for review with its submit button held: once sent, a thanks toast and the member's
 * listings and notes; a failure shows its text in `error` and frees the button.
 */
export function sendForReview(
  send: () => Promise<unknown>,
  thanks: string,
  submit: HTMLButtonElement,
  error: HTMLElement,
): void {
  submit.disabled = true;
  send()
    .then(() => {
      toast(thanks, 'ok');
      navigate('/listings/mine');
    })
    .catch((err: unknown) => {
      error.textContent = errorMessage(err);
      submit.disabled = false;
    });
}

export function stateSelect(required: boolean, first: string): HTMLSelectElement {
  const select = el('select', { class: 'pl-select', required }, el('option', { value: '' }, first));
  void statesList().then((rows) =>
    select.append(...rows.map((s) => el('option', { value: s.abbr }, s.name))),
  );
  return select;
}

/** The new listing form's error for a website that is not an https address; null when fine. */
export function websiteProblem(text: string): string | null {
  const t = text.trim();
  return t === '' || t.startsWith('https://') ? null : 'Use an address that starts with https://';
}

export function newListingForm(): HTMLElement {
  const title = el('input', {
    name: 'title',
    required: true,
    maxlength: TITLE_MAX,
    placeholder: 'e.g. 10 wooded acres with a spring',
  });
  const kind = el(
    'select',
    { name: 'kind', class: 'pl-select' },
    LISTING_KINDS.map((k) => el('option', { value: k.id }, singularKind(k.id))),
  );
  const offer = el(
    'select',
    { name: 'offer', class: 'pl-select' },
    el('option', { value: 'sale' }, 'For sale'),
    el('option', { value: 'rent' }, 'For rent'),
  );
  const price = el('input', { name: 'price_usd', type: 'number', min: 0, step: 100 });
  const acres = el('input', { name: 'acres', type: 'number', min: 0, step: 0.1 });
  const state = stateSelect(true, 'State…');
  state.name = 'state';
  const place = el('input', { name: 'place', required: true });
  const power = el(
    'select',
    { name: 'power_status', class: 'pl-select' },
    POWER.map((p) => el('option', { value: p.id }, p.label)),
  );
  const water = el('input', {
    name: 'water_source',
    maxlength: WATER_MAX,
    placeholder: 'Well, spring, creek, catchment…',
  });
  const description = el('textarea', {
    name: 'description',
    required: true,
    rows: 6,
    maxlength: LISTING_TEXT_MAX,
    placeholder:
      "Road access, soil, what's built, what the neighbours are like… (no phone numbers or emails: buyers reach you with a private note)",
  });
  const website = el('input', {
    name: 'website',
    type: 'text',
    inputmode: 'url',
    placeholder: 'https://',
  });
  const websiteError = el('p', { class: 'mk-error', role: 'alert' });
  const error = el('p', { class: 'mk-error', role: 'alert' });
  const submit = el('button', { type: 'submit', class: 'btn btn-primary' }, 'Submit for review');
  const form = el(
    'form',
    { class: 'mk-form panel', novalidate: true },
    field('Title', title),
    el('div', { class: 'mk-row' }, field('Type', kind), field('Offer', offer)),
    el(
      'div',
      { class: 'mk-row' },
      field('Price (USD, monthly if renting)', price),
      field('Acres', acres),
    ),
    el('div', { class: 'mk-row' }, field('State', state), field('Town or county', place)),
    el('div', { class: 'mk-row' }, field('Power', power), field('Water', water)),
    field('Description', description),
    field('Website (optional, https only)', website),
    websiteError,
    error,
    formActions('#/listings/homes', submit),
  );
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    error.textContent = '';
    const problem = websiteProblem(website.value);
    websiteError.textContent = problem ?? '';
    if (problem) return;
    const missing = [title, state, place, description].find((c) => c.value.trim() === '');
    if (missing) {
      error.textContent = 'Fill in the title, state, town or county and description.';
      missing.focus();
      return;
    }
    const data = new FormData();
    for (const c of [
      title,
      kind,
      offer,
      price,
      acres,
      state,
      place,
      power,
      water,
      description,
      website,
    ])
      data.append(c.name, c.value.trim());
    sendForReview(
      () => api.createListing(data),
      'Thanks! Your listing is in review.',
      submit,
      error,
    );
  });
  return el(
    'div',
    { class: 'page mk-page mk-narrow' },
    backLink('/places/homes', 'Homes and land'),
    pageHead(
      '6b',
      'New listing',
      'List your *place.*',
      'A person reviews every listing before it goes live, usually within a day. Buyers reach you with a private note; your email stays hidden.',
    ),
    form,
  );
}

/** The states picked for a post, in order: a repeat and a sixth are ignored. */
