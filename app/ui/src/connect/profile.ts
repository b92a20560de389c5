// "My card": the form in which a member builds the card others see, beside a live preview.
import { STATE_FIPS } from '../geo/codes';
import { accentText, el, type Child } from '../lib/dom';
import type { CardSave } from './api';
import { hasWebAddress } from './filters';
import { personCard } from './person-card';
import type { ConnectPerson, ConnectProfile, CountyRef, Keyed } from './records';
import { pickSetup } from './setup';
import { button, errText, fill, LONG_TOAST_MS, picture, type Cx } from './ui';

const NAME_MAX = 40;
const ABOUT_MAX = 300;
const LABEL_MAX = 80;
const OPEN_GROUPS = 3;
/** Postal codes of the territories, which have no place in the state list. */
const TERRITORIES = new Set(['AS', 'GU', 'MP', 'PR', 'VI']);
export const ABOUT_LINK_TEXT = "Your about line can't contain links.";
export const NEED_REGION = 'Pick the region you live in now.';
export const NEED_INTERESTS = 'Pick at least three interests.';
const MIN_INTERESTS = 3;

/** The states a home county may be in: postal codes, sorted, without the territories. */
export function stateCodes(): string[] {
  return Object.values(STATE_FIPS)
    .filter((c) => !TERRITORIES.has(c))
    .sort();
}

export interface CardForm {
  name: string;
  avatar: string;
  stage: string | null;
  about: string;
  country: string;
  region: string;
  label: string;
  county: CountyRef | null;
  showTown: boolean;
  suggestMe: boolean;
  heading: string[];
  interests: string[];
  setup: { title: string | null; summary: string | null } | null;
}

/** The form's start: the saved card, else the defaults. */
export function formOf(
  profile: ConnectProfile | null,
  name: string,
  firstAvatar: string,
): CardForm {
  return {
    name,
    avatar: profile?.avatar_key ?? firstAvatar,
    stage: profile?.stage ?? null,
    about: profile?.about ?? '',
    country: profile?.home_country ?? 'US',
    region: profile?.home_region ?? '',
    label: profile?.home_label ?? '',
    county: profile?.home_county ?? null,
    showTown: profile?.show_town ?? false,
    suggestMe: profile?.suggest_me ?? true,
    heading: [...(profile?.heading_keys ?? [])],
    interests: [...(profile?.interest_keys ?? [])],
    setup: profile?.setup ?? null,
  };
}

/** Why the card can't be saved yet, or null. */
export function cardBlocker(form: CardForm): string | null {
  if (form.region === '') return NEED_REGION;
  if (form.interests.length < MIN_INTERESTS) return NEED_INTERESTS;
  return null;
}

/** A country change: outside the US the region is the country's key and there is no county. */
export function setCountry(form: CardForm, country: string): void {
  form.country = country;
  if (country !== 'US') {
    form.county = null;
    form.region = country;
  } else if (/^[A-Z]{2}$/.test(form.region)) {
    form.region = '';
  }
}

/** The card as the service takes it. */
export function cardSave(form: CardForm): CardSave {
  return {
    avatar_key: form.avatar,
    stage: form.stage,
    about: form.about.trim() === '' ? null : form.about.trim(),
    home_country: form.country,
    home_region: form.region,
    home_label: form.label.trim() === '' ? null : form.label.trim(),
    home_county_fips: form.country === 'US' ? (form.county?.fips ?? '') : '',
    show_town: form.showTown,
    suggest_me: form.suggestMe,
    heading_to: [...form.heading],
    interests: [...form.interests],
    setup: form.setup,
  };
}

/** The card others see, built from the form. */
function previewPerson(cx: Cx, form: CardForm): ConnectPerson {
  const find = (list: Keyed[], key: string) => list.find((x) => x.key === key);
  const region = find(cx.catalog.regions, form.region) ?? find(cx.catalog.countries, form.country);
  const country = find(cx.catalog.countries, form.country);
  const places = [...cx.catalog.regions, ...cx.catalog.countries];
  const interests = cx.catalog.interest_groups.flatMap((g) => g.items);
  return {
    id: 'me',
    name: form.name.trim() || 'You',
    avatar_key: form.avatar,
    stage: form.stage ? (find(cx.catalog.stages, form.stage) ?? null) : null,
    about: form.about.trim() || null,
    member_since: String(new Date(cx.env.now()).getFullYear()),
    home: {
      town: form.showTown && form.label.trim() ? form.label.trim() : null,
      region: region ? { label: region.label, emoji: region.emoji } : null,
      country: form.country !== 'US' && country ? { emoji: country.emoji } : null,
    },
    distance: null,
    heading_to: form.heading
      .map((k) => places.find((p) => p.key === k))
      .filter((p): p is Keyed => !!p),
    interests: form.interests
      .map((k) => interests.find((i) => i.key === k))
      .filter((i): i is Keyed => !!i),
    offers: [],
    needs: [],
    setup: form.setup,
    banner_url: cx.me.profile?.banner_url ?? null,
    connection: 'self',
  };
}

function chipToggle(item: Keyed, on: boolean, toggle: () => void): HTMLButtonElement {
  return el(
    'button',
    {
      type: 'button',
      class: 'chip cx-toggle',
      'aria-pressed': on ? 'true' : 'false',
      onclick: toggle,
    },
    item.emoji ? item.emoji + ' ' : '',
    item.label,
  );
}

function part(n: string, title: string, hint: string, ...body: Child[]): HTMLElement {
  return el(
    'section',
    { class: 'cx-form-part' },
    el('h3', { class: 'cx-h3' }, el('span', { class: 'cx-part-n' }, n), ' ', title),
    el('p', { class: 'muted cx-hint' }, hint),
    ...body,
  );
}

/** What the form's parts share while the editor is shown. */
interface Editor {
  cx: Cx;
  form: CardForm;
  first: boolean;
  /** After a change that the preview, the checks and the parts follow. */
  changed: () => void;
  drawPreview: () => void;
  name: HTMLInputElement;
  about: HTMLTextAreaElement;
  label: HTMLInputElement;
  stateSelect: HTMLSelectElement;
  countySelect: HTMLSelectElement;
  openGroups: Set<number>;
}

function toggleIn(ed: Editor, list: string[], key: string, max: number, refusal: string): void {
  const at = list.indexOf(key);
  if (at >= 0) list.splice(at, 1);
  else if (list.length >= max) {
    ed.cx.env.toast(refusal, 'info', LONG_TOAST_MS);
    return;
  } else list.push(key);
  ed.changed();
}

function textInput(
  value: string,
  attrs: Record<string, unknown>,
  onInput: (text: string) => void,
): HTMLInputElement {
  const input = el('input', { type: 'text', ...attrs });
  input.value = value;
  input.addEventListener('input', () => onInput(input.value));
  return input;
}

function nameAndAvatar(ed: Editor): HTMLElement {
  const { cx, form } = ed;
  return part(
    '1',
    'Name and avatar',
    'No photos on Tarnwick. Pick a little friend instead.',
    el('label', { class: 'cx-field' }, el('span', { class: 'cx-label' }, 'Name'), ed.name),
    el(
      'div',
      { class: 'cx-avatars' },
      cx.catalog.avatars.map((a) =>
        el(
          'button',
          {
            type: 'button',
            class: 'cx-avatar-choice',
            title: a.key,
            'aria-pressed': a.key === form.avatar ? 'true' : 'false',
            onclick: () => {
              form.avatar = a.key;
              ed.changed();
            },
          },
          a.emoji,
        ),
      ),
    ),
  );
}

function stagePart(ed: Editor): HTMLElement {
  const { cx, form } = ed;
  return part(
    '2',
    'Where you are on the path',
    'Optional, but it helps match people at the same stage.',
    el(
      'div',
      { class: 'cx-chips' },
      cx.catalog.stages.map((s) =>
        chipToggle(s, s.key === form.stage, () => {
          form.stage = form.stage === s.key ? null : s.key;
          ed.changed();
        }),
      ),
    ),
  );
}

function homePart(ed: Editor): HTMLElement {
  const { cx, form } = ed;
  const us = form.country === 'US';
  const country = el(
    'select',
    { class: 'cx-select', 'aria-label': 'Country' },
    cx.catalog.countries.map((c) =>
      el('option', { value: c.key }, (c.emoji ? c.emoji + ' ' : '') + c.label),
    ),
  );
  country.value = form.country;
  country.addEventListener('change', () => {
    setCountry(form, country.value);
    if (form.country !== 'US') ed.stateSelect.value = '';
    ed.changed();
  });
  const showTown = el('input', { type: 'checkbox', checked: form.showTown });
  showTown.addEventListener('change', () => {
    form.showTown = showTown.checked;
    ed.drawPreview();
  });
  return part(
    '3',
    'Where you are now',
    'Your region is shown. Your town only if you say so.',
    el('label', { class: 'cx-field' }, el('span', { class: 'cx-label' }, 'Country'), country),
    us
      ? el(
          'div',
          { class: 'cx-chips' },
          cx.catalog.regions.map((r) =>
            chipToggle(r, r.key === form.region, () => {
              form.region = r.key;
              ed.changed();
            }),
          ),
        )
      : null,
    us
      ? el(
          'div',
          { class: 'cx-field' },
          el('span', { class: 'cx-label' }, 'County (private)'),
          el('div', { class: 'cx-filters' }, ed.stateSelect, ed.countySelect),
          el(
            'span',
            { class: 'muted cx-hint' },
            'Never shown. It lets us say "under 25 mi" on matches and place circles roughly on the map.',
          ),
        )
      : null,
    el(
      'label',
      { class: 'cx-field' },
      el('span', { class: 'cx-label' }, 'Town or county'),
      ed.label,
    ),
    el('label', { class: 'cx-check' }, showTown, ' Show my town on my card'),
  );
}

function headingPart(ed: Editor): HTMLElement {
  const { cx, form } = ed;
  const max = cx.catalog.max_heading_to;
  return part(
    '4',
    "Where you're heading",
    'Up to three places you dream of moving to.',
    el(
      'div',
      { class: 'cx-chips' },
      [...cx.catalog.regions, ...cx.catalog.countries.filter((c) => c.key !== 'US')].map((p) =>
        chipToggle(p, form.heading.includes(p.key), () =>
          toggleIn(ed, form.heading, p.key, max, 'Pick up to ' + max + ' places.'),
        ),
      ),
    ),
    el('p', { class: 'muted cx-counter' }, form.heading.length + ' of ' + max),
  );
}

function interestsPart(ed: Editor): HTMLElement {
  const { cx, form } = ed;
  const max = cx.catalog.max_interests;
  return part(
    '5',
    'Interests',
    'Tap what you love, from bees to bookshops. Up to twenty.',
    cx.catalog.interest_groups.map((g, i) => {
      const count = g.items.filter((x) => form.interests.includes(x.key)).length;
      const group = el(
        'details',
        { class: 'cx-group', open: ed.openGroups.has(i) },
        el('summary', null, g.label + (count ? ' · ' + count : '')),
        el(
          'div',
          { class: 'cx-chips' },
          g.items.map((x) =>
            chipToggle(x, form.interests.includes(x.key), () =>
              toggleIn(ed, form.interests, x.key, max, 'Pick up to ' + max + ' interests.'),
            ),
          ),
        ),
      );
      group.addEventListener('toggle', () => {
        if (group.open) ed.openGroups.add(i);
        else ed.openGroups.delete(i);
      });
      return group;
    }),
    el('p', { class: 'muted cx-counter' }, form.interests.length + ' of ' + max),
  );
}

function aboutPart(ed: Editor): HTMLElement {
  const { cx, form } = ed;
  return part(
    '6',
    'About and dream setup',
    'A short line about you, and a setup from the Simulator if you have one.',
    el('label', { class: 'cx-field' }, el('span', { class: 'cx-label' }, 'About me'), ed.about),
    form.setup
      ? el(
          'div',
          { class: 'cx-setup' },
          el('strong', null, form.setup.title || 'My setup'),
          form.setup.summary ? el('span', { class: 'muted' }, ' ' + form.setup.summary) : null,
          button('Remove', () => {
            form.setup = null;
            ed.changed();
          }),
        )
      : button('Add a setup from my Simulator', () =>
          pickSetup(cx.env, (choice) => {
            form.setup = { title: choice.title, summary: choice.summary };
            ed.changed();
          }),
        ),
  );
}

function bannerPart(ed: Editor): HTMLElement {
  const { cx } = ed;
  const bannerUrl = cx.me.profile?.banner_url ?? null;
  const pic = picture(cx, bannerUrl, 'Your profile banner', 'cx-banner');
  return part(
    '★',
    'Profile banner',
    "A snapshot of your primary Simulator design. It's the only picture on your card.",
    pic ??
      el(
        'p',
        { class: 'muted' },
        "No banner yet. Your primary design's snapshot goes across the top of your card.",
      ),
    el(
      'div',
      { class: 'cx-actions' },
      button(bannerUrl ? 'Change it in the Simulator' : 'Pick my design in the Simulator', () =>
        cx.env.navigate('/sim'),
      ),
      bannerUrl
        ? button('Remove banner', (b) => {
            b.disabled = true;
            cx.env.api
              .removeBanner()
              .then(() => {
                cx.env.toast('Banner removed.', 'ok');
                cx.redraw();
              })
              .catch((err: unknown) => {
                cx.env.toast(errText(err), 'error', LONG_TOAST_MS);
                b.disabled = false;
              });
          })
        : null,
    ),
    el(
      'p',
      { class: 'muted cx-hint' },
      ed.first
        ? 'Save your card first, then pick a design in the Simulator.'
        : 'Open the design you want, set the view you like, then choose Menu → Use as my profile banner.',
    ),
  );
}

function suggestPart(ed: Editor): HTMLElement {
  const suggest = el('input', { type: 'checkbox', checked: ed.form.suggestMe });
  suggest.addEventListener('change', () => {
    ed.form.suggestMe = suggest.checked;
  });
  return part(
    '7',
    'Suggestions',
    'You can stay hidden and only reach out yourself.',
    el('label', { class: 'cx-check' }, suggest, ' Suggest me to people like me'),
  );
}

/** The state and county selects; the state's counties come from the service. */
function countySelects(cx: Cx, form: CardForm, changed: () => void) {
  const stateSelect = el(
    'select',
    { class: 'cx-select', 'aria-label': 'State' },
    el('option', { value: '' }, 'State'),
    stateCodes().map((c) => el('option', { value: c }, c)),
  );
  stateSelect.value = form.county?.state ?? '';
  const countySelect = el(
    'select',
    { class: 'cx-select', 'aria-label': 'County' },
    el('option', { value: '' }, 'County'),
  );
  let seq = 0;
  const load = async (state: string) => {
    const mine = ++seq;
    fill(countySelect, el('option', { value: '' }, state === '' ? 'County' : 'Loading…'));
    if (state === '') return;
    try {
      const { counties } = await cx.env.api.counties(state);
      if (mine !== seq || !cx.alive()) return;
      fill(
        countySelect,
        el('option', { value: '' }, 'Pick a county'),
        counties.map((c) => el('option', { value: c.fips }, c.name)),
      );
      countySelect.value = form.county?.fips ?? '';
    } catch (err) {
      if (mine === seq) cx.env.toast(errText(err), 'error', LONG_TOAST_MS);
    }
  };
  stateSelect.addEventListener('change', () => {
    form.county = null;
    void load(stateSelect.value);
    changed();
  });
  countySelect.addEventListener('change', () => {
    const option = countySelect.selectedOptions[0];
    form.county =
      countySelect.value === ''
        ? null
        : { fips: countySelect.value, state: stateSelect.value, name: option?.textContent ?? '' };
    changed();
  });
  return { stateSelect, countySelect, load };
}

function submitCard(cx: Cx, form: CardForm, save: HTMLButtonElement, blocker: HTMLElement): void {
  if (cardBlocker(form) !== null) return;
  if (hasWebAddress(form.about)) {
    blocker.textContent = ABOUT_LINK_TEXT;
    return;
  }
  save.disabled = true;
  cx.env.api
    .saveCard(cardSave(form), form.name)
    .then(({ profile }) => {
      cx.me.profile = profile;
      cx.env.toast('Your card is saved.', 'ok');
      cx.env.navigate('/connect/people');
    })
    .catch((err: unknown) => {
      blocker.textContent = errText(err);
      save.disabled = false;
    });
}

export async function profileEditor(cx: Cx, host: HTMLElement): Promise<void> {
  const first = cx.me.profile === null;
  const form = formOf(cx.me.profile, cx.env.accountName(), cx.catalog.avatars[0]?.key ?? '');
  const preview = el('div', { class: 'cx-preview' });
  const blocker = el('p', { class: 'cx-error', role: 'status' });
  const save = el(
    'button',
    { type: 'submit', class: 'btn btn-primary' },
    first ? 'Save my card and see people' : 'Save my card',
  );
  const parts = el('div', { class: 'cx-form-parts' });
  const validate = () => {
    const why = cardBlocker(form);
    blocker.textContent = why ?? '';
    save.disabled = why !== null;
  };
  const drawPreview = () => {
    const card = personCard(cx, previewPerson(cx, form));
    card.querySelectorAll('.cx-actions').forEach((n) => n.remove());
    if (form.interests.length === 0)
      card.append(el('p', { class: 'muted' }, 'Your interests show here.'));
    fill(preview, el('h3', { class: 'cx-h3' }, 'How others see your card'), card);
  };
  const changed = () => {
    validate();
    drawPreview();
    fill(
      parts,
      PARTS.map((draw) => draw(ed)),
    );
  };
  const openGroups = new Set<number>();
  cx.catalog.interest_groups.forEach((g, i) => {
    if (i < OPEN_GROUPS || g.items.some((x) => form.interests.includes(x.key))) openGroups.add(i);
  });
  const county = countySelects(cx, form, () => changed());
  const ed: Editor = {
    cx,
    form,
    first,
    changed,
    drawPreview,
    name: textInput(
      form.name,
      { maxlength: NAME_MAX, placeholder: "How you'd like to be known", 'aria-label': 'Name' },
      (t) => {
        form.name = t;
        validate();
      },
    ),
    about: el('textarea', {
      class: 'cx-textarea',
      rows: 3,
      maxlength: ABOUT_MAX,
      placeholder: 'A line or two about you and your dream. No links.',
      'aria-label': 'About me',
    }),
    label: textInput(
      form.label,
      {
        maxlength: LABEL_MAX,
        placeholder: 'Town or county, e.g. Chattanooga or Hamilton County',
        'aria-label': 'Town or county',
      },
      (t) => {
        form.label = t;
        drawPreview();
      },
    ),
    stateSelect: county.stateSelect,
    countySelect: county.countySelect,
    openGroups,
  };
  ed.about.value = form.about;
  ed.about.addEventListener('input', () => {
    form.about = ed.about.value;
    drawPreview();
  });
  const formNode = el('form', { class: 'cx-card-form' }, parts, blocker, save);
  formNode.addEventListener('submit', (e) => {
    e.preventDefault();
    submitCard(cx, form, save, blocker);
  });
  changed();
  fill(
    host,
    first
      ? el(
          'div',
          { class: 'cx-welcome panel' },
          el('h2', { class: 'cx-h2' }, accentText('First, *your card.*')),
          el(
            'p',
            { class: 'muted' },
            "Pick a few things you love and the places you're tied to. There are no profile photos here: choose an avatar, or show off your dream setup from the Simulator. Your email is never shown.",
          ),
        )
      : null,
    el('div', { class: 'cx-editor' }, formNode, preview),
  );
  if (form.county?.state) await county.load(form.county.state);
}

const PARTS: readonly ((ed: Editor) => HTMLElement)[] = [
  nameAndAvatar,
  stagePart,
  homePart,
  headingPart,
  interestsPart,
  aboutPart,
  bannerPart,
  suggestPart,
];
