// The boot pages' inline scripts, run over stand-ins of the page's globals: the wide page sends a
// narrow touch browser to the touch page, and both pick the theme by one rule.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { runInNewContext } from 'node:vm';
import { describe, expect, it } from 'vitest';

const here = import.meta.dirname;
const page = (name: string) => readFileSync(join(here, '..', name), 'utf8');
const inlineScript = (html: string) => /<script>([\s\S]*?)<\/script>/.exec(html)![1];

interface Run {
  replaced: string | null;
  theme: string | null;
  themeColor: string | null;
}

interface Setting {
  narrowTouch?: boolean;
  systemDark?: boolean;
  stored?: string | null;
  shell?: boolean;
  hash?: string;
}

function run(html: string, s: Setting): Run {
  const out: Run = { replaced: null, theme: null, themeColor: '#efe9dc' };
  const window = {
    __TARNWICK__: s.shell ? {} : undefined,
    matchMedia: (q: string) => ({
      matches: q.includes('pointer: coarse')
        ? !!s.narrowTouch
        : q.includes('dark') && !!s.systemDark,
    }),
  };
  const document = {
    querySelector: (sel: string) =>
      sel.includes('theme-color')
        ? { setAttribute: (_k: string, v: string) => (out.themeColor = v) }
        : null,
    documentElement: {
      setAttribute: (_k: string, v: string) => (out.theme = v),
      dataset: {} as Record<string, string>,
    },
  };
  const location = {
    hash: s.hash ?? '',
    replace: (to: string) => (out.replaced = to),
  };
  const localStorage = {
    getItem: () => (s.stored === undefined ? null : s.stored),
  };
  runInNewContext(inlineScript(html), { window, document, location, localStorage });
  return out;
}

describe('boot pages', () => {
  const wide = page('index.html');
  const touch = page('mobile.html');

  it.each([
    [{ narrowTouch: true, hash: '#/map' }, 'mobile.html#/map'],
    [{ narrowTouch: false, hash: '#/map' }, null],
    // The desktop window never leaves its page.
    [{ narrowTouch: true, shell: true, hash: '#/map' }, null],
  ])('the wide page with %o goes to %s', (setting, to) => {
    expect(run(wide, setting).replaced).toBe(to);
  });

  it.each([
    [{}, 'light', '#efe9dc'],
    [{ systemDark: true }, 'dark', '#18231c'],
    [{ systemDark: true, stored: '"light"' }, 'light', '#efe9dc'],
    [{ stored: '"dark"' }, 'dark', '#18231c'],
    [{ systemDark: true, stored: '{broken' }, 'dark', '#18231c'],
  ])('both pages pick one theme for %o: %s', (setting, theme, color) => {
    expect(run(wide, setting).theme).toBe(theme);
    const t = run(touch, setting);
    expect(t.theme).toBe(theme);
    expect(t.themeColor).toBe(color);
  });

  it('declares the touch page a home-screen app that paints its ground before any script', () => {
    expect(touch).toMatch(/name="viewport" content="[^"]*initial-scale=1[^"]*viewport-fit=cover/);
    expect(touch).toContain(
      'name="apple-mobile-web-app-status-bar-style" content="black-translucent"',
    );
    expect(touch).toContain('name="format-detection" content="telephone=no"');
    expect(touch).toMatch(/<style>[^<]*#efe9dc[^<]*#18231c[^<]*<\/style>/);
  });
});
