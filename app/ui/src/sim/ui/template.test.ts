// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { isMacPlatform } from '../../lib/shortcuts';
import { template, type TemplateInput } from './template';

const INPUT: Omit<TemplateInput, 'mac'> = {
  county: { name: 'Sevier County', state: 'TN' },
  presets: [],
  landscapes: [],
  matched: null,
  profileBanner: false,
  clock: '12:30 PM',
  hour: 12.5,
  doy: 172,
};

function skeleton(mac: boolean): HTMLElement {
  const root = document.createElement('div');
  root.innerHTML = template({ ...INPUT, mac });
  return root;
}

describe('designer shortcut texts', () => {
  it.each([
    [true, '⌘Z', 'Undo (⌘Z)', 'Redo (⇧⌘Z)'],
    [false, 'Ctrl Z', 'Undo (Ctrl Z)', 'Redo (Ctrl Shift Z)'],
  ])('on a Mac: %s, the hint line and tooltips read %s', (mac, hint, undo, redo) => {
    const root = skeleton(mac);
    expect(root.querySelector('.sim-keys kbd:last-of-type')?.textContent).toBe(hint);
    expect(root.querySelector('.sim-undo')?.getAttribute('title')).toBe(undo);
    expect(root.querySelector('.sim-redo')?.getAttribute('title')).toBe(redo);
  });

  it.each([
    [{ platform: 'MacIntel', userAgent: '' }, true],
    [{ platform: 'Linux x86_64', userAgent: 'Mozilla/5.0 (X11; Linux x86_64)' }, false],
    [{ platform: '', userAgent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)' }, true],
    [{ platform: 'Win32', userAgent: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64)' }, false],
  ])('tells a Mac from %o', (nav, mac) => {
    expect(isMacPlatform(nav)).toBe(mac);
  });
});
