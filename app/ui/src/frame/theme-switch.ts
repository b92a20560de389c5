// The rail's light/dark switch: it asks for a toggle on the bus and redraws on every theme change.
import { bus, el, iconElement } from '../lib';
import { currentTheme } from '../lib/theme';

/** The rail's theme switch; redraws on every theme change. */
export function themeSwitch(): HTMLButtonElement {
  const button = el('button', {
    class: 'theme-switch',
    type: 'button',
    role: 'switch',
    // A fixed name: the switch's state is aria-checked, not a name that flips with it.
    'aria-label': 'Dark theme',
    onclick: () => bus.emit('theme:toggle'),
  });
  const draw = () => {
    const dark = currentTheme() === 'dark';
    button.setAttribute('aria-checked', String(dark));
    button.title = dark ? 'Switch to light' : 'Switch to dark';
    button.replaceChildren(
      el(
        'span',
        { class: 'theme-switch-track' },
        el('span', { class: 'theme-switch-knob' }, iconElement(dark ? 'moon' : 'sun', 11)),
      ),
      el('span', { class: 'theme-switch-label' }, dark ? 'Dark' : 'Light'),
    );
  };
  draw();
  bus.on('theme', draw);
  return button;
}
