// Interim view for routes whose views are not in this build yet: names the section.
import { el } from '../lib';
import type { View } from '../lib/view';

export function placeholderView(name: string, heading: string): View {
  return (container) => {
    container.append(
      el(
        'section',
        { class: 'placeholder-view', dataset: { view: name } },
        el('h2', null, heading),
        el('p', { class: 'muted' }, 'This part of Tarnwick is not in this build yet.'),
      ),
    );
  };
}

/** The always-hidden routes' view: nothing at all. */
export const emptyView: View = () => undefined;
