// Panel markup is built only through the `html` tagged template: every inserted value is escaped
// as text unless it is itself markup made by this template (or an icon drawn by this code base).
import { escapeHtml } from '../../lib/dom';

/** Markup made by `html`; anything else inserted into a template is escaped as text. */
export class Html {
  constructor(readonly text: string) {}

  toString(): string {
    return this.text;
  }
}

/** A value a template takes: text-like values are escaped, Html goes in as is, lists are joined. */
export type HtmlValue = Html | string | number | boolean | null | undefined | readonly HtmlValue[];

function part(value: HtmlValue): string {
  if (value instanceof Html) return value.text;
  if (Array.isArray(value)) return (value as readonly HtmlValue[]).map((v) => part(v)).join('');
  // null, undefined and false leave nothing, so `${cond && html`…`}` reads naturally
  if (value === null || value === undefined || value === false) return '';
  return escapeHtml(String(value));
}

/** The tagged template: `html`<b>${name}</b>`` escapes `name`. */
export function html(strings: TemplateStringsArray, ...values: HtmlValue[]): Html {
  let out = strings[0];
  for (let i = 0; i < values.length; i++) out += part(values[i]) + strings[i + 1];
  return new Html(out);
}

/**
 * An icon's SVG drawn by this code base (its path data are constants here), taken as markup.
 * Text from a pack, a design or the service never goes through this.
 */
export function iconMarkup(svg: string): Html {
  return new Html(svg);
}

/** Replaces an element's content with the markup. */
export function setHtml(host: Element, markup: Html): void {
  host.innerHTML = markup.text;
}

/** Replaces an element, itself included, with the markup. */
export function replaceHtml(el: Element, markup: Html): void {
  el.outerHTML = markup.text;
}
