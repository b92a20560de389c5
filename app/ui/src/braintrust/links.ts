// The Brain Trust pages' links: an address of the app that opens in place, and the way back to
// the list.
import { el, iconElement, navigate } from '../lib';

/** An `<a>` to the app's `path` that navigates in place instead of reloading the page. */
export function routeLink(
  path: string,
  props: Record<string, unknown>,
  ...children: (Node | string | null)[]
) {
  return el(
    'a',
    {
      ...props,
      href: '#' + path,
      onclick: (e: Event) => {
        e.preventDefault();
        navigate(path);
      },
    },
    ...children,
  );
}

/** The "Brain Trust" button back to the list, at the head of a thinker's or a profile's page. */
export function backToList(): HTMLElement {
  return el(
    'button',
    { type: 'button', class: 'btn btn-ghost btn-sm', onclick: () => navigate('/brain-trust') },
    iconElement('back', 16),
    'Brain Trust',
  );
}
