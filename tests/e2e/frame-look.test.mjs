// The frame as a person sees it: contrast of every text and control border in both themes, the
// keyboard focus ring, and a top bar that fits a narrow window.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openPage, startAll, stopAll } from './harness.mjs';

let app, chrome;
before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: {} } }));
});
after(() => stopAll(app, chrome));

async function open(theme, width = 1380) {
  const opened = await openPage(chrome, app.url + '#/plan', {
    viewport: { width, height: 880 },
    init: [[(t) => localStorage.setItem('tarnwick.theme.v2', JSON.stringify(t)), theme]],
    ready: '.view-inner [data-view]',
  });
  await opened.page.waitForFunction(
    () => document.querySelector('.pack-indicator')?.textContent !== '',
  );
  return opened;
}

/**
 * Runs in the page: every visible text of the frame against the ground it is drawn on, every
 * control's border against the ground around the control, and the rail's edge against the
 * content area; each colour is composed from the computed styles (alpha, opacity, the grounds
 * below it), contrast by the WCAG formula.
 */
function measure() {
  const parse = (c) => {
    let m = /^rgba?\(([^)]+)\)$/.exec(c);
    if (m) {
      const p = m[1]
        .split(/[\s,/]+/)
        .filter(Boolean)
        .map(Number);
      return [p[0], p[1], p[2], p.length > 3 ? p[3] : 1];
    }
    m = /^color\(srgb ([^)]+)\)$/.exec(c);
    if (m) {
      const p = m[1]
        .split(/[\s/]+/)
        .filter(Boolean)
        .map(Number);
      return [p[0] * 255, p[1] * 255, p[2] * 255, p.length > 3 ? p[3] : 1];
    }
    throw new Error('unread colour ' + c);
  };
  const over = (top, alpha, base) => base.map((b, i) => top[i] * alpha + b * (1 - alpha));
  const ground = (node) => {
    const layers = [];
    for (let n = node; n; n = n.parentElement) {
      const bg = parse(getComputedStyle(n).backgroundColor);
      if (bg[3] > 0) layers.push(bg);
      if (bg[3] === 1) break;
    }
    return layers.reverse().reduce((base, l) => over(l, l[3], base), [255, 255, 255]);
  };
  const opacity = (node) => {
    let o = 1;
    for (let n = node; n; n = n.parentElement) o *= Number(getComputedStyle(n).opacity);
    return o;
  };
  const lum = (rgb) => {
    const f = (c) => ((c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
    return 0.2126 * f(rgb[0]) + 0.7152 * f(rgb[1]) + 0.0722 * f(rgb[2]);
  };
  const ratio = (a, b) => {
    const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
  };
  // Shown at all: laid out with a width, not hidden, not fully transparent (a label that appears
  // on hover is measured when it shows, not while it is folded away).
  const visible = (n) => {
    const r = n.getBoundingClientRect();
    return (
      n.getClientRects().length > 0 &&
      r.width > 0 &&
      getComputedStyle(n).visibility === 'visible' &&
      opacity(n) > 0
    );
  };
  const name = (n) =>
    n.tagName.toLowerCase() +
    (n.className && typeof n.className === 'string' ? '.' + n.className.split(' ')[0] : '');
  const results = [];

  for (const n of document.querySelectorAll('.frame *')) {
    const text = [...n.childNodes]
      .filter((c) => c.nodeType === 3)
      .map((c) => c.textContent.trim())
      .join('');
    if (!text || !visible(n)) continue;
    const s = getComputedStyle(n);
    const size = parseFloat(s.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(s.fontWeight) >= 700);
    const bg = ground(n);
    const fg = parse(s.color);
    results.push({
      kind: 'text',
      what: `${name(n)} "${text.slice(0, 24)}"`,
      ratio: ratio(over(fg, fg[3] * opacity(n), bg), bg),
      min: large ? 3 : 4.5,
    });
  }
  for (const n of document.querySelectorAll('.frame button, .frame input, .frame select')) {
    const s = getComputedStyle(n);
    if (!visible(n) || parseFloat(s.borderTopWidth) === 0 || s.borderTopStyle === 'none') continue;
    const around = ground(n.parentElement);
    const line = parse(s.borderTopColor);
    results.push({
      kind: 'border',
      what: name(n),
      ratio: ratio(over(line, line[3] * opacity(n), around), around),
      min: 3,
    });
  }
  const rail = document.querySelector('.rail');
  const edge = parse(getComputedStyle(rail).borderRightColor);
  const content = ground(document.querySelector('.topbar'));
  results.push({
    kind: 'rail edge',
    what: '.rail',
    ratio: ratio(over(edge, edge[3], ground(rail)), content),
    min: 3,
  });
  return results;
}

describe('frame contrast and focus', () => {
  for (const theme of ['light', 'dark']) {
    it(`every text, control border and the rail edge meet their contrast in the ${theme} theme`, async () => {
      const { page, context } = await open(theme);
      assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), theme);
      const results = await page.evaluate(measure);
      // The frame's own parts are all measured: texts of the rail and top bar, the top bar's controls.
      for (const kind of ['text', 'border', 'rail edge'])
        assert.ok(
          results.some((r) => r.kind === kind),
          kind,
        );
      for (const what of [
        'span.rail-online',
        'button.topbar-search',
        'button.pack-indicator',
        'span.theme-switch-label',
      ]) {
        assert.ok(
          results.some((r) => r.what.startsWith(what)),
          what,
        );
      }
      const low = results
        .filter((r) => r.ratio < r.min)
        .map((r) => `${r.kind} ${r.what}: ${r.ratio.toFixed(2)} < ${r.min}`);
      assert.deepEqual(low, []);
      await context.close();
    });
  }

  it('draws a 2 px ring in the brand colour around the control the keyboard is on', async () => {
    const { page, context } = await open('light');
    const ring = async () =>
      page.evaluate(() => {
        const s = getComputedStyle(document.activeElement);
        return [
          document.activeElement.className,
          s.outlineStyle,
          s.outlineWidth,
          s.outlineColor,
          s.outlineOffset,
        ];
      });
    await page.focus('.topbar-search');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    // Content area: the leaf green. On the dark rail the sun, which stands out there.
    assert.deepEqual(await ring(), ['topbar-search', 'solid', '2px', 'rgb(47, 93, 58)', '2px']);
    await page.focus('.theme-switch');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    assert.deepEqual(await ring(), ['theme-switch', 'solid', '2px', 'rgb(217, 130, 43)', '2px']);
    await context.close();
  });

  it('keeps the top bar on one line and on screen in a 720 px window', async () => {
    const { page, context } = await open('light', 720);
    const overflow = await page.evaluate(() => {
      const bad = [];
      const bar = document.querySelector('.topbar');
      if (bar.scrollWidth > bar.clientWidth)
        bad.push(`top bar scrolls: ${bar.scrollWidth} > ${bar.clientWidth}`);
      for (const b of bar.querySelectorAll('button')) {
        const r = b.getBoundingClientRect();
        if (r.right > innerWidth || r.left < 0) bad.push(`${b.className} leaves the screen`);
        // Text wrapped inside a button makes it taller than its one line.
        for (const t of b.querySelectorAll('span, kbd')) {
          if (t.getClientRects().length > 1 || t.getBoundingClientRect().height > 24)
            bad.push(`${b.className} wraps`);
        }
      }
      return bad;
    });
    assert.deepEqual(overflow, []);
    const feedback = page.locator('.topbar-feedback');
    assert.equal(await feedback.getAttribute('aria-label'), 'Feedback');
    assert.ok((await feedback.boundingBox()).width > 0);
    await context.close();
  });
});
