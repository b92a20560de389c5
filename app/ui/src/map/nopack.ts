// The panel shown where pack data is needed and no pack is open: a picture, the reason and the
// way to the library, where a pack is opened or installed from a file.
import './map.css';
import {
  accentText,
  el,
  figureHtml,
  figureLabel,
  htmlToElement,
  iconElement,
  navigate,
  sceneArtHtml,
} from '../lib';

export const NOPACK_HEADING = "The county data isn't *on this device* yet.";
export const NOPACK_TEXT =
  'This page needs the 2026 data pack: every state, county and city, offline, with heat maps, zoning research, climate, risks and printable guides.';
const LIBRARY_ROUTE = '/library';

export interface NoPackOptions {
  /** The small form for cards and drawers: a figure instead of the wide scene. */
  compact?: boolean;
}

export function noPackState(options: NoPackOptions = {}): HTMLElement {
  const compact = options.compact === true;
  const picture = htmlToElement(compact ? figureHtml('land') : sceneArtHtml('explore'));
  return el(
    'div',
    { class: compact ? 'nopack nopack-compact' : 'empty-state nopack' },
    el('div', { class: 'nopack-art' }, picture),
    el(
      'div',
      { class: 'nopack-body' },
      figureLabel('2026', 'Data pack'),
      el('h2', { class: 'nopack-title' }, accentText(NOPACK_HEADING)),
      el('p', { class: 'nopack-text' }, NOPACK_TEXT),
      el(
        'button',
        {
          type: 'button',
          class: 'btn btn-primary btn-lg nopack-open',
          onclick: () => navigate(LIBRARY_ROUTE),
        },
        iconElement('library', 18),
        'Open the Library',
      ),
    ),
  );
}
