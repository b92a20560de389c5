// The vocabulary gallery in headless Chromium, light and dark: what it shows, and screenshots
// for a person to look at (written under build/gallery, or TW_GALLERY_DIR).
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  bundleHarness,
  CHROMIUM,
  HOOK_MS,
  launch,
  openHarness,
  repoRoot,
  servePublic,
} from './support';

const ORIGIN = 'http://gallery.test';
const SHOTS = process.env.TW_GALLERY_DIR ?? join(repoRoot, 'build/gallery');
let browser: Browser | null = null;
let page: Page;

beforeAll(async () => {
  if (!existsSync(CHROMIUM)) return;
  const bundle = await bundleHarness('gallery.ts');
  browser = await launch();
  const context = await browser.newContext({
    viewport: { width: 980, height: 900 },
    reducedMotion: 'reduce',
  });
  page = await openHarness(context, ORIGIN, bundle, {
    extra: (route, path) =>
      path === '/geo/counties-albers-10m.json'
        ? servePublic(route, path, 'application/json')
        : undefined,
  });
  await page.evaluate(() => (window as unknown as { galleryReady: Promise<void> }).galleryReady);
}, HOOK_MS);

afterAll(async () => {
  await browser?.close();
});

describe.skipIf(!existsSync(CHROMIUM))('vocabulary gallery', () => {
  it('shows rings at 0, 5 and 10, every badge, a row of every status, the locator and outlines', async () => {
    const seen = await page.evaluate(() => {
      const all = (sel: string) => [...document.querySelectorAll(sel)];
      return {
        rings: all('.ring .ring-val').map((n) => n.textContent),
        ringsIn: all('.ring').every((n) => n.classList.contains('in')),
        badges: all('.st-badge').map((n) => n.textContent),
        marks: all('.zr-mark').map((n) => n.className.replace('zr-mark ', '')),
        locator: document.querySelector('.locator')?.getAttribute('aria-label'),
        pin: document.querySelectorAll('.locator .loc-county, .locator .loc-dot').length,
        outlines: all('.mini-outline').map((n) => n.getAttribute('class')),
      };
    });
    expect(seen.rings).toEqual(['0.0', '5.0', '10.0', '—', '7.4']);
    expect(seen.ringsIn).toBe(true);
    expect(seen.badges.slice(0, 7)).toEqual([
      'Megacity',
      'Urban',
      'Suburban',
      'Peri-urban',
      'Rural',
      'Remote',
      '—',
    ]);
    expect(seen.marks).toEqual([
      'zr-allowed',
      'zr-allowed',
      'zr-sometimes',
      'zr-prohibited',
      'zr-unknown',
    ]);
    expect(seen.locator).toBe('Location in TN');
    expect(seen.pin).toBe(2);
    expect(seen.outlines.filter((c) => c === 'mini-outline scored')).toHaveLength(5);
    expect(seen.outlines.filter((c) => c === 'mini-outline')).toHaveLength(1);
    expect(seen.outlines.filter((c) => c === 'mini-outline mini-empty')).toHaveLength(1);
  });

  it.each(['light', 'dark'] as const)(
    'resolves every theme colour in %s and takes its screenshot',
    async (theme) => {
      const unresolved = await page.evaluate((t) => {
        document.documentElement.dataset.theme = t;
        const style = getComputedStyle(document.documentElement);
        const names = [
          '--cat-good',
          '--cat-mid',
          '--cat-bad',
          '--leaf-soft',
          '--pol-blue',
          '--pol-mid',
          '--pol-red',
          '--st-megacity',
          '--st-urban',
          '--st-suburban',
          '--st-peri_urban',
          '--st-rural',
          '--st-remote',
        ];
        return names.filter((n) => !/^#[0-9a-f]{6}$/i.test(style.getPropertyValue(n).trim()));
      }, theme);
      expect(unresolved).toEqual([]);
      mkdirSync(SHOTS, { recursive: true });
      await page.screenshot({ path: join(SHOTS, `gallery-${theme}.png`), fullPage: true });
    },
  );
});
