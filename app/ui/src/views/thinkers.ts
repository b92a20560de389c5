// The pioneers page (#/thinkers): a card per pioneer, filtered by theme, with the card named by
// the "focus" query scrolled into view. Opening it records in the plan that the user has met them.
import { accentText, el, figureLabel, iconElement, navigate, openExternal } from '../lib';
import type { RouteArgs } from '../lib/view';
import { loadPlan, savePlan } from '../plan/model';
import {
  PIONEER_THEMES,
  PIONEERS,
  pioneerPortrait,
  type Pioneer,
  type PioneerLink,
} from './pioneers';
import './views.css';
import './thinkers.css';

export const THINKERS_LEDE =
  "Builders, farmers, nomads and writers who showed that a small, simple, self-reliant life is not a sacrifice. A lot of what Tarnwick believes comes from them: here's a short piece on each, what they're known for and where to start reading.";
export const THINKERS_FINE_PRINT =
  'Portraits are drawn by Tarnwick: illustrations, not photographs or likenesses. Summaries are written by Tarnwick.';
export const MONOGRAM_CAPTION = 'Illustrated monogram';
const ALL = '';
const CARD_PORTRAIT = 112;
const LINK_ICON = 13;

/** The first visit marks the plan's why.metThinkers; later visits write nothing. */
export function markMetThinkers(): void {
  const plan = loadPlan();
  if (plan.why.metThinkers) return;
  plan.why.metThinkers = true;
  savePlan(plan);
}

function themeLabel(id: string): string {
  return PIONEER_THEMES.find((t) => t.id === id)?.label ?? id;
}

/** A link that opens in the user's browser, never in the page. */
function outsideLink(link: PioneerLink, ...children: (Node | string)[]): HTMLAnchorElement {
  return el(
    'a',
    {
      href: link.url,
      class: 'th-link',
      onclick: (e: Event) => {
        e.preventDefault();
        void openExternal(link.url);
      },
    },
    ...children,
  );
}

function caption(p: Pioneer): HTMLElement {
  if (!p.photo) return el('figcaption', { class: 'th-credit' }, MONOGRAM_CAPTION);
  const photo = p.photo;
  return el(
    'figcaption',
    { class: 'th-credit' },
    'Photo: ',
    outsideLink({ label: photo.author, url: photo.source }, photo.author),
    ' · ',
    photo.licenseUrl
      ? outsideLink({ label: photo.license, url: photo.licenseUrl }, photo.license)
      : photo.license,
  );
}

function card(p: Pioneer, focused: boolean): HTMLElement {
  return el(
    'article',
    { class: 'panel th-card' + (focused ? ' focus' : ''), id: 'th-' + p.id },
    el(
      'div',
      { class: 'th-top' },
      el(
        'figure',
        { class: 'th-portrait' },
        pioneerPortrait(p, CARD_PORTRAIT, 'th-big'),
        caption(p),
      ),
      el(
        'div',
        { class: 'th-who' },
        el('h2', { class: 'th-name' }, p.name),
        p.dates ? el('div', { class: 'th-dates' }, p.dates) : null,
        el('div', { class: 'th-role' }, p.role),
        el(
          'div',
          { class: 'th-tags' },
          p.themes.map((t) => el('span', { class: 'th-tag' }, themeLabel(t))),
        ),
      ),
    ),
    el('p', { class: 'th-idea' }, p.idea),
    el('p', { class: 'th-summary' }, p.summary),
    el('h3', { class: 'th-sub' }, 'Key works'),
    el(
      'ul',
      { class: 'th-works' },
      p.works.map((w) => el('li', null, el('i', null, w.title), w.year ? ' · ' + w.year : null)),
    ),
    el(
      'div',
      { class: 'th-links' },
      p.links.map((l) =>
        outsideLink(
          l,
          iconElement(/wikipedia/i.test(l.label) ? 'wikipedia' : 'external', LINK_ICON),
          l.label,
        ),
      ),
    ),
  );
}

/** The route view: head, theme tabs with the count, the cards and the fine print. */
export function Thinkers(container: HTMLElement, args: RouteArgs): () => void {
  markMetThinkers();
  const focus = args.query.focus ?? '';
  let theme = ALL;
  const grid = el('div', { class: 'th-grid' });
  const count = el('span', { class: 'th-count', 'aria-live': 'polite' });
  const tabs = el('div', { class: 'th-tabs', role: 'tablist', 'aria-label': 'Filter by theme' });
  const choices = [{ id: ALL, label: 'All' }, ...PIONEER_THEMES];
  const buttons = choices.map((c) =>
    el(
      'button',
      {
        type: 'button',
        role: 'tab',
        class: 'th-tab',
        dataset: { theme: c.id },
        onclick: () => {
          theme = c.id;
          draw();
        },
      },
      c.label,
    ),
  );
  tabs.append(...buttons);

  function draw(): void {
    const shown = PIONEERS.filter((p) => theme === ALL || p.themes.includes(theme));
    for (const b of buttons) b.setAttribute('aria-selected', String(b.dataset.theme === theme));
    count.textContent = `${shown.length} people`;
    grid.replaceChildren(...shown.map((p) => card(p, p.id === focus)));
  }

  container.replaceChildren(
    el(
      'div',
      { class: 'page thinkers', dataset: { view: 'Thinkers' } },
      el(
        'header',
        { class: 'page-head' },
        el(
          'button',
          {
            type: 'button',
            class: 'btn btn-ghost btn-sm th-back',
            onclick: () => navigate('/brain-trust'),
          },
          iconElement('back', 16),
          'Brain Trust',
        ),
        figureLabel('❦', 'Brain Trust · Pioneers'),
        el('h1', { class: 'page-title' }, accentText('People who *lived it first.*')),
        el('p', { class: 'page-lede' }, THINKERS_LEDE),
      ),
      el('div', { class: 'th-toolbar' }, tabs, count),
      grid,
      el('p', { class: 'th-fine' }, THINKERS_FINE_PRINT),
    ),
  );
  draw();

  const frame = requestAnimationFrame(() => {
    const target = [...container.querySelectorAll<HTMLElement>('.th-card')].find(
      (c) => focus && c.id === 'th-' + focus,
    );
    if (target) target.scrollIntoView({ behavior: 'smooth', block: 'center' });
    else if (!focus) container.scrollIntoView({ block: 'start' });
  });
  return () => cancelAnimationFrame(frame);
}
