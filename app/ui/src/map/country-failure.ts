// The map's answer when another country's data file fails to load: it says so, offers to try
// again, and offers the US map, instead of dropping the user on the US map without a word.
import { bus, el } from '../lib';
import { showCountry } from './settings';

/** "Couldn't load the United Kingdom's map data." */
export function countryFailureText(name: string): string {
  return `Couldn't load ${name === 'United Kingdom' ? 'the ' : ''}${name}'s map data.`;
}

/** The panel, with the country's name (its code until the list of countries answers). */
export function countryFailure(
  code: string,
  names: () => Promise<readonly { code: string; name: string }[]>,
): HTMLElement {
  const text = el('p', { class: 'map-error-text' }, countryFailureText(code.toUpperCase()));
  names().then(
    (list) => {
      const name = list.find((c) => c.code === code)?.name;
      if (name) text.textContent = countryFailureText(name);
    },
    () => undefined,
  );
  return el(
    'div',
    { class: 'map-error', role: 'alert' },
    text,
    el(
      'div',
      { class: 'map-error-actions' },
      el(
        'button',
        { type: 'button', class: 'btn btn-primary', onclick: () => bus.emit('route:refresh') },
        'Try again',
      ),
      el(
        'button',
        { type: 'button', class: 'btn', onclick: () => showCountry('us') },
        'Show the United States',
      ),
    ),
  );
}
