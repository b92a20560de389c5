// The help dock of the wide layout: Quilo's face opens the AI guide, Brannoc's the feedback dialog
// with its unread badge.
import { el } from '../lib/dom';
import './dock.css';

const GUIDE_ROUTE = /^#\/(?:quilo|velko)(?:$|\?)/;
const DOCK_CLASS = 'help-dock';

/** The dock on the page, floating over the views' corner; null while none is mounted. */
export function helpDockElement(): HTMLElement | null {
  return document.querySelector<HTMLElement>('.' + DOCK_CLASS);
}

export interface DockOptions {
  /** Quilo's face shows only while the AI guide is switched on. */
  velko: boolean;
  openFeedback: () => void;
  attachBadge: (button: HTMLElement) => () => void;
  hash?: () => string;
  setHash?: (hash: string) => void;
}

function face(
  lines: [string, string],
  title: string,
  portrait: string,
  extra: string,
  onclick: () => void,
): HTMLButtonElement {
  return el(
    'button',
    { type: 'button', class: `dock-face ${extra}`, title, 'aria-label': lines.join(': '), onclick },
    el('img', { src: portrait, alt: '' }),
    el('span', { class: 'dock-tag' }, el('span', null, lines[0]), el('strong', null, lines[1])),
  );
}

/** Builds the dock into `mount`; answers the function that takes it down. */
export function mountHelpDock(mount: HTMLElement, opts: DockOptions): () => void {
  const hash = opts.hash ?? (() => location.hash);
  const setHash = opts.setHash ?? ((h: string) => void (location.hash = h));
  const brannoc = face(
    ['AI help', 'Brannoc'],
    'Help: chat with Brannoc, our AI help desk',
    '/img/brannoc-sm.jpg',
    'is-brannoc',
    opts.openFeedback,
  );
  const quilo = opts.velko
    ? face(
        ['AI guide', 'Quilo'],
        'Ask Quilo, your AI off-grid guide',
        '/img/quilo-sm.jpg',
        'is-quilo',
        () => setHash('#/quilo'),
      )
    : null;
  const dock = el(
    'div',
    {
      class: quilo ? DOCK_CLASS : DOCK_CLASS + ' is-single',
      role: 'group',
      'aria-label': 'Quilo and Brannoc',
    },
    quilo,
    brannoc,
  );
  mount.appendChild(dock);
  const mark = () => {
    if (!quilo) return;
    const current = GUIDE_ROUTE.test(hash());
    quilo.classList.toggle('is-current', current);
    if (current) quilo.setAttribute('aria-current', 'page');
    else quilo.removeAttribute('aria-current');
  };
  mark();
  window.addEventListener('hashchange', mark);
  const offBadge = opts.attachBadge(brannoc);
  return () => {
    window.removeEventListener('hashchange', mark);
    offBadge();
    dock.remove();
  };
}
