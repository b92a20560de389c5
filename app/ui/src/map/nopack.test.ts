// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { noPackState } from './nopack';

afterEach(() => {
  location.hash = '';
});

describe('noPackState', () => {
  it('shows the wide scene, the heading with its accent, the reason and the way to the library', () => {
    const panel = noPackState();
    expect(panel.className).toBe('empty-state nopack');
    expect(panel.querySelector('img.scene-art')?.getAttribute('src')).toBe(
      '/img/scenes/explore.webp',
    );
    expect(panel.querySelector('.fig')?.textContent).toBe('2026DATA PACK');
    const heading = panel.querySelector('h2');
    expect(heading?.textContent).toBe("The county data isn't on this device yet.");
    expect(heading?.querySelector('em.accent')?.textContent).toBe('on this device');
    expect(panel.querySelector('p')?.textContent).toBe(
      'This page needs the 2026 data pack: every state, county and city, offline, with heat maps, zoning research, climate, risks and printable guides.',
    );
    const button = panel.querySelector('button');
    expect(button?.querySelector('svg.ico')).not.toBeNull();
    button?.click();
    expect(location.hash).toBe('#/library');
  });

  it('has a compact form with the raw-land figure', () => {
    const panel = noPackState({ compact: true });
    expect(panel.className).toBe('nopack nopack-compact');
    expect(panel.querySelector('img.scene-art')).toBeNull();
    expect(panel.querySelector('img.figure')?.getAttribute('src')).toBe(
      '/img/scenes/fig/land.webp',
    );
  });
});
