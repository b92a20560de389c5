// A thinker's face: the drawn portrait file, else the monogram the pioneers use.
import { el } from '../lib';
import { pioneerPortrait } from '../views/pioneers';
import type { ThinkerRow } from './types';

export function thinkerThumb(
  row: Pick<ThinkerRow, 'id' | 'name' | 'portrait'>,
  size: number,
  extraClass = '',
): HTMLElement {
  if (!row.portrait) return pioneerPortrait({ ...row, photo: null }, size, extraClass);
  return el('img', {
    class: 'bt-img' + (extraClass ? ' ' + extraClass : ''),
    src: '/' + row.portrait.file,
    alt: 'Portrait of ' + row.name,
    width: String(size),
    height: String(size),
    loading: 'lazy',
  });
}
