// The Help page: ways to reach us, short how-tos and a searchable glossary.
import { accentText, el, figureLabel, iconElement, navigate, openExternal, SITE_URL } from '../lib';
import type { RouteArgs } from '../lib/view';
import { GLOSSARY, filterGlossary } from './glossary';
import { HOW_TOS, stepText, type HowToStep } from './howtos';
import { isMacPlatform } from '../lib/shortcuts';
import type { FeedbackKind } from './kinds';
import { unreadLine } from './texts';
import { onFeedbackUnread, openFeedback } from './index';
import './help.css';

const QUILO_PORTRAIT = '/img/quilo-sm.jpg';
const HELP_PAGE = '/help';

const ACTIONS: readonly {
  kind: FeedbackKind;
  title: string;
  text: string;
  icon: 'bug' | 'bulb' | 'question';
}[] = [
  {
    kind: 'bug',
    title: 'Report a bug',
    text: 'Something broken or confusing? Tell us and add a screenshot.',
    icon: 'bug',
  },
  {
    kind: 'feature',
    title: 'Suggest a feature',
    text: 'An idea that would make Tarnwick better for you?',
    icon: 'bulb',
  },
  {
    kind: 'question',
    title: 'Ask a question',
    text: 'Stuck on something? Brannoc or Orlan will answer.',
    icon: 'question',
  },
];

const LINKS = [
  { title: 'App status', text: 'Is everything up and working?', path: '/status/' },
  { title: "What's new", text: 'The release log: every update we ship', path: '/releases/' },
];

function two(n: number): string {
  return String(n).padStart(2, '0');
}

function stepNode(step: HowToStep, mac: boolean): HTMLElement {
  if (typeof step === 'string' || !('route' in step)) return el('li', null, stepText(step, mac));
  return el(
    'li',
    null,
    el(
      'a',
      {
        href: '#' + step.route,
        onclick: (e: Event) => {
          e.preventDefault();
          navigate(step.route);
        },
      },
      step.text,
    ),
  );
}

function howTos(): HTMLElement {
  const mac = isMacPlatform();
  return el(
    'section',
    { class: 'help-col' },
    el('h2', { class: 'help-col-title' }, 'How to'),
    ...HOW_TOS.map((h, i) =>
      el(
        'details',
        { class: 'help-howto', open: i === 0 },
        el(
          'summary',
          null,
          el('span', { class: 'help-num' }, two(i + 1)),
          el('span', null, h.question),
          iconElement('chevronDown', 16, 'help-chev'),
        ),
        el('ol', null, ...h.steps.map((step) => stepNode(step, mac))),
      ),
    ),
  );
}

function glossary(): HTMLElement {
  const search = el('input', {
    type: 'search',
    class: 'help-input help-search',
    placeholder: 'Search terms',
    'aria-label': 'Search the glossary',
  });
  const list = el('dl', { class: 'help-terms' });
  const draw = () => {
    const terms = filterGlossary(search.value, GLOSSARY);
    if (terms.length === 0) {
      list.replaceChildren(
        el(
          'p',
          { class: 'help-none' },
          'No term matches. ',
          el(
            'button',
            {
              type: 'button',
              class: 'link-btn',
              onclick: () => openFeedback('feature', { page: HELP_PAGE }),
            },
            'Ask us to add it.',
          ),
        ),
      );
      return;
    }
    list.replaceChildren(
      ...terms.flatMap((t) => [el('dt', null, t.term), el('dd', null, t.definition)]),
    );
  };
  search.addEventListener('input', draw);
  draw();
  // The list scrolls on its own, so it takes the keyboard focus to be scrolled by keys.
  const scroller = el(
    'div',
    { class: 'help-terms-scroll', tabindex: 0, role: 'region', 'aria-label': 'Terms' },
    list,
  );
  return el(
    'section',
    { class: 'help-col' },
    el('h2', { class: 'help-col-title' }, 'Terms'),
    search,
    scroller,
  );
}

export function Help(container: HTMLElement, route: RouteArgs): () => void {
  void route;
  const conversations = el('button', {
    type: 'button',
    class: 'help-threads',
    onclick: () => openFeedback(null, { page: HELP_PAGE }),
  });
  const off = onFeedbackUnread((count) => {
    conversations.replaceChildren(
      iconElement('thread', 18),
      el('span', null, unreadLine(count)),
      el('u', null, 'Your conversations with us'),
    );
    conversations.classList.toggle('has-unread', count > 0);
  });
  const page = el(
    'div',
    { class: 'help', 'data-view': 'Help' },
    el(
      'header',
      { class: 'help-head' },
      el(
        'div',
        { class: 'help-intro' },
        figureLabel('?', 'Help'),
        el('h1', { class: 'help-title' }, accentText('How can we *help?*')),
        el(
          'p',
          { class: 'help-lede' },
          'Found a bug, have an idea or a question? Tell us right here. Brannoc and Orlan read every message, reply in the app, and ship fixes as updates.',
        ),
      ),
      el(
        'figure',
        { class: 'help-guide' },
        el('img', { src: QUILO_PORTRAIT, alt: 'Quilo, your guide' }),
        el('figcaption', null, el('strong', null, 'Quilo'), el('span', null, 'Your AI guide')),
      ),
    ),
    el(
      'div',
      { class: 'help-actions' },
      ...ACTIONS.map((a) =>
        el(
          'button',
          {
            type: 'button',
            class: `help-action is-${a.kind}`,
            onclick: () => openFeedback(a.kind, { page: HELP_PAGE }),
          },
          iconElement(a.icon, 22),
          el('strong', null, a.title),
          el('span', null, a.text),
        ),
      ),
    ),
    conversations,
    el(
      'div',
      { class: 'help-links' },
      ...LINKS.map((l) =>
        el(
          'a',
          {
            class: 'help-link',
            href: SITE_URL + l.path,
            target: '_blank',
            rel: 'noopener',
            onclick: (e: Event) => {
              e.preventDefault();
              void openExternal(SITE_URL + l.path);
            },
          },
          el('strong', null, l.title, iconElement('external', 14)),
          el('span', null, l.text),
        ),
      ),
    ),
    el('div', { class: 'help-cols' }, howTos(), glossary()),
    el(
      'p',
      { class: 'help-foot' },
      'Still stuck? ',
      el(
        'button',
        {
          type: 'button',
          class: 'link-btn',
          onclick: () => openFeedback('question', { page: HELP_PAGE }),
        },
        'Ask us',
      ),
      ' and tell us what you were trying to do. We answer in the app, and by email if you leave one.',
    ),
  );
  container.replaceChildren(page);
  return off;
}
