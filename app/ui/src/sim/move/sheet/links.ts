// Links on the card: a link is drawn only for an http(s) address and opens through the designer
// (the system browser); anything else shows as plain text.
import { html, type Html } from '../../panels/html';

/** True for an http or https address. */
export function isWebLink(url: string | undefined | null): url is string {
  if (!url) return false;
  try {
    const u = new URL(url);
    return u.protocol === 'https:' || u.protocol === 'http:';
  } catch {
    return false;
  }
}

/** A link opened by the card's "link" action, or the label as text when the address isn't http(s). */
export function link(label: string, url: string | undefined | null): Html {
  if (!isWebLink(url)) return html`${label}`;
  return html`<a class="dp-a" href="${url}" data-a="link" data-v="${url}" target="_blank" rel="noopener noreferrer">${label}</a>`;
}

/** A source line: its label linked. */
export function source(s: { label: string; url?: string }): Html {
  return html`<span class="dp-src">${link(s.label, s.url)}</span>`;
}
