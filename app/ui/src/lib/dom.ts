// The element builder and the small DOM and text helpers every view builds with.
import './toolkit.css';
import { errorText } from './errors';
import { ViewLoadError } from './view';

/** What `appendChildren` accepts: nodes, text-like values, nested arrays; null and false vanish. */
export type Child = Node | string | number | boolean | null | undefined | Child[];

/**
 * Props of `el`. "class", "style", "dataset" and "html" are special; "on…" keys with a function
 * become listeners (an "on…" key holding anything else is ignored); `true` sets an empty attribute;
 * null and false are skipped.
 * The "html" prop takes constant markup written in this code base only: text from a pack, the
 * service or another member goes in as a child (text), never through "html".
 */
export type Props = Record<string, unknown> & {
  class?: string | null | false;
  style?: string | Partial<CSSStyleDeclaration> | Record<string, string> | null | false;
  dataset?: Record<string, string> | null | false;
  html?: string | null | false;
};

/** A new element with the props applied in their own order and the children appended. */
export function el<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  props?: Props | null,
  ...children: Child[]
): HTMLElementTagNameMap[K];
export function el(tag: string, props?: Props | null, ...children: Child[]): HTMLElement;
export function el(tag: string, props?: Props | null, ...children: Child[]): HTMLElement {
  const node = document.createElement(tag);
  if (props) {
    for (const [key, value] of Object.entries(props)) {
      if (value === null || value === undefined || value === false) continue;
      if (key === 'class') {
        node.className = String(value);
      } else if (key === 'style') {
        if (typeof value === 'string') node.setAttribute('style', value);
        else Object.assign(node.style, value);
      } else if (key === 'dataset') {
        Object.assign(node.dataset, value);
      } else if (key === 'html') {
        node.innerHTML = String(value);
      } else if (key.startsWith('on') && typeof value === 'function') {
        node.addEventListener(key.slice(2).toLowerCase(), value as EventListener);
      } else if (/^on/i.test(key)) {
        // Inline handler text would run as script: handlers are functions or nothing.
        continue;
      } else if (value === true) {
        node.setAttribute(key, '');
      } else if (key in node && typeof value !== 'string') {
        (node as unknown as Record<string, unknown>)[key] = value;
      } else {
        node.setAttribute(key, String(value));
      }
    }
  }
  appendChildren(node, children);
  return node;
}

const SVG_NS = 'http://www.w3.org/2000/svg';

/** An SVG element of `doc` (the page's by default) with `attrs` set (numbers written as text). */
export function svgEl<K extends keyof SVGElementTagNameMap>(
  tag: K,
  attrs?: Record<string, string | number>,
  doc?: Document,
): SVGElementTagNameMap[K];
export function svgEl(
  tag: string,
  attrs?: Record<string, string | number>,
  doc?: Document,
): SVGElement;
export function svgEl(
  tag: string,
  attrs: Record<string, string | number> = {},
  doc: Document = document,
): SVGElement {
  const node = doc.createElementNS(SVG_NS, tag);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, String(v));
  return node;
}

/** Events of elements and of the window, by type. */
type EventOf = HTMLElementEventMap & WindowEventMap;

/** Adds `fn` to `target` for `type` and puts the call that removes it (same options) in `offs`. */
export function listen<K extends keyof EventOf>(
  offs: (() => void)[],
  target: EventTarget,
  type: K,
  fn: (e: EventOf[K]) => void,
  options?: boolean | AddEventListenerOptions,
): void {
  target.addEventListener(type, fn as EventListener, options);
  offs.push(() => target.removeEventListener(type, fn as EventListener, options));
}

/** Appends children: arrays flattened, null and false skipped, anything else as text. */
export function appendChildren(parent: Node, children: Child | Child[]): void {
  if (Array.isArray(children)) {
    for (const c of children) appendChildren(parent, c);
    return;
  }
  if (children === null || children === undefined || children === false) return;
  if (children instanceof Node) parent.appendChild(children);
  else parent.appendChild(document.createTextNode(String(children)));
}

/** The first element of constant markup (never text from outside the code base). */
export function htmlToElement<T extends Element = HTMLElement>(markup: string): T {
  const template = document.createElement('template');
  template.innerHTML = markup.trim();
  return template.content.firstElementChild as T;
}

export function clearChildren(element: Node): void {
  while (element.firstChild) element.removeChild(element.firstChild);
}

const ESCAPES: Record<string, string> = {
  '&': '&amp;',
  '<': '&lt;',
  '>': '&gt;',
  '"': '&quot;',
  "'": '&#39;',
};

export function escapeHtml(text: unknown): string {
  return String(text ?? '').replace(/[&<>"']/g, (c) => ESCAPES[c]);
}

const ACCENT_RUN = /(\*[^*]+\*)/;
const WHOLE_RUN = /^\*[^*]+\*$/;

/** The root element's class that marks the touch layout. */
export const TOUCH_CLASS = 'm';

/** Whether the page is the touch layout (mobile.html). */
export function isTouchLayout(): boolean {
  return document.documentElement.classList.contains(TOUCH_CLASS);
}

/** A span in which every run written between asterisks becomes an `em.accent`. */
export function accentText(text: string): HTMLSpanElement {
  const span = document.createElement('span');
  for (const piece of String(text).split(ACCENT_RUN)) {
    if (piece === '') continue;
    if (WHOLE_RUN.test(piece)) span.appendChild(el('em', { class: 'accent' }, piece.slice(1, -1)));
    else span.appendChild(document.createTextNode(piece));
  }
  return span;
}

/** The section kicker: a number (or symbol) and a label in capitals. */
export function figureLabel(number: string | number, text: string): HTMLDivElement {
  return el(
    'div',
    { class: 'fig' },
    el('span', { class: 'fig-n' }, String(number)),
    el('span', { class: 'fig-t' }, String(text).toUpperCase()),
  );
}

// The brand mark: a circle around an equilateral triangle (they turn together) and a red dot.
const BRAND_MARK =
  '<svg class="tw-mark" width="56" height="56" viewBox="0 0 56 56" aria-hidden="true" focusable="false">' +
  '<g class="tw-spin" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round">' +
  '<circle cx="28" cy="28" r="25"/>' +
  '<path d="M28 3 L49.65 40.5 L6.35 40.5 Z"/>' +
  '</g>' +
  '<circle class="tw-dot" cx="28" cy="28" r="3.5"/>' +
  '</svg>';

/** A status block with the turning brand mark and a label. */
export function loadingIndicator(label = 'Loading'): HTMLDivElement {
  return el(
    'div',
    { class: 'tw-loading', role: 'status', 'aria-live': 'polite' },
    htmlToElement<SVGSVGElement>(BRAND_MARK),
    el('span', { class: 'tw-loading-text' }, label),
  );
}

export const TRY_AGAIN_TEXT = 'Try again';

/**
 * What a view shows when its data or code could not be fetched: the reason and Try again (never
 * an empty list or "not found"), with any further actions beside it.
 */
export function offlineState(text: string, retry: () => void, ...actions: Child[]): HTMLElement {
  return el(
    'div',
    { class: 'state-offline', role: 'alert' },
    el('p', null, text),
    el(
      'div',
      { class: 'state-actions' },
      el('button', { type: 'button', class: 'btn btn-primary', onclick: retry }, TRY_AGAIN_TEXT),
      ...actions,
    ),
  );
}

/**
 * What a router shows where a view failed: for a view whose files did not load, the offline
 * state whose Try again calls `retry`; for any other failure, "Something went wrong" and why.
 */
export function viewFailure(e: unknown, retry: () => void): HTMLElement {
  if (e instanceof ViewLoadError) return offlineState(e.message, retry);
  return el(
    'div',
    { class: 'empty-state' },
    el('h2', null, 'Something went wrong'),
    el('p', null, errorText(e)),
  );
}
