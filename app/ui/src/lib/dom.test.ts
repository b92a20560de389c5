// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import {
  accentText,
  appendChildren,
  clearChildren,
  el,
  escapeHtml,
  figureLabel,
  htmlToElement,
  listen,
  loadingIndicator,
  svgEl,
} from './dom';
import { ICONS, iconElement, iconSvg } from './icons';

describe('el', () => {
  it('applies each kind of prop', () => {
    const click = vi.fn();
    const node = el('button', {
      class: 'btn primary',
      style: { color: 'red' },
      dataset: { id: '7' },
      onClick: click,
      disabled: true,
      title: 'Go',
      tabIndex: 3,
      'aria-label': 'Go now',
    });
    expect(node.className).toBe('btn primary');
    expect(node.style.color).toBe('red');
    expect(node.dataset.id).toBe('7');
    expect(node.getAttribute('disabled')).toBe('');
    expect(node.getAttribute('title')).toBe('Go');
    expect(node.tabIndex).toBe(3);
    expect(node.getAttribute('aria-label')).toBe('Go now');
    node.removeAttribute('disabled');
    node.click();
    expect(click).toHaveBeenCalledTimes(1);
  });

  it('takes a style string as the style attribute', () => {
    expect(el('div', { style: 'margin: 2px' }).getAttribute('style')).toBe('margin: 2px');
  });

  it('applies a 0 prop and skips null and false', () => {
    const input = el('input', { value: 0, title: null, hidden: false, placeholder: 0 });
    expect(input.value).toBe('0');
    expect(input.getAttribute('placeholder')).toBe('0');
    expect(input.hasAttribute('title')).toBe(false);
    expect(input.hasAttribute('hidden')).toBe(false);
  });

  it('never writes an inline handler attribute', () => {
    const node = el('div', { onclick: 'alert(1)' as unknown as () => void, ONMOUSEOVER: 'x' });
    expect(node.hasAttribute('onclick')).toBe(false);
    expect(node.hasAttribute('onmouseover')).toBe(false);
  });

  it('appends children, turning 0 and empty text into text and dropping null and false', () => {
    const node = el('p', null, 0, null, false, '', ['a', ['b', el('b', null, 'c')]], 2.5);
    expect(node.textContent).toBe('0abc2.5');
    expect(node.childNodes.length).toBe(6);
    expect(node.querySelector('b')?.textContent).toBe('c');
  });

  it('puts markup-like child text in as text', () => {
    const node = el('p', null, '<img src=x onerror=alert(1)>');
    expect(node.querySelector('img')).toBeNull();
    expect(node.textContent).toBe('<img src=x onerror=alert(1)>');
  });

  it('sets constant markup through "html"', () => {
    expect(el('div', { html: '<i>x</i>' }).querySelector('i')?.textContent).toBe('x');
  });
});

describe('DOM helpers', () => {
  it('appendChildren flattens nested arrays', () => {
    const parent = document.createElement('div');
    appendChildren(parent, [
      [['x'], null],
      [undefined, 1],
    ]);
    expect(parent.textContent).toBe('x1');
  });

  it('htmlToElement answers the first element of trimmed markup', () => {
    const node = htmlToElement('  \n <span class="a">1</span><b>2</b> ');
    expect(node.tagName).toBe('SPAN');
    expect(node.className).toBe('a');
  });

  it('clearChildren removes every child', () => {
    const node = el('div', null, 'a', el('span'), 'b');
    clearChildren(node);
    expect(node.childNodes.length).toBe(0);
  });

  it('svgEl makes an SVG element of the given document, numbers written as text', () => {
    const other = document.implementation.createHTMLDocument('other');
    for (const [doc, owner] of [
      [undefined, document],
      [other, other],
    ] as const) {
      const node = svgEl('circle', { r: 2.5, fill: 'red' }, doc);
      expect(node.namespaceURI).toBe('http://www.w3.org/2000/svg');
      expect(node.ownerDocument).toBe(owner);
      expect(node.outerHTML).toBe('<circle r="2.5" fill="red"></circle>');
    }
  });

  it('listen removes each listener with the options it was added with', () => {
    const target = document.createElement('div');
    const offs: (() => void)[] = [];
    const heard: string[] = [];
    listen(offs, target, 'click', () => heard.push('plain'));
    listen(offs, target, 'click', () => heard.push('capture'), true);
    listen(offs, target, 'click', () => heard.push('options'), { capture: true, passive: true });
    target.click();
    expect([...heard].sort()).toEqual(['capture', 'options', 'plain']);
    for (const off of offs.splice(0)) off();
    target.click();
    expect(heard).toHaveLength(3);
  });

  it('escapeHtml escapes the five characters', () => {
    expect(escapeHtml(`<a href="x">Tom & Jerry's</a>`)).toBe(
      '&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;',
    );
  });
});

describe('accentText', () => {
  it('turns a starred run into an accent element', () => {
    const span = accentText('Join *Tarnwick.*');
    expect(span.childNodes.length).toBe(2);
    expect(span.childNodes[0].nodeType).toBe(Node.TEXT_NODE);
    expect(span.childNodes[0].textContent).toBe('Join ');
    const em = span.childNodes[1] as HTMLElement;
    expect(em.tagName).toBe('EM');
    expect(em.className).toBe('accent');
    expect(em.textContent).toBe('Tarnwick.');
  });

  it.each(['Price * quantity', '*', 'a ** b', 'no stars'])('keeps %j as plain text', (text) => {
    const span = accentText(text);
    expect(span.querySelector('em')).toBeNull();
    expect(span.textContent).toBe(text);
  });

  it('handles several runs and an unpaired star', () => {
    const span = accentText('*One* and *two* and * three');
    expect(Array.from(span.querySelectorAll('em.accent'), (e) => e.textContent)).toEqual([
      'One',
      'two',
    ]);
    expect(span.textContent).toBe('One and two and * three');
  });
});

describe('figureLabel and loadingIndicator', () => {
  it('builds the kicker with the text in capitals', () => {
    const fig = figureLabel('03', 'Data pack');
    expect(fig.className).toBe('fig');
    expect(fig.querySelector('.fig-n')?.textContent).toBe('03');
    expect(fig.querySelector('.fig-t')?.textContent).toBe('DATA PACK');
  });

  it('announces its label politely and carries the turning mark', () => {
    const box = loadingIndicator();
    expect(box.className).toBe('tw-loading');
    expect(box.getAttribute('role')).toBe('status');
    expect(box.getAttribute('aria-live')).toBe('polite');
    expect(box.querySelector('.tw-loading-text')?.textContent).toBe('Loading');
    const svg = box.querySelector('svg')!;
    expect(svg.getAttribute('width')).toBe('56');
    expect(svg.querySelector('.tw-spin circle')).not.toBeNull();
    expect(svg.querySelector('.tw-spin path')).not.toBeNull();
    expect(svg.querySelector('.tw-dot')?.parentElement?.classList.contains('tw-spin')).toBe(false);
    expect(loadingIndicator('Opening pack').textContent).toBe('Opening pack');
  });
});

describe('icons', () => {
  it('holds the 65 names in table order', () => {
    expect(Object.keys(ICONS)).toEqual([
      'plan',
      'journey',
      'map',
      'globe',
      'explore',
      'sim',
      'listings',
      'inbox',
      'image',
      'send',
      'connect',
      'community',
      'guides',
      'library',
      'search',
      'sun',
      'moon',
      'close',
      'chevron',
      'chevronDown',
      'back',
      'check',
      'external',
      'download',
      'filter',
      'minus',
      'plus',
      'seedling',
      'hammer',
      'bookmark',
      'layers',
      'reset',
      'zoomIn',
      'zoomOut',
      'device',
      'key',
      'mail',
      'pin',
      'grid',
      'compare',
      'user',
      'bug',
      'bulb',
      'question',
      'paperclip',
      'info',
      'drop',
      'bolt',
      'shield',
      'flag',
      'thread',
      'thermo',
      'thermoLow',
      'snow',
      'cloudSnow',
      'alert',
      'play',
      'video',
      'people',
      'wikipedia',
      'zillow',
      'landwatch',
      'hipcamp',
      'harvesthosts',
      'boondockers',
    ]);
    expect(ICONS.zillow).toBe(ICONS.listings);
  });

  it('writes the svg attributes', () => {
    const svg = iconElement('map', 24, 'big');
    expect(svg.getAttribute('class')).toBe('ico big');
    expect(svg.getAttribute('width')).toBe('24');
    expect(svg.getAttribute('height')).toBe('24');
    expect(svg.getAttribute('viewBox')).toBe('0 0 24 24');
    expect(svg.getAttribute('fill')).toBe('none');
    expect(svg.getAttribute('stroke')).toBe('currentColor');
    expect(svg.getAttribute('stroke-width')).toBe('1.5');
    expect(svg.getAttribute('stroke-linecap')).toBe('round');
    expect(svg.getAttribute('stroke-linejoin')).toBe('round');
    expect(svg.getAttribute('aria-hidden')).toBe('true');
    expect(iconElement('map').getAttribute('width')).toBe('18');
    expect(iconElement('map').getAttribute('class')).toBe('ico');
  });

  it.each(['nope', 'toString', 'constructor', ''])('draws info for the unknown name %j', (name) => {
    expect(iconSvg(name)).toBe(iconSvg('info'));
  });

  it('parses every drawing into shapes inside the 24 box', () => {
    for (const name of Object.keys(ICONS)) {
      const svg = iconElement(name);
      expect(svg.namespaceURI, name).toBe('http://www.w3.org/2000/svg');
      expect(svg.children.length, name).toBeGreaterThan(0);
      for (const shape of Array.from(svg.children)) {
        expect(['path', 'circle', 'rect'], name).toContain(shape.tagName);
        for (const n of (shape.getAttribute('d') ?? '').match(/-?\d*\.?\d+/g) ?? []) {
          expect(Math.abs(Number(n)), `${name} ${shape.getAttribute('d')}`).toBeLessThanOrEqual(24);
        }
      }
    }
  });
});
