// The developer gallery of the models: each builder's or stand-in's picture on a dark and a light
// tile, captioned with its id, label and the catalog items that use it. Opened as the designer
// page with the query key `gallery` (`only` = ids, comma-separated; `size` in CSS px; `bg` =
// light or dark for one tile kind; `sheet`: the contact sheet of every stand-in, small and light).
import { createCatalog } from '../catalog';
import type { CatalogItem } from '../types';
import { MODEL_BUILDERS, PALETTE, PROPS, propBuilder } from '../models';
import { renderThumbnails } from './index';

const DEFAULT_SIZE = 180;
/** The contact sheet's tile, CSS px. */
const SHEET_SIZE = 96;
const PAGE_BG = '#0b1511';
const PAGE_TEXT = '#ede9da';
const DARK_TILE = '#10231b';
const LIGHT = '#fcfbf7';
/** The light tile is the light colour at this share over the palette's ground colour. */
const LIGHT_SHARE = 0.62;

export interface GalleryOptions {
  ids: string[];
  size: number;
  tiles: ('dark' | 'light')[];
}

/** The gallery's ids, size and tile kinds from the page's query. */
/** Every model name: the procedural builders, then the stand-ins. */
export function modelNames(): string[] {
  const builders = Object.keys(MODEL_BUILDERS);
  return [...builders, ...Object.keys(PROPS).filter((id) => !Object.hasOwn(MODEL_BUILDERS, id))];
}

function modelLabel(id: string): string {
  return Object.hasOwn(MODEL_BUILDERS, id)
    ? MODEL_BUILDERS[id].label
    : (propBuilder(id)?.label ?? id);
}

export function galleryOptions(query: URLSearchParams): GalleryOptions {
  const only = query.get('only');
  const sheet = query.has('sheet');
  const known = modelNames();
  const ids = only
    ? only
        .split(',')
        .map((s) => s.trim())
        .filter((id) => known.includes(id))
    : sheet
      ? known.filter((id) => !Object.hasOwn(MODEL_BUILDERS, id))
      : known;
  const asked = Number(query.get('size'));
  const size = Number.isFinite(asked) && asked > 0 ? asked : sheet ? SHEET_SIZE : DEFAULT_SIZE;
  const bg = query.get('bg') ?? (sheet ? 'light' : null);
  const tiles: GalleryOptions['tiles'] =
    bg === 'light' ? ['light'] : bg === 'dark' ? ['dark'] : ['dark', 'light'];
  return { ids, size, tiles };
}

function mixHex(a: string, b: string, t: number): string {
  const ch = (h: string, i: number): number => parseInt(h.slice(1 + 2 * i, 3 + 2 * i), 16);
  const c = [0, 1, 2].map((i) => Math.round(ch(a, i) * t + ch(b, i) * (1 - t)));
  return `rgb(${c.join(' ')})`;
}

/** Ids of the catalog items whose model is `id`. */
function catalogIdsOf(items: readonly CatalogItem[], id: string): string[] {
  return items.filter((item) => item.builder === id).map((item) => item.id);
}

/** Fills `root` with the gallery; answers the cancel of its picture work. */
export function mountGallery(root: HTMLElement, query: URLSearchParams): () => void {
  const o = galleryOptions(query);
  // The page's sheet gives html, body and the root a light ground one screen high: the page's
  // own ground and a root as tall as its cards keep the gallery dark however far it scrolls.
  document.documentElement.style.background = PAGE_BG;
  document.body.style.margin = '0';
  document.body.style.background = PAGE_BG;
  root.className = 'sim-gallery';
  root.style.cssText = `height:auto;min-height:100vh;background:${PAGE_BG};color:${PAGE_TEXT};font:13px/1.35 system-ui,sans-serif;padding:16px;box-sizing:border-box;display:grid;gap:14px;grid-template-columns:repeat(auto-fill,minmax(${o.size * o.tiles.length + 24}px,1fr))`;
  const light = mixHex(LIGHT, PALETTE.ground, LIGHT_SHARE);
  const { items } = createCatalog();
  const imgs = new Map<string, HTMLImageElement[]>();
  const cards: HTMLElement[] = [];
  for (const id of o.ids) {
    const card = document.createElement('figure');
    card.className = 'gallery-card';
    card.dataset.model = id;
    card.style.cssText = 'margin:0';
    const row = document.createElement('div');
    row.style.cssText = 'display:flex;gap:6px';
    const list: HTMLImageElement[] = [];
    for (const kind of o.tiles) {
      const img = document.createElement('img');
      img.className = `gallery-${kind}`;
      img.alt = id;
      img.width = img.height = o.size;
      img.style.cssText = `background:${kind === 'dark' ? DARK_TILE : light};border-radius:8px;display:block`;
      list.push(img);
      row.appendChild(img);
    }
    imgs.set(id, list);
    const cap = document.createElement('figcaption');
    const uses = catalogIdsOf(items, id);
    const strong = document.createElement('strong');
    strong.textContent = id;
    cap.append(strong, ` · ${modelLabel(id)}`);
    const used = document.createElement('div');
    used.className = 'gallery-uses';
    used.style.opacity = '0.7';
    used.textContent = uses.length > 0 ? uses.join(', ') : '(no catalog item)';
    cap.appendChild(used);
    card.append(row, cap);
    cards.push(card);
  }
  root.replaceChildren(...cards);
  return renderThumbnails(o.ids, o.size, (id, url) => {
    for (const img of imgs.get(id) ?? []) img.src = url;
    const card = cards.find((c) => c.dataset.model === id);
    if (card) card.dataset.ready = '1';
  });
}
